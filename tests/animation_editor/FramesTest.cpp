// Frame import, the frame list, and saving and opening through the Eet tool.
#include "FlipbookTestSupport.h"
#include "animation_editor/EetFiles.h"
#include "animation_editor/FrameImport.h"
#include "animation_editor/FrameList.h"
#include "designer/shared/EetReader.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace flipbook;
using namespace fbtest;

namespace {

// Takes real picture files through import, saving and opening, and compares pixels at the end of
// each path. Import yields frame paths, a save packs such paths into one file with the Eet tool,
// and the result is read back both by the editor's own open and by the designer's reader. The tool
// path is shared by the whole process, so the fixture sets it before each of its tests. Images are
// loaded as ARGB32 so that equality depends on pixels and not on how a format stores them.
QImage load(const QString& path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); }

class FramesTest : public ::testing::Test {
protected:
    // Setting the tool path here matters because one test points it at a missing program; without
    // this, a test that stopped early could spoil the next one.
    void SetUp() override {
        useBuiltTool();
        dir = pwtest::freshDir(QStringLiteral("frames"));
    }
    QString dir;
};

} // namespace

TEST_F(FramesTest, GifIsSplitIntoNumberedPngFramesInAFolderPerImport) {
    // Ten frames reach a two-digit number, which shows that frame numbers in these names are not
    // padded. Colours alternate, so frame 1 is red and frame 2 is blue.
    pwtest::writeFile(dir + "/anim.gif", gifFrames(10));
    const ImportResult first = ImportFrames(dir + "/anim.gif");
    ASSERT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    ASSERT_EQ(first.framePaths.size(), 10);
    EXPECT_EQ(QFileInfo(first.framePaths[0]).fileName(), "anim_Frame1.png");
    EXPECT_EQ(QFileInfo(first.framePaths[9]).fileName(), "anim_Frame10.png");
    EXPECT_EQ(load(first.framePaths[0]).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(load(first.framePaths[1]).pixel(0, 0), qRgb(0, 0, 255));
    // A second file of the same base name gets frame files of its own.
    const ImportResult second = ImportFrames(dir + "/anim.gif");
    ASSERT_EQ(second.framePaths.size(), 10);
    // The file names are equal but the paths differ, so each import has its own folder. Sharing
    // one would let the second import overwrite frames already in use from the first.
    EXPECT_NE(second.framePaths[0], first.framePaths[0]);
    EXPECT_EQ(QFileInfo(second.framePaths[0]).fileName(), "anim_Frame1.png");
}

TEST_F(FramesTest, StillGifGivesOneFrameAndPlainPicturesReferToTheChosenFile) {
    const ImportResult still = ImportFrames(QStringLiteral(PW_FIXTURES_DIR "/images/still.gif"));
    ASSERT_EQ(still.framePaths.size(), 1);
    EXPECT_EQ(QFileInfo(still.framePaths[0]).fileName(), "still_Frame1.png");
    for (const char* f : {"/images/pages2.tif", "/images/rgb5x2.bmp", "/images/red4x3.png"}) {
        const QString p = QStringLiteral(PW_FIXTURES_DIR) + QString::fromUtf8(f);
        // These formats are not split or copied: the single path returned is the chosen file, even
        // for pages2.tif. Such a file must therefore still exist when the frames are saved.
        EXPECT_EQ(ImportFrames(p).framePaths, QStringList{p});
    }
}

TEST_F(FramesTest, CursorFramesBecomeIconFilesAndBadCursorsAddNothing) {
    pwtest::writeFile(dir + "/busy.ani", aniFile({tinyCursor(1, 1, 32, 0xFFFF0000), tinyCursor(1, 1, 32, 0xFF00FF00)}));
    const ImportResult r = ImportFrames(dir + "/busy.ani");
    ASSERT_EQ(r.framePaths.size(), 2);
    EXPECT_EQ(QFileInfo(r.framePaths[1]).fileName(), "busy_Frame2.ico");
    EXPECT_EQ(load(r.framePaths[0]).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(load(r.framePaths[1]).pixel(0, 0), qRgb(0, 255, 0));

    // A well-formed RIFF file of the wrong form yields no frames and no error text, unlike a
    // broken GIF, which does report one. Callers can't take an empty error to mean that frames
    // were added.
    pwtest::writeFile(dir + "/wave.ani", riffFile("WAVE", riffChunk("data", "abcd")));
    const ImportResult bad = ImportFrames(dir + "/wave.ani");
    EXPECT_TRUE(bad.framePaths.isEmpty());
    EXPECT_TRUE(bad.error.isEmpty());
}

TEST_F(FramesTest, BrokenGifIsReportedAndAddsNothing) {
    pwtest::writeFile(dir + "/junk.gif", "not a gif");
    const ImportResult r = ImportFrames(dir + "/junk.gif");
    EXPECT_TRUE(r.framePaths.isEmpty());
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(FramesTest, HolderKeepsAlphaCutsAtItsEdgesAndTagsTheWholeSize) {
    QImage img(400, 10, QImage::Format_ARGB32);
    img.fill(qRgba(0, 0, 0, 255));
    // This pixel has the same black as its neighbours and differs only in alpha, so the holder
    // must go by alpha and not treat black as a transparent colour.
    img.setPixel(1, 0, qRgba(0, 0, 0, 0));
    img.save(dir + "/wide.png");
    QImage holder;
    QString tag;
    ASSERT_TRUE(DrawFrameHolder(dir + "/wide.png", &holder, &tag));
    // The tag records the full picture size, although the holder is cut to kHolderWidth.
    EXPECT_EQ(tag, "400:10");
    EXPECT_EQ(holder.size(), QSize(kHolderWidth, 10));
    EXPECT_EQ(qAlpha(holder.pixel(0, 0)), 255);  // black stays black
    EXPECT_EQ(qAlpha(holder.pixel(1, 0)), 0);
    QImage none;
    QString noTag = "kept";
    EXPECT_FALSE(DrawFrameHolder(dir + "/missing.png", &none, &noTag));
    // A failed draw leaves the caller's tag untouched.
    EXPECT_EQ(noTag, "kept");
}

TEST(FrameList, RemoveSelectsTheFrameThatMovedUpElseTheLast) {
    FrameList l;
    for (const char* p : {"a", "b", "c"}) l.append(Frame{p, p, {}, {}});
    // The result is the index to select next. Removing index 1 of a, b, c moves c to 1, so 1 is
    // returned; removing 1 again leaves only a, so it falls back to 0; an emptied list gives -1.
    EXPECT_EQ(l.remove(1), 1);
    EXPECT_EQ(l.paths(), (QStringList{"a", "c"}));
    EXPECT_EQ(l.remove(1), 0);
    EXPECT_EQ(l.remove(0), -1);
    EXPECT_TRUE(l.empty());
    l.append(Frame{"x", "x", {}, "1:1"});
    l.append(Frame{"y", "y", {}, "2:2"});
    l.swap(0, 1);
    // A swap moves whole frames, so tag and path stay together.
    EXPECT_EQ(l.at(0).tag, "2:2");
    EXPECT_EQ(l.at(1).path, "x");
}

TEST_F(FramesTest, SavedFileIsReadFrameByFrameByTheDesignerWithTheSamePixels) {
    // The three sources cover a name that already has a number, a GIF and a BMP; the last two are
    // converted to PNG when staged.
    const QString walk = writePicture(dir + "/001_walk.png", 3, 2, QColor(10, 20, 30));
    pwtest::writeFile(dir + "/run.gif", gifFrames(1));
    const QString bmp = writePicture(dir + "/b.bmp", 2, 2, QColor(0, 200, 0));
    const QString target = dir + "/out/anim.eet";
    QDir().mkpath(dir + "/out");
    QString error;
    ASSERT_TRUE(SaveFramesToEet({walk, dir + "/run.gif", bmp}, target, &error)) << error.toStdString();

    const char* names[] = {"001_walk.png", "002_run.png", "003_b.png"};
    const QImage want[] = {load(walk), load(dir + "/run.gif"), load(bmp)};
    for (int16_t n = 1; n <= 3; ++n) {
        // Path and frame number are set afresh on each turn, so no read depends on what the one
        // before did to them. Frame numbers start at 1, the names array at 0.
        QString path = target, image;
        int16_t frame = n;
        ASSERT_TRUE(pw::GetImageFromEETFile(path, frame, image));
        EXPECT_EQ(QFileInfo(image).fileName(), names[n - 1]);
        EXPECT_EQ(load(image), want[n - 1]) << n;
    }

    OpenedAnimation opened;
    ASSERT_TRUE(OpenEetFrames(target, &opened, &error)) << error.toStdString();
    ASSERT_EQ(opened.frames.size(), 3u);
    EXPECT_EQ(opened.frames[0].text, "walk.png");
    // The source was run.gif, but the stored file is the converted 002_run.png, so the text shows
    // the new extension without the number.
    EXPECT_EQ(opened.frames[1].text, "run.png");
    EXPECT_EQ(opened.frames[0].tag, "3:2");
    EXPECT_EQ(opened.frames[2].holder.pixel(0, 0), qRgb(0, 200, 0));
    EXPECT_TRUE(opened.undrawable.isEmpty());
}

TEST_F(FramesTest, StaleStagedFilesNeverStandInForAnotherFrame) {
    const QString target = dir + "/a.eet";
    QString error;
    ASSERT_TRUE(SaveFramesToEet({writePicture(dir + "/one/x.png", 1, 1, Qt::red)}, target, &error));
    // Both sources are called x.png and so are staged as 001_x.png. If the red file of the first
    // save were still picked up, the pixel read below would be red instead of blue.
    ASSERT_TRUE(SaveFramesToEet({writePicture(dir + "/two/x.png", 1, 1, Qt::blue)}, target, &error));
    QString path = target, image;
    int16_t n = 1;
    ASSERT_TRUE(pw::GetImageFromEETFile(path, n, image));
    EXPECT_EQ(load(image).pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(pw::EetDirectory().size(), 1u);
}

TEST_F(FramesTest, FailedSaveLeavesTheOldFile) {
    const QString target = dir + "/old.eet";
    pwtest::writeFile(target, "old bytes");
    const QString frame = writePicture(dir + "/f.png", 1, 1, Qt::red);
    QString error;
    // The first failure comes from the tool. The good path is restored before the next two, so
    // that those fail because of their frames, one unreadable and one missing.
    SetEetToolPath(dir + "/no-such-tool");
    EXPECT_FALSE(SaveFramesToEet({frame}, target, &error));
    EXPECT_TRUE(error.startsWith("Failed to create the EET file!")) << error.toStdString();
    useBuiltTool();
    pwtest::writeFile(dir + "/bad.gif", "junk");
    EXPECT_FALSE(SaveFramesToEet({frame, dir + "/bad.gif"}, target, &error));
    EXPECT_TRUE(error.contains("bad.gif"));
    EXPECT_FALSE(SaveFramesToEet({frame, dir + "/gone.png"}, target, &error));
    // One check at the end covers all three failed saves: none of them may touch the existing
    // target.
    EXPECT_EQ(pwtest::readFile(target), QByteArray("old bytes"));
}

TEST_F(FramesTest, OpenOfADamagedFileFailsAndLeavesNothingBehind) {
    pwtest::writeFile(dir + "/bad.eet", "\x1E\xE7\xFF\x00garbage");
    OpenedAnimation opened;
    QString error;
    // The temp folder may already hold other entries, so the test compares counts from before and
    // after instead of expecting it to be empty.
    const int before = int(QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
    EXPECT_FALSE(OpenEetFrames(dir + "/bad.eet", &opened, &error));
    EXPECT_TRUE(error.startsWith("Failed to unpack EET file!"));
    EXPECT_EQ(int(QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size()), before);
}
