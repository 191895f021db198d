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

QString StripPathName(QString& strFileName) {
    const int p = std::max(strFileName.lastIndexOf(QLatin1Char('\\')), strFileName.lastIndexOf(QLatin1Char('/')));
    if (p < 0) return QString();
    const QString folder = strFileName.left(p);
    strFileName = strFileName.mid(p + 1);
    return folder;
}

QString GetFileName(const QString& strFileName) {
    int p = strFileName.lastIndexOf(QLatin1Char('\\'));
    if (p < 0) p = strFileName.lastIndexOf(QLatin1Char('/'));
    return strFileName.mid(p + 1);
}

void CopyFile(const QString& strDestFolderName, QString& strFullSourceFileName) {
    try {
        const QString asPassed = strFullSourceFileName;
        QString src = asPassed;
        src.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!src.contains(QLatin1Char('/'))) {
            src = QDir::current().absoluteFilePath(src);
            strFullSourceFileName = src;
        }
        QString destFolder = strDestFolderName;
        destFolder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString dest = QDir(destFolder).absoluteFilePath(GetFileName(src));
        if (!QFileInfo(src).isFile()) {
            DesignerState& s = g();
            if (s.glProcessingMode == 3) s.giGenerateErrorCount = CInt16(s.giGenerateErrorCount + 1);
            const QString msg = QStringLiteral("File ") + asPassed + QStringLiteral(" does not exist!");
            WriteLog(QStringLiteral("Generate - ") + msg, true, 0, 255);
            platform::MsgBox(msg, platform::vbExclamation, kProgramTitle);
            return;
        }
        if (QFileInfo(src).canonicalFilePath() == QFileInfo(dest).canonicalFilePath()) return;
        QFile in(src);
        if (!in.open(QIODevice::ReadOnly)) RaiseError(errPermissionDenied);
        QSaveFile out(dest);
        if (!out.open(QIODevice::WriteOnly)) RaiseError(errPathFileAccess);
        while (!in.atEnd()) {
            const QByteArray chunk = in.read(1 << 16);
            if (out.write(chunk) != chunk.size()) RaiseError(errDeviceIO);
        }
        if (!out.commit()) RaiseError(errDeviceIO);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.CopyFile(strDestFolderName,strFullSourceFileName)"),
                {strDestFolderName, strFullSourceFileName}, ERR_RERAISE);
    }
}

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
