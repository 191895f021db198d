// The test programs' sandbox: a test program leaves nothing in the
// temporary folder when it ends, passed or failed, also when a test calls
// exit() or the program is ended by SIGTERM. This program runs itself as the
// child (one test, FillsTheTemporaryFolder) with TMPDIR set to an empty
// folder and looks into that folder afterwards.
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const kEndVariable = "PWTEST_SANDBOX_END";
} // namespace

// Puts files where tests put them: the sandbox, a temporary file of its own,
// one that a child program makes, a folder its owner cannot enter, names that
// are no valid text. Then ends
// as PWTEST_SANDBOX_END says: passed (unset), "fail", "exit" (exit(3) inside
// the test) or "term" (SIGTERM).
TEST(Sandbox, FillsTheTemporaryFolder) {
    pwtest::writeFile(pwtest::freshDir(QStringLiteral("filled")) + QStringLiteral("/a.txt"), "a\n");
    QTemporaryFile kept;
    kept.setAutoRemove(false);
    ASSERT_TRUE(kept.open());
    kept.write("kept\n");
    kept.close();
    QProcess mktemp;
    mktemp.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("mktemp -d")});
    ASSERT_TRUE(mktemp.waitForFinished(30000));
    const QString made = QString::fromLocal8Bit(mktemp.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(QDir(made).exists()) << made.toStdString();
    const QString locked = pwtest::freshDir(QStringLiteral("locked"));
    pwtest::writeFile(locked + QStringLiteral("/inside.txt"), "x\n");
    ::chmod(QFile::encodeName(locked).constData(), 0);
    const QByteArray bytes = QFile::encodeName(pwtest::freshDir(QStringLiteral("bytes"))) + "/bad\xff" "dir";
    ASSERT_EQ(::mkdir(bytes.constData(), 0755), 0);
    const int fd = ::open((bytes + "/b\xe9.txt").constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const QByteArray end = qgetenv(kEndVariable);
    if (end == "fail") ADD_FAILURE() << "failed on purpose";
    if (end == "exit") std::exit(3);
    if (end == "term") std::raise(SIGTERM);
}

TEST(Sandbox, ATestProgramLeavesNothingInTheTemporaryFolder) {
    struct Case {
        const char* end;
        QProcess::ExitStatus status;
        int code;  // the exit code, or the signal
    };
    const Case cases[] = {
        {"", QProcess::NormalExit, 0},
        {"fail", QProcess::NormalExit, 1},
        {"exit", QProcess::NormalExit, 3},
        {"term", QProcess::CrashExit, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        const QString tmp = pwtest::freshDir(QStringLiteral("empty-tmp"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QString::fromLatin1(kEndVariable), QString::fromLatin1(c.end));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Sandbox.FillsTheTemporaryFolder")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const std::string out = p.readAll().toStdString();
        EXPECT_EQ(p.exitStatus(), c.status) << out;
        EXPECT_EQ(p.exitCode(), c.code) << out;
        const QStringList left = QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString() << "\n" << out;
    }
}
