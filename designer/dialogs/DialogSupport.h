#pragma once
// What every dialog window does with the outcome of its checks (see
// designer/core/DialogEdit.h).
#include "designer/core/DialogEdit.h"

#include <QString>

class QKeyEvent;
class QLineEdit;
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
// A key pressed with Ctrl, or with Ctrl and Shift, is a shortcut (select
// all, copy, cut, paste, undo): it types nothing, whatever text the event
// carries, so no typing filter counts it as typed.
bool IsShortcutKey(const QKeyEvent* key);
// The maximum lengths that a dialog's .ui gives its text fields are typing
// limits, not limits of what the fields show: a stored or computed value is
// shown whole (and so checked and written back whole), however long. Moves
// the maximum length of every line edit of the dialog (those without an input
// mask) into a key filter: a typed character, or a pasted text, that would
// make the text longer than the limit is refused (a paste is cut to what
// fits). Deleting always works. An editable combo box's editor is limited
// the same way by its maximum length; its keys are met where they arrive, at
// the combo box. Called before the dialog fills its fields.
void KeepTypingLimits(QWidget* dialog);
// The common Open dialog (the file dialog service) with an empty file name:
// the chosen full path, "" when cancelled.
QString ChooseFileToOpen(const QString& title, const QString& filter, const QString& defaultExt);

} // namespace pw
