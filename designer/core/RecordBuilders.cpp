/*
 * Writes typed fields into a byte array that the caller has already sized, converts text between
 * UTF-16, UTF-8 and Windows-1252 bytes, and turns colours, justifications and font attributes into
 * numbers. A record is built by chaining calls: the position one Append function returns is where
 * the next one starts. A field that does not fit raises before a byte of it is changed. The two
 * text writers first refuse text with an inner NUL, then cut what is too long and report the cut
 * to the innermost TextCutNotes of the thread, which has to exist before they run.
 */
#include "designer/core/RecordBuilders.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/modValidation.h"
#include "designer/shared/ErrorReport.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"

#include <algorithm>
#include <utility>

namespace pw {
namespace {

// Checks that n bytes fit at position p of the buffer.
void CheckRange(const QByteArray& buf, long long p, long long n) {
    // The array is never grown here, so a field past its end is an error. The sums are taken in
    // long long and cannot wrap as 16-bit positions would.
    if (p < 0 || n < 0 || p + n > buf.size()) RaiseError(errSubscript);
    // The next position is returned as int16_t, so a field may end at 32767 at most, even in a
    // larger array.
    if (p + n > 32767) RaiseError(errOverflow);
}

// Length of the longest prefix of at most maxLen bytes that does not end
// inside a UTF-8 sequence.
int Utf8CutLength(const QByteArray& bytes, int maxLen) {
    // For the bytes 61 C3 A9 and maxLen 2, the first byte left out is A9, a continuation byte, so
    // the cut steps back to C3 and the result is 1: the whole two-byte character goes.
    int n = std::min<int>(maxLen, int(bytes.size()));
    if (n >= bytes.size()) return n;
    // Step back over continuation bytes to the lead byte of the sequence
    // that the cut would split, and cut before it.
    int i = n;
    while (i > 0 && (static_cast<uint8_t>(bytes[i]) & 0xC0) == 0x80) --i;
    return i;
}

// Top of this thread's stack of notes, linked through outer_; null when none lives, and cuts then
// go unrecorded.
thread_local TextCutNotes* tlTextCutNotes = nullptr;

// Notes a cut on the thread's innermost notes, if any.
void NoteTextCut(const char* field, int length, int16_t iMaxLen, bool utf8) {
    // The limit is the field width less its NUL, with 0 as the floor for a field of no width. The
    // length is that of the whole text before the cut.
    if (TextCutNotes* notes = TextCutNotes::Current())
        notes->Note({field ? QString::fromLatin1(field) : QString(), length, std::max(0, iMaxLen - 1), utf8});
}

// Refuses a text whose first n units (as AppendString writes them, the low
// byte of each) hold a NUL byte.
// `oneByte`: the text is written a byte a character (its low byte), so any
// character whose low byte is 0 ends it; else (UTF-8) only U+0000 does.
void RefuseCompiledTextEnd(const QString& text, qsizetype n, const char* field, bool oneByte = true) {
    // With one byte a character, U+0100 is refused as well as U+0000, because its low byte is 0.
    // In UTF-8 it becomes C4 80 and passes.
    for (qsizetype i = 0; i < n && i < text.size(); ++i)
        if (oneByte ? (text.at(i).unicode() & 0xFF) == 0 : text.at(i).unicode() == 0)
            throw UnwritableCompiledText(errInvalidCall,
                                         QStringLiteral("Invalid procedure call or argument: cannot write ") +
                                             (field ? QString::fromLatin1(field) : QStringLiteral("a text")) +
                                             QStringLiteral(" into a compiled record (") +
                                             CompiledTextEndProblem(text, i) + QLatin1Char(')'));
}

} // namespace

TextCutNotes::TextCutNotes() : outer_(tlTextCutNotes) { tlTextCutNotes = this; }

// Restores the notes that were current at construction, so nested objects must be destroyed in
// reverse order and on the thread that made them.
TextCutNotes::~TextCutNotes() { tlTextCutNotes = outer_; }

// Leaves an empty list behind, so a cut is handed out once.
std::vector<TextCut> TextCutNotes::Take() { return std::exchange(cuts_, {}); }

TextCutNotes* TextCutNotes::Current() { return tlTextCutNotes; }

int16_t AppendBoolean(QByteArray& byRecord, long long boolValue, int16_t iStartPosn) {
    try {
        CheckRange(byRecord, iStartPosn, 1);
        // Any nonzero value is stored as 1, so -1 and 1 give the same byte.
        byRecord[iStartPosn] = char(boolValue != 0 ? 1 : 0);
        return int16_t(iStartPosn + 1);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.AppendBoolean(byRecord,boolValue,iStartPosn)"),
                {ErrValue::array(), boolValue != 0, iStartPosn}, ERR_RERAISE);
    }
    // Reached only if ErrorIn returns; the position is then unchanged.
    return iStartPosn;
}

