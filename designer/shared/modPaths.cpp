/*
 * Splits, completes, compares and joins path texts in Windows and native form, and finds, creates
 * and deletes files and folders. GetFullPath and GetRelativePath both start from fullPathOf; the
 * first then has GetDirExt locate the parts, the second compares the components from splitFull.
 * Procedures that touch the disk pass names through DiskPath. Folder deletion recurses in
 * deleteLevel, which asks refusedFolder before changing anything at a level. The registered folder
 * picker is the one piece of state kept between calls.
 */
#include "designer/shared/modPaths.h"

#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "platform/MessageService.h"
#include "platform/WinPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <climits>
#include <unistd.h>

namespace pw {

QString DiskPath(const QString& p) {
    // The name as written is tried first because a backslash is a legal character in a native file
    // name.
    if (!p.contains(QLatin1Char('\\')) || QFileInfo::exists(p)) return p;
    return platform::toSlashes(p);
}

namespace {

const QChar kBack = QLatin1Char('\\');
const QChar kSlash = QLatin1Char('/');

bool isSep(QChar c) { return c == kBack || c == kSlash; }

int lastSep(const QString& s) {
    for (int i = s.size() - 1; i >= 0; --i)
        if (isSep(s[i])) return i;
    return -1;
}

QString diskPath(const QString& p) { return DiskPath(p); }

// The longest full path the platform takes.
constexpr int kMaxFullPath = PATH_MAX - 1;

// Full path without the length check: drive and network paths are
// normalised in their own form ("\" separators, "." and ".." resolved);
// anything else becomes a native absolute path.
QString fullPathOf(const QString& name) {
    // A separator must follow the colon: "C:\a" takes the drive branch, "C:a" does not.
    const bool drive = name.size() >= 3 && name[0].isLetter() && name[1] == QLatin1Char(':') && isSep(name[2]);
    const bool unc = name.startsWith(QStringLiteral("\\\\"));
    if (drive || unc) {
        const QString prefix = drive ? name.left(2) : QString();
        // Of a network name's two leading backslashes one is cut here and put back below, so
        // cleanPath sees an ordinary absolute path: "\\srv\share\x\..\a" is cleaned as
        // "/srv/share/x/../a" and returns as "\\srv\share\a".
        QString rest = platform::toSlashes(drive ? name.mid(2) : name.mid(1));
        const bool trailing = rest.endsWith(kSlash) && rest.size() > 1;
        rest = QDir::cleanPath(rest);
        // cleanPath drops a final separator, but it tells a folder from a file: GetDirExt would
        // otherwise take the last folder for the file part.
        if (trailing && !rest.endsWith(kSlash)) rest += kSlash;
        return prefix + platform::toBackslashes(unc ? QStringLiteral("\\") + rest : rest);
    }
    QString n = diskPath(name);
    if (n.startsWith(kBack)) n = platform::toSlashes(n);
    const bool trailing = n.size() > 1 && n.endsWith(kSlash);
    QString full = QDir::cleanPath(QDir::current().absoluteFilePath(n));
    if (trailing && !full.endsWith(kSlash)) full += kSlash;
    return full;
}

// A full path split into its root and its components.
struct SplitPath {
    QString root;        // "C:", "\\srv\share" (upper-cased) or "/"
    QStringList parts;
    bool caseless = false;
};

// Expects a result of fullPathOf, since "." and ".." would be kept as ordinary components.
// "C:\app\forms" gives root "C:" and parts app, forms; "\\srv\share\a" gives root "\\SRV\SHARE"
// and the part a.
SplitPath splitFull(const QString& full) {
    SplitPath sp;
    QStringList parts = full.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    if (full.size() >= 2 && full[1] == QLatin1Char(':')) {
        sp.root = full.left(2).toUpper();
        sp.caseless = true;
        // The first component is the drive itself, already held in root.
        parts.removeFirst();
    } else if (full.startsWith(QStringLiteral("\\\\"))) {
        sp.root = QStringLiteral("\\\\") + parts.mid(0, 2).join(kBack).toUpper();
        sp.caseless = true;
        parts = parts.mid(2);
    } else {
        sp.root = QStringLiteral("/");
    }
    sp.parts = parts;
    return sp;
}

// The static is made on first use and starts empty, which GetDirectory takes as no picker.
FolderPicker& folderPicker() {
    static FolderPicker p;
    return p;
}

void showFolderError(const VbError& e) {
    platform::MsgBox(QStringLiteral("Error: [") + QString::number(e.err().number) + QStringLiteral("] - ") +
                         e.err().description,
                     platform::vbExclamation, kProgramTitle);
}

// A folder that DeleteFolderTree must never empty.
bool refusedFolder(const QString& folder) {
    QString f = folder;
    while (f.size() > 1 && f.endsWith(kSlash)) f.chop(1);
    // Trailing slashes are gone by now because the system resolves "link/" to the link's target,
    // which would hide the link from the next test.
    const QFileInfo fi(f);
    if (fi.isSymLink()) return true;
    const QString abs = QDir::cleanPath(fi.absoluteFilePath());
    if (abs == QLatin1String("/") || QDir(abs).isRoot()) return true;
    const QString home = QDir::cleanPath(QDir::homePath());
    // The added slash makes this a test for whole components: with home "/home/user", "/home" is
    // refused but "/home/us" is not.
    if (abs == home || home.startsWith(abs + kSlash)) return true;
    // A folder that does not exist passes here; deleteLevel then raises errPathNotFound for it.
    if (fi.exists() && fi.ownerId() != uint(::geteuid())) return true;
    return false;
}

// Needs a folder name ending in a separator, because subfolder names are simply appended.
// DeleteFolderTree ensures this for the top level and the recursion for the rest. An error stops
// the level at hand and is shown in a message instead of leaving as an exception.
bool deleteLevel(const QString& folder, bool bRemoveFolder) {
    try {
        const QString disk = diskPath(folder);
        if (refusedFolder(disk)) RaiseError(errPermissionDenied);
        const QFileInfo fi(disk);
        if (!fi.isDir()) RaiseError(errPathNotFound);
        // Owner access to the folder itself, as resetting its attributes.
        QFile::setPermissions(disk, QFile::permissions(disk) | QFileDevice::ReadOwner |
                                        QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Hidden and System bring in dot files, sockets and dangling links; left out, they would
        // make the later rmdir fail. The list is complete before the first deletion, so removing
        // entries cannot disturb it.
        const QFileInfoList entries =
            QDir(disk).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::NoSort);
        QStringList subFolders;
        for (const QFileInfo& e : entries) {
            const QString path = e.absoluteFilePath();
            // Links are tested before folders because isDir() follows a link and would send the
            // recursion into its target.
            if (e.isSymLink()) {
                // The link itself goes; what it points to is never touched.
                if (::unlink(QFile::encodeName(path).constData()) != 0) RaiseError(errPermissionDenied);
            } else if (e.isDir()) {
                subFolders << e.fileName();
            } else {
                QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                if (!QFile::remove(path)) RaiseError(errPermissionDenied);
            }
        }
        const QString sep = folder.endsWith(kBack) ? QString(kBack) : QString(kSlash);
        for (const QString& sub : subFolders) deleteLevel(folder + sub + sep, true);
        if (bRemoveFolder) {
            QString d = disk;
            while (d.size() > 1 && d.endsWith(kSlash)) d.chop(1);
            // rmdir takes only an empty folder, so it has to come after the files and the
            // subfolders.
            if (!QDir().rmdir(d)) RaiseError(errPermissionDenied);
        }
        return true;
    } catch (const VbError& e) {
        showFolderError(e);
    } catch (const std::exception& e) {
        showFolderError(VbError(errInvalidCall, QString::fromLocal8Bit(e.what())));
    }
    return false;
}
} // namespace

// Cuts at the last separator of either kind and drops it: "C:\app\Form1.SCR" returns "C:\app" and
// leaves "Form1.SCR" in the argument. Without a separator the argument stays as it is and the
// result is empty.
QString StripPathName(QString& strFileName) {
    try {
        const int p = lastSep(strFileName);
        if (p < 0) return QString();
        const QString folder = strFileName.left(p);
        strFileName = strFileName.mid(p + 1);
        return folder;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.StripPathName(strFileName)"), {strFileName}, ERR_RERAISE);
    }
    // Reached only if ErrorIn returns; the other procedures here with such a handler end the same
    // way.
    return QString();
}

QString GetFileName(const QString& strFileName) {
    try {
        int p = strFileName.lastIndexOf(kBack);
        // A slash counts only in a name that has no backslash.
        if (p < 0) p = strFileName.lastIndexOf(kSlash);
        return p < 0 ? strFileName : strFileName.mid(p + 1);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetFileName(strFileName)"), {strFileName}, ERR_RERAISE);
    }
    return QString();
}

QString GetFileExtension(const QString& strFileName) {
    try {
        // The first dot counts, so "a.tar.gz" gives "tar.gz"; GetDirExt goes by the last dot and
        // would point at ".gz".
        const int p = strFileName.indexOf(QLatin1Char('.'));
        return p < 0 ? QString() : strFileName.mid(p + 1);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetFileExtension(strFileName)"), {strFileName}, ERR_RERAISE);
    }
    return QString();
}

// Splits at the first dot, which goes to neither side: "Form1.SCR" returns "SCR" and leaves
// "Form1". Without a dot the name is untouched.
QString StripFileExtn(QString& strFileName) {
    try {
        const int p = strFileName.indexOf(QLatin1Char('.'));
        if (p < 0) return QString();
        const QString ext = strFileName.mid(p + 1);
        strFileName = strFileName.left(p);
        return ext;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.StripFileExtn(strFileName)"), {strFileName}, ERR_RERAISE);
    }
    return QString();
}

QString GetPathName(const QString& strFileName) {
    try {
        const int p = lastSep(strFileName);
        return p < 0 ? QString() : strFileName.left(p);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetPathName(strFileName)"), {strFileName}, ERR_RERAISE);
    }
    return QString();
}

QString JoinPath(const QString& folder, const QString& name) {
    if (!folder.isEmpty() && isSep(folder.back())) return folder + name;
    // "C:\app" is joined with a backslash; "forms", which has no separator, and names mixing both
    // kinds get a slash.
    const QChar sep = folder.contains(kBack) && !folder.contains(kSlash) ? kBack : kSlash;
    return folder + sep + name;
}

// Gives 1-based positions: for "C:\app\a.png" the directory starts at 3, the file at 8 and the
// extension, with its dot, at 9. A directory or file part that is not found leaves its argument as
// passed, and the search below stops at iDirPart, so callers should start from 0.
void GetDirExt(const QString& sFull, int32_t& iFilePart, int32_t& iDirPart, int32_t& iExtPart) {
    try {
        const int32_t len = int32_t(sFull.size());
        if (len == 0) RaiseError(errInvalidCall);
        const ushort c = sFull[0].toUpper().unicode();
        // 1-based character access.
        auto at = [&](int32_t i) { return sFull[i - 1]; };
        // Upper-cased drive letters are 65 to 90. The backslash is 92, so network names land here,
        // and anything else above 90 is refused.
        if (c > 90) {
            if (!sFull.startsWith(QStringLiteral("\\\\"))) ApiRaise(161);
            // The directory begins at the separator after the share: in "\\srv\share\a.png" the
            // one after srv is at 6 and the one after share at 12, so iDirPart becomes 12.
            const int32_t i = int32_t(sFull.indexOf(kBack, 2)) + 1;
            if (i > 0) iDirPart = int32_t(sFull.indexOf(kBack, i)) + 1;
        } else if (c >= 65) {
            if (len >= 3 && sFull.mid(1, 2) == QLatin1String(":\\")) iDirPart = 3;
        } else if (c == '/') {
            iDirPart = 1;  // the root of a native path
        }
        // Without a dot the extension is empty and starts just past the end.
        iExtPart = len + 1;
        bool dotSeen = false;
        // Going backwards finds the last dot first, and stopping at a separator keeps dots in
        // folder names out.
        for (int32_t i = len; i >= std::max<int32_t>(iDirPart, 1); --i) {
            const QChar ch = at(i);
            if (ch == QLatin1Char('.') && !dotSeen) {
                iExtPart = i;
                dotSeen = true;
            } else if (isSep(ch)) {
                iFilePart = i + 1;
                break;
            }
        }
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetDirExt(sFull,iFilePart,iDirPart,iExtPart)"),
                {sFull, iFilePart, iDirPart, iExtPart}, ERR_RERAISE);
    }
}

