/*
 * Brings unpacked entries into an output folder by renaming them out of a private folder, with a
 * record that lets the renames be reversed. create() must succeed before anything is unpacked into
 * its "x" subfolder; moveIntoPlace() then walks that tree. mergeInto() and moveEntry() call each
 * other downwards, and replace() does the actual swap, parking the old entry in "b" and adding a
 * Step. undoMoves() reads those steps backwards after a failure. MadeFolders separately tracks
 * newly made parent folders, and removeTree() serves both the undo and the final cleanup.
 */
#include "packager/engine/ExtractionStaging.h"

#include "packager/engine/ExtractionSafety.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crateon {

namespace {

QByteArray local(const QString& path) { return QFile::encodeName(path); }
QString shown(const QByteArray& path) { return QFile::decodeName(path); }

bool lstatOf(const QByteArray& path, struct stat* st) { return ::lstat(path.constData(), st) == 0; }

// The entries of a folder (without "." and "..").
bool entriesOf(const QByteArray& dir, std::vector<QByteArray>* names) {
    // The whole listing is read before the caller acts on it, so entries can be removed or moved
    // without disturbing an open directory stream.
    DIR* d = ::opendir(dir.constData());
    if (!d) return false;
    while (dirent* e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..") names->push_back(n);
    }
    ::closedir(d);
    return true;
}

// A folder's owner may read, enter and write it (a read-only folder that
// the archive made must still be emptied or moved).
void ownerFullAccess(const QByteArray& dir, const struct stat& st) {
    // Only the owner bits are added: 0555 becomes 0755, and the other bits stay.
    if ((st.st_mode & S_IRWXU) != S_IRWXU) ::chmod(dir.constData(), (st.st_mode & 07777) | S_IRWXU);
}

QByteArray canonical(const QByteArray& path) {
    // With a null buffer realpath allocates the result, which must be freed here. A path that does
    // not resolve gives an empty array.
    char* r = ::realpath(path.constData(), nullptr);
    if (!r) return QByteArray();
    QByteArray out(r);
    std::free(r);
    return out;
}

} // namespace

bool removeTree(const QByteArray& path) {
    struct stat st {};
    // A path that is already gone counts as removed; any other lstat error is a failure.
    if (!lstatOf(path, &st)) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(path.constData()) == 0;
    ownerFullAccess(path, st);
    std::vector<QByteArray> names;
    bool ok = entriesOf(path, &names);
    // The recursive call stands before && so that one failure does not stop the remaining entries
    // from being removed.
    for (const QByteArray& n : names) ok = removeTree(path + '/' + n) && ok;
    return ::rmdir(path.constData()) == 0 && ok;
}

// ---------------------------------------------------------------------------

bool MadeFolders::make(const QString& folder) {
    const QString abs = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    std::vector<QByteArray> missing;
    // Climbs to the nearest existing entry, putting each missing parent in front. With only /a
    // present, /a/b/c yields /a/b, then /a/b/c, the order mkdir needs.
    for (QString p = abs; !p.isEmpty() && p != QLatin1String("/");) {
        struct stat st {};
        if (lstatOf(local(p), &st)) break;
        missing.insert(missing.begin(), local(p));
        const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
        p = slash <= 0 ? QString() : p.left(slash);
    }
    for (const QByteArray& m : missing) {
        if (::mkdir(m.constData(), 0777) != 0) {
            undo();
            return false;
        }
        made_.push_back(m);
    }
    return QFileInfo(abs).isDir();
}

void MadeFolders::undo() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) ::rmdir(it->constData());
    made_.clear();
}

// ---------------------------------------------------------------------------

StagedExtraction::StagedExtraction(const QString& outputFolder)
    : out_(local(QDir::cleanPath(QFileInfo(outputFolder).absoluteFilePath()))) {
    canonOut_ = canonical(out_);
    // realpath finds nothing for a folder that does not exist yet, so the plain absolute path
    // stands in.
    if (canonOut_.isEmpty()) canonOut_ = out_;
}

StagedExtraction::~StagedExtraction() {
    // This also deletes the replaced entries still parked in "b" after a successful move.
    if (!private_.isEmpty()) removeTree(private_);
}

