#pragma once
// An image held as an image handle: load from a file, bytes, a picture, a
// drawing surface or another image; size, pixel format, frames and their
// delays, pixels, palette; a picture of the image; transparency by colour key.
#include "designer/shared/GdiPlusTypes.h"
#include "designer/shared/cGdiPlus.h"

#include <QImage>
#include <QString>
#include <QVariant>

namespace pw {

struct GpGraphics;

// Loads a picture (BMP, GIF, JPEG, PNG, TIFF, ICO, CUR) from its bytes into a
// new image at frame 0. Any other content is UnknownImageFormat.
int32_t LoadPictureBytes(const QByteArray& bytes, GpImageHandle& out);
// Reads a picture file (at most kMaxPictureBytes) and loads it.
int32_t LoadPictureFile(const QString& sFilename, GpImageHandle& out);
// Makes frame n of an image the active one.
int32_t SelectImageFrame(GpImage& img, int n);

class cBitmap {
public:
    cBitmap();
    ~cBitmap();
    cBitmap(const cBitmap&) = delete;
    cBitmap& operator=(const cBitmap&) = delete;

    // Reports this object's failures; may be unset.
    cGdiPlus* gdip = nullptr;

    int32_t CreateFromScan0(int32_t lWidth, int32_t lHeight, int32_t lStride, int32_t ePixelFormats,
                            const uchar* lDataPtr = nullptr);
    int32_t CreateFromStream(const QByteArray& bIn);
    int32_t CreateFromHBitmap(const QImage& hBitmap);
    int32_t CreateFromGraphics(int32_t lWidth, int32_t lHeight, const GpGraphics* lGraphicHandle);
    int32_t CreateFromClone(int32_t lWidth, int32_t lHeight, const GpImageHandle& lBitmapHandle,
                            int32_t ePixelFormat);
    // The program's resource ":/CUSTOM/<id>".
    int32_t CreateFromResource(int32_t lResID);
    int32_t CreateThumbFromImage(int32_t lWidth, int32_t lHeight, const GpImageHandle& lBitmapHandle);
    int32_t CurErr() const { return lastStatus_; }
    void Dispose();
    // Encoder index of a key such as "*.PNG" (case-insensitive); -1 when none.
    int32_t ExtensionExists(const QString& sKey) const { return table_.Find(sKey); }
    int32_t FrameCount() const { return frameCount_; }
    int32_t LoadFromFile(const QString& sFilename);
    GpImageHandle Handle() const { return image_; }
    // Replaces the handle (the previous image is not disposed here).
    void setHandle(GpImageHandle lHandle) { image_ = std::move(lHandle); }
    int32_t Height() const { return height_; }
    // Frame delay of a frame in 1/100 s (0 when the picture has none).
    int32_t GetDelay(int32_t lFrame);
    // Loop count; 0 when the picture has none.
    int32_t GetLoopCount();
    // Element lPropertyIndex of a property item (types 1, 3 and 4).
    int32_t GetPropertyItem(int32_t eTag, QVariant& vValue, int32_t lPropertyIndex);
    // ARGB of a pixel.
    int32_t GetPixelLong(int32_t x, int32_t Y);
    int32_t MakeTransparent(int32_t lColor);
    // A copy of the image (a null image when none is held).
    QImage Picture();
    int32_t PixelFormat() const { return pixelFormat_; }
    int32_t RotateFlip(int32_t eFlipType);
    int32_t SelectActiveFrame(int32_t lFrame, bool lIsGIF = true);
    void SetTransColor(int32_t index);
    int32_t SetPalette(const QList<QRgb>& palette);
    int32_t Width() const { return width_; }

    // Members for the designer's own use.
    QUuid EncoderClsid(int32_t index) const;
    int32_t SaveToBytes(QByteArray& out, const QString& sExtKey, int32_t lQuality = 85);
    int32_t SaveToFile(const QString& sFilename, int32_t lQuality = 85);
    int32_t GetPixel(int32_t x, int32_t y, uint32_t& argb);
    QList<QRgb> GetPalette();

    // The animation editor's load: after loading, a ".GIF" file selects the
    // time dimension and a ".TIF"/".TIFF" file the page dimension, and the
    // frame count is set.
    void setSelectFramesOnLoad(bool on) { selectFramesOnLoad_ = on; }

private:
    int32_t status(int32_t s);
    void readFormatAndSize();
    void adopt(GpImageHandle img);

    GpImageHandle image_;
    int32_t lastStatus_ = 0;
    int32_t pixelFormat_ = 0;
    int32_t frameCount_ = 0;
    int32_t width_ = 0, height_ = 0;
    EncoderTable table_;
    bool selectFramesOnLoad_ = false;
};

} // namespace pw
