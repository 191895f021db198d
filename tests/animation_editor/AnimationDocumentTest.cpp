// The open animation without a window: adding, removing and exchanging
// frames, the title and the unsaved-changes flag, saving and opening through
// the Eet tool, and what a failed open leaves.
#include "FlipbookTestSupport.h"
#include "animation_editor/AnimationDocument.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace flipbook;
using namespace fbtest;

namespace {

// GoogleTest makes a new fixture for each test, so doc starts empty every time. The built tool is
// chosen in SetUp because Save and Open run it.
class AnimationDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        useBuiltTool();
        dir = pwtest::freshDir(QStringLiteral("document"));
    }
    QStringList pictures(const QStringList& names) {
        QStringList out;
        // The width grows with the position, so the tags "4:3", "5:3" and "6:3" tell which picture
        // a frame came from even after it has moved.
        for (int k = 0; k < names.size(); ++k)
            out << writePicture(dir + "/" + names[k], 4 + k, 3, QColor(10 * k, 100, 200));
        return out;
    }
    QStringList texts() const {
        QStringList out;
        for (const Frame& f : doc.frames().frames()) out << f.text;
        return out;
    }
    AnimationDocument doc;
    QString dir;
};

} // namespace

TEST_F(AnimationDocumentTest, CaptionFollowsTheFileAndTheFlag) {
    EXPECT_EQ(doc.caption(), "Flipbook - <NEW>");
    doc.UpdateCaption(true);
    EXPECT_EQ(doc.caption(), "Flipbook - <NEW> *");
    EXPECT_FALSE(doc.needsSavePrompt());  // nothing to lose in an empty list
    QStringList messages;
    doc.AddFiles(pictures({"a.png"}), &messages);
    EXPECT_TRUE(doc.needsSavePrompt());
    // Saving both names the file and clears the flag, so the star leaves the caption and the
    // prompt is no longer needed.
    ASSERT_TRUE(doc.Save(dir + "/anim.eet", nullptr));
    EXPECT_EQ(doc.caption(), "Flipbook - " + dir + "/anim.eet");
    EXPECT_FALSE(doc.needsSavePrompt());
}

TEST_F(AnimationDocumentTest, AddKeepsOrderReportsRefusedFilesAndCountsAsAChange) {
    QSignalSpy frames(&doc, &AnimationDocument::framesChanged);
    // The names are given out of alphabetical order to show that the list is not sorted.
    QStringList files = pictures({"b.png", "a.png"});
    pwtest::writeFile(dir + "/notes.txt", "x");
    pwtest::writeFile(dir + "/broken.png", "not a picture");
    files << dir + "/notes.txt" << dir + "/broken.png";
    QStringList messages;
    doc.AddFiles(files, &messages);
    // The two bad files fare differently: notes.txt is kept out, while broken.png becomes a frame
    // although its picture cannot be read. Both are reported.
    EXPECT_EQ(texts(), QStringList({dir + "/b.png", dir + "/a.png", dir + "/broken.png"}));
    EXPECT_EQ(messages, QStringList({"Filename [" + dir + "/notes.txt] is invalid!",
                                     "Filename [" + dir + "/broken.png] inside EET is invalid!"}));
    EXPECT_EQ(doc.frames().at(0).tag, "4:3");
    // No size could be read from the broken picture, so its tag stays empty.
    EXPECT_TRUE(doc.frames().at(2).tag.isEmpty());
    EXPECT_TRUE(doc.unsavedChanges());
    // One signal covers the whole batch, not one for each file.
    EXPECT_EQ(frames.count(), 1);
    // Nothing accepted into an empty list: no change.
    AnimationDocument empty;
    messages.clear();
    empty.AddFiles({dir + "/notes.txt"}, &messages);
    EXPECT_TRUE(empty.frames().empty());
    EXPECT_FALSE(empty.unsavedChanges());
}

TEST_F(AnimationDocumentTest, RemoveAndSwapReturnTheFrameToShow) {
    QStringList messages;
    doc.AddFiles(pictures({"a.png", "b.png", "c.png"}), &messages);
    // Saving clears the flag, so the change seen after the swap can only come from the swap.
    ASSERT_TRUE(doc.Save(dir + "/anim.eet", nullptr));
    EXPECT_TRUE(doc.SwapArrayItems(2, 1));
    EXPECT_EQ(texts(), QStringList({dir + "/a.png", dir + "/c.png", dir + "/b.png"}));
    // The tag travels with its frame: c.png was made third, with width 4 + 2.
    EXPECT_EQ(doc.frames().at(1).tag, "6:3");
    EXPECT_TRUE(doc.unsavedChanges());
    // Three frames have indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(doc.SwapArrayItems(2, 3));
    // Clears the flag again so that the removal has to set it.
    doc.UpdateCaption(false);
    EXPECT_EQ(doc.RemoveItem(1), 1);  // b moved into the place of c
    EXPECT_TRUE(doc.unsavedChanges());
    EXPECT_EQ(doc.RemoveItem(1), 0);  // the last one went: the new last one
    // Removing the only frame leaves nothing to show, which is -1; removing from an empty list
    // gives the same.
    EXPECT_EQ(doc.RemoveItem(0), -1);
    EXPECT_EQ(doc.RemoveItem(0), -1);
    EXPECT_TRUE(doc.frames().empty());
}

