#pragma once
// Property record of the GroupBox control type (one element of GroupBoxProps).
// The two head fields are common to every type; the type's own fields
// are kept by its handler.
#include <QString>
#include <cstdint>

namespace pw {

struct TGroupBoxProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    int16_t bVisible = 0;
    int16_t bBold = 0;
    int16_t bItalic = 0;
    int16_t bUnderline = 0;
};

} // namespace pw
