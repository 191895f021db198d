// The new-application and new-form dialogs with real widgets and key and
// mouse events: OK enabled only with the fields filled, a refused name keeps
// the dialog open with the focus on it, an accepted one is handed back.
#include "designer/core/DesignerTables.h"
#include "designer/dialogs/frmApplicationInfo.h"
#include "designer/dialogs/frmFormInfo.h"
#include "designer/dialogs/frmFormDeckOptions.h"
#include "designer/shared/modPaths.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace pw;

namespace {
// Looks through the whole widget tree for a child with this object name and of type T; a child
// with the name but another type does not count. ASSERT needs a function that returns void, so a
// miss is recorded with EXPECT, which prints the name, and null goes back to the caller.
template <class T> T* Child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
} // namespace

// Takes one dialog through a refusal and then an acceptance, so it also shows that a refused entry
// can be mended without opening the dialog again.
TEST(FormInfoDialog, RefusesLongNamesAndHandsBackTheEntry) {
    // The designer state and the message list are shared by the tests of the process. The check
    // for exactly one message below holds only if the list starts empty.
    ResetDesignerState();
    pwtest::resetMessages();
    // The dialog writes to the form entry this index points at, which is why the checks below read
    // Forms[4].
    g().giCurrFormIndex = 4;
    frmFormInfo dlg;
    dlg.show();
    auto* name = Child<QLineEdit>(dlg, "txtFormName");
    auto* type = Child<QComboBox>(dlg, "cboFormType");
    auto* ok = Child<QPushButton>(dlg, "btnOK");
    ASSERT_EQ(type->count(), 7);
    EXPECT_EQ(type->currentText(), QStringLiteral("JQ440"));
    EXPECT_EQ(type->itemText(4), QStringLiteral("Common (all JQ400 platforms)"));
    EXPECT_FALSE(ok->isEnabled());
    // Nine letters enable OK all the same: the button asks only for some text, and the name itself
    // is judged at the click.
    QTest::keyClicks(name, QStringLiteral("NINECHARS"));
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_TRUE(pwtest::messages().shown()[0].text.startsWith(QStringLiteral("Invalid form name.\r\n")));
    EXPECT_TRUE(dlg.isVisible());
    // A refusal must leave the form entry untouched, not half filled.
    EXPECT_TRUE(g().gApp.Forms[4].FormName.isEmpty());
    name->clear();
    QTest::keyClicks(name, QStringLiteral("PAY.SCR"));
    type->setCurrentIndex(3);  // JQ410
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(g().gApp.Forms[4].FormName, QStringLiteral("PAY.SCR"));
    // Row 3 of the list is stored as terminal type 5, so the row number must not be taken for the
    // type. The 320 by 240 screen comes with the chosen type; nothing here enters it.
    EXPECT_EQ(g().gApp.Forms[4].TermType, 5);
    EXPECT_EQ(g().gApp.Forms[4].MaxWidth, 320);
    EXPECT_EQ(g().gApp.Forms[4].MaxHeight, 240);
}

