#pragma once
// How often a long command lets the window show its progress. A run over
// hundreds of forms sets its progress caption for every form, but the
// window's events run (and so the window repaints) at most once per
// interval, and always at the steps the command names (its first and its
// last form); between those the caption is set without being painted.
#include <QtGlobal>
#include <functional>

namespace pw {

// About twenty times a second.
constexpr qint64 kProgressIntervalMs = 50;

class ProgressPacer {
public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    ProgressPacer();
    // True when the progress is to be shown now: at a step that is always
    // shown, or once the interval has passed since it was last shown.
    bool Due(bool always);

    // The clock of the pacers made afterwards (tests: a clock that stands
    // still); an empty clock is the monotonic clock again.
    static void SetClock(Clock clock);

private:
    Clock clock_;
    qint64 lastShown_ = 0;
    bool shownOnce_ = false;
};

} // namespace pw
