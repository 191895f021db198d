/*
 * Builds the name box's text, mask and tag from the form name plus type prefix, with the prefix
 * escaped as mask literals.
 */
#include "designer/core/NameMask.h"

#include "designer/core/DesignerTables.h"

namespace pw {

QString AddBackSlashPrefix(const QString& str) {
    QString out;
    out.reserve(str.size() * 2);
    for (const QChar c : str) {
        out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

MaskedName SetEditMask(const QString& currentText, const QString& strControlPrefix) {
    const QString prefix = GetCurrentFormName() + strControlPrefix;
    const qsizetype n = prefix.size();
    MaskedName m;
    // The old text's first n characters are replaced unread, whatever they hold.
    m.text = prefix + currentText.mid(n);
    m.mask = AddBackSlashPrefix(prefix) + QLatin1Char('>') + QString(std::max<qsizetype>(0, 32 - n), QLatin1Char('&'));
    m.tag = AddBackSlashPrefix(prefix);
    return m;
}

} // namespace pw
