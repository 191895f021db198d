// The editor window driven headless with real clicks and keys; message boxes
// and file dialogs are answered from scripts.
#include "FlipbookTestSupport.h"
#include "animation_editor/window/clsTransPicImage.h"
#include "animation_editor/window/frmCreateEET.h"
#include "animation_editor/window/frmFileInfo.h"
#include "animation_editor/window/frmHelpAbout.h"
#include "platform/FileDialogService.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace flipbook;
using namespace fbtest;
using platform::vbCancel;
using platform::vbNo;
using platform::vbYes;

namespace {

// Drives a real editor window per test, with a scripted file dialog service, a cleared message
// record and a fresh folder. Answers are queued before the click or menu action that needs them,
// because the dialogs open and are answered inside that call. Tests then compare the list widget,
// the frames behind it, the title and the boxes shown. Pictures written by addPictures differ in
// width, which tells them apart after sorting or moving. Two tests work without the fixture, on
// the file information dialog and the picture control.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        useBuiltTool();
        pwtest::resetMessages();
        auto d = std::make_unique<platform::ScriptedFileDialogService>();
        // The raw pointer is kept before ownership moves to the platform layer; it may be used
        // until TearDown replaces the service.
        dialogs = d.get();
        platform::setFileDialogService(std::move(d));
        dir = pwtest::freshDir(QStringLiteral("window"));
        w = std::make_unique<frmCreateEET>();
        w->show();
    }
    void TearDown() override {
        // The window is destroyed while the dialog service it may call is still installed.
        w.reset();
        platform::setFileDialogService(nullptr);
    }
    QStringList listTexts() const {
        QStringList out;
        for (int i = 0; i < w->lstImageFiles->count(); ++i) out << w->lstImageFiles->item(i)->text();
        return out;
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Adds pictures through the Add button's dialog.
    void addPictures(const QStringList& names, const QList<QColor>& colours = {}) {
        // Picture k is 4 + k pixels wide and 3 high, counted in the order the names are passed:
        // the third of three is 6 x 3. Names without a given colour get one that varies with k.
        for (int k = 0; k < names.size(); ++k)
            writePicture(dir + "/" + names[k], 4 + k, 3, colours.value(k, QColor(20 * k, 100, 200)));
        // A single choice is answered as a plain path, several as one folder with a list of names.
        dialogs->queueAnswer(names.size() == 1 ? dir + "/" + names[0] : platform::multiSelectAnswer(dir, names));
        click(w->btnAdd);
    }
    // Returns the live record, so it also holds boxes from earlier steps of the same test; counts
    // run from the last resetMessages.
    const std::vector<platform::MessageBoxRecord>& boxes() { return pwtest::messages().shown(); }

    platform::ScriptedFileDialogService* dialogs = nullptr;
    std::unique_ptr<frmCreateEET> w;
    QString dir;
};

} // namespace

