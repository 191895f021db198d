/*
 * Asks for an application's folder, name and target option, and applies them on OK. Each text
 * change rebuilds an ApplicationInfoEdit from the widgets to decide whether OK is enabled; accept
 * takes one more, validates it and applies that same snapshot. Failures in browsing or applying
 * are reported here rather than thrown into Qt's event loop.
 */
#include "designer/dialogs/frmApplicationInfo.h"

#include "designer/dialogs/DialogSupport.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "designer/shared/modPaths.h"
#include "ui_frmApplicationInfo.h"

#include <QCoreApplication>

namespace pw {

frmApplicationInfo::frmApplicationInfo(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmApplicationInfo>()) {
    ui_->setupUi(this);
    connect(ui_->btnBrowse, &QPushButton::clicked, this, &frmApplicationInfo::btnBrowse_Click);
    connect(ui_->btnOK, &QPushButton::clicked, this, &frmApplicationInfo::accept);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &frmApplicationInfo::reject);
    connect(ui_->txtApplPath, &QLineEdit::textChanged, this, &frmApplicationInfo::fieldsChanged);
    connect(ui_->txtApplName, &QLineEdit::textChanged, this, &frmApplicationInfo::fieldsChanged);
    // Sets the button's first state, since no textChanged has reached the slot yet.
    fieldsChanged();
}

frmApplicationInfo::~frmApplicationInfo() = default;

// Going through setText also updates the OK button when the folder differs from the one shown.
void frmApplicationInfo::SetApplPath(const QString& folder) { ui_->txtApplPath->setText(folder); }

ApplicationInfoEdit frmApplicationInfo::Edit() const {
    return {ui_->txtApplPath->text(), ui_->txtApplName->text(), ui_->optBREVO260->isChecked()};
}

void frmApplicationInfo::fieldsChanged() { ui_->btnOK->setEnabled(ApplicationInfoOkEnabled(Edit())); }

void frmApplicationInfo::btnBrowse_Click() {
    try {
        // The picker opens in the folder the box shows when it exists, else
        // in the program's own folder.
        const QString shown = ui_->txtApplPath->text();
        // DiskPath converts the folder for the picker only; the box's own text is not touched by
        // it.
        const QString start =
            ApplicationFolderExists(shown) ? DiskPath(shown) : QCoreApplication::applicationDirPath();
        ui_->txtApplPath->setText(GetDirectory(this, QStringLiteral("Please select an application folder"), start));
    } catch (...) {
        ErrorIn(QStringLiteral("frmApplicationInfo.btnBrowse_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void frmApplicationInfo::accept() {
    try {
        const ApplicationInfoEdit e = Edit();
        if (const FieldCheck failed = ValidateApplicationInfo(e)) {
            ShowFieldError(this, *failed);
            // Returning before QDialog::accept keeps the dialog open with the entries intact.
            return;
        }
        ApplyApplicationInfo(e);
        // Closes only after the apply has returned; if that throws, the error is shown and the
        // dialog stays open.
        QDialog::accept();
    } catch (...) {
        ErrorIn(QStringLiteral("frmApplicationInfo.btnOK_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

} // namespace pw
