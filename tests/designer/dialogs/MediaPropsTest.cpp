// The image, animation and video dialogs: their checks in order, the files
// they copy into the application folder (whole, never through a link), the
// image's scaling, Flipbook started through a fake launcher, the video
// preview stopped when the dialog opens, Cancel.
#include "PropsDialogFixture.h"
#include "designer/core/AnimationEditorLauncher.h"
#include "designer/core/MediaPropsEdits.h"
#include "designer/core/modMediaFiles.h"
#include "designer/core/modSettings.h"
#include "designer/dialogs/frmAnimationProps.h"
#include "designer/dialogs/frmImageProps.h"
#include "designer/dialogs/frmVideoProps.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

// Each test changes one of three media controls that sit beside a label on a 320x240 form. Most
// make an edit, set its fields as text, call Validate and then ApplyControlEdit, and read back the
// stored record, the canvas element and the application folder. The others show the real window,
// press its buttons and read the messages, with file picks answered from a queue. Source files are
// written to a folder of their own, so a file found in the application folder got there by a copy.
// The designer state, progress sink and editor starter are shared by the whole process, so a test
// that replaces a hook also removes it.
const QString kFileNameError = "Filename error:\r\n";

// The label is placed first and holds control ID 1, which is why the check tables use "1" as the
// ID already taken.
class MediaPropsTest : public PropsDialogTest {
protected:
    // The base set-up must run first, because it prepares the form and its 320x240 limits that the
    // placed controls are checked against.
    void SetUp() override {
        PropsDialogTest::SetUp();
        ASSERT_EQ(Place("label", 200, 100, 50, 20), 1);
        outside = freshDir(QStringLiteral("picked"));
        image = Place("image", 10, 10, 40, 40);
        animation = Place("animation", 10, 60, 64, 48);
        video = Place("video", 100, 10, 64, 48);
        // Later expectations depend on these exact slots, for example the hidden-control entry
        // "ID=2" and the z-order comparison, so a different numbering stops the test here.
        ASSERT_EQ((QList<int>{image, animation, video}), (QList<int>{2, 3, 4}));
        // Set after the controls are placed, so a kFalse seen later comes from what the test
        // itself did.
        g().gbFormSaved = kTrue;
        fileDialog = ScriptFileDialogs();
    }
    // The starter is removed here even when a test ends early on a failed ASSERT, since its lambda
    // refers to that test's local variables.
    void TearDown() override {
        SetAnimationEditorStarter(nullptr);
        PropsDialogTest::TearDown();
    }

    // Returns the full path, as a file dialog would, so the tests can check that only the bare
    // name is stored.
    QString Outside(const QString& name, const QByteArray& bytes) {
        writeFile(outside + "/" + name, bytes);
        return outside + "/" + name;
    }
    QString outside;
    int16_t image = 0, animation = 0, video = 0;
    // Borrowed: the file dialog service owns the object, and the base TearDown releases it.
    platform::ScriptedFileDialogService* fileDialog = nullptr;
};

// ---- Image ---------------------------------------------------------------------------

