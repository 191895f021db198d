// Package building: prepareTar, the package dialog's start values and the
// packing itself.
#include "packager/engine/ArchiveEngine.h"
#include "packager/engine/EngineCommon.h"
#include "packager/engine/CrateonValues.h"
#include "packager/engine/ToolEnvironment.h"
#include "platform/ExactNames.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTime>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace crateon {

using namespace detail;

namespace {
// The random part of the package's temporary name. CRATEON_PART_SEED, when
// set, seeds it, so that the names come in a known order (tests plant
// entries at them).
quint32 partNameNumber() {
    static const QByteArray seed = qgetenv("CRATEON_PART_SEED");
    static QRandomGenerator fixed(seed.toUInt());
    return (seed.isEmpty() ? QRandomGenerator::global()->generate() : fixed.generate()) % 1000000;
}

// The package being written, created empty beside the target under a name
// of its own: exclusively, so that an entry already at that name (a file, a
// link that leads anywhere or nowhere) is never written through. Returns the
// name, or "" with errno set when none could be made.
QString createPartialBeside(const QString& target) {
    const QFileInfo fi(target);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() +
                             QStringLiteral(".%1.part").arg(partNameNumber(), 6, 10, QLatin1Char('0'));
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST) return QString();
    }
    errno = EEXIST;
    return QString();
}

// Copies the regular file `from` (a link followed) into the file `to` that
// createPartialBeside made. False when `from` is no regular file or a read
// or write fails.
bool copyIntoPartial(const QString& from, const QString& to) {
    const int in = openRegularFile(QFile::encodeName(from));
    if (in < 0) return false;
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    bool ok = out >= 0;
    // The package keeps its own modes when it is appended to.
    struct stat st;
    if (ok) ok = ::fstat(in, &st) == 0 && ::fchmod(out, st.st_mode & 07777) == 0;
    char buffer[64 * 1024];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    if (out >= 0 && ::close(out) != 0) ok = false;
    ::close(in);
    return ok;
}

// A folder's entries by their bytes, in the order the folder gives them
// ("." and ".." left out): its sub-folders (a link to a folder among them)
// apart from everything else (files, and entries that are neither file nor
// folder: a FIFO, a socket, a link that leads nowhere or round in a loop).
// A name that is not valid UTF-8 is listed as it is.
struct FolderEntryBytes {
    QList<QByteArray> folders, others;
};
FolderEntryBytes folderEntryBytes(const QString& folder) {
    FolderEntryBytes out;
    const int dfd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return out;
    DIR* dir = ::fdopendir(dfd);
    if (!dir) {
        ::close(dfd);
        return out;
    }
    while (dirent* de = ::readdir(dir)) {
        const char* n = de->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        struct stat st;
        if (::fstatat(dfd, n, &st, 0) == 0 && S_ISDIR(st.st_mode)) out.folders << QByteArray(n);
        else out.others << QByteArray(n);
    }
    ::closedir(dir);
    return out;
}

// `name` is `item` or lies below it (names as bytes, folders without "/").
bool isOrIsBelow(const QByteArray& name, const QByteArray& item) {
    if (name == item) return true;
    return name.startsWith(item.endsWith('/') ? item : item + '/');
}
} // namespace

bool ArchiveEngine::prepareTar(bool show) {
    // A selected row whose name is not valid UTF-8 is never handed to tar.
    auto refuseInexact = [this] { return refuseInexactSelection(ws_, QStringLiteral("Create Tar File")); };
    const QStringList sel = ws_.dirPaneSelection();
    if (!sel.isEmpty()) {
        if (refuseInexact()) return false;
        for (const QString& p : sel) {
            const QFileInfo fi(p);
            if (!fi.exists() && !fi.isSymLink()) {
                if (platform::pathIsNotText(p)) {
                    MsgBox(notTextBoxText(p, QStringLiteral("Rename it, or leave it out of the selection")),
                           vbCritical, QStringLiteral("Create Tar File"));
                    return false;
                }
                MsgBox(QStringLiteral("One or more selected files no longer exist") + kCr +
                           QStringLiteral("Try clicking Refresh"),
                       vbCritical, QStringLiteral("Unable to locate files"));
                return false;
            }
        }
    } else {
        const QString folder = ws_.currentFolder();
        if (!QFileInfo(folder).isDir()) {
            MsgBox(QStringLiteral("The selected directory no longer exists") + kCr +
                       QStringLiteral("Try clicking Refresh"),
                   vbCritical, QStringLiteral("Unable to locate path"));
            return false;
        }
        if (MsgBox(QStringLiteral("This will create a tar file for all files and subdirectories under:") + kCr +
                       noSlash(folder),
                   vbOKCancel, QStringLiteral("Warning..")) != vbOK)
            return false;
        ws_.checkAll();
        if (refuseInexact()) return false;
    }
    if (show) {
        TarOptions options = frmTarLoad();
        dlg_.showTarDialog(*this, options);
    }
    return true;
}

