/*
 * Small services around stored files: resolving names, logging, reporting missing files and
 * copying. Names are stripped of quotes and resolved first, and the file test and the copy work on
 * the resolved path. The log lines and the folder override are shared static state, and error
 * counts go to the designer's global state.
 */
#include "designer/core/MediaStandIns.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/ErrorReport.h"
#include "platform/MessageService.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pw::standin {
namespace {
QString& dataFolderOverride() {
    static QString f;
    return f;
}
} // namespace

QStringList& LogLines() {
    static QStringList lines;
    return lines;
}

void WriteLog(const QString& text, bool bBold, int32_t lColor) {
    Q_UNUSED(bBold);
    Q_UNUSED(lColor);
    LogLines().append(text);
}

QString ResolvePath(const QString& name) {
    QString n = name;
    n.remove(QLatin1Char('"'));
    if (n.isEmpty()) return QString();
    return platform::resolveStoredPath(n, QDir::currentPath());
}

bool FileExists(const QString& name) {
    const QString p = ResolvePath(name);
    return !p.isEmpty() && QFileInfo(p).isFile();
}

void ReportMissingFile(const QString& text) {
    WriteLog(text, true, 255);
    if (g().glProcessingMode == 3) g().giGenerateErrorCount = int16_t(g().giGenerateErrorCount + 1);
    platform::MsgBox(text, platform::vbOKOnly | platform::vbExclamation, kProgramTitle);
}

// A missing source is reported and nothing is copied. An empty destination folder means the
// current folder, and the copy keeps the source's file name.
void CopyFile(const QString& strDestFolderName, const QString& strFullSourceFileName) {
    const QString src = ResolvePath(strFullSourceFileName);
    if (src.isEmpty() || !QFileInfo(src).isFile()) {
        const QString text = QStringLiteral("File ") + strFullSourceFileName + QStringLiteral(" does not exist!");
        WriteLog(QStringLiteral("Generate - ") + text, true, 255);
        if (g().glProcessingMode == 3) g().giGenerateErrorCount = int16_t(g().giGenerateErrorCount + 1);
        platform::MsgBox(text, platform::vbOKOnly | platform::vbExclamation, kProgramTitle);
        return;
    }
    const QString destFolder = platform::toSlashes(strDestFolderName);
    const QString dest = QDir(destFolder.isEmpty() ? QDir::currentPath() : destFolder)
                             .filePath(QFileInfo(src).fileName());
    // Without this test, copying a file onto itself would delete it at the remove below and leave
    // nothing to copy. Case is ignored, so A.png and a.png in one folder count as the same file.
    if (QFileInfo(dest).absoluteFilePath().compare(QFileInfo(src).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        return;
    // QFile::copy does not overwrite, so an existing target has to go first.
    if (QFileInfo::exists(dest)) QFile::remove(dest);
    QFile::copy(src, dest);
}

QString ProgramDataFolder() {
    if (!dataFolderOverride().isEmpty()) return dataFolderOverride();
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/panelwright"));
}

void SetProgramDataFolder(const QString& folder) { dataFolderOverride() = folder; }

// Cuts at the last separator of either kind: "C:\apps\demo.x" gives "C:\apps", and a name without
// one gives an empty string.
QString GetApplPath() {
    const QString app = g().gApp.strAppFile;
    const qsizetype k = std::max(app.lastIndexOf(QLatin1Char('\\')), app.lastIndexOf(QLatin1Char('/')));
    return k < 0 ? QString() : app.left(k);
}

} // namespace pw::standin
