// Permissions, owner, group and line endings through the real tools and
// through recording tools.
#include "EngineFixture.h"
#include "packager/engine/PermissionsModel.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/SettingsStore.h"

#include <QFileInfo>

#include <cstdio>
#include <sys/stat.h>

using namespace crateon;
using namespace enginetest;

namespace {

// Runs the permission, owner, group and line-ending commands of an engine on a fresh folder, then
// checks the modes on disk, the arguments each tool received, the workspace log and the message
// boxes. A tool in the test folder either passes through to the real program or runs a scripted
// shell body, and both kinds record their calls. A test fills the workspace selection, queues the
// answer to a confirmation and only then runs the command. For permissions, initSetup fills the
// model from settings and files, the test may change its boxes, and setPermissions applies the
// result.
class PermsTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        for (const char* t : {"chmod", "find", "ls", "dos2unix", "chown", "chgrp"}) tools.passThrough(t);
        s.engine.setToolsFolder(tools.path());
        // The trailing slash is needed: the tests build paths by appending a name directly, and
        // the expected log lines end in this same string.
        dir = pwtest::freshDir("perms") + "/";
        s.ws.folder = dir;
        // The settings outlast a single test, so both are emptied here; otherwise a mode stored by
        // one test would steer initSetup in the next.
        platform::SetMachineValue(kCrateonKey, "DPermissionMode", "");
        platform::SetMachineValue(kCrateonKey, "PermissionOptions", "");
    }
    // Declared before the engine setup and so destroyed after it, because the engine is given this
    // folder's path.
    ToolsFolder tools{"permtools"};
    EngineSetup s;
    QString dir;
};

} // namespace

