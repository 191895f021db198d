#pragma once
// Property record of the RadioButton control type (one element of RadioButtonProps).
// The two head fields are common to every type; the type's own fields
// follow in the order of the form source.
#include <QString>
#include <cstdint>

namespace pw {

struct TRadioButtonProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    QString strCallbackFunction;
    int16_t iCallbackIndex = 0;
    int16_t iHotSpotID = 0;      // not kept in the form source
    QString strFontName;
    int16_t iFontSize = 0;
    int16_t bBold = 0;
    int16_t bItalic = 0;
    int16_t bUnderline = 0;
    QString strCaption;
    int16_t bTransparent = 0;
    int16_t bSelected = 0;
    int16_t bVisible = 0;
    int16_t bBeepOnPress = 0;
    int32_t lBackColor = 0;
    int32_t lForeColor = 0;
    int16_t iGroupNum = 0;       // radio group 0..5
};

} // namespace pw
