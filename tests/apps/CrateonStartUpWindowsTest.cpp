// Crateon's window under its own event loop, run as a child process on the
// offscreen platform: a box that start-up shows while no other window is
// open is answered with the mouse (the window probe, tests/apps/probe), and
// the window that comes after it comes and stays until it is closed.
#include "CrateonChild.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// True when `wanted` appear in `lines` in this order (others may lie between).
bool inOrder(const QStringList& lines, const QStringList& wanted) {
    qsizetype at = 0;
    for (const QString& w : wanted) {
        at = lines.indexOf(w, at);
        if (at < 0) return false;
        ++at;
    }
    return true;
}

// "-perms" with no item selected asks before it works on the whole folder;
// OK opens the "Set Permissions" window (the main window stays hidden), and
// the program ends when that window is closed. A name that is no item, and
// a name that is not valid text (which is never taken for another name),
// both select nothing.
TEST(CrateonStartUpWindows, PermsWithoutASelectionAsksThenOpensThePermissionWindow) {
    const QString box = pwtest::freshDir("crateon-perms-window");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "a\n");
    const QFile::Permissions before = QFileInfo(src + "/a.txt").permissions();
    const QByteArray folder = QFile::encodeName(src) + "/";

    struct Case {
        const char* what;
        QByteArray name;
        QStringList steps;
        QStringList windows; // the probe's lines in this order
        bool permissionWindow;
    };
    const Case cases[] = {
        {"a name that is no item, OK",
         "no such item",
         {"Warning..=OK", "Crateon - Set Permissions=Cancel"},
         {"shown Warning..", "click Warning..=OK", "gone Warning..", "shown Crateon - Set Permissions",
          "click Crateon - Set Permissions=Cancel"},
         true},
        {"a name that is not UTF-8, OK",
         "bad\xFFname",
         {"Warning..=OK", "Crateon - Set Permissions=close"},
         {"shown Warning..", "click Warning..=OK", "shown Crateon - Set Permissions",
          "close Crateon - Set Permissions"},
         true},
        {"a name that is no item, Cancel",
         "no such item",
         {"Warning..=Cancel"},
         {"shown Warning..", "click Warning..=Cancel"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrateonRunOptions o;
        o.environment = WindowProbe(c.steps);
        const ChildRun r = RunCrateonBytes({"-perms", folder, c.name}, box, o);
        const QStringList lines = ProbeLines(r.out);
        EXPECT_EQ(r.code, 0) << r.out.toStdString();
        EXPECT_TRUE(inOrder(lines, c.windows)) << r.out.toStdString();
        EXPECT_EQ(lines.contains("shown Crateon - Set Permissions"), c.permissionWindow) << r.out.toStdString();
        EXPECT_FALSE(lines.contains("shown Crateon")) << r.out.toStdString(); // the main window stays hidden
        EXPECT_EQ(QFileInfo(src + "/a.txt").permissions(), before);
    }
}

// A box that start-up shows before the main window (the archive tools are
// missing) does not end the program: after OK the main window opens, and
// closing it ends the program and keeps its folder for the next start.
TEST(CrateonStartUpWindows, AStartUpBoxBeforeTheMainWindowDoesNotEndTheProgram) {
    const QString box = pwtest::freshDir("crateon-startup-box");
    const QString src = box + "/src";
    pwtest::writeFile(src + "/a.txt", "a\n");
    const QString noTools = box + "/no-tools";
    QDir().mkpath(noTools);

    CrateonRunOptions o;
    o.toolsRoot = noTools;
    o.environment = WindowProbe({"Error=OK", "Crateon=close"});
    const ChildRun r = RunCrateon({"-d", src}, box, o);
    const QStringList lines = ProbeLines(r.out);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(inOrder(lines, {"shown Error", "click Error=OK", "shown Crateon", "close Crateon"}))
        << r.out.toStdString();
    EXPECT_TRUE(pwtest::readFile(box + "/config/Talvoren.ini").contains(QFile::encodeName(src)))
        << pwtest::readFile(box + "/config/Talvoren.ini").toStdString();
}

} // namespace
