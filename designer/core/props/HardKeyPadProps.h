#pragma once
// Property record of the HardKeyPad control type (one element of HardKeyPadProps).
// The two head fields are common to every type; the type's own fields
// follow in the order the handler stores them.
#include <QString>
#include <cstdint>

namespace pw {

struct THardKeyPadProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    int16_t bVisible = 0;       // not used: a hardware keypad is never hidden
    QString strCallbackFunction;
    int16_t iCallbackIndex = 0;
    int16_t iHotSpotID = 0;
    int32_t lFlags = 0;         // 1 enabled, 2 beep on press
    int16_t iExtraWord = 0;     // carried into the compiled record
    QString strActiveKeys;      // "1"/"0" per hardware key, 17 keys
};

} // namespace pw
