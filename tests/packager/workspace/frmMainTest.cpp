// Crateon's main window with real widgets and real events (headless).
#include "packager/engine/CrateonValues.h"
#include "packager/workspace_model/HeadlessWorkspace.h"
#include "packager/workspace/frmAbout.h"
#include "packager/workspace/frmMain.h"
#include "packager/workspace/frmOptions.h"
#include "packager/workspace/frmPattern.h"
#include "packager/workspace/frmProperties.h"
#include "packager/workspace/frmRightClick.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"
#include "packager/workspace/ModalHelper.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QMenuBar>
#include <QToolButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace crateon;

namespace {

using crateontest::onModal;

// The fixture gives a test its own empty folder, its own machine-wide settings folder and a window
// whose dialogs are answered by a HeadlessWorkspace. The usual order is file() for what should be
// listed, then start(), because the pane reads the folder at load; a file added later shows after
// a refresh. Checks then go through rows(), cell() and dirPaneSelection(), and what the window
// hands to the desktop lands in opened.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        machine_ = pwtest::freshDir("machine");
        // Set before the window is made, so that machine-wide values are looked up in this test's
        // own folder. The variable outlives the test and is replaced by the next SetUp().
        qputenv("PW_MACHINE_CONFIG_DIR", machine_.toLocal8Bit());
        dialogs_.logSink = nullptr;
        w = std::make_unique<frmMain>(dialogs_);
        // Records the target instead of starting a desktop program. The hook belongs to this
        // window object: a test that makes a new frmMain has to set it again before it can rely on
        // opened.
        w->openExternally = [this](const QString& t) { opened << t; };
        dir = pwtest::freshDir("ws");
    }
    // Destroys the window while the fixture's other members, dialogs_ among them, still exist.
    void TearDown() override { w.reset(); }

    // Makes a file of size bytes. The mode is set by chmod after writing, so the process's umask
    // cannot change it and a test can expect 0640 to show exactly as -rw-r-----.
    void file(const QString& name, int size = 10, mode_t mode = 0644) {
        pwtest::writeFile(dir + "/" + name, QByteArray(size, 'x'));
        ::chmod(QFile::encodeName(dir + "/" + name).constData(), mode);
    }
    // Drops the exit code that Form_Load may return; tests that need it call Form_Load themselves.
    // Pending events are run so that layout is done before a test asks for the position of a row.
    void start(const QStringList& args) {
        w->Form_Load(parseCommandLine(args));
        QApplication::processEvents();
    }
    QStringList rows() const { return w->paneTexts(); }
    // Gives -1 for a name that is not listed. rectOf() is then empty and a click would land
    // somewhere else, so check that a name is listed before clicking on it.
    int rowOf(const QString& name) const { return int(rows().indexOf(name)); }
    // The rectangle is in viewport coordinates, which is why clicks are sent to the viewport and
    // not to the tree view itself.
    QRect rectOf(const QString& name) const {
        return w->DirPaneDetails->visualRect(w->paneModel()->index(rowOf(name), 0));
    }
    void click(const QString& name, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton b = Qt::LeftButton) {
        QTest::mouseClick(w->DirPaneDetails->viewport(), b, mods, rectOf(name).center());
        QApplication::processEvents();
    }
    // A name that is not listed gives an empty string too, so an expected "" says something only
    // when the row is known to exist.
    QString cell(const QString& name, int column) const {
        return w->paneModel()->index(rowOf(name), column).data().toString();
    }

    // Declared before w on purpose: members are destroyed in reverse order, so the window goes
    // before the dialogs object it was built with.
    HeadlessWorkspace dialogs_;
    std::unique_ptr<frmMain> w;
    QString dir, machine_;
    QStringList opened;
};

