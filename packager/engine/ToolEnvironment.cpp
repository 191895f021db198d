#include "packager/engine/ToolEnvironment.h"

#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <cmath>
#include <dirent.h>
#include <limits>
#include <memory>

namespace crateon {

QString withSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

QString configuredToolsRoot() {
    QString root = qEnvironmentVariable("CRATEON_TOOLS_ROOT");
    if (root.isEmpty()) root = platform::GetMachineValue(kCrateonKey, QStringLiteral("ToolsRoot"));
    if (root.isEmpty()) root = QStringLiteral("/usr/bin");
    return withSlash(root);
}

QString ToCygwinPath(const QString& path) {
    if (path.isEmpty()) return path;
    if (path.startsWith(QLatin1Char('/'))) return path;  // native absolute path
    QString p = path;
    if (p.size() >= 3 && p.mid(1, 2) == QLatin1String(":\\")) p.prepend(QLatin1String("/cygdrive/"));
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    p.remove(QLatin1Char(':'));
    return p;
}

bool IsExecutableFile(const QString& path) {
    if (isExecutableName(path)) return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return isExecutableHeader(f.read(10));
}

namespace {
std::unique_ptr<QTemporaryDir>& tempDirHolder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

QString GetTempDir() {
    std::unique_ptr<QTemporaryDir>& dir = tempDirHolder();
    if (!dir || !dir->isValid()) dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/crateon-XXXXXX"));
    return withSlash(dir->path());
}

void RemoveTempDir() { tempDirHolder().reset(); }

int PixelsToTwips(int pixels, int dotsPerInch) {
    if (dotsPerInch == 0) return 0;
    const double v = std::nearbyint(double(pixels) * 1440.0 / double(dotsPerInch));  // half to even
    if (double(pixels) * 1440.0 > double(std::numeric_limits<int>::max()) ||
        double(pixels) * 1440.0 < double(std::numeric_limits<int>::min()))
        return 0;
    return int(v);
}

QString GetOSVersion() { return QString(); }

bool isSafeOperandName(const QString& name) {
    return !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')) &&
           !name.contains(QChar(0));
}

bool bytesAreText(const QByteArray& bytes) { return QFile::encodeName(QFile::decodeName(bytes)) == bytes; }

bool nameIsNotText(const QString& path) {
    const QFileInfo fi(path);
    const QString name = fi.fileName();
    DIR* dir = ::opendir(QFile::encodeName(fi.absolutePath()).constData());
    if (!dir) return false;
    bool found = false;
    while (dirent* de = ::readdir(dir)) {
        const QByteArray bytes(de->d_name);
        if (QFile::decodeName(bytes) == name && !bytesAreText(bytes)) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

QList<QStringList> pathBatches(const QStringList& items, int firstIndex) {
    QList<QStringList> batches;
    QStringList current;
    for (int i = 0; i < items.size(); ++i) {
        current << items[i];
        const int n = i + firstIndex;
        if (n > 0 && n % 500 == 0) {
            batches << current;
            current.clear();
        }
    }
    if (!current.isEmpty()) batches << current;
    return batches;
}

} // namespace crateon
