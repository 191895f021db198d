/*
 * Cuts paths into folder, name and extension, tests files and folders, and splits lists. The
 * cutting functions find separators through isSep, so the rule for native paths is kept in one
 * place. Most work is on text alone, but the file tests, GetBaseName and CanonicalLibraryPath also
 * ask the file system. Bad arguments raise ShellError 5 and IsFolder raises 53 for a missing path,
 * while FileExists and IsTarFile turn such errors into false.
 */
#include "shell/framework/Common.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shell {

namespace {
// In a native path ("/home/a\\b.c") only "/" separates: a "\\" there is
// part of a name. Other paths take either.
bool isSep(const QString& path, QChar c) {
    return c == QLatin1Char('/') || (c == QLatin1Char('\\') && !path.startsWith(QLatin1Char('/')));
}

// The -1 for "no separator" is relied on: callers take path.mid(lastSep(path) + 1), which is then
// the whole path.
int lastSep(const QString& path) {
    for (int i = path.size() - 1; i >= 0; --i)
        if (isSep(path, path.at(i))) return i;
    return -1;
}

int firstSep(const QString& path) {
    for (int i = 0; i < path.size(); ++i)
        if (isSep(path, path.at(i))) return i;
    return -1;
}

[[noreturn]] void invalidArgument() { throw ShellError(5, QStringLiteral("Invalid procedure call or argument")); }
} // namespace

QChar PathSeparatorOf(const QString& path) {
    return path.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
}

QString CanonicalLibraryPath(const QString& path) {
    if (path.isEmpty()) return path;
    // Joined, not cleaned: cleaning as text would take ".." back over a link.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(absolute) : canonical;
}

QString StripQuotes(const QString& text) {
    QString t = text;
    // Removes blanks only; tabs and line breaks stay.
    while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    // One pair of quotes is taken off, and blanks inside it stay. A lone quote mark both starts
    // and ends the text, so the size test raises an error for it.
    if (t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) {
        if (t.size() < 2) invalidArgument();
        t = t.mid(1, t.size() - 2);
    }
    return t;
}

bool FileExists(const QString& path) {
    try {
        QString p = StripQuotes(path);
        // One closing separator is ignored, so "/a/b.tar/" tests "/a/b.tar", and "/" becomes empty
        // and gives false.
        if (!p.isEmpty() && isSep(p, p.back())) p.chop(1);
        if (p.isEmpty()) return false;
        QFileInfo fi(p);
        if (!fi.isFile()) return false;
        QFile f(p);
        // Opening the file makes one that cannot be read count as missing.
        if (!f.open(QIODevice::ReadOnly)) return false;
        f.close();
        return true;
    } catch (const ShellError&) {
        return false;
    }
}

// An empty path comes back as a single "\", since PathSeparatorOf finds no "/" in it.
QString AddBackslash(const QString& path) {
    if (!path.isEmpty() && isSep(path, path.back())) return path;
    return path + PathSeparatorOf(path);
}

QString GetFileExtension(const QString& path) {
    // Only the last component counts: "C:\v1.2\README" has no extension.
    const QString name = path.mid(lastSep(path) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool IsTarFile(const QString& path) {
    try {
        const QString ext = GetFileExtension(path);
        QStringList list;
        SplitString(QString::fromLatin1(kTarExtensions), list, QStringLiteral(";"));
        for (const QString& e : list)
            if (e.compare(ext, Qt::CaseInsensitive) == 0) return true;
        return false;
    } catch (...) {
        return false;
    }
}

// Cuts each component to three characters and "..", the file name included: "C:\Program\ab"
// becomes "C:\Pro..\ab". The dots are added once, at the fourth character.
QString AbbreviatePath(const QString& path) {
    QString out;
    int run = 0;
    for (QChar c : path) {
        if (isSep(path, c)) {
            out.append(c);
            run = 0;
            continue;
        }
        ++run;
        if (run <= 3) out.append(c);
        else if (run == 4) out.append(QLatin1String(".."));
    }
    return out;
}

QString GetFileTitle(const QString& path) { return path.mid(lastSep(path) + 1); }

QString GetBaseName(const QString& path) {
    QString name = path.mid(lastSep(path) + 1);
    // A folder keeps its whole name, so an existing folder "v1.2" stays "v1.2", while a file
    // "a.tar.gz" gives "a.tar".
    if (!path.isEmpty() && QFileInfo(path).isDir()) return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    return name;
}

QString GetParentFolder(const QString& path) {
    const int s = lastSep(path);
    return s < 0 ? QString() : path.left(s + 1);
}

// Takes the name of the folder that holds the item: in "/home/user/a.txt" the last separator is at
// 10 and the one before at 5, which leaves "user". With fewer than two separators there is no such
// name and the item's base name is used.
QString GetPackageName(const QString& path) {
    const int first = firstSep(path), last = lastSep(path);
    if (first < 0 || first == last) return GetBaseName(path);
    int prev = last - 1;
    while (prev >= 0 && !isSep(path, path.at(prev))) --prev;
    return path.mid(prev + 1, last - prev - 1);
}

// Returns the 1-based position of the last match that begins at or before start, or 0. By default
// start is the last place where find still fits: "/" in "a/b/c" is sought from 5 down and found at
// 4.
int InStrReverse(const QString& text, const QString& find, int start, Qt::CaseSensitivity compare) {
    if (start == 0 || start < -1) invalidArgument();
    if (find.isEmpty()) return 0;
    if (start == -1) start = int(text.size() - find.size() + 1);
    if (start > text.size()) return 0;
    for (int pos = start; pos >= 1; --pos)
        if (QStringView(text).mid(pos - 1, find.size()).compare(find, compare) == 0 &&
            pos - 1 + find.size() <= text.size())
            return pos;
    return 0;
}

bool IsFolder(const QString& path) {
    QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists()) throw ShellError(53, QStringLiteral("File not found"));
    return fi.isDir();
}

// Stops at the first folder, so a missing path raises an error only when it comes before that
// folder.
bool SelectionHasFolder(const QStringList& paths) {
    for (const QString& p : paths)
        if (IsFolder(p)) return true;
    return false;
}

void SplitString(const QString& text, QStringList& parts, const QString& delimiter) {
    parts.clear();
    if (text.isEmpty() || delimiter.isEmpty()) {
        parts << text;
        return;
    }
    QList<int> found;  // 0-based starts
    // The search goes on one character after each match, so overlapping matches are found as well:
    // "aaa" split at "aa" gives starts 0 and 1, a length of 1 - 2 = -1, and the error below.
    // Neighbouring delimiters give an empty part.
    for (int at = int(text.indexOf(delimiter)); at >= 0; at = int(text.indexOf(delimiter, at + 1))) found << at;
    if (found.isEmpty()) {
        parts << text;
        return;
    }
    const int d = int(delimiter.size());
    parts << text.left(found.first());
    for (int k = 0; k + 1 < found.size(); ++k) {
        const int from = found[k] + d, len = found[k + 1] - from;
        if (len < 0) invalidArgument();  // overlapping matches
        parts << text.mid(from, len);
    }
    parts << text.mid(found.last() + d);
}

} // namespace shell
