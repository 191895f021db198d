#include "designer/dialogs/DialogSupport.h"

#include "designer/shared/ErrorReport.h"
#include "platform/MessageService.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace pw {

void ShowFieldError(QWidget* dialog, const FieldError& failure) {
    platform::MsgBox(failure.message, platform::vbExclamation, kProgramTitle);
    if (!dialog) return;
    QWidget* field = dialog->findChild<QWidget*>(failure.field);
    if (!field) return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
}

} // namespace pw
