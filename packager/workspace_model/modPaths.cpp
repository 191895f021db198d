/*
 * Splits "/" paths by searching their text, creates folders and finds mount points. DirExists
 * climbs with parentFolder until it meets a folder that exists, then makes the missing ones on the
 * way back down. driveOf picks from a list such as the one driveList builds, and answers "/" when
 * no longer entry fits.
 */
#include "packager/workspace_model/modPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace crateon {

QString getFilePath(const QString& path) {
    const int i = path.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : path.left(i + 1);
}

// "/a/b/c.txt" is cut to "/a/b", which gives "b". "/c.txt" has only one "/" and gives "", as its
// folder is the root and has no name.
QString getParentFolderName(const QString& path) {
    const int first = path.indexOf(QLatin1Char('/'));
    const int last = path.lastIndexOf(QLatin1Char('/'));
    if (first < 0 || first == last) return QString();
    const QString rest = path.left(last);
    return rest.mid(rest.lastIndexOf(QLatin1Char('/')) + 1);
}

QString parentFolder(const QString& folder) {
    QString p = folder;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    if (p == QLatin1String("/") || p.isEmpty()) return QString();
    const int i = p.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : p.left(i + 1);
}

bool DirExists(QString& folder, QString* error) {
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    if (folder.isEmpty()) {
        if (error) *error = QStringLiteral("No folder given");
        return false;
    }
    QFileInfo fi(folder);
    if (fi.isDir()) return true;
    if (fi.exists()) {
        if (error) *error = QStringLiteral("A file of that name exists: ") + folder;
        return false;
    }
    QString parent = parentFolder(folder);
    // With only "/a" present, "/a/b/c" first recurses for "/a/b/", which makes "/a/b". The climb
    // ends where parentFolder gives "", at the root or at a relative name without "/". After a
    // failure *error holds the text of the innermost call, and folders already made stay.
    if (!parent.isEmpty() && !DirExists(parent, error)) return false;
    if (!QDir().mkdir(folder)) {
        if (error) *error = QStringLiteral("Unable to create folder: ") + folder;
        return false;
    }
    return true;
}

QStringList driveList() {
    QStringList out{QStringLiteral("/")};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid()) continue;
        const QString root = s.rootPath();
        const QByteArray type = s.fileSystemType();
        if (type == "proc" || type == "sysfs" || type == "devpts" || type == "cgroup" ||
            type == "cgroup2" || type == "mqueue" || type == "debugfs" || type == "securityfs" ||
            type == "pstore" || type == "bpf" || type == "tracefs" || type == "configfs" ||
            type == "fusectl" || type == "binfmt_misc" || type == "hugetlbfs" || type == "autofs")
            continue;
        if (root.startsWith(QLatin1String("/proc")) || root.startsWith(QLatin1String("/sys")) ||
            root.startsWith(QLatin1String("/dev")) || root.startsWith(QLatin1String("/run")))
            continue;
        if (!out.contains(root)) out << root;
    }
    return out;
}

QString driveOf(const QString& path, const QStringList& drives) {
    QString best = QStringLiteral("/");
    for (const QString& d : drives) {
        // Both sides are compared with their closing "/", so "/mnt/a" does not claim "/mnt/ab/x".
        const QString ds = withSlash(d);
        if ((withSlash(path).startsWith(ds)) && ds.size() > withSlash(best).size()) best = d;
    }
    return best;
}

QString fallbackFolder() { return QDir::homePath(); }

} // namespace crateon
