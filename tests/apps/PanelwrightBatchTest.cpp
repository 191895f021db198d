// The built panelwright program on the command line: refusals, the usage
// text and a batch run that must end on its own, without a display.
#include "support/TestEnvironment.h"
#include "fixtures/generation/GoldenExpected.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <pty.h>
#include <unistd.h>

namespace {

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out, err;
};

// Runs the program with a closed standard input and no display at all: a
// window or a QApplication would fail to start, so a pass also shows that
// batch mode never creates one.
ProgramRun runPanelwright(const QStringList& args, const QString& dataDir, const QString& configDir,
                          const QString& workDir = QString(), const QStringList& runner = {}) {
    QProcess p;
    if (!workDir.isEmpty()) p.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("PW_USER_DATA_DIR"), dataDir);
    env.insert(QStringLiteral("PW_USER_CONFIG_DIR"), configDir);
    env.insert(QStringLiteral("PW_MACHINE_CONFIG_DIR"), configDir + QStringLiteral("/machine"));
    if (!runner.isEmpty()) {
        // A program run as another user keeps its passing files in its own
        // data folder.
        env.insert(QStringLiteral("TMPDIR"), dataDir);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dataDir);
    }
    p.setProcessEnvironment(env);
    if (runner.isEmpty()) p.start(QStringLiteral(PW_BIN_DIR "/panelwright"), args);
    else p.start(runner.first(), runner.mid(1) + QStringList{QStringLiteral(PW_BIN_DIR "/panelwright")} + args);
    ProgramRun r;
    if (!p.waitForStarted(10000)) return r;
    p.closeWriteChannel();
    r.finished = p.waitForFinished(60000);
    if (!r.finished) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

const QByteArray kUsage =
    "Usage: Panelwright.exe -APP <appname> -Jq4xx -Jq6xx -pkgname <pkgname> -pkgver <pkgver> -pkguser <pkguser>\n"
    " e.g. \n"
    "Panelwright.exe -APP TEST.APP -Jq4xx -Jq6xx -pkgname app-formdeck -pkgver 1.0.0 -pkguser usr1\n";

class PanelwrightCli : public ::testing::Test {
protected:
    void SetUp() override {
        data = pwtest::freshDir(QStringLiteral("data"));
        config = pwtest::freshDir(QStringLiteral("config"));
    }
    ProgramRun run(const QStringList& args, const QString& workDir = QString()) {
        return runPanelwright(args, data, config, workDir);
    }
    QString data, config;
};

// DECK.APP naming one empty JQ440 form, MAIN.SCR, in the folder app.
void WriteOneFormApplication(const QString& app) {
    pwtest::writeFile(app + QStringLiteral("/DECK.APP"),
                      ";\r\n;\r\n;\r\nTermType=JQ440\r\nMaxWidth=320\r\nMaxHeight=234\r\nNumForms=1\r\n;\r\n"
                      "Form1=MAIN.SCR;0;JQ440\r\n");
    pwtest::writeFile(app + QStringLiteral("/MAIN.SCR"),
                      "TermType=JQ440\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=0\r\n");
}

} // namespace

TEST_F(PanelwrightCli, InvalidAppOptionPrintsMessageAndUsage) {
    const ProgramRun r = run({"-APP", "x.TXT", "-Jq4xx"});
    ASSERT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "Invalid APP option!\n\n" + kUsage);
    EXPECT_TRUE(r.err.contains("Invalid APP option!"));
    // Nothing was started: no log was written.
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/panelwright/PANELWRIGHT.LOG")));
}

