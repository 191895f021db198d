// The engine's windows with real widgets and real events, headless.
#include "packager/engine/EngineFixture.h"
#include "packager/engine/gui/EngineDialogs.h"
#include "packager/engine/gui/SmallWindows.h"
#include "packager/engine/gui/frmOverwriteFile.h"
#include "packager/engine/gui/frmPermissions.h"
#include "packager/engine/gui/frmTar.h"
#include "platform/FileDialogService.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace crateon;
using namespace enginetest;

namespace {
// Runs `fn` on the dialog once it is showing modally.
template <typename Fn>
void whenShown(Fn fn) {
    QTimer::singleShot(0, [fn] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                fn(d);
                return;
            }
    });
}
// Does nothing unless CRATEON_SHOTS is set, so ordinary runs write no files. The variable names a
// folder that must already exist: grab().save() creates none, and its result is not checked.
void saveShot(QWidget* w, const QString& name) {
    if (!qEnvironmentVariableIsSet("CRATEON_SHOTS")) return;
    w->grab().save(qEnvironmentVariable("CRATEON_SHOTS") + "/" + name + ".png");
}
} // namespace

// The answer is read back as a number from doOverwrite(): across these tests Yes gives 0, All
// gives 1, No gives 2 and Escape gives 3.
TEST(frmOverwriteFile, FileQuestionEnterAnswersNo) {
    const QString dir = pwtest::freshDir("ow");
    pwtest::writeFile(dir + "/top.txt", "old");
    // Each argument is a path, a carriage return and a line of details. The window shows the
    // return as a line break, and the part after it decides the question: details mean a file,
    // nothing means a folder.
    const QString replace = dir + "/top.txt" + QChar(13) + "3 bytes, 1/2/26 10:00 AM";
    frmOverwriteFile w(replace, dir + "/top.txt" + QChar(13) + "4 bytes, 2026-01-02 10:00");
    w.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&w), "");
    saveShot(&w, "frmOverwriteFile-file");
    EXPECT_EQ(w.lblPrompt->text(), QStringLiteral("Confirm File Overwrite?"));
    EXPECT_TRUE(w.lblToReplace->text().endsWith("3 bytes, 1/2/26 10:00 AM"));
    EXPECT_FALSE(w.lblFolderNote->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.cmdNo);
    // 6600 twips, unless the path shown (in the temporary folder, of any
    // length) needs more.
    if (w.lblToReplace->width() > 4600 / 15)
        EXPECT_EQ(w.width(), w.lblToReplace->x() + w.lblToReplace->width() + 200 / 15);
    else
        EXPECT_EQ(w.width(), 440);
    // The key goes to whichever widget holds the focus rather than to cmdNo by name, so the test
    // shows what a user gets by pressing Enter at once: the old file is kept.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w.doOverwrite(), 2);
    EXPECT_FALSE(w.isVisible());
}

TEST(frmOverwriteFile, FolderQuestionEscIsCancelAndLongPathsWiden) {
    // Longer than the standard width takes, short enough to be shown whole
    // on the screen in a temporary folder of any usual length.
    const QString dir = pwtest::freshDir("owdir") + "/a-long-folder-name-that-needs-room";
    QDir().mkpath(dir);
    // With nothing after the carriage return the window asks about a folder, adds a "/" to the
    // path shown and makes lblFolderNote visible.
    frmOverwriteFile w(dir + QChar(13), dir + QChar(13));
    w.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&w), "");
    saveShot(&w, "frmOverwriteFile-folder");
    EXPECT_EQ(w.lblPrompt->text(), QStringLiteral("Overwrite Existing Folder?"));
    EXPECT_EQ(w.lblToReplace->text(), dir + "/");
    EXPECT_TRUE(w.lblFolderNote->isVisible());
    // Sizes are given in twips at 15 to the pixel, with integer division: 4600 / 15 is 306 pixels
    // of label that fit the standard width, and 200 / 15 leaves a right margin of 13. Only a wider
    // label stretches the window.
    if (w.lblToReplace->width() > 4600 / 15) {
        EXPECT_EQ(w.width(), w.lblToReplace->x() + w.lblToReplace->width() + 200 / 15);
    }
    // The button row is centred. Halving an odd difference drops half a pixel, hence the tolerance
    // of 1.
    EXPECT_NEAR(w.frameButtons->x(), (w.width() - w.frameButtons->width()) / 2, 1);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(w.doOverwrite(), 3);

    // The first window has already given its answer and closed, so the All button is tried on a
    // second one.
    frmOverwriteFile y(dir + QChar(13), dir + QChar(13));
    y.show();
    QTest::mouseClick(y.cmdAll, Qt::LeftButton);
    EXPECT_EQ(y.doOverwrite(), 1);
}

