#include "designer/core/AppFiles.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/FileStatusMemo.h"
#include "designer/core/modSettings.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "designer/shared/modPaths.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSaveFile>
#include <sys/stat.h>

namespace pw {

QString GetApplPath() {
    try {
        return GetPathName(g().gApp.strAppFile);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetApplPath()"), {}, ERR_RERAISE);
    }
    return QString();
}

QString FileDialogFolder() {
    const QString folder = GetApplPath();
    if (folder.isEmpty()) return QString();
    return QFileInfo(DiskPath(folder)).absoluteFilePath();
}

namespace {
struct FolderContext {
    QString folder;
    bool set = false;
};
FolderContext& folderContext() {
    thread_local FolderContext c;
    return c;
}
} // namespace

ApplFolderScope::ApplFolderScope(const QString& folder)
    : previous_(folderContext().folder), hadPrevious_(folderContext().set) {
    folderContext().folder = folder;
    folderContext().set = true;
}

ApplFolderScope::~ApplFolderScope() {
    folderContext().folder = previous_;
    folderContext().set = hadPrevious_;
}

QString CurrentApplFolder() { return folderContext().set ? folderContext().folder : GetApplPath(); }

QString LongFileName(const QString& strFileName) {
    try {
        return JoinPath(GetApplPath(), strFileName);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.LongFileName(strFileName)"), {strFileName}, ERR_RERAISE);
    }
    return QString();
}

bool FileExistsInAppl(const QString& strFileName) {
    try {
        const AppRecord& app = g().gApp;
        const int n = std::min<int>(app.NumForms, kMaxForms);
        for (int i = 1; i <= n; ++i)
            if (app.Forms[size_t(i)].FormName == strFileName) return true;
        return false;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.FileExistsInAppl(strFileName)"), {strFileName}, ERR_RERAISE);
    }
    return false;
}

namespace {
// What a copy left behind: the source and the copy as stat() and lstat()
// saw them once the copy held the source's bytes and mode. While both still
// look so (a write or a chmod changes the times, a replacement the inode),
// copying again would find the same bytes and set the same mode.
struct CopyState {
    struct stat src {}, dest {};
};

bool sameStat(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_mode == b.st_mode && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

QHash<QPair<QString, QString>, CopyState>& copies() {
    static QHash<QPair<QString, QString>, CopyState> c;
    return c;
}

bool statBoth(const QString& src, const QString& dest, CopyState& now) {
    return ::stat(QFile::encodeName(src).constData(), &now.src) == 0 &&
           ::lstat(QFile::encodeName(dest).constData(), &now.dest) == 0 && S_ISREG(now.dest.st_mode);
}

// True when srcDisk was copied onto destDisk earlier and neither has changed.
bool copyStillInPlace(const QString& srcDisk, const QString& destDisk) {
    const auto it = copies().constFind(qMakePair(srcDisk, destDisk));
    if (it == copies().constEnd()) return false;
    CopyState now;
    return statBoth(srcDisk, destDisk, now) && sameStat(now.src, it->src) && sameStat(now.dest, it->dest);
}

void rememberCopy(const QString& srcDisk, const QString& destDisk) {
    CopyState now;
    if (!statBoth(srcDisk, destDisk, now)) return;
    if (copies().size() >= 1024) copies().clear();  // a bound on what is kept
    copies().insert(qMakePair(srcDisk, destDisk), now);
}

bool sameFileContents(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    for (;;) {
        const QByteArray ca = fa.read(1 << 16), cb = fb.read(1 << 16);
        if (ca != cb) return false;
        if (ca.isEmpty()) return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
    }
}
} // namespace

void CopyFile(const QString& strDestFolderName, QString& strFullSourceFileName) {
    try {
        const QString sourceAsPassed = strFullSourceFileName;
        // A bare name is a file of the application folder, never of the
        // process's current folder.
        if (GetPathName(strFullSourceFileName).isEmpty() && !strFullSourceFileName.isEmpty()) {
            const QString folder = CurrentApplFolder();
            if (!folder.isEmpty()) strFullSourceFileName = JoinPath(folder, strFullSourceFileName);
        }
        const QString source = strFullSourceFileName;
        const QString dest = JoinPath(strDestFolderName, GetFileName(source));

        if (dest.toUpper() == source.toUpper() && FileExists(dest)) return;  // never onto itself

        if (GetPathName(source).isEmpty() || !FileExists(source)) {
            // Nothing at the destination is touched: an older copy stays.
            DesignerState& s = g();
            if (s.glProcessingMode == 3) s.giGenerateErrorCount = CInt16(s.giGenerateErrorCount + 1LL);
            const QString msg = QStringLiteral("File ") + sourceAsPassed + QStringLiteral(" does not exist!");
            WriteLog(QStringLiteral("Generate - ") + msg, kTrue, -1, 255);
            platform::MsgBox(msg, platform::vbExclamation, kProgramTitle);
            return;
        }

        const QString srcDisk = DiskPath(source);
        const QString destDisk = DiskPath(dest);
        if (copyStillInPlace(srcDisk, destDisk)) return;
        const QFileInfo srcInfo(srcDisk);
        // A link at the destination is replaced by the file: its target is
        // never written and never gets the mode.
        if (QFileInfo(destDisk).isSymLink()) {
            ForgetFileStatuses();
            if (!QFile::remove(destDisk)) RaiseError(errPermissionDenied);
        }
        const QFileInfo destInfo(destDisk);
        if (destInfo.exists() && srcInfo.canonicalFilePath() == destInfo.canonicalFilePath()) return;

        // A copy that is already there with the same bytes is not written
        // again (a picture used by many controls is copied once per run).
        if (destInfo.isFile() && destInfo.size() == srcInfo.size() && sameFileContents(srcDisk, destDisk)) {
            ForgetFileStatuses();
            QFile::setPermissions(destDisk, srcInfo.permissions());
            rememberCopy(srcDisk, destDisk);
            return;
        }
        ForgetFileStatuses();
        const QString destFolder = QFileInfo(destDisk).absolutePath();
        if (!QFileInfo(destFolder).isDir()) RaiseError(errPathNotFound);
        QFile in(srcDisk);
        if (!in.open(QIODevice::ReadOnly)) RaiseError(errPathFileAccess);
        QSaveFile out(destDisk);
        out.setDirectWriteFallback(false);
        if (!out.open(QIODevice::WriteOnly)) RaiseError(errPermissionDenied);
        QByteArray chunk;
        for (;;) {
            chunk = in.read(1 << 20);
            if (chunk.isEmpty()) break;
            if (out.write(chunk) != chunk.size()) {
                out.cancelWriting();
                RaiseError(errDeviceIO);
            }
        }
        if (in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            RaiseError(errDeviceIO);
        }
        if (!out.commit()) RaiseError(errPermissionDenied);
        QFile::setPermissions(destDisk, srcInfo.permissions());
        rememberCopy(srcDisk, destDisk);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.CopyFile(strDestFolderName,strFullSourceFileName)"),
                {strDestFolderName, strFullSourceFileName}, ERR_RERAISE);
    }
}

} // namespace pw
