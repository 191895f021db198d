#pragma once
// A copy of one property record, whatever its type, for the designer's
// clipboard: taken from a type's property array and put back into a spare
// record of the same array, where a handler's CopyRecord can read it.
#include <any>
#include <cstdint>

namespace pw {

// A copy of record k of the type's property array (empty for an unknown
// type or a record that does not exist).
std::any CaptureRecord(int32_t ctlType, int16_t k);
// Puts a captured record into a free record of its array and returns that
// record's index (0 when the copy does not fit the type). The record is
// marked in use until FreeRecordCopy.
int16_t PlaceRecordCopy(int32_t ctlType, const std::any& record);
void FreeRecordCopy(int32_t ctlType, int16_t k);

} // namespace pw
