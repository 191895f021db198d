// The designer's main window, headless with real widgets and events: start-up
// without an application, opening the example application, the canvas as
// drawn (pixels fixed by the form sources), the toolbox, grid, lock, the
// hidden-controls list and closing with an unsaved form.
#include "designer/canvas/frmMain.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/ProgressPacer.h"
#include "designer/core/modSettings.h"
#include "designer/files/modAppCommands.h"
#include "designer/files/modFormSave.h"
#include "platform/FileDialogService.h"
#include "platform/ProcessRunner.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace pw;

namespace {

using pwtest::CopyDemo;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::ResetDesignerWindow();
        dialogs_ = new platform::ScriptedFileDialogService();
        platform::setFileDialogService(std::unique_ptr<platform::FileDialogService>(dialogs_));
    }
    void TearDown() override {
        platform::setFileDialogService(nullptr);
        platform::DeleteSetting(kSettingsAppName, kSettingsSection);
    }
    std::unique_ptr<frmMain> OpenDemo() {
        auto w = std::make_unique<frmMain>();
        demo_ = CopyDemo();
        OpenApplicationFile(demo_ + QStringLiteral("/DEMO.APP"));
        w->RefreshFromModel();
        return w;
    }
    // The Jq6xx package's name and version, without which Generate asks for them.
    static void SetPackageTexts() {
        g().settings.SetJq6xxFormDeckPackageName(QStringLiteral("demo-formdeck"));
        g().settings.SetJq6xxFormDeckPackageVersion(QStringLiteral("1.0.0"));
    }
    QImage Canvas(frmMain& w) { return w.picCanvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    platform::ScriptedFileDialogService* dialogs_ = nullptr;
    QString demo_;
};

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

} // namespace