TEST_F(PermsTest, AutomaticModeOnAFolderTree) {
    pwtest::writeFile(dir + "tree/notes.txt", "text");
    pwtest::writeFile(dir + "tree/sub/run", "#!/bin/sh\necho hi\n");
    // The literal is split because E is a hex digit and would be read as part of the escape. The
    // length is passed since the data ends in a zero byte, which a plain C string would drop.
    pwtest::writeFile(dir + "tree/sub/prog", QByteArray("\x7f" "ELF\x02\x01\x01\x00", 8));
    pwtest::writeFile(dir + "tree/sub/deeper/data.bin", "x");  // .bin counts as executable
    pwtest::writeFile(dir + "tree/sub/deeper/plain", "x");
    // The folders start as 700, so a later 755 proves that the run changed them at each depth.
    for (const char* p : {"tree", "tree/sub", "tree/sub/deeper"}) QFile::setPermissions(dir + p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Starts as 400 with no execute bit, so the 755 expected below can only come from looking at
    // the file's name or content.
    QFile::setPermissions(dir + "tree/sub/run", QFile::ReadOwner);
    s.ws.entries = {"tree"};
    s.ws.selection = {dir + "tree"};

    PermissionsModel m;
    s.engine.initSetup(m);  // DPermissionMode missing: manual, as the Options dialog shows it
    EXPECT_FALSE(m.automatic());
    platform::SetMachineValue(kCrateonKey, "DPermissionMode", "1");
    s.engine.initSetup(m);
    EXPECT_TRUE(m.automatic());
    EXPECT_TRUE(m.subDirsVisible());
    EXPECT_EQ(m.modeDigits(), QStringLiteral("755"));  // one folder, defaults by type
    s.engine.setPermissions(m);

    EXPECT_EQ(modeOf(dir + "tree"), "755");
    EXPECT_EQ(modeOf(dir + "tree/sub"), "755");
    EXPECT_EQ(modeOf(dir + "tree/sub/deeper"), "755");
    EXPECT_EQ(modeOf(dir + "tree/notes.txt"), "644");
    EXPECT_EQ(modeOf(dir + "tree/sub/deeper/plain"), "644");
    EXPECT_EQ(modeOf(dir + "tree/sub/run"), "755");
    EXPECT_EQ(modeOf(dir + "tree/sub/prog"), "755");
    EXPECT_EQ(modeOf(dir + "tree/sub/deeper/data.bin"), "755");
    // The count is that of selected items: one folder, however many files lie below it.
    EXPECT_TRUE(s.ws.logContains(" Permissions automatically set: 1 items in " + dir));
    // find hands its files to chmod by absolute path, never through a shell.
    const auto finds = tools.callsOf("find");
    // An assertion rather than an expectation, since the next check indexes the list and would
    // read past its end if no call was recorded.
    ASSERT_EQ(finds.size(), 2);
    // Links are left out because chmod would follow them to their targets. The closing plus lets
    // find pass many paths to one chmod run, and the full tool path makes it use the chmod of this
    // folder instead of one from PATH.
    EXPECT_EQ(finds[0], (QStringList{dir + "tree", "!", "-type", "l", "-type", "d", "-exec", tools.path() + "chmod",
                                     "755", "{}", "+"}));
}

TEST_F(PermsTest, ManualModeFilesAndFolderWithoutSubdirectories) {
    pwtest::writeFile(dir + "a.txt", "a");
    pwtest::writeFile(dir + "b.sh", "b");
    pwtest::writeFile(dir + "d/inner", "x");
    s.ws.selection = {dir + "a.txt", dir + "b.sh", dir + "d"};
    platform::SetMachineValue(kCrateonKey, "DPermissionMode", "0");
    PermissionsModel m;
    s.engine.initSetup(m);
    EXPECT_FALSE(m.automatic());
    EXPECT_FALSE(m.boxEnabled(PermissionsModel::OR));
    EXPECT_TRUE(m.boxEnabled(PermissionsModel::OW));
    // Everything is cleared first so that the preset initSetup derived from the selected files
    // can't leak into the digits.
    m.uncheckAll();
    m.setChecked(PermissionsModel::OW, true);  // 600 -> with owner read
    // Without subfolders the mode goes to the three selected items alone, which is why d/inner
    // keeps its mode below.
    m.setSubDirs(false);
    EXPECT_EQ(m.modeDigits(), QStringLiteral("600"));
    s.engine.setPermissions(m);
    EXPECT_EQ(modeOf(dir + "a.txt"), "600");
    EXPECT_EQ(modeOf(dir + "b.sh"), "600");
    // A folder with 600 could not be entered, so it gets execute bits on top: 600 becomes 711. The
    // last two digits are enough to show it.
    EXPECT_EQ(modeOf(dir + "d").right(2), "11");  // 600 then +x
    EXPECT_EQ(modeOf(dir + "d/inner"), "644");    // not touched
    EXPECT_TRUE(s.ws.logContains(" Permissions(600) set: 3 items in " + dir));
}

TEST_F(PermsTest, PresetFromCurrentModesMarksMixedBoxes) {
    pwtest::writeFile(dir + "x", "x");
    pwtest::writeFile(dir + "y", "y");
    // Qt keeps four hex digits here: owner, current user, group and others. 0x6444 therefore sets
    // 6 for the owner and 4 for group and others, which gives 644 on disk.
    QFile::setPermissions(dir + "x", QFileDevice::Permissions(0x6444));  // 644
    QFile::setPermissions(dir + "y", QFileDevice::Permissions(0x7555));  // 755
    s.ws.selection = {dir + "x", dir + "y"};
    // With this value the boxes are preset from the modes the files have now, read through ls,
    // instead of the defaults by type.
    platform::SetMachineValue(kCrateonKey, "PermissionOptions", "0");
    PermissionsModel m;
    s.engine.initSetup(m);
    using M = PermissionsModel;
    // 644 and 755 have the bits of 644 in common, so those four boxes are plainly checked.
    for (int b : {M::OR, M::OW, M::UR, M::ER}) EXPECT_TRUE(m.checked(b)) << b;
    // The three execute bits are set in 755 but not in 644. Such a box counts as unchecked and
    // mixed at the same time, so code reading only the checked state sees it as off.
    for (int b : {M::OE, M::UE, M::EE}) {
        EXPECT_FALSE(m.checked(b));
        EXPECT_TRUE(m.mixed(b)) << b;
    }
    // An explicit choice settles a mixed box, so the mark must go as soon as the box is set.
    m.setChecked(M::UE, true);
    EXPECT_FALSE(m.mixed(M::UE));
    // Both paths go into one call. The d option lists a folder itself instead of its contents, and
    // the double dash keeps a name starting with a dash from being taken as an option.
    EXPECT_EQ(tools.callsOf("ls").at(0), (QStringList{"-ldn", "--", dir + "x", dir + "y"}));
}

// The model needs neither engine nor tools, so this test runs without the fixture.
TEST(PermissionsModel, CtrlLinksAndOwnerRead) {
    using M = PermissionsModel;
    M m;
    m.setCtrl(true);
    // With the link on, one change is carried to the matching boxes, so a single call sets three
    // of them.
    m.setChecked(M::UW, true);
    EXPECT_TRUE(m.checked(M::OW));
    EXPECT_TRUE(m.checked(M::EW));
    m.setChecked(M::UR, true);
    EXPECT_TRUE(m.checked(M::ER));
    // Clearing is carried over too, but owner read stays set, as does a direct attempt to clear it
    // below.
    m.setChecked(M::UR, false);
    EXPECT_FALSE(m.checked(M::ER));
    EXPECT_TRUE(m.checked(M::OR));
    m.setChecked(M::OR, false);
    EXPECT_TRUE(m.checked(M::OR));
    m.setCtrl(false);
    m.setChecked(M::OE, true);
    EXPECT_FALSE(m.checked(M::UE));
    EXPECT_EQ(M::directoryDigits("644"), QStringLiteral("755"));
    EXPECT_EQ(M::directoryDigits("700"), QStringLiteral("711"));
    // In automatic mode the file types decide the digits, so the boxes are locked.
    m.setAutomatic(true);
    EXPECT_FALSE(m.boxEnabled(M::OW));
}

TEST_F(PermsTest, GroupInBatchesStopsAtFirstComplaint) {
    // The script counts its runs in a file beside itself, since each run is a new process. It
    // complains on the second run yet still exits with 0, so the engine has to recognise the
    // failure from the output and not from the exit code.
    tools.scripted("chgrp", "n=$(cat \"$0.count\" 2>/dev/null || echo 0); n=$((n+1)); echo $n > \"$0.count\"; "
                            "[ $n -eq 2 ] && echo 'chgrp: changing group: Operation not permitted'; exit 0");
    // These files are never created; the scripted chgrp doesn't look at its arguments.
    for (int i = 0; i < 1200; ++i) s.ws.selection << dir + QStringLiteral("f%1").arg(i);
    pwtest::messages().queueAnswer(platform::vbOK);
    s.engine.cmdSetGroup_Click();
    const auto calls = tools.callsOf("chgrp");
    // The complaint in the second batch ends the work, so the last 199 paths are not handed over.
    ASSERT_EQ(calls.size(), 2);
    // The three extra arguments are the recursive option, the group and the double dash, repeated
    // in each batch.
    EXPECT_EQ(calls[0].size(), 3 + 501);
    EXPECT_EQ(calls[0].mid(0, 4), (QStringList{"-R", "1", "--", dir + "f0"}));
    EXPECT_EQ(calls[1].size(), 3 + 500);
    // The failure line names the whole selection of 1200, not the paths tried before the stop.
    EXPECT_TRUE(s.ws.logContains(" FAILED to set Group(1): 1200 files in " + dir));
    EXPECT_TRUE(s.ws.logContains("Operation not permitted"));
    // The button must get its caption back and be enabled again after a failure too, or the
    // command could not be repeated.
    EXPECT_EQ(s.ws.captions.value(WsControl::SetGroup), QStringLiteral("Set Group"));
    EXPECT_TRUE(s.ws.enabled.value(WsControl::SetGroup));

    // Without complaints all three batches run: 501, 500, 199.
    tools.scripted("chgrp", "exit 0");
    // Forgets the two earlier calls, which would otherwise be counted with the three expected now.
    tools.clearCalls();
    pwtest::messages().queueAnswer(platform::vbOK);
    s.engine.cmdSetGroup_Click();
    const auto all = tools.callsOf("chgrp");
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].size() - 3, 501);
    EXPECT_EQ(all[1].size() - 3, 500);
    EXPECT_EQ(all[2].size() - 3, 199);
    EXPECT_TRUE(s.ws.logContains(" Group(1) successfully set: 1200 files in " + dir));
}

