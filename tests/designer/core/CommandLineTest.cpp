// The command line: start modes, options, refusals, the usage text and the
// batch run over a stand-in file layer.
#include "designer/core/BatchMessageService.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modConsole.h"
#include "designer/core/modSettings.h"
#include "designer/core/modStartup.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// The usage text as the user sees it on a Linux console (CR LF become LF).
const char* const kUsage =
    "Usage: Panelwright.exe -APP <appname> -Jq4xx -Jq6xx -pkgname <pkgname> -pkgver <pkgver> -pkguser <pkguser>\n"
    " e.g. \n"
    "Panelwright.exe -APP TEST.APP -Jq4xx -Jq6xx -pkgname app-formdeck -pkgver 1.0.0 -pkguser usr1\n";

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        pwtest::resetMessages();
        console.clear();
        SetConsoleSink([this](const QByteArray& b) { console += b; });
    }
    void TearDown() override {
        SetConsoleSink({});
        CloseLogFile();
    }
    QByteArray console;
};

struct OptionCase {
    QStringList words;
    bool goOn;
    const char* app;
    bool jq4, jq6;
    const char* pkgName;
    const char* pkgVer;
    const char* pkgUser;
    const char* box;      // "" when no box
    QByteArray console;   // what the console shows
};

QByteArray refusal(const char* msg) { return QByteArray(msg) + "\n\n" + kUsage; }

} // namespace

TEST_F(CommandLine, OptionsTable) {
    const std::vector<OptionCase> cases = {
        {{"-APP", "TEST.APP", "-JQ4XX", "-JQ6XX"}, true, "TEST.APP", true, true, "", "", "", "", ""},
        // Lower case options; the value is kept as typed.
        {{"-app", "test.app", "-jq4xx"}, true, "test.app", true, false, "", "", "", "", ""},
        {{"/APP", "x.App", "/Jq6xx"}, true, "x.App", false, true, "", "", "", "", ""},
        // A switch as the last word, and before the other options.
        {{"-JQ4XX", "-APP", "a.APP", "-JQ6XX"}, true, "a.APP", true, true, "", "", "", "", ""},
        {{"-APP", "a.APP", "-Jq6xx", "-pkgname", "app-formdeck", "-pkgver", "1.0.0", "-pkguser", "usr1"},
         true, "a.APP", false, true, "app-formdeck", "1.0.0", "usr1", "", ""},
        {{"-APP", "a.APP", "-PKGNAME", "x_1.2+b-c", "-PKGUSER", "sys16"}, true, "a.APP", false, false,
         "x_1.2+b-c", "", "sys16", "", ""},
        // An unknown word is reported and reading goes on.
        {{"-APP", "a.APP", "bogus", "-JQ4XX"}, true, "a.APP", true, false, "", "", "", "",
         "Invalid argument: bogus\n"},
        // Refusals: box, console line, usage, stop.
        {{"-APP", "x.TXT", "-Jq4xx"}, false, "", false, false, "", "", "", "Invalid APP option!\r\n",
         refusal("Invalid APP option!")},
        {{"-APP", "-JQ4XX", "a.APP"}, false, "", false, false, "", "", "", "Invalid APP option!\r\n",
         refusal("Invalid APP option!")},
        {{"-APP", "/Jq4xx", "a.APP"}, false, "", false, false, "", "", "", "Invalid APP option!\r\n",
         refusal("Invalid APP option!")},
        // An absolute path is a value, not an option.
        {{"-APP", "/srv/apps/x.APP", "-JQ4XX"}, true, "/srv/apps/x.APP", true, false, "", "", "", "", ""},
        {{"-APP", "a.APP", "-PKGUSER", "/APP"}, false, "a.APP", false, false, "", "", "",
         "Invalid PKGUSER option!\r\n", refusal("Invalid PKGUSER option!")},
        {{"-APP", "a.APP", "-PKGNAME", "-JQ4XX"}, false, "a.APP", false, false, "", "", "",
         "Invalid PKGNAME option!\r\n", refusal("Invalid PKGNAME option!")},
        {{"-APP", "a.APP", "-pkgname", "a;rm -rf x"}, false, "a.APP", false, false, "", "", "",
         "Invalid PKGNAME option!\r\n", refusal("Invalid PKGNAME option!")},
        {{"-APP", "a.APP", "-pkgver", "1.0$(id)"}, false, "a.APP", false, false, "", "", "",
         "Invalid PKGVER option!\r\n", refusal("Invalid PKGVER option!")},
        {{"-APP", "a.APP", "-pkguser", "us"}, false, "a.APP", false, false, "", "", "",
         "Invalid PKGUSER option!\r\n", refusal("Invalid PKGUSER option!")},
        {{"-APP", "a.APP", "-pkguser", "root"}, false, "a.APP", false, false, "", "", "",
         "Invalid PKGUSER option!\r\n", refusal("Invalid PKGUSER option!")},
        {{"-APP", "a.APP", "-pkguser", "usr17"}, false, "a.APP", false, false, "", "", "",
         "Invalid PKGUSER option!\r\n", refusal("Invalid PKGUSER option!")},
        {{"-APP", "a.APP", "-pkguser", "-usr1"}, false, "a.APP", false, false, "", "", "",
         "Invalid PKGUSER option!\r\n", refusal("Invalid PKGUSER option!")},
        // A missing or empty value: the usage text only.
        {{"-APP"}, false, "", false, false, "", "", "", "", kUsage},
        {{"-APP", "", "x.APP"}, false, "", false, false, "", "", "", "", kUsage},
        {{"-JQ4XX", "a", "-pkgver"}, false, "", true, false, "", "", "", "", QByteArray("Invalid argument: a\n") + kUsage},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char('|')).toStdString());
        SetUp();
        CommandLineState s;
        s.gstrCmdAppName = QStringLiteral("left over");
        EXPECT_EQ(ReadCommandLineOptions(c.words, s), c.goOn);
        EXPECT_EQ(s.gstrCmdAppName, QString::fromLatin1(c.app));
        EXPECT_EQ(s.gbCmdJq4xx != 0, c.jq4);
        EXPECT_EQ(s.gbCmdJq6xx != 0, c.jq6);
        EXPECT_EQ(s.gstrCmdPkgName, QString::fromLatin1(c.pkgName));
        EXPECT_EQ(s.gstrCmdPkgVer, QString::fromLatin1(c.pkgVer));
        EXPECT_EQ(s.gstrCmdPkgUser, QString::fromLatin1(c.pkgUser));
        EXPECT_EQ(console, c.console);
        const auto& boxes = pwtest::messages().shown();
        if (*c.box) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QString::fromLatin1(c.box));
            EXPECT_EQ(boxes[0].title, QStringLiteral("Panelwright"));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(CommandLine, PackageUserTest) {
    for (const char* ok : {"usr1", "usr9", "usr10", "usr16", "sys1", "sys16"})
        EXPECT_TRUE(IsValidPackageUser(QString::fromLatin1(ok))) << ok;
    for (const char* bad : {"", "us", "usr", "usr0", "usr01", "usr17", "usr1x", "USR1", "abc1", "sys 1", "usr100"})
        EXPECT_FALSE(IsValidPackageUser(QString::fromLatin1(bad))) << bad;
}

