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

ChildRun crateon(const QStringList& args, const QString& sandbox, const QString& toolsRoot = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!toolsRoot.isEmpty()) env.insert("CRATEON_TOOLS_ROOT", toolsRoot);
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

int runTool(const QString& program, const QStringList& args, const QString& cwd) {
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.start(program, args);
    p.waitForFinished(-1);
    return p.exitCode();
}

// Success is the tool's exit status and the files it made, never a phrase
// in the log: tar's output with member and file names goes into it too.
TEST(CrateonCommandLine, FailureIsNeverReadAsSuccessFromTheLog) {
    const QString box = pwtest::freshDir("crateon-fail");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/zz Extracted file: x", "z");
    pwtest::writeFile(src + "/t", "t");
    // A hard link to a member that is then deleted from the archive: tar
    // unpacks the first member and fails on the link.
    ASSERT_EQ(runTool("/bin/ln", {"t", "hl"}, src), 0);
    QDir().mkpath(box + "/pkg");
    ASSERT_EQ(runTool("/usr/bin/tar", {"-cf", box + "/pkg/a.tar", "zz Extracted file: x", "t", "hl"}, src), 0);
    ASSERT_EQ(runTool("/usr/bin/tar", {"--delete", "-f", box + "/pkg/a.tar", "t"}, box), 0);

    ChildRun extract = crateon({"-extract", box + "/pkg/", "a.tar", box + "/out/"}, box);
    EXPECT_NE(extract.code, 0) << extract.out.toStdString();
    EXPECT_TRUE(extract.out.contains("zz Extracted file: x"));  // tar's own line is in the log
    EXPECT_FALSE(QFile::exists(box + "/out"));                  // the folder this run made is gone

    // A tar that reports a failure after naming "a Created file: b".
    const QString tools = box + "/tools";
    QDir().mkpath(tools);
    for (const char* t : {"chmod", "ls"}) QFile::link(QStringLiteral("/usr/bin/") + t, tools + "/" + t);
    pwtest::writeFile(tools + "/tar", "#!/bin/sh\n/usr/bin/tar \"$@\"\necho 'a Created file: b'\nexit 1\n");
    QFile::setPermissions(tools + "/tar", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pwtest::writeFile(src + "/a Created file: b", "a");
    ChildRun pack = crateon({"-qpack", src + "/", "a Created file: b"}, box, tools);
    EXPECT_NE(pack.code, 0) << pack.out.toStdString();
    EXPECT_TRUE(pack.out.contains("a Created file: b"));
    EXPECT_TRUE(QDir(src).entryList({"*.tgz", ".*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// A name holding CR LF handed over as one argument stays one name.
TEST(CrateonCommandLine, ANameWithLineBreaksIsNeverSplit) {
    const QString box = pwtest::freshDir("crateon-crlf");
    const QString here = box + "/here";
    pwtest::writeFile(box + "/src/a.txt", "a");
    QDir().mkpath(here);
    ASSERT_EQ(runTool("/usr/bin/tar", {"-czf", here + "/x.tgz", "a.txt"}, box + "/src"), 0);
    const QStringList before = QDir(box).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ChildRun r = crateon({"-extract", here + "/", "x.tgz\r\n..\r\nz.tgz", here + "/"}, box);
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.out.contains("Not found: " + here + "/x.tgz\r\n..\r\nz.tgz")) << r.out.toStdString();
    EXPECT_EQ(QDir(box).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QFile::exists(here + "/a.txt"));
}

// An existing folder written with a final "/" is that folder; a name that
// leads out of the folder is refused as such, not as missing.
TEST(CrateonCommandLine, QPackNamesAFolderWithAFinalSlashAndRefusesNamesOutside) {
    const QString box = pwtest::freshDir("crateon-names");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "a\n");
    pwtest::writeFile(src + "/b.txt", "b\n");
    pwtest::writeFile(src + "/bin/run", "#!/bin/sh\n");
    pwtest::writeFile(box + "/secret", "s\n");

    ChildRun pack = crateon({"-qpack", src + "/", "a.txt", "bin/"}, box);
    ASSERT_EQ(pack.code, 0) << pack.out.toStdString();
    QProcess list;
    list.start("/usr/bin/tar", {"-tzf", src + "/src.tgz"});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_EQ(list.exitCode(), 0);
    const QStringList members = QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(members.contains("bin/run")) << members.join(' ').toStdString();
    EXPECT_TRUE(members.contains("a.txt"));
    EXPECT_FALSE(members.contains("b.txt"));

    struct Case {
        QString name;
        QString says;
    };
    const Case cases[] = {
        {"../secret", "Outside the folder " + src + "/: ../secret"},
        {box + "/secret", "Outside the folder " + src + "/: " + box + "/secret"},
        {"bin/../../secret", "Outside the folder " + src + "/: bin/../../secret"},
        {"a.txt/", "Not found: " + src + "/a.txt/"},  // a file is no folder
        {"nothing/", "Not found: " + src + "/nothing/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ChildRun r = crateon({"-qpack", src + "/", c.name}, box);
        EXPECT_EQ(r.code, 2) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.says)) << r.out.toStdString();
        if (c.says.startsWith("Outside")) {
            EXPECT_FALSE(r.out.contains("Not found")) << r.out.toStdString();
        }
        EXPECT_EQ(QDir(src).entryList({"*.tgz"}, QDir::Files), QStringList{"src.tgz"});
    }
}

// The overwrite question's texts (path, CR, detail) and a message box's
// lines reach the output with no bare carriage return.
TEST(CrateonCommandLine, QuestionTextsReachTheOutputWithoutABareCarriageReturn) {
    const QString box = pwtest::freshDir("crateon-cr");
    pwtest::writeFile(box + "/src/a.txt", "hello\n");
    pwtest::writeFile(box + "/src/sub/f", "f\n");
    QDir().mkpath(box + "/pkg");
    ASSERT_EQ(runTool("/usr/bin/tar", {"-czf", box + "/pkg/file.tgz", "a.txt"}, box + "/src"), 0);
    ASSERT_EQ(runTool("/usr/bin/tar", {"-czf", box + "/pkg/folder.tgz", "sub"}, box + "/src"), 0);
    ASSERT_EQ(runTool("/usr/bin/tar", {"-cf", box + "/pkg/empty.tar", "-T", "/dev/null"}, box), 0);
    pwtest::writeFile(box + "/out/a.txt", "mine\n");
    pwtest::writeFile(box + "/out/sub/g", "g\n");

    ChildRun file = crateon({"-extract", box + "/pkg/", "file.tgz", box + "/out/"}, box);
    EXPECT_EQ(file.code, 1) << file.out.toStdString();
    EXPECT_FALSE(file.out.contains('\r')) << file.out.toStdString();
    EXPECT_TRUE(file.out.contains(" File exists: " + box + "/out/a.txt 5 bytes, ")) << file.out.toStdString();
    EXPECT_EQ(pwtest::readFile(box + "/out/a.txt"), QByteArray("mine\n"));

    ChildRun folder = crateon({"-extract", box + "/pkg/", "folder.tgz", box + "/out/"}, box);
    EXPECT_EQ(folder.code, 1) << folder.out.toStdString();
    EXPECT_FALSE(folder.out.contains('\r')) << folder.out.toStdString();
    EXPECT_TRUE(folder.out.contains(" File exists: " + box + "/out/sub/ (not overwritten"))
        << folder.out.toStdString();
    EXPECT_FALSE(QFile::exists(box + "/out/sub/f"));

    ChildRun empty = crateon({"-extract", box + "/pkg/", "empty.tar", box + "/out/"}, box);
    EXPECT_EQ(empty.code, 1) << empty.out.toStdString();
    EXPECT_FALSE(empty.out.contains('\r')) << empty.out.toStdString();
    EXPECT_TRUE(empty.out.contains("Nothing to extract\n" + box + "/pkg/empty.tar")) << empty.out.toStdString();
}

} // namespace