TEST_F(PanelwrightCli, RefusedPackageValues) {
    struct Case { QStringList args; const char* message; };
    const Case cases[] = {
        {{"-APP", "a.APP", "-Jq6xx", "-pkguser", "us"}, "Invalid PKGUSER option!"},
        {{"-APP", "a.APP", "-Jq6xx", "-pkgname", "a;b"}, "Invalid PKGNAME option!"},
        {{"-APP", "a.APP", "-Jq6xx", "-pkgver", "-Jq4xx"}, "Invalid PKGVER option!"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = run(c.args);
        ASSERT_TRUE(r.finished) << c.message;
        EXPECT_NE(r.exitCode, 0) << c.message;
        EXPECT_EQ(r.out, QByteArray(c.message) + "\n\n" + kUsage);
    }
}

// The Jq6xx package asked for without its name or version: the line is
// refused with exit code 2 before anything is read or made.
TEST_F(PanelwrightCli, Jq6xxPackageWithoutNameOrVersionIsRefused) {
    const QString app = pwtest::freshDir(QStringLiteral("nopkg"));
    WriteOneFormApplication(app);
    struct Case { QStringList args; const char* missing; };
    const Case cases[] = {
        {{"-APP", app + "/DECK.APP", "-Jq4xx", "-Jq6xx"}, "PKGNAME"},
        {{"-APP", app + "/DECK.APP", "-Jq6xx", "-pkgname", "deck"}, "PKGVER"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = run(c.args);
        ASSERT_TRUE(r.finished) << c.missing;
        EXPECT_EQ(r.exitCode, 2) << c.missing;
        const QByteArray message = QByteArray("Missing ") + c.missing + " option: -Jq6xx needs -pkgname and -pkgver!";
        EXPECT_EQ(r.out, message + "\n\n" + kUsage);
        EXPECT_TRUE(r.err.contains(message));
        const QStringList made = QDir(app).entryList(QDir::Files);
        EXPECT_EQ(made, QStringList({"DECK.APP", "MAIN.SCR"})) << made.join(' ').toStdString();
    }
}

// "-help" is no option of the designer: the window opens and the word is
// reported once on the console. The console is a terminal here, so every line
// reaches it at once, also when the program is ended.
TEST_F(PanelwrightCli, HelpWordIsReportedOnce) {
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PW_USER_DATA_DIR"), data);
    env.insert(QStringLiteral("PW_USER_CONFIG_DIR"), config);
    env.insert(QStringLiteral("PW_MACHINE_CONFIG_DIR"), config + QStringLiteral("/machine"));
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([slave] { ::dup2(slave, STDOUT_FILENO); });
    p.start(QStringLiteral(PW_BIN_DIR "/panelwright"), {QStringLiteral("-help")});
    ASSERT_TRUE(p.waitForStarted(10000));
    ::close(slave);
    p.closeWriteChannel();
    // The window runs until it is closed: the program is ended once its
    // window has been up for a while.
    QByteArray out;
    auto drain = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            pollfd fd{master, POLLIN, 0};
            if (::poll(&fd, 1, 50) <= 0) continue;
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, n);
        }
    };
    const QString log = data + QStringLiteral("/panelwright/PANELWRIGHT.LOG");
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(log) && t.elapsed() < 20000) drain(100);
    drain(2000);
    p.kill();
    p.waitForFinished(5000);
    drain(200);
    ::close(master);
    EXPECT_EQ(out.count("Invalid argument: -help"), 1) << out.toStdString();
    EXPECT_TRUE(QFile::exists(log));  // the window was started
}

TEST_F(PanelwrightCli, MissingValuePrintsOnlyUsage) {
    const ProgramRun r = run({"-Jq4xx", "-Jq6xx", "-APP"});
    ASSERT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, kUsage);
}

TEST_F(PanelwrightCli, MissingApplicationEndsNonZeroWithoutBlocking) {
    const QString settingsFile = config + QStringLiteral("/Panelwright.ini");
    pwtest::writeFile(settingsFile, "[Settings]\nGenerateJq4xxFormDeck=False\nGridSize=8\n");
    const ProgramRun r = run({"-APP", pwtest::freshDir(QStringLiteral("app")) + QStringLiteral("/MISSING.APP"), "-Jq4xx",
                       "-Jq6xx", "-pkgname", "deck", "-pkgver", "1.0", "stray"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("Invalid argument: stray\n"));
    EXPECT_TRUE(r.out.endsWith("\nDONE. Please press ENTER to continue...\n"));
    // The log was started in the per-user data folder and shown on the console.
    const QByteArray log = pwtest::readFile(data + QStringLiteral("/panelwright/PANELWRIGHT.LOG"));
    EXPECT_TRUE(log.contains(" Running on OS: "));
    EXPECT_TRUE(r.out.contains(" Running on OS: "));
    // A batch run saves no settings.
    EXPECT_EQ(pwtest::readFile(settingsFile), QByteArray("[Settings]\nGenerateJq4xxFormDeck=False\nGridSize=8\n"));
}

TEST_F(PanelwrightCli, BatchReadsTheApplicationFile) {
    const QString app = pwtest::freshDir(QStringLiteral("app"));
    WriteOneFormApplication(app);
    const ProgramRun missing = run({"-APP", app + QStringLiteral("/NONE.APP"), "-Jq4xx"});
    ASSERT_TRUE(missing.finished);
    EXPECT_TRUE(missing.out.contains("Unable to read application file ["));
    const ProgramRun r = run({"-APP", app + QStringLiteral("/DECK.APP"), "-Jq4xx"});
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.out.contains("Unable to read application file")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("\nDONE. Please press ENTER to continue...\n"));
}