// The two sizes sit on either side of a step: the column divides by 1000 and drops the rest, so
// 1999 bytes show as 1 KB and 2000 as 2 KB. Dividing by 1024 would show 1 KB for both, and
// rounding to nearest 2 KB for both. The trailing space is part of the text.
TEST_F(MainWindow, ListsTheFolderWithModesSizesAndHiddenFiles) {
    file("a.txt", 1999, 0640);
    file("run.sh", 2000, 0755);
    file(".secret", 5);
    QDir().mkdir(dir + "/sub");
    start({"-d", dir});
    EXPECT_EQ(rows(), (QStringList{"sub", "a.txt", "run.sh"}));
    EXPECT_EQ(cell("a.txt", 1), "-rw-r-----");
    EXPECT_EQ(cell("run.sh", 1), "-rwxr-xr-x");
    // This folder was made without a chmod, so the expected mode holds under a umask of 022.
    EXPECT_EQ(cell("sub", 1), "drwxr-xr-x");
    EXPECT_EQ(cell("a.txt", 2), "1 KB ");
    EXPECT_EQ(cell("run.sh", 2), "2 KB ");
    EXPECT_EQ(cell("sub", 2), "");
    EXPECT_EQ(w->txtSelect->text(), dir + "/*");
    EXPECT_TRUE(w->logText().startsWith("Log start: "));

    w->setShowHidden(true);
    EXPECT_TRUE(rows().contains(".secret"));
    w->setShowHidden(false);
    EXPECT_FALSE(rows().contains(".secret"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MainWindow, SelectionSummaryAndCommandsFollowClicks) {
    file("a.txt");
    file("b.txt");
    QDir().mkdir(dir + "/sub");
    start({"-d", dir});
    click("a.txt");
    EXPECT_EQ(w->txtSelect->text(), "1 items (1 files, 0 folders)");
    EXPECT_TRUE(w->cmdDos2Unix->isEnabled());
    EXPECT_TRUE(w->mnuDownload->isEnabled());
    click("b.txt", Qt::ControlModifier);
    click("sub", Qt::ControlModifier);
    EXPECT_EQ(w->txtSelect->text(), "3 items (2 files, 1 folders)");
    // The selection is read in pane order, not in the order of the clicks: a.txt, b.txt and sub
    // were clicked, and sub comes first because folders are listed before files.
    EXPECT_EQ(w->dirPaneSelection(), (QStringList{dir + "/sub", dir + "/a.txt", dir + "/b.txt"}));
    // One selected file enabled both commands; three items with a folder among them disable both.
    EXPECT_FALSE(w->cmdDos2Unix->isEnabled());
    EXPECT_FALSE(w->mnuDownload->isEnabled());
    // A click on the empty part of the pane clears the selection.
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {}, QPoint(20, w->DirPaneDetails->viewport()->height() - 5));
    QApplication::processEvents();
    EXPECT_TRUE(w->dirPaneSelection().isEmpty());
}

TEST_F(MainWindow, SelectAllKeepsEveryItemOfALargeFolder) {
    // The numbers are padded to four digits so that name order equals number order. Without that,
    // f999.txt would sort after f2599.txt and the check of the last item would fail.
    for (int i = 0; i < 2600; ++i) file(QString("f%1.txt").arg(i, 4, 10, QChar('0')), 1);
    start({"-d", dir});
    ASSERT_EQ(rows().size(), 2600);
    QTest::mouseClick(w->checkAll_, Qt::LeftButton);
    EXPECT_EQ(w->dirPaneSelection().size(), 2600);
    EXPECT_EQ(w->txtSelect->text(), "2600 items (2600 files, 0 folders)");
    EXPECT_EQ(w->dirPaneSelection().last(), dir + "/f2599.txt");
}

TEST_F(MainWindow, KeysOfTheWindow) {
    file("a.txt");
    file("b.txt");
    start({"-d", dir});
    w->DirPaneDetails->setFocus();
    // Ctrl+A has to match its modifiers exactly, so adding Shift must not select everything. The
    // check allows one selected row, since it is only about not selecting both.
    QTest::keyClick(w->DirPaneDetails, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w->dirPaneSelection().size() < 2);
    QTest::keyClick(w->DirPaneDetails, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->dirPaneSelection().size(), 2);
    // F5 lists again keeping the selection; a new file appears.
    click("a.txt");
    file("c.txt");
    // F5 is taken with Shift held as well, unlike Ctrl+A above. The click on a.txt cut the
    // selection from two items to one, so a kept selection can be told from a new select-all.
    QTest::keyClick(w->DirPaneDetails, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_TRUE(rows().contains("c.txt"));
    EXPECT_EQ(w->dirPaneSelection(), QStringList{dir + "/a.txt"});
    // F1 opens the help file only when there is one.
    QTest::keyClick(w->DirPaneDetails, Qt::Key_F1);
    EXPECT_TRUE(opened.isEmpty());
}

// Sizes are compared as numbers: 1000000 comes before 999999 in descending order, although it is
// smaller as text. The first click on Size sorts from large to small with folders last, and the
// second click turns the whole order round.
TEST_F(MainWindow, ColumnHeadersSortAndShowTheOrder) {
    file("small.bin", 999999);
    file("big.bin", 1000000);
    file("mid.bin", 5000);
    QDir().mkdir(dir + "/zdir");
    start({"-d", dir});
    EXPECT_EQ(rows(), (QStringList{"zdir", "big.bin", "mid.bin", "small.bin"}));
    EXPECT_EQ(w->paneModel()->headerText(1), "Filename >");
    click("mid.bin");
    QHeaderView* h = w->DirPaneDetails->header();
    // Header sections count from 0 and headerText() from 1, so section 2 here is headerText(3),
    // the size column. The click goes a few pixels inside the left edge of the section.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    EXPECT_EQ(rows(), (QStringList{"big.bin", "small.bin", "mid.bin", "zdir"}));
    EXPECT_EQ(w->paneModel()->headerText(3), "Size <");
    EXPECT_EQ(w->paneModel()->headerText(1), "Filename");
    // The selection belongs to the item and not to the row number: mid.bin moved from the third
    // row to the second and is still the one selected.
    EXPECT_EQ(w->dirPaneSelection(), QStringList{dir + "/mid.bin"});
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
    EXPECT_EQ(rows(), (QStringList{"zdir", "mid.bin", "small.bin", "big.bin"}));
    EXPECT_EQ(w->paneModel()->headerText(3), "Size >");
}

TEST_F(MainWindow, NavigatesByDoubleClickBackspaceAndTheUpButton) {
    QDir().mkpath(dir + "/sub/deeper");
    file("sub/inner.txt");
    start({"-d", dir});
    QTest::mouseDClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {}, rectOf("sub").center());
    // Gives events left over from the double click time to run before the folder is checked.
    QTest::qWait(20);
    EXPECT_EQ(w->dir1Path(), dir + "/sub");
    EXPECT_EQ(rows(), (QStringList{"deeper", "inner.txt"}));
    // GetDir1Path() ends in a slash and dir1Path() does not, so the two cannot be swapped when a
    // name is appended.
    EXPECT_EQ(w->GetDir1Path(), dir + "/sub/");
    w->DirPaneDetails->setFocus();
    QTest::keyClick(w->DirPaneDetails, Qt::Key_Backspace);
    EXPECT_EQ(w->dir1Path(), dir);
    w->setDir1Path(dir + "/sub/deeper");
    QTest::mouseClick(w->cmdDirPaneUp, Qt::LeftButton);
    EXPECT_EQ(w->dir1Path(), dir + "/sub");
    // The folder list: one click on the parent's entry opens it.
    QListWidget* d1 = w->Dir1;
    // Entries are found by the full path kept in their user data, not by their text. The -1 makes
    // the assertion below fail if the parent has no entry.
    int parentRow = -1;
    for (int i = 0; i < d1->count(); ++i)
        if (d1->item(i)->data(Qt::UserRole).toString() == dir) parentRow = i;
    ASSERT_GE(parentRow, 0);
    QTest::mouseClick(d1->viewport(), Qt::LeftButton, {}, d1->visualItemRect(d1->item(parentRow)).center());
    EXPECT_EQ(w->dir1Path(), dir);
    w->setDir1Path("/");
    // The root has no parent, so the button is disabled there instead of leading nowhere.
    EXPECT_FALSE(w->cmdDirPaneUp->isEnabled());
}

// A double click looks at the ending with its letter case, so DATA.TAR does not open the archive
// view, whereas Enter on such a name does (see EnterOpensATarArchiveButNotAnIpk). The files hold
// only the letter x, so the view opens on the name and not on the content.
TEST_F(MainWindow, DoubleClickOnArchivesFollowsLetterCase) {
    file("pkg.tar.gz");
    file("DATA.TAR");
    start({"-d", dir});
    QTest::mouseDClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {}, rectOf("DATA.TAR").center());
    QTest::qWait(20);
    EXPECT_FALSE(w->frameUntar->isVisible());
    QTest::mouseDClick(w->DirPaneDetails->viewport(), Qt::LeftButton, {}, rectOf("pkg.tar.gz").center());
    QTest::qWait(20);
    EXPECT_TRUE(w->frameUntar->isVisible());
    EXPECT_EQ(w->txtFileIn->text(), dir + "/pkg.tar.gz");
    // The proposed target drops just the last ending: pkg.tar.gz gives the folder pkg.tar/, not
    // pkg/.
    EXPECT_EQ(w->txtOutLocation->text(), dir + "/pkg.tar/");
    // While the archive view is open, the main frame takes no input; Cancel hides the view and
    // gives the input back.
    EXPECT_FALSE(w->frameMain->isEnabled());
    QTest::mouseClick(w->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(w->frameUntar->isVisible());
    EXPECT_TRUE(w->frameMain->isEnabled());
}

TEST_F(MainWindow, CommandLineFormsSelectByExactName) {
    file("app.tgz");
    file("a.txt");
    file("b.txt");
    // A name that differs only in letter case is not selected.
    start({"-open", dir + "/", "APP.tgz"});
    // The folder is opened even though the name matched nothing, so a wrong name leaves the user
    // in the right place with an empty selection.
    EXPECT_TRUE(w->dirPaneSelection().isEmpty());
    EXPECT_FALSE(w->frameUntar->isVisible());
    EXPECT_EQ(w->dir1Path(), dir);
    w.reset();
    w = std::make_unique<frmMain>(dialogs_);
    // "-pack" with one of three names missing selects the two found.
    start({"-pack\r\n" + dir + "/\r\na.txt\r\nmissing.txt\r\nb.txt"});
    // The whole command came as one argument, its parts separated by CR LF: the switch, the folder
    // with its slash, then the names. The missing name is passed over and does not stop b.txt
    // behind it from being selected.
    EXPECT_EQ(w->dirPaneSelection(), (QStringList{dir + "/a.txt", dir + "/b.txt"}));
    w.reset();
    w = std::make_unique<frmMain>(dialogs_);
    // Paths: the folder of the first path, every path's name selected.
    start({dir + "/a.txt", dir + "/b.txt"});
    EXPECT_EQ(w->dirPaneSelection(), (QStringList{dir + "/a.txt", dir + "/b.txt"}));
    w.reset();
    w = std::make_unique<frmMain>(dialogs_);
    // A missing first path opens the home folder.
    start({dir + "/nothing-here"});
    EXPECT_EQ(w->dir1Path(), QDir::homePath());
}

TEST_F(MainWindow, InitialFolderIsKeptAcrossRuns) {
    start({"-d", dir});
    // Closing is what saves the folder: the setting is read while the window object still exists,
    // before the next line replaces it.
    w->close();
    EXPECT_EQ(platform::GetSetting("Talvoren", "Crateon", "initDir"), dir);
    w = std::make_unique<frmMain>(dialogs_);
    start({});
    EXPECT_EQ(w->dir1Path(), dir);
    // A saved folder that has since gone must not leave the window without a folder; the start
    // falls back to the home folder.
    platform::SaveSetting("Talvoren", "Crateon", "initDir", dir + "/gone");
    w = std::make_unique<frmMain>(dialogs_);
    start({});
    EXPECT_EQ(w->dir1Path(), QDir::homePath());
}

TEST_F(MainWindow, HeadlessFormsNeverSaveTheInitialFolder) {
    // Removes what an earlier test may have saved. The default "unset" in the check further down
    // then tells a value that was not written from one written as empty.
    platform::DeleteSetting("Talvoren", "Crateon", "initDir");
    file("a.txt");
    HeadlessWorkspace ws;
    ws.logSink = nullptr;
    // The same object is passed for both of the engine's parameters. Its log() still collects
    // lines with no sink set, which is how the "Not found" line is read back below.
    ArchiveEngine engine(ws, ws);
    const int code = runHeadless(parseCommandLine({"-qpack", dir + "/", "nothing"}), ws, engine);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(ws.log().join('\n').contains("Not found: " + dir + "/nothing"));
    EXPECT_EQ(platform::GetSetting("Talvoren", "Crateon", "initDir", "unset"), "unset");
    EXPECT_NE(runHeadless(parseCommandLine({"-extract", dir + "/missing-folder/", "a.tgz", dir}), ws, engine), 0);
}

TEST_F(MainWindow, StartUpLeavesTheProcesssCurrentFolder) {
    file("a.txt");
    // Relative paths are resolved against the process's current folder, so showing another folder
    // must not move it. Both ways of starting are tried: -d with a folder, and the path of a file.
    const QString before = QDir::currentPath();
    start({"-d", dir});
    EXPECT_EQ(QDir::currentPath().toStdString(), before.toStdString());
    w.reset();
    w = std::make_unique<frmMain>(dialogs_);
    start({dir + "/a.txt"});
    EXPECT_EQ(w->dirPaneSelection(), QStringList{dir + "/a.txt"});
    EXPECT_EQ(QDir::currentPath().toStdString(), before.toStdString());
}

// The window shows the workspace's state and changes it only through the
// workspace's operations.
TEST_F(MainWindow, WidgetsFollowTheWorkspace) {
    start({"-d", dir});
    WorkspaceModel& ws = w->model();
    // The drive list is compared with the model by content and by index, so a list filled in
    // another order would fail as well.
    QStringList drives;
    for (int i = 0; i < w->Drive1->count(); ++i) drives << w->Drive1->itemText(i);
    EXPECT_EQ(drives, ws.drives());
    EXPECT_EQ(w->Drive1->currentIndex(), ws.driveIndex());

    // The filter list and the workspace's filter, both ways.
    w->Filter->setFocus();
    // One key press goes from the widget to the model, index 0 to 1; setFilterIndex(4) then goes
    // the other way. A link in one direction only would pass just half of this.
    QTest::keyClick(w->Filter, Qt::Key_Down);
    EXPECT_EQ(w->Filter->currentIndex(), 1);
    EXPECT_EQ(ws.filterIndex(), 1);
    ws.setFilterIndex(4);
    EXPECT_EQ(w->Filter->currentIndex(), 4);

    // The log pane's switch: the menu's caption and the layout follow.
    ws.setLogShown(true);
    EXPECT_EQ(w->mnuShowLog->text(), "Hide Log");
    // Lengths are in twips. Showing the log costs the main frame 1255 of them: its height is the
    // outer height less 2055 with the log and less 800 without it.
    EXPECT_EQ(w->twips(w->frameMain).h, w->outerHeightTw() - 2055);
    w->mnuShowLog->trigger();
    EXPECT_FALSE(ws.logShown());
    EXPECT_EQ(w->mnuShowLog->text(), "Show Log");
}

TEST_F(MainWindow, LogPaneAndSplitterLayout) {
    start({"-d", dir});
    w->resize(700, 560);
    QApplication::processEvents();
    // Taken after the resize and its events, since every expected height below is derived from it.
    const int H = w->outerHeightTw();
    EXPECT_EQ(w->twips(w->frameMain).h, H - 800);
    w->mnuShowLog->trigger();
    EXPECT_EQ(w->mnuShowLog->text(), "Hide Log");
    EXPECT_EQ(w->twips(w->frameMain).h, H - 2055);
    EXPECT_EQ(w->twips(w->frameUntar).h, H - 2055);
    EXPECT_EQ(w->twips(w->txtLog).t, H - 2010);
    w->mnuShowLog->trigger();
    EXPECT_EQ(w->mnuShowLog->text(), "Show Log");
    EXPECT_EQ(w->twips(w->frameMain).h, H - 800);

    // Dragging the splitter far left stops at 400, far right at width - 800.
    QWidget* div = w->divider;
    // A drag is a press, moves with the button held, and a release. The moves are built by hand so
    // that they carry the held left button and can point far outside the narrow divider.
    QTest::mousePress(div, Qt::LeftButton, {}, QPoint(3, 10));
    QMouseEvent moveLeft(QEvent::MouseMove, QPointF(-2000, 10), div->mapToGlobal(QPointF(-2000, 10)), Qt::NoButton,
                         Qt::LeftButton, {});
    QApplication::sendEvent(div, &moveLeft);
    EXPECT_EQ(w->twips(div).l, 400);
    QMouseEvent moveRight(QEvent::MouseMove, QPointF(5000, 10), div->mapToGlobal(QPointF(5000, 10)), Qt::NoButton,
                          Qt::LeftButton, {});
    QApplication::sendEvent(div, &moveRight);
    // The right limit depends on the frame's width at the time, while the left limit is the fixed
    // 400.
    EXPECT_EQ(w->twips(div).l, w->twips(w->frameMain).w - 800);
    // The pane starts 40 twips after the divider's right edge and its label lines up with it, so
    // both have to be moved whenever the divider is.
    EXPECT_EQ(w->twips(w->DirPane).l, w->twips(div).l + w->twips(div).w + 40);
    EXPECT_EQ(w->twips(w->lblSelectionText).l, w->twips(w->DirPane).l);
    QTest::mouseRelease(div, Qt::LeftButton, {}, QPoint(3, 10));
    EXPECT_FALSE(w->dividerDragging);
}

TEST_F(MainWindow, MenusHaveTheirCaptions) {
    start({"-d", dir});
    QStringList bar;
    for (QAction* a : w->menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&Menu", "&Tools", "&Download", "&Help"}));
    // These two menu entries exist but are hidden, so code may still refer to them without the
    // user seeing them.
    EXPECT_FALSE(w->mnuAdmin->isVisible());
    EXPECT_FALSE(w->mnuddloptions->isVisible());
    EXPECT_EQ(w->mnuSerial->text(), "Serial Download to Jq400..");
    EXPECT_EQ(w->mnuNetwork->text(), "Network Download to Jq400..");
    EXPECT_EQ(w->windowTitle(), "Crateon");
    EXPECT_EQ(w->frameAction->title(), "Perform Action on Selected Files/Folders Above");
    EXPECT_EQ(w->cmdSetGroup->text(), "Set Goup");
    // Other tests pick filters by position, 5 for text files and 9 for the custom pattern, so a
    // change to this list has to be carried over to them.
    EXPECT_EQ(w->Filter->count(), 10);
}

// Index numbers in mnuRightClick are not screen positions: item 0, Properties, is the last row, so
// Up from the first row wraps to it. On a folder the download items are disabled and the keys skip
// them, so the first Down lands on item 4, Refresh.
TEST_F(MainWindow, PopupMenuItemsAndKeys) {
    file("a.txt");
    QDir().mkdir(dir + "/sub");
    start({"-d", dir});
    click("a.txt");
    QMenu* m = w->openRightClick(QPoint(50, 50));
    auto* rc = qobject_cast<frmRightClick*>(m);
    ASSERT_TRUE(rc);
    QTest::qWaitForWindowExposed(m);
    EXPECT_TRUE(rc->mnuRightClick[1]->isEnabled());
    EXPECT_TRUE(rc->mnuRightClick[2]->isEnabled());
    QTest::keyClick(m, Qt::Key_Down);
    EXPECT_EQ(m->activeAction(), rc->mnuRightClick[1]);
    QTest::keyClick(m, Qt::Key_Up);
    EXPECT_EQ(m->activeAction(), rc->mnuRightClick[0]);  // wraps to Properties
    QTest::keyClick(m, Qt::Key_Escape);
    QApplication::processEvents();

    click("sub");
    m = w->openRightClick(QPoint(50, 50));
    rc = qobject_cast<frmRightClick*>(m);
    QTest::qWaitForWindowExposed(m);
    EXPECT_FALSE(rc->mnuRightClick[1]->isEnabled());
    QTest::keyClick(m, Qt::Key_Down);
    EXPECT_EQ(m->activeAction(), rc->mnuRightClick[4]);
    EXPECT_EQ(rc->mnuRightClick[4]->text(), "  Refresh");
    QTest::keyClick(m, Qt::Key_Up);
    EXPECT_EQ(m->activeAction(), rc->mnuRightClick[0]);
    QTest::keyClick(m, Qt::Key_Escape);
    // A right click on a row opens the popup over the selection; one on the
    // empty part clears the selection first.
    click("a.txt", Qt::NoModifier, Qt::RightButton);
    QTest::qWait(20);
    // The window keeps the popup it opened on its own in rightClick. That can be null once the
    // popup is gone, so it is checked before use.
    ASSERT_TRUE(w->rightClick);
    EXPECT_TRUE(w->rightClick->isVisible());
    EXPECT_TRUE(qobject_cast<frmRightClick*>(w->rightClick.data())->mnuRightClick[1]->isEnabled());
    w->rightClick->close();
    QTest::mouseClick(w->DirPaneDetails->viewport(), Qt::RightButton, {},
                      QPoint(20, w->DirPaneDetails->viewport()->height() - 5));
    QTest::qWait(20);
    ASSERT_TRUE(w->rightClick);
    // The right click on the empty part has to clear the selection before the popup is built;
    // otherwise the download item would still be enabled for a.txt.
    EXPECT_TRUE(w->dirPaneSelection().isEmpty());
    EXPECT_FALSE(qobject_cast<frmRightClick*>(w->rightClick.data())->mnuRightClick[1]->isEnabled());
    rc = qobject_cast<frmRightClick*>(w->rightClick.data());
    // "  Open Containing Folder..." hands the folder to the desktop.
    rc->mnuRightClick[6]->trigger();
    QApplication::processEvents();  // commands run once the popup has closed
    EXPECT_EQ(opened, QStringList{dir});
}

TEST_F(MainWindow, ViewAndShowFilesSubmenus) {
    file(".hidden");
    file("a.txt");
    start({"-d", dir});
    auto* rc = qobject_cast<frmRightClick*>(w->openRightClick(QPoint(10, 10)));
    ASSERT_TRUE(rc);
    EXPECT_TRUE(rc->viewRows[2]->isChecked());  // Details
    rc->viewRows[1]->trigger();                 // List
    QApplication::processEvents();
    // Row 1 of the submenu sets view mode 2: the rows count from 0 and the modes do not follow
    // that count.
    EXPECT_EQ(w->model().viewMode(), 2);
    EXPECT_EQ(w->DirPane->currentWidget(), w->DirPaneIcons);
    EXPECT_EQ(w->DirPaneIcons->viewMode(), QListView::ListMode);
    // Opens a new popup and fetches the pointer again, because a popup goes away after its command
    // and the old rc must not be used.
    rc = qobject_cast<frmRightClick*>(w->openRightClick(QPoint(10, 10)));
    EXPECT_FALSE(rc->showFilesRows[0]->isChecked());
    rc->showFilesRows[0]->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->showHidden());
    EXPECT_TRUE(rows().contains(".hidden"));
}

TEST_F(MainWindow, DownloadItemsCheckTheSelection) {
    file("a.txt");
    file("b.txt");
    start({"-d", dir});
    auto* rc = qobject_cast<frmRightClick*>(w->openRightClick(QPoint(10, 10)));
    // Calls the command directly instead of clicking, so this tests the command's own check of the
    // selection, whatever the menu shows as enabled.
    rc->runItem(2);
    QApplication::processEvents();
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Error: No files selected.\rPlease select a file to download first.");
    EXPECT_EQ(pwtest::messages().shown()[0].title, "Can't Download");
    w->checkAll_Click();
    rc = qobject_cast<frmRightClick*>(w->openRightClick(QPoint(10, 10)));
    rc->runItem(1);
    QApplication::processEvents();
    // Boxes pile up in order because nothing resets them in between, so the second refusal is at
    // index 1.
    EXPECT_EQ(pwtest::messages().shown()[1].text,
              "Error: Too many files selected.\rPlease select only one file to download.");
}

TEST_F(MainWindow, PropertiesOfOneFileAndOfSeveral) {
    // Fixes the separators in texts such as "1,536" and "1.50" whatever the machine's language.
    // The default locale holds for the whole process and is not put back.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    file("one.bin", 1536, 0600);
    file("two.bin", 512);
    start({"-d", dir});
    click("one.bin");
    // The handler is registered before showProperties(), which waits while the modal dialog is
    // open, and it has to close the dialog itself or the test would hang. The size is worked out
    // after the dialog shows, so the handler waits for sizingDone(). Here a KB is 1024 bytes: 1536
    // / 1024 is 1.50.
    onModal([](QWidget* d) {
        auto* p = qobject_cast<frmProperties*>(d);
        ASSERT_TRUE(p);
        QTest::qWaitFor([p] { return p->sizingDone(); }, 3000);
        EXPECT_EQ(p->windowTitle(), "one.bin Properties");
        EXPECT_EQ(p->lblSize->text(), "1.50 KB (1,536 bytes)");
        EXPECT_EQ(p->lblPermissions->text(), "-rw-------");
        EXPECT_FALSE(p->lblInfo->isVisible());
        EXPECT_EQ(p->rowTopTw(p->lblLocation), 240);
        EXPECT_EQ(p->rowTopTw(p->lblSize), 600);
        QTest::keyClick(p, Qt::Key_Escape);
    });
    w->showProperties();
    w->checkAll_Click();
    onModal([](QWidget* d) {
        auto* p = qobject_cast<frmProperties*>(d);
        ASSERT_TRUE(p);
        QTest::qWaitFor([p] { return p->sizingDone(); }, 3000);
        EXPECT_EQ(p->windowTitle(), "Properties");
        EXPECT_EQ(p->lblInfo->text(), "2 files, 0 folders");
        EXPECT_EQ(p->lblSize->text(), "2.00 KB (2,048 bytes)");
        // The extra "2 files, 0 folders" line pushes the rows down by 600 twips: the location was
        // at 240 for one file and is at 840 now.
        EXPECT_EQ(p->rowTopTw(p->lblLocation), 840);
        EXPECT_FALSE(p->lblModified->isVisible());
        EXPECT_GE(p->widthTw(), 4400);  // widened by the long location
        // The button is centred and a pixel is 15 twips. At a width of 4400, (4400 - 1095) / 2 is
        // 1652, which becomes pixel 110 or 1650 twips; the tolerance of one pixel covers that
        // rounding.
        EXPECT_NEAR(p->cmdOK->x() * 15, (p->widthTw() - 1095) / 2, 15);
        QTest::mouseClick(p->cmdOK, Qt::LeftButton);
    });
    w->showProperties();
}

TEST_F(MainWindow, CustomPatternFilter) {
    file("readme");
    file("a.txt");
    QDir().mkdir(dir + "/docs");
    start({"-d", dir});
    onModal([](QWidget* d) {
        auto* p = qobject_cast<frmPattern*>(d);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->txtFilename->text(), "*");
        EXPECT_EQ(p->txtExtension->text(), "*");
        QTest::mouseClick(p->cmdCancel, Qt::LeftButton);
    });
    w->Filter->setCurrentIndex(9);
    w->Filter_Click();
    // Cancel leaves the pattern at "*.*", which asks for a dot in the name: readme drops out of
    // the list and a.txt stays. Folders are listed whatever the pattern.
    EXPECT_EQ(w->model().customPattern(), "*.*");
    EXPECT_EQ(rows(), (QStringList{"docs", "a.txt"}));
    onModal([](QWidget* d) {
        auto* p = qobject_cast<frmPattern*>(d);
        ASSERT_TRUE(p);
        p->txtFilename->setText("read");
        p->txtExtension->setText("");
        QTest::keyClick(p->txtExtension, Qt::Key_Return);
    });
    w->Filter_Click();
    // The two fields are joined by a dot even when the extension is empty, so "read" gives "read."
    // and matches neither file.
    EXPECT_EQ(w->model().customPattern(), "read.");
    EXPECT_EQ(rows(), (QStringList{"docs"}));
    // No handler is registered here, because a fixed filter is applied without asking for a
    // pattern.
    w->Filter->setCurrentIndex(5);  // Text Files
    w->Filter_Click();
    EXPECT_EQ(rows(), (QStringList{"docs", "a.txt"}));
}

