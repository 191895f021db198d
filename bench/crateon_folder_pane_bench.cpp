// Lists a folder of 10,000 files into Crateon's file pane (offscreen) and
// prints the time of a listing, first and repeated, with the pane painted.
#include "packager/workspace_model/HeadlessWorkspace.h"
#include "packager/workspace/frmMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

// Fills a temporary folder, opens the main window on it and times four actions in turn: the change
// to that folder, seven refreshes, selecting everything and sorting by a column. The order
// matters, because the later actions work on the rows that the first listing put in the pane.
// Creating the files and showing the window stay outside the timings.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir sandbox;
    // Both configuration folders point into the temporary directory before the application and its
    // window exist, so that settings are looked up there from the start.
    qputenv("PW_USER_CONFIG_DIR", (sandbox.path() + "/cfg").toLocal8Bit());
    qputenv("PW_MACHINE_CONFIG_DIR", (sandbox.path() + "/machine").toLocal8Bit());
    QApplication app(argc, argv);

    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const QString dir = sandbox.path() + "/folder";
    QDir().mkpath(dir);
    static const char* const exts[] = {".txt", ".tgz", ".png", ".c", ".ini", "", ".pdf", ".exe"};
    for (int i = 0; i < count; ++i) {
        QFile f(dir + QString("/file_%1%2").arg(i, 5, 10, QChar('0')).arg(exts[i % 8]));
        f.open(QIODevice::WriteOnly);
        // Sizes run from 0 to 4999 and start over, so files 3 and 5003 both hold 3 bytes and the
        // sort by size meets equal keys.
        f.write(QByteArray(i % 5000, 'x'));
    }
    for (int i = 0; i < 50; ++i) QDir().mkdir(dir + QString("/sub_%1").arg(i));

    crateon::HeadlessWorkspace dialogs;
    dialogs.logSink = nullptr;
    crateon::frmMain w(dialogs);
    w.show();
    w.model().setFormLoading(false);
    QApplication::processEvents();

    QElapsedTimer t;
    t.start();
    w.setDir1Path(dir);
    // repaint paints at once, whereas update would only queue it, so the painting falls within the
    // measured time.
    w.paneView()->viewport()->repaint();
    QApplication::processEvents();
    const double first = t.nsecsElapsed() / 1e6;

    std::vector<double> runs;
    for (int i = 0; i < 7; ++i) {
        t.restart();
        w.refreshKeepList();
        w.paneView()->viewport()->repaint();
        QApplication::processEvents();
        runs.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    t.restart();
    w.checkAll_Click();
    // Read before events are processed, so any repaint the selection has queued is not in this
    // figure.
    const double selectAll = t.nsecsElapsed() / 1e6;
    t.restart();
    w.ColumnClick(3);
    QApplication::processEvents();
    const double sortSize = t.nsecsElapsed() / 1e6;

    std::printf("crateon listing: %d files + 50 folders, %lld rows in the pane\n", count,
                static_cast<long long>(w.paneTexts().size()));
    std::printf("  first listing (folder change)  %8.1f ms\n", first);
    std::printf("  listing again (F5), median     %8.1f ms  (min %.1f, max %.1f)\n", runs[runs.size() / 2],
                runs.front(), runs.back());
    std::printf("  Select All                     %8.1f ms  (%lld selected)\n", selectAll,
                static_cast<long long>(w.dirPaneSelection().size()));
    std::printf("  sort by size (header click)    %8.1f ms\n", sortSize);
    // Only the first listing decides the exit code: 500 ms or more fails the run, whatever the
    // other figures are.
    return first < 500 ? 0 : 1;
}
