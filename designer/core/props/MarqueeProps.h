#pragma once
// Property record of the Marquee control type (one element of MarqueeProps).
// The two head fields are common to every type; the type's own fields
// follow in the order of the form source.
#include <QString>
#include <cstdint>

namespace pw {

struct TMarqueeProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    QString strText;
    QString strFontName;
    int16_t iFontSize = 0;
    int16_t bBold = 0;
    int16_t bItalic = 0;
    int16_t bUnderline = 0;
    int16_t bBorderVisible = 0;
    int16_t bTransparent = 0;
    int16_t bVisible = 0;
    int32_t lBackColor = 0;
    int32_t lForeColor = 0;
    int16_t iTimerInterval = 0;  // milliseconds
};

} // namespace pw
