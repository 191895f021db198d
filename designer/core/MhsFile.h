#pragma once
// Keypad hotspot files (.MHS): the image and pressed image of a custom
// keypad, its position and its hotspots in a six-field short or a ten-field
// extended record format. LoadMHSInfo fills a keypad property record from
// such a file.
#include <QString>
#include <cstdint>

namespace pw {

// Reads the .MHS file into keypad record iPropIndex: the two image names,
// the width and height of the owning control's slot, and the basic or the
// extended hotspot table with its count. A statement that fails (a line
// without "=", a number that does not convert) leaves what it would have
// set unchanged and the reading goes on. A missing file or image is
// reported (log, generation error count, message box) and stops the reading.
void LoadMHSInfo(QString& strMHSFileName, int16_t& iPropIndex);

// As LoadMHSInfo, for a .MHS file the keypad dialog takes: each picture is
// taken by its bare name from the .MHS file's own folder (never from a
// folder the file names), and the record keeps those bare names.
void LoadMHSInfoBesideFile(const QString& strMHSPath, int16_t iPropIndex);

// The picture and the pressed picture a .MHS file names, as written: the
// text after "=" on its first line that is not a comment and on the line
// after it; "" for what the file does not name or when it cannot be read.
// Reads nothing else, changes nothing and reports nothing.
struct MHSPictureNames {
    QString image;
    QString pressed;
};
MHSPictureNames ReadMHSPictureNames(const QString& strMHSPath);

// The designer-wide option texts of the last .MHS file read.
QString& gstrImageFileAfterOnePress();
QString& gstrPressedImageFileAfterOnePress();

} // namespace pw