// A short folder: the note is the widest text, and it is shown whole; the
// window has a fixed size and neither minimise nor maximise.
TEST(frmOverwriteFile, FolderNoteIsShownWholeInAFixedWindow) {
    const QString dir = pwtest::freshDir("ow");
    frmOverwriteFile w(dir + QChar(13), dir + QChar(13));
    w.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&w), "");
    ASSERT_TRUE(w.lblFolderNote->isVisible());
    // A label narrower than its size hint would cut its text off. Together with the next check
    // this shows that the note is neither cropped by its own width nor running past the window's
    // right edge.
    EXPECT_GE(w.lblFolderNote->width(), w.lblFolderNote->sizeHint().width());
    EXPECT_LE(w.lblFolderNote->x() + w.lblFolderNote->width(), w.width());
    // Equal minimum and maximum sizes are what stop the user from resizing the window, whatever
    // the window manager offers.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
}

// A path of 300 characters: the window, its texts and its buttons stay on
// the screen; the path is shortened in its middle and whole in a tool tip.
TEST(frmOverwriteFile, ALongPathStaysOnTheScreen) {
    // Each round of the loop below adds 41 characters, a "/" and a 40-letter folder, and it stops
    // once the path has 199 or more. From a shorter start it therefore ends between 199 and 239,
    // which leaves at least 61 for the file name.
    QString dir = pwtest::freshDir("owlong");
    while (dir.size() + 41 + 60 < 300) dir += "/" + QString(40, 'd');
    ASSERT_TRUE(QDir().mkpath(dir));
    // The padding brings the whole path to exactly 300. With a folder path of 220, for example, it
    // is 67 letters: 220 + 1 + 67 + 12 = 300, where 12 is the length of "LOGIN.SCR.xx".
    const QString file = dir + "/" + QString(300 - dir.size() - 1 - 12, 'f') + "LOGIN.SCR.xx";
    ASSERT_EQ(file.size(), 300);
    pwtest::writeFile(file, "old");
    // One row asks the file question and one the folder question. The path member is the full text
    // expected in the tool tip, so the folder's row carries the "/" that the window adds.
    const struct {
        QString replace, inTar, path;
    } cases[] = {
        {file + QChar(13) + "3 bytes, 1/2/26 10:00 AM", file + QChar(13) + "?", file},
        {dir + QChar(13), dir + QChar(13), dir + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        frmOverwriteFile w(c.replace, c.inTar);
        w.show();
        QVERIFY2(QTest::qWaitForWindowExposed(&w), "");
        saveShot(&w, "frmOverwriteFile-long");
        const QRect avail = w.screen()->availableGeometry();
        // A precondition of the case: if the path fitted the screen, nothing would need shortening
        // and the ellipsis checks below would fail for the wrong reason.
        ASSERT_GT(QFontMetrics(w.lblToReplace->font()).horizontalAdvance(c.path), avail.width());  // too long
        EXPECT_TRUE(avail.contains(w.frameGeometry())) << w.frameGeometry().width() << " " << avail.width();
        for (QLabel* l : {w.lblToReplace, w.lblInTar}) {
            EXPECT_LE(l->x() + l->width(), w.width());
            // U+2026 is the ellipsis that replaces the middle of the path. The start has to
            // survive, and for a file also the end, since the name there is what the user
            // recognises.
            EXPECT_TRUE(l->text().contains(QChar(0x2026))) << l->text().toStdString();
            EXPECT_TRUE(l->text().startsWith(c.path.left(20)));
            EXPECT_EQ(l->toolTip(), c.path);
        }
        EXPECT_GE(w.frameButtons->x(), 0);
        EXPECT_LE(w.frameButtons->x() + w.frameButtons->width(), w.width());
        // Only the file question has a details line. It must follow the shortened path untouched,
        // so the shortening may work on the path alone and not on the whole label text.
        if (c.path == file) {
            EXPECT_TRUE(w.lblToReplace->text().endsWith("LOGIN.SCR.xx\n3 bytes, 1/2/26 10:00 AM"));
        }
        QTest::mouseClick(w.cmdYes, Qt::LeftButton);
        EXPECT_EQ(w.doOverwrite(), 0);
    }
}

TEST(frmPermissions, CtrlLinksMixedColourAndAutomatic) {
    FakeWorkspace ws;
    ScriptedDialogs dlg;
    ArchiveEngine engine(ws, dlg);
    // The window works on this very model, as modeDigits() below reflects the clicks. The model is
    // declared first so that it outlives the window.
    PermissionsModel m;
    m.presetMode("644");
    m.setMixed(PermissionsModel::UE, true);
    m.setSubDirsVisible(true);
    m.setItemsCaption("2 items (2 files, 0 folders)");
    frmPermissions w(engine, m);
    w.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&w), "");
    saveShot(&w, "frmPermissions");
    using M = PermissionsModel;
    EXPECT_FALSE(w.boxes[M::OR]->isEnabled());
    EXPECT_TRUE(w.boxes[M::OR]->isChecked());
    // A box whose items disagree is marked by a text colour other than black, not by a third check
    // state. The click further down settles the value and brings black back.
    EXPECT_NE(w.boxes[M::UE]->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(w.lblItems->text(), QStringLiteral("2 items (2 files, 0 folders)"));
    EXPECT_TRUE(w.checkSubDirs->isVisible());
    EXPECT_EQ(w.checkSubDirs->text(), QStringLiteral("Include subdirectories && their contents"));  // shows one "&"

    // With Ctrl held, one write box carries the other two.
    QTest::keyPress(w.boxes[M::UW], Qt::Key_Control);
    // The click is passed no modifier of its own. The link between the write boxes comes from the
    // Ctrl press sent just before it, and the release after it ends the link for the later clicks.
    QTest::mouseClick(w.boxes[M::UW], Qt::LeftButton);
    QTest::keyRelease(w.boxes[M::UW], Qt::Key_Control);
    EXPECT_TRUE(w.boxes[M::OW]->isChecked());
    EXPECT_TRUE(w.boxes[M::EW]->isChecked());
    // Without Ctrl only the clicked box changes; a mixed box turns black.
    QTest::mouseClick(w.boxes[M::UE], Qt::LeftButton);
    EXPECT_TRUE(w.boxes[M::UE]->isChecked());
    EXPECT_FALSE(w.boxes[M::OE]->isChecked());
    EXPECT_EQ(w.boxes[M::UE]->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The mode began as 644. The linked write boxes made it 666, and the single click afterwards
    // added 1 to the middle digit, which gives 676.
    EXPECT_EQ(m.modeDigits(), QStringLiteral("676"));
    // Automatic mode disables the eight boxes.
    QTest::mouseClick(w.optAuto, Qt::LeftButton);
    // The loop begins at OW because OR was already disabled in manual mode, so its state would
    // tell nothing about the switch to automatic.
    for (int b = M::OW; b < M::BoxCount; ++b) EXPECT_FALSE(w.boxes[b]->isEnabled());
    QTest::mouseClick(w.optManual, Qt::LeftButton);
    EXPECT_TRUE(w.boxes[M::EE]->isEnabled());
}

TEST(frmPermissions, SetRunsTheEngineAndCloses) {
    ToolRig rig("guiperm", {"chmod"});
    auto& s = rig.s;
    const QString& dir = rig.dir;
    pwtest::writeFile(dir + "f", "x");
    s.ws.selection = {dir + "f"};
    PermissionsModel m;
    // Manual mode, so that the 640 given next is the mode applied to the selected file.
    m.setAutomatic(false);
    m.presetMode("640");
    frmPermissions w(s.engine, m);
    w.show();
    // The engine runs inside the click: when it returns, the file's mode has been changed, the log
    // line written and the window closed. That is why the checks below need no waiting.
    QTest::mouseClick(w.cmdSetP, Qt::LeftButton);
    EXPECT_EQ(modeOf(dir + "f"), "640");
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(s.ws.logContains(" Permissions(640) set: 1 items in " + dir));
}

TEST(frmTar, OwnerIsTheTopVisibleEntryAndEnterPacks) {
    ToolRig rig("guitar", {"tar"});
    auto& s = rig.s;
    auto& tools = rig.tools;
    const QString& dir = rig.dir;
    pwtest::writeFile(dir + "a.txt", "a");
    s.ws.selection = {dir + "a.txt"};
    // The selection has to be in place before this call, because the proposed package name comes
    // from it: "a.txt" gives "a.tgz" in the same folder.
    TarOptions o = s.engine.frmTarLoad();
    frmTar w(s.engine, o);
    w.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&w), "");
    saveShot(&w, "frmTar");
    EXPECT_EQ(w.listOwner->count(), 8);
    EXPECT_EQ(w.txtFileOut->text(), dir + "a.tgz");
    EXPECT_FALSE(w.optAppend->isEnabled());
    EXPECT_TRUE(w.checkFolderContents->isVisible());
    EXPECT_FALSE(w.checkContentsOnly->isVisible());
    // Scroll the one-row list to usr3 while usr1 stays highlighted.
    w.listOwner->setCurrentRow(0);
    // The scroll bar counts in rows here, so the value 2 puts the third entry in view. Highlight
    // and visible row now differ, which lets the test tell which of them the window uses.
    w.listOwner->verticalScrollBar()->setValue(2);
    EXPECT_EQ(w.ownerTopIndex(), 2);
    // A ".tar" name enables "Append to file".
    w.txtFileOut->setText(dir + "p.tar");
    EXPECT_TRUE(w.optAppend->isEnabled());
    w.txtFileOut->setText(dir + "p.tgz");
    // The buttons follow the text as it changes, also when it is set by code. With appending off,
    // "new" must be the checked choice, so a disabled option is never the one in force.
    EXPECT_FALSE(w.optAppend->isEnabled());
    EXPECT_TRUE(w.optNew->isChecked());
    // A plain click lands in the middle of the widget, which can lie to the right of the label's
    // text, where a QCheckBox ignores it.
    const QPoint box(6, w.checkOwner->height() / 2);  // on the check box itself
    QTest::mouseClick(w.checkOwner, Qt::LeftButton, {}, box);
    EXPECT_FALSE(w.listOwner->isEnabled());
    // The second click switches the owner on again. Otherwise the list would stay disabled and the
    // run below would not show which owner is passed.
    QTest::mouseClick(w.checkOwner, Qt::LeftButton, {}, box);
    w.txtFileOut->setFocus();
    QTest::keyClick(w.txtFileOut, Qt::Key_Return);
    EXPECT_FALSE(w.isVisible());
    // Asserted, not just expected, because the next line indexes into the list of calls. The owner
    // passed there, 502, belongs to the scrolled-to row 2 and not to the highlighted row 0.
    ASSERT_EQ(tools.callsOf("tar").size(), 1);
    EXPECT_EQ(tools.callsOf("tar")[0][3], QStringLiteral("--owner=502"));
}

