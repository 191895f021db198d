// The application and form-list commands with the real control handlers:
// the form list, both form tables and the saved .APP stay in step through
// New, Add, Open and Delete; captions; the sorts; unsaved forms are asked about.
#include "designer/core/DesignerTables.h"
#include "designer/files/FileLayerHooks.h"
#include "designer/files/InfoDialogModels.h"
#include "designer/files/modAppCommands.h"
#include "designer/files/modFormSave.h"
#include "platform/FileDialogService.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace pw;

namespace {
// The tests call the command handlers as the menu and the buttons would, then compare the state in
// g(), the recorded message boxes and the files in a fresh folder. SetUp puts hooks in place of
// the two dialogs: a new form takes its name and model from formAnswers_, and a new application is
// SHOP in dir_ unless a test installs another hook. File dialogs answer from dialogs_ and message
// boxes from their own queue, so answers must be queued before the command that asks for them.
// Form commands work on the open application, hence the call of mnuAppNew_Click at the start of
// those tests.
class AppCommands : public ::testing::Test {
protected:
    // g() and the hooks are global, so a test would otherwise begin with what the one before it
    // left. The resets must come before the hooks are installed below, or they would remove them
    // again.
    void SetUp() override {
        ResetDesignerState();
        ResetMainWindowState();
        ResetFileLayerHooks();
        ResetAppCommandHooks();
        g().win.SetFormClosed(true);
        g().gbFormSaved = kTrue;  // as the main window's start-up leaves it
        pwtest::resetMessages();
        // The service owns the object through the unique_ptr on the next line. dialogs_ is only a
        // way to queue answers and read requests, so it must not be deleted here or used after
        // TearDown has replaced the service.
        dialogs_ = new platform::ScriptedFileDialogService();
        platform::setFileDialogService(std::unique_ptr<platform::FileDialogService>(dialogs_));
        dir_ = pwtest::freshDir(QStringLiteral("app"));
        // The new-form dialog answers with the next queued name and model.
        fileLayerHooks().ShowFormInfo = [this] {
            // With nothing queued the hook returns without ApplyFormInfo, so the command gets no
            // name at all.
            if (formAnswers_.isEmpty()) return;
            const auto [name, model] = formAnswers_.takeFirst();
            ApplyFormInfo({name, model});
        };
        appCommandHooks().ShowApplicationInfo = [this](const QString&) {
            ApplyApplicationInfo({dir_, QStringLiteral("SHOP"), true});
        };
    }
    // The hooks hold this, and one test's hook refers to its local data, so both sets must go
    // before the fixture does.
    void TearDown() override {
        platform::setFileDialogService(nullptr);
        ResetFileLayerHooks();
        ResetAppCommandHooks();
    }
    // The file is read anew on each call, so a text kept earlier can be compared with the present
    // one. Latin-1 maps each byte to one character and keeps the line ends visible.
    QString AppText() { return QString::fromLatin1(pwtest::readFile(dir_ + QStringLiteral("/SHOP.APP"))); }
    platform::ScriptedFileDialogService* dialogs_ = nullptr;
    QString dir_;
    QList<std::pair<QString, QString>> formAnswers_;
};
} // namespace

