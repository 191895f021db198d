// The canvas with real mouse events, one gesture each: placing, the lasso
// and the toolbar, dragging, resizing, a line's end and a right-click into
// a property dialog. The example application's MAIN form (800 x 480).
#include "designer/canvas/frmMain.h"
#include "designer/controls/FormEdits.h"
#include "designer/controls/PropertyDialogs.h"
#include "designer/core/AnimationEditorLauncher.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"
#include "designer/core/modValidation.h"
#include "designer/files/modAppCommands.h"
#include "designer/files/modFormSave.h"
#include "designer/dialogs/PropertyDialogWindows.h"
#include "platform/FileDialogService.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;

namespace {

class CanvasMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::ResetDesignerWindow();
        auto rec = std::make_unique<RecordingPropertyDialogs>();
        dialogs = rec.get();
        setPropertyDialogs(std::move(rec));
        dir = pwtest::CopyDemo();
        w = std::make_unique<frmMain>();
        OpenApplicationFile(dir + QStringLiteral("/DEMO.APP"));
        w->RefreshFromModel();
        w->show();
        ASSERT_EQ(g().settings.gbSnapToGrid(), kTrue);
        ASSERT_EQ(g().settings.giGridSize(), 4);
    }
    void TearDown() override {
        w.reset();
        platform::DeleteSetting(kSettingsAppName, kSettingsSection);
    }
    void Send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, at, w->picCanvas->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(w->picCanvas, &e);
    }
    void Drag(QPointF from, QPointF to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, mods);
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, mods);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Click(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        Send(QEvent::MouseButtonPress, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    QList<int> Rect(int slot) {
        const ControlSlot& c = g().ControlArray[size_t(slot)];
        return {c.iLeft, c.iTop, c.iWidth, c.iHeight};
    }
    QImage Canvas() { return w->picCanvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    std::unique_ptr<frmMain> w;
    RecordingPropertyDialogs* dialogs = nullptr;
    QString dir;
};

TEST_F(CanvasMouseTest, PlacingALabelWithTheBand) {
    QTest::mousePress(w->toolButtons.at(QStringLiteral("btnLabel")), Qt::LeftButton);
    Drag({301, 341}, {361, 371});
    ASSERT_TRUE(g().ControlArray[18].bInUse);
    EXPECT_EQ(g().ControlArray[18].ctlType, CTL_LABEL);
    EXPECT_EQ(Rect(18), (QList<int>{300, 340, 60, 32}));
    EXPECT_EQ(g().gbFormSaved, kFalse);
    EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("<default>"));
    EXPECT_EQ(w->lblDebug->text(), QStringLiteral("Left,Top = [300,340]  Width,Height = [60,32]"));
    // Its handles are drawn: box 4 at (359, 371).
    EXPECT_EQ(Canvas().pixel(361, 373), qRgb(0, 255, 0));
}

// A hardware keypad placed with the band becomes the current control
// without sizing handles: nothing green around the band.
TEST_F(CanvasMouseTest, APlacedHardKeypadShowsNoHandles) {
    Click({8, 8}); // the form's own hardware keypad goes first
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    ASSERT_FALSE(g().ControlArray[17].bInUse);
    QTest::mousePress(w->toolButtons.at(QStringLiteral("btnHardKeyPad")), Qt::LeftButton);
    Drag({301, 341}, {361, 371});
    ASSERT_TRUE(g().ControlArray[17].bInUse);
    EXPECT_EQ(g().ControlArray[17].ctlType, CTL_HARDKEYPAD);
    EXPECT_EQ(g().sel.current(), 17);
    EXPECT_FALSE(g().sel.handlesShown());
    const QImage img = Canvas();
    int green = 0;
    for (int y = 325; y < 390; ++y)
        for (int x = 285; x < 380; ++x) green += img.pixel(x, y) == qRgb(0, 255, 0);
    EXPECT_EQ(green, 0);
}

// A video placed with the band on the snapping 4-pixel grid: its left and
// top go down to 16-pixel multiples (301, 341 give 288, 336), its end corner
// from the multiple of 16 below it up by grid steps (421 = 416 + 5, more
// than half a step: 420).
TEST_F(CanvasMouseTest, APlacedVideoLiesOn16PixelMultiples) {
    Click({600, 440}); // the form's own video goes first
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    ASSERT_FALSE(g().ControlArray[16].bInUse);
    QTest::mousePress(w->toolButtons.at(QStringLiteral("btnVideo")), Qt::LeftButton);
    Drag({301, 341}, {421, 421});
    ASSERT_TRUE(g().ControlArray[16].bInUse);
    EXPECT_EQ(g().ControlArray[16].ctlType, CTL_VIDEO);
    EXPECT_EQ(Rect(16), (QList<int>{288, 336, 132, 84}));
}

TEST_F(CanvasMouseTest, SaveFormLeavesTheSelectedControlForDelete) {
    Click({20, 20}); // "Welcome"
    ASSERT_EQ(g().giCurrControlIndex, 1);
    ASSERT_TRUE(g().sel.handlesShown());
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    EXPECT_EQ(g().gbFormSaved, kTrue);
    EXPECT_EQ(g().giCurrControlIndex, 1);
    EXPECT_TRUE(g().sel.handlesShown());
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    EXPECT_FALSE(g().ControlArray[1].bInUse);
    ASSERT_EQ(g().ControlArray[17].ctlType, CTL_HARDKEYPAD);
    EXPECT_TRUE(g().ControlArray[17].bInUse);
}

// A keypad hidden through its dialog leaves the canvas, also once the form
// is read again, and a right-click there reaches the form, not the keypad.
TEST_F(CanvasMouseTest, AHiddenKeypadIsNeitherDrawnNorHit) {
    auto open = [&](int row) {
        w->lstForms->setCurrentRow(row);
        QTest::mouseClick(w->btnModifyForm, Qt::LeftButton);
        ASSERT_EQ(g().giCurrFormIndex, row + 1);
    };
    open(1); // PINPAD: the keypad at (150, 40), 148 x 132, over back.png
    ASSERT_EQ(g().ControlArray[2].ctlType, CTL_KEYPAD);
    const QImage back = QImage(dir + "/back.png").convertToFormat(QImage::Format_RGB32);
    const QImage pad = QImage(dir + "/keypad_numeric_normal.png").convertToFormat(QImage::Format_RGB32);
    const QPoint at(221, 101);
    ASSERT_NE(back.pixel(at), pad.pixel(at - QPoint(150, 40)));
    EXPECT_EQ(Canvas().pixel(at), pad.pixel(at - QPoint(150, 40)));

    Click(at, Qt::RightButton);
    ASSERT_EQ(dialogs->edits.size(), 1u);
    ASSERT_EQ(dialogs->edits[0]->ctlType, CTL_KEYPAD);
    dialogs->edits[0]->visible = false;
    g().doc.ApplyControlEdit(2, *dialogs->edits[0]);
    EXPECT_EQ(g().win.lstHiddenCtls().size(), 1);
    EXPECT_FALSE(g().sel.handlesShown());
    EXPECT_EQ(Canvas().pixel(at), back.pixel(at));

    // (the example's label reaches under the keypad's text box: the save asks)
    pwtest::messages().queueAnswer(platform::vbYes);
    QTest::mouseClick(w->btnSave, Qt::LeftButton);
    ASSERT_EQ(g().gbFormSaved, kTrue);
    open(0);
    open(1);
    EXPECT_EQ(w->lstHiddenCtls->count(), 1);
    EXPECT_EQ(Canvas().pixel(at), back.pixel(at));
    bool formProps = false;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        formProps = d && d->objectName() == QLatin1String("frmFormProps");
        if (d) d->close();
    });
    Click(at, Qt::RightButton);
    EXPECT_TRUE(formProps);
    EXPECT_EQ(dialogs->edits.size(), 1u);
}

