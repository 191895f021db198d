#include "packager/engine/ToolEnvironment.h"

#include "platform/ExactNames.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
    return isExecutableHeader(regularFileHead(QFile::encodeName(path), 10));
}

bool isRegularFile(const QByteArray& path) {
    struct stat st;
    return !path.isEmpty() && ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

int openRegularFile(const QByteArray& path) {
    if (!isRegularFile(path)) {
        errno = EINVAL;
        return -1;
    }
    // Not waiting in the open, should the name have become a FIFO since.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QByteArray regularFileHead(const QByteArray& path, int count) {
    const int fd = openRegularFile(path);
    if (fd < 0) return QByteArray();
    QByteArray head(count, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, head.data() + got, size_t(count - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    head.truncate(got);
    return head;
}

namespace {
// Removed by its entries' bytes, so that names which are not text go too.
std::unique_ptr<platform::TemporaryFolder>& tempDirHolder() {
    static std::unique_ptr<platform::TemporaryFolder> dir;
    return dir;
}
} // namespace

QString GetTempDir() {
    std::unique_ptr<platform::TemporaryFolder>& dir = tempDirHolder();
    if (!dir || !dir->isValid()) {
        // QDir::tempPath() is empty when TMPDIR names no folder; the private
        // folder would then be made in "/".
        QString base = QDir::tempPath();
        if (base.isEmpty() || !QFileInfo(base).isDir()) base = QStringLiteral("/tmp");
        dir = std::make_unique<platform::TemporaryFolder>(base + QStringLiteral("/crateon-XXXXXX"));
    }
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

bool bytesAreText(const QByteArray& bytes) { return platform::bytesAreText(bytes); }

bool nameIsNotText(const QString& path) { return platform::pathIsNotText(path); }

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