TEST(frmTar, BadNameKeepsTheDialogOpenWithTheNameSelected) {
    EngineSetup s;
    const QString dir = pwtest::freshDir("guitar-bad") + "/";
    s.ws.folder = dir;
    pwtest::resetMessages();
    TarOptions o = s.engine.frmTarLoad();
    frmTar w(s.engine, o);
    w.show();
    // The upper-case ending is refused. The dialog stays open with the whole path selected, so
    // that typing replaces it.
    w.txtFileOut->setText(dir + "pkg.TGZ");
    QTest::mouseClick(w.cmdTar, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtFileOut->selectedText(), dir + "pkg.TGZ");
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

// A name chosen in the save dialog where a link stands is asked about as a
// file that exists, also when the link leads nowhere.
TEST(frmTar, ChoosingTheNameOfALinkThatLeadsNowhereAsksFirst) {
    EngineSetup s;
    const QString dir = pwtest::freshDir("guitar-link") + "/";
    s.ws.folder = dir;
    // The link's target does not exist. QFileInfo::exists() follows links and reports false for
    // such a name, so a plain existence test would miss that something already stands there.
    ASSERT_TRUE(QFile::link(dir + "gone/x.tgz", dir + "pkg.tgz"));
    pwtest::resetMessages();
    pwtest::messages().queueAnswer(platform::vbOK); // select anyway
    // The answer is queued before the service is handed over, as the move leaves this pointer
    // empty. Both the file choice and the message answer must be ready before the click, which
    // uses them before it returns.
    auto files = std::make_unique<platform::ScriptedFileDialogService>();
    files->queueAnswer(dir + "pkg.tgz");
    platform::setFileDialogService(std::move(files));
    TarOptions o = s.engine.frmTarLoad();
    frmTar w(s.engine, o);
    w.show();
    QTest::mouseClick(w.cmdGetOut, Qt::LeftButton);
    // Taken out before the first assertion, because a failing ASSERT leaves the test at once and
    // the scripted service would stay in place for later tests.
    platform::setFileDialogService(nullptr);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].title, QStringLiteral("Select Anyway?"));
    EXPECT_EQ(pwtest::messages().shown()[0].text, "'" + dir + "pkg.tgz' already exists");
    EXPECT_EQ(w.txtFileOut->text(), dir + "pkg.tgz");
    // Asking and choosing only fill in the name; the link itself is left as it was.
    EXPECT_TRUE(QFileInfo(dir + "pkg.tgz").isSymLink());
}

