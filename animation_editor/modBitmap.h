#pragma once
// Drawing helpers of the editor that its windows do not use: a colour-keyed
// copy of a picture onto another and the rectangle that fits one picture
// into another keeping its proportions.
#include <QImage>
#include <QRectF>

namespace flipbook {

// Copies src onto dest at (x, y), leaving out exactly the pixels whose RGB
// equals transColor (alpha ignored in the comparison); src is not changed.
void DrawTransparentPicture(QImage& dest, const QImage& src, int x, int y, QRgb transColor);

// Where a picture of srcW x srcH is drawn inside destW x destH: as large as
// fits with the same proportions, centred.
QRectF FitPreviewRect(double srcW, double srcH, double destW, double destH);

} // namespace flipbook
