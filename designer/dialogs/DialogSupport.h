#pragma once
// What every dialog window does with a failed check (see
// designer/core/DialogEdit.h).
#include "designer/core/DialogEdit.h"

class QWidget;

namespace pw {

// Shows the message (exclamation icon, the program title) and puts the focus
// on the dialog's control named by the failure, its text selected.
void ShowFieldError(QWidget* dialog, const FieldError& failure);

} // namespace pw