TEST_F(WindowTest, StartsAsANewAnimationWithTheLayoutsCaptions) {
    EXPECT_EQ(w->windowTitle(), "Flipbook - <NEW> *");
    EXPECT_EQ(w->Label1->text(), "EET FileName:");
    EXPECT_EQ(w->txtFileName->text(), "<No file>");
    EXPECT_EQ(w->Label2->text(), "Frame Delay in msec:");
    EXPECT_EQ(w->txtFrameDelay->text(), "250");
    EXPECT_EQ(w->Frame1->title(), "Image");
    EXPECT_EQ(w->btnAnimate->text(), "Ani&mate");
    EXPECT_EQ(w->btnDown->text(), "Do&wn");
    EXPECT_TRUE(w->btnAdd->isEnabled());
    // These controls need frames to work on, so an empty animation leaves just Add usable here.
    for (QWidget* c : std::initializer_list<QWidget*>{w->btnDelete, w->btnUp, w->btnDown, w->btnAnimate, w->txtFrameDelay})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(w->mnuFileSaveAs->text(), "Save &As");
    EXPECT_EQ(w->mnuFileSaveAs->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(w->mnuFileExit->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(w->mnuHelpAbout->text(), "&About...");
    QStringList menus;
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Help"}));
    // Closing the empty window asks nothing.
    EXPECT_TRUE(w->close());
    // The star in the title of a new animation is therefore no sign of unsaved work: this window
    // closes without the save question.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(WindowTest, AddSortsTheChosenFilesAndSelectsTheLast) {
    addPictures({"z.png", "b.png"});
    EXPECT_EQ(listTexts(), (QStringList{dir + "/b.png", dir + "/z.png"}));
    // Row 1 is z.png after sorting, although it was chosen first; its width of 4 below shows that
    // the picture follows the file and not the order of choosing.
    EXPECT_EQ(w->lstImageFiles->currentRow(), 1);
    EXPECT_TRUE(w->btnAnimate->isEnabled());
    EXPECT_TRUE(w->txtFrameDelay->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Flipbook - <NEW> *");
    // z.png was written 4 x 3 pixels large.
    EXPECT_EQ(w->picBitMap->toolTip(), "Image dimensions: 4 x 3");
    EXPECT_FALSE(w->picBitMap->pixmap().isNull());
    // A cancelled dialog adds nothing.
    click(w->btnAdd);
    // No answer was queued for this second click, which the scripted service treats as a cancelled
    // dialog.
    EXPECT_EQ(w->frames().count(), 2);
}

TEST_F(WindowTest, RefusedFileIsReportedAndTheRestIsAdded) {
    pwtest::writeFile(dir + "/README", "text");
    writePicture(dir + "/a.png", 2, 2, Qt::red);
    dialogs->queueAnswer(platform::multiSelectAnswer(dir, {"README", "a.png"}));
    click(w->btnAdd);
    // One box for the refused name, after which the loop over the chosen files still reaches
    // a.png.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Filename [" + dir + "/README] is invalid!");
    EXPECT_EQ(boxes()[0].title, "Flipbook");
    EXPECT_EQ(listTexts(), QStringList{dir + "/a.png"});
    EXPECT_FALSE(w->btnAnimate->isEnabled());  // one frame only
}

TEST_F(WindowTest, DeleteSelectsTheFrameThatMovedIntoPlace) {
    addPictures({"a.png", "b.png", "c.png"});
    w->lstImageFiles->setCurrentRow(1);
    click(w->btnDelete);
    EXPECT_EQ(listTexts(), (QStringList{dir + "/a.png", dir + "/c.png"}));
    // The row number stays 1 but now means c.png, so the picture must be refreshed even though the
    // index did not change.
    EXPECT_EQ(w->lstImageFiles->currentRow(), 1);
    // c.png was written 6 x 3.
    EXPECT_EQ(w->picBitMap->toolTip(), "Image dimensions: 6 x 3");
    click(w->btnDelete);
    // The deleted frame was the last row, so nothing moved into its place and the selection steps
    // back from 1 to 0.
    EXPECT_EQ(w->lstImageFiles->currentRow(), 0);
    EXPECT_FALSE(w->btnAnimate->isEnabled());
    click(w->btnDelete);
    EXPECT_EQ(w->frames().count(), 0);
    EXPECT_FALSE(w->btnDelete->isEnabled());
    EXPECT_FALSE(w->btnUp->isEnabled());
    EXPECT_EQ(w->windowTitle(), "Flipbook - <NEW> *");
}

TEST_F(WindowTest, UpAndDownExchangeTextsPathsAndPictures) {
    addPictures({"a.png", "b.png", "c.png"});
    w->lstImageFiles->setCurrentRow(2);
    click(w->btnUp);
    EXPECT_EQ(listTexts(), (QStringList{dir + "/a.png", dir + "/c.png", dir + "/b.png"}));
    EXPECT_EQ(w->frames().at(1).path, dir + "/c.png");
    // The tag holds width:height. c.png was the third picture written, 4 + 2 = 6 wide, so "6:3"
    // proves the tag moved along with the path.
    EXPECT_EQ(w->frames().at(1).tag, "6:3");
    // The selection follows the moved frame, so repeated clicks on Up keep carrying the same one.
    EXPECT_EQ(w->lstImageFiles->currentRow(), 1);
    w->lstImageFiles->setCurrentRow(0);
    click(w->btnUp);  // the first entry stays
    EXPECT_EQ(w->lstImageFiles->currentRow(), 0);
    click(w->btnDown);
    // The order was c, b after a; moving a.png down from row 0 puts it at index 1.
    EXPECT_EQ(w->frames().at(1).path, dir + "/a.png");
}

TEST_F(WindowTest, SaveAsThenReopenGivesTheSameFrames) {
    addPictures({"001_walk.png", "run.png"}, {Qt::red, Qt::blue});
    const QString target = dir + "/anim.eet";
    dialogs->queueAnswer(target);
    w->mnuFileSaveAs->trigger();
    // On failure the last message box is printed, since that is where the reason of a failed save
    // appears.
    ASSERT_TRUE(QFileInfo(target).isFile()) << (boxes().empty() ? "" : boxes().back().text.toStdString());
    EXPECT_EQ(w->windowTitle(), "Flipbook - " + target);
    EXPECT_EQ(w->txtFileName->text(), target);
    EXPECT_FALSE(w->unsavedChanges());

    w->mnuFileNew->trigger();  // nothing unsaved: no question
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(w->frames().count(), 0);
    EXPECT_EQ(w->windowTitle(), "Flipbook - <NEW> *");
    EXPECT_EQ(w->txtFileName->text(), "<No file>");

    dialogs->queueAnswer(target);
    w->mnuFileOpen->trigger();
    // The leading "001_" is gone after the round trip, while a name without such a number comes
    // back as it was. The order is that of the saved list, not alphabetical: walk.png stays before
    // run.png.
    EXPECT_EQ(listTexts(), (QStringList{"walk.png", "run.png"}));
    EXPECT_EQ(w->windowTitle(), "Flipbook - " + target);
    EXPECT_EQ(w->lstImageFiles->currentRow(), 0);
    EXPECT_TRUE(w->btnAnimate->isEnabled());
    // Blue was the colour of the second picture, so pixels as well as names went through the file
    // in order.
    EXPECT_EQ(w->frames().at(1).holder.pixel(0, 0), qRgb(0, 0, 255));

    // Saving again without a change does nothing; Save As onto the file asks.
    w->mnuFileSave->trigger();
    EXPECT_TRUE(boxes().empty());
    dialogs->queueAnswer(target);
    // Cancel is queued for the overwrite question, so the file just saved is left alone.
    pwtest::messages().queueAnswer(vbCancel);
    w->mnuFileSaveAs->trigger();
    // This is the first box of the whole test, which also confirms that the plain Save before it
    // asked nothing.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Do you want to overwrite the existing file?");
}

TEST_F(WindowTest, SaveRefusesAFrameNameTheFileCannotHoldBeforeAnythingIsWritten) {
    w->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the key press below would
    // have no receiver.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    const QString omega = QString::fromUtf8("z\u03a9.png");
    addPictures({"a.png", omega});
    const QString target = dir + "/anim.eet";
    pwtest::writeFile(target, "old");
    // An answer is queued although no dialog should open: if the name check came too late, the
    // save would take this target and the "old" content would show the damage.
    dialogs->queueAnswer(target);
    // Adding the pictures already used the dialog, so the count is taken here and compared
    // afterwards instead of being expected to be zero.
    const size_t asked = dialogs->requests().size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier); // Save As
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "\"" + omega +
                                   "\" holds \"\u03a9\" (U+03A9), which the names in an Eet file cannot hold: they are "
                                   "written in Windows-1252.");
    EXPECT_EQ(boxes()[0].title, "Flipbook");
    EXPECT_EQ(dialogs->requests().size(), asked); // no name was asked for
    EXPECT_EQ(pwtest::readFile(target), QByteArray("old"));
    EXPECT_TRUE(w->unsavedChanges());
    EXPECT_EQ(w->frames().count(), 2);
}

TEST_F(WindowTest, YesToTheSaveQuestionGoesOnOnlyWhenTheSaveSucceeded) {
    addPictures({"a.png"});
    pwtest::messages().queueAnswer(vbYes);  // save changes?
    // No file name is queued, so the Save As dialog comes back empty and raises this second
    // question. The two answers are used in the order they were queued.
    pwtest::messages().queueAnswer(vbNo);   // the file name is empty; another?
    // Yes followed by an abandoned save counts as not saved, so the close is refused.
    EXPECT_FALSE(w->close());
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[0].text, "Do you want to save changes?");
    EXPECT_EQ(boxes()[1].text, "The filename is empty. Do you want to enter another filename?");
    EXPECT_EQ(boxes()[1].title, "Save As");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->frames().count(), 1);

    // A save that fails (the tool is missing) also keeps the window.
    pwtest::resetMessages();
    SetEetToolPath(dir + "/no-tool");
    pwtest::messages().queueAnswer(vbYes);
    dialogs->queueAnswer(dir + "/x.eet");
    // File New asks first, takes Yes, gets x.eet from the dialog and then fails to run the tool;
    // it must stop there and keep the frame.
    w->mnuFileNew->trigger();
    EXPECT_EQ(w->frames().count(), 1);
    EXPECT_FALSE(QFileInfo::exists(dir + "/x.eet"));
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(boxes()[1].text.startsWith("Failed to create the EET file!"));
    // A failed save must not adopt the chosen name, so the title still says new.
    EXPECT_EQ(w->windowTitle(), "Flipbook - <NEW> *");

    // Cancel keeps everything; No lets the window close.
    pwtest::messages().queueAnswer(vbCancel);
    EXPECT_FALSE(w->close());
    pwtest::messages().queueAnswer(vbNo);
    EXPECT_TRUE(w->close());
}