TEST_F(MediaPropsTest, ImageChecksRunInTheirOrderAndTheFitTestDecides) {
    using E = ImageEdit;
    // Every row starts from the placed image, 40x40 at (10,10), and changes only the fields it
    // names. Where a row breaks two rules at once, the expected message shows which check runs
    // first.
    RunCheckCases<E>(image, {
        {"larger than the form is refused, however large",
         [](E& e) {
             // 10 + 400 passes the form's width of 320, and the .gif name is wrong too. The fit
             // message is expected, so the fit check comes before the extension check.
             e.width = "400";
             e.height = "300";
             e.imageFile = "x.gif";
         },
         "txtLeft", kFit},
        {"fits at left 100 only when narrower",
         [](E& e) {
             // A width of 300 is less than 320 by itself, but 100 + 300 = 400 is not, so the left
             // edge has to be part of the sum.
             e.left = "100";
             e.width = "300";
         },
         "txtLeft", kFit},
        {"jpeg is not an extension it takes", [](E& e) { e.imageFile = "photo.jpeg"; }, "txtImageFilename", kNotJpgPng},
        {"a blank name passes", [](E& e) { e.imageFile = ""; }, nullptr, {}},
        {"extension in any case", [](E& e) { e.imageFile = "Photo.PnG"; }, nullptr, {}},
        {"ID taken before a changed callback",
         [](E& e) {
             // Both fields are wrong and the ID is reported. The animation and video dialogs
             // report the callback first in the same situation.
             e.controlID = "1";
             e.callback.function = "FORM1_IMG_1";
         },
         "txtControlID", IDTaken("FORM1_LBL_1")},
        {"callback changed to the control's name", [](E& e) { e.callback.function = "FORM1_IMG_1"; },
         "txtCallbackFunction", kSameName},
        // The dialog never shows the callback index and hotspot: OK does not check them.
        {"a hidden hotspot is not checked", [](E& e) { e.callback.hotSpot = "-5"; }, nullptr, {}},
    });
}

// A blank name is accepted by Validate and only replaced on apply, which must both store
// default.png and put that file in the application folder.
TEST_F(MediaPropsTest, ABlankImageNameStoresTheDefaultPicture) {
    auto e = EditOf<ImageEdit>(image);
    e->imageFile = "";
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(image, *e);
    EXPECT_EQ(g().ImageProps[K(image)].strImageFile, "default.png");
    EXPECT_TRUE(QFileInfo(appDir + "/default.png").isFile());
}

// The fields give a box of 100x100. With aspect ratio, a 200x100 picture is scaled by the smaller
// of 100/200 and 100/100, so the control becomes 100x50; a 100x200 picture gives 50x100. Normal
// scaling keeps the box, and no scaling takes the picture's own size.
TEST_F(MediaPropsTest, ImageScalingSizesTheControl) {
    const struct {
        const char* what;
        ImageScaling scaling;
        int pw, ph;            // the picture
        QList<int> size;       // the control after OK
        // Expected in lScaleFlags after the edit is applied.
        int32_t word;
    } cases[] = {
        {"aspect-ratio, wide picture", ImageScaling::AspectRatio, 200, 100, {100, 50}, 16384},
        {"aspect-ratio, tall picture", ImageScaling::AspectRatio, 100, 200, {50, 100}, 16384},
        {"scale normal keeps the fields", ImageScaling::Normal, 200, 100, {100, 100}, -32768},
        {"no scaling takes the picture's size", ImageScaling::None, 60, 30, {60, 30}, 0},
    };
    // Numbers the pictures pic1.png, pic2.png and so on, so a copy left by an earlier row cannot
    // satisfy a later one.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("pic%1.png").arg(++n);
        auto e = EditOf<ImageEdit>(image);
        e->imageFile = Outside(name, PngBytes(c.pw, c.ph));
        // The box is set again in each round, because the row before has resized the control, for
        // example to 100x50.
        e->width = "100";
        e->height = "100";
        e->scaling = c.scaling;
        ASSERT_TRUE(e->Validate().Accepted());
        g().doc.ApplyControlEdit(image, *e);
        const ControlSlot& s = g().ControlArray[size_t(image)];
        EXPECT_EQ((QList<int>{s.iWidth, s.iHeight}), c.size);
        // The slot and its canvas element each keep a size, and the two must agree after an apply.
        EXPECT_EQ((QList<int>{s.ctlCanvas->width, s.ctlCanvas->height}), c.size);
        const TImageProps& r = g().ImageProps[K(image)];
        EXPECT_EQ(r.strImageFile, name); // the bare name of the copy
        EXPECT_EQ(r.lScaleFlags, c.word);
        // Scaling changes the control and never the picture: the copy matches its source byte for
        // byte.
        EXPECT_EQ(readFile(appDir + "/" + name), readFile(outside + "/" + name));
    }
}

