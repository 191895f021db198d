#include "designer/files/DecompileState.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/modSettings.h"
#include "designer/core/modValidation.h"
#include "designer/shared/HuntERR31.h"
#include "platform/WinCodec.h"

#include <algorithm>

namespace pw {

namespace {

// True when the bytes form UTF-8 as the record builders write it: single
// bytes, and two- and three-byte sequences with their continuation bytes.
bool IsUtf8Sequence(const QByteArray& bytes) {
    // The lead byte tells how many continuation bytes follow. C3 A9 passes as one two-byte
    // character, while a lone E9 announces two more bytes and fails. Plain ASCII and empty input
    // pass; four-byte sequences are refused.
    const int n = int(bytes.size());
    for (int i = 0; i < n;) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        int follow;
        if (b < 0x80) follow = 0;
        else if ((b & 0xE0) == 0xC0) follow = 1;
        else if ((b & 0xF0) == 0xE0) follow = 2;
        else return false;
        if (i + follow >= n && follow > 0) return false;
        for (int k = 1; k <= follow; ++k)
            if ((static_cast<uint8_t>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += 1 + follow;
    }
    return true;
}

// A text that cannot stand in one field of a source line.
bool BreaksSourceLine(const QString& text) {
    for (QChar c : text)
        if (pw::BreaksSourceLine(c)) return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Reading compiled bytes.

QByteArray FrmInput::Take(int n, const QString& what) {
    // Comparing n with what remains, instead of adding it to the position, cannot overflow for a
    // huge n.
    if (n < 0 || n > Remaining())
        RaiseError(errInputPastEnd, QStringLiteral("The file ends inside ") + what + QLatin1Char('.'));
    QByteArray out = data_.mid(pos_, n);
    pos_ += n;
    return out;
}

QByteArray FrmInput::Peek(int n, const QString& what) const {
    if (n < 0 || n > Remaining())
        RaiseError(errInputPastEnd, QStringLiteral("The file ends inside ") + what + QLatin1Char('.'));
    return data_.mid(pos_, n);
}

uint8_t FrmInput::TakeByte(const QString& what) { return static_cast<uint8_t>(Take(1, what)[0]); }

int16_t FrmInput::TakeInt16(const QString& what) {
    const QByteArray b = Take(2, what);
    // Low byte first: 34 12 gives 4660, and FF FF gives -1. The casts to unsigned keep a byte
    // above 7F from spreading its sign into the high half.
    return int16_t(uint16_t(uint8_t(b[0])) | uint16_t(uint8_t(b[1])) << 8);
}

// Each field getter comes through here before touching the body. With a body of 10 bytes, a
// two-byte field may start at offset 9 (8 + 2 = 10) but not at 10.
void FrmRecord::Check(int off, int width) const {
    // Offsets count the type byte as 0; the body starts at offset 1.
    if (off < 1 || width < 0 || off - 1 + width > body_.size())
        RaiseError(errSubscript, QStringLiteral("Field outside ") + what_);
}

uint8_t FrmRecord::Byte(int off) const {
    Check(off, 1);
    return static_cast<uint8_t>(body_[off - 1]);
}

int16_t FrmRecord::Int16(int off) const {
    Check(off, 2);
    return int16_t(uint16_t(Byte(off)) | uint16_t(Byte(off + 1)) << 8);
}

int32_t FrmRecord::Int32(int off) const {
    Check(off, 4);
    uint32_t v = 0;
    // Runs from the highest byte down, as the lowest is stored first.
    for (int k = 3; k >= 0; --k) v = (v << 8) | Byte(off + k);
    return int32_t(v);
}

QByteArray FrmRecord::Bytes(int off, int width) const {
    Check(off, width);
    return body_.mid(off - 1, width);
}

QString FrmRecord::FullText(int off, int width, const QString& field) const {
    const QString text = ByteArrayToString(Bytes(off, width));
    if (BreaksSourceLine(text))
        RaiseCorruptForm(QStringLiteral("The %1 of %2 holds a line end or a field separator.").arg(field, what_));
    return text;
}

QString FrmRecord::Text(int off, int width, const QString& field) const {
    // The NUL must lie within the field's own width; one in a following field does not count.
    if (!Bytes(off, width).contains('\0'))
        RaiseCorruptForm(QStringLiteral("The %1 of %2 has no terminating NUL.").arg(field, what_));
    return FullText(off, width, field);
}

QString FrmRecord::Caption(int off, int width, const QString& field) const {
    const QString text = Text(off, width, field);
    QByteArray raw = Bytes(off, width);
    // Text has already refused a field without NUL, so the index is never -1 here.
    raw.truncate(raw.indexOf('\0'));
    if (!IsUtf8Sequence(raw)) return text;   // written one byte per character
    const QString decoded = UTF8BytesToString(raw);
    // The earlier check saw the code page reading; decoding gives other characters, so the result
    // is checked again.
    if (BreaksSourceLine(decoded))
        RaiseCorruptForm(QStringLiteral("The %1 of %2 holds a line end or a field separator.").arg(field, what_));
    // The source is written in Windows-1252: a character it has no byte for
    // is reported, never written as "?".
    if (const QString problem = Windows1252Problem(decoded); !problem.isEmpty())
        RaiseCorruptForm(QStringLiteral("The %1 of %2 cannot be written into a form source. ").arg(field, what_) +
                         problem);
    return decoded;
}

QString DecodeUtf8Text(const QString& codePageText) {
    // Turns the characters back into their bytes first: "Ã©" becomes C3 A9, which is UTF-8 for
    // "é".
    const QByteArray raw = platform::toWindows1252(codePageText);
    return IsUtf8Sequence(raw) ? UTF8BytesToString(raw) : codePageText;
}

void DecompileLog(const QString& strText, bool bBold, int32_t lColour) {
    WriteLog(strText, bBold ? kTrue : kFalse, -1, lColour);
}

void RaiseCorruptForm(const QString& description) { RaiseError(errBadRecordLength, description); }

// ---------------------------------------------------------------------------
// State.

DecompileState& decompileState() {
    static DecompileState s;
    return s;
}

// The chosen files, font table and count, form name, output folder and installed-face cache are
// left alone, so they carry over from form to form.
void ResetDecompileFormState() {
    DecompileState& s = decompileState();
    s.controlNumber = 1;
    s.nLabel = s.nButton = s.nImage = s.nLine = s.nBox = s.nCheckBox = s.nListBox = s.nAnimate = s.nMarquee =
        s.nTextBox = s.nRadioButton = s.nVideo = s.nEditField = s.nFnKeyBtn = s.nGroupBox = 1;
    s.callbackCounter = 1;
    s.giFRM_MaxX = s.giFRM_MaxY = 0;
    s.sourceLines.clear();
    s.mhsFiles.clear();
    s.recordNumber = 0;
}

QString NullTermBytesToString(const QByteArray& bytes) {
    const int nul = int(bytes.indexOf('\0'));
    if (nul >= 0) return platform::fromWindows1252(bytes.left(nul));
    // Without a NUL the last byte is dropped: "ABC" gives "AB". The lower bound of 0 keeps an
    // empty field from asking for -1 bytes.
    return platform::fromWindows1252(bytes.left(std::max<qsizetype>(0, bytes.size() - 1)));
}

void SetMaxXY(int32_t iLeft, int32_t iTop, int32_t iWidth, int32_t iHeight) {
    DecompileState& s = decompileState();
    // The extent only grows: a control at left 10 with width 100 raises it to 110 unless it is
    // already larger. As the reset starts it at 0, edges at negative positions leave it there.
    s.giFRM_MaxX = std::max(s.giFRM_MaxX, iLeft + iWidth);
    s.giFRM_MaxY = std::max(s.giFRM_MaxY, iTop + iHeight);
}

} // namespace pw
