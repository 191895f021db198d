// Flipbook: saves 200 frames of 320 x 240 through the Eet tool and opens the
// file again (unpack, list, drawing every frame). Prints both times.
//   bench_flipbook_save_open [frames]   (default 200)
#include "animation_editor/EetFiles.h"
#include "animation_editor/modGeneral.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

// Times two steps in turn, saving generated PNG frames to one Eet file and opening that file
// again; either failure ends the run with exit code 1.
int main(int argc, char** argv) {
    // Qt reads the platform name while the application object is built, so it is set first; a
    // value from the caller's environment stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    flipbook::SetEetToolPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/flipbook-eet"));
    QTemporaryDir work;
    // Text that is no number converts to 0 and is raised to 1, so the frame list is never empty.
    const int frames = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    QStringList paths;
    for (int i = 0; i < frames; ++i) {
        QImage img(320, 240, QImage::Format_ARGB32);
        img.fill(QColor(30, 60, 90));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor::fromHsv((i * 7) % 360, 200, 230));
        // The centre runs from x 40 to 279 with radius 36, so the disc stays between 4 and 315 on
        // the 320 wide image.
        p.drawEllipse(QPointF(40 + i % 240, 120), 36, 36);
        p.setPen(Qt::white);
        p.drawText(10, 20, QStringLiteral("frame %1").arg(i + 1));
        p.end();
        const QString path = work.path() + QStringLiteral("/f%1.png").arg(i, 3, 10, QLatin1Char('0'));
        img.save(path);
        paths << path;
    }
    const QString target = work.path() + QStringLiteral("/bench.eet");
    QString error;
    QElapsedTimer t;
    // Started after the PNG files are written, so drawing them does not count.
    t.start();
    if (!flipbook::SaveFramesToEet(paths, target, &error)) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 saveMs = t.elapsed();
    t.restart();
    flipbook::OpenedAnimation opened;
    // The size test comes before back(), which needs a non-empty list. The last name carries the
    // frame count in front: 200 frames give 200_f199.png, and from 1000 frames the count takes
    // four digits.
    if (!flipbook::OpenEetFrames(target, &opened, &error) || int(opened.frames.size()) != frames ||
        opened.frames.back().path != opened.folder + QFileInfo(paths.back()).fileName().prepend(
                                         QStringLiteral("%1_").arg(frames, frames >= 1000 ? 4 : 3, 10, QLatin1Char('0')))) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(error));
        return 1;
    }
    const qint64 openMs = t.elapsed();
    std::printf("flipbook: %d frames 320x240, file %lld bytes: save %lld ms, open %lld ms\n", frames,
                static_cast<long long>(QFileInfo(target).size()), static_cast<long long>(saveMs),
                static_cast<long long>(openMs));
    return 0;
}
