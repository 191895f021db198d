/*
 * Supplies the paths and small conversions that tool runs need. Folder results pass through
 * withSlash, so callers can append a name directly. The temporary folder is the one piece of state
 * kept between calls: GetTempDir creates it when needed and RemoveTempDir drops it.
 */
#include "packager/engine/ToolEnvironment.h"

#include "platform/ExactNames.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>
#include <memory>

namespace crateon {

QString withSlash(const QString& folder) {
    // Empty stays empty, since adding a slash would turn it into the root folder.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

QString configuredToolsRoot() {
    // The first source that is not empty wins, so a variable set to nothing counts as unset.
    QString root = qEnvironmentVariable("CRATEON_TOOLS_ROOT");
    if (root.isEmpty()) root = platform::GetMachineValue(kCrateonKey, QStringLiteral("ToolsRoot"));
    if (root.isEmpty()) root = QStringLiteral("/usr/bin");
    return withSlash(root);
}

QString ToCygwinPath(const QString& path) {
    if (path.isEmpty()) return path;
    if (path.startsWith(QLatin1Char('/'))) return path;  // native absolute path
    QString p = path;
    // The drive test needs the original ":\", so it comes before the backslashes and colons are
    // replaced.
    if (p.size() >= 3 && p.mid(1, 2) == QLatin1String(":\\")) p.prepend(QLatin1String("/cygdrive/"));
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    p.remove(QLatin1Char(':'));
    return p;
}

bool IsExecutableFile(const QString& path) {
    // The name is tried first, which spares opening the file when the extension already decides.
    if (isExecutableName(path)) return true;
    return isExecutableHeader(regularFileHead(QFile::encodeName(path), 10));
}

namespace {
// Removed by its entries' bytes, so that names which are not text go too.
std::unique_ptr<platform::TemporaryFolder>& tempDirHolder() {
    // Being a static local, the holder is destroyed at normal exit and the folder with it.
    static std::unique_ptr<platform::TemporaryFolder> dir;
    return dir;
}
} // namespace

QString GetTempDir() {
    std::unique_ptr<platform::TemporaryFolder>& dir = tempDirHolder();
    if (!dir || !dir->isValid()) {
        dir = std::make_unique<platform::TemporaryFolder>(platform::temporaryFolderBase() +
                                                          QStringLiteral("/crateon-XXXXXX"));
    }
    return withSlash(dir->path());
}

// Paths obtained from GetTempDir earlier are stale after this.
void RemoveTempDir() { tempDirHolder().reset(); }

int PixelsToTwips(int pixels, int dotsPerInch) {
    if (dotsPerInch == 0) return 0;
    // The product is formed in double, beyond the reach of int overflow. Ties go to the even
    // number: 1 pixel at 576 dpi is 2.5 and rounds to 2, while 3 pixels are 7.5 and round to 8.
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

QList<QStringList> pathBatches(const QStringList& items, int firstIndex) {
    QList<QStringList> batches;
    QStringList current;
    for (int i = 0; i < items.size(); ++i) {
        current << items[i];
        const int n = i + firstIndex;
        // Without n > 0 the item counted as 0 would form a batch of its own.
        if (n > 0 && n % 500 == 0) {
            batches << current;
            current.clear();
        }
    }
    // Skipped when the last item just closed a batch, so no empty batch is returned, and no items
    // give no batches.
    if (!current.isEmpty()) batches << current;
    return batches;
}

} // namespace crateon
