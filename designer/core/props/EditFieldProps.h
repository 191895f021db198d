#pragma once
// Property record of the EditField control type (one element of EditFieldProps).
// The two head fields are common to every type; the type's own fields
// are kept by its handler.
#include <QString>
#include <cstdint>

namespace pw {

struct TEditFieldProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    int32_t lFlags = 0;         // bit 0 (value 1): visible
    int16_t bBold = 0;
    int16_t bItalic = 0;
    int16_t bUnderline = 0;
};

} // namespace pw
