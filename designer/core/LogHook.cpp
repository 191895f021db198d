/*
 * Passes log lines to one replaceable writer shared by the whole program.
 */
#include "designer/core/LogHook.h"

#include <utility>

namespace pw {

namespace {
WriteLogFn& hook() {
    static WriteLogFn h;
    return h;
}
} // namespace

WriteLogFn SetWriteLogHook(WriteLogFn fn) { return std::exchange(hook(), std::move(fn)); }

void WriteLogLine(const QString& strText, int16_t bBold, int iConsoleAttr, int32_t lColor) {
    // Calling an empty std::function would throw, hence the test.
    if (hook()) hook()(strText, bBold, iConsoleAttr, lColor);
}

} // namespace pw