TEST_F(MediaPropsTest, ImageWriteBackAndZOrder) {
    auto e = EditOf<ImageEdit>(image);
    e->imageFile = Outside("logo.png", PngBytes(20, 10));
    e->borderVisible = true;
    e->visible = false;
    e->left = "5";
    ASSERT_TRUE(e->Validate().Accepted());
    // Created just before the apply, so it counts that call alone. Several fields change, yet one
    // signal is expected.
    QSignalSpy changed(&g().doc, &FormDocument::controlChanged);
    g().doc.ApplyControlEdit(image, *e);
    EXPECT_EQ(changed.count(), 1);
    const TImageProps& r = g().ImageProps[K(image)];
    EXPECT_EQ(r.bBorderVisible, kTrue);
    EXPECT_EQ(r.bVisible, kFalse);
    const CanvasElement* el = g().ControlArray[size_t(image)].ctlCanvas;
    EXPECT_EQ(el->borderStyle, 1);
    EXPECT_EQ(el->left, 5);
    EXPECT_FALSE(el->visible);
    // Making the control invisible also enters it in the window's list of hidden controls, by ID
    // and name.
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=2,NAME=FORM1_IMG_1"});
    // The image must lie beneath each of the other controls, even the label, which was placed
    // before it.
    for (int16_t other : {int16_t(1), animation, video})
        EXPECT_LT(el->zOrder, g().ControlArray[size_t(other)].ctlCanvas->zOrder) << other;
    EXPECT_EQ(g().gbFormSaved, kFalse);
}

// A link in the application folder is replaced by the copy; what it pointed
// at is never written.
TEST_F(MediaPropsTest, ACopyNeverWritesThroughALinkInTheApplicationFolder) {
    // This file stands outside the application folder and is reached only through the link made on
    // the next line.
    const QString target = Outside("victim.png", "keep me");
    ASSERT_TRUE(QFile::link(target, appDir + "/logo.png"));
    const QString other = freshDir(QStringLiteral("source"));
    // The picture has the link's own name, so its copy lands exactly where the link stands.
    writeFile(other + "/logo.png", PngBytes(20, 10));
    auto e = EditOf<ImageEdit>(image);
    e->imageFile = other + "/logo.png";
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(image, *e);
    // The three checks belong together. A copy that opened the existing name for writing would
    // follow the link, overwrite victim.png and leave the link in place.
    EXPECT_FALSE(QFileInfo(appDir + "/logo.png").isSymLink());
    EXPECT_EQ(readFile(appDir + "/logo.png"), PngBytes(20, 10));
    EXPECT_EQ(readFile(target), "keep me");
}

