// Save Form, Save Form As, Close Form and the form lookup.
#include "FilesTestSupport.h"

#include "designer/core/AppFiles.h"
#include "designer/files/modFormFile.h"
#include "designer/files/modFormSave.h"
#include "platform/FileDialogService.h"

using namespace pw;
using namespace pwtest;

namespace {

// Runs the save, save-as and close commands on an application of two forms, with one label on the
// open first form. The message box and the file dialog are scripted: each test queues its answers
// in the order in which the questions will come, then looks at the messages shown, the files on
// disk and the shared designer state. A successful save writes the form source and the application
// file together, so tests of a refused or failed save check that files are missing or unchanged.
// Closing empties the canvas but keeps the current form index.
class FormSave : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        AppRecord& a = g().gApp;
        a.TermType = 3;
        a.MaxWidth = 320;
        a.MaxHeight = 234;
        a.NumForms = 2;
        a.Forms[1].FormName = dir + "/MAIN.SCR";
        a.Forms[1].TermType = 3;
        a.Forms[2].FormName = dir + "/SECOND.SCR";
        a.Forms[2].TermType = 6;
        g().gAppFileOrder = a;
        g().win.SetFormList(QStringList({"MAIN - JQ440", "SECOND - JQ430"}));
        g().giCurrFormIndex = 1;
        PlaceControl(1, 1, "MAIN_LBL_1", CTL_LABEL, 0, 0, 50, 20, "Hi");
        // Set last, so that every test starts with a modified form. A test that needs an
        // unmodified one sets the flag back itself.
        g().gbFormSaved = kFalse;
    }
    void TearDown() override {
        // Removes the scripted dialog, so that its leftover answers cannot reach the next test.
        platform::setFileDialogService(nullptr);
        FilesTest::TearDown();
    }
    const QString appFile() const { return dir + "/FORMDECK.APP"; }
    // The Save dialog answers these paths in turn ("" is a cancel).
    platform::ScriptedFileDialogService& scriptSaveDialog(const QStringList& answers) {
        auto service = std::make_unique<platform::ScriptedFileDialogService>();
        for (const QString& a : answers) service->queueAnswer(a);
        // The reference is taken before the move. Moving the pointer does not move the service, so
        // it stays valid until another service is set or TearDown drops this one.
        auto& ref = *service;
        platform::setFileDialogService(std::move(service));
        return ref;
    }
};

TEST_F(FormSave, SaveWritesTheSourceAndTheApplication) {
    btnSave_Click();
    // The literals are split after each \x1C because a hex escape takes in every hex digit that
    // follows: "\x1C50" would be read as one escape. The fields are number, name, type, left, top,
    // width, height and then the caption.
    EXPECT_EQ(readFile(dir + "/MAIN.SCR"),
              QByteArray("TermType=JQ440\r\nBackgroundType=0\r\nBackgroundValue=\r\nNumControls=1\r\n"
                         "1\x1C" "MAIN_LBL_1\x1C" "1\x1C" "0\x1C" "0\x1C" "50\x1C" "20\x1C" "Hi\r\n"));
    // Each form is written with the model word of its own TermType, 3 as JQ440 and 6 as JQ430, not
    // with the application's.
    EXPECT_TRUE(readFile(appFile()).contains("Form1=MAIN.SCR;0;JQ440\r\nForm2=SECOND.SCR;0;JQ430\r\n"));
    EXPECT_EQ(g().gbFormSaved, kTrue);
    EXPECT_EQ(GetNumControls(), 1);  // the form stays open
}

TEST_F(FormSave, CloseWithoutChangesAsksNothing) {
    g().gbFormSaved = kTrue;
    EXPECT_TRUE(bCloseForm());
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(GetNumControls(), 0);
    EXPECT_EQ(g().giCurrFormIndex, 1);
}