// Fills the folder first and the name second to show that the folder alone does not enable OK,
// then has a name refused and a corrected one accepted in the same dialog.
TEST(ApplicationInfoDialog, OkNeedsBothFieldsAndRefusesFolders) {
    ResetDesignerState();
    pwtest::resetMessages();
    frmApplicationInfo dlg;
    dlg.show();
    auto* path = Child<QLineEdit>(dlg, "txtApplPath");
    auto* name = Child<QLineEdit>(dlg, "txtApplName");
    auto* ok = Child<QPushButton>(dlg, "btnOK");
    EXPECT_TRUE(Child<QRadioButton>(dlg, "optBREVO260")->isChecked());
    EXPECT_FALSE(ok->isEnabled());
    const QString folder = pwtest::freshDir(QStringLiteral("apps"));
    dlg.SetApplPath(folder);
    EXPECT_FALSE(ok->isEnabled());
    // The slash would turn the name into a path below the chosen folder. Like the form name, it is
    // refused at the click and not while typing.
    QTest::keyClicks(name, QStringLiteral("a/b"));
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QStringLiteral("Invalid application name.\r\nApplication name should be a valid filename."));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(g().gApp.strAppFile.isEmpty());
    name->clear();
    QTest::keyClicks(name, QStringLiteral("SHOP"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    // The application file is the folder, a slash and the name as typed; no ending is added.
    EXPECT_EQ(g().gApp.strAppFile, folder + QStringLiteral("/SHOP"));
    // The terminal option was never touched, so type 3 and the 320 by 234 screen belong to
    // optBREVO260, the option checked when the dialog opens.
    EXPECT_EQ(g().gApp.TermType, 3);
    EXPECT_EQ(g().gApp.MaxWidth, 320);
    EXPECT_EQ(g().gApp.MaxHeight, 234);
    (void)path;
}

// The folder typed into "Application Path:" must be there: OK says so,
// naming it, and keeps the dialog open with the focus on the folder, until a
// folder that exists is typed.
TEST(ApplicationInfoDialog, OkRefusesAFolderThatDoesNotExist) {
    ResetDesignerState();
    pwtest::resetMessages();
    const QString folder = pwtest::freshDir(QStringLiteral("typed"));
    const QString missing = folder + QStringLiteral("/NOSUCH");
    frmApplicationInfo dlg;
    dlg.show();
    // Qt gives keyboard focus to widgets of the active window, so the dialog is made active here
    // instead of waiting for the window system to do it.
    QApplication::setActiveWindow(&dlg);
    auto* path = Child<QLineEdit>(dlg, "txtApplPath");
    auto* name = Child<QLineEdit>(dlg, "txtApplName");
    auto* ok = Child<QPushButton>(dlg, "btnOK");
    QTest::keyClicks(path, missing);
    QTest::keyClicks(name, QStringLiteral("NEWAPP"));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text,
              QStringLiteral("Application folder [") + missing + QStringLiteral("] does not exist!"));
    EXPECT_EQ(pwtest::messages().shown()[0].title, QStringLiteral("Panelwright - (DESIGNER)"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), path);
    EXPECT_TRUE(g().gApp.strAppFile.isEmpty());
    // OK must not create the missing folder on its way to refusing it.
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The refused text is selected; End, then Backspace over the last part
    // leaves the folder that exists.
    ASSERT_EQ(path->selectedText(), missing);
    // End drops the selection first. With the whole text still selected, the first Backspace would
    // empty the field instead of removing one character.
    QTest::keyClick(path, Qt::Key_End);
    // Seven is the length of "/NOSUCH", the slash and six letters, so the folder made above is
    // what remains.
    for (int i = 0; i < 7; ++i) QTest::keyClick(path, Qt::Key_Backspace);
    ASSERT_EQ(path->text(), folder);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(g().gApp.strAppFile, folder + QStringLiteral("/NEWAPP"));
}

