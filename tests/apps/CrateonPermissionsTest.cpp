// Crateon's permission window opened by "-perms", run as a child process on
// the offscreen platform with the window probe answering it: the modes it
// sets, read back from the files themselves.
#include "CrateonChild.h"
#include "support/FifoReaders.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file named by bytes, with its mode.
void writeBytesNamed(const QByteArray& path, mode_t mode) {
    FILE* f = std::fopen(path.constData(), "wb");
    ASSERT_NE(f, nullptr) << path.constData();
    std::fputs("x\n", f);
    std::fclose(f);
    ASSERT_EQ(::chmod(path.constData(), mode), 0);
}

// The permission bits of an entry (not followed), -1 when it is not there.
int modeOf(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// "-perms <folder>/ nothere": no item is selected, so after "Warning.." the
// window works on the whole folder; Set Permissions with its defaults (the
// automatic mode, 644 for the entries, everything below the folders). A
// complaint's box, which should not come, is answered so that the run ends.
const QStringList kWholeFolderSteps = {"Warning..=OK", "Crateon - Set Permissions=Set Permissions", "Error..=OK",
                                       "Error..=OK", "Error..=OK"};

// Every listed entry of the folder gets the mode by its own bytes: a name
// that is not UTF-8 and the name its text reads as are two entries, each
// set, and so are the entries below a folder whatever their names. An
// entry the pane does not list (a hidden one) keeps its mode.
TEST(CrateonPermissions, TheWholeFolderSetsEachEntryByItsOwnBytes) {
    const QString box = pwtest::freshDir("crateon-perms-bytes");
    const QByteArray src = QFile::encodeName(box) + "/src";
    ASSERT_EQ(::mkdir(src.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((src + "/sub").constData(), 0700), 0);
    const QByteArray files[] = {"/good.txt", "/n\xFF.txt", "/n\xEF\xBF\xBD.txt", "/sub/in\xFE.txt", "/sub/plain.txt"};
    for (const QByteArray& f : files) writeBytesNamed(src + f, 0600);
    writeBytesNamed(src + "/.hidden", 0600);

    CrateonRunOptions o;
    o.environment = WindowProbe(kWholeFolderSteps);
    const ChildRun r = RunCrateonBytes({"-perms", src + "/", "nothere"}, box, o);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    const QStringList lines = ProbeLines(r.out);
    EXPECT_TRUE(lines.contains("click Crateon - Set Permissions=Set Permissions")) << r.out.toStdString();
    EXPECT_FALSE(lines.contains("shown Error..")) << r.out.toStdString();
    for (const QByteArray& f : files) EXPECT_EQ(modeOf(src + f), 0644) << f.constData();
    EXPECT_EQ(modeOf(src + "/sub"), 0755);
    EXPECT_EQ(modeOf(src + "/.hidden"), 0600);
}

// The modes apply to the user who runs Crateon, so the folders of the tree
// keep what lets the walk go inside them until every file below has its
// mode. The child runs as "nobody" (the suite may run as root, to whom no
// mode applies) on a tree of its own.
TEST(CrateonPermissions, TheWholeFolderReachesEveryFileBelowItsFolders) {
    const QString box = pwtest::freshDir("crateon-perms-walk");
    const QByteArray src = QFile::encodeName(box) + "/src";
    for (const char* d : {"", "/sub", "/sub/deeper"}) ASSERT_EQ(::mkdir((src + d).constData(), 0755), 0);
    const QByteArray files[] = {"/good.txt", "/sub/a.txt", "/sub/deeper/b.txt"};
    for (const QByteArray& f : files) writeBytesNamed(src + f, 0600);
    for (const char* d : {"/tmp", "/runtime", "/home", "/config", "/machine", "/data"})
        ASSERT_TRUE(QDir().mkpath(box + d));
    ASSERT_EQ(::chmod(QFile::encodeName(box + "/runtime").constData(), 0700), 0);

    CrateonRunOptions o;
    o.environment = WindowProbe(kWholeFolderSteps) +
                    QStringList{"TMPDIR=" + box + "/tmp",         "XDG_RUNTIME_DIR=" + box + "/runtime",
                                "HOME=" + box + "/home",          "XDG_CONFIG_HOME=" + box + "/home",
                                "XDG_DATA_HOME=" + box + "/home", "XDG_CACHE_HOME=" + box + "/home"};
    QString program = QStringLiteral(PW_BIN_DIR) + "/crateon";
    QStringList args{"-perms", QFile::decodeName(src) + "/", "nothere"};
    const QByteArray sandbox = QFile::encodeName(pwtest::sandboxRoot());
    struct stat sandboxStat;
    ASSERT_EQ(::stat(sandbox.constData(), &sandboxStat), 0);
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        const group* nogroup = ::getgrnam("nogroup");
        ASSERT_TRUE(nobody && nogroup);
        ASSERT_TRUE(QFile::exists("/usr/bin/setpriv"));
        QProcess chown;
        chown.start("/bin/chown", {"-R", QStringLiteral("%1:%2").arg(nobody->pw_uid).arg(nogroup->gr_gid), box});
        ASSERT_TRUE(chown.waitForFinished(30000) && chown.exitCode() == 0);
        // The way down to the box, and nothing else of the sandbox.
        ASSERT_EQ(::chmod(sandbox.constData(), (sandboxStat.st_mode & 07777) | 0711), 0);
        args = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", program} + args;
        program = "/usr/bin/setpriv";
    }
    const ChildRun r = RunWithCrateonEnvironment(program, args, box, o);
    ::chmod(sandbox.constData(), sandboxStat.st_mode & 07777);

    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    const QStringList lines = ProbeLines(r.out);
    EXPECT_TRUE(lines.contains("click Crateon - Set Permissions=Set Permissions")) << r.out.toStdString();
    EXPECT_FALSE(lines.contains("shown Error..")) << r.out.toStdString();
    for (const QByteArray& f : files) EXPECT_EQ(modeOf(src + f), 0644) << f.constData();
    for (const char* d : {"", "/sub", "/sub/deeper"}) EXPECT_EQ(modeOf(src + d), 0755) << d;
    EXPECT_FALSE(r.out.contains("FAILED")) << r.out.toStdString();
}

// A FIFO named on the command line is never opened to look into it (the
// open would wait for a writer): the window opens, and Set Permissions
// gives it the mode of an ordinary file.
TEST(CrateonPermissions, AFifoNamedOnTheCommandLineIsNeverOpened) {
    const QString box = pwtest::freshDir("crateon-perms-fifo");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "a\n");
    pwtest::FifoReaders readers(QFile::encodeName(src + "/fifo1"), 0600);
    ASSERT_TRUE(readers.made());

    CrateonRunOptions o;
    o.environment = WindowProbe({"Crateon - Set Permissions=Set Permissions"});
    const ChildRun r = RunCrateon({"-perms", src + "/", "fifo1"}, box, o);
    EXPECT_EQ(readers.stop(), 0);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(ProbeLines(r.out).contains("click Crateon - Set Permissions=Set Permissions")) << r.out.toStdString();
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(src + "/fifo1").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// With TMPDIR naming a folder that is not there, the private temporary
// folder is made in /tmp, never in "/"; it is there while the window is
// open and goes when the program ends.
TEST(CrateonPermissions, AMissingTemporaryFolderFallsBackToTmp) {
    const QString box = pwtest::freshDir("crateon-tmpdir");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "a\n");
    const QStringList rootBefore = PrivateFoldersIn("/");
    const QStringList tmpBefore = PrivateFoldersIn("/tmp");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& e : WindowProbe({})) env.insert(e.section('=', 0, 0), e.section('=', 1));
    env.insert("TMPDIR", box + "/missing");
    env.insert("PW_USER_CONFIG_DIR", box + "/config");
    env.insert("PW_MACHINE_CONFIG_DIR", box + "/machine");
    env.insert("PW_USER_DATA_DIR", box + "/data");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PW_BIN_DIR) + "/crateon", {"-d", src});
    ASSERT_TRUE(p.waitForStarted(30000));
    QString out;
    QDeadlineTimer deadline(60000);
    while (!out.contains("probe: shown Crateon") && p.state() == QProcess::Running && !deadline.hasExpired()) {
        p.waitForReadyRead(100);
        out += QString::fromLocal8Bit(p.readAll());
    }
    ASSERT_TRUE(out.contains("probe: shown Crateon")) << out.toStdString();

    QStringList madeInRoot = PrivateFoldersIn("/");
    for (const QString& f : rootBefore) madeInRoot.removeAll(f);
    QStringList madeInTmp = PrivateFoldersIn("/tmp");
    for (const QString& f : tmpBefore) madeInTmp.removeAll(f);
    ::kill(pid_t(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    for (const QString& f : madeInRoot) QDir("/" + f).removeRecursively(); // left by the program, not by this test

    EXPECT_TRUE(madeInRoot.isEmpty()) << madeInRoot.join(' ').toStdString();
    ASSERT_FALSE(madeInTmp.isEmpty());
    EXPECT_TRUE(std::any_of(madeInTmp.begin(), madeInTmp.end(), [](const QString& f) {
        return !QFileInfo::exists("/tmp/" + f);
    })) << madeInTmp.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(box + "/missing"));
}

} // namespace