TEST_F(WindowTest, FailedOpenLeavesTheOldFrames) {
    addPictures({"a.png", "b.png"});
    pwtest::writeFile(dir + "/bad.eet", "not an animation");
    // The added pictures are unsaved, so opening asks about them first; the unpack failure is then
    // the second box.
    pwtest::messages().queueAnswer(vbNo);  // do not save the changes
    w->OpenFile(dir + "/bad.eet");
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_TRUE(boxes()[1].text.startsWith("Failed to unpack EET file!"));
    // The old frames may be given up only after the new file has been unpacked, or a bad file
    // would cost the user the current list.
    EXPECT_EQ(w->frames().count(), 2);
    EXPECT_EQ(listTexts().size(), 2);
    // The picture in memory must survive too, not just the path and the list text.
    EXPECT_FALSE(w->frames().at(0).holder.isNull());

    pwtest::messages().queueAnswer(vbNo);
    w->OpenFile(dir + "/missing.eet");
    // Boxes of the first attempt are still on record, so the newest one is examined.
    EXPECT_EQ(boxes().back().text, "File [" + dir + "/missing.eet] does NOT exist!\r\n");
    EXPECT_EQ(w->frames().count(), 2);
}

TEST_F(WindowTest, PlaybackStepsThroughTheFramesUntilStop) {
    addPictures({"a.png", "b.png", "c.png"});
    w->lstImageFiles->setCurrentRow(1);
    // An empty delay is not refused: starting fills in 250, which the timer interval then has to
    // match.
    w->txtFrameDelay->setText(QString());
    click(w->btnAnimate);
    EXPECT_EQ(w->txtFrameDelay->text(), "250");
    EXPECT_EQ(w->btnAnimate->text(), "&Stop");
    // Playback starts from the first frame although row 1 was selected.
    EXPECT_EQ(w->lstImageFiles->currentRow(), 0);
    EXPECT_EQ(w->tmrAnimate->interval(), 250);
    EXPECT_FALSE(w->btnAdd->isEnabled());
    EXPECT_FALSE(w->btnDelete->isEnabled());
    click(w->btnAnimate);  // stop

    // A short delay keeps the test quick; each step below still has two seconds before it counts
    // as stuck.
    w->txtFrameDelay->setText("15");
    click(w->btnAnimate);
    std::vector<int> seen;
    for (int k = 0; k < 4; ++k) {
        // The row is read before waiting, so each pass of the loop records one change of frame.
        const int before = w->lstImageFiles->currentRow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->lstImageFiles->currentRow() != before; }, 2000));
        seen.push_back(w->lstImageFiles->currentRow());
    }
    // Three frames starting at row 0 give 1, 2, then wrap to 0 and go on to 1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    click(w->btnAnimate);
    const int reached = w->lstImageFiles->currentRow();
    EXPECT_EQ(w->btnAnimate->text(), "Ani&mate");
    EXPECT_TRUE(w->btnAdd->isEnabled());
    // Sixty milliseconds would hold about four steps of 15; four steps over three frames end one
    // row further on, so a timer left running would be noticed.
    QTest::qWait(60);
    EXPECT_EQ(w->lstImageFiles->currentRow(), reached);

    // File New stops a running playback.
    click(w->btnAnimate);
    // The pictures were not saved, so File New asks before it clears them.
    pwtest::messages().queueAnswer(vbNo);
    w->mnuFileNew->trigger();
    EXPECT_FALSE(w->playing());
    EXPECT_FALSE(w->tmrAnimate->isActive());
}