TarOptions ArchiveEngine::frmTarLoad() {
    TarOptions o;
    o.appendMode = false;
    o.setOwner = o.setGroup = true;
    o.includeParent = false;
    o.includeParentVisible = true;
    o.contentsOnly = true;
    o.contentsOnlyVisible = false;
    const QString folder = ws_.currentFolder();
    o.saveDialogFolder = folder;
    o.selectionSummary = ws_.selectionSummary();
    o.ownerCount = ws_.isControlVisible(WsControl::SetOwner) ? 9 : 8;
    o.ownerTopIndex = 0;

    const QStringList sel = ws_.dirPaneSelection();
    const bool oneFolder = sel.size() == 1 && QFileInfo(sel.front()).isDir();
    if (oneFolder) {
        o.includeParentVisible = false;
        o.contentsOnlyVisible = true;
    }
    o.outputFile = proposedPackageName(sel, oneFolder, folder);
    // The one reading of the value, as the Options dialog shows it.
    o.usr8Support = usr8Support();
    o.outputFileChanged();
    return o;
}

bool ArchiveEngine::quickPack() {
    if (!prepareTar(false)) return false;
    TarOptions options = frmTarLoad();
    return packTar(options);
}

bool ArchiveEngine::replacePackageBox(const QString& shown) {
    return MsgBox(QLatin1Char('\'') + shown + QStringLiteral("' already exists.") + kCr + QStringLiteral("Overwrite?"),
                  vbYesNo, QStringLiteral("Crateon")) == vbYes;
}

