#pragma once
// A font for drawing text, made from a picture-box style font (name, size,
// bold, italic, underline, strikeout). Its family is always the generic
// sans-serif family; the given name only fills the Name property.
#include "designer/shared/GdiPlusTypes.h"
#include "designer/shared/cGdiPlus.h"

#include <QFont>
#include <QString>
#include <memory>

class QPaintDevice;

namespace pw {

// Font styles and units.
constexpr int32_t FontStyleRegular = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleUnderline = 4,
                  FontStyleStrikeout = 8;
constexpr int32_t UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2, UnitPoint = 3, UnitInch = 4,
                  UnitDocument = 5, UnitMillimeter = 6;

class cFont {
public:
    cFont() = default;
    ~cFont() { Dispose(); }
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    cGdiPlus* gdip = nullptr;

    int32_t CreateFont(const QFont& oFont, int32_t eFontStyle = FontStyleRegular, int32_t eUnit = UnitPoint);
    int32_t CreateFromHdc(QPaintDevice* lHDC, const QFont& oFont);
    void Dispose();

    bool Bold() const { return bold_; }
    const GpFont* Handle() const { return font_.get(); }
    int32_t Height() const { return height_; }
    bool Italic() const { return italic_; }
    QString Name() const { return name_; }
    float Size() const { return size_; }
    bool StrikeOut() const { return strikeout_; }
    int32_t style() const { return style_; }
    bool Underline() const { return underline_; }
    int32_t Unit() const { return unit_; }
    int32_t CurErr() const { return lastStatus_; }

private:
    int32_t status(int32_t s);
    void copyFrom(const QFont& oFont);
    int32_t make(float size, int32_t style, int32_t unit, QPaintDevice* device);

    std::unique_ptr<GpFont> font_;
    bool familyHeld_ = false;
    int32_t lastStatus_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false, strikeout_ = false;
    int32_t height_ = 0;
    QString name_;
    float size_ = 0;
    int32_t style_ = 0, unit_ = 0;
};

} // namespace pw
