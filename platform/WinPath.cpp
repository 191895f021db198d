/*
 * Treats paths as text and looks at the disk in findCaseInsensitive and resolveStoredPath alone.
 * resolveStoredPath turns the stored path to slashes, picks a root and walks down one component at
 * a time, asking findCaseInsensitive for each name until one is missing.
 */
#include "platform/WinPath.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString toSlashes(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString toBackslashes(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p;
}

bool isAbsolutePath(const QString& path) {
    if (path.isEmpty()) return false;
    if (path[0] == QLatin1Char('/') || path[0] == QLatin1Char('\\')) return true;
    // "C:" and "C:x" count as relative, since no separator follows the colon.
    return path.size() >= 3 && path[0].isLetter() && path[1] == QLatin1Char(':') &&
           (path[2] == QLatin1Char('\\') || path[2] == QLatin1Char('/'));
}

QString baseName(const QString& path) {
    int i = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? path : path.mid(i + 1);
}

QString folderOf(const QString& path) {
    // "/x" gives "" as well, the same answer as a name without a folder.
    int i = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return i < 0 ? QString() : path.left(i);
}

QString findCaseInsensitive(const QString& dir, const QString& name) {
    QDir d(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (name.isEmpty()) return QString();
    // The exact name wins over one in other letter case; failing that, the first match in the
    // listing is taken.
    if (QFileInfo::exists(d.filePath(name))) return d.filePath(name);
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
    return QString();
}

QString resolveStoredPath(const QString& stored, const QString& baseDir) {
    QString p = toSlashes(stored);
    // A drive letter means nothing here: "C:/x/y" is taken as "/x/y".
    if (p.size() >= 2 && p[0].isLetter() && p[1] == QLatin1Char(':')) p = p.mid(2);
    QString root;
    if (p.startsWith(QLatin1Char('/'))) root = QStringLiteral("/");
    else root = baseDir.isEmpty() ? QStringLiteral(".") : baseDir;
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cur = root;
    bool matched = true;
    for (const QString& part : parts) {
        if (part == QLatin1String(".")) continue;
        QString next;
        // With "forms\FORM1.SCR", base "/app" and "Forms/Form1.scr" on disk, cur goes from "/app"
        // to "/app/Forms" to "/app/Forms/Form1.scr".
        if (matched && part != QLatin1String("..")) next = findCaseInsensitive(cur, part);
        if (next.isEmpty()) {
            // After a missing name the remaining parts are joined unchecked; a ".." whose parent
            // exists keeps the lookup going.
            matched = matched && part == QLatin1String("..") && QFileInfo::exists(cur + "/..");
            next = QDir(cur).filePath(part);
        }
        cur = next;
    }
    return QDir::cleanPath(cur);
}

} // namespace platform