TEST_F(MainWindowTest, StartsWithoutApplicationAtTheLargestTerminal) {
    platform::SaveSetting(kSettingsAppName, kSettingsSection, QStringLiteral("GridSize"), QStringLiteral("0"));
    frmMain w;
    const DesignerState& s = g();
    EXPECT_EQ(s.gApp.TermType, 9);
    EXPECT_EQ(s.gApp.MaxWidth, 800);
    EXPECT_EQ(s.gApp.MaxHeight, 480);
    // One terminal pixel per screen pixel, edge lines included.
    EXPECT_EQ(w.picCanvas->size(), QSize(801, 481));
    EXPECT_EQ(s.settings.giGridSize(), 4);
    EXPECT_FALSE(s.settings.gstrDefFontName().isEmpty());
    EXPECT_EQ(s.settings.giDefFontSize(), 10);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Panelwright - (DESIGNER) - <No Application>"));
    EXPECT_FALSE(w.item("mnuAppSave")->isEnabled());
    EXPECT_FALSE(w.item("mnuGenerate")->isEnabled());
    EXPECT_FALSE(w.btnSave->isEnabled());
    EXPECT_FALSE(w.fraToolbox->isEnabled());  // no form open
    EXPECT_EQ(w.btnGrid->text(), QStringLiteral("Show &Grid"));
    EXPECT_FALSE(w.item("mnuShowGrid")->isChecked());
    EXPECT_TRUE(w.item("mnuSnapToGrid")->isChecked());
    EXPECT_EQ(w.fraToolbox->title(), QStringLiteral("TOOLBOX:"));
    EXPECT_EQ(w.fraAppForms->title(), QStringLiteral("APPLICATION FORMS:"));
    EXPECT_EQ(w.fraHiddenCtls->title(), QStringLiteral("HIDDEN CONTROLS:"));
    EXPECT_EQ(w.toolButtons.at(QStringLiteral("btnLabel"))->toolTip(), QStringLiteral("Click to select LABEL control"));
    EXPECT_FALSE(w.toolButtons.at(QStringLiteral("btnGroupBox"))->isVisibleTo(&w));
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

// Applications without forms opened one after another with File > Open
// Application: the application's default type is JQ410, JQ420, JQ430, JQ610
// or JQ620 when its file names that model and JQ440 for every other name
// (also the series name "JQ4xx" that a "BREVO 250" application is written
// with), and the empty canvas takes that type's screen size each time.
TEST_F(MainWindowTest, OpenedApplicationSizesTheCanvasForItsDefaultType) {
    frmMain w;
    const QString dir = pwtest::freshDir(QStringLiteral("types"));
    struct Case {
        const char* model; // line 4 of the file
        const char* size;  // lines 5 and 6: as the application was made
        int32_t type;
        QSize canvas; // the terminal's pixels and the edge lines
    };
    const Case cases[] = {
        {"JQ4xx", "MaxWidth=127\r\nMaxHeight=63", 3, {321, 235}}, // as "BREVO 250" writes it
        {"JQ620", "MaxWidth=800\r\nMaxHeight=480", 9, {801, 481}},
        {"JQ430", "MaxWidth=480\r\nMaxHeight=272", 6, {481, 273}},
        {"JQ4XX", "MaxWidth=320\r\nMaxHeight=234", 3, {321, 235}},
        {"JQ610", "MaxWidth=480\r\nMaxHeight=272", 8, {481, 273}},
        {"JQ410", "MaxWidth=320\r\nMaxHeight=240", 5, {321, 241}},
        {"JQ999", "MaxWidth=320\r\nMaxHeight=240", 3, {321, 235}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const QString file = dir + QStringLiteral("/APP%1.APP").arg(++n);
        pwtest::writeFile(file, QByteArray(";\r\n; Application project file generated by Panelwright tool. Do NOT "
                                           "edit by hand!\r\n;\r\nTermType=") +
                                    c.model + "\r\n" + c.size +
                                    "\r\nNumForms=0\r\n; Format: Form#=FormName;LockFlag;TermType\r\n");
        dialogs_->queueAnswer(file);
        w.item("mnuAppOpen")->trigger();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Panelwright - (DESIGNER) - APP%1.APP").arg(n));
        EXPECT_EQ(g().gApp.TermType, c.type);
        EXPECT_EQ(w.picCanvas->size(), c.canvas);
    }
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(MainWindowTest, OpeningTheExampleListsItsFormsAndOpensTheFirst) {
    auto w = OpenDemo();
    ASSERT_EQ(w->lstForms->count(), 3);
    EXPECT_EQ(w->lstForms->item(0)->text(), QStringLiteral("MAIN - JQ620"));
    EXPECT_EQ(w->lstForms->item(1)->text(), QStringLiteral("PINPAD - JQ430"));
    EXPECT_EQ(w->lstForms->item(2)->text(), QStringLiteral("DONE - JQ440"));
    EXPECT_EQ(w->lstForms->currentRow(), 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Panelwright - (DESIGNER) - DEMO.APP - MAIN.SCR"));
    EXPECT_TRUE(w->item("mnuAppSave")->isEnabled());
    EXPECT_TRUE(w->item("mnuGenerate")->isEnabled());
    EXPECT_EQ(GetNumControls(), 17);
    EXPECT_EQ(w->picCanvas->size(), QSize(801, 481));
    // Toolbox answers with a form open; the pointer shows armed.
    EXPECT_TRUE(w->fraToolbox->isEnabled());
    EXPECT_FALSE(w->toolButtons.at(QStringLiteral("btnDefault"))->isEnabled());
    EXPECT_TRUE(w->toolButtons.at(QStringLiteral("btnLabel"))->isEnabled());

    // Sorted by name: DONE, MAIN, PINPAD; the open form stays open.
    w->item("mnuSortFormsByName")->trigger();
    ASSERT_EQ(w->lstForms->count(), 3);
    EXPECT_EQ(w->lstForms->item(0)->text(), QStringLiteral("DONE - JQ440"));
    EXPECT_EQ(w->lstForms->item(1)->text(), QStringLiteral("MAIN - JQ620"));
    EXPECT_EQ(w->lstForms->item(2)->text(), QStringLiteral("PINPAD - JQ430"));
    EXPECT_EQ(w->lstForms->currentRow(), 1);
    EXPECT_EQ(g().giCurrFormIndex, 2);
    // Without the form type only the names are shown.
    w->item("mnuShowFormType")->trigger();
    EXPECT_EQ(w->lstForms->item(0)->text(), QStringLiteral("DONE"));
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(MainWindowTest, CanvasShowsTheFormsControlsBackgroundAndGrid) {
    auto w = OpenDemo();
    QImage img = Canvas(*w);
    ASSERT_EQ(img.size(), QSize(801, 481));
    // MAIN (800 x 480, white): the black box at (330, 90) 100 x 40.
    EXPECT_EQ(img.pixel(380, 110), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(330, 90), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(429, 129), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(430, 110), Rgb(255, 255, 255));
    // The black line from (10, 70) to (790, 70).
    EXPECT_EQ(img.pixel(400, 70), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(400, 71), Rgb(255, 255, 255));
    EXPECT_EQ(img.pixel(5, 70), Rgb(255, 255, 255));
    // The form's white background where nothing stands.
    EXPECT_EQ(img.pixel(450, 350), Rgb(255, 255, 255));

    // The grid: a dot at every 4 pixels up to and including 800 and 480.
    w->item("mnuShowGrid")->trigger();
    img = Canvas(*w);
    EXPECT_EQ(img.pixel(800, 480), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(448, 348), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(449, 348), Rgb(255, 255, 255));
    EXPECT_EQ(img.pixel(450, 350), Rgb(255, 255, 255));
    EXPECT_EQ(g().settings.gbShowGrid(), kTrue);
    // The button hides it without changing the setting.
    w->btnGrid->setText(QStringLiteral("Hide &Grid"));
    QTest::mouseClick(w->btnGrid, Qt::LeftButton);
    EXPECT_EQ(w->btnGrid->text(), QStringLiteral("Show &Grid"));
    EXPECT_EQ(Canvas(*w).pixel(448, 348), Rgb(255, 255, 255));
    EXPECT_EQ(g().settings.gbShowGrid(), kTrue);

    // PINPAD (480 x 272) has the picture back.png at its own size, one
    // picture pixel to a terminal pixel; the edge lines beyond it are white.
    w->lstForms->setCurrentRow(1);
    QTest::mouseClick(w->btnModifyForm, Qt::LeftButton);
    ASSERT_EQ(g().giCurrFormIndex, 2);
    w->item("mnuShowGrid")->trigger();  // no dots over the corners
    img = Canvas(*w);
    ASSERT_EQ(img.size(), QSize(481, 273));
    const QImage back = QImage(demo_ + QStringLiteral("/back.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(img.pixel(0, 0), back.pixel(0, 0));
    ASSERT_EQ(back.size(), QSize(480, 272));
    EXPECT_EQ(img.pixel(479, 271), back.pixel(479, 271));
    EXPECT_EQ(img.pixel(480, 272), Rgb(255, 255, 255));

    // DONE (JQ440, 320 x 234): background colour 15794175 is 0x00F0FFFF, so
    // red 255, green 255, blue 240; a black box of 300 x 4 at (10, 60).
    w->lstForms->setCurrentRow(2);
    QTest::mouseClick(w->btnModifyForm, Qt::LeftButton);
    img = Canvas(*w);
    ASSERT_EQ(img.size(), QSize(321, 235));
    EXPECT_EQ(img.pixel(5, 100), Rgb(255, 255, 240));
    EXPECT_EQ(img.pixel(10, 60), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(309, 63), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(309, 64), Rgb(255, 255, 240));
    // The label at (10, 10), 300 x 30: white back colour inside its black border.
    EXPECT_EQ(img.pixel(300, 35), Rgb(255, 255, 255));
    EXPECT_EQ(img.pixel(10, 10), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(309, 39), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(310, 40), Rgb(255, 255, 240));
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(MainWindowTest, MissingBackgroundPictureIsNamedOnceAndTheFormIsDrawn) {
    auto w = OpenDemo();
    QFile::remove(demo_ + QStringLiteral("/back.png"));
    w->lstForms->setCurrentRow(1);
    QTest::mouseClick(w->btnModifyForm, Qt::LeftButton);
    ASSERT_EQ(g().giCurrFormIndex, 2);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("File [back.png] does NOT exist!"));
    // Later repaints say nothing more, and nothing reaches the error report.
    QTest::mouseClick(w->btnGrid, Qt::LeftButton);
    QTest::mouseClick(w->btnGrid, Qt::LeftButton);
    w->item("mnuShowGrid")->trigger();
    EXPECT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(Canvas(*w).pixel(470, 260), Rgb(255, 255, 255));
}

TEST_F(MainWindowTest, ToolboxArmsStickyAndNonStickyTools) {
    auto w = OpenDemo();
    QToolButton* label = w->toolButtons.at(QStringLiteral("btnLabel"));
    QToolButton* box = w->toolButtons.at(QStringLiteral("btnBox"));
    QToolButton* pointer = w->toolButtons.at(QStringLiteral("btnDefault"));
    QTest::mousePress(label, Qt::LeftButton);
    EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("label"));
    EXPECT_EQ(g().glCurrCtlType, 1);
    EXPECT_FALSE(w->gbStickyTool);
    EXPECT_FALSE(label->isEnabled());
    EXPECT_TRUE(pointer->isEnabled());
    QTest::mousePress(box, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("box"));
    EXPECT_EQ(g().glCurrCtlType, 5);
    EXPECT_TRUE(w->gbStickyTool);
    EXPECT_TRUE(label->isEnabled());
    EXPECT_FALSE(box->isEnabled());
    QTest::mousePress(box->isEnabled() ? box : label, Qt::LeftButton);
    EXPECT_FALSE(w->gbStickyTool);
    QTest::mousePress(pointer, Qt::LeftButton);
    EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("<default>"));
    EXPECT_EQ(g().glCurrCtlType, 0);
    EXPECT_FALSE(pointer->isEnabled());
    // Closing the form disables the toolbox.
    QTest::mouseClick(w->btnClose, Qt::LeftButton);
    EXPECT_FALSE(w->fraToolbox->isEnabled());
}

TEST_F(MainWindowTest, LockTurnsHandlesRedAndIsSavedWithTheApplication) {
    auto w = OpenDemo();
    EXPECT_EQ(w->btnLockControls->text(), QStringLiteral("&Lock Controls"));
    EXPECT_EQ(w->picCanvas->sizingBoxColor(), QColor(0, 255, 0));
    QTest::mouseClick(w->btnLockControls, Qt::LeftButton);
    EXPECT_EQ(w->btnLockControls->text(), QStringLiteral("&Unlock Controls"));
    EXPECT_EQ(w->picCanvas->sizingBoxColor(), QColor(255, 0, 0));
    EXPECT_TRUE(g().win.gbControlsLocked());
    EXPECT_EQ(g().gApp.Forms[1].LockFlag, kTrue);
    EXPECT_EQ(g().gAppFileOrder.Forms[1].LockFlag, kTrue);
    // The handles of the box are drawn red.
    g().sel.ShowHandles(6);
    // Box 5, the middle of the top edge, lies at (379, 83.1), 6.5 by 6.9.
    EXPECT_EQ(Canvas(*w).pixel(381, 86), Rgb(255, 0, 0));
    w->item("mnuAppSave")->trigger();
    EXPECT_TRUE(pwtest::readFile(demo_ + QStringLiteral("/DEMO.APP")).contains("Form1=MAIN.SCR;1;"));
    QTest::mouseClick(w->btnLockControls, Qt::LeftButton);
    EXPECT_EQ(w->btnLockControls->text(), QStringLiteral("&Lock Controls"));
    EXPECT_EQ(w->picCanvas->sizingBoxColor(), QColor(0, 255, 0));
}

TEST_F(MainWindowTest, HiddenControlsAreListedAndShowAllShowsThem) {
    auto w = OpenDemo();
    // Hide the box (slot 6) and the image (slot 2) through their records.
    g().BoxProps[g().ControlArray[6].iPropIndex].bVisible = kFalse;
    g().ImageProps[g().ControlArray[2].iPropIndex].bVisible = kFalse;
    RedrawAllControls(true);
    w->RefreshFromModel();
    ASSERT_EQ(w->lstHiddenCtls->count(), 2);
    QStringList texts;
    for (int i = 0; i < 2; ++i) texts << w->lstHiddenCtls->item(i)->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("ID=6,NAME=MAIN_BOX_1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ID=2,NAME=MAIN_IMG_1")));
    EXPECT_EQ(Canvas(*w).pixel(380, 110), Rgb(255, 255, 255));

    QTest::mouseClick(w->btnShowAll, Qt::LeftButton);
    EXPECT_EQ(w->btnShowAll->text(), QStringLiteral("Hide Invisible Controls"));
    EXPECT_EQ(Canvas(*w).pixel(380, 110), Rgb(0, 0, 0));
    // The records still say hidden.
    EXPECT_EQ(g().BoxProps[g().ControlArray[6].iPropIndex].bVisible, kFalse);
    QTest::mouseClick(w->btnShowAll, Qt::LeftButton);
    EXPECT_EQ(w->btnShowAll->text(), QStringLiteral("Show All Controls"));
    EXPECT_EQ(Canvas(*w).pixel(380, 110), Rgb(255, 255, 255));

    // An activation (a property dialog closing) undoes Show all: the state,
    // the caption and the canvas together.
    QTest::mouseClick(w->btnShowAll, Qt::LeftButton);
    EXPECT_EQ(Canvas(*w).pixel(380, 110), Rgb(0, 0, 0));
    w->Form_Activate();
    EXPECT_FALSE(w->gbShowAllControls);
    EXPECT_EQ(w->btnShowAll->text(), QStringLiteral("Show All Controls"));
    EXPECT_EQ(Canvas(*w).pixel(380, 110), Rgb(255, 255, 255));

    // A left click on an entry selects its control.
    w->show();
    const auto found = w->lstHiddenCtls->findItems(QStringLiteral("ID=6,NAME=MAIN_BOX_1"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QListWidgetItem* it = found[0];
    const QRect r = w->lstHiddenCtls->visualItemRect(it);
    QTest::mouseClick(w->lstHiddenCtls->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(g().giCurrControlIndex, 6);
    EXPECT_TRUE(g().sel.handlesShown());
}

TEST_F(MainWindowTest, ClosingWithAnUnsavedFormAsksAndEachAnswerHolds) {
    struct Case {
        int answer;
        bool closes;
        bool saved;
    };
    for (const Case& c : {Case{platform::vbCancel, false, false}, Case{platform::vbNo, true, false},
                          Case{platform::vbYes, true, true}}) {
        SetUp();
        auto w = OpenDemo();
        w->show();
        const QByteArray before = pwtest::readFile(demo_ + QStringLiteral("/MAIN.SCR"));
        // An unsaved change: the box moved.
        g().ControlArray[6].iLeft = 332;
        g().gbFormSaved = kFalse;
        pwtest::messages().queueAnswer(c.answer);
        const bool closed = w->close();
        ASSERT_EQ(pwtest::messages().shown().size(), 1u) << c.answer;
        EXPECT_EQ(pwtest::messages().shown()[0].text,
                  QStringLiteral("Form [MAIN] not saved after modification!\r\nSave Form?"));
        EXPECT_EQ(closed, c.closes) << c.answer;
        EXPECT_EQ(w->isVisible(), !c.closes);
        const QByteArray after = pwtest::readFile(demo_ + QStringLiteral("/MAIN.SCR"));
        EXPECT_EQ(after != before, c.saved) << c.answer;
        if (c.saved) {
            EXPECT_TRUE(after.contains("\x1c" "332\x1c" "90\x1c"));
        }
        if (!c.closes) {
            EXPECT_EQ(g().gbFormSaved, kFalse);
            EXPECT_EQ(GetNumControls(), 17);
            pwtest::messages().queueAnswer(platform::vbNo);
            w->close();
        }
        TearDown();
    }
}

TEST_F(MainWindowTest, HelpWithoutItsFileWritesARedLogLine) {
    frmMain w;
    w.mnuHelpDoc_Click();
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_TRUE(w.rtxtProgress->toPlainText().contains(QStringLiteral("Failed to launch help documentation file [")));
    EXPECT_TRUE(w.rtxtProgress->toPlainText().contains(QStringLiteral("/Help/Designer/TOCFrame.html]")));
}

TEST_F(MainWindowTest, GenerateFromTheMenuWritesTheFormsAndReopensTheSelectedForm) {
    auto w = OpenDemo();
    SetPackageTexts();
    w->lstForms->setCurrentRow(1);
    QTest::mouseClick(w->btnModifyForm, Qt::LeftButton);
    ASSERT_EQ(g().giCurrFormIndex, 2);
    w->item("mnuGenerate")->trigger();
    for (const char* f : {"/MAIN.FRM", "/PINPAD.FRM", "/DONE.FRM", "/ctrlids.h", "/cb_fns.c"})
        EXPECT_TRUE(QFile::exists(demo_ + QLatin1String(f))) << f;
    // The selected form is open again, its controls on the canvas.
    EXPECT_EQ(g().giCurrFormIndex, 2);
    EXPECT_EQ(GetNumControls(), 2);
    EXPECT_EQ(w->picCanvas->size(), QSize(481, 273));
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->fraToolbox->isEnabled());
    for (const auto& m : pwtest::messages().shown()) ADD_FAILURE() << m.text.toStdString();
}

// Package texts from the settings that the command line would refuse (a
// character the control file has no byte for, a user no terminal has) stop
// Generate before anything is written: the refusal names the text, the form
// deck options open on its field, and Cancel there generates nothing.
TEST_F(MainWindowTest, GenerateRefusesStoredPackageTextsTheCommandLineRefuses) {
    struct Case {
        QString name, version, user;
        const char* field;
        QString message;
    };
    const QString rule =
        QStringLiteral("\r\nUse only the letters A to Z and a to z, the digits 0 to 9 and the characters . _ + -");
    const std::vector<Case> cases = {
        {QString::fromUtf8("shop\u03A9"), "1.0", "usr1", "txtPackageName",
         QString::fromUtf8("Invalid Jq6xx formdeck package name [shop\u03A9]!") + rule},
        {"shop", QString::fromUtf8("1.0\u20AC"), "usr1", "txtPackageVersion",
         QString::fromUtf8("Invalid Jq6xx formdeck package version [1.0\u20AC]!") + rule},
        {"shop", "1.0", "admin", "cmbPackageUser",
         QStringLiteral("Invalid Jq6xx formdeck package user [admin]!\r\nChoose a user from usr1 to usr16 or sys1 "
                        "to sys16.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        auto w = OpenDemo();
        const QStringList before = QDir(demo_).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        g().settings.SetGenerateZipFile(true);
        g().settings.SetGenerateJq6xxFormDeck(true);
        g().settings.SetJq6xxFormDeckPackageName(c.name);
        g().settings.SetJq6xxFormDeckPackageVersion(c.version);
        g().settings.SetJq6xxFormDeckPackageUser(c.user);
        pwtest::resetMessages();
        QString focused;
        bool asked = false;
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d->objectName() != QLatin1String("frmFormDeckOptions")) return;
            asked = true;
            if (QWidget* f = d->focusWidget()) {
                // An editable combo box gives the focus to its editor.
                focused =
                    f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget()->objectName() : f->objectName();
            }
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
            if (d->isVisible()) d->close();
        });
        w->item("mnuGenerate")->trigger();
        EXPECT_TRUE(asked);
        EXPECT_EQ(focused, QLatin1String(c.field));
        ASSERT_EQ(pwtest::messages().shown().size(), 2u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, c.message);
        EXPECT_EQ(pwtest::messages().shown()[1].text, QStringLiteral("Generate operation cancelled!"));
        EXPECT_EQ(QDir(demo_).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
        EXPECT_TRUE(w->isEnabled());
    }
}

// Generate reads every form, and each read tells the video frame that it may
// have changed; the play/pause face is the same throughout, so the button
// keeps the picture it has (loading it again for every form cost more than
// reading the form).
TEST_F(MainWindowTest, GenerateKeepsTheVideoFaceItShowsForEveryForm) {
    auto w = OpenDemo();
    SetPackageTexts();
    const qint64 face = w->btnVideoPlayPause->icon().cacheKey();
    ASSERT_FALSE(w->btnVideoPlayPause->icon().isNull());
    w->item("mnuGenerate")->trigger();
    ASSERT_TRUE(QFile::exists(demo_ + QStringLiteral("/DONE.FRM")));
    EXPECT_EQ(w->btnVideoPlayPause->icon().cacheKey(), face);
    for (const auto& m : pwtest::messages().shown()) ADD_FAILURE() << m.text.toStdString();
}

// While Generate runs, the progress caption lies over the canvas in its place
// and the canvas and the hidden-controls frame are hidden; afterwards the
// canvas is back and the caption gone.
TEST_F(MainWindowTest, GenerateShowsItsProgressCaptionOverTheCanvasWhileItRuns) {
    auto w = OpenDemo();
    SetPackageTexts();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* label = w->findChild<QLabel*>(QStringLiteral("lblGenerate"));
    ASSERT_NE(label, nullptr);
    const QRect canvas = w->picCanvas->geometry();
    // What the window shows each time the state changes while the caption is up.
    QStringList captions;
    QObject context;
    QObject::connect(&g().win, &MainWindowState::changed, &context, [&] {
        if (!label->isVisible()) return;
        if (captions.isEmpty() || captions.last() != label->text()) captions.append(label->text());
        EXPECT_EQ(label->geometry(), canvas);
        EXPECT_EQ(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        EXPECT_FALSE(w->picCanvas->isVisible());
        EXPECT_FALSE(w->picCanvas->isEnabled());
        EXPECT_FALSE(w->fraHiddenCtls->isVisible());
    });
    w->item("mnuGenerate")->trigger();
    const QString six = QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(captions, QStringList({six + QStringLiteral("GENERATING FORM 1/3 . . ."),
                                     six + QStringLiteral("GENERATING FORM 2/3 . . ."),
                                     six + QStringLiteral("GENERATING FORM 3/3 . . ."),
                                     QStringLiteral("\r\n\r\n\r\n\r\n\r\nWRITING FILES . . .")}));
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(w->picCanvas->isVisible());
    EXPECT_TRUE(w->picCanvas->isEnabled());
    EXPECT_TRUE(w->fraHiddenCtls->isVisible());
    for (const auto& m : pwtest::messages().shown()) ADD_FAILURE() << m.text.toStdString();
}

// Generate over many forms sets the caption for every form, but the window
// paints it (its events run) only at the first and the last form while the
// pacing clock stands still, and a new caption repaints the label alone,
// not the form list and buttons that its place reaches over here.
TEST_F(MainWindowTest, GeneratePaintsItsCaptionAtTheFirstAndLastFormWhileTheClockStandsStill) {
    auto w = OpenDemo();
    // Twelve forms of one source.
    QStringList app = {QStringLiteral(";"), QStringLiteral("; Many forms"), QStringLiteral(";"),
                       QStringLiteral("TermType=JQ620"), QStringLiteral("MaxWidth=800"),
                       QStringLiteral("MaxHeight=480"), QStringLiteral("NumForms=12"),
                       QStringLiteral("; Format: Form#=FormName;LockFlag;TermType")};
    for (int i = 1; i <= 12; ++i) {
        const QString name = QStringLiteral("D%1.SCR").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(QFile::copy(demo_ + QStringLiteral("/DONE.SCR"), demo_ + QLatin1Char('/') + name));
        app << QStringLiteral("Form%1=%2;0;JQ440").arg(i).arg(name);
    }
    {
        QFile f(demo_ + QStringLiteral("/MANY.APP"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((app.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }
    OpenApplicationFile(demo_ + QStringLiteral("/MANY.APP"));
    ASSERT_EQ(g().gApp.NumForms, 12);
    w->RefreshFromModel();
    SetPackageTexts();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QApplication::processEvents();
    auto* label = w->findChild<QLabel*>(QStringLiteral("lblGenerate"));
    ASSERT_NE(label, nullptr);

    ProgressPacer::SetClock([] { return qint64(1000); });
    struct RestoreClock {
        ~RestoreClock() { ProgressPacer::SetClock(nullptr); }
    } restoreClock;
    // The caption each time the label is painted, and how often a button
    // under its place is painted while it is shown.
    struct Paints : QObject {
        QLabel* label = nullptr;
        QWidget* button = nullptr;
        QStringList captions;
        int buttonPaints = 0;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() != QEvent::Paint) return false;
            if (o == label && (captions.isEmpty() || captions.last() != label->text())) captions << label->text();
            if (o == button && label->isVisible()) ++buttonPaints;
            return false;
        }
    } paints;
    paints.label = label;
    paints.button = w->btnAddForm;
    label->installEventFilter(&paints);
    w->btnAddForm->installEventFilter(&paints);
    // The caption as the window state has it, form after form.
    QStringList stateCaptions;
    QObject context;
    QObject::connect(&g().win, &MainWindowState::changed, &context, [&] {
        if (g().win.lblGenerateVisible() && (stateCaptions.isEmpty() || stateCaptions.last() != g().win.lblGenerate()))
            stateCaptions << g().win.lblGenerate();
    });

    w->item("mnuGenerate")->trigger();
    const QString six = QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n");
    EXPECT_EQ(paints.captions.join(QLatin1Char('|')).toStdString(),
              (six + QStringLiteral("GENERATING FORM 1/12 . . .|") + six + QStringLiteral("GENERATING FORM 12/12 . . ."))
                  .toStdString());
    // The state still names every form, in order.
    ASSERT_EQ(stateCaptions.size(), 13);
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(stateCaptions[i - 1], six + QStringLiteral("GENERATING FORM %1/12 . . .").arg(i));
    // The button is painted once, disabled, when the run begins.
    EXPECT_LE(paints.buttonPaints, 1);
    EXPECT_TRUE(QFile::exists(demo_ + QStringLiteral("/D12.FRM")));
    EXPECT_TRUE(w->picCanvas->isVisible());
    EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(w->isEnabled());
}

// Closing the window while Generate runs (its events run once per form) is
// refused: the run ends, writes its files and the window stays.
TEST_F(MainWindowTest, ClosingTheWindowWhileGenerateRunsIsRefused) {
    auto w = OpenDemo();
    SetPackageTexts();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    bool closed = true, tried = false;
    QObject context;
    QObject::connect(&g().win, &MainWindowState::changed, &context, [&] {
        if (tried || !g().win.lblGenerateVisible()) return;
        tried = true;
        closed = w->close();
    });
    w->item("mnuGenerate")->trigger();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w->isVisible());
    for (const char* f : {"/MAIN.FRM", "/PINPAD.FRM", "/DONE.FRM", "/ctrlids.h", "/cb_fns.c"})
        EXPECT_TRUE(QFile::exists(demo_ + QLatin1String(f))) << f;
    EXPECT_TRUE(w->isEnabled());
    for (const auto& m : pwtest::messages().shown()) ADD_FAILURE() << m.text.toStdString();
}

// The Jq6xx package wanted while its name and version were never set: Generate
// asks for them in the form deck options first. Cancel generates nothing;
// OK with the two texts typed makes the package with them.
TEST_F(MainWindowTest, GenerateAsksForTheJq6xxPackageNameAndVersionWhenTheyAreEmpty) {
    auto w = OpenDemo();
    w->show();
    DesignerState& s = g();
    s.settings.SetGenerateZipFile(true);
    s.settings.SetGenerateJq4xxFormDeck(true);
    s.settings.SetGenerateJq6xxFormDeck(true);
    s.settings.SetJq6xxFormDeckPackageName(QString());
    s.settings.SetJq6xxFormDeckPackageVersion(QString());

    // Cancel: nothing is generated, and the run says so.
    QString focused;
    bool asked = false;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d->objectName() != QLatin1String("frmFormDeckOptions")) return;
        asked = true;
        if (d->focusWidget()) focused = d->focusWidget()->objectName();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        if (d->isVisible()) d->close();
    });
    w->item("mnuGenerate")->trigger();
    EXPECT_TRUE(asked);
    EXPECT_EQ(focused, QStringLiteral("txtPackageName"));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("Generate operation cancelled!"));
    for (const char* f : {"/MAIN.FRM", "/ctrlids.h", "/DEMO.DWN", "/DEMO_files.tgz", "/dl-JQ6XX_DEMO_files.tgz"})
        EXPECT_FALSE(QFile::exists(demo_ + QLatin1String(f))) << f;

    // OK with the name and version typed: the package carries them.
    pwtest::resetMessages();
    asked = false;
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d->objectName() != QLatin1String("frmFormDeckOptions")) return;
        asked = true;
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtPackageName")), QStringLiteral("demo-deck"));
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtPackageVersion")), QStringLiteral("2.1"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        if (d->isVisible()) d->close();
    });
    w->item("mnuGenerate")->trigger();
    EXPECT_TRUE(asked);
    for (const auto& m : pwtest::messages().shown()) ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageName(), QStringLiteral("demo-deck"));
    ASSERT_TRUE(QFile::exists(demo_ + QStringLiteral("/dl-JQ6XX_DEMO_files.tgz")));
    const QString unpack = pwtest::freshDir(QStringLiteral("unpack"));
    const auto outer = platform::runProcess(QStringLiteral("/usr/bin/tar"),
                                            {QStringLiteral("-xzf"), demo_ + QStringLiteral("/dl-JQ6XX_DEMO_files.tgz")},
                                            30000, unpack);
    ASSERT_TRUE(outer.finished && outer.exitCode == 0);
    const auto control = platform::runProcess(
        QStringLiteral("/usr/bin/tar"),
        {QStringLiteral("-xzOf"), unpack + QStringLiteral("/JQ6XX_DEMO_files.tgz"), QStringLiteral("CONTROL/control")},
        30000, unpack);
    ASSERT_TRUE(control.finished && control.exitCode == 0);
    EXPECT_EQ(control.standardOutput,
              QByteArray("Package: demo-deck\r\nVersion: 2.1\r\nUser: usr1\r\nType: unsigned\r\n"));
}

