#pragma once
// What every dialog window does with the outcome of its checks (see
// designer/core/DialogEdit.h).
#include "designer/core/DialogEdit.h"

class QWidget;

namespace pw {

// Shows the message (exclamation or stop icon, the program title unless the
// failure names another) and puts the focus on the dialog's control named by
// the failure, its text selected; a control that cannot take the focus (a
// disabled one) leaves the focus where it is.
void ShowFieldError(QWidget* dialog, const FieldError& failure);
// Shows the warnings of an outcome in order (a beep first where asked), then
// its refusal; true when the outcome lets OK go on.
bool ShowOutcome(QWidget* dialog, const DialogOutcome& outcome);

} // namespace pw
