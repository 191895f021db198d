#include "designer/core/MediaEdits.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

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

TEST(MediaEdits, AspectRatioFit) {
    struct {
        int W, H, w, h, outW, outH;
    } cases[] = {
        {100, 100, 200, 100, 100, 50},
        {100, 100, 100, 200, 50, 100},
        {100, 100, 50, 50, 100, 100},
        {100, 60, 3, 2, 90, 60},    // 100 * 2 / 3 = 66.7 is taller than 60: 60 * 3 / 2 = 90
        {5, 100, 2, 1, 5, 2},       // 5 * 1 / 2 = 2.5: half to even
        {7, 100, 2, 1, 7, 4},       // 3.5: half to even
        {100, 100, 0, 10, 100, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleWithAspectRatio(c.W, c.H, c.w, c.h), QSize(c.outW, c.outH))
            << c.W << "x" << c.H << " <- " << c.w << "x" << c.h;
}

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
    EXPECT_EQ(MediaTimeText((3 * 3600 + 5 * 60 + 7) * 1000LL), "03:05:07");
    EXPECT_EQ(MediaTimeText(100 * 3600 * 1000LL), "100:00:00");
    EXPECT_EQ(MediaTimeText(59700), "00:00:59");
    EXPECT_EQ(MediaTimeText(0), "00:00:00");
    EXPECT_EQ(VideoTimeLabel(0, (3 * 3600 + 5 * 60 + 7) * 1000LL), "00:00:00/03:05:07");
}

TEST(MediaEdits, PresentationEffectsInStoredOrder) {
    const QStringList& e = PresentationEffects();
    ASSERT_EQ(e.size(), 8);
    EXPECT_EQ(e.indexOf("NORMAL"), 0);
    EXPECT_EQ(e.indexOf("SLIDE_TOP_DOWN"), 4);
    EXPECT_EQ(e.indexOf("EXPLODE"), 7);
}

} // namespace
