// How often a long command shows its progress: at the steps it always shows
// and otherwise once the interval has passed since the last one shown.
#include "designer/core/ProgressPacer.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

TEST(ProgressPacer, ShowsTheAlwaysStepsAndOtherwiseOncePerInterval) {
    qint64 now = 0;
    ProgressPacer::SetClock([&now] { return now; });
    ProgressPacer pacer;
    ProgressPacer::SetClock(nullptr);
    struct Step {
        qint64 at;
        bool always;
        bool due;
    };
    const Step steps[] = {
        {1000, false, true},  // the first step is shown
        {1000, false, false}, {1049, false, false},
        {1050, false, true},  // 50 ms after the last one shown
        {1060, true, true},   // an always step, whatever the time
        {1100, false, false}, // 40 ms after the always step
        {1110, false, true},  {2000, false, true},
    };
    for (const Step& s : steps) {
        now = s.at;
        EXPECT_EQ(pacer.Due(s.always), s.due) << "at " << s.at << (s.always ? " always" : "");
    }
}

} // namespace
