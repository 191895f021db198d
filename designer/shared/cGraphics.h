#pragma once
// A drawing surface: made on a paint device (a window's or picture box's
// surface) or on an image; draws images unscaled, scaled or cut out, draws
// text, clears, transforms and hands out its device.
#include "designer/shared/GdiPlusTypes.h"
#include "designer/shared/cGdiPlus.h"

#include <QString>
#include <memory>

class QPaintDevice;

namespace pw {

class cFont;

// Interpolation modes and text rendering hints.
constexpr int32_t InterpolationModeInvalid = -1, InterpolationModeDefault = 0,
                  InterpolationModeNearestNeighbor = 5, InterpolationModeHighQualityBicubic = 7;
constexpr int32_t MatrixOrderPrepend = 0, MatrixOrderAppend = 1;

class cGraphics {
public:
    cGraphics() = default;
    ~cGraphics();
    cGraphics(const cGraphics&) = delete;
    cGraphics& operator=(const cGraphics&) = delete;

    cGdiPlus* gdip = nullptr;

    // Fills the surface with white of alpha 0.
    int32_t Clear();
    int32_t CreateFromHdc(QPaintDevice* lHDC);
    int32_t CreateFromHWND(QPaintDevice* lHWnd);
    int32_t GetGraphicsContext(const GpImageHandle& lBitmap);
    int32_t CurErr() const { return lastStatus_; }
    void Dispose();
    int32_t DrawImageI(const GpImageHandle& lBmpHandle, int32_t x, int32_t Y);
    int32_t DrawImageRectI(const GpImageHandle& lBmpHandle, int32_t x, int32_t Y, int32_t lWidth, int32_t lHeight);
    int32_t DrawImageRectRectI(const GpImageHandle& lBmpHandle, int32_t dstx, int32_t dsty, int32_t lDstWidth,
                               int32_t lDstHeight, int32_t srcx, int32_t srcy, int32_t lSrcWidth,
                               int32_t lSrcHeight);
    int32_t DrawImageRectRectIAttr(const GpImageHandle& lBmpHandle, int32_t dstx, int32_t dsty, int32_t lDstWidth,
                                   int32_t lDstHeight, int32_t srcx, int32_t srcy, int32_t lSrcWidth,
                                   int32_t lSrcHeight, const GpImageAttributes* lAttribute);
    int32_t DrawString(const QString& sText, int32_t lColor, const cFont& oFont, int32_t lLeft = 0,
                       int32_t lTop = 0);
    // The surface's device while it is handed out; nullptr when that failed.
    QPaintDevice* GetDC();
    GpGraphics* Handle() const { return graphics_.get(); }
    void ReleaseDC();
    int32_t ResetTransform();
    int32_t RotateTransform(float sngAngle, int32_t eOrder = MatrixOrderPrepend);
    int32_t SetInterpolationMode(int32_t eMode);
    int32_t SetTextRenderingHint(int32_t eHint);
    int32_t TranslateTransform(float Dx, float dy, int32_t eOrder = MatrixOrderPrepend);

private:
    int32_t status(int32_t s);
    int32_t create(QPaintDevice* device, GpImageHandle target);
    // InvalidParameter without a surface, ObjectBusy while the device is out.
    int32_t usable() const;

    std::unique_ptr<GpGraphics> graphics_;
    QPaintDevice* dc_ = nullptr;
    int32_t lastStatus_ = 0;
};

} // namespace pw