TEST_F(MainWindow, OptionsDialogWritesTheMachineWideValues) {
    onModal([](QWidget* d) {
        auto* o = qobject_cast<frmOptions*>(d);
        ASSERT_TRUE(o);
        EXPECT_FALSE(o->checkUseExt->isChecked());
        for (QCheckBox* c : o->checkMenuItems) EXPECT_FALSE(c->isEnabled());
        EXPECT_TRUE(o->optPermMode[0]->isChecked());
        EXPECT_TRUE(o->frameManualPerms->isEnabled());
        EXPECT_TRUE(o->optPerms[1]->isChecked());
        EXPECT_TRUE(o->checkUsr8->isChecked());
        // Clicks near the left edge, where the box is drawn; the middle of a wide check box may
        // lie beyond its text and not toggle it.
        auto tick = [](QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); };
        tick(o->checkUseExt);
        EXPECT_TRUE(o->checkMenuItems[0]->isEnabled());
        tick(o->checkMenuItems[2]);
        o->optPermMode[1]->click();
        EXPECT_FALSE(o->frameManualPerms->isEnabled());
        QTest::mouseClick(o->cmdOK, Qt::LeftButton);
    });
    w->mnuOptions_Click();
    // The first digit is the main switch and the menu items follow in order, so item 2 is the
    // fourth digit: 1, then 0 0 1 for items 0 to 2, then three more zeros.
    EXPECT_EQ(readCrateonValue("ContextOptions"), "1001000");
    EXPECT_EQ(readCrateonValue("DPermissionMode"), "1");
    EXPECT_EQ(readCrateonValue("PermissionOptions"), "1");
    // This box was ticked from the start and not touched, so OK writes the values shown, not just
    // those that changed.
    EXPECT_EQ(readCrateonValue("usr8"), "1");

    // Cancel leaves the store as it was.
    onModal([](QWidget* d) {
        auto* o = qobject_cast<frmOptions*>(d);
        QTest::mouseClick(o->checkUsr8, Qt::LeftButton, {}, QPoint(6, o->checkUsr8->height() / 2));
        QTest::mouseClick(o->cmdExit, Qt::LeftButton);
    });
    w->mnuOptions_Click();
    EXPECT_EQ(readCrateonValue("usr8"), "1");

    // A store that cannot be written is said plainly.
    pwtest::writeFile(machine_ + "/blocker", "x");
    qputenv("PW_MACHINE_CONFIG_DIR", (machine_ + "/blocker/below").toLocal8Bit());
    onModal([](QWidget* d) { QTest::mouseClick(qobject_cast<frmOptions*>(d)->cmdOK, Qt::LeftButton); });
    w->mnuOptions_Click();
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_TRUE(pwtest::messages().shown()[0].text.startsWith("The options could not be saved"));
    // Four failed writes are logged one by one, but the user gets a single box.
    EXPECT_EQ(w->logText().count("ERROR: Unable to write to registry"), 4);
}

} // namespace

