#pragma once
// Property record of the ListBox control type (one element of ListBoxProps).
// The two head fields are common to every type; the type's own fields
// follow in the order the handler stores them.
#include <QString>
#include <cstdint>

namespace pw {

struct TListBoxProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    QString strFontName;
    int16_t iFontSize = 0;
    int16_t bBold = 0;
    int16_t bItalic = 0;
    int16_t bUnderline = 0;
    QString strCB_OnSelect;
    int16_t iCBIndex_OnSelect = 0;
    int16_t iHotSpotID_OnSelect = 0;
    QString strCB_OnUp;
    int16_t iCBIndex_OnUp = 0;
    int16_t iHotSpotID_OnUp = 0;
    QString strCB_OnDown;
    int16_t iCBIndex_OnDown = 0;
    int16_t iHotSpotID_OnDown = 0;
    int16_t bBorderVisible = 0;
    int16_t bVisible = 0;
    int16_t bBeepOnPress = 0;
    int16_t bHideScrollBar = 0;
    int16_t bTransparent = 0;
    int16_t iScrollJumpValue = 0;
    int32_t lBackColor = 0;
    int32_t lForeColor = 0;
};

} // namespace pw