int16_t AppendByte(QByteArray& byRecord, uint8_t byteValue, int16_t iStartPosn) {
    try {
        CheckRange(byRecord, iStartPosn, 1);
        byRecord[iStartPosn] = char(byteValue);
        return int16_t(iStartPosn + 1);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.AppendByte(byRecord,byteValue,iStartPosn)"),
                {ErrValue::array(), byteValue, iStartPosn}, ERR_RERAISE);
    }
    return iStartPosn;
}

int16_t AppendInteger(QByteArray& byRecord, int16_t intValue, int16_t iStartPosn) {
    try {
        CheckRange(byRecord, iStartPosn, 2);
        // Going through the unsigned type keeps the bit pattern of negative values: -2 is FFFE and
        // is written as FE FF.
        const auto u = static_cast<uint16_t>(intValue);
        byRecord[iStartPosn] = char(u & 0xFF);
        byRecord[iStartPosn + 1] = char(u >> 8);
        return int16_t(iStartPosn + 2);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.AppendInteger(byRecord,intValue,iStartPosn)"),
                {ErrValue::array(), intValue, iStartPosn}, ERR_RERAISE);
    }
    return iStartPosn;
}

int16_t AppendLong(QByteArray& byRecord, int32_t longValue, int16_t iStartPosn) {
    try {
        CheckRange(byRecord, iStartPosn, 4);
        const auto u = static_cast<uint32_t>(longValue);
        for (int i = 0; i < 4; ++i) byRecord[iStartPosn + i] = char((u >> (8 * i)) & 0xFF);
        return int16_t(iStartPosn + 4);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.AppendLong(byRecord,longValue,iStartPosn)"),
                {ErrValue::array(), longValue, iStartPosn}, ERR_RERAISE);
    }
    return iStartPosn;
}

int OneByteTextLength(const QString& strValue) { return int(strValue.size()); }

int16_t AppendString(QByteArray& byRecord, const QString& strValue, int16_t iStartPosn, int16_t iMaxLen,
                     const char* strField) {
    {
        const int length = OneByteTextLength(strValue);
        // Stands outside the try so that the refusal keeps its own exception type and does not
        // pass through ErrorIn here. Only the part to be written is checked, so a NUL in the
        // cut-off tail does no harm.
        RefuseCompiledTextEnd(strValue, length > iMaxLen ? std::max(0, iMaxLen - 1) : length, strField);
    }
    try {
        CheckRange(byRecord, iStartPosn, iMaxLen);
        const int length = OneByteTextLength(strValue);
        int n = length;
        // A text exactly as long as the field is kept whole and has no NUL after it. With a width
        // of 10, 10 characters are all written, while 11 are cut to 9 and a NUL.
        if (n > iMaxLen) {
            n = std::max(0, iMaxLen - 1); // keep the terminating NUL
            NoteTextCut(strField, length, iMaxLen, false);
        }
        for (int i = 0; i < n; ++i) byRecord[iStartPosn + i] = char(strValue[i].unicode() & 0xFF);
        // Clears the rest of the field, so that no earlier content of the array shows behind the
        // text.
        for (int i = n; i < iMaxLen; ++i) byRecord[iStartPosn + i] = '\0';
        return int16_t(iStartPosn + iMaxLen);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.AppendString(byRecord,strValue,iStartPosn,iMaxLen)"),
                {ErrValue::array(), strValue, iStartPosn, iMaxLen}, ERR_RERAISE);
    }
    return iStartPosn;
}

