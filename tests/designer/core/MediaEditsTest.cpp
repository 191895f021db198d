/*
 * Checks the small conversions used when editing pictures and videos: the stored scaling number to
 * an option and back, the accepted video file names, the time texts and the order of the
 * presentation effects. They are plain functions without shared state, so the tests can run in any
 * order.
 */
#include "designer/core/MediaEdits.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Several words read as Normal, but it is written back only as -32768. 0x3FFF, one below the
// aspect ratio value 16384, still reads as None.
TEST(MediaEdits, ScalingWordAndOption) {
    struct {
        int32_t word;
        ImageScaling scaling;
    } cases[] = {
        {-32768, ImageScaling::Normal}, {0x8000, ImageScaling::Normal},     {0x10000, ImageScaling::Normal},
        {16384, ImageScaling::AspectRatio}, {0, ImageScaling::None},        {0x3FFF, ImageScaling::None},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageScalingFromWord(c.word), c.scaling) << c.word;
    EXPECT_EQ(ImageScalingWord(ImageScaling::Normal), -32768);
    EXPECT_EQ(ImageScalingWord(ImageScaling::AspectRatio), 16384);
    EXPECT_EQ(ImageScalingWord(ImageScaling::None), 0);
}

// Case is ignored and mpeg passes too. In dir.avi/clip the last dot lies in the folder name, which
// leaves "avi/clip", no known extension.
TEST(MediaEdits, VideoExtensionIsAfterTheLastDot) {
    struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"clip.avi", true},     {"clip.MPG", true},          {"x.v1.avi", true}, {"C:\\a.b\\clip.mpeg", true},
        {"clip.mp4", false},    {"clip", false},             {"dir.avi/clip", false},
    };
    for (const auto& c : cases) {
        const FieldCheck r = ValidateVideoExtension(QString::fromLatin1(c.name));
        EXPECT_EQ(!r.has_value(), c.accepted) << c.name;
        if (r) {
            EXPECT_EQ(r->field, "txtVideoFileName");
            EXPECT_EQ(r->message, "Video filename must be a MPG/AVI file!");
        }
    }
}

TEST(MediaEdits, TimeTexts) {
    // The time is given in milliseconds. Part seconds are cut, not rounded, so 59700 shows 59, and
    // hours run past 99 without wrapping into days.
    EXPECT_EQ(MediaTimeText((3 * 3600 + 5 * 60 + 7) * 1000LL), "03:05:07");
    EXPECT_EQ(MediaTimeText(100 * 3600 * 1000LL), "100:00:00");
    EXPECT_EQ(MediaTimeText(59700), "00:00:59");
    EXPECT_EQ(MediaTimeText(0), "00:00:00");
    EXPECT_EQ(VideoTimeLabel(0, (3 * 3600 + 5 * 60 + 7) * 1000LL), "00:00:00/03:05:07");
}

TEST(MediaEdits, PresentationEffectsInStoredOrder) {
    // The index in this list is what counts, so a name inserted in the middle would shift the ones
    // behind it.
    const QStringList& e = PresentationEffects();
    ASSERT_EQ(e.size(), 8);
    EXPECT_EQ(e.indexOf("NORMAL"), 0);
    EXPECT_EQ(e.indexOf("SLIDE_TOP_DOWN"), 4);
    EXPECT_EQ(e.indexOf("EXPLODE"), 7);
}

} // namespace