QString GetFullPath(const QString& sFileName, int32_t& FilePart, int32_t& ExtPart, int32_t& DirPart) {
    try {
        if (sFileName.isEmpty()) return QString();
        const QString full = fullPathOf(sFileName);
        if (full.isEmpty()) ApiRaise(161);
        // PATH_MAX includes the terminating null, hence the limit of one less.
        if (full.size() > kMaxFullPath) ApiRaise(206);  // file name too long
        // The two procedures order their arguments differently: here the directory comes before
        // the extension.
        GetDirExt(full, FilePart, DirPart, ExtPart);
        return full;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetFullPath(sFileName,FilePart,ExtPart,DirPart)"),
                {sFileName, FilePart, ExtPart, DirPart}, ERR_RERAISE);
    }
    return QString();
}

QString GetFullPath(const QString& sFileName) {
    int32_t f = 0, e = 0, d = 0;
    return GetFullPath(sFileName, f, e, d);
}

int32_t GetRelativePath(QString& sRelativePath, const QString& sPathFrom, const QString& sPathTo) {
    try {
        // Compares the texts as passed. "C:\app" and "C:\app\" differ here, yet have the same
        // components and so give "." with result 1.
        if (sPathTo == sPathFrom) {
            sRelativePath.clear();
            return -1;
        }
        sRelativePath.clear();
        if (sPathFrom.isEmpty() || sPathTo.isEmpty()) return 0;
        const SplitPath from = splitFull(fullPathOf(sPathFrom));
        const SplitPath to = splitFull(fullPathOf(sPathTo));
        if (from.root != to.root) return 0;
        const Qt::CaseSensitivity cs = from.caseless ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // From "C:\app\forms" to "C:\App\img\a.png" one component matches, ignoring case on a
        // drive; one is left to climb, giving "..\img\a.png".
        int common = 0;
        while (common < from.parts.size() && common < to.parts.size() &&
               from.parts[common].compare(to.parts[common], cs) == 0)
            ++common;
        QStringList out;
        const int ups = int(from.parts.size()) - common;
        // A target below the starting folder is marked as relative: from "C:\app" to
        // "C:\app\a.png" gives ".\a.png".
        if (ups == 0) out << QStringLiteral(".");
        for (int i = 0; i < ups; ++i) out << QStringLiteral("..");
        out << to.parts.mid(common);
        sRelativePath = out.join(kBack);
        return 1;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetRelativePath(sRelativePath,sPathFrom,sPathTo)"),
                {sRelativePath, sPathFrom, sPathTo}, ERR_RERAISE);
    }
    return 0;
}