TEST_F(MainWindowTest, AnimationBordersAreSwitchedAndKeptInTheSettings) {
    auto w = OpenDemo();
    // The animation at (680, 330) shows its first frame; its corner is the frame's.
    const QRgb before = Canvas(*w).pixel(680, 330);
    w->item("mnuShowAnimControlBorders")->trigger();
    EXPECT_EQ(g().settings.gbShowAnimControlBorders(), kTrue);
    EXPECT_EQ(Canvas(*w).pixel(680, 330), Rgb(0, 0, 0));
    w->item("mnuShowAnimControlBorders")->trigger();
    EXPECT_EQ(Canvas(*w).pixel(680, 330), before);
    w->item("mnuShowAnimControlBorders")->trigger();
    pwtest::messages().queueAnswer(platform::vbNo);
    w->close();
    EXPECT_EQ(platform::GetSetting(kSettingsAppName, kSettingsSection, QStringLiteral("ShowAnimControlBorders")),
              QStringLiteral("True"));
}

TEST_F(MainWindowTest, ExitAsksAboutAnUnsavedFormToo) {
    auto w = OpenDemo();
    w->show();
    g().gbFormSaved = kFalse;
    pwtest::messages().queueAnswer(platform::vbCancel);
    w->item("mnuExit")->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(g().gbFormSaved, kFalse);
    EXPECT_EQ(g().giLogFileNum > 0, true);  // not unloaded
    pwtest::messages().queueAnswer(platform::vbNo);
    w->item("mnuExit")->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(pwtest::messages().shown().size(), 2u);
    EXPECT_EQ(g().giLogFileNum, 0);  // the log closed at unload
}