namespace {

TEST_F(MainWindow, TwoClicksOnTheCurrentFolderListItAgain) {
    file("a.txt");
    start({"-d", dir});
    QListWidget* d1 = w->Dir1;
    QListWidgetItem* current = nullptr;
    for (int i = 0; i < d1->count(); ++i)
        if (d1->item(i)->data(Qt::UserRole).toString() == dir) current = d1->item(i);
    ASSERT_TRUE(current);
    // Made after the listing, so its appearance in the pane proves that the folder was read again.
    file("b.txt");
    const QPoint at = d1->visualItemRect(current).center();
    QTest::mouseClick(d1->viewport(), Qt::LeftButton, {}, at);
    // The first click on the folder already open only arms the timer; a second click while it runs
    // counts as a double click and lists again.
    EXPECT_TRUE(w->Timer1.isActive());
    EXPECT_FALSE(w->paneTexts().contains("b.txt"));  // one click only starts the timer
    QTest::mouseClick(d1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(w->paneTexts().contains("b.txt"));
    // The timer stops after its second tick.
    QTest::qWait(400);
    EXPECT_FALSE(w->Timer1.isActive());
}

TEST_F(MainWindow, EscapeStopsTheSizeComputation) {
    QStringList paths;
    // 40 folders of 30 files make 1200 files to visit, enough work for Escape to arrive before the
    // sum is done.
    for (int i = 0; i < 40; ++i) {
        const QString sub = QString("%1/d%2").arg(dir).arg(i);
        for (int j = 0; j < 30; ++j) pwtest::writeFile(QString("%1/f%2").arg(sub).arg(j), "12345");
        paths << sub;
    }
    // Built directly and shown without waiting, so the key can be sent at once. It lives on the
    // stack and goes before its parent window does, so the parent does not delete it a second
    // time.
    frmProperties p(prepareProperties(paths, dir, {}), paths, w.get());
    p.show();
    QTest::keyClick(&p, Qt::Key_Escape);
    EXPECT_TRUE(p.stopSizing);
    EXPECT_FALSE(p.isVisible());
    // Leaves time for any step still queued to run; a computation that ignored the stop flag would
    // overwrite the label here.
    QTest::qWait(300);
    EXPECT_EQ(p.lblSize->text(), "calculating...");  // no size was written afterwards
    EXPECT_FALSE(p.sizingDone());
}

} // namespace

namespace {

TEST(AboutWindow, VersionLeavesOutTheThirdNumber) {
    EXPECT_EQ(versionLabel("2.6.0.5"), "Version 2.6.5");
    EXPECT_EQ(versionLabel("1.0.0"), "Version 1.0.0");
    frmAbout a;
    EXPECT_EQ(a.windowTitle(), "About Crateon");
    EXPECT_EQ(a.lblTitle->text(), "Crateon");
}

TEST_F(MainWindow, SelectionSummaryToolTipFollowsTheText) {
    file("a.txt");
    start({"-d", dir});
    click("a.txt");
    QTest::mouseMove(w->txtSelect, QPoint(10, 5));
    // Sent straight to the field so that a move surely reaches it, wherever the real pointer is;
    // the tool tip takes on the current text at such a move.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 5), w->txtSelect->mapToGlobal(QPointF(12, 5)), Qt::NoButton,
                     Qt::NoButton, {});
    QApplication::sendEvent(w->txtSelect, &move);
    EXPECT_EQ(w->txtSelect->toolTip(), "1 items (1 files, 0 folders)");
}

} // namespace

