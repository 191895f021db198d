#pragma once
// Types shared by the image and drawing wrappers (cGdiPlus, cBitmap,
// cGraphics, cFont): status codes, pixel formats, image and drawing handles.
// The wrappers report status numbers and hand out handles that callers
// release; QImage, QImageReader and QPainter do the work.
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QBuffer;
class QImageReader;
class QPainter;
class QPaintDevice;

namespace pw {

// Status codes (0 = Ok).
enum GpStatus : int32_t {
    Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, ObjectBusy = 4,
    InsufficientBuffer = 5, NotImplemented = 6, Win32Error = 7, WrongState = 8, Aborted = 9,
    FileNotFound = 10, ValueOverflow = 11, AccessDenied = 12, UnknownImageFormat = 13,
    FontFamilyNotFound = 14, FontStyleNotFound = 15, NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17, GdiplusNotInitialized = 18, PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// Pixel formats.
constexpr int32_t PixelFormat1bppIndexed = 0x30101;
constexpr int32_t PixelFormat4bppIndexed = 0x30402;
constexpr int32_t PixelFormat8bppIndexed = 0x30803;
constexpr int32_t PixelFormat16bppRGB555 = 0x21005;
constexpr int32_t PixelFormat16bppRGB565 = 0x21006;
constexpr int32_t PixelFormat24bppRGB = 0x21808;
constexpr int32_t PixelFormat32bppRGB = 0x22009;
constexpr int32_t PixelFormat32bppARGB = 0x26200A;
constexpr int32_t PixelFormat32bppPARGB = 0xE200B;

// Property tags of animated pictures.
constexpr int32_t PropertyTagFrameDelay = 0x5100;  // Long per frame, 1/100 s
constexpr int32_t PropertyTagLoopCount = 0x5101;   // Short

// One image: the active frame's pixels and what is needed to reach the
// other frames of the picture it was loaded from.
struct GpImage {
    GpImage();
    ~GpImage();
    QImage image;
    int32_t pixelFormat = 0;
    QByteArray source;     // the picture's bytes (kept while the image lives)
    QByteArray format;     // "png", "gif", "tiff", "bmp", "jpeg", "ico", "cur"; "" for made images
    int frames = 1;        // frames (GIF) or pages (other formats)
    int activeFrame = 0;
    std::vector<int32_t> delays;  // GIF frame delays, 1/100 s
    bool hasLoopCount = false;
    int32_t loopCount = 0;
    // Sequential decoder positioned after the active frame.
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QImageReader> reader;
    int nextFrame = 0;
    // Drawing surfaces open on this image; while there are any, its pixels
    // are not replaced (frame change, rotation).
    int painters = 0;
};
using GpImageHandle = std::shared_ptr<GpImage>;

// Image attributes: a colour key (pixels whose red, green and blue lie
// between low and high are drawn transparent).
struct GpImageAttributes {
    bool colorKey = false;
    uint32_t low = 0, high = 0;
};

// A drawing surface.
struct GpGraphics {
    QPaintDevice* device = nullptr;
    GpImageHandle target;  // when drawing into an image
    std::unique_ptr<QPainter> painter;
    bool smooth = true;
    bool textAntialias = true;
    ~GpGraphics();
};

// A font.
struct GpFont {
    QFont font;
    int32_t style = 0;
    int32_t unit = 3;
};

// The largest picture file or stream the wrappers read (bytes).
constexpr qint64 kMaxPictureBytes = 256LL * 1024 * 1024;

// Status texts.
QString GdiStatusText(int32_t status);

} // namespace pw