TEST_F(WindowTest, DelayBoxFiltersKeysAndPlaybackRefusesTooLongDelays) {
    addPictures({"a.png", "b.png"});
    w->txtFrameDelay->setText("65535");
    w->txtFrameDelay->setFocus();
    // Moves the cursor to the end without selecting, so the typed keys are appended instead of
    // replacing the text.
    w->txtFrameDelay->end(false);
    // With five digits present the 9 is accepted, x is no digit, and the 1 is refused because six
    // digits are reached.
    QTest::keyClicks(w->txtFrameDelay, "9x1");
    EXPECT_EQ(w->txtFrameDelay->text(), "655359");  // one more digit passes, then none
    QTest::keyClick(w->txtFrameDelay, Qt::Key_Backspace);
    EXPECT_EQ(w->txtFrameDelay->text(), "65535");
    // Text set by the program does not pass the key filter, so seven digits can stand in the box;
    // typing then adds nothing more.
    w->txtFrameDelay->setText("1234567");
    QTest::keyClicks(w->txtFrameDelay, "1");
    EXPECT_EQ(w->txtFrameDelay->text(), "1234567");

    // Six digits can be typed, so the range needs a second check at the start of playback: 655359
    // is above 65535 and is refused, not cut down.
    w->txtFrameDelay->setText("655359");
    click(w->btnAnimate);
    EXPECT_FALSE(w->playing());
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back().text, "Frame Delay interval must be between 1 and 65535.");
}