TEST_F(CommandLine, StartModes) {
    EXPECT_EQ(StartModeOf({}), StartMode::Window);
    EXPECT_EQ(StartModeOf({"  ", " "}), StartMode::Window);
    EXPECT_EQ(StartModeOf({"", "", ""}), StartMode::Window);
    EXPECT_EQ(StartModeOf({"-APP"}), StartMode::Modal);
    EXPECT_EQ(StartModeOf({"-APP", "a.APP"}), StartMode::Modal);
    EXPECT_EQ(StartModeOf({"-APP", "a.APP", "-JQ4XX"}), StartMode::Batch);
    // Two blanks in a row make an empty word, which counts.
    EXPECT_EQ(StartModeOf({"-APP", "", "a.APP"}), StartMode::Batch);
}

TEST_F(CommandLine, StartupShowsWindowOnlyOutsideBatch) {
    int shown = 0;
    bool modal = false;
    auto show = [&](bool m, const CommandLineState&) { ++shown; modal = m; return 0; };

    EXPECT_EQ(Startup({}, show), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(modal);
    EXPECT_EQ(consoleState().gbConsoleAttached, 0);  // no console for an empty line

    EXPECT_EQ(Startup({"-APP", "a.APP"}, show), 0);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(modal);
    EXPECT_EQ(g().gbBatchMode, kFalse);

    // A refused line ends the program: no window, a non-zero code.
    EXPECT_EQ(Startup({"-APP", "x.TXT"}, show), kExitCommandLine);
    EXPECT_EQ(Startup({"-APP", "x.TXT", "-Jq4xx"}, show), kExitCommandLine);
    EXPECT_EQ(shown, 2);

    // A batch line never shows the window.
    EXPECT_EQ(Startup({"-APP", "a.APP", "-Jq4xx"}, show), kExitFailed);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(g().gbBatchMode, kTrue);
}

// The application's path is taken against the current folder once, when the
// line is read: the window and the batch run open that file, whatever folder
// is current afterwards. The typed value stays for the messages.
TEST_F(CommandLine, ApplicationPathIsTakenFromTheCurrentFolderWhenRead) {
    const QString here = QDir::currentPath();
    struct Case { QStringList words; QString path; };
    const Case cases[] = {
        {{"-APP", "a.APP"}, here + "/a.APP"},
        {{"-APP", "./sub/b.app", "-Jq4xx"}, here + "/sub/b.app"},
        {{"-APP", "sub/../c.APP"}, here + "/c.APP"},
        {{"-APP", "/srv/apps/x.APP"}, "/srv/apps/x.APP"},
        {{"-APP", "x.TXT"}, ""},
        {{"-APP"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char('|')).toStdString());
        CommandLineState s;
        s.gstrCmdAppPath = QStringLiteral("left over");
        ReadCommandLineOptions(c.words, s);
        EXPECT_EQ(s.gstrCmdAppPath, c.path);
    }
}

TEST_F(CommandLine, BatchRunGetsTheOptionsReadAndItsExitCodeIsTheProgramsCode) {
    CommandLineState seen;
    int runs = 0;
    auto batch = [&](const CommandLineState& c) { ++runs; seen = c; return 7; };
    EXPECT_EQ(Startup({"-APP", "My.APP", "-jq6xx", "-pkgname", "deck", "-pkgver", "2.0", "-pkguser", "usr3"}, {}, batch),
              7);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seen.gstrCmdAppName, QStringLiteral("My.APP"));
    EXPECT_EQ(seen.gbCmdJq4xx, kFalse);
    EXPECT_EQ(seen.gbCmdJq6xx, kTrue);
    EXPECT_EQ(seen.gstrCmdPkgName, QStringLiteral("deck"));
    EXPECT_EQ(seen.gstrCmdPkgVer, QStringLiteral("2.0"));
    EXPECT_EQ(seen.gstrCmdPkgUser, QStringLiteral("usr3"));
    EXPECT_EQ(g().gbBatchMode, kTrue);
    // A refused line never reaches the batch run.
    EXPECT_EQ(Startup({"-APP", "x.TXT", "-Jq4xx"}, {}, batch), kExitCommandLine);
    EXPECT_EQ(runs, 1);
}

