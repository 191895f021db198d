#pragma once
// Byte-record builders of compiled forms and the designer's text encodings.
// Builders write little-endian at a position and return the next position.
#include "designer/shared/HuntERR31.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace pw {

// A text that AppendString or AppendBytes cut to fit its field: the field as
// the record builder names it ("" when it gives no name), the text's length
// (characters; UTF-8 bytes for AppendBytes) and the most its field holds of a
// cut text (the field's width less the terminating NUL).
struct TextCut {
    QString field;
    int length = 0;
    int limit = 0;
    bool utf8 = false;
};

// While one lives, the builders note on it every text they cut on its
// thread (on the innermost one where they nest), so that the generation can
// name each cut; the bytes written are the same with or without it.
class TextCutNotes {
public:
    TextCutNotes();
    ~TextCutNotes();
    TextCutNotes(const TextCutNotes&) = delete;
    TextCutNotes& operator=(const TextCutNotes&) = delete;
    // The cuts noted since the last call, in order.
    std::vector<TextCut> Take();
    // The innermost notes of this thread, or null.
    static TextCutNotes* Current();
    void Note(TextCut cut) { cuts_.push_back(std::move(cut)); }

private:
    TextCutNotes* outer_;
    std::vector<TextCut> cuts_;
};

// A text that a compiled record cannot hold as it stands: a NUL byte inside
// it would end the text there for the terminal. Raised by AppendString and
// AppendBytes before they write anything; the handler's BuildFRMRecord passes
// it on (traced) instead of reporting it, so that the form is not compiled.
class UnwritableCompiledText : public VbError {
public:
    using VbError::VbError;
};

int16_t AppendBoolean(QByteArray& byRecord, long long boolValue, int16_t iStartPosn);
int16_t AppendByte(QByteArray& byRecord, uint8_t byteValue, int16_t iStartPosn);
int16_t AppendInteger(QByteArray& byRecord, int16_t intValue, int16_t iStartPosn);
int16_t AppendLong(QByteArray& byRecord, int32_t longValue, int16_t iStartPosn);
// The length of a text in a field of one byte a character (AppendString):
// each 16-bit unit takes one byte, its low 8 bits, so a character beyond
// Latin-1 takes one byte too (only a character outside the basic plane,
// held as two surrogate units, takes two). What the field holds and cuts is
// measured by this, also by the dialogs that check such a text.
int OneByteTextLength(const QString& strValue);
// Fixed-width text field, one byte per code unit (its low 8 bits). A text
// longer than the field (OneByteTextLength) is cut so that the field ends in
// a NUL byte, and the cut is noted (TextCutNotes) under the name strField.
// A text whose written part would hold a NUL byte is refused
// (UnwritableCompiledText) and nothing is written.
int16_t AppendString(QByteArray& byRecord, const QString& strValue, int16_t iStartPosn, int16_t iMaxLen,
                     const char* strField = nullptr);
// Fixed-width field from bytes (UTF-8). A longer sequence is cut at a
// character boundary so that the field ends in a NUL byte, and the cut is
// noted as AppendString notes its. A NUL byte in the written part is
// refused as AppendString refuses it.
int16_t AppendBytes(QByteArray& byRecord, const QByteArray& baUTF8Sequence, int16_t iStartPosn, int16_t iMaxLen,
                    const char* strField = nullptr);

QByteArray CodePointToUTF8Bytes(long u);
QByteArray StringToUTF8Bytes(const QString& text);
// Shows "Field can only be <limit> UTF-8 bytes long!" when too long.
bool bValidateUTF8Length(const QString& text, int16_t limit);
// Each character stands for one byte (Windows-1252 code); lenient decoding.
QString UTF8BytesToString(const QString& text);
QString UTF8BytesToString(const QByteArray& bytes);
// Bytes through the code page, cut before the first NUL.
QString ByteArrayToString(const QByteArray& bytArray);
int32_t HexToLong(const QString& text);
void ColorToRGB(int32_t colour, int16_t& red, int16_t& green, int16_t& blue);
int16_t LabelAlignment(int32_t eJustification);
int32_t GetTextJustificationEnum(const QString& strTextJustification);
uint8_t GetFontAttribFlags(int32_t ctlType, int16_t iPropIndex);

} // namespace pw