// A folder typed into "Application Path:" that is a file, or a name with no
// folder of its own, is refused with what is wrong with it, and the dialog
// stays open with the focus on the folder.
TEST(ApplicationInfoDialog, OkNamesWhatIsWrongWithTheFolder) {
    const QString folder = pwtest::freshDir(QStringLiteral("typed"));
    pwtest::writeFile(folder + QStringLiteral("/SHOP.APP"), "not a folder");
    // Pairs the typed text with the end of the message expected for it. "." names a folder that
    // does exist but is still refused, so a relative path is turned down for its form, whether or
    // not it leads anywhere.
    const std::pair<QString, QString> cases[] = {
        {folder + QStringLiteral("/SHOP.APP"), QStringLiteral("] is a file, not a folder!")},
        {QStringLiteral("apps"), QStringLiteral("] is not a full path!")},
        {QStringLiteral("."), QStringLiteral("] is not a full path!")},
        {folder + QStringLiteral("/NOSUCH"), QStringLiteral("] does not exist!")},
    };
    for (const auto& [typed, reason] : cases) {
        SCOPED_TRACE(typed.toStdString());
        // A new state, message list and dialog for each row keep the count at one message and
        // leave no text from the row before in the fields.
        ResetDesignerState();
        pwtest::resetMessages();
        frmApplicationInfo dlg;
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        auto* path = Child<QLineEdit>(dlg, "txtApplPath");
        QTest::keyClicks(path, typed);
        QTest::keyClicks(Child<QLineEdit>(dlg, "txtApplName"), QStringLiteral("NEWAPP"));
        QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        // The message quotes the folder exactly as typed, so "." appears as "." and is not
        // expanded to a full path first.
        EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("Application folder [") + typed + reason);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), path);
        EXPECT_TRUE(g().gApp.strAppFile.isEmpty());
    }
}

// Browse... opens the folder picker in the folder "Application Path:" shows
// when that folder exists, else in the program's own folder.
TEST(ApplicationInfoDialog, BrowseStartsInTheFolderTheBoxShows) {
    ResetDesignerState();
    pwtest::resetMessages();
    const QString folder = pwtest::freshDir(QStringLiteral("browse"));
    pwtest::writeFile(folder + QStringLiteral("/plain"), "a file");
    const QString picked = pwtest::freshDir(QStringLiteral("picked"));
    QStringList starts;
    // Stands in for the real folder picker, which would wait for a person. It notes the folder it
    // was told to start in and answers with the same picked folder each time. It refers to local
    // variables of this test, so it must be taken out again before they go.
    SetFolderPicker([&](QObject*, const QString& title, const QString& start) {
        EXPECT_EQ(title, QStringLiteral("Please select an application folder"));
        starts << start;
        return picked;
    });
    const QString program = QCoreApplication::applicationDirPath();
    // The same folder written with backslashes must be recognised as existing and not fall back to
    // the program's folder.
    QString backslashed = folder;
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The last three rows fall back to the program's folder: a folder that is missing, a path that
    // is a file, and an empty box.
    const struct {
        QString shown, start;
    } cases[] = {
        {folder, folder},
        {backslashed, folder},
        {folder + QStringLiteral("/NOSUCH"), program},
        {folder + QStringLiteral("/plain"), program},
        {QString(), program},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // Emptied for each row, so that starts[0] is the folder of this row's click.
        starts.clear();
        frmApplicationInfo dlg;
        dlg.show();
        auto* path = Child<QLineEdit>(dlg, "txtApplPath");
        QTest::keyClicks(path, c.shown);
        QTest::mouseClick(Child<QPushButton>(dlg, "btnBrowse"), Qt::LeftButton);
        ASSERT_EQ(starts.size(), 1);
        // Compared as QDir and not as text, so that a different spelling of the same folder, such
        // as a slash at the end, does not count as a difference.
        EXPECT_EQ(QDir(starts[0]), QDir(c.start));
        // The picked folder replaces whatever the box held, also when the picker had started in
        // the program's folder.
        EXPECT_EQ(path->text(), picked);
    }
    // Removes the picker before starts and picked go out of scope; a later Browse would otherwise
    // call a function holding references to dead variables.
    SetFolderPicker(nullptr);
}

