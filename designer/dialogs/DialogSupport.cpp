#include "designer/dialogs/DialogSupport.h"

#include "designer/core/AppFiles.h"
#include "designer/core/modPlacement.h"
#include "designer/core/modSettings.h"
#include "designer/shared/ErrorReport.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace pw {

void ShowFieldError(QWidget* dialog, const FieldError& failure) {
    if (failure.logged) WriteLog(failure.message, kTrue, -1, 255);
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

void LockCallbackFields(QLineEdit* txtCallbackFunction, QLineEdit* txtHotSpotID, QLineEdit* txtCallbackIndex) {
    for (QLineEdit* f : {txtCallbackFunction, txtHotSpotID, txtCallbackIndex}) f->setReadOnly(true);
}

QString ChooseFileToOpen(const QString& title, const QString& filter, const QString& defaultExt) {
    platform::FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.initialDir = FileDialogFolder();
    return platform::fileDialogService().showOpen(request);
}

} // namespace pw
