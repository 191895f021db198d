// Crateon's "-qpack" and "-extract" run as a child process without any
// display: exit code 0 on success, non-zero with a log line on failure, and
// the folder of the last window is never saved.
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

struct ChildRun {
    int code = -99;
    QString out;
};

ChildRun crateon(const QStringList& args, const QString& sandbox) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.insert("PW_USER_CONFIG_DIR", sandbox + "/config");
    env.insert("PW_MACHINE_CONFIG_DIR", sandbox + "/machine");
    env.insert("PW_USER_DATA_DIR", sandbox + "/data");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(PW_BIN_DIR) + "/crateon", args);
    ChildRun r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -98;
    r.out = QString::fromLocal8Bit(p.readAll());
    return r;
}

TEST(CrateonCommandLine, PackAndExtractWithoutADisplay) {
    const QString box = pwtest::freshDir("crateon-cli");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "hello\n");
    pwtest::writeFile(src + "/bin/run", "#!/bin/sh\n");
    pwtest::writeFile(src + "/left out.txt", "no\n");

    ChildRun pack = crateon({"-qpack", src + "/", "a.txt", "bin"}, box);
    ASSERT_EQ(pack.code, 0) << pack.out.toStdString();
    EXPECT_TRUE(pack.out.contains(" Created file: " + src + "/src.tgz"));
    ASSERT_TRUE(QFile::exists(src + "/src.tgz"));

    // One argument holding CR LF works the same way.
    ChildRun extract = crateon({"-extract\r\n" + src + "/\r\nsrc.tgz\r\n" + box + "/out/"}, box);
    ASSERT_EQ(extract.code, 0) << extract.out.toStdString();
    EXPECT_EQ(pwtest::readFile(box + "/out/a.txt"), QByteArray("hello\n"));
    EXPECT_TRUE(QFile::exists(box + "/out/bin/run"));
    EXPECT_FALSE(QFile::exists(box + "/out/left out.txt"));

    // Files that exist already are not overwritten without a window.
    pwtest::writeFile(box + "/out/a.txt", "mine\n");
    ChildRun again = crateon({"-extract", src + "/", "src.tgz", box + "/out/"}, box);
    EXPECT_NE(again.code, 0);
    EXPECT_EQ(pwtest::readFile(box + "/out/a.txt"), QByteArray("mine\n"));

    // A name that differs only in letter case is not the archive.
    ChildRun wrongCase = crateon({"-extract", src + "/", "SRC.tgz", box + "/out2/"}, box);
    EXPECT_NE(wrongCase.code, 0);
    EXPECT_TRUE(wrongCase.out.contains("Not found: " + src + "/SRC.tgz"));
    EXPECT_FALSE(QDir(box + "/out2").exists());

    EXPECT_NE(crateon({"-qpack", box + "/no-such-folder/", "a.txt"}, box).code, 0);
    EXPECT_NE(crateon({"-qpack", src + "/"}, box).code, 0);  // too few parts

    // Neither form saves the folder for the next start.
    EXPECT_FALSE(QFile::exists(box + "/config/Talvoren.ini") &&
                 pwtest::readFile(box + "/config/Talvoren.ini").contains("initDir"));
}

} // namespace
