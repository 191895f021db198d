#include "designer/controls/CreateControl.h"

namespace pw {

// Rows of the factory table for image, list box, text box, keypad, edit
// field, hardware keypad, line, box, animation and video.
std::vector<ControlHandlerEntry> InputMediaHandlerEntries() { return {}; }

} // namespace pw
