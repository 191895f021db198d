/*
 * Keeps one QPainter open on a paint device or image and turns drawing calls into Qt calls that
 * answer with a status code. A creating method must succeed first; drawing, clearing and
 * transforming then ask usable() and pass their outcome through status(), which records it for
 * CurErr and reports failures to gdip. GetDC lends the device out and blocks those calls until
 * ReleaseDC. The transform and render hints stay with the painter from call to call and end with
 * the surface.
 */
#include "designer/shared/cGraphics.h"

#include "designer/shared/cFont.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTransform>

namespace pw {

// ReleaseDC is called only while the device is out; otherwise it would report InvalidParameter to
// gdip in the middle of destruction.
cGraphics::~cGraphics() {
    if (graphics_) {
        if (dc_) ReleaseDC();
        Dispose();
    }
}

// Ok is recorded too, so a success overwrites an earlier failure and CurErr speaks only for the
// latest reported result.
int32_t cGraphics::status(int32_t s) {
    lastStatus_ = s;
    if (s != Ok && gdip) gdip->Error(s, QStringLiteral("cGraphics"));
    return s;
}

// Records nothing itself: callers pass a failure on to status(). They use the result directly as a
// condition, which relies on Ok being 0.
int32_t cGraphics::usable() const {
    if (!graphics_ || !graphics_->painter || !graphics_->painter->isActive()) return InvalidParameter;
    if (dc_) return ObjectBusy;
    return Ok;
}

// The new surface is built in a local and moved in at the end, so a failed attempt leaves an
// existing surface in place. Qt allows one active painter per device, so creating again on the
// device still in use ends in GenericError unless Dispose ran first.
int32_t cGraphics::create(QPaintDevice* device, GpImageHandle target) {
    if (!device || device->width() <= 0 || device->height() <= 0) return status(InvalidParameter);
    auto g = std::make_unique<GpGraphics>();
    g->device = device;
    g->target = std::move(target);
    g->painter = std::make_unique<QPainter>();
    if (!g->painter->begin(device)) {
        g->target.reset();
        return status(GenericError);
    }
    // Counted only once painting has begun; the failure path above drops the target first, so g
    // never goes away holding an image it did not count.
    if (g->target) ++g->target->painters;
    g->painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    g->painter->setRenderHint(QPainter::TextAntialiasing, true);
    graphics_ = std::move(g);
    dc_ = nullptr;
    return status(Ok);
}

int32_t cGraphics::CreateFromHdc(QPaintDevice* lHDC) { return create(lHDC, nullptr); }

int32_t cGraphics::CreateFromHWND(QPaintDevice* lHWnd) { return create(lHWnd, nullptr); }

int32_t cGraphics::GetGraphicsContext(const GpImageHandle& lBitmap) {
    if (!lBitmap || lBitmap->image.isNull()) return status(InvalidParameter);
    // Indexed images cannot be drawn on.
    if (lBitmap->pixelFormat & 0x00010000 || lBitmap->image.format() == QImage::Format_Indexed8
        || lBitmap->image.format() == QImage::Format_Mono || lBitmap->image.format() == QImage::Format_MonoLSB)
        return status(OutOfMemory);
    // The handle goes along with the image's address because create counts the painter on it and
    // Clear needs it to reach the pixels.
    return create(&lBitmap->image, lBitmap);
}

// Forgets a lent device as well, which keeps the rule that dc_ is set only while there is a
// surface.
void cGraphics::Dispose() {
    graphics_.reset();
    dc_ = nullptr;
}

int32_t cGraphics::Clear() {
    if (const int32_t s = usable()) return status(s);
    QPainter& p = *graphics_->painter;
    const QRect whole(0, 0, graphics_->device->width(), graphics_->device->height());
    if (graphics_->target && graphics_->target->image.format() == QImage::Format_ARGB32) {
        // Straight alpha keeps the colour of a transparent pixel: the pixels
        // are set directly, with the painter stopped meanwhile.
        const QTransform t = p.worldTransform();
        const QPainter::RenderHints hints = p.renderHints();
        // Beginning again resets the painter's state, so the transform and hints saved above are
        // put back afterwards. Without that, a Clear between two draws would undo an earlier
        // RotateTransform or SetInterpolationMode.
        p.end();
        graphics_->target->image.fill(0x00FFFFFFu);
        p.begin(&graphics_->target->image);
        p.setWorldTransform(t);
        p.setRenderHints(hints);
        return status(Ok);
    }
    p.save();
    // With the transform reset the rectangle is in device coordinates and covers the whole surface
    // even when the caller has rotated or moved it.
    p.resetTransform();
    // Source mode replaces pixels. Under the default blending a colour of alpha 0 would leave them
    // unchanged.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(whole, QColor::fromRgba(0x00FFFFFFu));
    p.restore();
    return status(Ok);
}

int32_t cGraphics::DrawImageI(const GpImageHandle& lBmpHandle, int32_t x, int32_t Y) {
    if (const int32_t s = usable()) return status(s);
    if (!lBmpHandle || lBmpHandle->image.isNull()) return status(InvalidParameter);
    graphics_->painter->drawImage(QPoint(x, Y), lBmpHandle->image);
    return status(Ok);
}

int32_t cGraphics::DrawImageRectI(const GpImageHandle& lBmpHandle, int32_t x, int32_t Y, int32_t lWidth,
                                  int32_t lHeight) {
    if (const int32_t s = usable()) return status(s);
    if (!lBmpHandle || lBmpHandle->image.isNull()) return status(InvalidParameter);
    graphics_->painter->drawImage(QRect(x, Y, lWidth, lHeight), lBmpHandle->image);
    return status(Ok);
}

int32_t cGraphics::DrawImageRectRectI(const GpImageHandle& lBmpHandle, int32_t dstx, int32_t dsty,
                                      int32_t lDstWidth, int32_t lDstHeight, int32_t srcx, int32_t srcy,
                                      int32_t lSrcWidth, int32_t lSrcHeight) {
    return DrawImageRectRectIAttr(lBmpHandle, dstx, dsty, lDstWidth, lDstHeight, srcx, srcy, lSrcWidth,
                                  lSrcHeight, nullptr);
}

int32_t cGraphics::DrawImageRectRectIAttr(const GpImageHandle& lBmpHandle, int32_t dstx, int32_t dsty,
                                          int32_t lDstWidth, int32_t lDstHeight, int32_t srcx, int32_t srcy,
                                          int32_t lSrcWidth, int32_t lSrcHeight,
                                          const GpImageAttributes* lAttribute) {
    if (const int32_t s = usable()) return status(s);
    if (!lBmpHandle || lBmpHandle->image.isNull()) return status(InvalidParameter);
    // This copy shares its pixels with the caller's image until scanLine() detaches it, so keying
    // never alters the original.
    QImage src = lBmpHandle->image;
    if (lAttribute && lAttribute->colorKey) {
        src = src.convertToFormat(QImage::Format_ARGB32);
        // A pixel is keyed when red, green and blue each lie within the inclusive bounds; alpha is
        // ignored. With low 0xF0F0F0 and high 0xFFFFFF, 0xF8F0FF becomes transparent, while
        // 0xF8EFFF stays because its green EF is below F0.
        auto inKey = [lAttribute](QRgb c) {
            for (int shift : {16, 8, 0}) {
                const uint32_t v = (c >> shift) & 0xFF;
                if (v < ((lAttribute->low >> shift) & 0xFF) || v > ((lAttribute->high >> shift) & 0xFF))
                    return false;
            }
            return true;
        };
        for (int y = 0; y < src.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(src.scanLine(y));
            for (int x = 0; x < src.width(); ++x)
                if (inKey(line[x])) line[x] = 0;
        }
    }
    // Scaling comes after keying, so the bounds were tested on original colours and not on blended
    // ones.
    graphics_->painter->drawImage(QRect(dstx, dsty, lDstWidth, lDstHeight), src,
                                  QRect(srcx, srcy, lSrcWidth, lSrcHeight));
    return status(Ok);
}

int32_t cGraphics::DrawString(const QString& sText, int32_t lColor, const cFont& oFont, int32_t lLeft,
                              int32_t lTop) {
    if (const int32_t s = usable()) return status(s);
    if (!oFont.Handle()) return status(InvalidParameter);
    // Text needs the platform's fonts, which a program without a GUI lacks.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return status(FontFamilyNotFound);
    QPainter& p = *graphics_->painter;
    p.save();
    // The colour carries its alpha in the top byte: -65536 is 0xFFFF0000, opaque red, while 255 is
    // 0x000000FF with alpha 0 and leaves no visible text.
    p.setPen(QColor::fromRgba(QRgb(uint32_t(lColor))));
    p.setFont(oFont.Handle()->font);
    // A layout box of no size: the text starts at (left, top) and is neither
    // wrapped nor clipped.
    p.drawText(QRectF(lLeft, lTop, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, sText);
    p.restore();
    return status(Ok);
}

QPaintDevice* cGraphics::GetDC() {
    if (!graphics_) {
        status(InvalidParameter);
        return nullptr;
    }
    // A second request fails and leaves the first loan standing; loans are not counted, so one
    // ReleaseDC ends it.
    if (dc_) {
        status(ObjectBusy);
        return nullptr;
    }
    dc_ = graphics_->device;
    status(Ok);
    return dc_;
}

void cGraphics::ReleaseDC() {
    if (!graphics_ || !dc_) {
        status(InvalidParameter);
        return;
    }
    dc_ = nullptr;
    status(Ok);
}

int32_t cGraphics::ResetTransform() {
    if (const int32_t s = usable()) return status(s);
    graphics_->painter->resetTransform();
    return status(Ok);
}

int32_t cGraphics::RotateTransform(float sngAngle, int32_t eOrder) {
    if (const int32_t s = usable()) return status(s);
    if (eOrder != MatrixOrderPrepend && eOrder != MatrixOrderAppend) return status(InvalidParameter);
    QTransform t;
    t.rotate(sngAngle);
    QPainter& p = *graphics_->painter;
    // In Qt's products the left matrix acts first. With a shift of (10, 0) in place and a turn of
    // 90 degrees, prepending takes (1, 0) to (0, 1) and then (10, 1); appending takes it to (11,
    // 0) and then (0, 11).
    p.setWorldTransform(eOrder == MatrixOrderPrepend ? t * p.worldTransform() : p.worldTransform() * t);
    return status(Ok);
}

int32_t cGraphics::TranslateTransform(float Dx, float dy, int32_t eOrder) {
    if (const int32_t s = usable()) return status(s);
    if (eOrder != MatrixOrderPrepend && eOrder != MatrixOrderAppend) return status(InvalidParameter);
    QTransform t;
    t.translate(Dx, dy);
    QPainter& p = *graphics_->painter;
    // With a turn of 90 degrees in place and a shift of (10, 0), prepending sends the origin to
    // (0, 10), along the turned axis; appending sends it to (10, 0).
    p.setWorldTransform(eOrder == MatrixOrderPrepend ? t * p.worldTransform() : p.worldTransform() * t);
    return status(Ok);
}

int32_t cGraphics::SetInterpolationMode(int32_t eMode) {
    if (const int32_t s = usable()) return status(s);
    if (eMode < InterpolationModeDefault || eMode > InterpolationModeHighQualityBicubic)
        return status(InvalidParameter);
    // The accepted modes 0 to 7 shrink to one flag: 5 turns smoothing off, the others turn it on.
    // A newly created surface starts smooth again.
    graphics_->smooth = eMode != InterpolationModeNearestNeighbor;
    graphics_->painter->setRenderHint(QPainter::SmoothPixmapTransform, graphics_->smooth);
    return status(Ok);
}

int32_t cGraphics::SetTextRenderingHint(int32_t eHint) {
    if (const int32_t s = usable()) return status(s);
    if (eHint < 0 || eHint > 5) return status(InvalidParameter);
    // 0 system default, 1 and 2 single-bit, 3 to 5 antialiased.
    graphics_->textAntialias = eHint == 0 || eHint >= 3;
    graphics_->painter->setRenderHint(QPainter::TextAntialiasing, graphics_->textAntialias);
    return status(Ok);
}

} // namespace pw