// An application file whose header lines are not what the reader expects:
// the run fails and says which line it refused, on the console and in the log.
TEST_F(PanelwrightCli, RefusedApplicationHeaderLineIsNamed) {
    struct Case { const char* name; QByteArray header; const char* said; };
    const Case cases[] = {
        {"width", "TermType=JQ440\r\nMaxWidth=wide\r\nMaxHeight=234\r\nNumForms=0\r\n", "MaxWidth (line 5 of "},
        {"noequals", "TermType=JQ440\r\nMaxWidth 320\r\nMaxHeight=234\r\nNumForms=0\r\n", "(line 5 of "},
        {"height", "TermType=JQ440\r\nMaxWidth=320\r\nMaxHeight=-\r\nNumForms=0\r\n", "MaxHeight (line 6 of "},
        {"short", "TermType=JQ440\r\nMaxWidth=320\r\n", "MaxHeight line missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString app = pwtest::freshDir(QStringLiteral("badapp"));
        pwtest::writeFile(app + QStringLiteral("/BAD.APP"), ";\r\n;\r\n;\r\n" + c.header);
        const ProgramRun r = run({"-APP", app + QStringLiteral("/BAD.APP"), "-Jq4xx"});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        const QByteArray line = "Unable to read application file [" + (app + QStringLiteral("/BAD.APP")).toLocal8Bit() + "]: ";
        EXPECT_TRUE(r.out.contains(line)) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.said)) << r.out.toStdString();
        const QByteArray log = pwtest::readFile(data + QStringLiteral("/panelwright/PANELWRIGHT.LOG"));
        EXPECT_TRUE(log.contains(line)) << log.toStdString();
        EXPECT_TRUE(log.contains(c.said)) << log.toStdString();
    }
}

namespace {
QString copyGoldFixture() {
    const QString to = pwtest::freshDir(QStringLiteral("gold"));
    const QString from = QStringLiteral(PW_FIXTURES_DIR "/generation/GOLD");
    for (const QString& f : QDir(from).entryList(QDir::Files)) QFile::copy(from + "/" + f, to + "/" + f);
    return to;
}
const QStringList kGoldArgs = {"-Jq4xx", "-Jq6xx", "-pkgname", "gold-formdeck", "-pkgver", "1.0.0", "-pkguser", "usr1"};
} // namespace

// The whole batch generation through the program: the outputs are the
// hand-worked bytes of the fixture and the two packages are made.
TEST_F(PanelwrightCli, BatchGeneratesTheGoldenOutputs) {
    const QString app = copyGoldFixture();
    const ProgramRun r = run(QStringList{"-APP", app + "/GOLD.APP"} + kGoldArgs);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    for (const pwgold::ExpectedFile& f : pwgold::kExpectedFiles)
        EXPECT_EQ(pwtest::readFile(app + "/" + QLatin1String(f.name)).toHex(' ').toStdString(),
                  f.bytes().toHex(' ').toStdString())
            << f.name;
    EXPECT_TRUE(QFile::exists(app + "/GOLD_files.tgz"));
    EXPECT_TRUE(QFile::exists(app + "/dl-JQ6XX_GOLD_files.tgz"));
    EXPECT_TRUE(r.out.contains("Generate - end ---"));
}

TEST_F(PanelwrightCli, BatchWithAMissingFormSourceEndsNonZero) {
    const QString app = copyGoldFixture();
    ASSERT_TRUE(QFile::remove(app + "/MAIN.SCR"));
    const ProgramRun r = run(QStringList{"-APP", app + "/GOLD.APP"} + kGoldArgs);
    ASSERT_TRUE(r.finished);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("CRITICAL ERROR(S) DURING GENERATION!")) << r.out.toStdString();
    EXPECT_FALSE(QFile::exists(app + "/GOLD_files.tgz"));
}