// The popup's commands that list the folder again, each chosen with a real
// click on the open popup (the menu must outlive its own action).
TEST_F(MainWindow, PopupCommandsChosenWithTheMouseKeepTheWindowAlive) {
    file("a.txt");
    file(".hidden");
    start({"-d", dir});
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // A case holds functions and not pointers, because a new popup is opened for each case and its
    // actions do not exist before that. A null submenu means the action is in the popup itself.
    struct Case {
        const char* name;
        std::function<QAction*(frmRightClick*)> item;
        std::function<QMenu*(frmRightClick*)> submenu;
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"Refresh", [](frmRightClick* rc) { return rc->mnuRightClick[4]; }, nullptr,
         [&] { return rows().contains("a.txt"); }},
        {"View > List", [](frmRightClick* rc) { return rc->viewRows[1]; },
         [](frmRightClick* rc) { return rc->frmView; }, [&] { return w->model().viewMode() == 2; }},
        {"Show Files > Hidden Files", [](frmRightClick* rc) { return rc->showFilesRows[0]; },
         [](frmRightClick* rc) { return rc->frmShowFiles; }, [&] { return rows().contains(".hidden"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left click on the file, then the right click that opens the popup.
        click("a.txt");
        click("a.txt", Qt::NoModifier, Qt::RightButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->rightClick && w->rightClick->isVisible(); }));
        // Becomes null when the popup is deleted, which is what the wait after the click looks
        // for; a plain pointer would dangle.
        QPointer<QMenu> popup = w->rightClick.data();
        auto* rc = qobject_cast<frmRightClick*>(popup.data());
        ASSERT_TRUE(rc);
        // actionGeometry() is relative to the menu that holds the action, so clicks for a submenu
        // entry have to go to that submenu.
        QMenu* target = popup;
        if (c.submenu) {
            QMenu* sub = c.submenu(rc);
            QTest::mouseMove(popup, popup->actionGeometry(sub->menuAction()).center());
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(sub->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return sub->isVisible(); }));
            target = sub;
        }
        QAction* a = c.item(rc);
        // Worked out before the click, since the menu and its action may be gone afterwards.
        const QPoint p = target->actionGeometry(a).center();
        QTest::mouseMove(target, p);
        QTest::mouseClick(target, Qt::LeftButton, {}, p);
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }));  // closed and gone
        EXPECT_TRUE(c.done());
        QApplication::processEvents();
    }
}

