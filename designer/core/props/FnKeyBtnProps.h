#pragma once
// Property record of the FnKeyBtn control type (one element of FnKeyBtnProps).
// The two head fields are common to every type; the type's own fields
// follow in the order of the form source.
#include <QString>
#include <cstdint>

namespace pw {

struct TFnKeyBtnProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    QString strFontName;
    int16_t iFontSize = 0;
    int16_t bBold = 0;
    int16_t bItalic = 0;
    int16_t bUnderline = 0;
    QString strCallbackFunction;
    int16_t iCallbackIndex = 0;
    int16_t iHotSpotID = 0;
    int16_t iSpare = 0;          // carried from the source into the record
    QString strCaption;
    QString strImageFile;
    QString strImageFilePressed;
    int16_t bBeepOnPress = 0;
    int16_t bStayPressed = 0;
    int16_t bVisible = 0;
    int16_t bBorderVisible = 0;
    int16_t bVisualEffect = 0;
    int32_t lBackColor = 0;
    int32_t lForeColor = 0;
    int16_t bCaptionAreaIsActive = 0;
    QString strAssocFunctionKey;
    int32_t lAlignFlags = 0;     // caption position bits, 512, 4096 active when invisible
};

} // namespace pw