TEST_F(AppCommands, NewApplicationThenFormsKeepListTablesAndFileInStep) {
    mnuAppNew_Click();
    ASSERT_EQ(g().gApp.strAppFile, dir_ + QStringLiteral("/SHOP.APP"));
    EXPECT_EQ(g().win.caption(), QStringLiteral("Panelwright - (DESIGNER) - SHOP.APP"));
    EXPECT_TRUE(g().win.appControlsEnabled());
    // The file is written as soon as the application is made, with a count of zero and before any
    // form exists.
    EXPECT_TRUE(AppText().contains(QStringLiteral("NumForms=0\r\n")));

    // PAY.SCR is given with its extension and the others without. All three must end up alike: PAY
    // in the list and PAY.SCR on disk, with no second extension.
    formAnswers_ = {{QStringLiteral("MAIN"), QStringLiteral("JQ620")}, {QStringLiteral("PAY.SCR"), QStringLiteral("JQ410")},
                    {QStringLiteral("END"), QStringLiteral("JQ430")}};
    // Each click takes one pair from the front of the queue, so the forms are added in the order
    // written above.
    for (int i = 0; i < 3; ++i) btnNewForm_Click();
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_EQ(g().win.lstForms(),
              QStringList({QStringLiteral("MAIN - JQ620"), QStringLiteral("PAY - JQ410"), QStringLiteral("END - JQ430")}));
    // gApp and gAppFileOrder are separate tables and must both take the new form.
    EXPECT_EQ(g().gApp.NumForms, 3);
    EXPECT_EQ(g().gAppFileOrder.NumForms, 3);
    // List indexes count from 0 and table entries from 1, so the form just added is selected at
    // index 2 and stored as entry 3.
    EXPECT_EQ(g().win.lstFormsListIndex(), 2);
    const QByteArray src = pwtest::readFile(dir_ + QStringLiteral("/PAY.SCR"));
    // The whole source is compared: four header lines and no control lines. The model picked in
    // the dialog becomes TermType.
    EXPECT_EQ(src, QByteArray("TermType=JQ410\r\nBackgroundType=1\r\nBackgroundValue=16777215\r\nNumControls=0\r\n"));
    QString app = AppText();
    EXPECT_TRUE(app.contains(QStringLiteral("NumForms=3\r\n")));
    // The field between file name and model is 0 for an unlocked form. PAY shows 1 there after
    // ControlLock further down.
    EXPECT_TRUE(app.contains(QStringLiteral("Form1=MAIN.SCR;0;JQ620\r\nForm2=PAY.SCR;0;JQ410\r\nForm3=END.SCR;0;JQ430\r\n")));

    // A name already in the application is refused, nothing changes.
    formAnswers_ = {{QStringLiteral("PAY"), QStringLiteral("JQ410")}};
    btnNewForm_Click();
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    // The name was PAY, but the message shows the full path: folder and extension are added before
    // the form is looked up.
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QStringLiteral("Form [") + dir_ + QStringLiteral("/PAY.SCR] already exists in the application!"));
    EXPECT_EQ(g().gApp.NumForms, 3);

    // Open PAY, lock it, then delete MAIN: PAY stays open as entry 1.
    g().win.SetFormListIndex(1);
    // List index 1 opens table entry 2, which the next check confirms.
    btnModifyForm_Click();
    ASSERT_EQ(g().giCurrFormIndex, 2);
    ControlLock();
    // The refusal above is still recorded. It is cleared here so that the count below covers the
    // boxes of the delete alone, and this comes before the answers are queued.
    pwtest::resetMessages();
    g().win.SetFormListIndex(0);
    pwtest::messages().queueAnswer(platform::vbYes);  // remove from the application
    pwtest::messages().queueAnswer(platform::vbYes);  // and from disk
    btnDeleteForm_Click();
    ASSERT_EQ(pwtest::messages().shown().size(), 2u);
    // One question covers both the source and the compiled form, so a single Yes answers for the
    // pair.
    EXPECT_EQ(pwtest::messages().shown()[1].text,
              QStringLiteral("Remove the following files from disk as well?\r\n[") + dir_ + QStringLiteral("/MAIN.SCR]\r\n[") +
                  dir_ + QStringLiteral("/MAIN.FRM]"));
    EXPECT_FALSE(QFile::exists(dir_ + QStringLiteral("/MAIN.SCR")));
    EXPECT_EQ(g().win.lstForms(), QStringList({QStringLiteral("PAY - JQ410"), QStringLiteral("END - JQ430")}));
    EXPECT_EQ(g().gApp.NumForms, 2);
    // PAY was entry 2 and moves down when entry 1 goes. An index left at 2 would make END the
    // current form while PAY is the one open.
    EXPECT_EQ(g().giCurrFormIndex, 1);
    app = AppText();
    // The lock must move with its form: PAY is now Form1 and still has 1, and END keeps 0.
    EXPECT_TRUE(app.contains(QStringLiteral("Form1=PAY.SCR;1;JQ410\r\nForm2=END.SCR;0;JQ430\r\n")))
        << app.toStdString();
    EXPECT_FALSE(app.contains(QStringLiteral("MAIN")));
}