TEST_F(AnimationDocumentTest, SaveThenOpenGivesTheFramesBackAsEntryNames) {
    QStringList messages;
    doc.AddFiles(pictures({"001_walk.png", "run.png"}), &messages);
    const QString target = dir + "/anim.eet";
    QString error;
    ASSERT_TRUE(doc.Save(target, &error)) << error.toStdString();
    EXPECT_EQ(doc.currentFile(), target);

    AnimationDocument other;
    QStringList undrawable;
    ASSERT_TRUE(other.Open(target, &undrawable, &error)) << error.toStdString();
    EXPECT_EQ(other.currentFile(), target);
    EXPECT_FALSE(other.unsavedChanges());
    ASSERT_EQ(other.frames().count(), 2);
    // The path and the leading "001_" are both gone after the round trip, while a name without
    // such a number comes back whole.
    EXPECT_EQ(other.frames().at(0).text, "walk.png");
    EXPECT_EQ(other.frames().at(1).text, "run.png");
    // Width 4 + 1: the size was taken from the unpacked picture.
    EXPECT_EQ(other.frames().at(1).tag, "5:3");
    EXPECT_TRUE(undrawable.isEmpty());
    // A new animation drops it all.
    other.New();
    EXPECT_TRUE(other.frames().empty());
    EXPECT_TRUE(other.currentFile().isEmpty());
    // New leaves the flag set, hence the star, but with an empty list this alone asks for no save
    // prompt.
    EXPECT_EQ(other.caption(), "Flipbook - <NEW> *");
}

TEST_F(AnimationDocumentTest, FailedOpenLeavesTheAnimationAsItWas) {
    QStringList messages;
    doc.AddFiles(pictures({"a.png"}), &messages);
    pwtest::writeFile(dir + "/bad.eet", "not an animation");
    QString error;
    EXPECT_FALSE(doc.Open(dir + "/bad.eet", nullptr, &error));
    EXPECT_TRUE(error.startsWith("Failed to unpack EET file!")) << error.toStdString();
    EXPECT_EQ(texts(), QStringList({dir + "/a.png"}));
    EXPECT_TRUE(doc.currentFile().isEmpty());
    // The flag is still the one AddFiles set; a failed open neither clears it nor takes over the
    // file name.
    EXPECT_TRUE(doc.unsavedChanges());
}

TEST_F(AnimationDocumentTest, OpenOfEntriesSharingOneStreamSaysWhy) {
    // Two entries over the same four stored bytes.
    QByteArray f = QByteArray::fromHex("1EE7FF00 00000002 00000032");
    // Each directory entry holds offset, flag, stored size, data size and name length, then the
    // name: 20 + 5 = 25 bytes, so two make the 0x32 in the header. Both offsets are 0x3E = 62,
    // which is 12 header bytes plus 50, the place where "abcd" starts.
    for (const char* name : {"a.png", "b.png"})
        f += QByteArray::fromHex("0000003E 00000000 00000004 00000004 00000005") + name;
    f += "abcd";
    pwtest::writeFile(dir + "/shared.eet", f);
    QString error;
    EXPECT_FALSE(doc.Open(dir + "/shared.eet", nullptr, &error));
    EXPECT_TRUE(error.contains("the entries a.png and b.png share their data")) << error.toStdString();
    EXPECT_TRUE(doc.frames().empty());
}

TEST_F(AnimationDocumentTest, EmptySaveDeletesTheFileOnlyWhenAsked) {
    QStringList messages;
    doc.AddFiles(pictures({"a.png"}), &messages);
    const QString target = dir + "/anim.eet";
    ASSERT_TRUE(doc.Save(target, nullptr));
    doc.RemoveItem(0);
    // The frames are gone but doc still knows its file. Without the request to delete, only the
    // flag is cleared.
    doc.SaveEmpty(false);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(doc.unsavedChanges());
    // Sets the flag once more so that the second call has something to clear.
    doc.UpdateCaption(true);
    doc.SaveEmpty(true);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(doc.unsavedChanges());
}
