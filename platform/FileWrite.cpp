/*
 * The bytes go to a hidden temporary file in the target's own folder, and a rename over the target
 * is the last step.
 */
#include "platform/FileWrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

bool writeFileWhole(const QString& path, const QByteArray& bytes, QString* error) {
    static std::atomic<unsigned> counter{0};
    const QFileInfo target(path);
    // The process id and the counter keep concurrent writers apart: the first write of "a.txt" in
    // process 812 uses ".a.txt.812-0.tmp".
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".") +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                         QString::number(counter++) + QStringLiteral(".tmp");
    QFile f(temp);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        f.close();
        QFile::remove(temp);
        return false;
    };
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return fail(f.errorString());
    if (f.write(bytes) != bytes.size()) return fail(f.errorString());
    if (!f.flush()) return fail(f.errorString());
    // Permissions are copied before the rename, so the new file never stands under the target's
    // name with other ones.
    if (target.exists()) f.setPermissions(QFile::permissions(path));
    f.close();
    if (f.error() != QFileDevice::NoError) return fail(f.errorString());
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        // Saved first, because building the text and the clean-up in fail can change errno.
        const int err = errno;  // a folder in the file's place says so
        return fail(QStringLiteral("cannot replace ") + path + QStringLiteral(": ") +
                    QString::fromLocal8Bit(std::strerror(err)));
    }
    return true;
}

} // namespace platform
