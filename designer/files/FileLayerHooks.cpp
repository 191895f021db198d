/*
 * Keeps the single hook table that callers share, empty until filled.
 */
#include "designer/files/FileLayerHooks.h"

namespace pw {

FileLayerHooks& fileLayerHooks() {
    static FileLayerHooks hooks;
    return hooks;
}

void ResetFileLayerHooks() { fileLayerHooks() = FileLayerHooks{}; }

} // namespace pw
