/*
 * Puts position prefixes on frame names, takes them off again and reads the list an unpack leaves.
 * StagedFrameName strips an old prefix through FrameNameOf before adding the new one, so repeated
 * saves do not pile prefixes up. OpenedEntryText is stricter and strips only the prefix that fits
 * the entry's own place. Both take their digit count from PrefixWidth, so save and open must pass
 * the same frame count to agree.
 */
#include "animation_editor/FrameNames.h"

#include "designer/shared/EetReader.h"
#include "designer/shared/cGdiPlus.h"
#include "designer/shared/modPaths.h"
#include "designer/shared/modStringSortRoutines.h"
#include "platform/WinCodec.h"

#include <QRegularExpression>

namespace flipbook {

bool IsNumericText(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty()) return false;
    static const QRegularExpression hexOct(QStringLiteral("^&([Hh][0-9A-Fa-f]+|[Oo][0-7]+)$"));
    if (hexOct.match(t).hasMatch()) return true;
    // Accepts "1.", ".5", "+ 7" and "1D5"; a lone "." or "," fails because each form needs a
    // digit.
    static const QRegularExpression num(
        QStringLiteral("^[+-]?\\s*(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)([EeDd][+-]?\\d+)?$"));
    return num.match(t).hasMatch();
}

int PrefixWidth(int count) { return count >= 1000 ? 4 : 3; }

QString FrameNameOf(const QString& framePath) {
    QString s = framePath;
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    s.replace(QStringLiteral("//"), QStringLiteral("\\"));
    QString name = pw::GetFileName(s);
    // The three characters need only read as a number, so "-12_a.png" gives "a.png" just as
    // "012_a.png" does.
    if (name.size() >= 4 && name[3] == QLatin1Char('_') && IsNumericText(name.left(3)))
        return name.mid(4);
    if (name.size() >= 5 && name[4] == QLatin1Char('_')) {
        bool digits = true;
        // isDigit also accepts digits of other scripts; the limit of 128 leaves just 0 to 9.
        for (int k = 0; k < 4; ++k) digits = digits && name[k].isDigit() && name[k].unicode() < 128;
        if (digits) return name.mid(5);
    }
    return name;
}

bool bConvertsToPng(const QString& e) {
    return e == QLatin1String("GIF") || e == QLatin1String("BMP") || e == QLatin1String("TIF") ||
           e == QLatin1String("TIFF") || e == QLatin1String("ICO") || e == QLatin1String("CUR");
}

QString StagedFrameName(const QString& framePath, int position, int count) {
    QString name = QString::number(position).rightJustified(PrefixWidth(count), QLatin1Char('0')) +
                   QLatin1Char('_') + FrameNameOf(framePath);
    const QString ext = pw::FileExtensionOf(framePath).toUpper();
    // Cutting the extension's length keeps the dot: "walk.gif" at position 7 of 20 becomes
    // "007_walk.png".
    if (bConvertsToPng(ext)) name = name.left(name.size() - ext.size()) + QStringLiteral("png");
    return name;
}

QString OpenedEntryText(const QString& fileName, int index, int count) {
    const QString name = pw::GetFileName(fileName);
    const int width = PrefixWidth(count);
    const QString prefix = QString::number(index + 1).rightJustified(width, QLatin1Char('0')) + QLatin1Char('_');
    // At index 4 of 1,200 the prefix is "0005_"; a file named "0006_a.png" keeps its full name
    // there.
    return name.startsWith(prefix) ? name.mid(prefix.size()) : name;
}

bool ParseEetList(const QString& text, QStringList* names, QString* badLine) {
    static const QString kMarker = QStringLiteral("exported: ");
    names->clear();
    // A closing line break yields an empty last piece, which lacks the marker and so ends the loop
    // normally.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.contains(kMarker, Qt::CaseInsensitive)) break;
        QString s = line;
        s.remove(kMarker, Qt::CaseInsensitive);
        s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        s.replace(QStringLiteral("\\/"), QStringLiteral("\\"));
        s = s.trimmed();
        // The folder is compared with letter case; any other folder stays in s and is left for the
        // name check to judge.
        if (pw::GetPathName(s) + QLatin1Char('\\') == QLatin1String("\\TEMP\\EET\\"))
            s = s.mid(s.lastIndexOf(QLatin1Char('\\')) + 1);
        if (!pw::bIsSafeEetName(s)) {
            if (badLine) *badLine = line;
            // Names already gathered are dropped, so a caller never works with half a list.
            names->clear();
            return false;
        }
        names->append(s);
    }
    return true;
}

QString EetNameProblem(const QString& name) {
    const QString bad = platform::firstOutsideWindows1252(name);
    if (bad.isEmpty()) return QString();
    return QLatin1Char('"') + name + QStringLiteral("\" holds \"") + bad + QStringLiteral("\" (") +
           platform::codePointText(bad) +
           QStringLiteral("), which the names in an Eet file cannot hold: they are written in Windows-1252.");
}

void SortFrameNames(QStringList& names) {
    if (names.size() > 1) pw::SortStringArray(names, true, true);
}

} // namespace flipbook