TEST(SmallWindows, OwnerNoticesAndQuickExtract) {
    EngineSetup s;
    frmOwner owner(s.engine);
    owner.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&owner), "");
    // The owner is again the entry scrolled into view: the value 8 brings up the ninth row, which
    // is root, without any row being selected.
    owner.listOwner->verticalScrollBar()->setValue(8);
    EXPECT_EQ(owner.chosenOwner(), QStringLiteral("root"));
    saveShot(&owner, "frmOwner");

    frmPermsError notice;
    notice.show();
    saveShot(&notice, "frmPermsError");
    EXPECT_EQ(notice.windowTitle(), QStringLiteral("Crateon: Notice"));
    QTest::mouseClick(notice.checkNoShow, Qt::LeftButton);
    QTest::mouseClick(notice.OKButton, Qt::LeftButton);
    EXPECT_FALSE(notice.isVisible());
    // The tick can still be read after OK has closed the notice, so a caller may look at it once
    // the window is gone.
    EXPECT_TRUE(notice.checkNoShow->isChecked());

    frmQuickExtract quick;
    quick.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&quick), "");
    saveShot(&quick, "frmQuickExtract");
    EXPECT_EQ(quick.lblStatus->text(), QStringLiteral("Preparing to extract tar package, please wait..."));

    Dialog admin;
    admin.show();
    saveShot(&admin, "Dialog");
    EXPECT_EQ(admin.windowTitle(), QStringLiteral("Crateon: Admin Error"));

    EngineDialogs dialogs;
    // The window is shown without blocking: the call returns while it is still up, so the caller
    // can go on working and has to hide it itself.
    dialogs.showQuickExtract("Preparing to extract tar package, please wait...");
    EXPECT_TRUE(dialogs.quickExtractShowing());
    dialogs.hideQuickExtract();
    EXPECT_FALSE(dialogs.quickExtractShowing());
}