bool StagedExtraction::create() {
    QByteArray templ = out_ + "/.crateon-unpack-XXXXXX";
    if (!::mkdtemp(templ.data())) {
        error_ = QStringLiteral("Unable to make a working folder in ") + shown(out_) + QStringLiteral(": ") +
                 QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Set before the subfolders are made, so the destructor cleans up even if one of them fails.
    private_ = templ;
    if (::mkdir((private_ + "/x").constData(), 0700) != 0 || ::mkdir((private_ + "/b").constData(), 0700) != 0) {
        error_ = QStringLiteral("Unable to make a working folder in ") + shown(out_);
        return false;
    }
    return true;
}

QString StagedExtraction::unpackFolder() const { return shown(private_ + "/x"); }

QString StagedExtraction::privateFile(const QString& name) const { return shown(private_) + QLatin1Char('/') + name; }

QStringList StagedExtraction::dropSetIdBits(const std::vector<ArchiveMember>& unpacked) const {
    QStringList changed;
    const QByteArray root = private_ + "/x/";
    for (const ArchiveMember& m : unpacked) {
        // Links are skipped because chmod would follow them to their target. For a file with mode
        // 04755 the call below sets 0755.
        if ((m.type != MemberType::File && m.type != MemberType::Folder) || !(m.mode & (S_ISUID | S_ISGID))) continue;
        if (::chmod((root + m.rawName).constData(), m.mode & ~unsigned(S_ISUID | S_ISGID)) == 0) changed << m.name;
    }
    return changed;
}

bool StagedExtraction::fail(const QString& text) {
    if (error_.isEmpty()) error_ = text;
    return false;
}

bool StagedExtraction::moveIntoPlace() {
    if (mergeInto(private_ + "/x", out_)) {
        steps_.clear();
        return true;
    }
    undoMoves();
    return false;
}

bool StagedExtraction::mergeInto(const QByteArray& srcDir, const QByteArray& destDir) {
    struct stat st {};
    // Entries can only be renamed out of a folder its owner may write, so a read-only source
    // folder is opened up first.
    if (lstatOf(srcDir, &st)) ownerFullAccess(srcDir, st);
    std::vector<QByteArray> names;
    if (!entriesOf(srcDir, &names)) return fail(QStringLiteral("Unable to read ") + shown(srcDir));
    for (const QByteArray& n : names)
        if (!moveEntry(srcDir + '/' + n, destDir + '/' + n)) return false;
    return true;
}

bool StagedExtraction::moveEntry(const QByteArray& src, const QByteArray& dest) {
    struct stat ss {}, ds {};
    if (!lstatOf(src, &ss)) return fail(QStringLiteral("Unable to read ") + shown(src));
    if (!lstatOf(dest, &ds)) {
        // Only ENOENT proves the place is free; after any other error something might be there and
        // be overwritten without a backup.
        if (errno != ENOENT) return fail(QStringLiteral("Unable to read ") + shown(dest));
        return replace(src, dest, false);
    }
    if (S_ISDIR(ss.st_mode)) {
        if (S_ISDIR(ds.st_mode)) return mergeInto(src, dest);
        if (S_ISLNK(ds.st_mode)) {
            // A link to a folder inside the output folder is followed, as
            // the tool would; any other link is replaced.
            const QByteArray target = canonical(dest);
            struct stat ts {};
            // The added slash keeps a sibling out: with /out as the output folder, /out2/d does
            // not match /out/.
            if (!target.isEmpty() && (target == canonOut_ || target.startsWith(canonOut_ + '/')) &&
                ::stat(target.constData(), &ts) == 0 && S_ISDIR(ts.st_mode))
                return mergeInto(src, target);
        }
        return replace(src, dest, true);
    }
    if (S_ISDIR(ds.st_mode))
        return fail(QStringLiteral("The folder ") + shown(dest) + QStringLiteral(" is in the way of a file"));
    return replace(src, dest, true);
}

bool StagedExtraction::replace(const QByteArray& src, const QByteArray& dest, bool destExists) {
    Step step{dest, QByteArray()};
    if (destExists) {
        // Backups are numbered because entries with the same name can come from different folders.
        step.backup = private_ + "/b/" + QByteArray::number(backups_++);
        if (::rename(dest.constData(), step.backup.constData()) != 0)
            return fail(QStringLiteral("Unable to replace ") + shown(dest) + QStringLiteral(": ") +
                        QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Moving a folder to another parent needs write access to the folder.
    struct stat ss {};
    // The mode in ss is read before access is widened, so a 0555 folder is moved as 0755 and set
    // back to 0555 wherever it ends up.
    const bool dir = lstatOf(src, &ss) && S_ISDIR(ss.st_mode);
    if (dir) ownerFullAccess(src, ss);
    const int r = ::rename(src.constData(), dest.constData());
    // Saved at once, since the chmod and rename that follow may change errno before the message is
    // built.
    const int err = errno;
    if (dir) ::chmod((r == 0 ? dest : src).constData(), ss.st_mode & 07777);
    if (r != 0) {
        // This step is not recorded yet, so undoMoves() would miss it; the old entry has to go
        // back here.
        if (destExists) ::rename(step.backup.constData(), dest.constData());
        return fail(QStringLiteral("Unable to write ") + shown(dest) + QStringLiteral(": ") +
                    QString::fromLocal8Bit(std::strerror(err)));
    }
    steps_.push_back(step);
    return true;
}

void StagedExtraction::undoMoves() {
    // Reverse order matters when one place is replaced twice, as when folders a and l are unpacked
    // and l is an existing link to a. Both bring f: backup 0 holds the original, backup 1 the
    // first new f. Undoing 1 and then 0 ends with the original.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        removeTree(it->dest);
        if (!it->backup.isEmpty()) ::rename(it->backup.constData(), it->dest.constData());
    }
    steps_.clear();
}

} // namespace crateon