// Opens the dialog on known settings, then presses OK three times: without a name, without a
// version, and with both. The steps build on each other, as the dialog keeps its entries between
// the refusals.
TEST(FormDeckOptionsDialog, LoadsTheSwitchesAndNeedsNameAndVersionForJq6xx) {
    ResetDesignerState();
    pwtest::resetMessages();
    DesignerState& s = g();
    // The settings must be in place before the dialog is built, because the checks right after
    // show() expect its fields to hold them already.
    s.settings.SetGenerateJq4xxFormDeck(true);
    s.settings.SetGenerateJq6xxFormDeck(false);
    s.settings.SetJq6xxFormDeckPackageName(QString());
    s.settings.SetJq6xxFormDeckPackageVersion(QString());
    s.settings.SetJq6xxFormDeckPackageUser(QStringLiteral("usr3"));
    frmFormDeckOptions dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Form Deck Options"));
    auto* jq4 = Child<QCheckBox>(dlg, "chkGenerateJq4xxFormDeck");
    auto* jq6 = Child<QCheckBox>(dlg, "chkGenerateJq6xxFormDeck");
    auto* name = Child<QLineEdit>(dlg, "txtPackageName");
    auto* version = Child<QLineEdit>(dlg, "txtPackageVersion");
    auto* user = Child<QComboBox>(dlg, "cmbPackageUser");
    auto* ok = Child<QPushButton>(dlg, "btnOK");
    EXPECT_TRUE(jq4->isChecked());
    EXPECT_FALSE(jq6->isChecked());
    EXPECT_EQ(user->currentText(), QStringLiteral("usr3"));
    // The list holds usr1 to usr16 followed by sys1 to sys16. Counted from 0, entry 16 is
    // therefore the seventeenth, sys1.
    ASSERT_EQ(user->count(), 32);
    EXPECT_EQ(user->itemText(16), QStringLiteral("sys1"));
    EXPECT_EQ(name->maxLength(), 24);
    EXPECT_EQ(version->maxLength(), 16);
    // Jq6xx without a name or a version: the name is asked for first; the
    // Jq4xx switch is already taken.
    QTest::mouseClick(jq4, Qt::LeftButton);
    QTest::mouseClick(jq6, Qt::LeftButton);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, QStringLiteral("Please enter a Jq6xx formdeck package name"));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(s.settings.gbGenerateJq4xxFormDeck(), kFalse);
    // The Jq6xx switch is checked in the dialog but not stored yet: it waits until the package
    // texts are accepted.
    EXPECT_EQ(s.settings.gbGenerateJq6xxFormDeck(), kFalse);
    QTest::keyClicks(name, QStringLiteral("app-formdeck"));
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(pwtest::messages().shown().size(), 2u);
    // The message list is not emptied between the clicks, so the second refusal is entry 1.
    EXPECT_EQ(pwtest::messages().shown()[1].text, QStringLiteral("Please enter a Jq6xx formdeck package version"));
    QTest::keyClicks(version, QStringLiteral("1.0.0"));
    user->setCurrentText(QStringLiteral("sys2"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(s.settings.gbGenerateJq6xxFormDeck(), kTrue);
    EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageName(), QStringLiteral("app-formdeck"));
    EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageVersion(), QStringLiteral("1.0.0"));
    EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageUser(), QStringLiteral("sys2"));
}