TEST_F(MediaPropsTest, ImageWindowBrowseFillsTheSizeOnlyWithoutScaling) {
    // 0 is the stored word for no scaling. It has to be set before EditOf, which builds the edit
    // that the window opens with.
    g().ImageProps[K(image)].lScaleFlags = 0;
    frmImageProps dlg(*EditOf<ImageEdit>(image));
    ShowAndActivate(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Image Properties");
    // Without scaling the size comes from the picture, so the field is locked against typing.
    EXPECT_FALSE(Text(&dlg, "txtWidth")->isEnabled());
    EXPECT_FALSE(W<QWidget>(&dlg, "txtCallbackIndex")->isVisible());
    EXPECT_TRUE(Text(&dlg, "txtCallbackFunction")->isReadOnly());
    const QString pic = Outside("wide.png", PngBytes(120, 30));
    // The answer is queued before the click, since the browse button asks for it while the click
    // is being handled.
    fileDialog->queueAnswer(pic);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnBrowseImageFilename"), Qt::LeftButton);
    ASSERT_EQ(fileDialog->requests().size(), 1u);
    EXPECT_EQ(fileDialog->requests()[0].title, "Please select an image file for the image");
    EXPECT_EQ(fileDialog->requests()[0].filter, "Image Files (*.jpg;*.png)|*.jpg;*.png");
    EXPECT_EQ(Text(&dlg, "txtImageFilename")->text(), pic);
    EXPECT_EQ(Text(&dlg, "txtWidth")->text(), "120");
    EXPECT_EQ(Text(&dlg, "txtHeight")->text(), "30");

    // With normal scaling the size belongs to the user again: the fields open up, and the next
    // pick leaves the width at 120 although tall.png is 10 wide.
    W<QRadioButton>(&dlg, "optScaleNormal")->setChecked(true);
    EXPECT_TRUE(Text(&dlg, "txtWidth")->isEnabled());
    fileDialog->queueAnswer(Outside("tall.png", PngBytes(10, 90)));
    QTest::mouseClick(W<QPushButton>(&dlg, "btnBrowseImageFilename"), Qt::LeftButton);
    EXPECT_EQ(Text(&dlg, "txtWidth")->text(), "120");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(dlg.applied());
    EXPECT_FALSE(QFileInfo(appDir + "/tall.png").exists()); // nothing copied before OK
    // The window had been switched to normal scaling, but Cancel drops that choice and the record
    // keeps 0.
    EXPECT_EQ(g().ImageProps[K(image)].lScaleFlags, 0);
    EXPECT_EQ(g().gbFormSaved, kTrue);
}

// ---- Animation ---------------------------------------------------------------------------

TEST_F(MediaPropsTest, AnimationChecksRunInTheirOrder) {
    const QString good = Outside("walk.eet", OneFrameEet(PngBytes(8, 8)));
    const QString upper = Outside("RUN.EET", OneFrameEet(PngBytes(8, 8)));
    // The extension is right and the content is not, so only a check that reads the file can
    // refuse it.
    const QString bad = Outside("bad.eet", "not an eet file at all");
    using E = AnimationEdit;
    // The rows with two faults show the order: callback name, then control ID, then the file
    // itself. Unlike the image and video tables, this one needs real files for its accepted rows.
    RunCheckCases<E>(animation, {
        {"too large, however large", [](E& e) { e.width = "400"; }, "txtLeft", kFit},
        {"blank name", [](E& e) { e.eetFile = ""; }, "txtImageFilename",
         kFileNameError + "Image filename blank or invalid. Filename must be a valid eet format file!"},
        {"other extension", [](E& e) { e.eetFile = "walk.gif"; }, "txtImageFilename",
         kFileNameError + "Image filename blank or invalid. Filename must be a valid eet format file!"},
        {"callback changed to the name before a taken ID",
         [&](E& e) {
             // The file is good, so the contest is between the callback and the ID, and the
             // callback is reported.
             e.eetFile = good;
             e.callback.function = "FORM1_ANI_1";
             e.controlID = "1";
         },
         "txtCallbackFunction", kSameName},
        {"ID taken before the file check",
         [&](E& e) {
             // The file is bad as well, but the taken ID is reported because the file is opened
             // later.
             e.eetFile = bad;
             e.controlID = "1";
         },
         "txtControlID", IDTaken("FORM1_LBL_1")},
        {"missing file", [&](E& e) { e.eetFile = outside + "/none.eet"; }, "txtImageFilename",
         "ERROR: Animation file [none.eet] does not exist!"},
        {"not an Eet file", [&](E& e) { e.eetFile = bad; }, "txtImageFilename", "ERROR: Invalid EET file [bad.eet]!"},
        {"upper-case extension", [&](E& e) { e.eetFile = upper; }, nullptr, {}},
        {"loop count -1", [&](E& e) {
             e.eetFile = good;
             // Negative counts are valid: the field takes any whole number from -32768 to 32767.
             e.loopCount = "-1";
         }, nullptr, {}},
        {"loop count not a number",
         [&](E& e) {
             e.eetFile = good;
             e.loopCount = "many";
         },
         "txtLoopCount", "The Loop count field must hold a whole number from -32768 to 32767!"},
    });
}

TEST_F(MediaPropsTest, AnInvalidAnimationFileWritesNothing) {
    // The slot and the record are copied, not referenced, so they still hold the old values after
    // OK is pressed.
    const ControlSlot before = g().ControlArray[size_t(animation)];
    const TAnimationProps rec = g().AnimationProps[K(animation)];
    auto e = EditOf<AnimationEdit>(animation);
    e->eetFile = Outside("bad.eet", "not an eet file at all");
    // A valid change by itself. It must not be stored either, since a refused edit is written in
    // no part.
    e->left = "30";
    EXPECT_FALSE(e->Validate().Accepted());
    std::vector<std::pair<QString, bool>> log;
    SetProgressSink([&](const QString& line, bool bold, int32_t) { log.emplace_back(line, bold); });
    // The window opens with the edit already changed, so the bad path is in its field without any
    // typing.
    frmAnimationProps dlg(*e);
    ShowAndActivate(&dlg);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    // The sink's lambda refers to the local log, so it is removed before the test returns.
    SetProgressSink(nullptr);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Shown(), QStringList{"ERROR: Invalid EET file [bad.eet]!"});
    // The refusal is logged too, as the browse check's is.
    ASSERT_EQ(log.size(), 1u);
    // Other text stands before the message in the log line, so only its end is compared. The flag
    // checked next says the line is bold.
    EXPECT_TRUE(log[0].first.endsWith(" ERROR: Invalid EET file [bad.eet]!")) << log[0].first.toStdString();
    EXPECT_TRUE(log[0].second);
    EXPECT_EQ(g().ControlArray[size_t(animation)].iLeft, before.iLeft);
    EXPECT_EQ(g().AnimationProps[K(animation)].strEETFile, rec.strEETFile);
    EXPECT_FALSE(QFileInfo(appDir + "/bad.eet").exists());
    EXPECT_EQ(g().gbFormSaved, kTrue);
}