bool FileExists(const QString& strFileName) {
    try {
        QString n = strFileName;
        // Quotes are removed wherever they stand, so a quoted command-line name can be passed.
        // Folders answer false.
        n.remove(QLatin1Char('"'));
        if (n.isEmpty()) return false;
        return QFileInfo(diskPath(n)).isFile();
    } catch (...) {
        return false;
    }
}

bool DeleteFile(const QString& strFileName) {
    try {
        const QString disk = diskPath(strFileName);
        const QFileInfo fi(disk);
        if (strFileName.isEmpty() || !fi.isFile()) return false;
        if (!QFile::remove(disk)) {
            // Permissions are changed only after a plain removal has failed. A missing file
            // answers false, while one that still resists raises an error.
            QFile::setPermissions(disk, QFile::permissions(disk) | QFileDevice::WriteOwner);
            if (!QFile::remove(disk)) RaiseError(errPermissionDenied);
        }
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.DeleteFile(strFileName)"), {strFileName}, ERR_RERAISE);
    }
    return false;
}

void CreateFolderPath(const QString& strPath) {
    if (strPath.isEmpty()) return;
    const QString disk = diskPath(strPath);
    if (QFileInfo(disk).isDir()) return;
    // mkpath also creates missing parents. It fails when a file already has the name, and that
    // error goes straight to the caller.
    if (!QDir().mkpath(disk)) RaiseError(errPathNotFound);
}

