// The start-up's command-line routing and the workspace's operations for
// the window, without a window: what each command line opens, selects and
// asks the window and the engine to do, in which order, and the signals the
// window follows.
#include "packager/workspace_model/WorkspaceModel.h"
#include "packager/workspace_model/modCommandLine.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace crateon;

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Gives the start-up tests a small folder and a set of window and engine actions that only record
// that they were called. The model under test is reached through current, so a test can put a new
// workspace in its place without rebuilding the actions.
class StartUpRouting : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        dir = pwtest::freshDir(QStringLiteral("route"));
        pwtest::writeFile(dir + "/app.tar", "t");
        pwtest::writeFile(dir + "/data.ipk", "i");
        pwtest::writeFile(dir + "/notes.txt", "n");
        // Differs from the file above in letter case only, so the tests can tell whether names are
        // matched exactly. This needs a file system that keeps both.
        pwtest::writeFile(dir + "/Notes.TXT", "N");
        QDir().mkdir(dir + "/sub");
        // No events need to run here, since there is no window; the routing then goes from start
        // to end without interruption.
        ws.letEventsRun = [] {};
        actions.showWindow = [this] { record("show"); };
        actions.focusPane = [this] { record("focus"); };
        // Read at the time of the call, so a test can clear toolsPresent after SetUp.
        actions.permissionToolsPresent = [this] { return toolsPresent; };
        actions.extract = [this] { record("extract"); };
        actions.pack = [this] { record("pack"); };
        actions.permissions = [this] { record("permissions"); };
    }
    // Each call with the selection it saw and whether the window was loading.
    void record(const QString& what) {
        // Both lists grow together, so seen.at(i) is the selection at the moment of calls.at(i).
        // Clear them together if the indexes are to match.
        calls << what;
        seen << current->selectionList();
    }
    // Goes through the same order as a start: first the load, then the routing. An empty result
    // means the program stays open; a number is the code to exit with.
    std::optional<int> route(const QStringList& args) {
        // Set again because current may be a workspace that SetUp never touched.
        current->letEventsRun = [] {};
        current->beginLoad(QStringLiteral("12:00:00"));
        return current->routeCommandLine(parseCommandLine(args), actions);
    }
    QString home() const { return QDir::cleanPath(QDir::homePath()); }

    WorkspaceModel ws;
    // Must be set back before a workspace local to a test is destroyed, or the recorded actions
    // would read a dead object.
    WorkspaceModel* current = &ws;  // the workspace being started
    StartUpActions actions;
    QString dir;
    bool toolsPresent = true;
    QStringList calls;
    QList<QStringList> seen;
};

} // namespace