TEST_F(PermsTest, OwnerUsesNumericIdsOnTheWholeFolder) {
    tools.scripted("chown", "exit 0");
    pwtest::messages().queueAnswer(platform::vbOK);
    // The choice is a name, while chown receives the number 507. The log keeps the name.
    s.dlg.ownerChoice = "usr8";
    s.engine.cmdSetOwner_Click();
    // With nothing selected, the folder itself is the only path and the recursive option covers
    // its contents.
    EXPECT_EQ(tools.callsOf("chown"), (QList<QStringList>{{"-R", "507", "--", dir}}));
    EXPECT_TRUE(s.ws.logContains(" Owner(usr8) successfully set: " + dir + "*"));
    // Cancel in the confirmation: no dialog, no run, no log line.
    tools.clearCalls();
    // Emptied so that the check below proves the cancelled command added no line.
    s.ws.log.clear();
    pwtest::messages().queueAnswer(platform::vbCancel);
    s.engine.cmdSetOwner_Click();
    EXPECT_TRUE(tools.calls().isEmpty());
    EXPECT_TRUE(s.ws.log.isEmpty());
    // Without the right to change owners, the tool's error is reported.
    tools.passThrough("chown");
    pwtest::writeFile(dir + "f", "x");
    s.ws.selection = {dir + "f"};
    s.dlg.ownerChoice = "usr1";
    s.engine.cmdSetOwner_Click();
    // The outcome depends on the account running the tests, because root may change owners and an
    // ordinary user may not.
    if (geteuid() != 0) {
        EXPECT_TRUE(s.ws.logContains(" FAILED to set Owner(usr1): 1 files in " + dir));
        EXPECT_EQ(pwtest::messages().shown().back().title, QStringLiteral("Error.."));
    } else {
        EXPECT_TRUE(s.ws.logContains(" Owner(usr1) successfully set: 1 files in " + dir));
    }
}

