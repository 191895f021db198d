/*
 * Turns status codes into texts and events, maps file extensions to image encoders, and loads or
 * saves whole pictures. InstalledImageEncoders() lists the formats Qt can write, and each
 * EncoderTable copies that list and indexes it by "*.EXT" keys. Saving goes from the file name
 * through FileExtensionOf() and Find() to a writer format, and failures travel through raise() to
 * the ErrorRaised callback.
 */
#include "designer/shared/cGdiPlus.h"

#include "designer/shared/cBitmap.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace pw {

// Defined here, where QBuffer and QImageReader are complete types, which destroying the image's
// buffer and reader needs.
GpImage::GpImage() = default;
GpImage::~GpImage() = default;
// Painting ends before the image's painter count drops, so a count of 0 means that this surface no
// longer draws on it.
GpGraphics::~GpGraphics() {
    if (painter && painter->isActive()) painter->end();
    if (target) --target->painters;
}

QString GdiStatusText(int32_t status) {
    static const char* const kTexts[] = {
        nullptr, "Generic Error", "Invalid Parameter", "Out Of Memory", "Object Busy",
        "Insufficient Buffer", "Not Implemented", "Win32 Error", "Wrong State", "Aborted",
        "File Not Found", "Value Overflow", "Access Denied", "Unknown Image Format",
        "FontFamily Not Found", "FontStyle Not Found", "Not TrueType Font",
        "Unsupported Gdiplus Version", "Gdiplus Not Initialized", "Property Not Found",
        "Property Not Supported"};
    // Entry 0 is null and must not be read, so Ok gets the unknown text as well.
    if (status >= 1 && status <= 20) return QString::fromLatin1(kTexts[status]);
    return QStringLiteral("Unknown GDI+ Error");
}

const std::vector<ImageEncoder>& InstalledImageEncoders() {
    static const std::vector<ImageEncoder> encoders = [] {
        struct Known { const char* clsid; const char* desc; const char* ext; const char* fmt; };
        static const Known kKnown[] = {
            {"{557CF400-1A04-11D3-9A73-0000F81EF32E}", "BMP", "*.BMP;*.DIB;*.RLE", "bmp"},
            {"{557CF401-1A04-11D3-9A73-0000F81EF32E}", "JPEG", "*.JPG;*.JPEG;*.JPE;*.JFIF", "jpeg"},
            {"{557CF402-1A04-11D3-9A73-0000F81EF32E}", "GIF", "*.GIF", "gif"},
            {"{557CF405-1A04-11D3-9A73-0000F81EF32E}", "TIFF", "*.TIF;*.TIFF", "tiff"},
            {"{557CF406-1A04-11D3-9A73-0000F81EF32E}", "PNG", "*.PNG", "png"},
        };
        const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
        std::vector<ImageEncoder> out;
        for (const Known& k : kKnown) {
            // A skipped format shifts the later indexes: without a GIF writer, TIFF is 2 instead
            // of 3. Look an index up, never hard-code it.
            if (!writable.contains(QByteArray(k.fmt))) continue;
            out.push_back({QUuid::fromString(QLatin1String(k.clsid)), QString::fromLatin1(k.desc),
                           QString::fromLatin1(k.ext), QByteArray(k.fmt)});
        }
        return out;
    }();
    return encoders;
}

void EncoderTable::Build() {
    encoders = InstalledImageEncoders();
    extensionMap.clear();
    // Runs backwards so that the encoder listed first wins when two share a key, its insert being
    // the last.
    for (int i = int(encoders.size()) - 1; i >= 0; --i) {
        const QStringList pieces = encoders[size_t(i)].extensions.split(QLatin1Char(';'));
        for (int k = 0; k < pieces.size(); ++k) {
            QString key = pieces[k];
            // Only the last piece is trimmed and may be empty, as after a closing ";".
            if (k == pieces.size() - 1) {
                key = key.trimmed();
                if (key.isEmpty()) continue;
            }
            extensionMap.insert(key.toUpper(), i);
        }
    }
}

// Both sides are upper-cased, so "*.jpg" finds "*.JPG".
int32_t EncoderTable::Find(const QString& key) const { return extensionMap.value(key.toUpper(), -1); }

QString FileExtensionOf(const QString& sFile) {
    const int dot = sFile.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return QString();
    const QString rest = sFile.mid(dot + 1);
    // In "pics.old/logo" the last dot belongs to the folder, so there is no extension.
    if (rest.contains(QLatin1Char('\\')) || rest.contains(QLatin1Char('/'))) return QString();
    return rest;
}

cGdiPlus::cGdiPlus() {
    token_ = 1;
    table_.Build();
}

cGdiPlus::~cGdiPlus() { token_ = 0; }

QString cGdiPlus::GdiErrorString(int32_t lError) { return GdiStatusText(lError); }

void cGdiPlus::raise(int32_t status, const QString& desc) {
    // Calling an empty std::function would throw, so having no listener is allowed.
    if (ErrorRaised) ErrorRaised(status, desc);
}

void cGdiPlus::Error(int32_t lGdiError, const QString& sClassName) {
    // Status 3 from cBitmap reads "Out Of Memory-cBitmap".
    raise(lGdiError, GdiErrorString(lGdiError) + QLatin1Char('-') + sClassName);
}

QImage cGdiPlus::FilenameToIPicture(const QString& sFilename) {
    GpImageHandle img;
    const int32_t s = LoadPictureFile(sFilename, img);
    if (s != Ok) {
        raise(s, GdiErrorString(s));
        return QImage();
    }
    // This is frame 0, the one a load decodes.
    return img->image;
}

int32_t cGdiPlus::PictureBoxToFile(const QImage& pic, const QString& sFilename, int32_t lQuality) {
    const QString ext = FileExtensionOf(sFilename);
    const int32_t idx = table_.Find(QStringLiteral("*.") + ext);
    // An unknown extension returns 0 without raising an event, unlike the failures below.
    if (idx < 0) return 0;
    if (pic.isNull()) {
        raise(InvalidParameter, GdiErrorString(InvalidParameter));
        return 0;
    }
    // The file is written whole or not at all.
    QSaveFile out(sFilename);
    if (!out.open(QIODevice::WriteOnly)) {
        raise(Win32Error, GdiErrorString(Win32Error));
        return 0;
    }
    QImageWriter writer(&out, table_.encoders[size_t(idx)].writerFormat);
    // In the encoder table only the JPEG extensions begin with J.
    if (ext.startsWith(QLatin1Char('J'), Qt::CaseInsensitive)) writer.setQuality(lQuality);
    if (!writer.write(pic) || !out.commit()) {
        out.cancelWriting();
        raise(Win32Error, GdiErrorString(Win32Error));
        return 0;
    }
    return -1;
}

} // namespace pw