// The Jq6xx package texts follow the command line's rules (-pkgname,
// -pkgver, -pkguser): a name or version with a character outside letters,
// digits and ". _ + -", or a user other than usr1..16 and sys1..16, is
// refused at OK with its value named, the focus on its field and the dialog
// open, the texts as they were; a name and a version within the rules are
// taken as typed.
TEST(FormDeckOptionsDialog, PackageTextsFollowTheCommandLineRules) {
    // Name and version refusals end with this same text; a refused user has an ending of its own
    // that lists the valid users.
    const QString rule =
        QStringLiteral("\r\nUse only the letters A to Z and a to z, the digits 0 to 9 and the characters . _ + -");
    struct Case {
        QString name, version, user;
        const char* field; // refused field; nullptr: taken
        QString message;
    };
    // Omega is a letter by Unicode's reckoning, so a test such as QChar::isLetter would let it
    // pass; the rule takes the unaccented Latin letters alone. The arrow and the euro sign are no
    // letters at all.
    const QString omega = QString::fromUtf8("shop\u03A9");
    const QString arrow = QString::fromUtf8("pkg\u2192x");
    const QString euro = QString::fromUtf8("1.0\u20AC");
    // A refused row has exactly one bad value, so the field that must get the focus is never in
    // doubt. usr17 lies one past the end of its range and sys16 is the last of its own. The two
    // accepted rows between them use all four special characters: . _ + and -.
    const std::vector<Case> cases = {
        {omega, "1.0", "usr1", "txtPackageName",
         QStringLiteral("Invalid Jq6xx formdeck package name [") + omega + QStringLiteral("]!") + rule},
        {arrow, "1.0", "usr1", "txtPackageName",
         QStringLiteral("Invalid Jq6xx formdeck package name [") + arrow + QStringLiteral("]!") + rule},
        {"my shop", "1.0", "usr1", "txtPackageName",
         QStringLiteral("Invalid Jq6xx formdeck package name [my shop]!") + rule},
        {"shop_1", euro, "usr1", "txtPackageVersion",
         QStringLiteral("Invalid Jq6xx formdeck package version [") + euro + QStringLiteral("]!") + rule},
        {"shop_1", "1.0.2", "root", "cmbPackageUser",
         QStringLiteral("Invalid Jq6xx formdeck package user [root]!\r\nChoose a user from usr1 to usr16 or sys1 to "
                        "sys16.")},
        {"shop_1", "1.0.2", "usr17", "cmbPackageUser",
         QStringLiteral("Invalid Jq6xx formdeck package user [usr17]!\r\nChoose a user from usr1 to usr16 or sys1 to "
                        "sys16.")},
        {"shop_1", "1.0.2", "sys16", nullptr, {}},
        {"app-formdeck+2", "1.0.0_rc", "usr1", nullptr, {}},
    };
    // Types as a keyboard does, one key a character (also beyond Latin-1).
    const auto type = [](QWidget* field, const QString& text) {
        field->setFocus();
        // A line edit inserts the text an event carries, so the key code can stay unknown for
        // characters that have no key of their own.
        for (QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + " " + c.version + " " + c.user).toStdString());
        ResetDesignerState();
        pwtest::resetMessages();
        DesignerState& s = g();
        s.settings.SetGenerateJq6xxFormDeck(false);
        // The old values differ from those of the rows, so a refusal that stored something would
        // show.
        s.settings.SetJq6xxFormDeckPackageName(QStringLiteral("old"));
        s.settings.SetJq6xxFormDeckPackageVersion(QStringLiteral("0.9"));
        s.settings.SetJq6xxFormDeckPackageUser(QStringLiteral("usr2"));
        frmFormDeckOptions dlg;
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        auto* name = Child<QLineEdit>(dlg, "txtPackageName");
        auto* version = Child<QLineEdit>(dlg, "txtPackageVersion");
        auto* user = Child<QComboBox>(dlg, "cmbPackageUser");
        QTest::mouseClick(Child<QCheckBox>(dlg, "chkGenerateJq6xxFormDeck"), Qt::LeftButton);
        // The fields open with the old settings in them; without clearing, the typed text would be
        // added to those.
        name->clear();
        type(name, c.name);
        version->clear();
        type(version, c.version);
        user->lineEdit()->clear();
        type(user->lineEdit(), c.user);
        // A length limit or the combo box's completion could alter what was typed. These three
        // checks make sure that OK judges the row's own values.
        ASSERT_EQ(name->text(), c.name);
        ASSERT_EQ(version->text(), c.version);
        ASSERT_EQ(user->currentText(), c.user);
        QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        if (c.field) {
            EXPECT_TRUE(dlg.isVisible());
            ASSERT_EQ(pwtest::messages().shown().size(), 1u);
            EXPECT_EQ(pwtest::messages().shown()[0].text, c.message);
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            const QWidget* focus = QApplication::focusWidget();
            // In an editable combo box the focus may be reported for the line edit inside it,
            // which does not carry the combo box's name, so the parent's name is accepted as well.
            EXPECT_TRUE(focus->objectName() == QLatin1String(c.field) ||
                        (focus->parentWidget() && focus->parentWidget()->objectName() == QLatin1String(c.field)))
                << focus->objectName().toStdString();
            // Nothing is stored unless all three texts pass: with the user "root", the name shop_1
            // and version 1.0.2 are valid, yet the settings still read old and 0.9.
            EXPECT_EQ(s.settings.gbGenerateJq6xxFormDeck(), kFalse);
            EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageName(), QStringLiteral("old"));
            EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageVersion(), QStringLiteral("0.9"));
            EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageUser(), QStringLiteral("usr2"));
        } else {
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_TRUE(pwtest::messages().shown().empty());
            EXPECT_EQ(s.settings.gbGenerateJq6xxFormDeck(), kTrue);
            EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageName(), c.name);
            EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageVersion(), c.version);
            EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageUser(), c.user);
        }
    }
}