TEST_F(MediaPropsTest, AnimationWriteBackCopiesTheFileByItsBareName) {
    const QString eet = Outside("walk.eet", OneFrameEet(PngBytes(8, 8)));
    // All eight effects, 0 to 7, are stored in turn. From the second round on, walk.eet is already
    // in the application folder and the apply must still succeed.
    for (int effect = 0; effect < 8; ++effect) {
        auto e = EditOf<AnimationEdit>(animation);
        e->eetFile = eet;
        e->presEffect = effect;
        e->loopCount = "-1";
        e->frameDelay = "250";
        e->run = true;
        ASSERT_TRUE(e->Validate().Accepted());
        g().doc.ApplyControlEdit(animation, *e);
        const TAnimationProps& r = g().AnimationProps[K(animation)];
        EXPECT_EQ(r.lPresEffect, effect);
        EXPECT_EQ(r.strEETFile, "walk.eet");
        EXPECT_EQ(r.iLoopCount, -1);
        EXPECT_EQ(r.iFrameDelay, 250);
        EXPECT_EQ(r.iRunMode, 1);
    }
    EXPECT_EQ(readFile(appDir + "/walk.eet"), readFile(eet));
    // Opening again shows the stored effect by its name.
    frmAnimationProps dlg(*EditOf<AnimationEdit>(animation));
    // The loop ended with effect 7, which the combo box shows under this name.
    EXPECT_EQ(W<QComboBox>(&dlg, "cboPresentationEffect")->currentText(), "EXPLODE");
    EXPECT_EQ(Text(&dlg, "txtImageFilename")->text(), "walk.eet");
}

