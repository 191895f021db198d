// The video preview with a fake player: the time texts, the play, pause,
// stop and go-to buttons, and the timer tick.
#include "designer/controls/HandlerFixture.h"

#include "designer/canvas/VideoPreview.h"
#include "designer/controls/FormEdits.h"
#include "designer/core/FontRegistry.h"

#include <QDir>

using namespace pw;
using namespace pwtest;

namespace {

class FakePlayer : public VideoPlayer {
public:
    bool Attach(int16_t slot, const QString& file) override {
        calls << QStringLiteral("attach %1 %2").arg(slot).arg(file);
        return true;
    }
    void Play() override { calls << QStringLiteral("play"); }
    void Pause() override { calls << QStringLiteral("pause"); }
    void Stop() override { calls << QStringLiteral("stop"); }
    void Close() override { calls << QStringLiteral("close"); }
    double Position() const override { return position; }
    void SetPosition(double s) override { calls << QStringLiteral("position %1").arg(s); }
    bool AtEnd() const override { return atEnd; }
    QStringList calls;
    double position = 0;
    bool atEnd = false;
};

class VideoPreviewTest : public HandlerTest {
protected:
    // The handler fixture's empty font table goes: the window tests of this
    // program use the installed fonts.
    void TearDown() override { FontRegistry::setCurrent(nullptr); }
    void SetUp() override {
        HandlerTest::SetUp();
        g().gApp.MaxWidth = 320;
        g().gApp.MaxHeight = 240;
        video = Place("video", 16, 16, 64, 48);
        ASSERT_GT(video, 0);
        g().VideoProps[1].strVideoFile = QStringLiteral("clip.avi");
        g().giCurrControlIndex = video;
    }
    FakePlayer player;
    VideoPreview preview{&player};
    int16_t video = 0;
};

TEST_F(VideoPreviewTest, SelectingTheVideoFillsTheFrameWithoutBlanks) {
    preview.GetAndDisplayVideoDuration();
    EXPECT_TRUE(preview.frameVisible());
    EXPECT_EQ(preview.timeText(), QStringLiteral("00:00:00/00:00:00"));  // a missing file has no length
    EXPECT_EQ(preview.face(), VideoPreview::Face::Play);
    // Another control becomes current: the frame hides.
    const int16_t label = Place("label", 100, 100, 40, 20);
    preview.ControlSelected(label);
    EXPECT_FALSE(preview.frameVisible());
}

TEST_F(VideoPreviewTest, PlayPausePlayAndTheTimer) {
    preview.btnVideoPlayPause_Click();
    EXPECT_TRUE(preview.playing());
    EXPECT_TRUE(preview.timerEnabled());
    EXPECT_EQ(preview.face(), VideoPreview::Face::Pause);
    preview.btnVideoPlayPause_Click();
    EXPECT_FALSE(preview.timerEnabled());
    EXPECT_EQ(preview.face(), VideoPreview::Face::Play);
    preview.btnVideoPlayPause_Click();
    EXPECT_TRUE(preview.timerEnabled());
    EXPECT_EQ(player.calls, (QStringList{QStringLiteral("attach %1 clip.avi").arg(video), QStringLiteral("play"),
                                         QStringLiteral("pause"), QStringLiteral("attach %1 clip.avi").arg(video),
                                         QStringLiteral("play")}));
    // A tick shows the position; one that reads 0 ends the playing state.
    player.position = 59.7;
    preview.UpdateVideoTimeDisplay();
    EXPECT_EQ(preview.timeText(), QStringLiteral("00:00:59/00:00:00"));
    player.position = 0;
    preview.UpdateVideoTimeDisplay();
    EXPECT_FALSE(preview.playing());
    EXPECT_FALSE(preview.timerEnabled());
    EXPECT_EQ(preview.face(), VideoPreview::Face::Play);
}

// The clip played to its end: the preview stops and shows the play face, as
// when a tick reads the start; the next press plays again. The clip's length
// is read from the application folder, wherever the process runs.
TEST_F(VideoPreviewTest, TheEndOfTheClipStopsThePreview) {
    const QString appl = freshDir(QStringLiteral("videoappl"));
    ASSERT_NE(QDir::currentPath(), appl);
    writeFile(appl + QStringLiteral("/clip.wav"), wavOfMs(3500));
    g().gApp.strAppFile = appl + QStringLiteral("/V.APP");
    g().VideoProps[1].strVideoFile = QStringLiteral("clip.wav");
    preview.GetAndDisplayVideoDuration();
    EXPECT_EQ(preview.timeText(), QStringLiteral("00:00:00/00:00:04"));

    // Through the tick and through the player's own report of the end.
    for (const bool byTick : {true, false}) {
        SCOPED_TRACE(byTick ? "tick" : "end of media");
        player.atEnd = false;
        player.position = 0.5;
        preview.btnVideoPlayPause_Click();
        ASSERT_TRUE(preview.playing());
        preview.UpdateVideoTimeDisplay();
        EXPECT_TRUE(preview.playing());
        player.position = 3.5;
        player.atEnd = true;
        if (byTick) preview.UpdateVideoTimeDisplay();
        else preview.MediaEnded();
        EXPECT_FALSE(preview.playing());
        EXPECT_FALSE(preview.timerEnabled());
        EXPECT_EQ(preview.face(), VideoPreview::Face::Play);
        EXPECT_EQ(preview.timeText(), QStringLiteral("00:00:03/00:00:04"));
    }
    player.calls.clear();
    preview.btnVideoPlayPause_Click();
    EXPECT_TRUE(preview.playing());
    EXPECT_EQ(player.calls.last(), QStringLiteral("play"));
    // The end reported while nothing plays changes nothing.
    preview.btnVideoPlayPause_Click();
    player.calls.clear();
    preview.MediaEnded();
    EXPECT_TRUE(player.calls.isEmpty());
}

// Another form: a playing or paused preview stops and its media is closed.
TEST_F(VideoPreviewTest, AFormClosedStopsThePreviewAndClosesItsMedia) {
    preview.btnVideoPlayPause_Click();
    ASSERT_TRUE(preview.playing());
    player.calls.clear();
    preview.FormClosed();
    EXPECT_FALSE(preview.playing());
    EXPECT_FALSE(preview.timerEnabled());
    EXPECT_EQ(preview.face(), VideoPreview::Face::Play);
    EXPECT_EQ(player.calls, (QStringList{QStringLiteral("stop"), QStringLiteral("close")}));
}

TEST_F(VideoPreviewTest, GoToLastDuringPlayKeepsThePauseFace) {
    preview.btnVideoPlayPause_Click();
    preview.btnVideoGotoLast_Click();
    EXPECT_FALSE(preview.timerEnabled());
    EXPECT_EQ(preview.face(), VideoPreview::Face::Pause);
    EXPECT_TRUE(preview.playing());
    EXPECT_EQ(preview.timeText(), QStringLiteral("00:00:00/00:00:00"));
    // The next press only switches to the play face.
    preview.btnVideoPlayPause_Click();
    EXPECT_EQ(player.calls.last(), QStringLiteral("pause"));
    EXPECT_EQ(preview.face(), VideoPreview::Face::Play);
}

TEST_F(VideoPreviewTest, AStopOfItsVideoElsewhereStopsThePreview) {
    preview.btnVideoPlayPause_Click();
    ASSERT_TRUE(preview.playing());
    // Another slot's stop leaves the preview playing.
    preview.PreviewStopped(video + 1);
    EXPECT_TRUE(preview.playing());
    EXPECT_TRUE(preview.timerEnabled());
    preview.PreviewStopped(video);
    EXPECT_FALSE(preview.playing());
    EXPECT_FALSE(preview.timerEnabled());
    EXPECT_EQ(preview.face(), VideoPreview::Face::Play);
}

TEST_F(VideoPreviewTest, TheTickStopsWhenTheVideoControlIsGone) {
    preview.btnVideoPlayPause_Click();
    ASSERT_TRUE(preview.timerEnabled());
    g().giCurrControlIndex = video;
    ASSERT_TRUE(bDeleteControl());
    player.position = 12.5;
    preview.UpdateVideoTimeDisplay();
    EXPECT_FALSE(preview.timerEnabled());
    EXPECT_FALSE(preview.playing());
    EXPECT_EQ(player.calls.mid(player.calls.size() - 2), (QStringList{QStringLiteral("stop"), QStringLiteral("close")}));
}

TEST_F(VideoPreviewTest, ButtonsWithoutAVideoControlSayWhy) {
    const int16_t label = Place("label", 100, 100, 40, 20);
    g().VideoProps[1].iControlIndex = label;  // record 1's slot holds a label now
    resetMessages();
    preview.btnVideoPlayPause_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Currently selected control is NOT a Video control!"));
    EXPECT_TRUE(player.calls.isEmpty());
}

} // namespace
