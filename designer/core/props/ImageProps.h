#pragma once
// Property record of the Image control type (one element of ImageProps).
// The two head fields are common to every type; the type's own fields
// follow in the order the handler stores them.
#include <QString>
#include <cstdint>

namespace pw {

struct TImageProps {
    int16_t iControlIndex = 0;  // owning ControlArray slot
    int16_t bInUse = 0;         // -1 in use, 0 free
    QString strCallbackFunction;
    int16_t iCallbackIndex = 0;
    int16_t iHotSpotID = 0;
    int16_t bBorderVisible = 0;
    QString strImageFile;
    int16_t bVisible = 0;
    int32_t lScaleFlags = 0;    // -32768 stretched, 16384 aspect ratio, 0 own size
};

} // namespace pw