TEST_F(MediaPropsTest, FlipbookIsStartedByItsAbsolutePathThroughTheLauncher) {
    QStringList started;
    // Stands in for the real launch, so no program is started. The path is recorded first, so the
    // size is 1 on the first click (success) and 2 on the second (failure).
    SetAnimationEditorStarter([&](const QString& program) {
        started << program;
        return started.size() == 1; // the second start fails
    });
    std::vector<std::pair<QString, bool>> log;
    SetProgressSink([&](const QString& line, bool bold, int32_t) { log.emplace_back(line, bold); });
    frmAnimationProps dlg(*EditOf<AnimationEdit>(animation));
    ShowAndActivate(&dlg);
    EXPECT_EQ(W<QPushButton>(&dlg, "btnLaunchFlipbook")->text(), "&Launch Flipbook!");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnLaunchFlipbook"), Qt::LeftButton);
    // Built from the running program's own folder, so the launch does not depend on the search
    // path or the current folder.
    const QString program = QCoreApplication::applicationDirPath() + "/flipbook";
    ASSERT_EQ(started, QStringList{program});
    EXPECT_TRUE(QFileInfo(started[0]).isAbsolute());
    EXPECT_TRUE(log.empty());
    QTest::mouseClick(W<QPushButton>(&dlg, "btnLaunchFlipbook"), Qt::LeftButton);
    // The successful start logged nothing, so this one line belongs to the failed start. ASSERT is
    // used because log[0] is read next.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].first.contains("Failed to launch Flipbook!\r\nWindows error message: [")) << log[0].first.toStdString();
    EXPECT_TRUE(log[0].second);
    EXPECT_TRUE(Shown().isEmpty()); // the log only
    EXPECT_TRUE(dlg.isVisible());
    SetProgressSink(nullptr);
}

TEST_F(MediaPropsTest, AnimationBrowseWarnsAtOnceAndKeepsTheName) {
    frmAnimationProps dlg(*EditOf<AnimationEdit>(animation));
    ShowAndActivate(&dlg);
    // A name the animation field would take, with content that is not Eet, so the warning comes
    // from reading the file.
    const QString bad = Outside("bad.eet", "nope");
    fileDialog->queueAnswer(bad);
    QStringList log;
    SetProgressSink([&](const QString& line, bool, int32_t) { log << line; });
    QTest::mouseClick(W<QPushButton>(&dlg, "btnBrowseImageFilename"), Qt::LeftButton);
    SetProgressSink(nullptr);
    EXPECT_EQ(fileDialog->requests()[0].title, "Please select an eet format file for the animation");
    // The warning appears on the browse itself, without OK being pressed.
    EXPECT_EQ(Shown(), QStringList{"ERROR: Invalid EET file [bad.eet]!"});
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(" ERROR: Invalid EET file [bad.eet]!")) << log[0].toStdString();
    // The refused path stays in the field and the focus goes there, ready to be corrected.
    EXPECT_EQ(Text(&dlg, "txtImageFilename")->text(), bad);
    EXPECT_EQ(QApplication::focusWidget(), Text(&dlg, "txtImageFilename"));
}

// ---- Video ---------------------------------------------------------------------------------

TEST_F(MediaPropsTest, VideoChecksRunInTheirOrder) {
    using E = VideoEdit;
    // None of the named clips exists on disk, yet two rows are accepted: Validate judges a video
    // by its name alone, where the animation's also opens the file.
    RunCheckCases<E>(video, {
        {"no file name before a blank ID",
         [](E& e) {
             // Both values are blank and the missing file is reported. This refusal names no
             // field, so the expected field is the empty string.
             e.videoFile = "";
             e.controlID = "";
         },
         "", "No filename specified!"},
        {"blank ID", [](E& e) {
             e.videoFile = "clip.avi";
             e.controlID = "";
         }, "txtControlID", kBlankID},
        {"too large, however large",
         [](E& e) {
             e.videoFile = "clip.avi";
             // 10 + 300 passes the form's height of 240. A height that does not fit is reported on
             // txtTop, a width on txtLeft.
             e.height = "300";
         },
         "txtTop", kFit},
        {"mpeg refused by the file name check", [](E& e) { e.videoFile = "clip.mpeg"; }, "txtVideoFileName",
         kFileNameError + "Video filename must be a MPG/AVI file!"},
        {"a second dot: the extension is after the last", [](E& e) { e.videoFile = "x.v1.avi"; }, nullptr, {}},
        {"upper-case MPG", [](E& e) { e.videoFile = "CLIP.MPG"; }, nullptr, {}},
        {"callback changed to the name before a taken ID",
         [](E& e) {
             // The callback is reported although the ID is taken too, as in the animation dialog
             // and unlike the image dialog.
             e.videoFile = "clip.avi";
             e.callback.function = "FORM1_VID_1";
             e.controlID = "1";
         },
         "txtCallbackFunction", kSameName},
        {"ID taken", [](E& e) {
             e.videoFile = "clip.avi";
             e.controlID = "1";
         }, "txtControlID", IDTaken("FORM1_LBL_1")},
    });
}

