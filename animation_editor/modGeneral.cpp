/*
 * Supplies the windows with temporary folders, tool runs, the file dialog and byte conversions.
 * The temporary folder and the tool path are state shared by the whole process, reached through
 * functions that hold them as statics. NewTempSubfolder builds on TempFolder, and an empty string
 * from either means that no folder could be made, so callers must test for it before adding a file
 * name.
 */
#include "animation_editor/modGeneral.h"

#include "designer/shared/modPaths.h"
#include "platform/ExactNames.h"
#include "platform/FileDialogService.h"
#include "platform/ProcessRunner.h"
#include "platform/SettingsStore.h"
#include "platform/WinCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <memory>

namespace flipbook {
namespace {

std::unique_ptr<platform::TemporaryFolder>& tempHolder() {
    static std::unique_ptr<platform::TemporaryFolder> dir;
    return dir;
}

QString& toolOverride() {
    static QString p;
    return p;
}

constexpr int kToolTimeoutMs = 10 * 60 * 1000;

} // namespace

QString TempFolder() {
    auto& dir = tempHolder();
    // A folder that could not be made earlier is tried again on the next call.
    if (!dir || !dir->isValid()) {
        dir = std::make_unique<platform::TemporaryFolder>(platform::temporaryFolderBase() +
                                                          QStringLiteral("/flipbook-XXXXXX"));
        if (!dir->isValid()) return QString();
    }
    return dir->path() + QLatin1Char('/');
}

QString NewTempSubfolder(const QString& prefix) {
    static std::atomic<unsigned> counter{0};
    const QString root = TempFolder();
    if (root.isEmpty()) return QString();
    for (;;) {
        // The atomic counter gives concurrent calls different numbers; the first call with prefix
        // "gif" gets "gif-1/". A name already on disk is skipped.
        const QString path = root + prefix + QLatin1Char('-') + QString::number(++counter);
        if (QFileInfo::exists(path)) continue;
        // Returning here keeps a folder that cannot be created from turning the loop endless.
        if (!QDir().mkpath(path)) return QString();
        return path + QLatin1Char('/');
    }
}

QString EetToolPath() {
    if (!toolOverride().isEmpty()) return toolOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/flipbook-eet");
}

void SetEetToolPath(const QString& path) { toolOverride() = path; }

int32_t ExecuteAndWait(const QString& program, const QStringList& args, QString* errorText) {
    const platform::ProcessResult r = platform::runProcess(program, args, kToolTimeoutMs);
    // Filled before the checks below, so the caller gets the text when the run failed too.
    if (errorText) *errorText = QString::fromLocal8Bit(r.standardError).trimmed();
    if (!r.started || !r.finished) return -1;
    return r.exitCode;
}

void EmptyFolder(QString& strFolder, bool bRemove) {
    if (strFolder.isEmpty()) return;
    const QFileInfo fi(strFolder);
    // A path that is itself a link is left alone; otherwise the folder it points to could be
    // emptied.
    if (!fi.isDir() || fi.isSymLink()) return;
    pw::DeleteFolderTree(strFolder, bRemove);
}

QString GetDrive(const QString& strDir) {
    // "C:\a" has its first backslash at position 3, so left(1) gives "C". "\\srv\x" has it at 1
    // and falls back to "C", as does a path with only "/".
    const int p = int(strDir.indexOf(QLatin1Char('\\'))) + 1;  // 1-based, 0 when none
    if (p >= 3) return strDir.left(p - 2);
    return QStringLiteral("C");
}

QString ShowFileDialog(bool bOpen, const QString& strDescription, const QString& strPattern) {
    const QString key = strPattern.compare(QLatin1String("*.eet"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("Last Command File")
                            : QStringLiteral("Last Script File");
    const QString section = QStringLiteral("General Settings");
    platform::FileDialogRequest req;
    req.title = bOpen ? QStringLiteral("Open") : QStringLiteral("Save As");
    req.filter = strDescription + QLatin1Char('|') + strPattern + QStringLiteral("|All Files|*.*");
    QString ext = strPattern;
    if (ext.startsWith(QLatin1String("*."))) ext = ext.mid(2);
    req.defaultExt = QLatin1Char('.') + ext;
    const QString last = platform::GetSetting(kTitle, section, key);
    if (!last.isEmpty()) {
        const QFileInfo fi(last);
        // The setting holds the whole path chosen last, normally a file, so its folder is where
        // the dialog starts.
        req.initialDir = fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath();
    }
    req.maxFileSize = 512;
    platform::FileDialogService& dlg = platform::fileDialogService();
    QString chosen = bOpen ? dlg.showOpen(req) : dlg.showSave(req);
    // Text from a NUL onward is dropped, so neither the setting nor the caller sees it.
    const int nul = int(chosen.indexOf(QChar(0)));
    if (nul >= 0) chosen.truncate(nul);
    // Leaving before SaveSetting keeps the remembered folder when nothing was chosen.
    if (chosen.trimmed().isEmpty()) return QString();
    platform::SaveSetting(kTitle, section, key, chosen);
    return chosen;
}

void CopyToByteArray(QByteArray& byArray, int lStartIndex, const QString& strSource) {
    if (lStartIndex < 0) return;
    const QByteArray bytes = platform::toWindows1252(strSource);
    // Three bytes at index 4 need a size of 7; a gap before them is filled with NULs, and a longer
    // array keeps its tail.
    if (byArray.size() < lStartIndex + bytes.size()) byArray.resize(lStartIndex + bytes.size(), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) byArray[lStartIndex + i] = bytes[i];
}

QString ByteArrayToString(const QByteArray& bytArray) {
    const qsizetype nul = bytArray.indexOf('\0');
    return platform::fromWindows1252(nul < 0 ? bytArray : bytArray.left(nul));
}

} // namespace flipbook