// The new form's name goes into its line of the application file, the new
// application's name into file names and lists: a pasted name with a line
// end, the field separator or (for a form, whose line the application file
// splits at ";") a semicolon is refused at OK with the focus on it.
TEST(InfoDialogs, NamesThatWouldBreakALineAreRefused) {
    struct Case {
        bool form;
        QString pasted;
        QString message;
    };
    const QString again = QStringLiteral("\r\nPlease try again.");
    // The messages show a line end as <LF> or <CR> with its code, so the refusal itself stays
    // readable. The semicolon row is for the form dialog, where that character separates fields.
    const std::vector<Case> cases = {
        {true, QStringLiteral("A;B"),
         QStringLiteral("The text \"A;B\" holds \";\" (U+003B), which the application file cannot hold: it separates "
                        "the fields of a form's line.") +
             again},
        {true, QStringLiteral("PAY\nX"),
         QStringLiteral("The text \"PAY<LF>X\" holds <LF> (U+000A), which the designer's files cannot hold: it would "
                        "end the text's line.") +
             again},
        {false, QStringLiteral("SHOP\r.APP"),
         QStringLiteral("The text \"SHOP<CR>.APP\" holds <CR> (U+000D), which the designer's files cannot hold: it "
                        "would end the text's line.") +
             again},
    };
    const QString folder = pwtest::freshDir(QStringLiteral("names"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ResetDesignerState();
        pwtest::resetMessages();
        g().giCurrFormIndex = 1;
        // The two dialogs share no class here but QDialog, which is enough to show them and find
        // their children by name.
        std::unique_ptr<QDialog> dlg;
        if (c.form) dlg = std::make_unique<frmFormInfo>();
        else dlg = std::make_unique<frmApplicationInfo>();
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        // The application dialog gets a folder that exists, so that the name is the one thing left
        // to refuse.
        if (!c.form) Child<QLineEdit>(*dlg, "txtApplPath")->setText(folder);
        auto* name = Child<QLineEdit>(*dlg, c.form ? "txtFormName" : "txtApplName");
        // The text goes in through the clipboard because a line end cannot be typed into a
        // one-line field: Return is a command there, not a character.
        QGuiApplication::clipboard()->setText(c.pasted);
        name->setFocus();
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        // Proves that the paste kept the line end or semicolon. If the field had dropped it, OK
        // would be judging a harmless name.
        ASSERT_EQ(name->text(), c.pasted);
        QTest::mouseClick(Child<QPushButton>(*dlg, "btnOK"), Qt::LeftButton);
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, c.message);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), name);
        // Both targets are checked for either dialog: a refused name reaches neither the form
        // entry nor the application file name.
        EXPECT_TRUE(g().gApp.Forms[1].FormName.isEmpty());
        EXPECT_TRUE(g().gApp.strAppFile.isEmpty());
    }
}
