/*
 * Builds a sans-serif QFont from the size and style of a given font. Both creators first copy the
 * given font's properties into the fields, then let make() convert the size to points and replace
 * the held GpFont, which survives a failed attempt.
 */
#include "designer/shared/cFont.h"

#include <QPaintDevice>

namespace pw {

int32_t cFont::status(int32_t s) {
    lastStatus_ = s;
    if (s != Ok && gdip) gdip->Error(s, QStringLiteral("cFont"));
    return s;
}

void cFont::copyFrom(const QFont& oFont) {
    name_ = oFont.family();
    bold_ = oFont.bold();
    italic_ = oFont.italic();
    underline_ = oFont.underline();
    strikeout_ = oFont.strikeOut();
    // A font sized in pixels has no positive point size; 72 / 96 = 0.75 converts it, so 16 pixels
    // give 12 points.
    size_ = float(oFont.pointSizeF() > 0 ? oFont.pointSizeF() : oFont.pixelSize() * 0.75);
}

int32_t cFont::make(float size, int32_t style, int32_t unit, QPaintDevice* device) {
    // Written as !(size > 0) so that NaN is refused too.
    if (!(size > 0) || unit == UnitDisplay || unit < UnitWorld || unit > UnitMillimeter || style < 0 || style > 15)
        return InvalidParameter;
    // The size in points at the surface's resolution (96 dots per inch when
    // there is none).
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    // At 96 dots per inch, 16 pixels are 16 * 72 / 96 = 12 points; 300 document units are one
    // inch, or 72 points.
    double points = size;
    switch (unit) {
    case UnitWorld:
    case UnitPixel: points = size * 72.0 / dpi; break;
    case UnitInch: points = size * 72.0; break;
    case UnitDocument: points = size * 72.0 / 300.0; break;
    case UnitMillimeter: points = size * 72.0 / 25.4; break;
    default: break;
    }
    auto f = std::make_unique<GpFont>();
    f->font = QFont(QStringLiteral("Sans Serif"));
    f->font.setStyleHint(QFont::SansSerif);
    f->font.setPointSizeF(points);
    f->font.setBold(style & FontStyleBold);
    f->font.setItalic(style & FontStyleItalic);
    f->font.setUnderline(style & FontStyleUnderline);
    f->font.setStrikeOut(style & FontStyleStrikeout);
    f->style = style;
    f->unit = unit;
    font_ = std::move(f);
    return Ok;
}

// The size copied from oFont is read in eUnit, not converted to it.
int32_t cFont::CreateFont(const QFont& oFont, int32_t eFontStyle, int32_t eUnit) {
    style_ = eFontStyle;
    unit_ = eUnit;
    copyFrom(oFont);
    familyHeld_ = true;  // the generic sans-serif family
    return status(make(size_, eFontStyle, eUnit, nullptr));
}

int32_t cFont::CreateFromHdc(QPaintDevice* lHDC, const QFont& oFont) {
    copyFrom(oFont);
    if (!lHDC) return status(InvalidParameter);
    const int32_t style = (bold_ ? FontStyleBold : 0) | (italic_ ? FontStyleItalic : 0)
                          | (underline_ ? FontStyleUnderline : 0) | (strikeout_ ? FontStyleStrikeout : 0);
    const int32_t s = status(make(size_, style, UnitPoint, lHDC));
    // Style and unit change only on success, while name, size and flags already describe oFont.
    if (s == Ok) {
        style_ = font_->style;
        unit_ = font_->unit;
    }
    return s;
}

void cFont::Dispose() {
    familyHeld_ = false;
    font_.reset();
}

} // namespace pw
