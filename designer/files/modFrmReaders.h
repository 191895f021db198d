#pragma once
// The readers of compiled control records: each takes the compiled form
// positioned behind a record's type byte, reads the rest of the record,
// appends one control line to the rebuilt source and updates the decompile
// state (DecompileState.h).
#include <QString>
#include <cstdint>

namespace pw {

class FrmInput;
class FrmRecord;

void ProcessLabelRecord(FrmInput& in);
void ProcessButtonRecord(FrmInput& in);
void ProcessImageRecord(FrmInput& in);
void ProcessLineRecord(FrmInput& in);
void ProcessBoxRecord(FrmInput& in);
void ProcessCheckBoxRecord(FrmInput& in);
// Type byte 7: a list box, or a text box when its option word has 0x4000.
void ProcessListBoxRecord(FrmInput& in);
void ProcessAnimateRecord(FrmInput& in);
void ProcessMarqueeRecord(FrmInput& in);
// Type byte 10, and type byte 7 with the text box bit: a text box line.
void ProcessTextBoxRecord(FrmInput& in);
void ProcessGroupBoxRecord(FrmInput& in);
void ProcessRadioButtonRecord(FrmInput& in);
void ProcessVideoRecord(FrmInput& in);
void ProcessEditFieldRecord(FrmInput& in);
void ProcessFnKeyBtnRecord(FrmInput& in);
void ProcessHardKeyPadRecord(FrmInput& in);

// The installed face whose font file is the table entry of the index (entry
// 0 for an index at or past the table's count); the default font when no
// face claims it. A negative index makes the form corrupt.
QString GetFontFromIndex(int16_t iFontIndex);
// Key name of a function-key button's key code ("F1", "0", "ENTER", "").
QString GetAssocFuncKeyString(int16_t iKeyCode);

// Reads the rest of a record of `length` bytes (type byte included).
FrmRecord ReadRecordBody(FrmInput& in, uint8_t typeByte, int length, const QString& typeName);
// "True" / "False".
QString TF(bool b);
// Joins source-line fields with the field separator.
QString JoinFields(const QStringList& fields);

} // namespace pw