TEST_F(PermsTest, Dos2UnixCountsSkippedBinaries) {
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) pwtest::writeFile(dir + n, "one\r\ntwo\r\n");
    // The length is explicit because the data begins with a zero byte and would otherwise become
    // an empty array.
    pwtest::writeFile(dir + "d.bin", QByteArray("\x00\x01\x02\r\n", 5));
    s.ws.selection = {dir + "a.txt", dir + "b.txt", dir + "c.txt", dir + "d.bin"};
    pwtest::messages().queueAnswer(platform::vbOK);
    s.engine.cmdDos2Unix_Click();
    EXPECT_EQ(pwtest::readFile(dir + "a.txt"), QByteArray("one\ntwo\n"));
    EXPECT_EQ(pwtest::readFile(dir + "d.bin"), QByteArray("\x00\x01\x02\r\n", 5));
    const auto& box = pwtest::messages().shown().back();
    EXPECT_EQ(box.title, QStringLiteral("dos2unix Finished Successfully"));
    // The two sentences are separated by a carriage return alone, without a line feed.
    EXPECT_EQ(box.text, QStringLiteral("Converted 3 file(s) to unix line endings.") + QChar(13) +
                            QStringLiteral("Skipped 1 binary file(s)."));
    // The log counts all 4 files handed to the tool, while the box splits them into 3 converted
    // and 1 skipped.
    EXPECT_TRUE(s.ws.logContains(" dos2unix successfull: 4 files in " + dir));
    EXPECT_EQ(tools.callsOf("dos2unix").at(0).mid(0, 2), (QStringList{"--safe", "--"}));

    // A failing run: error box with the output and the failure line.
    tools.scripted("dos2unix", "echo 'dos2unix: problem' >&2; exit 1");
    pwtest::messages().queueAnswer(platform::vbOK);
    s.engine.cmdDos2Unix_Click();
    // The script writes to standard error only, so this shows that error output reaches the box
    // unchanged, with its line end.
    EXPECT_EQ(pwtest::messages().shown().back().text, QStringLiteral("dos2unix: problem\n"));
    EXPECT_TRUE(s.ws.logContains(" FAILED to convert to unix: 4 files in " + dir));

    // No dos2unix in the tools folder.
    QFile::remove(tools.path() + "dos2unix");
    s.engine.cmdDos2Unix_Click();
    EXPECT_EQ(pwtest::messages().shown().back().title, QStringLiteral("Unable to Convert File"));
}

