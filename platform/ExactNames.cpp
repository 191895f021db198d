/*
 * Handles file names whose bytes are not valid UTF-8, which Qt's text form cannot carry without
 * loss. keptText and keptBytes convert to and from a text that marks each stray byte, so nothing
 * is lost. commandArguments remembers which arguments were inexact, and pathIsNotText consults
 * that memory before it looks at the disk. The removal functions work on raw bytes from readdir,
 * so they reach entries a QString path would miss; TemporaryFolder relies on them for its
 * clean-up.
 */
#include "platform/ExactNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A stray byte is stored as this value plus the byte, so 0xE9 becomes U+DCE9. These are low
// surrogates, which valid text holds only as the second half of a pair.
constexpr char16_t kByteMark = 0xDC00;
constexpr char16_t kReplacement = 0xFFFD;

// A byte's mark at text[i]: in that range and not the second half of a
// surrogate pair (a character above U+FFFF).
bool isByteMark(const QString& text, qsizetype i) {
    const char16_t c = text.at(i).unicode();
    // U+1F4E9 is stored as D83D DCE9; the look at the preceding unit keeps its second half from
    // being read as the byte 0xE9.
    return c >= kByteMark + 0x80 && c <= kByteMark + 0xFF && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

// The command-line arguments decoded so far: their text, the same made
// absolute, and whether the bytes were text.
struct RememberedArgument {
    QString text, absolute;
    bool exact = true;
};

QMutex& argumentsLock() {
    static QMutex lock;
    return lock;
}
QList<RememberedArgument>& rememberedArguments() {
    static QList<RememberedArgument> list;
    return list;
}

QString absoluteText(const QString& path) {
    // An empty path stays empty; absoluteFilePath would turn it into the current folder.
    if (path.isEmpty()) return path;
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// The folder at `folder` holds an entry whose bytes are not text and whose
// text is `name`.
bool folderHoldsNotText(const QString& folder, const QString& name) {
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData());
    if (!dir) return false;
    bool found = false;
    while (const dirent* de = ::readdir(dir)) {
        const QByteArray bytes(de->d_name);
        // Both tests are needed: a name that really contains U+FFFD in valid UTF-8 reads the same
        // but is text.
        if (!bytesAreText(bytes) && QFile::decodeName(bytes) == name) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Removes one entry, and for a folder everything below it first. name is resolved against
// parentFd, while shown is the longer path used only in messages. An entry that is already gone
// counts as removed.
bool removeAt(int parentFd, const QByteArray& name, const QByteArray& shown, QString* error) {
    auto failed = [&] {
        // Only the first failure is kept, which is why the public functions clear *error before
        // they start.
        if (error && error->isEmpty())
            *error = QFile::decodeName(shown) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    struct stat st;
    if (::fstatat(parentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT || failed();
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name.constData(), 0) == 0 || errno == ENOENT || failed();
    // A folder without the owner's rights is opened to them first.
    if ((st.st_mode & S_IRWXU) != S_IRWXU) ::fchmodat(parentFd, name.constData(), st.st_mode | S_IRWXU, 0);
    // O_NOFOLLOW keeps the removal inside the tree if the folder was replaced by a link after the
    // check above.
    const int fd = ::openat(parentFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return failed();
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return failed();
    }
    // The names are collected before anything is deleted, since changing a folder while readdir
    // walks it can make entries be missed.
    QList<QByteArray> names;
    while (const dirent* de = ::readdir(dir)) {
        const QByteArray n(de->d_name);
        if (n != "." && n != "..") names << n;
    }
    bool ok = true;
    // The call stands before "&& ok" so that the remaining entries are still tried after one has
    // failed.
    for (const QByteArray& n : names) ok = removeAt(::dirfd(dir), n, shown + '/' + n, error) && ok;
    ::closedir(dir);
    // Something is left inside, so removing the folder could not succeed and its reason is already
    // in *error.
    if (!ok) return false;
    return ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT || failed();
}

} // namespace

bool bytesAreText(const QByteArray& bytes) { return QByteArrayView(bytes).isValidUtf8(); }

// Decodes UTF-8 by hand, because each invalid byte must survive as its own mark instead of a
// shared U+FFFD. least is the smallest code that needs the sequence's length: C0 AF decodes to
// 0x2F, below 0x80, so both bytes become marks.
QString keptText(const QByteArray& bytes) {
    QString out;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar lead = uchar(bytes.at(i));
        int length = 0;
        char32_t code = 0, least = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        }
        bool valid = length > 0 && i + length <= n;
        for (int k = 1; valid && k < length; ++k) {
            const uchar next = uchar(bytes.at(i + k));
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Surrogate codes must be refused: ED B3 A9 would decode to U+DCE9 and then be mistaken
        // for the mark of byte 0xE9.
        valid = valid && code >= least && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            // A byte below 0x80 is valid by itself, so a mark always lies in the range isByteMark
            // accepts. Advancing by one byte lets the next be read afresh: E2 41 gives a mark and
            // then "A".
            out += QChar(char16_t(kByteMark + lead));
            ++i;
            continue;
        }
        out += QString::fromUcs4(&code, 1);
        i += length;
    }
    return out;
}

// Undoes keptText. Text between marks is encoded in whole runs, so surrogate pairs are not split.
QByteArray keptBytes(const QString& text) {
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isByteMark(text, i)) continue;
        out += QStringView(text).mid(from, i - from).toUtf8();
        out += char(text.at(i).unicode() - kByteMark);
        from = i + 1;
    }
    out += QStringView(text).mid(from).toUtf8();
    return out;
}