TEST(ArchiveTreeLook, RedTextAndCheckBoxesInAView) {
    ArchiveTreeModel t;
    t.beginFilling();
    // Only the three files are added, between beginFilling() and finishFilling(). The folders
    // above them, such as "./usr8", come from the paths and can be found afterwards like any other
    // node.
    for (const char* n : {"./usr8/bin/app", "./usr8/readme", "./top.txt"}) t.addMemberPath(n, false, "");
    t.finishFilling();
    ArchiveTreeLook look;
    look.setSourceModel(&t);
    QTreeView view;
    view.setModel(&look);
    view.setHeaderHidden(true);
    // Rows below a collapsed folder have no rectangle, so the tree must be open before the
    // position of "readme" is asked for.
    view.expandAll();
    view.resize(300, 200);
    view.show();
    QVERIFY2(QTest::qWaitForWindowExposed(&view), "");
    // Uncheck "readme" by clicking its check box.
    const QModelIndex readme = look.mapFromSource(t.indexFromNode(t.findPath("./usr8/readme")));
    ASSERT_TRUE(readme.isValid());
    QStyleOptionViewItem opt;
    opt.initFrom(&view);
    const QRect r = view.visualRect(readme);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    // The place of the check box depends on the widget style, so the click may miss it. The state
    // is then set through the look model, and the checks below still test what unchecking does.
    if (t.findPath("./usr8/readme")->checked) look.setData(readme, Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(t.findPath("./usr8/readme")->checked);
    const QModelIndex usr8 = look.mapFromSource(t.indexFromNode(t.findPath("./usr8")));
    // Unchecking one file marks the folder above it: red text and a box that is unchecked, not
    // partly checked, although "./usr8/bin/app" was not touched.
    EXPECT_EQ(look.data(usr8, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(look.data(usr8, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    saveShot(&view, "tarTree");
}

TEST(frmTar, CancelWhileTarRunsStopsItAndKeepsTheOldPackage) {
    ToolRig rig("guitar-slow", {});
    rig.tools.scripted("tar", "sleep 30");
    auto& s = rig.s;
    const QString& dir = rig.dir;
    pwtest::writeFile(dir + "a.txt", "a");
    pwtest::writeFile(dir + "a.tgz", "old package");
    s.ws.selection = {dir + "a.txt"};
    pwtest::resetMessages();
    pwtest::messages().queueAnswer(platform::vbYes);  // overwrite
    TarOptions o = s.engine.frmTarLoad();
    frmTar w(s.engine, o);
    w.show();
    // Set up before the click on cmdTar, because that click returns only when the run has ended.
    // Events are still handled meanwhile, so the timer can fire 300 ms into the run and press
    // Cancel.
    QTimer::singleShot(300, &w, [&w] { QTest::mouseClick(w.cmdCancel, Qt::LeftButton); });
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(w.cmdTar, Qt::LeftButton);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(w.isVisible());  // the package was not made: the dialog stays
    // The user had agreed to overwrite, yet a cancelled run must leave the earlier package byte
    // for byte as it was.
    EXPECT_EQ(pwtest::readFile(dir + "a.tgz"), QByteArray("old package"));
    EXPECT_TRUE(s.ws.logContains(" FAILED to create file: " + dir + "a.tgz (tar: cancelled)"));
}
