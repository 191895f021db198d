#pragma once
// Turning a chosen file into frames: a GIF is split into one PNG file per
// frame, an animated cursor into one icon file per frame, both written into
// a folder of their own below the temporary folder (so two imports of the
// same base name never share frame files); any other picture is one frame
// that refers to the chosen file itself (a TIFF with several pages too).
#include <QString>
#include <QStringList>

namespace flipbook {

// Whether the file's extension is one the editor takes: GIF, TIF, TIFF, BMP,
// ANI, JPEG, PNG, JPG (any letter case).
bool IsValidImageFile(const QString& strFileName);
// "Filename [<name>] is invalid!"
QString InvalidImageFileMessage(const QString& strFileName);

// The base name of split frames: the file name without folder, cut before
// its first ".".
QString SplitBaseName(const QString& strFileName);

struct ImportResult {
    QStringList framePaths;  // in frame order; empty when nothing was added
    QString error;           // why a GIF could not be split ("" otherwise)
};

// The frames of one chosen file. A cursor file that is not RIFF/ACON (or
// damaged) gives no frame and no error; a GIF whose frames cannot be read or
// written gives no frame and an error.
ImportResult ImportFrames(const QString& strFileName);

} // namespace flipbook