TEST_F(PermsTest, PermissionCommandChecksToolsAndAsksForWholeFolder) {
    pwtest::writeFile(dir + "a", "a");
    s.ws.entries = {"a"};
    pwtest::messages().queueAnswer(platform::vbOK);
    bool shown = false;
    // Takes the place of the dialog and records only that the command got as far as opening it.
    s.dlg.onPermissions = [&](ArchiveEngine&, PermissionsModel&) { shown = true; };
    s.engine.cmdSetPerms_Click();
    EXPECT_TRUE(shown);
    // Nothing was selected, so after the OK the command selects all entries itself.
    EXPECT_TRUE(s.ws.calls.contains("checkAll"));
    EXPECT_TRUE(s.ws.calls.contains("refreshFiles"));
    EXPECT_EQ(s.dlg.permissionsCaption, QStringLiteral("Set Permissions"));

    QFile::remove(tools.path() + "find");
    // Reset, as the first run left it true and would hide a dialog that opens wrongly.
    shown = false;
    s.engine.cmdSetPerms_Click();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(pwtest::messages().shown().back().text.startsWith("Error: Unable to locate 'find'."));
}

TEST_F(PermsTest, StartupChecksAndSelfTestInPrivateFolder) {
    tools.passThrough("tar");
    // The fixture has already set a tools folder. It is cleared so that startUp must find one
    // through the environment variable.
    s.engine.setToolsFolder(QString());
    qputenv("CRATEON_TOOLS_ROOT", tools.path().toUtf8());
    s.engine.startUp(true);
    // Removed straight after use, since the variable belongs to the whole process and would reach
    // later tests.
    qunsetenv("CRATEON_TOOLS_ROOT");
    EXPECT_EQ(s.engine.toolsFolder(), tools.path());
    EXPECT_TRUE(pwtest::messages().shown().empty());
    const auto chmods = tools.callsOf("chmod");
    ASSERT_FALSE(chmods.isEmpty());
    // The last chmod call is the self-test: mode 777 on a temporary file that must be gone again
    // afterwards.
    const QStringList test = chmods.last();
    ASSERT_EQ(test.size(), 3);
    EXPECT_EQ(test[0], QStringLiteral("777"));
    EXPECT_TRUE(test[2].startsWith(GetTempDir()));  // never in the program's folder
    EXPECT_FALSE(QFileInfo::exists(test[2]));
    EXPECT_FALSE(QFileInfo::exists(dir + "test123456789"));

    // No tools anywhere: the message, and no tools folder.
    EngineSetup other;
    // A second engine is used because the first already knows its tools. The folder it is pointed
    // to exists but holds no tar.
    other.ws.folder = dir;
    qputenv("CRATEON_TOOLS_ROOT", dir.toUtf8());
    other.engine.startUp(true);
    qunsetenv("CRATEON_TOOLS_ROOT");
    EXPECT_TRUE(other.engine.toolsFolder().isEmpty());
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_TRUE(pwtest::messages().shown().back().text.startsWith(
        "Please make sure Cygwin binaries (tar) are properly installed"));
}

TEST_F(PermsTest, FailedSelfTestShowsNoticeOnlyOnFirstRun) {
    // This ls reports rw-r--r-- whatever chmod did, so the self-test reads back a mode other than
    // the one it set and fails.
    tools.scripted("ls", "echo '-rw-r--r-- 1 0 0 20 Jan 1 00:00 x'");
    platform::SetMachineValue(kCrateonKey, "FirstRun", "1");
    // The ticked notice is what the first run returns; afterwards FirstRun is 0, so the second
    // failure shows no further notice.
    s.dlg.permsNoticeTick = true;
    s.engine.runPermissionTest();
    EXPECT_TRUE(s.ws.logContains("ERROR: Permission test failed (chmod)"));
    EXPECT_EQ(s.dlg.permsNotices, 1);
    EXPECT_EQ(platform::GetMachineValue(kCrateonKey, "FirstRun"), QStringLiteral("0"));
    s.engine.runPermissionTest();
    EXPECT_EQ(s.dlg.permsNotices, 1);
}

