/*
 * Collects a new form's name and model, and on OK validates them before ApplyFormInfo stores them.
 * The dialog closes only after the store has succeeded; a refusal or an exception leaves it open
 * with the input intact.
 */
#include "designer/dialogs/frmFormInfo.h"

#include "designer/dialogs/DialogSupport.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "ui_frmFormInfo.h"

namespace pw {

frmFormInfo::frmFormInfo(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmFormInfo>()) {
    ui_->setupUi(this);
    // Form_Load: the models, the first one selected.
    ui_->cboFormType->addItems(FormTypeChoices());
    ui_->cboFormType->setCurrentIndex(0);
    connect(ui_->btnOK, &QPushButton::clicked, this, &frmFormInfo::accept);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &frmFormInfo::reject);
    // Keeps OK disabled while the name is empty. The signal comes only with a change of text, so
    // the state before the first keystroke is the one set in the layout.
    connect(ui_->txtFormName, &QLineEdit::textChanged, this,
            [this](const QString& t) { ui_->btnOK->setEnabled(!t.isEmpty()); });
}

frmFormInfo::~frmFormInfo() = default;

FormInfoEdit frmFormInfo::Edit() const { return {ui_->txtFormName->text(), ui_->cboFormType->currentText()}; }

void frmFormInfo::accept() {
    try {
        const FormInfoEdit e = Edit();
        if (const FieldCheck failed = ValidateFormInfo(e)) {
            ShowFieldError(this, *failed);
            return;
        }
        ApplyFormInfo(e);
        QDialog::accept();
    } catch (...) {
        ErrorIn(QStringLiteral("frmFormInfo.btnOK_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

} // namespace pw
