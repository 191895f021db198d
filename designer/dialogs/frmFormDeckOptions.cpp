/*
 * Loads the stored deck options into the widgets and, on OK, gathers them with Edit(), checks them
 * and writes them back. The write is split in two: the Jq4xx switch is applied ahead of the
 * checks, the remaining options after them.
 */
#include "designer/dialogs/frmFormDeckOptions.h"

#include "designer/dialogs/DialogSupport.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "ui_frmFormDeckOptions.h"

namespace pw {

frmFormDeckOptions::frmFormDeckOptions(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmFormDeckOptions>()) {
    ui_->setupUi(this);
    // Filled before the stored user is selected below, since a fixed list can select only what it
    // holds.
    ui_->cmbPackageUser->addItems(PackageUserChoices());
    const FormDeckOptionsEdit e = LoadFormDeckOptions();
    ui_->chkGenerateJq4xxFormDeck->setChecked(e.chkGenerateJq4xxFormDeck);
    ui_->chkGenerateJq6xxFormDeck->setChecked(e.chkGenerateJq6xxFormDeck);
    ui_->txtPackageName->setText(e.txtPackageName);
    ui_->txtPackageVersion->setText(e.txtPackageVersion);
    // An empty stored user shows as usr1, and OK then passes on that shown text.
    ui_->cmbPackageUser->setCurrentText(e.cmbPackageUser.isEmpty() ? QStringLiteral("usr1") : e.cmbPackageUser);
    connect(ui_->btnOK, &QPushButton::clicked, this, &frmFormDeckOptions::accept);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &frmFormDeckOptions::reject);
}

frmFormDeckOptions::~frmFormDeckOptions() = default;

FormDeckOptionsEdit frmFormDeckOptions::Edit() const {
    return {ui_->chkGenerateJq4xxFormDeck->isChecked(), ui_->chkGenerateJq6xxFormDeck->isChecked(),
            ui_->txtPackageName->text(), ui_->txtPackageVersion->text(), ui_->cmbPackageUser->currentText()};
}

void frmFormDeckOptions::FocusField(const QString& field) {
    if (QWidget* w = findChild<QWidget*>(field)) w->setFocus();
}

void frmFormDeckOptions::accept() {
    try {
        const FormDeckOptionsEdit e = Edit();
        // Stays applied even when the check below refuses the other fields and the user then
        // cancels.
        ApplyJq4xxSwitch(e);
        // A FieldCheck that holds a value is a failure, and the value tells ShowFieldError what to
        // report.
        if (const FieldCheck failed = ValidateFormDeckOptions(e)) {
            ShowFieldError(this, *failed);
            return;
        }
        ApplyFormDeckOptions(e);
        QDialog::accept();
    } catch (...) {
        // An exception from the steps above skips QDialog::accept, so the dialog stays open after
        // the message.
        ErrorIn(QStringLiteral("frmFormDeckOptions.btnOK_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

} // namespace pw