// A name that reaches New Form without its dialog's check is refused by the
// command itself: the .APP would hold it in Windows-1252.
TEST_F(AppCommands, NewFormRefusesANameTheApplicationFileCannotHold) {
    mnuAppNew_Click();
    // Taken after New, so this text is the application with no forms, and any write by the refused
    // command would show against it.
    const QString before = AppText();
    // The hook hands the name straight to ApplyFormInfo without ValidateFormInfo. The first letter
    // is a Greek capital omega, which has no code in Windows-1252.
    formAnswers_ = {{QStringLiteral("\u03A9mega"), QStringLiteral("JQ620")}};
    btnNewForm_Click();
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QStringLiteral("The text \"\u03A9mega.SCR\" holds \"\u03A9\" (U+03A9), which the designer's files cannot "
                             "hold: they are written in Windows-1252."));
    // The refusal must come before the first change, so the file, the folder, the table and the
    // list are each looked at.
    EXPECT_EQ(AppText(), before);
    EXPECT_FALSE(QFileInfo::exists(dir_ + QStringLiteral("/\u03A9mega.SCR")));
    EXPECT_EQ(g().gApp.NumForms, 0);
    EXPECT_TRUE(g().win.lstForms().isEmpty());
}

TEST_F(AppCommands, DeletingTheOpenUnsavedFormAsksAndCancelKeepsEverything) {
    mnuAppNew_Click();
    formAnswers_ = {{QStringLiteral("ONE"), QStringLiteral("JQ620")}, {QStringLiteral("TWO"), QStringLiteral("JQ620")}};
    btnNewForm_Click();
    btnNewForm_Click();
    g().win.SetFormListIndex(1);
    btnModifyForm_Click();
    ASSERT_EQ(g().giCurrFormIndex, 2);
    // The flag is set by hand in place of a real edit; it is what makes the delete ask about
    // saving.
    g().gbFormSaved = kFalse;  // an unsaved change
    pwtest::resetMessages();
    // The boxes take the answers in this order. The Yes agrees to the removal, and the Cancel that
    // follows must still stop it.
    pwtest::messages().queueAnswer(platform::vbYes);     // remove from the application
    pwtest::messages().queueAnswer(platform::vbCancel);  // save question
    btnDeleteForm_Click();
    // Two boxes and not three: after Cancel the question about removing the files from disk is not
    // reached.
    ASSERT_EQ(pwtest::messages().shown().size(), 2u);
    EXPECT_EQ(pwtest::messages().shown()[1].text,
              QStringLiteral("Form [TWO] not saved after modification!\r\nSave Form?"));
    EXPECT_EQ(g().gApp.NumForms, 2);
    EXPECT_EQ(g().win.lstForms().size(), 2);
    // The form must stay marked as unsaved, or the change could later be lost without a question.
    EXPECT_EQ(g().gbFormSaved, kFalse);
    EXPECT_TRUE(QFile::exists(dir_ + QStringLiteral("/TWO.SCR")));
    EXPECT_TRUE(AppText().contains(QStringLiteral("NumForms=2\r\n")));
}

TEST_F(AppCommands, OpenCancelledOrMissingLeavesTheApplication) {
    mnuAppNew_Click();
    const QString path = g().gApp.strAppFile;
    // No answer is queued, which the scripted service treats as Cancel. This call must show no
    // box, since the single message counted below is taken over both calls.
    mnuAppOpen_Click();  // cancelled
    EXPECT_EQ(g().gApp.strAppFile, path);
    // The name is queued without an extension. The message shows NONE.APP, so the command adds it
    // before looking for the file.
    dialogs_->queueAnswer(dir_ + QStringLiteral("/NONE"));
    mnuAppOpen_Click();
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QStringLiteral("Application [") + dir_ + QStringLiteral("/NONE.APP] does not exist!"));
    EXPECT_EQ(g().gApp.strAppFile, path);
    EXPECT_EQ(dialogs_->requests()[0].title, QStringLiteral("Please select an application file"));
    EXPECT_EQ(dialogs_->requests()[0].filter, QStringLiteral("Application Files (*.APP)|*.APP"));
    // The dialog opens in the open application's folder.
    EXPECT_EQ(dialogs_->requests()[0].initialDir, QDir(dir_).absolutePath());
}