TEST_F(FormSave, CloseQuestionAndItsThreeAnswers) {
    // The columns are the answer, the result of bCloseForm, the controls left, whether the source
    // was written and the saved flag. No discards the changes and still sets the flag, so the
    // emptied canvas does not count as modified.
    struct Case { int answer; bool result; int controlsAfter; bool written; int16_t saved; } cases[] = {
        {platform::vbNo, true, 0, false, kTrue},
        {platform::vbCancel, false, 1, false, kFalse},
        {platform::vbYes, true, 0, true, kTrue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every round starts afresh: the form is rebuilt, the source is removed so that its
        // existence speaks for this round only, and the messages are cleared so that exactly one
        // is expected.
        ResetFormInfo();
        QFile::remove(dir + "/MAIN.SCR");
        PlaceControl(1, 1, "MAIN_LBL_1", CTL_LABEL, 0, 0, 50, 20, "Hi");
        g().gbFormSaved = kFalse;
        resetMessages().queueAnswer(c.answer);
        EXPECT_EQ(bCloseForm(), c.result);
        ASSERT_EQ(messages().shown().size(), 1u);
        EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Form [MAIN] not saved after modification!\r\nSave Form?"));
        EXPECT_EQ(messages().shown()[0].flags, platform::vbYesNoCancel | platform::vbQuestion);
        EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Panelwright - (DESIGNER)"));
        EXPECT_EQ(GetNumControls(), c.controlsAfter);
        EXPECT_EQ(QFileInfo::exists(dir + "/MAIN.SCR"), c.written);
        EXPECT_EQ(g().gbFormSaved, c.saved);
    }
}

TEST_F(FormSave, ThePathWithoutFolderIsNamedWithoutItsExtension) {
    // Only the last extension is cut off, so the dot inside the name survives.
    g().gApp.Forms[1].FormName = QStringLiteral("Main.v2.SCR");
    resetMessages().queueAnswer(platform::vbCancel);
    EXPECT_FALSE(bCloseForm());
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Form [Main.v2] not saved after modification!\r\nSave Form?"));
}

TEST_F(FormSave, DecliningTheOverlapWarningKeepsTheFormOpenAndModified) {
    PlaceControl(2, 2, "MAIN_BTN_1", CTL_BUTTON, 10, 10, 50, 20, "b");
    // The hook returns the slot of the control that is overlapped, or 0 for none. Here only slot 1
    // reports one, so the warning does not depend on the real geometry.
    fileLayerHooks().bControlOverlap = [](int16_t slot, bool, int16_t, int16_t, int16_t, int16_t) -> int16_t {
        return slot == 1 ? 2 : 0;
    };
    writeFile(dir + "/MAIN.SCR", "old");
    messages().queueAnswer(platform::vbYes);  // save the form?
    messages().queueAnswer(platform::vbNo);   // overlapping controls: continue?
    EXPECT_FALSE(bCloseForm());
    EXPECT_EQ(messages().shown().size(), 2u);
    EXPECT_EQ(GetNumControls(), 2);
    EXPECT_EQ(g().gbFormSaved, kFalse);
    // The overlap question comes before anything is written, so declining it leaves the old source
    // whole and creates no application file.
    EXPECT_EQ(readFile(dir + "/MAIN.SCR"), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(appFile()));
}

TEST_F(FormSave, SaveAsWritesTheNewFileAndNamesItEverywhere) {
    // The answer has no extension; the saved name gains .SCR.
    auto& dialogs = scriptSaveDialog({dir + "/RENAMED"});
    int captions = 0;
    fileLayerHooks().SetMainFormCaption = [&] { ++captions; };
    // The list row checked below still ends in "- JQ440" with this setting off.
    g().settings.SetShowFormType(false);
    writeFile(dir + "/MAIN.SCR", "old main");
    btnSaveAs_Click();
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_EQ(g().gApp.Forms[1].FormName, dir + "/RENAMED.SCR");
    EXPECT_EQ(g().gAppFileOrder.Forms[1].FormName, dir + "/RENAMED.SCR");
    EXPECT_EQ(g().win.lstForms()[0], QStringLiteral("RENAMED - JQ440"));
    EXPECT_TRUE(readFile(dir + "/RENAMED.SCR").contains("MAIN_LBL_1"));
    EXPECT_EQ(readFile(dir + "/MAIN.SCR"), QByteArray("old main"));
    EXPECT_TRUE(readFile(appFile()).contains("Form1=RENAMED.SCR;0;JQ440\r\n"));
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(g().gbFormSaved, kTrue);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Please select a form file"));
    EXPECT_EQ(dialogs.requests()[0].filter, QStringLiteral("Form Files (*.SCR)|*.SCR"));
    EXPECT_EQ(dialogs.requests()[0].defaultExt, QStringLiteral(".SCR"));
    // The dialog opens in the application folder.
    EXPECT_EQ(dialogs.requests()[0].initialDir, QDir(dir).absolutePath());
}

TEST_F(FormSave, SaveAsAsksBeforeReplacingAnExistingFile) {
    // One answer for each of the two clicks, both naming the file that already exists.
    scriptSaveDialog({dir + "/second.scr", dir + "/second.scr"});
    writeFile(dir + "/second.scr", "keep me");
    messages().queueAnswer(platform::vbNo);
    btnSaveAs_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, "Form [" + dir + "/second.scr] already exists!\r\nOver-write?");
    EXPECT_EQ(messages().shown()[0].flags, platform::vbYesNo | platform::vbExclamation);
    EXPECT_EQ(readFile(dir + "/second.scr"), QByteArray("keep me"));
    EXPECT_EQ(g().gApp.Forms[1].FormName, dir + "/MAIN.SCR");
    EXPECT_EQ(g().win.lstForms()[0], QStringLiteral("MAIN - JQ440"));
    EXPECT_FALSE(QFileInfo::exists(appFile()));

    messages().queueAnswer(platform::vbYes);
    btnSaveAs_Click();
    EXPECT_TRUE(readFile(dir + "/second.scr").contains("MAIN_LBL_1"));
    // The lower-case extension is accepted as it is, and no second .SCR is added.
    EXPECT_EQ(g().gApp.Forms[1].FormName, dir + "/second.scr");
}

