/*
 * Decodes picture bytes into a shared GpImage and lets cBitmap create, inspect, change and save
 * one. A GpImage made from bytes keeps them beside an open decoder, so SelectImageFrame can fetch
 * other frames later; one built from pixels has no source to decode. New images enter a cBitmap
 * through adopt(), after which readFormatAndSize() refreshes the cached format and size, while
 * status() records results and passes failures to gdip. Because the image is shared, a change made
 * in place reaches other holders of the handle, and cBitmap refuses such changes while the image's
 * painter count is above zero.
 */
#include "designer/shared/cBitmap.h"

#include "designer/shared/GifInfo.h"
#include "designer/shared/HuntERR31.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QTransform>

namespace pw {

namespace {

// LoadPictureBytes folds "jpg" and "tif" into the long names before it looks here, so the short
// ones need no entry.
const QList<QByteArray>& pictureFormats() {
    static const QList<QByteArray> f = {"bmp", "gif", "jpeg", "png", "tiff", "ico", "cur"};
    return f;
}

// RGB32 counts as 24-bit because its fourth byte carries no alpha. Formats without a case of their
// own, ARGB32 among them, are reported as 32-bit ARGB.
int32_t pixelFormatOf(const QImage& img) {
    switch (img.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return PixelFormat1bppIndexed;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return PixelFormat8bppIndexed;
    case QImage::Format_RGB16: return PixelFormat16bppRGB565;
    case QImage::Format_RGB555: return PixelFormat16bppRGB555;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32: return PixelFormat24bppRGB;
    case QImage::Format_ARGB32_Premultiplied: return PixelFormat32bppPARGB;
    default: return PixelFormat32bppARGB;
    }
}

// The pixel format of a picture read from a file: GIF pictures are always
// 8-bit indexed and icons 32-bit with alpha; files hold no premultiplied
// pixels.
int32_t filePixelFormat(const QByteArray& format, const QImage& img) {
    if (format == "gif") return PixelFormat8bppIndexed;
    if (format == "ico" || format == "cur") return PixelFormat32bppARGB;
    const int32_t pf = pixelFormatOf(img);
    return pf == PixelFormat32bppPARGB ? PixelFormat32bppARGB : pf;
}

// Qt has no 4-bit format, so those pixels take a byte each in Format_Indexed8. Format_Invalid
// marks a value the creators must reject.
QImage::Format qtFormatOf(int32_t pf) {
    switch (pf) {
    case PixelFormat1bppIndexed: return QImage::Format_Mono;
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed: return QImage::Format_Indexed8;
    case PixelFormat16bppRGB555: return QImage::Format_RGB555;
    case PixelFormat16bppRGB565: return QImage::Format_RGB16;
    case PixelFormat24bppRGB: return QImage::Format_RGB888;
    case PixelFormat32bppRGB: return QImage::Format_RGB32;
    case PixelFormat32bppARGB: return QImage::Format_ARGB32;
    case PixelFormat32bppPARGB: return QImage::Format_ARGB32_Premultiplied;
    default: return QImage::Format_Invalid;
    }
}

// Reads the next frame of the image's decoder into its active image.
int32_t readNextFrame(GpImage& img) {
    // Decoding goes into a local image first, so a failed read leaves the active image and both
    // frame numbers as they were.
    QImage frame;
    if (!img.reader || !img.reader->read(&frame) || frame.isNull()) return GenericError;
    img.image = frame;
    img.activeFrame = img.nextFrame++;
    return Ok;
}

// Restarts decoding at frame 0 with a fresh buffer and reader over the kept bytes. The reader
// works on the buffer through a plain pointer, so the buffer has to live as long as the reader
// does.
int32_t openDecoder(GpImage& img) {
    img.buffer = std::make_unique<QBuffer>();
    img.buffer->setData(img.source);
    img.buffer->open(QIODevice::ReadOnly);
    img.reader = std::make_unique<QImageReader>(img.buffer.get(), img.format);
    img.reader->setAutoTransform(false);
    img.nextFrame = 0;
    return Ok;
}

} // namespace

int32_t LoadPictureBytes(const QByteArray& bytes, GpImageHandle& out) {
    // Cleared first, so the caller holds a null handle after any failure.
    out.reset();
    if (bytes.isEmpty()) return UnknownImageFormat;
    if (bytes.size() > kMaxPictureBytes) return OutOfMemory;
    QByteArray format;
    {
        // The content decides the format, not a file name. The probe has its own buffer, which
        // leaves the decoder opened below at its start.
        QBuffer probe;
        probe.setData(bytes);
        probe.open(QIODevice::ReadOnly);
        format = QImageReader::imageFormat(&probe).toLower();
    }
    if (format == "jpg") format = "jpeg";
    if (format == "tif") format = "tiff";
    if (!pictureFormats().contains(format)) return UnknownImageFormat;

    auto img = std::make_shared<GpImage>();
    img->source = bytes;
    img->format = format;
    openDecoder(*img);
    if (img->reader->format().isEmpty() && !img->reader->canRead()) return UnknownImageFormat;
    if (readNextFrame(*img) != Ok) {
        return img->reader->error() == QImageReader::UnsupportedFormatError ? UnknownImageFormat
                                                                           : GenericError;
    }
    img->pixelFormat = filePixelFormat(format, img->image);
    // The GIF frame count comes from the scanned delays, one per frame, with at least 1 even when
    // the scan finds none.
    if (format == "gif") {
        const GifInfo gi = ScanGif(bytes);
        img->delays = gi.delays;
        img->hasLoopCount = gi.hasLoopCount;
        img->loopCount = gi.loopCount;
        img->frames = std::max<int>(1, int(gi.delays.size()));
    } else {
        int n = 1;
        if (format == "tiff" || format == "ico" || format == "cur") {
            // The images are counted with a second reader, so the position of the image's own
            // decoder is not disturbed.
            QBuffer b;
            b.setData(bytes);
            b.open(QIODevice::ReadOnly);
            QImageReader r(&b, format);
            n = std::max(1, r.imageCount());
        }
        img->frames = n;
    }
    out = std::move(img);
    return Ok;
}

int32_t LoadPictureFile(const QString& sFilename, GpImageHandle& out) {
    out.reset();
    const QFileInfo fi(sFilename);
    if (sFilename.isEmpty() || !fi.isFile()) return FileNotFound;
    // Tested before reading, so an oversized file is never pulled into memory.
    if (fi.size() > kMaxPictureBytes) return OutOfMemory;
    QFile f(sFilename);
    if (!f.open(QIODevice::ReadOnly)) return AccessDenied;
    return LoadPictureBytes(f.readAll(), out);
}

// Frames are decoded on demand from the kept bytes, and the active image is replaced by the
// result. Edits made to the old frame, such as a rotation, are lost once another frame is
// selected.
int32_t SelectImageFrame(GpImage& img, int n) {
    if (n < 0 || n >= img.frames) return InvalidParameter;
    // The active frame is not decoded again, which also keeps edits made to it.
    if (n == img.activeFrame && !img.image.isNull()) return Ok;
    if (img.source.isEmpty()) return n == 0 ? Ok : InvalidParameter;
    if (img.format != "gif") {
        // Pages (TIFF pages, icon images) are reached directly, from a fresh
        // decoder.
        openDecoder(img);
        // The jump moves the decoder only. Setting nextFrame to n makes the loop below read
        // exactly one image and number it n.
        if (n > 0 && !img.reader->jumpToImage(n)) return GenericError;
        img.nextFrame = n;
    } else if (!img.reader || n < img.nextFrame) {
        openDecoder(img);
    }
    while (img.nextFrame <= n) {
        if (readNextFrame(img) != Ok) return GenericError;
    }
    img.pixelFormat = filePixelFormat(img.format, img.image);
    return Ok;
}

cBitmap::cBitmap() { table_.Build(); }

cBitmap::~cBitmap() { Dispose(); }

// Results pass through here so that CurErr() gives the latest one; gdip is optional and hears
// failures only.
int32_t cBitmap::status(int32_t s) {
    lastStatus_ = s;
    if (s != Ok && gdip) gdip->Error(s, QStringLiteral("cBitmap"));
    return s;
}

// Without an image, format and size each report InvalidParameter, so gdip hears two failures.
// Since this overwrites lastStatus_, callers keep their own result in a local before calling it.
void cBitmap::readFormatAndSize() {
    if (!image_) {
        status(InvalidParameter);
        pixelFormat_ = 0;
        status(InvalidParameter);
        width_ = height_ = 0;
        return;
    }
    pixelFormat_ = image_->pixelFormat;
    width_ = image_->image.width();
    height_ = image_->image.height();
    status(Ok);
}

// Callers run readFormatAndSize() afterwards, because the cached format, width and height still
// describe the previous image.
void cBitmap::adopt(GpImageHandle img) {
    image_ = std::move(img);
    // A new picture has its own frames: the count is found again.
    frameCount_ = 0;
}

// Gives up this object's share only; the GpImage lives on while another handle holds it.
void cBitmap::Dispose() { image_.reset(); }

int32_t cBitmap::CreateFromScan0(int32_t lWidth, int32_t lHeight, int32_t lStride, int32_t ePixelFormats,
                                 const uchar* lDataPtr) {
    const QImage::Format qf = qtFormatOf(ePixelFormats);
    if (lWidth <= 0 || lHeight <= 0 || qf == QImage::Format_Invalid || (lDataPtr && lStride == 0))
        return status(InvalidParameter);
    // Allows four bytes for each pixel. The product is taken in 64 bits because 65536 x 65536
    // would overflow an int32_t.
    if (qint64(lWidth) * lHeight > kMaxPictureBytes / 4) return status(OutOfMemory);
    QImage img;
    if (lDataPtr) {
        // A row must hold all its pixels, rounded up to whole bytes: 10 pixels at 1 bit need (10 +
        // 7) / 8 = 2 bytes, at 24 bits 30.
        if (qAbs(qint64(lStride)) < (qint64(lWidth) * QImage::toPixelFormat(qf).bitsPerPixel() + 7) / 8)
            return status(InvalidParameter);
        // QImage only wraps the caller's memory here; copy() makes the image independent of it, so
        // the caller may free the data afterwards.
        img = QImage(lDataPtr, lWidth, lHeight, lStride, qf).copy();
    } else {
        img = QImage(lWidth, lHeight, qf);
        if (!img.isNull()) img.fill(0);
    }
    if (img.isNull()) return status(OutOfMemory);
    // Indexed pixels need a colour table to mean anything, and SetPalette refuses an image without
    // one. The start is all opaque black, or black and white for 1-bit images.
    if (qf == QImage::Format_Indexed8 || qf == QImage::Format_Mono) {
        QList<QRgb> pal(qf == QImage::Format_Mono ? 2 : 256, 0xFF000000u);
        if (qf == QImage::Format_Mono) pal[1] = 0xFFFFFFFFu;
        img.setColorTable(pal);
    }
    auto h = std::make_shared<GpImage>();
    h->image = img;
    h->pixelFormat = ePixelFormats;
    adopt(h);
    const int32_t s = status(Ok);
    readFormatAndSize();
    return s;
}

// On failure the image held before stays in place, unlike in LoadFromFile.
int32_t cBitmap::CreateFromStream(const QByteArray& bIn) {
    GpImageHandle h;
    const int32_t s = status(LoadPictureBytes(bIn, h));
    if (s == Ok) {
        adopt(h);
        readFormatAndSize();
    }
    return s;
}

// The conversion to RGB32 drops any alpha the picture has.
int32_t cBitmap::CreateFromHBitmap(const QImage& hBitmap) {
    if (hBitmap.isNull()) return status(InvalidParameter);
    auto h = std::make_shared<GpImage>();
    h->image = hBitmap.convertToFormat(QImage::Format_RGB32);
    h->pixelFormat = PixelFormat32bppRGB;
    adopt(h);
    const int32_t s = status(Ok);
    readFormatAndSize();
    return s;
}

// The surface only has to exist; nothing is read from it. The new image starts fully transparent,
// since CreateFromScan0 fills it with zeros.
int32_t cBitmap::CreateFromGraphics(int32_t lWidth, int32_t lHeight, const GpGraphics* lGraphicHandle) {
    if (!lGraphicHandle || lWidth <= 0 || lHeight <= 0) return status(InvalidParameter);
    return CreateFromScan0(lWidth, lHeight, 0, PixelFormat32bppPARGB);
}

// Copies the top left corner of the active frame. A size beyond the source is refused, as is a
// null source image, whose width is 0. The copy has no source bytes, so it holds this one frame.
int32_t cBitmap::CreateFromClone(int32_t lWidth, int32_t lHeight, const GpImageHandle& lBitmapHandle,
                                 int32_t ePixelFormat) {
    const QImage::Format qf = qtFormatOf(ePixelFormat);
    if (!lBitmapHandle || lWidth <= 0 || lHeight <= 0 || qf == QImage::Format_Invalid
        || lWidth > lBitmapHandle->image.width() || lHeight > lBitmapHandle->image.height())
        return status(InvalidParameter);
    auto h = std::make_shared<GpImage>();
    h->image = lBitmapHandle->image.copy(0, 0, lWidth, lHeight).convertToFormat(qf);
    h->pixelFormat = ePixelFormat;
    if (h->image.isNull()) return status(OutOfMemory);
    adopt(h);
    const int32_t s = status(Ok);
    readFormatAndSize();
    return s;
}

int32_t cBitmap::CreateFromResource(int32_t lResID) {
    QFile f(QStringLiteral(":/CUSTOM/%1").arg(lResID));
    // A missing resource goes to RaiseError, not through status() and gdip.
    if (!f.open(QIODevice::ReadOnly)) RaiseError(326, QStringLiteral("Resource with identifier '%1' not found").arg(lResID));
    return CreateFromStream(f.readAll());
}

int32_t cBitmap::CreateThumbFromImage(int32_t lWidth, int32_t lHeight, const GpImageHandle& lBitmapHandle) {
    if (!lBitmapHandle || lBitmapHandle->image.isNull()) return status(InvalidParameter);
    // One unusable side replaces both: 200 x 0 becomes 120 x 120. The picture is stretched to the
    // given size without keeping its proportions.
    if (lWidth <= 0 || lHeight <= 0) lWidth = lHeight = 120;
    if (qint64(lWidth) * lHeight > kMaxPictureBytes / 4) return status(OutOfMemory);
    auto h = std::make_shared<GpImage>();
    h->image = lBitmapHandle->image.scaled(lWidth, lHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    h->pixelFormat = PixelFormat32bppPARGB;
    adopt(h);
    const int32_t s = status(Ok);
    readFormatAndSize();
    return s;
}

int32_t cBitmap::LoadFromFile(const QString& sFilename) {
    GpImageHandle h;
    const int32_t s = status(LoadPictureFile(sFilename, h));
    // A failed load drops the previous image too.
    if (s == Ok) adopt(h);
    else image_.reset();
    // Only GIF against not GIF is compared. PNG bytes in a ".gif" file are reported as
    // InvalidParameter and leave the count at 0, yet the picture stays loaded and the load's own
    // result is returned.
    if (s == Ok && selectFramesOnLoad_) {
        const QString ext = FileExtensionOf(sFilename).toUpper();
        if (ext == QLatin1String("GIF") || ext == QLatin1String("TIF") || ext == QLatin1String("TIFF")) {
            const bool gif = ext == QLatin1String("GIF");
            if ((image_->format == "gif") == gif) frameCount_ = image_->frames;
            else status(InvalidParameter);
        }
    }
    readFormatAndSize();
    return s;
}

// The caller states which kind of frame it means, and a mismatch with the image is refused. The
// image is switched in place, so other holders of the handle see the new frame.
int32_t cBitmap::SelectActiveFrame(int32_t lFrame, bool lIsGIF) {
    if (!image_) return status(InvalidParameter);
    // GIF pictures have frames in time, all others pages.
    const bool isGif = image_->format == "gif";
    if (isGif != lIsGIF) return status(InvalidParameter);
    // Another frame would replace the image that a painter is still drawing on; asking for the
    // frame already active is harmless.
    if (image_->painters > 0 && lFrame != image_->activeFrame) return status(ObjectBusy);
    const int32_t s = status(SelectImageFrame(*image_, lFrame));
    // Unless LoadFromFile was told to count frames, FrameCount() stays 0 until the first
    // selection.
    if (frameCount_ == 0) frameCount_ = image_->frames;
    readFormatAndSize();
    return s;
}

// Builds the property as little-endian bytes, 4 for each delay or 2 for the loop count, then picks
// one element out of them. An absent property is an error and leaves vValue alone.
int32_t cBitmap::GetPropertyItem(int32_t eTag, QVariant& vValue, int32_t lPropertyIndex) {
    if (!image_) return status(InvalidParameter);
    QByteArray value;
    int type = 0;
    if (image_->format == "gif" && eTag == PropertyTagFrameDelay) {
        type = 4;
        for (int32_t d : image_->delays) {
            const uint32_t u = uint32_t(d);
            const char b[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
            value.append(b, 4);
        }
    } else if (image_->format == "gif" && eTag == PropertyTagLoopCount && image_->hasLoopCount) {
        type = 3;
        const char b[2] = {char(image_->loopCount & 0xFF), char((image_->loopCount >> 8) & 0xFF)};
        value.append(b, 2);
    } else {
        return status(PropertyNotFound);
    }
    status(Ok);
    const int size = type == 1 ? 1 : type == 3 ? 2 : 4;
    // Element 2 of the delays starts at byte 2 * 4 = 8. An index outside the data yields 0 with
    // status Ok, so the status does not reveal it.
    const qint64 at = qint64(lPropertyIndex) * size;
    if (lPropertyIndex < 0 || at + size > value.size()) {
        vValue = 0;
    } else {
        uint32_t v = 0;
        // Runs from the highest byte down: 2C 01 00 00 becomes 0x12C, that is 300.
        for (int k = size - 1; k >= 0; --k) v = (v << 8) | uchar(value[at + k]);
        vValue = qlonglong(v);
    }
    return Ok;
}

// A failed lookup leaves v at its initial 0, but the failure is still recorded and passed to gdip.
int32_t cBitmap::GetDelay(int32_t lFrame) {
    QVariant v = 0;
    GetPropertyItem(PropertyTagFrameDelay, v, lFrame);
    return int32_t(v.toLongLong());
}

int32_t cBitmap::GetLoopCount() {
    QVariant v = 0;
    GetPropertyItem(PropertyTagLoopCount, v, 0);
    return int32_t(v.toLongLong());
}

// Leaves argb untouched on failure, which GetPixelLong relies on for its 0.
int32_t cBitmap::GetPixel(int32_t x, int32_t y, uint32_t& argb) {
    if (!image_ || x < 0 || y < 0 || x >= image_->image.width() || y >= image_->image.height())
        return status(InvalidParameter);
    argb = image_->image.pixel(x, y);
    return status(Ok);
}

// The bits are kept and the sign follows the alpha: opaque white, 0xFFFFFFFF, becomes -1. A 0 can
// be a transparent pixel or a failure; CurErr() tells them apart.
int32_t cBitmap::GetPixelLong(int32_t x, int32_t Y) {
    uint32_t argb = 0;
    GetPixel(x, Y, argb);
    return int32_t(argb);
}

// The key is compared as 0xRRGGBB with alpha ignored, so 0x00FF0000 clears pure red. Matching
// pixels become 0, fully transparent.
int32_t cBitmap::MakeTransparent(int32_t lColor) {
    if (!image_ || image_->image.isNull()) return 0;
    QImage keyed = image_->image.convertToFormat(QImage::Format_ARGB32);
    if (keyed.isNull()) return 0;
    const QRgb key = QRgb(uint32_t(lColor)) & 0x00FFFFFFu;
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == key) line[x] = 0;
    }
    // The result goes into a new GpImage, so other holders of the old handle keep the unkeyed
    // picture.
    auto h = std::make_shared<GpImage>();
    h->image = keyed;
    h->pixelFormat = PixelFormat32bppARGB;
    image_ = h;
    pixelFormat_ = PixelFormat32bppARGB;
    return 0;
}

QImage cBitmap::Picture() {
    if (!image_) return QImage();
    QImage pic = image_->image.copy();
    // A null copy of an image that is not null means the memory could not be had.
    if (pic.isNull() && !image_->image.isNull()) RaiseError(OutOfMemory, GdiStatusText(OutOfMemory));
    return pic;
}

// The low two bits count clockwise quarter turns and bit 4 adds a left-right mirror after them.
// Type 5 turns a 40 x 30 image into 30 x 40 and then mirrors it.
int32_t cBitmap::RotateFlip(int32_t eFlipType) {
    if (!image_ || eFlipType < 0 || eFlipType > 7) return status(InvalidParameter);
    if (image_->painters > 0) return status(ObjectBusy);
    QImage img = image_->image;
    const int quarter = eFlipType & 3;
    if (quarter) img = img.transformed(QTransform().rotate(90.0 * quarter));
    if (eFlipType & 4) img = img.mirrored(true, false);
    image_->image = img;
    readFormatAndSize();
    return status(Ok);
}

// Makes one palette entry transparent and keeps its colour. Only the low eight bits of the index
// count, so 257 means entry 1; an index past the palette does nothing.
void cBitmap::SetTransColor(int32_t index) {
    if (!image_) return;
    QList<QRgb> pal = GetPalette();
    const int i = index & 255;
    if (i >= pal.size()) return;
    pal[i] &= 0x00FFFFFFu;
    SetPalette(pal);
}

QList<QRgb> cBitmap::GetPalette() {
    if (!image_) return {};
    return image_->image.colorTable();
}

// Works on images that already have a colour table; true-colour ones have a colorCount of 0 and
// are refused.
int32_t cBitmap::SetPalette(const QList<QRgb>& palette) {
    if (!image_ || palette.isEmpty() || palette.size() > 256 || image_->image.colorCount() == 0)
        return status(InvalidParameter);
    if (image_->painters > 0) return status(ObjectBusy);
    QList<QRgb> pal = palette;
    // A shorter palette replaces only the first entries, so pixels with higher indexes keep a
    // colour: 16 new colours on a 256-colour image leave entries 16 to 255 as they were.
    if (pal.size() < image_->image.colorCount()) {
        const QList<QRgb> old = image_->image.colorTable();
        for (int i = pal.size(); i < old.size(); ++i) pal.append(old[i]);
    }
    image_->image.setColorTable(pal);
    return status(Ok);
}

// The -1 that ExtensionExists gives for an unknown key yields a null id here.
QUuid cBitmap::EncoderClsid(int32_t index) const {
    if (index < 0 || size_t(index) >= table_.encoders.size()) return QUuid();
    return table_.encoders[size_t(index)].clsid;
}

// The key has the form "*.PNG". Only the active frame is written, and lQuality matters for JPEG
// alone.
int32_t cBitmap::SaveToBytes(QByteArray& out, const QString& sExtKey, int32_t lQuality) {
    const int32_t idx = table_.Find(sExtKey);
    if (!image_ || idx < 0) return status(InvalidParameter);
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter w(&buf, table_.encoders[size_t(idx)].writerFormat);
    if (table_.encoders[size_t(idx)].writerFormat == "jpeg") w.setQuality(lQuality);
    return status(w.write(image_->image) ? Ok : Win32Error);
}

int32_t cBitmap::SaveToFile(const QString& sFilename, int32_t lQuality) {
    const int32_t idx = table_.Find(QStringLiteral("*.") + FileExtensionOf(sFilename));
    if (!image_ || idx < 0) return status(InvalidParameter);
    QSaveFile f(sFilename);
    if (!f.open(QIODevice::WriteOnly)) return status(Win32Error);
    QImageWriter w(&f, table_.encoders[size_t(idx)].writerFormat);
    if (table_.encoders[size_t(idx)].writerFormat == "jpeg") w.setQuality(lQuality);
    // Returning without commit() makes QSaveFile discard its temporary file, so a failed save
    // leaves an existing file unchanged.
    if (!w.write(image_->image) || !f.commit()) return status(Win32Error);
    return status(Ok);
}

} // namespace pw
