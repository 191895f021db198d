#pragma once
// Property record of the EditField control type (one element of EditFieldProps).
// The two head fields are common to every type; the type's own fields
// follow in the order the handler stores them.
#include <QString>
#include <cstdint>

namespace pw {

struct TEditFieldProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    QString strFontName;
    int16_t iFontSize = 0;
    int16_t bBold = 0;
    int16_t bItalic = 0;
    int16_t bUnderline = 0;
    int32_t lFlags = 0;         // bit 0 (value 1): visible; see CEditField
    int16_t iMinEntries = 0;
    int16_t iKeyPadType = 0;    // 1 alphanumeric, 2 numeric
    QString strCallbackFunction;
    int16_t iCallbackIndex = 0;
    int16_t iHotSpotID = 0;
    QString strDisplayString;
    QString strFormatString;
    int32_t lColor = 0;         // fore colour
};

} // namespace pw
