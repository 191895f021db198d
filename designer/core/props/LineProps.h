#pragma once
// Property record of the Line control type (one element of LineProps).
// The two head fields are common to every type; the type's own fields
// follow in the order the handler stores them.
#include <QString>
#include <cstdint>

namespace pw {

struct TLineProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    int16_t iSpare = 0;         // carried unchanged (source, record)
    int16_t bVisible = 0;
    int32_t lColor = 0;         // line colour (red in the low byte)
};

} // namespace pw
