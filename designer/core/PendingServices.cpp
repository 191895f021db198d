#include "designer/core/PendingServices.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/ErrorReport.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace pw {
namespace {
struct PendingState {
    PendingSettings settings;
    QStringList log;
    QHash<QString, QString> fontFiles;
};
PendingState& ps() {
    static PendingState s;
    return s;
}
QString FontKey(const QString& face, uint8_t style) {
    return face + QLatin1Char('|') + QString::number(style & 3);
}
} // namespace

PendingSettings& pendingSettings() { return ps().settings; }

void ResetPendingServices() { ps() = PendingState{}; }

void WriteLog(const QString& strText, bool, int, int32_t) {
    try {
        ps().log.append(strText);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.WriteLog(strText)"), {strText}, ERR_RERAISE);
    }
}

const QStringList& PendingLogLines() { return ps().log; }

bool GetFontFileName(const QString& strFace, QString& strFileName, uint8_t style) {
    const auto it = ps().fontFiles.constFind(FontKey(strFace, style));
    if (it != ps().fontFiles.constEnd()) {
        strFileName = *it;
        return true;
    }
    QString name = strFace;
    if (style & 2) name += QStringLiteral(" Bold");
    if (style & 1) name += QStringLiteral(" Italic");
    strFileName = name;
    return true;
}

void SetPendingFontFile(const QString& strFace, uint8_t style, const QString& strFileName) {
    ps().fontFiles.insert(FontKey(strFace, style), strFileName);
}

} // namespace pw