namespace {
// The permission digits of a path given as bytes.
QString modeOfBytes(const QByteArray& path) {
    // Works on the raw bytes, and lstat reports a link itself instead of its target.
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) return "(none)";
    // The mask drops the file type bits: 0100755 becomes 0755, printed in base 8 as 755.
    return QString::number(st.st_mode & 07777, 8);
}
} // namespace

// Names that are not valid UTF-8 in a folder tree are reached like any
// other: the automatic mode gives such an executable, and the executables
// of such a folder, their 755 back after every file got 644; the whole
// folder set to 644 with its subfolders makes such a folder searchable again.
TEST_F(PermsTest, NamesThatAreNotTextAreReachedInAFolderTree) {
    // Paths are kept as bytes from here on, because a QString can't be relied on to carry a byte
    // such as FE back to the same file name.
    const QByteArray tree = QFile::encodeName(dir) + "tree";
    pwtest::writeFile(dir + "tree/notes.txt", "text");
    ASSERT_EQ(::mkdir((tree + "/s\xFE").constData(), 0700), 0);
    // A failed assertion in here leaves only the lambda, not the test; the mode checks below would
    // then report the file as (none).
    auto write = [](const QByteArray& path, const QByteArray& data) {
        FILE* f = std::fopen(path.constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(data.constData(), 1, size_t(data.size()), f);
        std::fclose(f);
    };
    write(tree + "/r\xFF", "#!/bin/sh\necho hi\n");
    // The slash after FE isn't a hex digit, so it ends the escape and the literal needs no split
    // there.
    write(tree + "/s\xFE/prog", QByteArray("\x7f" "ELF\x02\x01\x01\x00", 8));
    write(tree + "/s\xFE/t\xFD.txt", "text");
    s.ws.entries = {"tree"};
    s.ws.selection = {dir + "tree"};
    platform::SetMachineValue(kCrateonKey, "DPermissionMode", "1");
    PermissionsModel m;
    s.engine.initSetup(m);
    ASSERT_TRUE(m.automatic());
    s.engine.setPermissions(m);
    EXPECT_EQ(modeOfBytes(tree + "/r\xFF"), "755");
    EXPECT_EQ(modeOfBytes(tree + "/s\xFE"), "755");
    EXPECT_EQ(modeOfBytes(tree + "/s\xFE/prog"), "755");
    EXPECT_EQ(modeOfBytes(tree + "/s\xFE/t\xFD.txt"), "644");
    EXPECT_EQ(modeOfBytes(tree + "/notes.txt"), "644");
    EXPECT_TRUE(s.ws.logContains(" Permissions automatically set: 1 items in " + dir)) << s.ws.log.join('\n').toStdString();

    // The whole folder (nothing selected), 644 with subfolders: folders get
    // their x bits back, those of such names too.
    s.ws.selection.clear();
    // Has to be stored before the second initSetup, which reads the mode at that moment.
    platform::SetMachineValue(kCrateonKey, "DPermissionMode", "0");
    PermissionsModel whole;
    s.engine.initSetup(whole);
    whole.uncheckAll();
    whole.setChecked(PermissionsModel::OW, true);
    whole.setChecked(PermissionsModel::UR, true);
    whole.setChecked(PermissionsModel::ER, true);
    whole.setSubDirs(true);
    ASSERT_EQ(whole.modeDigits(), QStringLiteral("644"));
    s.engine.setPermissions(whole);
    EXPECT_EQ(modeOfBytes(tree), "755");
    EXPECT_EQ(modeOfBytes(tree + "/s\xFE"), "755");
    // Manual mode doesn't look at contents, so the program loses the 755 that the automatic run
    // gave it.
    EXPECT_EQ(modeOfBytes(tree + "/s\xFE/prog"), "644");
    EXPECT_EQ(modeOfBytes(tree + "/r\xFF"), "644");
    // With nothing selected the log names the folder with a star instead of a number of items.
    EXPECT_TRUE(s.ws.logContains(" Permissions(644) set: " + dir + "*")) << s.ws.log.join('\n').toStdString();
}
