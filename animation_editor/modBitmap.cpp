/*
 * Copies a picture around a key colour and computes a centred rectangle of equal proportions,
 * without keeping any state.
 */
#include "animation_editor/modBitmap.h"

namespace flipbook {

void DrawTransparentPicture(QImage& dest, const QImage& src, int x, int y, QRgb transColor) {
    if (dest.isNull() || src.isNull()) return;
    // Pixels are written as 32-bit values, so another format is converted first and the caller's
    // image changes its format.
    if (dest.format() != QImage::Format_ARGB32 && dest.format() != QImage::Format_RGB32)
        dest = dest.convertToFormat(QImage::Format_ARGB32);
    const QImage s = src.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transColor & 0xFFFFFF;
    for (int sy = 0; sy < s.height(); ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dest.height()) continue;
        const auto* in = reinterpret_cast<const QRgb*>(s.constScanLine(sy));
        auto* out = reinterpret_cast<QRgb*>(dest.scanLine(dy));
        for (int sx = 0; sx < s.width(); ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dest.width() || (in[sx] & 0xFFFFFF) == key) continue;
            // Copied pixels become fully opaque, whatever alpha src had.
            out[dx] = in[sx] | 0xFF000000u;
        }
    }
}

QRectF FitPreviewRect(double srcW, double srcH, double destW, double destH) {
    if (srcW <= 0 || srcH <= 0 || destW <= 0 || destH <= 0) return QRectF();
    const double r = srcW / srcH;
    double w, h;
    // For 400 x 200 in 100 x 100, r is 2 and 1 <= 2, so the result is 100 x 50 at (0, 25).
    if (destW / destH <= r) {
        w = destW;
        h = w / r;
    } else {
        h = destH;
        w = r * h;
    }
    return QRectF((destW - w) / 2, (destH - h) / 2, w, h);
}

} // namespace flipbook
