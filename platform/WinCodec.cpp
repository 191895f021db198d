/*
 * Converts between UTF-16 text and Windows-1252 bytes, one code unit to one byte in both
 * directions. Outside 0x80..0x9F a byte and its character have the same number, so one table for
 * that range serves decoding by index and encoding by search. The encoder and the search for a
 * character without a byte both rely on windows1252Byte, so they agree on what fits.
 */
#include "platform/WinCodec.h"

namespace platform {
namespace {
// 0x80..0x9F; 0 marks the unassigned positions, which map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

int windows1252Byte(char16_t ch) {
    // U+0000 must leave here: in the loop it would equal a 0 marker and come back as 0x81.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == ch) return 0x80 + i;
        // U+0081 comes back as 0x81, but U+0080 ends in -1, because byte 0x80 belongs to U+20AC.
        if (kHigh[i] == 0 && ch == 0x80 + i) return ch;
    }
    return -1;
}

QString firstOutsideWindows1252(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (windows1252Byte(text.at(i).unicode()) >= 0) continue;
        // Half a pair without its partner is returned alone.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return QString();
}

QString codePointText(const QString& character) {
    if (character.isEmpty()) return QString();
    const bool pair = character.size() >= 2 && character.at(0).isHighSurrogate() && character.at(1).isLowSurrogate();
    const uint code = pair ? QChar::surrogateToUcs4(character.at(0), character.at(1)) : character.at(0).unicode();
    return QStringLiteral("U+") + QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

// Both directions write straight into a buffer of the final size: the log,
// the form sources and the C fragments of a generation pass through here.
QByteArray toWindows1252(const QString& text) {
    const qsizetype n = text.size();
    if (n == 0) return QByteArray();
    QByteArray out(n, Qt::Uninitialized);
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    char* o = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = in[i];
        if (ch < 0x80) {
            o[i] = char(ch);
        } else {
            const int b = windows1252Byte(ch);
            o[i] = char(b < 0 ? '?' : b);
        }
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes) {
    const qsizetype n = bytes.size();
    if (n == 0) return QString();
    QString out(n, Qt::Uninitialized);
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and miss the
    // table.
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    auto* o = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char b = in[i];
        o[i] = (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) ? kHigh[b - 0x80] : char16_t(b);
    }
    return out;
}

} // namespace platform