bool holdsByteMarks(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isByteMark(text, i)) return true;
    return false;
}

// Marks are turned back into bytes and decoded as Qt does, for display; unlike the kept form, the
// result cannot be turned back into the original bytes.
QString shownText(const QString& kept) { return holdsByteMarks(kept) ? QFile::decodeName(keptBytes(kept)) : kept; }

QStringList commandArguments(const QList<QByteArray>& bytes) {
    QStringList texts;
    QMutexLocker locker(&argumentsLock());
    for (const QByteArray& b : bytes) {
        const QString text = QFile::decodeName(b);
        texts << text;
        // The absolute form is fixed with the folder current at this time, so a later change of
        // folder does not alter it. Repeated calls add to the list.
        rememberedArguments() << RememberedArgument{text, absoluteText(text), bytesAreText(b)};
    }
    return texts;
}

QStringList commandArguments(int argc, char** argv) {
    QList<QByteArray> bytes;
    for (int i = 1; i < argc; ++i) bytes << QByteArray(argv[i]);
    return commandArguments(bytes);
}

bool pathIsNotText(const QString& path) {
    // A name whose bytes are not text reads with a U+FFFD.
    if (!path.contains(QChar(kReplacement))) return false;
    const QString absolute = absoluteText(path);
    {
        QMutexLocker locker(&argumentsLock());
        // Two arguments may read alike (one whose bytes are that text, one
        // whose are not): the path is taken for text only when none that
        // reads as it is inexact.
        bool matched = false;
        for (const RememberedArgument& a : rememberedArguments()) {
            if (a.text != path && a.absolute != absolute) continue;
            if (!a.exact) return true;
            matched = true;
        }
        // An exact argument settles the question without a disk search.
        if (matched) return false;
    }
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString folder = QStringLiteral("/");
    for (const QString& part : parts) {
        // Only parts with a U+FFFD cost a folder scan. The first match ends the walk, so folder
        // never contains a part already found to be inexact.
        if (part.contains(QChar(kReplacement)) && folderHoldsNotText(folder, part)) return true;
        folder = QDir(folder).filePath(part);
    }
    return false;
}

QString notTextMessage(const QString& path) { return QLatin1String(kNotTextLead) + QLatin1Char(' ') + path; }

bool removeTreeExactly(const QString& path, QString* error) {
    if (error) error->clear();
    if (path.isEmpty()) return true;
    const QByteArray bytes = QFile::encodeName(path);
    // Relative paths start at the current folder, and a link is removed without touching its
    // target.
    return removeAt(AT_FDCWD, bytes, bytes, error);
}

bool removeFolderContentsExactly(const QString& folder, QString* error) {
    if (error) error->clear();
    const QByteArray bytes = QFile::encodeName(folder);
    // The folder itself stays. A missing one counts as empty, while a link in its place is an
    // error, so its target is not emptied.
    const int fd = ::open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        if (error) *error = folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        if (error) *error = folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QList<QByteArray> names;
    while (const dirent* de = ::readdir(dir)) {
        const QByteArray n(de->d_name);
        if (n != "." && n != "..") names << n;
    }
    bool ok = true;
    for (const QByteArray& n : names) ok = removeAt(::dirfd(dir), n, bytes + '/' + n, error) && ok;
    ::closedir(dir);
    return ok;
}

QString temporaryFolderBase() {
    const QString base = QDir::tempPath();
    return base.isEmpty() || !QFileInfo(base).isDir() ? QStringLiteral("/tmp") : base;
}

// Qt's own removal is switched off so that clean-up goes through removeTreeExactly; autoRemove_
// takes over the decision.
TemporaryFolder::TemporaryFolder(const QString& templatePath) : dir_(templatePath) { dir_.setAutoRemove(false); }

TemporaryFolder::~TemporaryFolder() {
    if (autoRemove_) remove();
}

bool TemporaryFolder::remove() {
    if (!dir_.isValid()) return false;
    return removeTreeExactly(dir_.path());
}

} // namespace platform
