/*
 * Finds a font file by face and style in a process-wide table, and falls back to a name built from
 * both, so the lookup succeeds either way.
 */
#include "designer/core/PendingServices.h"

#include <QHash>

namespace pw {
namespace {
QHash<QString, QString>& fontFiles() {
    static QHash<QString, QString> t;
    return t;
}
QString FontKey(const QString& face, uint8_t style) {
    // Only the two low style bits enter the key, so styles 1 and 5 share an entry.
    return face + QLatin1Char('|') + QString::number(style & 3);
}
} // namespace

void ResetPendingServices() { fontFiles().clear(); }

bool GetFontFileName(const QString& strFace, QString& strFileName, uint8_t style) {
    const auto it = fontFiles().constFind(FontKey(strFace, style));
    if (it != fontFiles().constEnd()) {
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
    fontFiles().insert(FontKey(strFace, style), strFileName);
}

} // namespace pw
