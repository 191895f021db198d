/*
 * Checks a typed Eet file name and joins it to a folder, working on the text alone without looking
 * at the disk.
 */
#include "animation_editor/FileInfoModel.h"

namespace flipbook {

QString InvalidFileNameMessage() {
    return QStringLiteral("Invalid file name.\r\nFile name should be a valid filename with a maximum of 8 "
                          "characters and optionally have a .eet extension.");
}

namespace {
qsizetype lastSep(const QString& s) {
    return std::max(s.lastIndexOf(QLatin1Char('\\')), s.lastIndexOf(QLatin1Char('/')));
}
} // namespace

bool bIsValidEetFileName(const QString& strName) {
    const QString part = strName.mid(lastSep(strName) + 1);
    // Splitting at the first dot makes "walk.v2.eet" fail, as its extension is then "v2.eet",
    // while "walk." passes with an empty one.
    const qsizetype dot = part.indexOf(QLatin1Char('.'));
    const QString ext = dot < 0 ? QString() : part.mid(dot + 1);
    const QString stem = dot < 0 ? part : part.left(dot);
    if (!ext.isEmpty() && ext.compare(QLatin1String("eet"), Qt::CaseInsensitive) != 0) return false;
    return stem.size() <= 8;
}

QString EetFilePathOf(const QString& strName, const QString& strFolder) {
    if (lastSep(strName) >= 0) return strName;
    // A folder that holds both separators is joined with "/".
    const bool windows = strFolder.contains(QLatin1Char('\\')) && !strFolder.contains(QLatin1Char('/'));
    return strFolder + (windows ? QLatin1Char('\\') : QLatin1Char('/')) + strName;
}

} // namespace flipbook
