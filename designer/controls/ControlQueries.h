#pragma once
// What the compiled form's font and callback blocks read from a control's
// property record: its font face and its callback function names.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw {

// True for the types whose compiled form carries a font block entry.
bool ControlHasFont(int32_t ctlType);
// The font face of record k of a type ("" for a type without a font).
QString ControlFontFace(int32_t ctlType, int16_t k);
// The callback function names of record k in event order (event number =
// position + 1); empty names stay in place. Empty list for types without.
QStringList ControlCallbackNames(int32_t ctlType, int16_t k);

} // namespace pw
