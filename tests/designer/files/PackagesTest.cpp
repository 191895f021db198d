// The Jq4xx and Jq6xx packages, made by GNU tar and gzip.
#include "GenerationTestSupport.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modSettings.h"
#include "designer/files/modPackages.h"
#include "platform/ProcessRunner.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pw;

namespace {

using pwgentest::tarList;

// The -O option makes tar write the member's bytes to standard output instead of creating a file.
// The exit code is not checked here, so a failed extraction shows up as a mismatch in the caller's
// comparison.
QByteArray tarExtract(const QString& archive, const QString& member, const QString& dir) {
    auto r = platform::runProcess(QStringLiteral("/usr/bin/tar"), {QStringLiteral("-xzOf"), archive, member}, 30000, dir);
    return r.standardOutput;
}

// Each test starts with three input files and a demo.DWN that names them one per line. The base
// name "demo" given to BuildFormDeckPackages selects that list and also forms the package names,
// as in demo_files.tgz. The list itself is not expected inside a package.
class Packages : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        pwtest::resetMessages();
        // The variable belongs to the whole process, so a value from the calling shell or an
        // earlier test would otherwise decide which tar and gzip run.
        qunsetenv("PW_TOOLS_ROOT");
        dir = pwtest::freshDir(QStringLiteral("pkg"));
        pwtest::writeFile(dir + QStringLiteral("/Form1.FRM"), "frm1");
        pwtest::writeFile(dir + QStringLiteral("/logo.png"), "png");
        pwtest::writeFile(dir + QStringLiteral("/GUIFONTS.TBL"), "tbl");
        pwtest::writeFile(dir + QStringLiteral("/demo.DWN"), "Form1.FRM\nlogo.png\nGUIFONTS.TBL\n");
    }
    // Runs even when an ASSERT ends a test early, so the script folders of the failing-tool tests
    // do not carry over into the next test.
    void TearDown() override { qunsetenv("PW_TOOLS_ROOT"); }
    QString dir;
};

TEST_F(Packages, BothPackagesWithControlFileAndNoLeftovers) {
    // An old package is replaced.
    pwtest::writeFile(dir + QStringLiteral("/demo_files.tgz"), "old");
    // The build returns 1 when it succeeds and 0 when a package fails.
    EXPECT_EQ(BuildFormDeckPackages(dir, QStringLiteral("demo"), true, QStringLiteral("app-formdeck"),
                                    QStringLiteral("1.0.0"), QStringLiteral("usr1")),
              1);
    // The placeholder "old" is no archive, so a readable listing already proves the replacement.
    // The expected names are sorted, not in the order of demo.DWN.
    EXPECT_EQ(tarList(dir + QStringLiteral("/demo_files.tgz"), dir),
              QStringList({"Form1.FRM", "GUIFONTS.TBL", "logo.png"}));
    EXPECT_EQ(tarExtract(dir + QStringLiteral("/demo_files.tgz"), QStringLiteral("logo.png"), dir), QByteArray("png"));

    // The outer package holds the inner one only.
    EXPECT_EQ(tarList(dir + QStringLiteral("/dl-JQ6XX_demo_files.tgz"), dir),
              QStringList({"JQ6XX_demo_files.tgz"}));
    // The outer package is unpacked in a folder of its own, because the check for leftovers below
    // lists everything in dir.
    const QString x = pwtest::freshDir(QStringLiteral("x"));
    auto r = platform::runProcess(QStringLiteral("/usr/bin/tar"),
                                  {QStringLiteral("-xzf"), dir + QStringLiteral("/dl-JQ6XX_demo_files.tgz")}, 30000, x);
    // An ASSERT, since the checks below need the unpacked inner package.
    ASSERT_TRUE(r.finished && r.exitCode == 0);
    EXPECT_EQ(tarList(x + QStringLiteral("/JQ6XX_demo_files.tgz"), x),
              QStringList({"CONTROL/", "CONTROL/control", "Form1.FRM", "GUIFONTS.TBL", "logo.png"}));
    // Package, Version and User come from the call's arguments, and each line ends with CR LF.
    EXPECT_EQ(tarExtract(x + QStringLiteral("/JQ6XX_demo_files.tgz"), QStringLiteral("CONTROL/control"), x),
              QByteArray("Package: app-formdeck\r\nVersion: 1.0.0\r\nUser: usr1\r\nType: unsigned\r\n"));

    // Only the two packages stay besides the inputs.
    QStringList left = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // QStringList::sort compares case-sensitively, which puts "GUIFONTS.TBL" before "demo.DWN".
    // The order QDir returns by default ignores case.
    left.sort();
    EXPECT_EQ(left, QStringList({"Form1.FRM", "GUIFONTS.TBL", "demo.DWN", "demo_files.tgz", "dl-JQ6XX_demo_files.tgz",
                                 "logo.png"}));
}

TEST_F(Packages, OnlyBareExistingNamesReachTar) {
    pwtest::writeFile(dir + QStringLiteral("/demo.DWN"),
                      "Form1.FRM\n../outside.txt\n-rf\n--checkpoint-action=exec=touch PWNED\nmissing.png\n/etc/hostname\n");
    // The file must exist, so that "-rf" is left out for its leading dash and not because it is
    // missing.
    pwtest::writeFile(dir + QStringLiteral("/-rf"), "x");
    EXPECT_EQ(BuildFormDeckPackages(dir, QStringLiteral("demo"), false, QString(), QString(), QString()), 1);
    EXPECT_EQ(tarList(dir + QStringLiteral("/demo_files.tgz"), dir), QStringList({"Form1.FRM"}));
    // GNU tar would take the --checkpoint-action entry for an option and run its command. A file
    // named PWNED would show that the entry had reached the command line.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/PWNED")));
}

