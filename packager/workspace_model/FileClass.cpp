/*
 * Reads a folder into two lists and turns the raw values into the texts the pane shows. Refresh()
 * opens the folder once and examines each entry through that descriptor, sorting it into folders_
 * or files_. The free functions below keep no state of the folder and can be used without a
 * FileClass, as the send dialog does with modeString().
 */
#include "packager/workspace_model/FileClass.h"

#include "platform/ExactNames.h"
#include "packager/engine/ToolEnvironment.h"

#include <QFile>
#include <QLocale>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crateon {

bool FileClass::Refresh(const QString& folder) {
    // Cleared before the open, so a failed read leaves empty lists and not those of the previous
    // folder.
    EmptyTrash();
    const QByteArray path = QFile::encodeName(folder);
    int dfd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        error_ = errno;
        return false;
    }
    DIR* dir = ::fdopendir(dfd);
    // On failure the descriptor is still ours to close, and errno is saved before close() can
    // change it. On success closedir() closes it too.
    if (!dir) {
        error_ = errno;
        ::close(dfd);
        return false;
    }
    error_ = 0;
    while (dirent* de = ::readdir(dir)) {
        const char* n = de->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        struct stat st;
        // An entry that vanished after readdir() returned it is left out.
        if (::fstatat(dfd, n, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        InfoClass e;
        e.Name = QFile::decodeName(n);
        e.ExactName = platform::bytesAreText(QByteArray(n));
        e.Mode = st.st_mode;
        // A link's size is the length of its target path; folders and devices count as 0.
        e.Size = S_ISREG(st.st_mode) ? quint64(st.st_size) : (S_ISLNK(st.st_mode) ? quint64(st.st_size) : 0);
        e.Modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
        e.Hidden = n[0] == '.';
        bool folder = S_ISDIR(st.st_mode);
        if (S_ISLNK(st.st_mode)) {
            struct stat target;
            // This second call follows the link. A link to a folder joins the folders but keeps
            // its own mode; a broken link stays with the files.
            if (::fstatat(dfd, n, &target, 0) == 0 && S_ISDIR(target.st_mode)) folder = true;
        }
        e.IsFolder = folder;
        if (folder) {
            folders_.push_back(std::move(e));
        } else {
            e.Extension = extensionOf(e.Name);
            files_.push_back(std::move(e));
        }
    }
    ::closedir(dir);
    // An empty folder gives false as well; lastError() is then 0, which tells it from a failed
    // open.
    return !folders_.isEmpty() || !files_.isEmpty();
}

void FileClass::EmptyTrash() {
    folders_.clear();
    files_.clear();
}

bool FileClass::FolderExists(const QString& path) {
    struct stat st;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True for whatever exists and is no folder, devices included. stat() follows links, so a broken
// link gives false.
bool FileClass::FileExists(const QString& path) {
    struct stat st;
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

QString sizeText(quint64 size) {
    if (size == 0) return QStringLiteral("0 KB ");
    if (size < 1000) return QStringLiteral("1 KB ");
    // Whole thousands, not 1024s, rounded down: 1999 gives "1 KB " and 2000 gives "2 KB ".
    return QString::number(size / 1000) + QStringLiteral(" KB ");
}

QString modeString(mode_t m) {
    char s[11];
    switch (m & S_IFMT) {
    case S_IFDIR: s[0] = 'd'; break;
    case S_IFLNK: s[0] = 'l'; break;
    case S_IFCHR: s[0] = 'c'; break;
    case S_IFBLK: s[0] = 'b'; break;
    case S_IFIFO: s[0] = 'p'; break;
    case S_IFSOCK: s[0] = 's'; break;
    default: s[0] = '-'; break;
    }
    s[1] = (m & S_IRUSR) ? 'r' : '-';
    s[2] = (m & S_IWUSR) ? 'w' : '-';
    // A capital marks the special bit without execute: mode 4755 gives "rws" for the owner, 4644
    // gives "rwS".
    s[3] = (m & S_ISUID) ? ((m & S_IXUSR) ? 's' : 'S') : ((m & S_IXUSR) ? 'x' : '-');
    s[4] = (m & S_IRGRP) ? 'r' : '-';
    s[5] = (m & S_IWGRP) ? 'w' : '-';
    s[6] = (m & S_ISGID) ? ((m & S_IXGRP) ? 's' : 'S') : ((m & S_IXGRP) ? 'x' : '-');
    s[7] = (m & S_IROTH) ? 'r' : '-';
    s[8] = (m & S_IWOTH) ? 'w' : '-';
    s[9] = (m & S_ISVTX) ? ((m & S_IXOTH) ? 't' : 'T') : ((m & S_IXOTH) ? 'x' : '-');
    s[10] = 0;
    return QString::fromLatin1(s, 10);
}

namespace {
// The locale's long time form without the time zone.
QString longTimeFormat() {
    static const QString fmt = [] {
        QString f = QLocale().timeFormat(QLocale::LongFormat);
        // In Qt's time formats t is the time zone; trimming then removes the blank it leaves, so
        // "HH:mm:ss t" becomes "HH:mm:ss".
        f.remove(QLatin1Char('t'));
        return f.trimmed();
    }();
    return fmt;
}
} // namespace

QString modifiedText(const QDateTime& when) {
    if (!when.isValid()) return QString();
    QLocale loc;
    const QString date = loc.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + loc.toString(when.time(), longTimeFormat());
}

// "a.tar.GZ" gives "gz", ".profile" gives "profile", and a name ending in a dot gives an empty
// text.
QString extensionOf(const QString& name) {
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return QString();
    return name.mid(dot + 1).toLower();
}

} // namespace crateon
