/*
 * Derives packing choices from names and dialog settings. The archive kind comes from the end of
 * the package name and in turn selects the compression letter, while the owner settings become
 * numeric arguments. Apart from outputFileChanged, which updates the append fields, the functions
 * here change no state and look only at text, never at the disk.
 */
#include "packager/engine/TarOptions.h"

namespace crateon {

void TarOptions::outputFileChanged() {
    appendEnabled = outputFile.endsWith(QLatin1String(".tar"));
    // A name that stops ending in ".tar" drops append mode, and going back to ".tar" enables the
    // choice again without restoring it.
    if (!appendEnabled) appendMode = false;
}

int TarOptions::ownerUid() const {
    // The list position is clamped to the entries offered: position 8 gives usr8 (507) with
    // ownerCount 8, but root (0) with 9. ownerCount must stay within 1 to 9, the size of
    // kTerminalOwners.
    const int i = qBound(0, ownerTopIndex, ownerCount - 1);
    return kTerminalOwners[i].uid;
}

QString TarOptions::ownerName() const {
    const int i = qBound(0, ownerTopIndex, ownerCount - 1);
    return QLatin1String(kTerminalOwners[i].name);
}

static QString extensionOf(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot);
}

ArchiveKind archiveKind(const QString& path, bool allowIpk) {
    if (path.endsWith(QLatin1String(".tar"))) return ArchiveKind::Plain;
    // Only the last extension counts, so "a.tar.gz" is Gzip.
    const QString ext = extensionOf(path);
    if (ext.contains(QLatin1Char('/')) || ext.contains(QLatin1Char('\\'))) return ArchiveKind::Unknown;
    if (ext == QLatin1String(".gz") || ext == QLatin1String(".z") || ext == QLatin1String(".tgz") ||
        ext == QLatin1String(".taz"))
        return ArchiveKind::Gzip;
    if (ext == QLatin1String(".bz2") || ext == QLatin1String(".bz") || ext == QLatin1String(".tbz2") ||
        ext == QLatin1String(".tbz"))
        return ArchiveKind::Bzip2;
    if (allowIpk && path.endsWith(QLatin1String(".ipk"))) return ArchiveKind::Ipk;
    return ArchiveKind::Unknown;
}

QString compressionLetter(ArchiveKind kind) {
    switch (kind) {
    case ArchiveKind::Gzip: return QStringLiteral("z");
    case ArchiveKind::Bzip2: return QStringLiteral("j");
    // Plain, Ipk and Unknown all give the empty text, so it does not tell a plain tar from an
    // unknown name.
    default: return QString();
    }
}

QStringList ownerGroupArguments(const TarOptions& o) {
    QStringList args;
    if (o.setOwner) args << QStringLiteral("--owner=%1").arg(o.ownerUid());
    if (o.setGroup) args << QStringLiteral("--group=%1").arg(kTerminalGroupId);
    return args;
}

bool isTarFile(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return false;
    // Lower-casing makes "A.TGZ" a tar file here, although archiveKind calls it Unknown.
    const QString ext = path.mid(dot).toLower();
    static const char* const kExts[] = {".tar", ".gz", ".z", ".tgz", ".taz", ".bz2", ".bz", ".tbz2", ".tbz"};
    for (const char* e : kExts)
        if (ext == QLatin1String(e)) return true;
    return false;
}

QString GetFileName(const QString& path) {
    // Without a separator both searches give -1, and mid(0) returns the whole text.
    const int i = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(i + 1);
}

QString proposedPackageName(const QStringList& selection, bool singleIsFolder, const QString& currentFolder) {
    auto chopSlashes = [](QString p) {
        while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
        return p;
    };
    if (selection.size() == 1 && singleIsFolder) return chopSlashes(selection.front()) + QStringLiteral(".tgz");
    if (selection.size() == 1) {
        // Only the file's own name is looked at: a "." in a folder above it
        // is no extension of the file.
        const QString& path = selection.front();
        const qsizetype nameStart = path.size() - GetFileName(path).size();
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        // A dot at nameStart belongs to a hidden name, and one before it to a folder: in
        // "/v1.2/readme" the dot is at 3 and the name starts at 6, so ".tgz" is appended.
        if (dot > nameStart) return path.left(dot + 1) + QStringLiteral("tgz");
        return path + QStringLiteral(".tgz");
    }
    // "/home/w/" loses its slash first, so that GetFileName finds "w" and the result is
    // "/home/w/w.tgz".
    const QString folder = chopSlashes(currentFolder);
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + GetFileName(folder) +
           QStringLiteral(".tgz");
}

} // namespace crateon
