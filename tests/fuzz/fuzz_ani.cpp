// The animated cursor reader on arbitrary bytes: the chunk walk, the header
// fields and every frame's extraction.
#include "animation_editor/ModAni.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    flipbook::ModAni ani;
    if (ani.ReadAniBytes(bytes) == flipbook::ModAni::kTrue) {
        const int n = ani.header().frameCount;
        for (int i = 0; i < n && i < 64; ++i) (void)ani.FrameBytes(bytes, int16_t(i), 1);
        (void)ani.FrameBytes(bytes, int16_t(n), 1);
    }
    ani.ResetAniState();
    return 0;
}