// The Jq6xx package's control file needs a name and a version: a batch line
// that asks for the package without them is refused before anything is made,
// naming the option missing first.
TEST_F(CommandLine, BatchJq6xxWithoutPackageNameOrVersionIsRefused) {
    struct Case {
        QStringList words;
        const char* missing;  // "" when the line is taken
    };
    const Case cases[] = {
        {{"-APP", "a.APP", "-Jq6xx"}, "PKGNAME"},
        {{"-APP", "a.APP", "-Jq6xx", "-pkgver", "1.0"}, "PKGNAME"},
        {{"-APP", "a.APP", "-Jq6xx", "-pkgname", "deck"}, "PKGVER"},
        {{"-APP", "a.APP", "-Jq4xx", "-Jq6xx", "-pkgname", "deck", "-pkguser", "usr2"}, "PKGVER"},
        {{"-APP", "a.APP", "-Jq6xx", "-pkgname", "deck", "-pkgver", "1.0"}, ""},
        // Without the Jq6xx package nothing is needed.
        {{"-APP", "a.APP", "-Jq4xx"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        console.clear();
        pwtest::resetMessages();
        int runs = 0;
        auto batch = [&](const CommandLineState&) { ++runs; return 0; };
        const int code = Startup(c.words, {}, batch);
        if (*c.missing) {
            const QByteArray message =
                QByteArray("Missing ") + c.missing + " option: -Jq6xx needs -pkgname and -pkgver!";
            EXPECT_EQ(code, kExitCommandLine);
            EXPECT_EQ(runs, 0);
            EXPECT_EQ(console, message + "\n\n" + kUsage);
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(runs, 1);
        }
    }
}

// A modal start reads the options once and hands them to the window: an
// unknown word is reported once.
TEST_F(CommandLine, ModalStartReadsTheOptionsOnceAndHandsThemToTheWindow) {
    CommandLineState seen;
    auto show = [&](bool, const CommandLineState& c) { seen = c; return 0; };
    EXPECT_EQ(Startup({"-APP", "b.APP"}, show), 0);
    EXPECT_EQ(seen.gstrCmdAppName, QStringLiteral("b.APP"));
    console.clear();
    EXPECT_EQ(Startup({"-help"}, show), 0);
    EXPECT_EQ(console, QByteArray("Invalid argument: -help\n"));
    EXPECT_EQ(seen.gstrCmdAppName, QString());
}

TEST_F(CommandLine, BatchWithoutBatchRunFails) {
    EXPECT_EQ(Startup({"-APP", "a.APP", "-Jq4xx"}, {}), kExitFailed);
    EXPECT_TRUE(console.endsWith("DONE. Please press ENTER to continue...\n"));
}

TEST_F(CommandLine, BatchBoxesGoToTheLogAndTheConsole) {
    platform::setMessageService(std::make_unique<BatchMessageService>());
    g().gbBatchMode = kTrue;
    g().gstrLogFile = pwtest::freshDir(QStringLiteral("batchbox")) + QStringLiteral("/B.LOG");
    OpenLogFile(kTrue);
    EXPECT_EQ(platform::MsgBox(QStringLiteral("File x.png does not exist!"), platform::vbExclamation,
                               QStringLiteral("Panelwright - (DESIGNER)")),
              platform::vbOK);
    EXPECT_EQ(platform::MsgBox(QStringLiteral("Go on?"), platform::vbYesNo, QString()), platform::vbNo);
    CloseLogFile();
    const QByteArray log = pwtest::readFile(g().gstrLogFile);
    EXPECT_TRUE(log.contains(" Panelwright - (DESIGNER): File x.png does not exist!\r\n"));
    EXPECT_TRUE(log.contains(" Go on?\r\n"));
    EXPECT_TRUE(console.contains(" Panelwright - (DESIGNER): File x.png does not exist!\n"));
    pwtest::resetMessages();
}