int16_t AppendBytes(QByteArray& byRecord, const QByteArray& baUTF8Sequence, int16_t iStartPosn, int16_t iMaxLen,
                    const char* strField) {
    {
        const int size = int(baUTF8Sequence.size());
        // Must give the same length as the cut in the writing part below, or the check would cover
        // other bytes than those stored.
        const int written = size > iMaxLen ? Utf8CutLength(baUTF8Sequence, std::max(0, iMaxLen - 1)) : size;
        if (baUTF8Sequence.left(written).contains('\0')) {
            // Only U+0000 gives a NUL byte in UTF-8.
            const QString text = QString::fromUtf8(baUTF8Sequence.left(written));
            RefuseCompiledTextEnd(text, text.size(), strField, false);
        }
    }
    try {
        CheckRange(byRecord, iStartPosn, iMaxLen);
        int n = int(baUTF8Sequence.size());
        if (n > iMaxLen) {
            n = Utf8CutLength(baUTF8Sequence, std::max(0, iMaxLen - 1));
            NoteTextCut(strField, int(baUTF8Sequence.size()), iMaxLen, true);
        }
        for (int i = 0; i < n; ++i) byRecord[iStartPosn + i] = baUTF8Sequence[i];
        for (int i = n; i < iMaxLen; ++i) byRecord[iStartPosn + i] = '\0';
        return int16_t(iStartPosn + iMaxLen);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.AppendBytes(byRecord,baUTF8Sequence,iStartPosn,iMaxLen)"),
                {ErrValue::array(), ErrValue::array(), iStartPosn, iMaxLen}, ERR_RERAISE);
    }
    return iStartPosn;
}

QByteArray CodePointToUTF8Bytes(long u) {
    // Takes one 16-bit unit at most, so three bytes are enough. U+20AC (8364) gives 224+2, 128+2
    // and 128+44, that is E2 82 AC.
    if (u < 0 || u > 65535) RaiseError(errInvalidCall);
    QByteArray out;
    if (u < 0x80) {
        out.append(char(u));
    } else if (u < 0x800) {
        out.append(char(192 + ((u / 64) & 31)));
        out.append(char(128 + (u & 63)));
    } else {
        out.append(char(224 + ((u / 4096) & 15)));
        out.append(char(128 + ((u / 64) & 63)));
        out.append(char(128 + (u & 63)));
    }
    return out;
}

QByteArray StringToUTF8Bytes(const QString& text) {
    QByteArray out;
    out.reserve(text.size() * 3);
    // Works unit by unit: a character held as two surrogates becomes two three-byte sequences, six
    // bytes, which UTF8BytesToString turns back into the same pair.
    for (QChar c : text) out.append(CodePointToUTF8Bytes(c.unicode()));
    return out;
}

bool bValidateUTF8Length(const QString& text, int16_t limit) {
    try {
        const long long n = StringToUTF8Bytes(text).size();
        // Measures with the encoder above; a text of exactly limit bytes passes.
        if (n > limit) {
            platform::MsgBox(QStringLiteral("Field can only be ") + QString::number(limit) +
                                 QStringLiteral(" UTF-8 bytes long!\r\nPlease try again."),
                             platform::vbExclamation, kProgramTitle);
            return false;
        }
    } catch (...) {
    }
    return true;
}

