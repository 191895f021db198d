// Lists a gzip archive of 10,000 members into the archive member tree and
// prints the time beside a bare `tar -tvzf` of the same archive.
//
//   bench_crateon_listing_bench [members]
#include "packager/engine/ArchiveEngine.h"
#include "packager/workspace_model/HeadlessWorkspace.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace crateon;

namespace {

// Builds a tree of tiny files, packs it once with tar and then, seven times over, times tar's own
// verbose listing and the engine's refresh of the same archive. Both read the one file on disk, so
// the ratio of their medians shows what filling the member tree costs beyond a plain listing. The
// median is the fourth of seven sorted times.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int members = argc > 1 ? std::max(100, atoi(argv[1])) : 10000;
    QTemporaryDir tmp;
    const QString src = tmp.path() + QStringLiteral("/src");
    // A tree like a terminal application's: folders of 100 files each, a
    // few levels deep, with some links.
    int made = 0;
    for (int d = 0; made < members; ++d) {
        // Ten res folders go into each app folder: d at 23 gives app2/res3.
        const QString dir = src + QStringLiteral("/usr8/app%1/res%2").arg(d / 10).arg(d % 10);
        QDir().mkpath(dir);
        made += (d % 10 == 0) ? 3 : 1;  // the folder entries themselves
        for (int f = 0; f < 100 && made < members; ++f, ++made) {
            QFile file(dir + QStringLiteral("/File %1.dat").arg(f, 3, 10, QLatin1Char('0')));
            file.open(QIODevice::WriteOnly);
            // One byte per file keeps the archive almost all headers, which is what a listing has
            // to go through.
            file.write("x");
        }
    }
    const QString archive = tmp.path() + QStringLiteral("/bench.tgz");
    QProcess::execute(QStringLiteral("/usr/bin/tar"), {QStringLiteral("-C"), src, QStringLiteral("-czf"), archive, QStringLiteral(".")});

    platform::setMessageService(std::make_unique<platform::ScriptedMessageService>());
    HeadlessWorkspace ws;
    ws.logSink = nullptr;
    ArchiveEngine engine(ws, ws);
    engine.setToolsFolder(QStringLiteral("/usr/bin"));
    ws.setArchivePath(archive);

    std::vector<double> bare, listed;
    int nodes = 0;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral("/usr/bin/tar"), {QStringLiteral("-tvzf"), archive});
        // The -1 removes the default limit of 30 seconds, so a slow listing is waited for to its
        // end.
        p.waitForFinished(-1);
        // Taking tar's output before the clock is read charges the plain listing for delivering
        // its text as well.
        const qsizetype bytes = p.readAllStandardOutput().size();
        bare.push_back(t.nsecsElapsed() / 1e6);
        (void)bytes;

        t.restart();
        engine.cmdRefresh_Click();
        // The time is stored before the nodes are counted, so the counting is not charged to the
        // listing.
        listed.push_back(t.nsecsElapsed() / 1e6);
        nodes = engine.tarTree().nodeCount();
    }
    const double b = median(bare), l = median(listed);
    std::printf("archive: %d members, tree: %d nodes\n", members, nodes);
    std::printf("tar -tvzf alone:           %8.1f ms (median of 7)\n", b);
    std::printf("listing into member tree:  %8.1f ms (median of 7)\n", l);
    // The goal is only printed. A refresh of 90 ms against 60 ms for tar gives 1.50 and just meets
    // it, but a higher ratio still ends with exit code 0.
    std::printf("ratio:                     %8.2f (goal: at most 1.50)\n", l / b);
    return 0;
}
