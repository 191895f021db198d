/*
 * Turns the text that archive tools print about members into separate fields and a description for
 * display. parseVerboseLine walks a tar line once from left to right with one position that its
 * two helpers move along, and what remains is the name. Links are cut off the name before its
 * escapes are undone. No state is kept between calls.
 */
#include "packager/engine/ArchiveListing.h"

#include <QByteArray>

namespace crateon {

// The last line gets no CR, so parseVerboseLine can append a CR and a shortcut line for symbolic
// links.
QString memberDescription(const QString& size, const QString& dateTime, const QString& mode,
                          const QString& ownerGroup) {
    QString d;
    d.reserve(96);
    d += QLatin1String(kSizeLabel) + size + QLatin1String(" bytes") + QChar(13);
    d += QLatin1String(kModifiedLabel) + dateTime + QChar(13);
    d += QLatin1String(kPermissionsLabel) + mode + QChar(13);
    d += QLatin1String(kOwnerGroupLabel) + ownerGroup;
    return d;
}

// Works on UTF-8 bytes because an octal escape stands for one byte, not one character: "\303\251"
// gives two bytes that only decode together, as "é". A lone backslash at the end and an unknown
// escape stay as they are.
QString unescapeTarName(QStringView text) {
    if (!text.contains(QLatin1Char('\\'))) return text.toString();
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c != '\\' || i + 1 >= in.size()) {
            out += c;
            continue;
        }
        const char e = in[++i];
        switch (e) {
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case '?': out += '?'; break;
        case ' ': out += ' '; break;
        default:
            if (e >= '0' && e <= '7') {
                int v = e - '0';
                int n = 1;
                // At most three digits belong to one escape: "\1012" gives 1, 8, then 65, which is
                // "A", and the "2" is copied as text.
                while (n < 3 && i + 1 < in.size() && in[i + 1] >= '0' && in[i + 1] <= '7') {
                    v = v * 8 + (in[++i] - '0');
                    ++n;
                }
                out += char(v);
            } else {
                out += '\\';
                out += e;
            }
        }
    }
    return QString::fromUtf8(out);
}

namespace {
// Moves p past the field starting at p (up to the next blank) and returns it.
QStringView field(QStringView line, qsizetype& p) {
    // At the end of the line this yields an empty view, so a short line leaves its later fields
    // empty.
    const qsizetype start = p;
    while (p < line.size() && line[p] != QLatin1Char(' ')) ++p;
    return line.mid(start, p - start);
}
void skipBlanks(QStringView line, qsizetype& p) {
    while (p < line.size() && line[p] == QLatin1Char(' ')) ++p;
}
} // namespace

ListedMember parseVerboseLine(QStringView line) {
    ListedMember m;
    qsizetype p = 0;
    const QStringView mode = field(line, p);
    skipBlanks(line, p);
    const QStringView owner = field(line, p);
    skipBlanks(line, p);
    const QStringView size = field(line, p);
    skipBlanks(line, p);
    // date and time: up to the second blank
    const qsizetype dStart = p;
    field(line, p);
    if (p < line.size()) {
        ++p;
        field(line, p);
    }
    const QStringView dateTime = line.mid(dStart, p - dStart);
    skipBlanks(line, p);
    const QStringView rawName = line.mid(p);

    m.mode = mode.toString();
    m.ownerGroup = owner.toString();
    m.size = size.toString();
    m.dateTime = dateTime.toString();
    m.description = memberDescription(m.size, m.dateTime, m.mode, m.ownerGroup);

    QStringView name = rawName;
    QStringView target;
    // An empty line has no mode character; the null QChar then matches neither link type.
    const QChar type = mode.isEmpty() ? QChar() : mode[0];
    if (type == QLatin1Char('l')) {
        const qsizetype at = name.indexOf(QLatin1String(" -> "));
        if (at >= 0) {
            // The 4 is the length of " -> ": in "./a -> b" the arrow is at 3, so the target starts
            // at 7.
            target = name.mid(at + 4);
            name = name.left(at);
            m.linkTarget = unescapeTarName(target);
            m.description += QChar(13) + QLatin1String(kShortcutLabel) + m.linkTarget;
        }
    } else if (type == QLatin1Char('h')) {
        const qsizetype at = name.indexOf(QLatin1String(" link to "));
        if (at >= 0) {
            m.hardLinkTarget = unescapeTarName(name.mid(at + 9));
            name = name.left(at);
        }
    }
    m.listedName = unescapeTarName(name);
    m.name = m.listedName;
    // Only the shown name loses the slash; listedName keeps it, so "./usr/" gives the name
    // "./usr".
    if (m.name.endsWith(QLatin1Char('/'))) {
        m.folder = true;
        m.name.chop(1);
    }
    return m;
}

QString packageSizeDescription(const QString& arOutput) {
    QString v = arOutput;
    v.remove(QLatin1Char('\n'));
    return QStringLiteral("Package Size: ") + v + QStringLiteral(" bytes");
}

} // namespace crateon
