#include "designer/dialogs/DialogSupport.h"

#include "designer/core/modPlacement.h"
#include "designer/shared/ErrorReport.h"
#include "platform/MessageService.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace pw {

void ShowFieldError(QWidget* dialog, const FieldError& failure) {
    platform::MsgBox(failure.message, failure.stopIcon ? platform::vbCritical : platform::vbExclamation,
                     failure.title.isEmpty() ? kProgramTitle : failure.title);
    if (!dialog || failure.field.isEmpty()) return;
    QWidget* field = dialog->findChild<QWidget*>(failure.field);
    if (!field || !field->isEnabled()) return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
}

bool ShowOutcome(QWidget* dialog, const DialogOutcome& outcome) {
    for (const DialogWarning& w : outcome.warnings) {
        if (w.beep) Beep();
        platform::MsgBox(w.message, platform::vbExclamation, kProgramTitle);
    }
    if (outcome.refusal) ShowFieldError(dialog, *outcome.refusal);
    return outcome.Accepted();
}

} // namespace pw
