// Extracts a gzip archive of 10,000 members with the "-extract" path (its
// headers judged first, unpacked into a private folder, checked, moved into
// place) and prints the time beside a bare `tar -xzf` of the same archive
// into an empty folder.
//
//   bench_crateon_extract_bench [members]
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/ArchiveMembers.h"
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

// Packs a generated tree with tar, then in each of five rounds times a bare tar extraction, a
// reading of the headers alone and the engine's quickExtract on that one archive. Alternating the
// three lets a slow spell of the machine fall on all of them rather than on one. Each series is
// reduced to its median, the third of five sorted times, so a single outlier does not move the
// result.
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
    int made = 0;
    for (int d = 0; made < members; ++d) {
        const QString dir = src + QStringLiteral("/usr8/app%1/res%2").arg(d / 10).arg(d % 10);
        QDir().mkpath(dir);
        // Folders are archive members as well, so they count toward the target: the first folder
        // brings made to 3 and its hundred files to 103.
        made += (d % 10 == 0) ? 3 : 1;
        for (int f = 0; f < 100 && made < members; ++f, ++made) {
            QFile file(dir + QStringLiteral("/File %1.dat").arg(f, 3, 10, QLatin1Char('0')));
            file.open(QIODevice::WriteOnly);
            // One repeated letter per file compresses very well, so the archive stays far smaller
            // than the 2048 bytes per file that are written out.
            file.write(QByteArray(2048, char('a' + f % 26)));
        }
    }
    const QString archive = tmp.path() + QStringLiteral("/bench.tgz");
    QProcess::execute(QStringLiteral("/usr/bin/tar"),
                      {QStringLiteral("-C"), src, QStringLiteral("-czf"), archive, QStringLiteral(".")});

    // Replaces the message service before the engine is created; with only a QCoreApplication no
    // widget could be shown to ask anything.
    platform::setMessageService(std::make_unique<platform::ScriptedMessageService>());
    HeadlessWorkspace ws;
    ws.logSink = nullptr;
    ArchiveEngine engine(ws, ws);
    engine.setToolsFolder(QStringLiteral("/usr/bin"));
    ws.setArchivePath(archive);

    std::vector<double> bare, judged, extracted;
    bool ok = true;
    for (int run = 0; run < 5; ++run) {
        // A new folder for each run makes tar create its files every time instead of replacing
        // those of the run before.
        const QString plain = tmp.path() + QStringLiteral("/plain%1").arg(run);
        QDir().mkpath(plain);
        QElapsedTimer t;
        t.start();
        QProcess::execute(QStringLiteral("/usr/bin/tar"), {QStringLiteral("-C"), plain, QStringLiteral("-xzf"), archive});
        bare.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        // Timed by itself to show the cost of the headers; the figure is printed but does not
        // enter the ratio.
        const MemberList list = readArchiveMembers(archive, ArchiveKind::Gzip);
        judged.push_back(t.nsecsElapsed() / 1e6);
        ok = ok && list.ok;

        ws.setOutputFolder(tmp.path() + QStringLiteral("/out%1").arg(run));
        t.restart();
        // The call stands left of && so that it still runs, and is still timed, after an earlier
        // failure.
        ok = engine.quickExtract() && ok;
        extracted.push_back(t.nsecsElapsed() / 1e6);
    }
    const double b = median(bare), r = median(judged), e = median(extracted);
    std::printf("archive: %d members%s\n", members, ok ? "" : " (AN EXTRACTION FAILED)");
    std::printf("tar -xzf alone:                 %8.1f ms (median of 5)\n", b);
    std::printf("reading the headers (libarchive): %6.1f ms (median of 5)\n", r);
    std::printf("-extract (judge, unpack, move): %8.1f ms (median of 5)\n", e);
    std::printf("ratio:                          %8.2f\n", e / b);
    // A failed header reading or extraction in any run gives exit code 1; the times do not affect
    // it.
    return ok ? 0 : 1;
}