TEST_F(MainWindowTest, PointerPositionIsShownInTerminalPixels) {
    auto w = OpenDemo();
    w->show();
    QMouseEvent move(QEvent::MouseMove, QPointF(123.7, 45.2), w->picCanvas->mapToGlobal(QPointF(123.7, 45.2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->picCanvas, &move);
    EXPECT_EQ(w->lblCurrX->text(), QStringLiteral("Current X: 123"));
    EXPECT_EQ(w->lblCurrY->text(), QStringLiteral("Current Y: 45"));
}

TEST_F(MainWindowTest, ArmingAToolIsRefusedOnlyWhenEverySlotIsUsed) {
    auto w = OpenDemo();
    QToolButton* label = w->toolButtons.at(QStringLiteral("btnLabel"));
    // 100 controls with slot 101 free: arming succeeds.
    for (int i = 18; i <= 100; ++i) g().ControlArray[size_t(i)].bInUse = kTrue;
    QTest::mousePress(label, Qt::LeftButton);
    EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("label"));
    EXPECT_TRUE(pwtest::messages().shown().empty());
    QTest::mousePress(w->toolButtons.at(QStringLiteral("btnDefault")), Qt::LeftButton);
    g().ControlArray[101].bInUse = kTrue;
    QTest::mousePress(label, Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("Cannot add more controls to the form!"));
    EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("<default>"));
    for (int i = 18; i <= 101; ++i) g().ControlArray[size_t(i)].bInUse = kFalse;
}