TEST_F(Packages, ControlCharacterInPackageTextIsRefused) {
    QByteArray control;
    // The CR LF inside the name would start a new line in the control file and so add a second
    // User field.
    EXPECT_FALSE(BuildPackageControlFile(QStringLiteral("a\r\nUser: root"), QStringLiteral("1"), QStringLiteral("usr1"), control));
    // The same call with a plain name succeeds, so the refusal above is due to the control
    // characters.
    EXPECT_TRUE(BuildPackageControlFile(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("usr1"), control));
    // A lone LF is enough to refuse the text, and here the refusal must make the whole build
    // return 0.
    EXPECT_EQ(BuildFormDeckPackages(dir, QStringLiteral("demo"), true, QStringLiteral("bad\nname"),
                                    QStringLiteral("1"), QStringLiteral("usr1")),
              0);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/dl-JQ6XX_demo_files.tgz")));
}

TEST_F(Packages, FailingToolFailsThePackage) {
    const QString tools = pwtest::freshDir(QStringLiteral("tools"));
    for (const char* t : {"tar", "gzip"}) {
        const QString p = tools + QLatin1Char('/') + QLatin1String(t);
        pwtest::writeFile(p, "#!/bin/sh\nexit 1\n");
        // Without the execute permission the script could not start at all, and the test would no
        // longer cover a tool that runs and exits with 1.
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PW_TOOLS_ROOT", tools.toLocal8Bit());
    EXPECT_EQ(BuildFormDeckPackages(dir, QStringLiteral("demo"), true, QStringLiteral("p"), QStringLiteral("1"),
                                    QStringLiteral("usr1")),
              0);
    // Failure must leave neither a partial package nor the working files behind.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/demo_files.tgz")));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/CONTROL")));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/NEW_demo.DWN")));
}

TEST_F(Packages, BareNameTable) {
    // A space inside a name is allowed. Refused are the empty name, the two dot names, a leading
    // dash, either kind of slash and a tab.
    struct Case { const char* name; bool ok; };
    const Case cases[] = {{"Form1.FRM", true}, {"a b.png", true}, {"", false}, {".", false}, {"..", false},
                          {"-x", false}, {"a/b", false}, {"a\\b", false}, {"a\tb", false}};
    for (const Case& c : cases) EXPECT_EQ(bIsBarePackageName(QString::fromLatin1(c.name)), c.ok) << c.name;
}

} // namespace

TEST_F(Packages, ASkippedEntryIsLoggedOnceForBothPackages) {
    pwtest::writeFile(dir + QStringLiteral("/demo.DWN"), "Form1.FRM\nmissing.png\n");
    DesignerState& s = g();
    s.settings.SetGenerateLog(true);
    // The path has to be set before ReopenLogFile, which opens the log the build writes to.
    s.gstrLogFile = dir + QStringLiteral("/demo_GEN.LOG");
    ReopenLogFile();
    EXPECT_EQ(BuildFormDeckPackages(dir, QStringLiteral("demo"), true, QStringLiteral("p"), QStringLiteral("1"),
                                    QStringLiteral("usr1")),
              1);
    // Closed first, so that the log is complete on disk when it is read back.
    CloseLogFile();
    EXPECT_EQ(pwtest::readFile(s.gstrLogFile).count("skipped package entry [missing.png]"), 1);
}

TEST_F(Packages, AFailedPackageKeepsTheOldOneAndTheOtherPackage) {
    // Stands for the package of an earlier run. Its text is compared at the end to show that the
    // failed build did not touch it.
    pwtest::writeFile(dir + QStringLiteral("/dl-JQ6XX_demo_files.tgz"), "old jq6xx");
    const QString tools = pwtest::freshDir(QStringLiteral("tools6"));
    for (const char* t : {"tar", "gzip"}) {
        const QString p = tools + QLatin1Char('/') + QLatin1String(t);
        // The Jq6xx package's first tar is the one with --exclude.
        pwtest::writeFile(p, QByteArray("#!/bin/sh\ncase \"$*\" in *--exclude*) exit 1;; esac\nexec /usr/bin/") + t +
                                 " \"$@\"\n");
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // From here the build runs the scripts, which fail only when --exclude is among the arguments
    // and otherwise hand over to the real tool.
    qputenv("PW_TOOLS_ROOT", tools.toLocal8Bit());
    QString failed;
    EXPECT_EQ(BuildFormDeckPackages(dir, QStringLiteral("demo"), true, QStringLiteral("p"), QStringLiteral("1"),
                                    QStringLiteral("usr1"), true, &failed),
              0);
    // The last argument receives the name of the package that failed, since the return value 0
    // alone does not tell which one it was.
    EXPECT_EQ(failed, QStringLiteral("Jq6xx"));
    // The first package is complete although the call as a whole reported failure.
    EXPECT_EQ(tarList(dir + QStringLiteral("/demo_files.tgz"), dir),
              QStringList({"Form1.FRM", "GUIFONTS.TBL", "logo.png"}));
    EXPECT_EQ(pwtest::readFile(dir + QStringLiteral("/dl-JQ6XX_demo_files.tgz")), QByteArray("old jq6xx"));
}
