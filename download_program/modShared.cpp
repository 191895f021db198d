#include "download_program/modShared.h"

#include "platform/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

namespace fieldcast {

bool isExecutableName(const QString& name) {
    if (name.size() < 4) return false;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : name.mid(dot).toLower();
    static const char* const kExts[] = {".exe", ".jql", ".bin", ".com", ".bat", ".cmd", ".sh"};
    for (const char* e : kExts)
        if (ext == QLatin1String(e)) return true;
    return false;
}

bool isExecutableFile(const QString& path) {
    if (isExecutableName(path)) return true;
    QFileInfo info(path);
    // A lookup of ordinary files: folders and hidden files are not found.
    if (!info.exists() || info.isDir() || info.isHidden()) return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return isExecutableHeader(f.read(10));
}

bool isExecutableHeader(const QByteArray& head) {
    if (head.startsWith("#!")) return true;
    return head.size() >= 4 && head.mid(1, 3) == "ELF";
}

QString getAppDataDir() { return platform::userDataDir(QStringLiteral("fieldcast")); }

QString regGetString(const QString& keyPath, const QString& valueName, const QString& defaultValue) {
    return platform::GetMachineValue(keyPath, valueName, defaultValue);
}

} // namespace fieldcast