TEST_F(MainWindowTest, OptionsMenuCheckMarksFollowTheSettings) {
    frmMain w;
    using S = DesignerSettings;
    const struct {
        const char* item;
        void (S::*set)(bool);
        int16_t (S::*get)() const;
    } rows[] = {
        {"mnuShowGrid", &S::SetShowGrid, &S::gbShowGrid},
        {"mnuSnapToGrid", &S::SetSnapToGrid, &S::gbSnapToGrid},
        {"mnuGenerateLog", &S::SetGenerateLog, &S::gbGenerateLog},
        {"mnuGenerateZipFile", &S::SetGenerateZipFile, &S::gbGenerateZipFile},
        {"mnuShowFormType", &S::SetShowFormType, &S::gbShowFormType},
        {"mnuGenerateUTF8Text", &S::SetGenerateUTF8Text, &S::gbGenerateUTF8Text},
        {"mnuShowAnimControlBorders", &S::SetShowAnimControlBorders, &S::gbShowAnimControlBorders},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        S& s = g().settings;
        QAction* a = w.item(r.item);
        // Changed elsewhere (a dialog, the store): the check mark follows.
        for (bool on : {true, false, true}) {
            (s.*r.set)(on);
            EXPECT_EQ(a->isChecked(), on);
        }
        // Chosen from the menu: the setting follows, and the mark with it.
        a->trigger();
        EXPECT_EQ((s.*r.get)(), kFalse);
        EXPECT_FALSE(a->isChecked());
        a->trigger();
        EXPECT_EQ((s.*r.get)(), kTrue);
        EXPECT_TRUE(a->isChecked());
    }
}