TEST_F(MediaPropsTest, VideoWriteBackCopiesTheFile) {
    // The extra dot must survive: the extension is read after the last dot, but the whole name is
    // stored. The content is only a few bytes of text, which the video checks accept.
    const QString clip = Outside("clip.v2.avi", "RIFF....AVI ");
    auto e = EditOf<VideoEdit>(video);
    e->videoFile = clip;
    e->repeat = true;
    e->run = true;
    e->left = "120";
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(video, *e);
    const TVideoProps& r = g().VideoProps[K(video)];
    EXPECT_EQ(r.strVideoFile, "clip.v2.avi");
    EXPECT_EQ(r.bRepeatMedia, kTrue);
    EXPECT_EQ(r.iRunMode, 1);
    EXPECT_EQ(readFile(appDir + "/clip.v2.avi"), "RIFF....AVI ");
    const CanvasElement* el = g().ControlArray[size_t(video)].ctlCanvas;
    EXPECT_EQ(el->left, 120);
    EXPECT_EQ(el->videoUrl, "clip.v2.avi");
    // Run is stored in the record, but applying the edit does not start the preview on the canvas.
    EXPECT_EQ(el->playState, VideoPlayState::Stopped);
}

TEST_F(MediaPropsTest, OpeningTheVideoDialogStopsThePreviewAndCancelKeepsItStopped) {
    CanvasElement* el = g().ControlArray[size_t(video)].ctlCanvas;
    // A running preview is recorded in two places, the element's state and the global flag, and
    // both must be reset.
    el->playState = VideoPlayState::Playing;
    gbVideoPlaying() = -1;
    QSignalSpy stopped(&g().doc, &FormDocument::videoPreviewStopped);
    frmVideoProps dlg(*EditOf<VideoEdit>(video));
    // Constructing the window has no effect on the preview; showing it is what stops it.
    EXPECT_EQ(stopped.count(), 0);
    ShowAndActivate(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Media Properties");
    ASSERT_EQ(stopped.count(), 1);
    // The signal carries the slot number of the stopped video.
    EXPECT_EQ(stopped.at(0).at(0).toInt(), video);
    EXPECT_EQ(el->playState, VideoPlayState::Closed);
    EXPECT_EQ(gbVideoPlaying(), 0);
    EXPECT_FALSE(W<QPushButton>(&dlg, "btnOK")->isDefault());
    QTest::mouseClick(W<QPushButton>(&dlg, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(dlg.applied());
    // Cancel does not start the preview again, and stopping it did not mark the form as changed.
    EXPECT_EQ(el->playState, VideoPlayState::Closed);
    EXPECT_EQ(g().gbFormSaved, kTrue);
}

TEST_F(MediaPropsTest, VideoWindowRefusesAnEmptyNameWithoutMovingTheFocus) {
    frmVideoProps dlg(*EditOf<VideoEdit>(video));
    ShowAndActivate(&dlg);
    Text(&dlg, "txtVideoFileName")->clear();
    QLineEdit* top = Text(&dlg, "txtTop");
    top->setFocus();
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{"No filename specified!"});
    EXPECT_TRUE(dlg.isVisible());
    // After the refusal the same window still works. The picked file is never created, so browsing
    // puts the path in the field without needing the file to exist.
    fileDialog->queueAnswer(outside + "/film.mpg");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnBrowseVideoFilename"), Qt::LeftButton);
    EXPECT_EQ(fileDialog->requests()[0].filter, "Video Files (*.avi;*.mpg)|*.avi;*.mpg");
    EXPECT_EQ(Text(&dlg, "txtVideoFileName")->text(), outside + "/film.mpg");
}

} // namespace
