/*
 * Decides when progress is due from the time since it was last shown, on a clock that each pacer
 * copies when constructed, so SetClock leaves existing pacers alone.
 */
#include "designer/core/ProgressPacer.h"

#include <QElapsedTimer>

namespace pw {
namespace {

ProgressPacer::Clock& clockInUse() {
    static ProgressPacer::Clock clock;
    return clock;
}

qint64 monotonicMs() {
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

ProgressPacer::ProgressPacer() : clock_(clockInUse() ? clockInUse() : Clock(monotonicMs)) {}

bool ProgressPacer::Due(bool always) {
    const qint64 now = clock_();
    if (!always && shownOnce_ && now - lastShown_ < kProgressIntervalMs) return false;
    // A forced showing restarts the interval too.
    shownOnce_ = true;
    lastShown_ = now;
    return true;
}

void ProgressPacer::SetClock(Clock clock) { clockInUse() = std::move(clock); }

} // namespace pw
