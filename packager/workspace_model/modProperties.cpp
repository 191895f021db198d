/*
 * Measures files and folder trees, turns sizes into display text and gathers the texts of the
 * Properties window. getFSOSize opens a folder and hands the descriptor to folderSize, which
 * recurses with a new descriptor for each subfolder. prepareProperties works apart from them: it
 * describes one item, or counts several, and computes no sizes.
 */
#include "packager/workspace_model/modProperties.h"

#include "packager/workspace_model/FileClass.h"
#include "packager/workspace_model/modPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crateon {
namespace {

// Sum of the sizes of everything below an open folder.
double folderSize(int dfd, bool* partial) {
    // From here the stream owns dfd and closedir closes it; only when fdopendir fails must it be
    // closed by hand.
    DIR* dir = ::fdopendir(dfd);
    if (!dir) {
        ::close(dfd);
        if (partial) *partial = true;
        return 0;
    }
    double total = 0;
    while (dirent* de = ::readdir(dir)) {
        const char* n = de->d_name;
        // Without skipping "." and ".." the recursion would re-enter the same folder and climb out
        // of the tree.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        struct stat st;
        if (::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (partial) *partial = true;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // Names are resolved against the open folder, not a rebuilt path. With O_NOFOLLOW, an
            // entry that became a link after the fstatat fails to open and marks the sum as
            // partial.
            const int sub = ::openat(dfd, n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                if (partial) *partial = true;
                continue;
            }
            total += folderSize(sub, partial);
        } else if (S_ISREG(st.st_mode)) {
            // Regular files alone add bytes; links, devices and sockets add nothing.
            total += double(st.st_size);
        }
    }
    ::closedir(dir);
    return total;
}

} // namespace

// *partial is only ever set to true, so the caller must start it at false. stat follows a link
// given as the path itself, unlike the links met below a folder.
double getFSOSize(const QString& path, bool* partial) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st;
    if (path.isEmpty() || ::stat(p.constData(), &st) != 0) return 0;
    if (S_ISDIR(st.st_mode)) {
        const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            if (partial) *partial = true;
            return 0;
        }
        return folderSize(fd, partial);
    }
    return double(st.st_size);
}

// The chosen default stays in format and decides the next call too. After a size in bytes has set
// "0", passing the same text with 1536 gives "2 KB" where an empty format gives "1.50 KB".
QString formatFSOSize(double size, QString& format) {
    const QLocale loc;
    auto grouped = [&](double v) { return loc.toString(qint64(v)); };
    auto withFormat = [&](double v) {
        // "0" gives a whole number, ".00" two decimals.
        if (format == QLatin1String("0")) return loc.toString(qint64(v + 0.5)).remove(loc.groupSeparator());
        // ".00" has its dot at 0 and a length of 3, so 3 - 0 - 1 = 2 decimals; a format without a
        // dot gives none.
        const int dot = format.indexOf(QLatin1Char('.'));
        const int decimals = dot < 0 ? 0 : int(format.size()) - dot - 1;
        return loc.toString(v, 'f', decimals).remove(loc.groupSeparator());
    };
    if (size < 1024) {
        if (format.isEmpty()) format = QStringLiteral("0");
        return withFormat(size) + QStringLiteral(" bytes");
    }
    if (format.isEmpty()) format = QStringLiteral(".00");
    const char* unit;
    double v;
    // The unit is chosen before rounding, so 1048575 stays in KB and shows as 1024.00 KB.
    if (size < 1048576.0) {
        v = size / 1024;
        unit = " KB (";
    } else if (size < 1073741824.0) {
        v = size / 1024 / 1024;
        unit = " MB (";
    } else {
        v = size / 1024 / 1024 / 1024;
        unit = " GB (";
    }
    return withFormat(v) + QLatin1String(unit) + grouped(size) + QStringLiteral(" bytes)");
}

QString formatFSOSize(double size) {
    QString f;
    return formatFSOSize(size, f);
}

PropertiesInput prepareProperties(const QStringList& selection, const QString& folderPath,
                                  const QStringList& paneRows) {
    PropertiesInput in;
    const QString dir = withSlash(folderPath);
    if (selection.size() == 1) {
        const QString p = selection.first();
        const QString name = GetFileName(p);
        in.propTitle = name + QStringLiteral(" Properties");
        in.propLocation = dir;
        struct stat st;
        // lstat describes a link itself, not its target. If it fails, permissions and time stay
        // empty; propInfo is empty for a single item in either case.
        if (::lstat(QFile::encodeName(p).constData(), &st) == 0) {
            in.propPermissions = modeString(st.st_mode);
            in.propModified = QLocale().toString(QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec),
                                                 QLocale::ShortFormat);
        }
        return in;
    }
    int files = 0, folders = 0;
    if (!selection.isEmpty()) {
        for (const QString& p : selection) {
            // A selected item that is found neither as a folder nor as an existing path counts in
            // neither number, while a pane row that is not a folder counts as a file.
            if (FileClass::FolderExists(p)) ++folders;
            else if (QFileInfo::exists(p)) ++files;
        }
    } else {
        for (const QString& row : paneRows) {
            if (FileClass::FolderExists(dir + row)) ++folders;
            else ++files;
        }
    }
    in.propInfo = QString::number(files) + QStringLiteral(" files, ") + QString::number(folders) +
                  QStringLiteral(" folders");
    if (!selection.isEmpty()) {
        in.propTitle = QStringLiteral("Properties");
        in.propLocation = dir;
    } else if (dir != QLatin1String("/")) {
        // For "/a/b/" the cut text "/a/b" gives the title "b Properties" and the location "/a/";
        // with the "/" left on, getFilePath would return the folder itself.
        QString f = dir;
        f.chop(1);
        in.propTitle = GetFileName(f) + QStringLiteral(" Properties");
        in.propLocation = getFilePath(f);
    } else {
        in.propTitle = QStringLiteral("/ Properties");
    }
    return in;
}

} // namespace crateon
