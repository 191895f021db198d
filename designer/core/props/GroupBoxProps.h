#pragma once
// Property record of the GroupBox control type (one element of GroupBoxProps).
// The two head fields are common to every type; the type's own fields
// follow in the order of the form source.
#include <QString>
#include <cstdint>

namespace pw {

struct TGroupBoxProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    QString strCaption;
    QString strFontName;
    int16_t iFontSize = 0;
    int16_t bBold = 0;
    int16_t bItalic = 0;
    int16_t bUnderline = 0;
    int16_t bVisible = 0;
};

} // namespace pw
