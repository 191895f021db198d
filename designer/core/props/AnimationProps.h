#pragma once
// Property record of the Animation control type (one element of AnimationProps).
// The two head fields are common to every type; the type's own fields
// follow in the order the handler stores them.
#include <QString>
#include <cstdint>

namespace pw {

struct TAnimationProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    QString strCallbackFunction;
    int16_t iCallbackIndex = 0;
    int16_t iHotSpotID = 0;
    int16_t iFrameDelay = 0;    // milliseconds
    int16_t iLoopCount = 0;     // -1 endless
    int16_t iRunMode = 0;       // 1 run, 0 stop
    int32_t lPresEffect = 0;    // presentation effect code
    QString strEETFile;
    int16_t bVisible = 0;
};

} // namespace pw
