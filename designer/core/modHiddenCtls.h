#pragma once
// The hidden-controls list of the main window: one entry per control that is
// not visible on the canvas, text "ID=<ControlID>,NAME=<name>", item data the
// ControlArray slot. New entries go to the end.
#include <cstdint>

namespace pw {

// Adds the entry of a slot, or refreshes its text when it is listed already.
void AddHiddenCtlListItem(int16_t iCurrControlIndex, int32_t eCtlType = 0, int16_t iPropIndex = 0);
// Removes the entry of a slot when there is one.
void RemoveHiddenCtlListItem(int16_t iCurrControlIndex);

} // namespace pw