// The window's state and the tables that a New Application changes.
static QString ApplicationSnapshot() {
    const DesignerState& s = g();
    const MainWindowState& w = s.win;
    // All values go into one string, so a single comparison covers window and tables and a failure
    // prints both states side by side. Forms[1] is the first entry, as the table counts from 1.
    QStringList parts = {s.gApp.strAppFile, QString::number(s.gApp.NumForms), QString::number(s.gApp.TermType),
                         QString::number(s.gApp.MaxWidth), QString::number(s.gApp.MaxHeight),
                         QString::number(s.gAppFileOrder.NumForms), s.gAppFileOrder.Forms[1].FormName,
                         w.caption(), w.lstForms().join(QLatin1Char(',')), QString::number(w.lstFormsListIndex()),
                         QString::number(w.appControlsEnabled()), QString::number(w.btnModifyFormEnabled()),
                         QString::number(w.canvasScaleWidth()), QString::number(w.canvasScaleHeight()),
                         w.lastApplFolder()};
    return parts.join(QLatin1Char('|'));
}

TEST_F(AppCommands, NewApplicationWhoseFileCannotBeWrittenLeavesTheOpenOneAsItWas) {
    mnuAppNew_Click();
    formAnswers_ = {{QStringLiteral("MAIN"), QStringLiteral("JQ620")}};
    btnNewForm_Click();
    ASSERT_EQ(g().gApp.NumForms, 1);
    const QString before = ApplicationSnapshot();
    const QString shopText = AppText();
    // A folder with the name of the application file cannot be opened for writing, although a
    // plain look for the path finds something there.
    ASSERT_TRUE(QDir(dir_).mkdir(QStringLiteral("BUSY.APP")));
    pwtest::writeFile(dir_ + QStringLiteral("/plain"), "a file, not a folder");
    // The folder and name go to the dialog hook, and the reason is the text the message must end
    // with.
    struct Case {
        const char* what;
        QString folder, name;
        std::vector<int> answers;  // the boxes before the failure's own
        QString reason;
    };
    // The reasons are the system's own texts for the errors ENOENT, EISDIR and ENOTDIR. Only
    // BUSY.APP exists beforehand, so only that case is first asked whether to replace it.
    const Case cases[] = {
        {"a folder that is not there", dir_ + QStringLiteral("/gone"), QStringLiteral("NEWAPP"), {},
         QStringLiteral("No such file or directory")},
        {"a folder in place of the file, replacing agreed", dir_, QStringLiteral("BUSY"), {platform::vbYes},
         QStringLiteral("Is a directory")},
        {"a file in place of the folder", dir_ + QStringLiteral("/plain"), QStringLiteral("NEWAPP"), {},
         QStringLiteral("Not a directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pwtest::resetMessages();
        for (int a : c.answers) pwtest::messages().queueAnswer(a);
        pwtest::messages().queueAnswer(platform::vbYes);  // a report's question, were one shown
        // The dialog's answer, as a BREVO 250 application: its size differs from the open one's.
        appCommandHooks().ShowApplicationInfo = [&c](const QString&) {
            // The hook holds a reference into cases and is good only while this test runs.
            ApplyApplicationInfo({c.folder, c.name, false});
        };
        mnuAppNew_Click();
        const QString file = c.folder + QLatin1Char('/') + c.name + QStringLiteral(".APP");
        // For the three cases this makes one, two and one boxes. The reset at the top of the loop
        // keeps the counts apart.
        const auto& shown = pwtest::messages().shown();
        // One plain message naming the file and the reason, and no report.
        ASSERT_EQ(shown.size(), c.answers.size() + 1);
        const QString& text = shown.back().text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Application [") + file + QStringLiteral("] could not be written:\r\n")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.reason)) << text.toStdString();
        EXPECT_EQ(shown.back().title, QStringLiteral("Panelwright - (DESIGNER)"));
        // A command that took over the new path, type or size before the write failed, and did not
        // put them back, would show up here.
        EXPECT_EQ(ApplicationSnapshot(), before);
        // isFile is false for a missing path and for a folder alike, so the same check serves the
        // BUSY case.
        EXPECT_FALSE(QFileInfo(file).isFile());
    }
    EXPECT_TRUE(QFileInfo(dir_ + QStringLiteral("/BUSY.APP")).isDir());
    // The open application is still the one saved to, whole.
    EXPECT_EQ(AppText(), shopText);
    pwtest::resetMessages();
    // Saving shows where the application now points: a path left over from a failed case would
    // bring up a box or leave SHOP.APP unwritten.
    mnuAppSave_Click();
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_TRUE(AppText().contains(QStringLiteral("Form1=MAIN.SCR;0;JQ620\r\n")));
}

TEST_F(AppCommands, SortsByModelAndByNameAndBackToFileOrder) {
    mnuAppNew_Click();
    formAnswers_ = {{QStringLiteral("ZED"), QStringLiteral("JQ410")}, {QStringLiteral("ALPHA"), QStringLiteral("JQ620")},
                    {QStringLiteral("MID"), QStringLiteral("JQ410")}};
    for (int i = 0; i < 3; ++i) btnNewForm_Click();
    // Forms of the same model are ordered by name, so MID comes before ZED although ZED was added
    // first.
    SortFormList(SortItem::ByModel, true);
    EXPECT_EQ(g().win.lstForms(), QStringList({QStringLiteral("MID - JQ410"), QStringLiteral("ZED - JQ410"),
                                                 QStringLiteral("ALPHA - JQ620")}));
    SortFormList(SortItem::ByModel, true);  // cleared: the order of the file
    EXPECT_EQ(g().win.lstForms(), QStringList({QStringLiteral("ZED - JQ410"), QStringLiteral("ALPHA - JQ620"),
                                                 QStringLiteral("MID - JQ410")}));
    SortFormList(SortItem::ByName, true);
    EXPECT_EQ(g().win.lstForms(), QStringList({QStringLiteral("ALPHA - JQ620"), QStringLiteral("MID - JQ410"),
                                                 QStringLiteral("ZED - JQ410")}));
    EXPECT_TRUE(g().win.mnuSortFormsByName());
    // The file keeps the order in which the forms were added.
    mnuAppSave_Click();
    // The list reads ALPHA, MID, ZED at this point, so a save that followed the list would put
    // ALPHA at Form1.
    EXPECT_TRUE(AppText().contains(QStringLiteral("Form1=ZED.SCR;0;JQ410\r\nForm2=ALPHA.SCR;0;JQ620\r\nForm3=MID.SCR;0;JQ410")));
    // This takes the model off each line and must leave the sort by name in force.
    mnuShowFormType_Click();
    EXPECT_EQ(g().win.lstForms(), QStringList({QStringLiteral("ALPHA"), QStringLiteral("MID"), QStringLiteral("ZED")}));
}

TEST_F(AppCommands, CaptionsAndInitApplicationTable) {
    // Both kinds of slash end the folder part on any platform. The extension is dropped in either
    // case of letters, but only if it is SCR.
    EXPECT_EQ(FormDisplayName(QStringLiteral("C:\\APP\\MAIN.SCR")), QStringLiteral("MAIN"));
    EXPECT_EQ(FormDisplayName(QStringLiteral("/x/y/Main.scr")), QStringLiteral("Main"));
    EXPECT_EQ(FormDisplayName(QStringLiteral("/x/y/MAIN.TXT")), QStringLiteral("MAIN.TXT"));
    SetMainFormCaption();
    EXPECT_EQ(g().win.caption(), QStringLiteral("Panelwright - (DESIGNER) - <No Application>"));
    g().gApp.strAppFile = QStringLiteral("/a/SHOP.APP");
    // With an application but no current form, the caption keeps the separator and has nothing
    // after it.
    g().giCurrFormIndex = 0;
    SetMainFormCaption();
    EXPECT_EQ(g().win.caption(), QStringLiteral("Panelwright - (DESIGNER) - SHOP.APP - "));
    struct Row { int32_t before; int16_t w, h; int32_t after; };
    // Known types keep their code and get their own size: 8 stays 8 with 480 by 272. The codes 7
    // and 0 are not known and fall back to type 3 with 320 by 234.
    for (const Row& r : {Row{3, 320, 234, 3}, Row{4, 320, 240, 4}, Row{5, 320, 240, 5}, Row{6, 480, 272, 6},
                         Row{8, 480, 272, 8}, Row{9, 800, 480, 9}, Row{7, 320, 234, 3}, Row{0, 320, 234, 3}}) {
        g().gApp.TermType = r.before;
        // A count other than 0 is needed to see InitApplication clear it.
        g().gApp.NumForms = 5;
        InitApplication();
        EXPECT_EQ(g().gApp.TermType, r.after) << r.before;
        EXPECT_EQ(g().gApp.MaxWidth, r.w) << r.before;
        EXPECT_EQ(g().gApp.MaxHeight, r.h) << r.before;
        EXPECT_EQ(g().gApp.NumForms, 0);
        EXPECT_TRUE(g().gApp.strAppFile.isEmpty());
    }
}

TEST_F(AppCommands, NewFormAndApplicationDialogChecks) {
    struct Case { const char* name; bool ok; };
    // A check that returns a value is a refusal. The name may have eight characters without its
    // extension, so EIGHTCHR passes and NINECHARS does not, and the extension counts only as
    // capital .SCR. What remains must be letters, digits or underscores and not begin with a
    // digit.
    for (const Case& c : {Case{"FORM1", true}, Case{"FORM1.SCR", true}, Case{"C:\\x\\FORM1.SCR", false},
                          Case{"a/b", false}, Case{"FORM1.scr", false}, Case{"FORM1.TXT", false},
                          Case{"NINECHARS", false}, Case{"EIGHTCHR", true}, Case{"_Menu_2", true}, Case{"A.SCR", true},
                          // Names generation cannot take.
                          Case{"MEN\xFC", false}, Case{"1MENU", false}, Case{"MY-FORM", false}, Case{"MY FORM", false},
                          Case{".SCR", false}})
        EXPECT_EQ(!ValidateFormInfo({QString::fromLatin1(c.name), QStringLiteral("JQ440")}).has_value(), c.ok) << c.name;
    EXPECT_EQ(ValidateApplicationInfo({QStringLiteral("/a"), QStringLiteral("a/b"), true})->field, QStringLiteral("txtApplName"));
    EXPECT_TRUE(ValidateApplicationInfo({QStringLiteral("/a"), QStringLiteral("a\\b"), true}).has_value());
    // A dot is allowed in an application name, unlike either slash. dir_ is used because a good
    // name lets the check go on to the folder, which must exist.
    EXPECT_FALSE(ValidateApplicationInfo({dir_, QStringLiteral("a.b"), true}).has_value());
    // The folder must be there: one that is missing, a file, or a name that
    // would be taken from the current folder is refused, naming it as typed
    // and saying which of these it is.
    pwtest::writeFile(dir_ + QStringLiteral("/plain"), "a file");
    const QString missing = QStringLiteral("] does not exist!");
    const QString file = QStringLiteral("] is a file, not a folder!");
    const QString relative = QStringLiteral("] is not a full path!");
    const std::pair<QString, QString> folders[] = {
        {dir_ + QStringLiteral("/gone"), missing},
        {dir_ + QStringLiteral("/gone/deeper"), missing},
        {QStringLiteral("C:\\APPS"), missing},  // a drive path is a full one, not here
        {dir_ + QStringLiteral("/plain"), file},
        {dir_ + QStringLiteral("/plain/"), file},
        {QStringLiteral("."), relative},
        {QStringLiteral("APPS"), relative},
        {QStringLiteral("apps/shop"), relative},
        {QStringLiteral("..\\apps"), relative},
    };
    // The message must repeat the folder as typed, with its own slashes, so the expected text is
    // built from the same string.
    for (const auto& [folder, reason] : folders) {
        const FieldCheck refused = ValidateApplicationInfo({folder, QStringLiteral("SHOP"), true});
        ASSERT_TRUE(refused.has_value()) << folder.toStdString();
        EXPECT_EQ(refused->field, QStringLiteral("txtApplPath"));
        EXPECT_EQ(refused->message, QStringLiteral("Application folder [") + folder + reason)
            << refused->message.toStdString();
    }
    // The name is checked first.
    EXPECT_EQ(ValidateApplicationInfo({dir_ + QStringLiteral("/gone"), QStringLiteral("a/b"), true})->field,
              QStringLiteral("txtApplName"));
    // A folder written with "\" is found.
    QString backslashed = dir_;
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_FALSE(ValidateApplicationInfo({backslashed, QStringLiteral("SHOP"), true}).has_value());
    EXPECT_FALSE(ApplicationInfoOkEnabled({QString(), QStringLiteral("A"), true}));
    // ApplyApplicationInfo takes the values without checking the folder and stores the path
    // without .APP, which mnuAppNew_Click has added by the time it ends.
    ApplyApplicationInfo({QStringLiteral("/a"), QStringLiteral("X"), false});
    EXPECT_EQ(g().gApp.TermType, 1);
    EXPECT_EQ(g().gApp.MaxWidth, 127);
    EXPECT_EQ(g().gApp.MaxHeight, 63);
    EXPECT_EQ(g().gApp.strAppFile, QStringLiteral("/a/X"));
}

TEST_F(AppCommands, AddFormCopiesTheSourceAndTheSavedApplicationReadsBack) {
    mnuAppNew_Click();
    formAnswers_ = {{QStringLiteral("MAIN"), QStringLiteral("JQ620")}};
    btnNewForm_Click();
    // A form source elsewhere, with a control line of its own.
    const QString other = pwtest::freshDir(QStringLiteral("elsewhere"));
    // The fields are parted by the byte 1C. Each literal is closed after it because a hex escape
    // takes every hex digit that follows: the 5 or the E of EXTRA would become part of the escape.
    pwtest::writeFile(other + QStringLiteral("/EXTRA.SCR"),
                      "TermType=JQ430\r\nBackgroundType=1\r\nBackgroundValue=255\r\nNumControls=1\r\n"
                      "1\x1c" "EXTRA_BOX_1\x1c" "5\x1c" "10\x1c" "20\x1c" "30\x1c" "40\x1c" "0\x1c" "True\x1c" "0\r\n");
    dialogs_->queueAnswer(other + QStringLiteral("/EXTRA.SCR"));
    btnAddForm_Click();
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_TRUE(QFile::exists(dir_ + QStringLiteral("/EXTRA.SCR")));
    EXPECT_EQ(g().win.lstForms(), QStringList({QStringLiteral("MAIN - JQ620"), QStringLiteral("EXTRA - JQ430")}));
    // An added form is also opened, so it is the current one, and the next two checks show that
    // its control and header were loaded.
    EXPECT_EQ(g().giCurrFormIndex, 2);
    EXPECT_EQ(GetNumControls(), 1);
    EXPECT_EQ(g().gApp.Forms[2].BackgroundValue, QStringLiteral("255"));
    EXPECT_TRUE(AppText().contains(QStringLiteral("NumForms=2\r\n")));
    EXPECT_TRUE(AppText().contains(QStringLiteral("Form2=EXTRA.SCR;0;JQ430\r\n")));

    // The same file name again, from anywhere, is refused.
    dialogs_->queueAnswer(other + QStringLiteral("/EXTRA.SCR"));
    // The source has another path than the form in the application, but its copy would land on the
    // same EXTRA.SCR, so the file name decides.
    btnAddForm_Click();
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_TRUE(pwtest::messages().shown()[0].text.endsWith(QStringLiteral("] already exists in the application!")));
    EXPECT_EQ(g().gApp.NumForms, 2);

    // Read back, the saved application lists the same forms.
    const QStringList before = g().win.lstForms();
    // The reset empties the state, so what is compared below can only come from the file. It also
    // drops the flag from SetUp, which is set again so that opening finds no unsaved form.
    ResetDesignerState();
    g().gbFormSaved = kTrue;
    g().gstrLogFile = dir_ + QStringLiteral("/designer.log");  // as the start-up sets it
    OpenApplicationFile(dir_ + QStringLiteral("/SHOP.APP"));
    EXPECT_EQ(g().win.lstForms(), before);
    EXPECT_EQ(g().gApp.NumForms, 2);
    EXPECT_EQ(GetNumControls(), 0);  // MAIN, the first form, is open and empty
}