bool DeleteFolderTree(QString& strFolder, bool bRemoveFolder) {
    if (strFolder.isEmpty()) return false;
    // The separator is added to the caller's own string, which deleteLevel needs to build
    // subfolder names: "C:\app" becomes "C:\app\" and "forms" becomes "forms/".
    if (!isSep(strFolder.back()))
        strFolder += strFolder.contains(kBack) && !strFolder.contains(kSlash) ? kBack : kSlash;
    return deleteLevel(strFolder, bRemoveFolder);
}

void SetFolderPicker(FolderPicker picker) { folderPicker() = std::move(picker); }

QString GetDirectory(QObject* frmOwner, const QString& strTitle, const QString& strStartDir) {
    try {
        if (!folderPicker()) return QString();
        return folderPicker()(frmOwner, strTitle, strStartDir);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetDirectory(frmOwner,strTitle,strStartDir)"),
                {ErrValue::object(QStringLiteral("Form")), strTitle, strStartDir}, ERR_RERAISE);
    }
    return QString();
}


QString PadString(const QString& strText, const QString& strPadChar, int16_t iMode, int16_t iWidth) {
    // The mode is tested first, so an unknown mode gives "" even with a negative width or no pad
    // character.
    if (iMode != 1 && iMode != 2) return QString();
    if (iWidth < 0 || strPadChar.isEmpty()) RaiseError(errInvalidCall);
    const QString pad(iWidth, strPadChar[0]);
    // Longer texts are cut on the padded side. With "0" and width 3, "7" becomes "007" in mode 1
    // and "700" in mode 2, while "12345" becomes "345" and "123".
    return iMode == 2 ? (strText + pad).left(iWidth) : (pad + strText).right(iWidth);
}

} // namespace pw