bool ArchiveEngine::packTar(TarOptions& o) {
    o.selectOutputText = false;
    const ArchiveKind kind = archiveKind(o.outputFile, false);
    if (kind == ArchiveKind::Unknown) {
        MsgBox(QStringLiteral("Unrecognized Tar file extension"), vbCritical, QStringLiteral("Output file error.."));
        o.selectOutputText = true;
        return false;
    }
    const QString current = withSlash(ws_.currentFolder());
    QString output = o.outputFile;
    if (QFileInfo(output).isRelative()) output = current + output;
    output = QFileInfo(output).absoluteFilePath();
    // Any entry at that name is there, also a link that leads nowhere: the
    // package would replace it unasked.
    const QFileInfo target(output);
    const bool existed = target.exists() || target.isSymLink();
    if (existed && !dlg_.askReplacePackage(o.outputFile, output)) return false;
    QString mode = QStringLiteral("c");
    if (o.appendMode) {
        if (!o.outputFile.endsWith(QLatin1String("tar"))) {
            if (MsgBox(QStringLiteral("Unable to append to a compressed tar archive") + kCr +
                           QStringLiteral("Create a new file instead?"),
                       vbOKCancel, QStringLiteral("Unable to Append")) != vbOK)
                return false;
            o.appendMode = false;
        } else {
            mode = QStringLiteral("r");
        }
    }
    const QStringList ownerArgs = ownerGroupArguments(o);

    // Base folder and prefix.
    QString base = current;
    QString prefix;
    const QStringList sel = ws_.dirPaneSelection();
    bool contentsOnly = false;
    if (o.includeParent && current != QLatin1String("/")) {
        const QString dir = noSlash(current);
        prefix = GetFileName(dir) + QLatin1Char('/');
        base = dir.left(dir.lastIndexOf(QLatin1Char('/')) + 1);
    } else if (sel.size() == 1 && QFileInfo(sel.front()).isDir() && o.contentsOnly) {
        contentsOnly = true;
        base = withSlash(sel.front());
    }

    // Item list and the usr8 decision. The names are bytes, as tar is
    // handed them: an entry of a packed folder whose name is not valid
    // UTF-8 is packed under its own bytes.
    QList<QByteArray> items;
    bool usr8 = false;
    bool emptyForm = false;
    if (!sel.isEmpty() && !contentsOnly) {
        for (const QString& p : sel) {
            const QString name = p.startsWith(current) ? p.mid(current.size()) : GetFileName(p);
            if (name == QLatin1String("usr8") && o.usr8Support) usr8 = true;
            else items << (prefix + name).toUtf8();
        }
        if (o.usr8Support && base.endsWith(QLatin1String("/usr8/"))) usr8 = true;
    } else if (contentsOnly) {
        const QString dir = noSlash(sel.front());
        if (GetFileName(dir) == QLatin1String("usr8") && o.usr8Support) {
            usr8 = true;
            base = dir.left(dir.size() - 5) + QLatin1Char('/');
            base = withSlash(noSlash(base));
        } else {
            // Each entry of the folder once: its sub-folders first, then
            // everything else; tar packs each name as it finds it, a link
            // as the link.
            const FolderEntryBytes entries = folderEntryBytes(dir);
            for (const QByteArray& f : entries.folders) {
                if (f == "usr8" && o.usr8Support) usr8 = true;
                else items << f;
            }
            items << entries.others;
        }
    } else {
        emptyForm = true;
        if (o.includeParent) {
            if (!prefix.isEmpty()) items << prefix.toUtf8();
        } else {
            for (const QString& e : ws_.dirPaneEntries()) items << e.toUtf8();
        }
    }

    QStringList badNames;
    for (const QByteArray& i : items)
        if (!isSafeOperandName(QFile::decodeName(i))) badNames << QFile::decodeName(i);
    if (!badNames.isEmpty()) {
        const QString refusal =
            QStringLiteral("These names cannot be packed because they hold a line break:") + kCr + badNames.join(kCr);
        appendLogLine(QLatin1Char(' ') + refusal);
        MsgBox(refusal, vbCritical, QStringLiteral("Create Tar File"));
        return false;
    }
    // The usr8 form copies the items with cp, which is handed names as
    // text: a name that is not valid UTF-8 is left out there, and said so.
    if (usr8 && !emptyForm) {
        for (qsizetype i = items.size() - 1; i >= 0; --i) {
            if (platform::bytesAreText(items.at(i))) continue;
            appendLogLine(notTextLogText(base + QFile::decodeName(items.at(i))));
            items.removeAt(i);
        }
    }

    // The package is written beside the target and renamed over it only
    // when tar succeeds, so a failure never harms an existing package.
    const QString partial = createPartialBeside(output);
    if (partial.isEmpty()) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        appendLogLine(QStringLiteral(" FAILED to create file: ") + output + QStringLiteral(" (") + why +
                      QLatin1Char(')'));
        MsgBox(QStringLiteral("Unable to write ") + output, vbCritical, QStringLiteral("Crateon"));
        return false;
    }
    if (mode == QLatin1String("r") && existed && !copyIntoPartial(output, partial)) {
        QFile::remove(partial);
        MsgBox(QStringLiteral("Unable to read ") + output, vbCritical, QStringLiteral("Crateon"));
        return false;
    }

    const QString letterMode = QStringLiteral("-") + compressionLetter(kind) + mode;
    QStringList args;
    QString staging;
    emit busyChanged(true);
    if (usr8 && !emptyForm) {
        staging = GetTempDir() + QStringLiteral("_CR") + QTime::currentTime().toString(QStringLiteral("hhmmss")) +
                  QStringLiteral(".tmp");
        for (int n = 2; QFileInfo::exists(staging); ++n)
            staging = GetTempDir() + QStringLiteral("_CR%1-%2.tmp")
                                         .arg(QTime::currentTime().toString(QStringLiteral("hhmmss")))
                                         .arg(n);
        QDir().mkpath(staging + QStringLiteral("/tmp"));
        auto copy = [&](const QString& into, const QList<QByteArray>& what) {
            QStringList names;
            for (const QByteArray& w : what) names << QString::fromUtf8(w);
            const ToolResult r = runTool(QStringLiteral("cp"),
                                         QStringList{QStringLiteral("-rpt"), into, QStringLiteral("--")} << names, base);
            if (!r.succeeded()) ws_.appendLog(r.output.trimmed().isEmpty() ? r.commandLine + QStringLiteral(": ") +
                                                                                 r.failureText()
                                                                           : r.output.trimmed());
        };
        if (base.endsWith(QLatin1String("/usr8/"))) {
            QDir().mkpath(staging + QStringLiteral("/usr8"));
            if (!items.isEmpty()) copy(staging + QStringLiteral("/usr8"), items);
            items.clear();
        } else {
            if (!items.isEmpty()) copy(staging + QStringLiteral("/tmp"), items);
            copy(staging, {QByteArrayLiteral("usr8")});
        }
        items << QByteArrayLiteral("../usr8");
        args << QStringLiteral("-C") << staging + QStringLiteral("/tmp") << letterMode + QStringLiteral("vP")
             << ownerArgs << QStringLiteral("--numeric-owner") << QStringLiteral("-f") << partial;
    } else {
        QStringList exclude;
        // An old package inside what is packed is left out (tar would
        // otherwise pack the previous package into the new one).
        if (existed && output.startsWith(base)) {
            const QString rel = output.mid(base.size());
            bool packed = false;
            for (const QByteArray& i : items)
                if (isOrIsBelow(rel.toUtf8(), i)) packed = true;
            if (packed)
                exclude << QStringLiteral("--no-wildcards") << QStringLiteral("--anchored")
                        << QStringLiteral("--exclude=") + rel;
        }
        args << QStringLiteral("-C") << base;
        if (emptyForm)
            args << letterMode + QStringLiteral("v") << QStringLiteral("--numeric-owner") << ownerArgs << exclude;
        else
            args << letterMode + QStringLiteral("v") << ownerArgs << exclude << QStringLiteral("--numeric-owner");
        args << QStringLiteral("-f") << partial;
    }
    // The names reach tar exactly: from a file, NUL-terminated, neither
    // unquoted nor taken as options ("x\057..\057y" stays that name).
    QTemporaryFile nameFile(GetTempDir() + QStringLiteral("names-XXXXXX"));
    QByteArray nameBytes;
    for (const QByteArray& i : items) nameBytes += i + '\0';
    if (!nameFile.open() || nameFile.write(nameBytes) != nameBytes.size() || !nameFile.flush()) {
        if (!staging.isEmpty()) platform::removeTreeExactly(staging);
        QFile::remove(partial);
        MsgBox(QStringLiteral("Unable to write ") + nameFile.fileName(), vbCritical, QStringLiteral("Crateon"));
        emit busyChanged(false);
        return false;
    }
    args << QStringLiteral("--no-unquote") << QStringLiteral("--null") << QStringLiteral("--verbatim-files-from")
         << QStringLiteral("-T") << nameFile.fileName();

    const ToolResult r = runTool(QStringLiteral("tar"), args, toolsFolder_, true);
    if (!staging.isEmpty()) platform::removeTreeExactly(staging);

    bool ok = r.succeeded();
    if (ok && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(output).constData()) != 0) {
        ok = false;
        MsgBox(QStringLiteral("Unable to write ") + output, vbCritical, QStringLiteral("Crateon"));
    }
    if (!ok) {
        QFile::remove(partial);
        if (!r.started) {
            MsgBox(QStringLiteral("Error: Unable to locate necessary program files.") + kCr +
                       QStringLiteral("Try reinstalling the application"),
                   vbCritical, QStringLiteral("Crateon"));
        } else if (r.finished && r.exitCode == 2) {
            dlg_.showCommandInputBox(
                QStringLiteral("Crateon: Error"),
                QStringLiteral("Error: Unable to run necessary program files.") + kCr + kCr +
                    QStringLiteral("If Cygwin is installed, make sure that the 'tar' package was also installed.") +
                    kCr + QStringLiteral("Otherwise, try reinstalling Crateon") + kCr + kCr +
                    QStringLiteral("The command that attempted to run is below:"),
                r.commandLine);
        } else if (r.finished && r.exitCode != 0) {
            MsgBox(QStringLiteral("Error: An unknown error occurred.") + kCr +
                       QStringLiteral("Try reinstalling Crateon or Cygwin"),
                   vbOKOnly, QStringLiteral("Crateon"));
        }
        if (r.succeeded()) {
            appendLogLine(QStringLiteral(" FAILED to create file: ") + output);
        } else {
            appendLogLine(QStringLiteral(" FAILED to create file: ") + output + QStringLiteral(" (tar: ") +
                          r.failureText() + QLatin1Char(')'));
        }
        emit busyChanged(false);
        return false;
    }

    appendLogLine(QStringLiteral(" Created file: ") + output);
    ws_.refreshKeepList();
    if (o.copyToClipboard) dlg_.copyFileToClipboard(output);
    if (o.serialDownload) {
        ws_.setDownloadFile(output);
        ws_.showSerialDownload();
    }
    if (o.networkDownload) {
        ws_.setDownloadFile(output);
        ws_.netSetFile();
    }
    emit busyChanged(false);
    return true;
}

} // namespace crateon