// An application folder the user may read but not write: generation cannot
// lock it, and says so with the system's reason, not as a run that another
// generation holds; nothing is made there. (Root may write any folder: the
// program then runs as the user nobody.)
TEST_F(PanelwrightCli, BatchInAFolderTheUserCannotWriteNamesTheReason) {
    QStringList runner;
    struct stat root {};
    ASSERT_EQ(::stat(QFile::encodeName(pwtest::sandboxRoot()).constData(), &root), 0);
    if (::geteuid() == 0) {
        if (!QFile::exists(QStringLiteral("/usr/bin/setpriv")) || !::getpwnam("nobody"))
            GTEST_SKIP() << "needs setpriv and the user nobody to run as another user";
        runner = {QStringLiteral("/usr/bin/setpriv"), QStringLiteral("--reuid=nobody"),
                  QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups")};
        const passwd* nobody = ::getpwnam("nobody");
        // The sandbox is the test's own: the other user may pass through it
        // and keeps its settings and log in folders of its own.
        ASSERT_EQ(::chmod(QFile::encodeName(pwtest::sandboxRoot()).constData(), 0711), 0);
        for (const QString& d : {data, config})
            ASSERT_EQ(::chown(QFile::encodeName(d).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const QString app = pwtest::freshDir(QStringLiteral("readonly"));
    WriteOneFormApplication(app);
    ASSERT_EQ(::chmod(QFile::encodeName(app).constData(), 0555), 0);
    const ProgramRun r = runPanelwright({"-APP", app + "/DECK.APP", "-Jq4xx"}, data, config, QString(), runner);
    ::chmod(QFile::encodeName(app).constData(), 0755);
    ::chmod(QFile::encodeName(pwtest::sandboxRoot()).constData(), root.st_mode & 07777);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    const QByteArray message = "Cannot lock the application folder [" + QFile::encodeName(app) +
                               "] for generation: Permission denied. Generate operation cancelled!";
    EXPECT_TRUE(r.out.contains("Generate - " + message + "\n")) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("Another generation")) << r.out.toStdString();
    EXPECT_EQ(QDir(app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"DECK.APP", "MAIN.SCR"}));
}

// Every form of path a shell user types names the same application, and the
// outputs take the name of the file found.
TEST_F(PanelwrightCli, ApplicationPathsAsTypedInAShell) {
    struct Case { const char* typed; const char* from; };  // from: relative to the fixture's parent
    const Case cases[] = {
        {"gold/GOLD.APP", "."},
        {"./gold/GOLD.APP", "."},
        {"GOLD.APP", "gold"},
        {"../gold/GOLD.APP", "gold"},
        {"gold/gold.app", "."},
        {"Gold.App", "gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString parent = pwtest::freshDir(QStringLiteral("shell"));
        const QString app = parent + QStringLiteral("/gold");
        QDir().rename(copyGoldFixture(), app);
        const ProgramRun r = run(QStringList{"-APP", QLatin1String(c.typed)} + kGoldArgs,
                                 QDir::cleanPath(parent + "/" + QLatin1String(c.from)));
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("Unable to read application file"));
        EXPECT_TRUE(QFile::exists(app + "/GOLD.DWN"));
        EXPECT_TRUE(QFile::exists(app + "/GOLD_files.tgz"));
        // No second set under the typed letter case.
        const QStringList dwn = QDir(app).entryList({QStringLiteral("*.DWN"), QStringLiteral("*_GEN.LOG")});
        EXPECT_EQ(dwn, QStringList({"GOLD.DWN", "GOLD_GEN.LOG"}));
    }
}

// The window opens the application that a relative -APP names, taken from
// the folder the program was started in, as batch mode does. The caption
// cannot be read from outside the offscreen window; what shows the opening
// is the program's own log: the application's first form is drawn at once,
// and its image control names a picture that is not there, which the
// drawing reports as a log line ("ERROR: Image file [...] does not
// exist!"). An application that was not found draws nothing.
TEST_F(PanelwrightCli, WindowOpensTheApplicationOfARelativePath) {
    struct Case { const char* typed; const char* from; };  // from: relative to the application's parent
    const Case cases[] = {
        {"deck/DECK.APP", "."},
        {"./deck/deck.app", "."},
        {"../deck/DECK.APP", "deck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString parent = pwtest::freshDir(QStringLiteral("window"));
        const QString app = parent + QStringLiteral("/deck");
        WriteOneFormApplication(app);
        pwtest::writeFile(app + QStringLiteral("/MAIN.SCR"),
                          "TermType=JQ440\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=1\r\n"
                          "1\x1cIMG_1\x1c" "3\x1c" "10\x1c" "10\x1c" "96\x1c" "48\x1cIMG_1_OnTouch\x1c" "0\x1c" "1\x1c"
                          "True\x1cNO_SUCH_PICTURE.png\x1cTrue\x1c-32768\r\n");
        const QString data = pwtest::freshDir(QStringLiteral("window-data"));
        QProcess p;
        p.setWorkingDirectory(QDir::cleanPath(parent + "/" + QLatin1String(c.from)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PW_USER_DATA_DIR"), data);
        env.insert(QStringLiteral("PW_USER_CONFIG_DIR"), config);
        env.insert(QStringLiteral("PW_MACHINE_CONFIG_DIR"), config + QStringLiteral("/machine"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(PW_BIN_DIR "/panelwright"), {QStringLiteral("-APP"), QLatin1String(c.typed)});
        ASSERT_TRUE(p.waitForStarted(10000));
        p.closeWriteChannel();
        const QString log = data + QStringLiteral("/panelwright/PANELWRIGHT.LOG");
        const QByteArray drawn = "ERROR: Image file [NO_SUCH_PICTURE.png] does not exist!";
        QElapsedTimer t;
        t.start();
        while (!pwtest::readFile(log).contains(drawn) && p.state() == QProcess::Running && t.elapsed() < 20000)
            p.waitForFinished(100);
        // The window runs until it is closed.
        p.kill();
        p.waitForFinished(5000);
        EXPECT_TRUE(pwtest::readFile(log).contains(drawn)) << pwtest::readFile(log).toStdString() << p.readAll().toStdString();
    }
}