TEST_F(WindowTest, OpenStopsPlaybackAndAboutShowsTheVersion) {
    addPictures({"a.png", "b.png"});
    const QString target = dir + "/p.eet";
    dialogs->queueAnswer(target);
    // Saving first leaves nothing unsaved, so OpenFile below can go ahead without an answer queued
    // for the save question.
    w->mnuFileSaveAs->trigger();
    click(w->btnAnimate);
    ASSERT_TRUE(w->playing());
    w->OpenFile(target);
    EXPECT_FALSE(w->playing());
    EXPECT_EQ(w->frames().count(), 2);

    frmHelpAbout about;
    EXPECT_EQ(about.windowTitle(), "About Flipbook");
    EXPECT_EQ(about.lblToolName->text(), "Flipbook");
    EXPECT_EQ(about.lblVersion->text(), "Version 1.03");
    // exec() runs its own event loop and returns only when the dialog ends, so the click has to be
    // scheduled beforehand. The zero timer fires once that loop is running.
    QTimer::singleShot(0, &about, [&] { QTest::mouseClick(about.btnOK, Qt::LeftButton); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
}

TEST(FileInfoDialog, RefusesBadNamesAndStoresTheJoinedPath) {
    pwtest::resetMessages();
    // The dialog writes its result through this pointer; the starting value shows whether a
    // refused name was stored too early.
    QString path = "old";
    frmFileInfo dlg(&path);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Talvoren EET File Information");
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    dlg.txtApplPath->setText("/work/anims");
    // Nine characters stand before the dot here and the name is refused; ANIM.EET with four is
    // accepted further down.
    QTest::keyClicks(dlg.txtFileName, "LONGNAME9.eet");
    EXPECT_TRUE(dlg.btnOK->isEnabled());
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_TRUE(pwtest::messages().shown()[0].text.startsWith("Invalid file name.\r\nFile name should be"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(path, "old");
    // Typed keys are added to what is there, so the refused name must be removed first.
    dlg.txtFileName->clear();
    QTest::keyClicks(dlg.txtFileName, "ANIM.EET");
    QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    // The folder was entered without a final slash; joining puts in the one that is needed.
    EXPECT_EQ(path, "/work/anims/ANIM.EET");
    EXPECT_FALSE(dlg.isVisible());

    frmFileInfo again(&path);
    again.show();
    QTest::keyClick(&again, Qt::Key_Escape);
    // Escape empties the path instead of leaving the old one, so a caller can tell a cancelled
    // dialog from an accepted name.
    EXPECT_TRUE(path.isEmpty());
}

TEST(TransPicImage, StylesSizesAndTheSeeThroughColour) {
    QWidget host;
    host.resize(200, 100);
    clsTransPicImage c(&host);
    host.show();
    c.setStyle(0);
    QImage pic(32, 16, QImage::Format_ARGB32);
    pic.fill(QColor(10, 20, 30));
    pic.setPixel(5, 5, qRgb(255, 255, 255));
    c.setPictureFile(pic);
    // In style 0 the control takes the size of its picture.
    EXPECT_EQ(c.size(), QSize(32, 16));
    // The colour is packed with red in the lowest byte: 10 + 20 * 256 + 30 * 65536 = 1971210. It
    // comes from the picture's top-left pixel.
    EXPECT_EQ(c.TransparentColor(), 10 | (20 << 8) | (30 << 16));
    QImage shot(c.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    // Rendering without the window background leaves see-through pixels as the cleared image had
    // them, so their alpha stays 0.
    c.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(shot.pixel(3, 3)), 0);  // the top-left colour is see-through
    EXPECT_EQ(shot.pixel(5, 5), qRgb(255, 255, 255));

    // Tiling on a control twice as wide as the picture.
    c.setStyle(1);
    c.resize(64, 16);
    // x = 37 is 32 + 5, the white pixel at 5 repeated in the second tile.
    EXPECT_EQ(c.composed().pixel(37, 5), qRgb(255, 255, 255));
    c.setStyle(5);
    // 5 is not accepted as a style, and the earlier value 1 stays in force.
    EXPECT_EQ(c.Style(), 1);
    c.setBackColor(0x0000FF);
    QVariantMap bag;
    c.WriteProperties(bag);
    EXPECT_EQ(bag.value("BackColor").toInt(), 0x0000FF);
    EXPECT_EQ(bag.value("Style").toInt(), 1);
    c.setPictureFile(QImage());
    // A null picture has no top-left pixel to read, so the colour goes back to 0.
    EXPECT_EQ(c.TransparentColor(), 0);
}

TEST_F(WindowTest, EmptiedListOfASavedFileAsksWhetherToDeleteIt) {
    addPictures({"a.png"});
    const QString target = dir + "/one.eet";
    dialogs->queueAnswer(target);
    w->mnuFileSaveAs->trigger();
    ASSERT_TRUE(QFileInfo(target).isFile());
    click(w->btnDelete);
    // The animation keeps its file name with an empty list, and the star marks the change.
    EXPECT_EQ(w->windowTitle(), "Flipbook - " + target + " *");
    pwtest::messages().queueAnswer(vbNo);
    w->mnuFileSave->trigger();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "There are no files to save. Do you want to delete the file [" + target + "]?");
    EXPECT_EQ(boxes()[0].title, "Save");
    EXPECT_TRUE(QFileInfo(target).isFile());
    // Answering No settles the question: the file stays, the change no longer counts as unsaved,
    // and the title keeps its star.
    EXPECT_FALSE(w->unsavedChanges());
    EXPECT_EQ(w->windowTitle(), "Flipbook - " + target + " *");
}

TEST_F(WindowTest, DeletingTheLastSplitFrameEmptiesTheTemporaryFolder) {
    pwtest::writeFile(dir + "/two.gif", gifFrames(2));
    dialogs->queueAnswer(dir + "/two.gif");
    click(w->btnAdd);
    ASSERT_EQ(w->frames().count(), 2);
    const QString frame = w->frames().at(0).path;
    // Frames split from a GIF are files in the temporary folder, unlike pictures that are listed
    // from where they lie.
    EXPECT_TRUE(frame.startsWith(TempFolder()));
    click(w->btnDelete);
    click(w->btnDelete);
    EXPECT_FALSE(QFileInfo::exists(frame));
    // Hidden entries are included, so no leftover of the splitting can go unnoticed.
    EXPECT_TRUE(QDir(TempFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(WindowTest, ThreeFrameGifAfterTwoFramesFillsSlotsTwoToFour) {
    addPictures({"a.png", "b.png"});
    dialogs->queueAnswer(QStringLiteral(PW_FIXTURES_DIR "/images/anim3.gif"));
    click(w->btnAdd);
    ASSERT_EQ(w->frames().count(), 5);
    for (int i = 2; i <= 4; ++i) {
        // Slots count from 0 over the whole list, file names from 1 within the GIF: slot 2 holds
        // Frame1 and slot 4 holds Frame3.
        EXPECT_EQ(QFileInfo(w->frames().at(i).path).fileName(), QStringLiteral("anim3_Frame%1.png").arg(i - 1));
        EXPECT_EQ(w->lstImageFiles->item(i)->text(), w->frames().at(i).path);
        // The item's user data must equal its slot, so numbering has to go on from the two frames
        // already there.
        EXPECT_EQ(w->lstImageFiles->item(i)->data(Qt::UserRole).toInt(), i);
        EXPECT_EQ(w->frames().at(i).tag, "2:2");
    }
    EXPECT_EQ(w->lstImageFiles->currentRow(), 4);
}

TEST_F(WindowTest, AfterAddTheListHasTheFocusAndCtrlAIsSaveAs) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    addPictures({"a.png"});
    EXPECT_EQ(QApplication::focusWidget(), w->lstImageFiles);
    const QString target = dir + "/anim.eet";
    dialogs->queueAnswer(target);
    // A list view normally takes Ctrl+A as select all; sending the key to the focused list checks
    // that the menu shortcut wins.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(w->windowTitle(), "Flipbook - " + target);
}

TEST_F(WindowTest, CtrlAInTheFileNameBoxIsSaveAsNotSelectAll) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    addPictures({"a.png"});
    QTest::mouseClick(w->txtFileName, Qt::LeftButton);
    // The box must really have the focus, or the key would not test the line edit's own select-all
    // handling.
    ASSERT_EQ(QApplication::focusWidget(), w->txtFileName);
    const QString target = dir + "/anim.eet";
    dialogs->queueAnswer(target);
    QTest::keyClick(w->txtFileName, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_FALSE(w->txtFileName->hasSelectedText());
}

TEST_F(WindowTest, OpensInTheMiddleOfTheScreen) {
    ASSERT_NE(w->screen(), nullptr);
    // The available area leaves out panels and docks, and the window is measured with its frame.
    const QPoint want = w->screen()->availableGeometry().center();
    const QPoint got = w->frameGeometry().center();
    // The horizontal and vertical distances are added and may reach 2, which leaves room for
    // whole-pixel rounding of both centres.
    EXPECT_LE((got - want).manhattanLength(), 2) << got.x() << "," << got.y();
}