TEST_F(FormSave, CancelledSaveAsDoesNothing) {
    scriptSaveDialog({QString()});
    btnSaveAs_Click();
    EXPECT_EQ(g().gApp.Forms[1].FormName, dir + "/MAIN.SCR");
    EXPECT_FALSE(QFileInfo::exists(appFile()));
}

// The form index still points at the form after a close, so it cannot tell that the canvas was
// emptied. Saving at that point would replace the real form with an empty one.
TEST_F(FormSave, AfterCloseFormTheSaveCommandsDoNotWriteTheEmptyCanvas) {
    writeFile(dir + "/MAIN.SCR", "the real form");
    messages().queueAnswer(platform::vbNo);
    btnClose_Click();
    EXPECT_EQ(GetNumControls(), 0);
    // The paths are queued so that a save-as that did go ahead would show up as OTHER.SCR.
    scriptSaveDialog({dir + "/OTHER.SCR", dir + "/OTHER.SCR"});
    btnSave_Click();
    btnSaveAs_Click();
    EXPECT_EQ(readFile(dir + "/MAIN.SCR"), QByteArray("the real form"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/OTHER.SCR"));
    // Reading a form opens it again for saving.
    writeFile(dir + "/MAIN.SCR", "TermType=JQ440\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=0\r\n");
    QString name = dir + "/MAIN.SCR";
    ASSERT_TRUE(ReadFormFile(name, pw::GetApplPath()));
    btnSave_Click();
    EXPECT_TRUE(QFileInfo::exists(appFile()));
}

TEST_F(FormSave, WithNoFormOpenTheSaveCommandsWriteNothing) {
    g().giCurrFormIndex = 0;
    scriptSaveDialog({dir + "/OTHER.SCR", dir + "/OTHER.SCR"});
    btnSave_Click();
    btnSaveAs_Click();
    // The folder must stay completely empty, which rules out the application file as well as a
    // form source.
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(FormSave, ErrorsOfTheButtonsAreReportedOnce) {
    // The error is raised while the control's source line is being built, inside SaveFormInfo, and
    // reaches the user through the button's handler. Both names therefore appear in a single
    // report, and no partial source is left behind.
    HandlerOf(1)->throwOnBuild = true;
    messages().queueAnswer(platform::vbYes);  // go on after the report
    btnSave_Click();
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown()[0].text.contains("frmMain.btnSave_Click"));
    EXPECT_TRUE(messages().shown()[0].text.contains("frmMain.SaveFormInfo(eSaveMode="));
    EXPECT_FALSE(QFileInfo::exists(dir + "/MAIN.SCR"));
}

// A result of -1 means that no entry matched. The search includes entry 0, so an empty name yields
// 0, which is not a form either.
TEST_F(FormSave, GetFormNum) {
    EXPECT_EQ(GetFormNum(dir + "/SECOND.SCR"), 2);
    EXPECT_EQ(GetFormNum(dir + "/second.scr"), -1);  // exact
    EXPECT_EQ(GetFormNum(QStringLiteral("NOT.SCR")), -1);
    EXPECT_EQ(GetFormNum(QString()), 0);  // entry 0 is empty
}

TEST_F(FormSave, GetFormNameCountsANamedForm) {
    // Index 3 is one past the two known forms, as for a form being added. The hook plays the
    // dialog: the form count rises only if a name has been filled in when it returns.
    g().giCurrFormIndex = 3;
    int shown = 0;
    fileLayerHooks().ShowFormInfo = [&] {
        ++shown;
        g().gApp.Forms[3].FormName = QStringLiteral("NEW.SCR");
    };
    GetFormName(1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(g().gApp.NumForms, 3);
    // This hook leaves the name of form 4 empty, so the count stays at 3 and the user is told.
    fileLayerHooks().ShowFormInfo = [&] { ++shown; };
    g().giCurrFormIndex = 4;
    GetFormName(1);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(g().gApp.NumForms, 3);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Form name not specified!"));
}

} // namespace
