// Every command-line form whose outcome is an exit code runs as a child
// process with no display at all (no platform named, or xcb named with
// nothing to connect to): it ends by itself, in time, with its code and its
// files, and asks nothing. A form that needed a window system would fail to
// start there (Qt ends such a program with SIGABRT).
#include "CrateonChild.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct Form {
    const char* what;
    QString program; // in the build's bin folder
    QStringList args;
    int code;                // the exit code
    QString made;            // a file the run makes, when it makes one
    QStringList environment; // "NAME=value" set for this run
};

// The files the forms work on, in a fresh folder.
QString MakeFixture(const QString& box) {
    pwtest::writeFile(box + "/real.tgz", "not much of a package");
    pwtest::writeFile(box + "/pkg one.tgz", "a name the shell's menu passes quoted");
    pwtest::writeFile(box + "/src/a.txt", "hello\n");
    QImage img(2, 2, QImage::Format_ARGB32);
    img.fill(Qt::red);
    img.save(box + "/a.png");
    QDir().mkpath(box + "/back");
    QDir().mkpath(box + "/out");
    // An application of one empty form for the designer's batch run.
    pwtest::writeFile(box + "/app/DECK.APP",
                      ";\r\n;\r\n;\r\nTermType=JQ440\r\nMaxWidth=320\r\nMaxHeight=234\r\nNumForms=1\r\n;\r\n"
                      "Form1=MAIN.SCR;0;JQ440\r\n");
    pwtest::writeFile(box + "/app/MAIN.SCR",
                      "TermType=JQ440\r\nBackgroundType=1\r\nBackgroundValue=0\r\nNumControls=0\r\n");
    return box;
}

std::vector<Form> Forms(const QString& b) {
    const QString noTty = "FIELDCAST_COM4=" + b + "/no-such-tty";
    return {
        // The download program: no serial tool is configured, so a run that
        // asked for it at start-up would show "Could Not Find pexlo.exe".
        {"file list, bad name", "fieldcast", {"-bogus", "-silent"}, 254, {}, {}},
        {"file list, -silent alone", "fieldcast", {"-silent"}, 254, {}, {}},
        {"file list, missing file", "fieldcast", {b + "/a.tgz", "-silent"}, 254, {}, {}},
        {"network, missing file", "fieldcast", {"-n", b + "/a.tgz", "-ip", "127.0.0.1", "-silent"}, 254, {}, {}},
        {"network, invalid address", "fieldcast", {"-n", b + "/real.tgz", "-ip", "10.0.0", "-silent"}, 253, {}, {}},
        {"serial, bad port", "fieldcast", {"-s", b + "/real.tgz", "-port", "999", "-silent"}, 255, {}, {}},
        {"XDLD request, bad port", "fieldcast", {"-x", b + "/real.tgz", "-port", "999"}, 255, {}, {}},
        {"query, missing port", "fieldcast", {"-xver", "-port", "4"}, 249, {}, {noTty}},
        {"help to a pipe", "fieldcast", {"-help"}, 0, {}, {}},
        // The packager's unattended forms.
        {"quick pack", "crateon", {"-qpack", b + "/src/", "a.txt"}, 0, b + "/src/a.tgz", {}},
        {"quick extract", "crateon", {"-extract", b + "/src/", "a.tgz", b + "/out/"}, 0, b + "/out/a.txt", {}},
        // The designer's batch generation.
        {"batch generation",
         "panelwright",
         {"-APP", b + "/app/DECK.APP", "-Jq4xx", "-pkgname", "deck"},
         0,
         b + "/app/MAIN.FRM",
         {}},
        // The Eet tool.
        {"Eet pack", "flipbook-eet", {"-c", b + "/anim.eet", b + "/a.png"}, 0, b + "/anim.eet", {}},
        {"Eet unpack", "flipbook-eet", {"-x", b + "/anim.eet", b + "/back", b + "/list.txt"}, 0, b + "/list.txt", {}},
        // The handler registration and the shell's side of the handlers.
        {"keyplant, nothing to bind", "keyplant", {}, 0, {}, {}},
        {"shellhost, items of a file", "shellhost", {b + "/real.tgz"}, 0, {}, {}},
        {"shellhost, help", "shellhost", {"--help"}, 0, {}, {}},
        {"shellhost, picture of the menu",
         "shellhost",
         {"--render", b + "/menu.png", b + "/real.tgz"},
         0,
         b + "/menu.png",
         {}},
    };
}

TEST(WithoutDisplay, ExitCodeFormsEndWithTheirCodeAndAskNothing) {
    const QStringList platforms[] = {{}, {"QT_QPA_PLATFORM=xcb"}};
    int run = 0;
    for (const QStringList& platform : platforms) {
        const QString box = MakeFixture(pwtest::freshDir(QStringLiteral("nodisplay%1").arg(run++)));
        for (const Form& f : Forms(box)) {
            CrateonRunOptions o;
            o.mergeChannels = false;
            o.workingFolder = box;
            o.environment = platform + f.environment;
            const QString where = QString::fromLatin1(f.what) + " (" +
                                  (platform.isEmpty() ? QStringLiteral("no platform") : platform.first()) + ")";
            const ChildRun r =
                RunWithCrateonEnvironment(QStringLiteral(PW_BIN_DIR "/") + f.program, f.args, box + "/sandbox", o);
            EXPECT_EQ(r.code, f.code) << where.toStdString() << "\n" << r.err.toStdString();
            if (!f.made.isEmpty()) EXPECT_TRUE(QFileInfo(f.made).isFile()) << where.toStdString();
            // Nothing was asked, not even on the console.
            EXPECT_FALSE(r.err.contains("Could Not Find pexlo.exe")) << where.toStdString();
            EXPECT_FALSE(r.err.contains("Invalid input file")) << where.toStdString();
        }
    }
}

// A "-silent" file list whose file is there opens the main window, but its
// start-up asks nothing; without "-silent" the start-up asks for the serial
// tool (whose Cancel ends the program).
TEST(WithoutDisplay, SilentCommandLineSkipsTheSerialToolQuestion) {
    const QString box = MakeFixture(pwtest::freshDir(QStringLiteral("toolquestion")));
    // The main window's caption: the title and the three-part version.
    const QString mainWindow = QStringLiteral("Fieldcast " PW_PROJECT_VERSION);
    struct Case {
        QStringList args;
        QStringList steps;
        QString firstShown;
        int code;
    };
    const Case cases[] = {
        {{box + "/pkg one.tgz", "-silent"}, {mainWindow + "=close"}, mainWindow, 0},
        {{box + "/pkg one.tgz"}, {"Could Not Find pexlo.exe=Cancel"}, "Could Not Find pexlo.exe", 0},
    };
    for (const Case& c : cases) {
        CrateonRunOptions o;
        o.environment = WindowProbe(c.steps);
        const ChildRun r =
            RunWithCrateonEnvironment(QStringLiteral(PW_BIN_DIR "/fieldcast"), c.args, box + "/sandbox", o);
        const QString args = c.args.join(' ');
        EXPECT_EQ(r.code, c.code) << args.toStdString() << "\n" << r.out.toStdString();
        const qsizetype shown = r.out.indexOf("probe: shown ");
        ASSERT_GE(shown, 0) << args.toStdString() << "\n" << r.out.toStdString();
        EXPECT_TRUE(r.out.mid(shown).startsWith("probe: shown " + c.firstShown)) << args.toStdString() << "\n"
                                                                                 << r.out.toStdString();
    }
}

} // namespace