TEST_F(CanvasMouseTest, LassoSelectsAndTheToolbarGivesTheSameWidth) {
    EXPECT_FALSE(w->alignButtons.at(QStringLiteral("MakeSameWidth"))->isEnabled());
    Drag({320, 140}, {790, 270});
    EXPECT_EQ(g().sel.members(), (std::vector<int16_t>{10, 11}));
    EXPECT_TRUE(w->alignButtons.at(QStringLiteral("MakeSameWidth"))->isEnabled());
    // The members' marks are blue.
    EXPECT_EQ(Canvas().pixel(328, 147), qRgb(0, 0, 255));
    w->alignButtons.at(QStringLiteral("MakeSameWidth"))->trigger();
    EXPECT_EQ(Rect(11), (QList<int>{550, 150, 200, 110}));
    EXPECT_EQ(g().sel.count(), 0);
    EXPECT_FALSE(w->alignButtons.at(QStringLiteral("MakeSameWidth"))->isEnabled());
}

TEST_F(CanvasMouseTest, DraggingALabelToEmptyCanvasSnapsIt) {
    g().gbFormSaved = kTrue;
    Drag({20, 20}, {320, 345});
    EXPECT_EQ(Rect(1), (QList<int>{308, 332, 300, 30}));
    EXPECT_EQ(g().gbFormSaved, kFalse);
    EXPECT_EQ(g().giCurrControlIndex, 1);
    // Drawn at its new place; the old place shows the white form again.
    const QImage img = Canvas();
    auto inked = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += img.pixel(x, y) != qRgb(255, 255, 255);
        return n;
    };
    // (the demo's hard keypad button covers the canvas's top-left 16 pixels)
    EXPECT_EQ(inked(QRect(16, 10, 294, 30)), 0);
    EXPECT_GT(inked(QRect(308, 332, 300, 30)), 0);
}