// The table shows the routing's rules side by side. Focus goes to the pane only where nothing ends
// up selected, -perms never shows the window, and plain paths show it once more at the end, after
// any extraction.
TEST_F(StartUpRouting, FormsOpenTheirFolderAndRunTheirCommand) {
    struct Case {
        const char* name;
        QStringList args;
        QString folder;          // the folder opened ("~" the home folder)
        QStringList selected;    // names selected at the end, pane order
        QStringList calls;       // window and engine, in order
    };
    // The selection follows the pane and not the command line: "notes.txt", "sub" comes back as
    // "sub", "notes.txt", with the folder first. A folder that is missing, or a form without its
    // parts, leads to the home folder.
    const Case cases[] = {
        {"folder", {"-d", dir}, dir, {}, {"show", "focus"}},
        {"missing folder", {"-d", dir + "/gone"}, "~", {}, {"show", "focus"}},
        {"open an archive", {"-open", dir, "app.tar"}, dir, {"app.tar"}, {"show", "extract"}},
        {"open by exact name only", {"-open", dir, "APP.TAR"}, dir, {}, {"show", "focus"}},
        {"pack items", {"-pack", dir, "notes.txt", "sub"}, dir, {"sub", "notes.txt"}, {"show", "pack"}},
        {"pack, letter case counts", {"-pack", dir, "Notes.TXT"}, dir, {"Notes.TXT"}, {"show", "pack"}},
        {"perms on items", {"-perms", dir, "sub"}, dir, {"sub"}, {"permissions"}},
        {"extract opens the folder only", {"-extract", dir, "app.tar", dir + "/out"}, dir, {}, {"show", "focus"}},
        {"qpack opens the folder only", {"-qpack", dir, "notes.txt"}, dir, {}, {"show", "focus"}},
        {"open without its parts", {"-open"}, "~", {}, {"show", "focus"}},
        {"a path to an archive", {dir + "/app.tar"}, dir, {"app.tar"}, {"show", "extract", "show"}},
        {"a path to a package", {dir + "/data.ipk"}, dir, {"data.ipk"}, {"show", "extract", "show"}},
        {"a path to a text", {dir + "/notes.txt"}, dir, {"notes.txt"}, {"show", "show"}},
        {"two paths", {dir + "/app.tar", dir + "/notes.txt"}, dir, {"app.tar", "notes.txt"}, {"show", "show"}},
        {"a path that does not exist", {dir + "/gone.tar"}, "~", {}, {"show", "focus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        seen.clear();
        // A new workspace for each case, so that no folder or selection is carried over from the
        // one before.
        WorkspaceModel fresh;
        current = &fresh;
        const std::optional<int> exit = route(c.args);
        // Here -1 stands for no exit code. Only the case that runs permissions ends the program,
        // with 0.
        EXPECT_EQ(exit.value_or(-1), c.calls == QStringList{"permissions"} ? 0 : -1);
        EXPECT_EQ(fresh.dir1Path(), c.folder == "~" ? home() : c.folder);
        QStringList expected;
        for (const QString& n : c.selected) expected << dir + "/" + n;
        EXPECT_EQ(fresh.selectionList(), expected);
        EXPECT_EQ(calls, c.calls);
        // The command sees the selection it is for.
        for (int i = 0; i < calls.size(); ++i) {
            if (calls.at(i) == "extract" || calls.at(i) == "pack" || calls.at(i) == "permissions") {
                // Selecting after the command had started would still pass the check of the final
                // selection, so the one recorded at the call is compared too.
                EXPECT_EQ(seen.at(i), expected) << calls.at(i).toStdString();
            }
        }
        // Loading has to be over whichever way the routing went, also when it fell back to the
        // home folder.
        EXPECT_FALSE(fresh.formLoading());
        EXPECT_TRUE(pwtest::messages().shown().empty());
        current = &ws;
    }
}

// A relative path on the command line is the caller's: every form takes it
// in the folder the program was started from, never in the program's own
// folder.
TEST_F(StartUpRouting, RelativePathsResolveInTheCallersFolderInEveryForm) {
    struct Case {
        const char* name;
        QStringList args;
        QString folder;        // the folder opened
        QStringList selected;  // names selected at the end, pane order
        QStringList calls;
    };
    // Started from the folder above the test folder, which is not the
    // program's folder.
    const QString up = QFileInfo(dir).absolutePath();
    const QString rel = QFileInfo(dir).fileName();
    // If both were the same folder, resolving against the program's folder would give the right
    // answer by accident and the test would prove nothing.
    ASSERT_NE(QDir::cleanPath(QCoreApplication::applicationDirPath()), up);
    // Forms given as one text are included because they are split by the parser before the paths
    // are resolved. The entry with "sub/.." must also come out as the plain folder.
    const Case cases[] = {
        {"folder", {"-d", rel}, dir, {}, {"show", "focus"}},
        {"folder, one text", {"-d \"" + rel + "/sub/..\""}, dir, {}, {"show", "focus"}},
        {"open", {"-open", rel + "/", "app.tar"}, dir, {"app.tar"}, {"show", "extract"}},
        {"open, one text", {"-open\r\n" + rel + "\r\napp.tar"}, dir, {"app.tar"}, {"show", "extract"}},
        {"pack", {"-pack", rel, "notes.txt", "sub"}, dir, {"sub", "notes.txt"}, {"show", "pack"}},
        {"perms", {"-perms", "./" + rel, "sub"}, dir, {"sub"}, {"permissions"}},
        {"extract opens the folder", {"-extract", rel, "app.tar", "out"}, dir, {}, {"show", "focus"}},
        {"qpack opens the folder", {"-qpack", rel, "notes.txt"}, dir, {}, {"show", "focus"}},
        {"a path", {rel + "/app.tar"}, dir, {"app.tar"}, {"show", "extract", "show"}},
        {"two paths", {rel + "/notes.txt", rel + "/data.ipk"}, dir, {"data.ipk", "notes.txt"}, {"show", "show"}},
        {"quoted paths, one text", {"\"" + rel + "/app.tar\" \"" + rel + "/notes.txt\""}, dir,
         {"app.tar", "notes.txt"}, {"show", "show"}},
        {"a folder's path: its parent, the folder selected", {rel}, up, {rel}, {"show", "show"}},
    };
    // The current folder belongs to the whole process, so it is kept here and put back after the
    // loop.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(up));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        seen.clear();
        WorkspaceModel fresh;
        current = &fresh;
        route(c.args);
        EXPECT_EQ(fresh.dir1Path(), c.folder);
        QStringList expected;
        // Built on the folder of the case and not on dir, because the last case opens the parent
        // and selects the test folder in it.
        for (const QString& n : c.selected) expected << c.folder + "/" + n;
        EXPECT_EQ(fresh.selectionList(), expected);
        EXPECT_EQ(calls, c.calls);
        current = &ws;
    }
    ASSERT_TRUE(QDir::setCurrent(before));

    // A caller's folder given explicitly is the one taken.
    calls.clear();
    actions.callerFolder = dir + "/sub";
    // Taken from "sub", "../app.tar" is the archive in dir. The process's current folder has been
    // restored by now, so only callerFolder can lead there.
    route({"../app.tar"});
    EXPECT_EQ(ws.dir1Path(), dir);
    EXPECT_EQ(ws.selectionList(), QStringList{dir + "/app.tar"});
    EXPECT_EQ(calls, (QStringList{"show", "extract", "show"}));
}

TEST_F(StartUpRouting, NoCommandOpensTheFolderOfTheLastClose) {
    platform::SaveSetting("Talvoren", "Crateon", "initDir", dir + "/sub");
    EXPECT_FALSE(route({}).has_value());
    EXPECT_EQ(ws.dir1Path(), dir + "/sub");
    EXPECT_EQ(calls, (QStringList{"show", "focus"}));
    // The time is the one route hands to beginLoad, and nothing else has been logged by the end of
    // the routing.
    EXPECT_EQ(ws.logText(), "Log start: 12:00:00");

    // A remembered folder may be gone by the next start. The home folder is then opened and no
    // exit code is returned.
    platform::SaveSetting("Talvoren", "Crateon", "initDir", dir + "/removed");
    calls.clear();
    EXPECT_FALSE(route({}).has_value());
    EXPECT_EQ(ws.dir1Path(), home());
}

// The tools are checked before the form's parts, so even a bare -perms gives the same exit code.
// Neither the window nor the engine is called.
TEST_F(StartUpRouting, PermissionsWithoutToolsEndAtOnce) {
    toolsPresent = false;
    EXPECT_EQ(route({"-perms", dir, "sub"}), std::optional<int>(WorkspaceModel::kExitToolMissing));
    EXPECT_EQ(route({"-perms"}), std::optional<int>(WorkspaceModel::kExitToolMissing));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(StartUpRouting, PermissionsForTheWholeFolderAreConfirmedFirst) {
    // Nothing of that name: the whole folder, after a question.
    pwtest::messages().queueAnswer(platform::vbCancel);
    // Declining is a normal end: the code is 0, the same as after a completed run, and only the
    // recorded calls tell the two apart.
    EXPECT_EQ(route({"-perms", dir, "gone"}), std::optional<int>(0));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown().front().text,
              "This will change permissions for all files and subdirectories under:\r" + dir);
    EXPECT_EQ(pwtest::messages().shown().front().title, "Warning..");
    EXPECT_TRUE(calls.isEmpty());

    pwtest::messages().queueAnswer(platform::vbOK);
    EXPECT_EQ(route({"-perms", dir, "gone"}), std::optional<int>(0));
    EXPECT_EQ(calls, QStringList{"permissions"});
    // The empty selection is how the command learns that the whole folder is meant. The declined
    // run recorded nothing, so the first entry belongs to this run.
    EXPECT_EQ(seen.front(), QStringList());
    EXPECT_FALSE(ws.formLoading());
}

TEST_F(StartUpRouting, LoadStartsTheLogAndTheDrives) {
    QSignalSpy logReset(&ws, &WorkspaceModel::logReset);
    QSignalSpy drives(&ws, &WorkspaceModel::drivesChanged);
    // Cleared first, so the check below shows that beginLoad itself sets the flag.
    ws.setFormLoading(false);
    ws.beginLoad(QStringLiteral("09:08:07"));
    EXPECT_TRUE(ws.formLoading());
    ASSERT_EQ(logReset.count(), 1);
    // The first front is the first emission and the second is its first argument.
    EXPECT_EQ(logReset.front().front().toString(), "Log start: 09:08:07");
    ASSERT_EQ(drives.count(), 1);
    // The signal carries the same list that the model returns, so a listener need not ask for it
    // again.
    EXPECT_EQ(drives.front().front().toStringList(), ws.drives());
    EXPECT_EQ(ws.drives().first(), "/");
    EXPECT_EQ(ws.driveIndex(), 0);
}

// The operations the window calls instead of writing the model's state.
TEST_F(StartUpRouting, OperationsSignalEachChangeOnce) {
    ws.setFormLoading(false);
    QSignalSpy filter(&ws, &WorkspaceModel::filterIndexChanged);
    ws.setFilterIndex(5);
    ws.setFilterIndex(5);
    ws.setFilterIndex(-1);  // no entry chosen: the first
    // Three calls give two signals: 5 is new, the second 5 changes nothing, and -1 is stored and
    // announced as 0.
    ASSERT_EQ(filter.count(), 2);
    EXPECT_EQ(filter.at(0).front().toInt(), 5);
    EXPECT_EQ(filter.at(1).front().toInt(), 0);
    EXPECT_EQ(ws.filterIndex(), 0);

    QSignalSpy log(&ws, &WorkspaceModel::logShownChanged);
    ws.setLogShown(true);
    ws.setLogShown(true);
    EXPECT_TRUE(ws.logShown());
    ws.setFilterIndex(3);
    ws.setCustomPattern("read.*");
    ws.resetState();  // the load's start values, each change signalled
    // One signal for switching the log on, none for the repeat, and one when the reset switches it
    // off.
    ASSERT_EQ(log.count(), 2);
    EXPECT_TRUE(log.at(0).front().toBool());
    EXPECT_FALSE(log.at(1).front().toBool());
    // Two from before, one for the change to 3 and one for the reset to 0.
    EXPECT_EQ(filter.count(), 4);
    EXPECT_EQ(ws.filterIndex(), 0);
    EXPECT_EQ(ws.customPattern(), "*.*");

    // Opening the current folder again changes nothing.
    ASSERT_TRUE(ws.openFolder(dir));
    QSignalSpy rows(&ws, &WorkspaceModel::folderRowsChanged);
    // The trailing slash does not make it another folder, so the call returns false and the rows
    // are not announced again.
    EXPECT_FALSE(ws.openFolder(dir + "/"));
    EXPECT_EQ(rows.count(), 0);
    EXPECT_TRUE(ws.openFolder(dir + "/sub"));
    EXPECT_EQ(rows.count(), 1);
}

TEST_F(StartUpRouting, DrivesFollowTheFolder) {
    ws.setFormLoading(false);
    // The second and third entries lie below the first, so a path can fall under several drives.
    // The last one is never created and serves as the drive that fails.
    ws.loadDrives({"/", dir, dir + "/unmounted"});
    QSignalSpy drive(&ws, &WorkspaceModel::driveChanged);
    // Going to a folder chooses its drive first.
    EXPECT_EQ(ws.goToFolder(dir + "/sub/.."), dir);
    EXPECT_EQ(ws.dir1Path(), dir);
    EXPECT_EQ(ws.driveIndex(), 1);
    ASSERT_EQ(drive.count(), 1);
    // Taking the signal out of the spy sets its count back to zero, so the next check counts its
    // own step only.
    EXPECT_EQ(drive.takeFirst().front().toInt(), 1);
    ws.goToFolder(dir + "/sub");  // same drive: no change
    EXPECT_EQ(drive.count(), 0);

    // A drive that cannot be opened: reported, the list goes back.
    EXPECT_FALSE(ws.chooseDrive(2));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown().front().text, "Drive unavailable '" + dir + "/unmounted'");
    EXPECT_EQ(pwtest::messages().shown().front().title, "Error..");
    // The index in the model has not changed, yet the signal is sent, because the window's list
    // already shows the failed entry and has to be told to return to 1.
    ASSERT_EQ(drive.count(), 1);
    EXPECT_EQ(drive.takeFirst().front().toInt(), 1);
    EXPECT_EQ(ws.driveIndex(), 1);
    EXPECT_EQ(ws.dir1Path(), dir + "/sub");

    // The root drive opens its root.
    EXPECT_TRUE(ws.chooseDrive(0));
    EXPECT_EQ(ws.dir1Path(), "/");
    EXPECT_EQ(ws.driveIndex(), 0);
    ASSERT_EQ(drive.count(), 1);
    EXPECT_EQ(drive.takeFirst().front().toInt(), 0);
    // With three entries the last valid index is 2. An index beyond it is turned down and leaves
    // the folder as it was.
    EXPECT_FALSE(ws.chooseDrive(3));  // no such entry
    EXPECT_EQ(ws.dir1Path(), "/");
}

TEST_F(StartUpRouting, DownloadFileIsTheSelectionsFirstPath) {
    ws.setFormLoading(false);
    ws.setDir1Path(dir);
    ASSERT_TRUE(ws.selectItemByName("notes.txt"));
    ASSERT_TRUE(ws.selectItemByName("app.tar"));
    ws.chooseDownloadFile();
    // The text was selected before the archive, but the first path counts in pane order, where
    // app.tar comes ahead of notes.txt.
    EXPECT_EQ(ws.downloadFile(), dir + "/app.tar");
    ws.clearSelection();
    ws.chooseDownloadFile();
    // With nothing selected the earlier choice is cleared, so an old file cannot be sent by
    // mistake.
    EXPECT_EQ(ws.downloadFile(), "");
    // A path can also be set directly, without any selection.
    ws.setDownloadFile(dir + "/notes.txt");
    EXPECT_EQ(ws.downloadFile(), dir + "/notes.txt");
}
