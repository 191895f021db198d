#pragma once
// The compiled form (.FRM) frame: header, control records, font block,
// callback block and the 12-byte trailer.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace pw {

constexpr int kFrmHeaderSize = 35;
constexpr int kFrmTrailerSize = 12;
constexpr int kFrmBlockBufferSize = 2049;   // positions 0..2048
constexpr int kFrmRecordBufferSize = 4097;  // positions 0..4096

// Stores FF FF FF FF BE DE 76 02 00 00 00 00 at positions 0..11.
void SetFormTrailerSignature(QByteArray& trailer);

// Appends one callback block entry (ControlID, 2, event, length, name) and
// sets both position and result to the position after it.
void AppendCallbackRecord(QByteArray& buffer, int16_t ControlID, const QString& name, int16_t& position,
                          uint8_t event, int16_t& result);

// Appends one font block entry (ControlID, 1, length, name); returns the
// position after it.
int16_t AppendFontRecord(QByteArray& buffer, int16_t ControlID, const QString& fontName, int16_t position);

// The background name field: the value without folder (after the last "\",
// or the last "/" when there is no "\"), padded with blanks or cut to 32.
QByteArray FrmBackgroundName(const QString& backgroundValue);

// The 35-byte header: type byte, background name, control count.
QByteArray BuildFrmHeader(int32_t backgroundType, const QString& backgroundValue, int16_t numControls);

// The name stored in the font block for a registered font file: without its
// last four characters when it contains ".TTF" in any case.
QString FontBlockName(const QString& fontFileName);

} // namespace pw