TEST_F(CanvasMouseTest, ResizingABoxByItsCorner) {
    Click({380, 110});
    ASSERT_TRUE(g().sel.handlesShown());
    ASSERT_EQ(g().giCurrControlIndex, 6);
    Drag({431, 131}, {451, 141});
    // Snapped, all four values: the left and top go down to the grid too.
    EXPECT_EQ(Rect(6), (QList<int>{328, 88, 120, 52}));
    EXPECT_EQ(Canvas().pixel(445, 138), qRgb(0, 0, 0));
}

TEST_F(CanvasMouseTest, DraggingALineByItsFirstEnd) {
    Click({400, 70});
    ASSERT_EQ(g().giCurrControlIndex, 3);
    EXPECT_EQ(Rect(3), (QList<int>{10, 70, 790, 70}));  // a click stores nothing new
    Drag({10, 70}, {20, 100});
    // Snapped, all four values.
    EXPECT_EQ(Rect(3), (QList<int>{20, 100, 788, 68}));
}

TEST_F(CanvasMouseTest, RightClickOpensThePropertiesThroughTheDialogService) {
    Click({20, 20}, Qt::RightButton);
    ASSERT_EQ(dialogs->edits.size(), 1u);
    EXPECT_EQ(dialogs->edits[0]->ctlType, CTL_LABEL);
    EXPECT_EQ(g().giCurrControlIndex, 1);
    // On the bare canvas: the form's own properties window, colour
    // preselected; a colour chosen there and confirmed repaints the form.
    SetColorChooser([](int32_t, bool, std::array<int32_t, 16>&) { return int32_t(0x0000FF); });
    bool rgb = false;
    QString model;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d->objectName() != QLatin1String("frmFormProps")) return;
        rgb = d->findChild<QRadioButton*>(QStringLiteral("optRGBColor"))->isChecked();
        model = d->findChild<QComboBox*>(QStringLiteral("cboFormType"))->currentText();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnChooseColor")), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        if (d->isVisible()) d->close();
    });
    g().gbFormSaved = kTrue;
    Click({450, 440}, Qt::RightButton);
    SetColorChooser(nullptr);
    EXPECT_TRUE(rgb);
    EXPECT_EQ(model, QStringLiteral("JQ620"));
    EXPECT_EQ(dialogs->edits.size(), 1u);  // the form's window is not a control dialog
    const FormEntry& f = g().gApp.Forms[size_t(g().giCurrFormIndex)];
    EXPECT_EQ(f.BackgroundType, 1);
    EXPECT_EQ(f.BackgroundValue.trimmed(), QStringLiteral("255"));
    EXPECT_EQ(g().gbFormSaved, kFalse);
    EXPECT_EQ(Canvas().pixel(450, 440), qRgb(255, 0, 0));
}