TEST_F(MainWindowTest, TheWidgetsFollowTheMainWindowState) {
    frmMain w;
    MainWindowState& s = g().win;
    // Changed without the window's knowledge: each widget follows at once.
    s.SetFormList({"MAIN - JQ620", "PINPAD - JQ430"});
    ASSERT_EQ(w.lstForms->count(), 2);
    EXPECT_EQ(w.lstForms->item(1)->text(), QStringLiteral("PINPAD - JQ430"));
    s.SetFormListIndex(1);
    EXPECT_EQ(w.lstForms->currentRow(), 1);
    s.SetFormButtonsEnabled(true);
    EXPECT_TRUE(w.btnModifyForm->isEnabled());
    EXPECT_TRUE(w.btnDeleteForm->isEnabled());
    s.SetCaption(QStringLiteral("Panelwright - (DESIGNER) - X.APP - "));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Panelwright - (DESIGNER) - X.APP - "));
    s.SetAppControlsEnabled(true);
    EXPECT_TRUE(w.item("mnuGenerate")->isEnabled());
    EXPECT_TRUE(w.btnGrid->isEnabled());
    s.SetControlsLocked(true);
    EXPECT_EQ(w.btnLockControls->text(), QStringLiteral("&Unlock Controls"));
    EXPECT_EQ(w.picCanvas->sizingBoxColor(), QColor(255, 0, 0));
    s.SetSortMarks(false, true);
    EXPECT_TRUE(w.item("mnuSortFormsByName")->isChecked());
    s.SetCanvasScale(480, 272);
    EXPECT_EQ(w.picCanvas->size(), QSize(481, 273));
    s.SetDebugText(QStringLiteral("Out of bounds!"));
    EXPECT_EQ(w.lblDebug->text(), QStringLiteral("Out of bounds!"));
    s.SetHiddenCtl(QStringLiteral("ID=3,NAME=MAIN_C_3"), 3);
    ASSERT_EQ(w.lstHiddenCtls->count(), 1);
    EXPECT_EQ(w.lstHiddenCtls->item(0)->data(Qt::UserRole).toInt(), 3);
    // Chosen in the list: the state follows the widget.
    QTest::mouseClick(w.lstForms->viewport(), Qt::LeftButton, {},
                      w.lstForms->visualItemRect(w.lstForms->item(0)).center());
    EXPECT_EQ(s.lstFormsListIndex(), 0);
}
