#include "download_program/modShared.h"

#include "platform/ExactNames.h"
#include "platform/RegularFiles.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

namespace fieldcast {

bool isExecutableFile(const QString& path) {
    if (isExecutableName(path)) return true;
    QFileInfo info(path);
    // A lookup of ordinary files: folders and hidden files are not found.
    if (!info.exists() || info.isDir() || info.isHidden()) return true;
    // Never opened unless a regular file: a FIFO's open would wait for ever.
    return isExecutableHeader(platform::regularFileHead(QFile::encodeName(path), 10));
}

bool isFileToSend(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile() && !platform::pathIsNotText(path);
}

QString fileToSendRefusal(const QString& path, const QString& usual) {
    return platform::pathIsNotText(path) ? platform::notTextMessage(path) + QLatin1Char('\r') + usual : usual;
}

QString getAppDataDir() { return platform::userDataDir(QStringLiteral("fieldcast")); }

QString regGetString(const QString& keyPath, const QString& valueName, const QString& defaultValue) {
    return platform::GetMachineValue(keyPath, valueName, defaultValue);
}

} // namespace fieldcast