// The animation's window, opened by a right-click, starts Flipbook once per
// press of "Launch Flipbook!" (a click, the space bar); closing the window
// and leaving the designer start nothing.
TEST_F(CanvasMouseTest, FlipbookStartsOncePerPressAndNeverOnExit) {
    int16_t animation = 0;
    for (int16_t i = 1; i <= 100; ++i)
        if (g().ControlArray[size_t(i)].bInUse && g().ControlArray[size_t(i)].ctlType == CTL_ANIMATION) animation = i;
    ASSERT_NE(animation, 0);
    const ControlSlot& c = g().ControlArray[size_t(animation)];
    const QPointF inside(c.iLeft + c.iWidth / 2, c.iTop + c.iHeight / 2);
    QStringList started;
    SetAnimationEditorStarter([&](const QString& program) {
        started << program;
        return true;
    });
    InstallPropertyDialogWindows();
    auto open = [&](const std::function<void(QWidget*)>& drive) {
        bool seen = false;
        QObject call;
        QTimer::singleShot(0, &call, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d->objectName() != QLatin1String("frmAnimationProps")) return;
            seen = true;
            drive(d);
            if (d->isVisible()) d->close();
        });
        Click(inside, Qt::RightButton);
        EXPECT_TRUE(seen);
    };
    const QString flipbook = QCoreApplication::applicationDirPath() + "/flipbook";
    open([&](QWidget* d) {
        auto* launch = d->findChild<QPushButton*>(QStringLiteral("btnLaunchFlipbook"));
        QTest::mouseClick(launch, Qt::LeftButton);
        EXPECT_EQ(started, QStringList{flipbook});
        QTest::keyClick(launch, Qt::Key_Space);
        EXPECT_EQ(started, (QStringList{flipbook, flipbook}));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    open([&](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
    pwtest::messages().queueAnswer(platform::vbNo);
    w->item("mnuExit")->trigger();
    EXPECT_FALSE(w->isVisible());
    w.reset();
    QApplication::processEvents();
    EXPECT_EQ(started.size(), 2);
    SetAnimationEditorStarter(nullptr);
    setPropertyDialogs(std::make_unique<RecordingPropertyDialogs>());
}

TEST_F(CanvasMouseTest, PointingAtAControlSetsTheCanvasTip) {
    Send(QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w->picCanvas->toolTip(), g().ControlArray[1].strName);
    Send(QEvent::MouseMove, {450, 440}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w->picCanvas->toolTip(), QString());
}

TEST_F(CanvasMouseTest, ANewButtonShowsItsRaisedEdgeAtOnce) {
    for (const char* tool : {"btnButton", "btnFnKeyBtn"}) {
        SCOPED_TRACE(tool);
        QTest::mousePress(w->toolButtons.at(QLatin1String(tool)), Qt::LeftButton);
        Drag({301, 341}, {361, 371});
        const int16_t slot = g().giCurrControlIndex;
        ASSERT_GT(slot, 0);
        ASSERT_EQ(Rect(slot), (QList<int>{300, 340, 60, 32}));
        const QImage img = Canvas();
        EXPECT_EQ(img.pixel(310, 371), qRgb(64, 64, 64));   // bottom
        EXPECT_EQ(img.pixel(359, 350), qRgb(64, 64, 64));   // right
        EXPECT_EQ(img.pixel(310, 370), qRgb(128, 128, 128));
        g().giCurrControlIndex = slot;
        ASSERT_TRUE(bDeleteControl());
    }
}

TEST_F(CanvasMouseTest, TheVideoButtonsShowPictures) {
    Click({600, 440});
    ASSERT_TRUE(w->fraVideoControls->isVisible());
    for (QPushButton* b : {w->btnVideoGotoFirst, w->btnVideoPlayPause, w->btnVideoStop, w->btnVideoGotoLast}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->text(), QString());
    }
}

// A video played on MAIN, then another form opened: the player lets go of
// the clip and its picture is no longer laid over the canvas; the preview
// shows the play face with its timer stopped.
TEST_F(CanvasMouseTest, AnotherFormClearsAPlayedVideo) {
    pwtest::writeFile(dir + QStringLiteral("/clip.wav"), pwtest::wavOfMs(3000));
    Click({600, 440});
    ASSERT_EQ(g().ControlArray[size_t(g().giCurrControlIndex)].ctlType, CTL_VIDEO);
    g().VideoProps[1].strVideoFile = QStringLiteral("clip.wav");
    QTest::mouseClick(w->btnVideoPlayPause, Qt::LeftButton);
    ASSERT_TRUE(w->videoPreview().playing());
    auto* picture = w->picCanvas->findChild<QWidget*>(QStringLiteral("VideoTemplate"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());

    g().gbFormSaved = kTrue;
    w->lstForms->setCurrentRow(2);
    QTest::mouseClick(w->btnModifyForm, Qt::LeftButton);
    ASSERT_EQ(g().giCurrFormIndex, 3);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(w->videoPreview().playing());
    EXPECT_FALSE(w->videoPreview().timerEnabled());
    EXPECT_EQ(w->videoPreview().face(), VideoPreview::Face::Play);
}

TEST_F(CanvasMouseTest, TheHardKeypadButtonIsRightClickedAndDeleted) {
    ASSERT_EQ(g().ControlArray[17].ctlType, CTL_HARDKEYPAD);
    // A raised button in the canvas's top-left corner, over the title label.
    QImage img = Canvas();
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));    // light edge
    EXPECT_EQ(img.pixel(15, 8), qRgb(64, 64, 64));      // dark right edge
    EXPECT_EQ(img.pixel(8, 15), qRgb(64, 64, 64));      // dark bottom edge
    EXPECT_EQ(img.pixel(4, 3), qRgb(64, 64, 64));       // keys of its face
    EXPECT_EQ(img.pixel(9, 12), qRgb(64, 64, 64));
    EXPECT_EQ(img.pixel(5, 3), qRgb(240, 240, 240));    // and the gap between
    Click({8, 8}, Qt::RightButton);
    ASSERT_EQ(dialogs->edits.size(), 1u);
    EXPECT_EQ(dialogs->edits[0]->ctlType, CTL_HARDKEYPAD);
    EXPECT_EQ(dialogs->edits[0]->slot, 17);
    // Clicked, then deleted with the Delete button: gone from the table and
    // from the canvas, which shows the label beneath again.
    Click({8, 8});
    EXPECT_EQ(g().giCurrControlIndex, 17);
    ASSERT_TRUE(w->btnDelete->isEnabled());
    QTest::mouseClick(w->btnDelete, Qt::LeftButton);
    EXPECT_FALSE(g().ControlArray[17].bInUse);
    EXPECT_FALSE(w->btnDelete->isEnabled());
    img = Canvas();
    EXPECT_NE(img.pixel(15, 8), qRgb(64, 64, 64));
    Click({12, 12}, Qt::RightButton);
    ASSERT_EQ(dialogs->edits.size(), 2u);
    EXPECT_EQ(dialogs->edits[1]->slot, 1);
}

} // namespace
