// A test program ended by SIGTERM or SIGINT while the programs its test
// started still run leaves no sandbox behind: the signal reaches the whole
// process group (Ctrl+C, `timeout`), so those programs end at the same time
// and may still write into the sandbox while they do (Crateon saves its
// settings when its window closes). This program runs itself as the child
// (ChildOfTheSignalTest) in a process group of its own, with TMPDIR set to an
// empty folder, and looks into that folder once everything has ended.
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using pwtest::processState;
// What the child starts: "crateon" (Crateon's window) or "writer" (a script
// that, once asked to stop, goes on writing into the sandbox for a second).
const char* const kChildrenVariable = "PWTEST_SIGNAL_CHILDREN";
// Where the child notes, when its programs run, their process ids.
const char* const kReadyVariable = "PWTEST_SIGNAL_READY";

bool gone(qint64 pid) {
    const char state = processState(pid);
    return state == '\0' || state == 'Z';
}

template <class Condition>
bool within(int ms, Condition done) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

// Everything below `folder`, as paths relative to it.
QStringList everythingIn(const QString& folder) {
    QStringList all;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) all << QDir(folder).relativeFilePath(it.next());
    all.sort();
    return all;
}
} // namespace

// Starts what PWTEST_SIGNAL_CHILDREN names, notes their process ids in the
// file PWTEST_SIGNAL_READY names once they run, and waits to be ended.
TEST(SandboxSignal, ChildOfTheSignalTest) {
    const QByteArray children = qgetenv(kChildrenVariable);
    const QString ready = qEnvironmentVariable(kReadyVariable);
    if (children.isEmpty() || ready.isEmpty()) GTEST_SKIP() << "runs as the child of the signal test";

    const QString box = pwtest::freshDir(QStringLiteral("crateon-signal"));
    QProcess p;
    p.setStandardOutputFile(box + QStringLiteral("/out.log"));
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::function<bool()> running;
    if (children == "crateon") {
        QDir().mkpath(box + QStringLiteral("/src"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PW_USER_CONFIG_DIR"), box + QStringLiteral("/config"));
        env.insert(QStringLiteral("PW_MACHINE_CONFIG_DIR"), box + QStringLiteral("/machine"));
        env.insert(QStringLiteral("PW_USER_DATA_DIR"), box + QStringLiteral("/data"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(PW_BIN_DIR) + QStringLiteral("/crateon"),
                {QStringLiteral("-d"), box + QStringLiteral("/src")});
        // Its private temporary folder is made as the window comes up.
        running = [] { return !QDir(QDir::tempPath()).entryList({QStringLiteral("crateon-*")}, QDir::Dirs).isEmpty(); };
    } else {
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("trap 'trap \"\" TERM INT; i=0; while [ $i -lt 20 ]; do mkdir -p \"$0/late\"; "
                                "echo $i > \"$0/late/$i\"; i=$((i+1)); sleep 0.05; done; exit 0' TERM INT\n"
                                "echo > \"$0/running\"\nwhile :; do sleep 1; done\n"),
                 box});
        running = [&box] { return QFile::exists(box + QStringLiteral("/running")); };
    }
    ASSERT_TRUE(p.waitForStarted(30000));
    ASSERT_TRUE(within(60000, [&] { return running() || p.state() == QProcess::NotRunning; }));
    ASSERT_EQ(p.state(), QProcess::Running) << pwtest::readFile(box + QStringLiteral("/out.log")).toStdString();

    pwtest::writeFile(ready + QStringLiteral(".tmp"), QByteArray::number(p.processId()) + '\n');
    ASSERT_TRUE(QFile::rename(ready + QStringLiteral(".tmp"), ready));
    const bool ended = p.waitForFinished(120000);
    ADD_FAILURE() << "not ended by a signal; the child " << (ended ? "ended by itself" : "still ran");
}

// The whole process group, or the test program alone, is sent SIGTERM or
// SIGINT while its test's child runs; the program ends by that signal, its
// child is gone and nothing is left in the temporary folder. Each case runs
// a few times.
TEST(SandboxSignal, ATestProgramEndedBySignalLeavesNothingInTheTemporaryFolder) {
    struct Case {
        const char* children;
        int signal;
        bool wholeGroup;
    };
    const Case cases[] = {
        // Crateon's window saves its settings as it closes.
        {"crateon", SIGTERM, true},
        {"crateon", SIGINT, true},
        // The script goes on writing for a second.
        {"writer", SIGTERM, true},
        {"writer", SIGINT, true},
        // Crateon is asked to stop by the test program alone.
        {"crateon", SIGTERM, false},
    };
    for (const Case& c : cases) {
        for (int run = 1; run <= 3; ++run) {
            SCOPED_TRACE(std::string(c.children) + (c.signal == SIGTERM ? ", SIGTERM" : ", SIGINT") +
                         (c.wholeGroup ? " to the group" : " to the test program") + ", run " + std::to_string(run));
            const QString tmp = pwtest::freshDir(QStringLiteral("signal-tmp"));
            const QString ready = pwtest::freshDir(QStringLiteral("signal-ready")) + QStringLiteral("/ready");
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TMPDIR"), tmp);
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QString::fromLatin1(kChildrenVariable), QString::fromLatin1(c.children));
            env.insert(QString::fromLatin1(kReadyVariable), ready);
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.setChildProcessModifier([] { ::setpgid(0, 0); });
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=SandboxSignal.ChildOfTheSignalTest")});
            ASSERT_TRUE(p.waitForStarted(30000));
            ASSERT_TRUE(within(60000, [&] { return QFile::exists(ready) || p.state() == QProcess::NotRunning; }));
            ASSERT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
            const qint64 child = pwtest::readFile(ready).trimmed().toLongLong();
            ASSERT_GT(child, 0);

            const pid_t pid = pid_t(p.processId());
            ASSERT_EQ(::kill(c.wholeGroup ? -pid : pid, c.signal), 0);
            const bool ended = p.waitForFinished(60000);
            if (!ended) {
                ::kill(-pid, SIGKILL); // left running: not by this test
                p.waitForFinished(30000);
            }
            const std::string out = p.readAll().toStdString();
            ASSERT_TRUE(ended) << "still running after the signal; " << out;
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << out;
            EXPECT_EQ(p.exitCode(), c.signal) << out;
            const bool childGone = within(20000, [&] { return gone(child); });
            if (!childGone) ::kill(pid_t(child), SIGKILL); // left running: not by this test
            EXPECT_TRUE(childGone) << "the test's child outlived the test program";
            ASSERT_TRUE(within(10000, [&] { return gone(child); }));
            const QStringList left = everythingIn(tmp);
            EXPECT_TRUE(left.isEmpty()) << left.size() << " left, first "
                                        << left.mid(0, 6).join(QLatin1Char(' ')).toStdString() << "\n"
                                        << out;
        }
    }
}