QString UTF8BytesToString(const QByteArray& bytes) {
    QString out;
    const int len = int(bytes.size());
    auto at = [&](int i) -> unsigned {
        // A sequence broken off by the end of the input raises here instead of reading past the
        // array.
        if (i >= len) RaiseError(errInvalidCall);
        return static_cast<uint8_t>(bytes[i]);
    };
    int i = 0;
    while (i < len) {
        const unsigned b = at(i);
        if (b <= 127) {
            out.append(QChar(char16_t(b)));
            // Bit 32 of the lead byte tells a two-byte from a three-byte sequence. C3 A9 gives
            // 3*64+41 = 233, é.
            i += 1;
        } else if ((b & 32) == 0) {
            const unsigned c = at(i + 1);
            out.append(QChar(char16_t(((b & 31) * 64) + (c & 63))));
            i += 2;
        } else {
            const unsigned c = at(i + 1), d = at(i + 2);
            out.append(QChar(char16_t(((b & 15) * 4096) + ((c & 63) * 64) + (d & 63))));
            i += 3;
        }
    }
    return out;
}

QString UTF8BytesToString(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        int b = platform::windows1252Byte(c.unicode());
        // A character the code page lacks becomes a question mark, so each character still yields
        // one byte. The text "Ã©" becomes C3 A9 and is decoded to "é".
        bytes.append(char(b < 0 ? '?' : b));
    }
    return UTF8BytesToString(bytes);
}

QString ByteArrayToString(const QByteArray& bytArray) {
    try {
        const int nul = int(bytArray.indexOf('\0'));
        return platform::fromWindows1252(nul < 0 ? bytArray : bytArray.left(nul));
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.ByteArrayToString(bytArray)"), {ErrValue::array()}, ERR_RERAISE);
    }
    return QString();
}

int32_t HexToLong(const QString& text) {
    uint64_t v = 0;
    int digits = 0;
    for (QChar c : text) {
        int d;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) d = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) d = c.unicode() - 'A' + 10;
        else break;
        v = v * 16 + uint64_t(d);
        // Leading zeros may exceed eight digits, as only the value counts. Raising as soon as it
        // passes 32 bits also keeps v from overflowing.
        if (++digits > 8 && v > 0xFFFFFFFFull) RaiseError(errOverflow);
    }
    // Values from 80000000 up come out negative: "FFFFFFFF" gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

void ColorToRGB(int32_t colour, int16_t& red, int16_t& green, int16_t& blue) {
    const auto u = static_cast<uint32_t>(colour);
    // Red is the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
    // 255.
    red = int16_t(u & 255);
    green = int16_t((u >> 8) & 255);
    blue = int16_t((u >> 16) & 255);
}

// Takes the numbers of GetTextJustificationEnum, where centre is 1 and right is 2, and swaps them,
// as the label counts right as 1 and centre as 2. Other values mean left.
int16_t LabelAlignment(int32_t eJustification) {
    switch (eJustification) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
    }
}

int32_t GetTextJustificationEnum(const QString& strTextJustification) {
    // Case does not matter, and unknown or empty text counts as left, 0.
    const QString t = strTextJustification.toUpper();
    if (t == QLatin1String("CENTER")) return 1;
    if (t == QLatin1String("RIGHT")) return 2;
    return 0;
}

uint8_t GetFontAttribFlags(int32_t ctlType, int16_t iPropIndex) {
    // Control types whose record has no bBold field return 0 before any record is visited.
    if (!PropsRecordHas(ctlType, [](const auto* r) {
            return requires { r->bBold; };
        }))
        return 0;
    return VisitPropsRecord(ctlType, iPropIndex, [](const auto& r) -> uint8_t {
        // The test is repeated at compile time because the lambda must also compile for records
        // without the font fields. Bold and underline together give 2+4 = 6.
        if constexpr (requires { r.bBold; })
            return uint8_t((r.bItalic ? 1 : 0) + (r.bBold ? 2 : 0) + (r.bUnderline ? 4 : 0));
        else return 0;
    });
}

} // namespace pw