// Every caption of the window's buttons shows whole, in the archive view too
// (the style draws a caption inside its button margin and frame, 10 pixels).
TEST_F(MainWindow, ButtonCaptionsAreShownWhole) {
    start({"-d", dir});
    w->frameUntar->setVisible(true);
    // A change of one pixel makes the window lay itself out again with the archive view visible,
    // so the button widths below are the real ones.
    w->resize(w->size() + QSize(1, 1));
    QApplication::processEvents();
    const QList<QPushButton*> buttons = w->findChildren<QPushButton*>();
    // Makes sure the search reached the archive view's buttons; the loop would otherwise pass
    // without having measured them.
    ASSERT_TRUE(buttons.contains(w->cmdUnTarSelected));
    for (QPushButton* b : buttons) {
        int widest = 0;
        // Captions may span several lines, and the widest one decides, so the lines are measured
        // one by one.
        for (const QString& line : b->text().split('\n'))
            widest = std::max(widest, b->fontMetrics().horizontalAdvance(line));
        EXPECT_LE(widest + 10, b->width()) << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\"";
    }
}

// "-perms" without its tools ends with a failure code after its message;
// "-pack" opens "Create Tar File" over the main window.
TEST_F(MainWindow, CommandLineEndsAndDialogPlacement) {
    const QString noTools = pwtest::freshDir("notools");
    qputenv("CRATEON_TOOLS_ROOT", noTools.toLocal8Bit());
    file("a.txt");
    const std::optional<int> code = w->Form_Load(parseCommandLine({"-perms\r\n" + dir + "/\r\na.txt"}));
    // Unset before the first assertion, because a failed ASSERT leaves the test at once and the
    // empty tools folder would then reach later tests.
    qunsetenv("CRATEON_TOOLS_ROOT");
    // A returned code means the run is over, while no value, as for "-pack" below, means the
    // window stays open.
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_EQ(pwtest::messages().shown().back().title, "Unable to Set Permissions");

    // The package dialog itself (not a stand-in), answered once it shows.
    w.reset();
    // Built without dialogs_, so the engine's own dialog opens and its real position can be
    // measured.
    w = std::make_unique<frmMain>();
    QRect dialogAt, mainAt;
    onModal([&](QWidget* d) {
        // Both positions are read while the dialog is open and compared after it has closed. They
        // start as invalid rectangles, so the validity check below also catches a dialog that did
        // not open.
        dialogAt = d->frameGeometry();
        mainAt = w->frameGeometry();
        d->close();
    });
    EXPECT_FALSE(w->Form_Load(parseCommandLine({"-pack\r\n" + dir + "/\r\na.txt"})).has_value());
    ASSERT_TRUE(dialogAt.isValid());
    EXPECT_TRUE(mainAt.contains(dialogAt.center())) << dialogAt.x() << "," << dialogAt.y();
    // The centres may differ by 4 pixels, horizontal and vertical distance added together, which
    // leaves room for rounding.
    EXPECT_LE((dialogAt.center() - mainAt.center()).manhattanLength(), 4);
    EXPECT_NE(mainAt.topLeft(), QPoint(0, 0));
}
