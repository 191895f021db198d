#pragma once
// The image session: started when created and ended when released; keeps
// the table of image encoders, turns status codes into texts and announces
// failures through its ErrorRaised event; loads a file straight into a
// picture and saves a picture in the format its file extension names.
#include "designer/shared/GdiPlusTypes.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <QUuid>
#include <functional>
#include <vector>

namespace pw {

// One image encoder.
struct ImageEncoder {
    QUuid clsid;
    QString formatDescription;  // "BMP", "JPEG", ...
    QString extensions;         // "*.BMP;*.DIB;*.RLE"
    QByteArray writerFormat;    // the writer's format name
};

// The encoders of this workstation, in the order the platform lists them
// (BMP, JPEG, GIF, TIFF, PNG; those without a writer are left out).
const std::vector<ImageEncoder>& InstalledImageEncoders();

// An encoder table: the encoders and the map of "*.EXT" keys to their index.
struct EncoderTable {
    std::vector<ImageEncoder> encoders;
    QHash<QString, int32_t> extensionMap;  // upper-case key -> index
    void Build();
    int32_t Find(const QString& key) const;  // -1 when none
};

// The extension of a file name: the text after the last "." when no folder
// separator follows it, else "".
QString FileExtensionOf(const QString& sFile);

class cGdiPlus {
public:
    cGdiPlus();
    ~cGdiPlus();
    cGdiPlus(const cGdiPlus&) = delete;
    cGdiPlus& operator=(const cGdiPlus&) = delete;

    // The picture of a file; a null image on failure.
    QImage FilenameToIPicture(const QString& sFilename);
    // Saves a picture in the format of the file extension: -1 saved, 0 not.
    int32_t PictureBoxToFile(const QImage& pic, const QString& sFilename, int32_t lQuality = 85);
    // Raises ErrorRaised with the status text, "-" and the class name.
    void Error(int32_t lGdiError, const QString& sClassName);
    static QString GdiErrorString(int32_t lError);
    // The extension of a file name (as the encoder lookup takes it).
    QString GetExtension(const QString& sFile) const { return FileExtensionOf(sFile); }

    // Event ErrorRaised(lGdiError, sErrorDesc).
    std::function<void(int32_t, const QString&)> ErrorRaised;

    uint32_t token() const { return token_; }
    const EncoderTable& encoders() const { return table_; }

private:
    void raise(int32_t status, const QString& desc);
    uint32_t token_ = 0;
    EncoderTable table_;
};

} // namespace pw
