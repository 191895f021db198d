#include "designer/core/MediaDuration.h"

#include "designer/core/modMediaFiles.h"
#include "designer/core/modSettings.h"
#include "designer/shared/HuntERR31.h"
#include "designer/shared/modPaths.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <climits>
#include <cmath>

namespace pw {

void PreferMediaBackend() {
    // The FFmpeg backend carries its own decoders; the GStreamer one depends
    // on which plugin packages a system has. A value set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

int32_t GetMediaDuration(const QString& strOrigFileName) {
    try {
        WriteLog(QStringLiteral("GetMediaDuration - strOrigFileName=") + strOrigFileName);
        // The stored name is a file of the application folder, as the
        // player finds it, whatever the process's current folder.
        const QString disk = ResolveMediaPath(strOrigFileName);
        if (disk.isEmpty() || !QFileInfo(disk).isFile()) return 0;
        if (!QCoreApplication::instance()) return 0;

        PreferMediaBackend();
        QMediaPlayer player;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool failed = false;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] { failed = true; loop.quit(); });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] { failed = true; loop.quit(); });
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus st) {
            if (st == QMediaPlayer::InvalidMedia) failed = true;
            if (st == QMediaPlayer::LoadedMedia || st == QMediaPlayer::BufferedMedia ||
                st == QMediaPlayer::InvalidMedia || st == QMediaPlayer::EndOfMedia)
                loop.quit();
        });
        timer.start(5000);
        player.setSource(QUrl::fromLocalFile(disk));
        const QMediaPlayer::MediaStatus now = player.mediaStatus();
        if (now == QMediaPlayer::InvalidMedia) failed = true;
        else if (now != QMediaPlayer::LoadedMedia && now != QMediaPlayer::BufferedMedia) loop.exec();
        const qint64 ms = failed ? -1 : player.duration();
        player.setSource(QUrl());
        if (ms <= 0) {
            WriteLog(QStringLiteral("GetMediaDuration - unable to read the length of ") + strOrigFileName);
            return 0;
        }
        const double seconds = std::nearbyint(double(ms) / 1000.0);  // half to even
        if (seconds * 1000.0 > double(INT32_MAX)) RaiseError(errOverflow);
        return int32_t(seconds) * 1000;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetMediaDuration()"), {}, ERR_RERAISE);
    }
    return 0;
}

} // namespace pw
