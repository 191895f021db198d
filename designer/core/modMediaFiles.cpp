/*
 * Turns stored media names into native paths, tests them for existence and reports missing files.
 * MediaFileExists goes through ResolveMediaPath, so both treat quotes and relative names alike.
 * The data folder override and the playing flag are function statics shared by the whole process.
 */
#include "designer/core/modMediaFiles.h"
#include "designer/core/AppFiles.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/modSettings.h"
#include "platform/MessageService.h"
#include "platform/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pw {
namespace {
QString& dataFolderOverride() {
    // Empty means no override, so setting an empty folder brings the computed one back.
    static QString f;
    return f;
}
// "/x", "\\x" and "C:\x" name a file wherever the designer runs.
bool isAbsoluteStored(const QString& n) {
    const QString p = platform::toSlashes(n);
    // Two characters are enough for the drive form.
    return p.startsWith(QLatin1Char('/')) || (p.size() >= 2 && p[0].isLetter() && p[1] == QLatin1Char(':'));
}
} // namespace

QString ResolveMediaPath(const QString& name) {
    QString n = name;
    n.remove(QLatin1Char('"'));
    if (n.isEmpty()) return QString();
    const QString appl = CurrentApplFolder();
    if (appl.isEmpty() && !isAbsoluteStored(n)) return QString();
    return platform::resolveStoredPath(n, appl);
}

bool MediaFileExists(const QString& name) {
    const QString p = ResolveMediaPath(name);
    // A folder of that name does not count as a file.
    return !p.isEmpty() && QFileInfo(p).isFile();
}

void ReportMissingFile(const QString& text) {
    WriteLog(text, kTrue, -1, 255);  // bold, red
    DesignerState& s = g();
    if (s.glProcessingMode == 3) s.giGenerateErrorCount = CInt16(static_cast<long long>(s.giGenerateErrorCount) + 1);
    platform::MsgBox(text, platform::vbOKOnly | platform::vbExclamation, kProgramTitle);
}

QString ProgramDataFolder() {
    if (!dataFolderOverride().isEmpty()) return dataFolderOverride();
    // cleanPath folds the "..": /opt/app/bin gives /opt/app/share/panelwright.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/panelwright"));
}

void SetProgramDataFolder(const QString& folder) { dataFolderOverride() = folder; }

int16_t& gbVideoPlaying() {
    static int16_t b = 0;
    return b;
}

} // namespace pw
