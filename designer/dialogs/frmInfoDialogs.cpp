/*
 * Builds two modal entry dialogs in code, one for an application's path, name and terminal type
 * and one for a form's name and type. Both follow the same path: edit() takes a snapshot of the
 * widgets, a Validate function returns a refusal text or an empty string, and only an empty one
 * leads to the Apply function and accept(). OK is enabled from the text fields' change signals, so
 * each constructor also sets its first state by hand. Exceptions in the browse and OK handlers are
 * caught there and reported.
 */
#include "designer/dialogs/frmInfoDialogs.h"

#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "designer/shared/modPaths.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pw {

namespace {
void Refuse(const QString& text) { platform::MsgBox(text, platform::vbExclamation, kProgramTitle); }

// The parent given here owns the button, so callers keep a plain pointer and never delete it. The
// object name makes the button reachable through findChild.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

frmApplicationInfo::frmApplicationInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmApplicationInfo"));
    setWindowTitle(QStringLiteral("Application Information"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Application Path:"), this), 0, 0);
    txtApplPath = new QLineEdit(this);
    txtApplPath->setObjectName(QStringLiteral("txtApplPath"));
    txtApplPath->setMinimumWidth(320);
    grid->addWidget(txtApplPath, 0, 1);
    btnBrowse = MakeButton(this, "btnBrowse", QStringLiteral("&Browse..."));
    grid->addWidget(btnBrowse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Application Name:"), this), 1, 0);
    txtApplName = new QLineEdit(this);
    txtApplName->setObjectName(QStringLiteral("txtApplName"));
    // Spans columns 1 and 2, as this row has no browse button.
    grid->addWidget(txtApplName, 1, 1, 1, 2);
    auto* frame = new QGroupBox(QStringLiteral("Terminal Type:"), this);
    auto* fl = new QHBoxLayout(frame);
    optBREVO250 = new QRadioButton(QStringLiteral("BREVO 250"), frame);
    optBREVO250->setObjectName(QStringLiteral("optBREVO250"));
    optBREVO260 = new QRadioButton(QStringLiteral("BREVO 260"), frame);
    optBREVO260->setObjectName(QStringLiteral("optBREVO260"));
    // Radio buttons with the same parent exclude each other, so presetting one means that exactly
    // one is checked from here on. That is why edit() needs to read only this button: true stands
    // for it, false for the other.
    optBREVO260->setChecked(true);
    fl->addWidget(optBREVO250);
    fl->addWidget(optBREVO260);
    grid->addWidget(frame, 2, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = MakeButton(this, "btnOK", QStringLiteral("&OK"));
    // The default button is the one that Enter presses in a dialog.
    btnOK->setDefault(true);
    btnCancel = MakeButton(this, "btnCancel", QStringLiteral("&Cancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    connect(btnBrowse, &QPushButton::clicked, this, &frmApplicationInfo::btnBrowse_Click);
    connect(btnOK, &QPushButton::clicked, this, &frmApplicationInfo::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtApplPath, &QLineEdit::textChanged, this, &frmApplicationInfo::fieldsChanged);
    connect(txtApplName, &QLineEdit::textChanged, this, &frmApplicationInfo::fieldsChanged);
    // The fields have not changed since they were connected, so no signal has set the OK button
    // yet.
    fieldsChanged();
}

// The values are given by position and must keep the member order of ApplicationInfoEdit: path,
// name, then the terminal type flag.
ApplicationInfoEdit frmApplicationInfo::edit() const {
    return {txtApplPath->text(), txtApplName->text(), optBREVO260->isChecked()};
}

// Runs on each change of either text and passes the whole edit on, so the rule for enabling OK
// stays in ApplicationInfoOkEnabled and not in the dialog.
void frmApplicationInfo::fieldsChanged() { btnOK->setEnabled(ApplicationInfoOkEnabled(edit())); }

void frmApplicationInfo::btnBrowse_Click() {
    try {
        // Setting a different path emits textChanged, which runs fieldsChanged and so updates the
        // OK button without a call here.
        txtApplPath->setText(GetDirectory(this, QStringLiteral("Please select an application folder"),
                                          QCoreApplication::applicationDirPath()));
    } catch (...) {
        ErrorIn(QStringLiteral("frmApplicationInfo.btnBrowse_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void frmApplicationInfo::btnOK_Click() {
    try {
        // One snapshot serves both the check and the hand-back, so the values applied are exactly
        // those that were checked.
        const ApplicationInfoEdit e = edit();
        const QString refusal = ValidateApplicationInfo(e);
        if (!refusal.isEmpty()) {
            Refuse(refusal);
            txtApplName->setFocus();
            // Returning without accept() keeps the dialog open with the entered texts in place.
            return;
        }
        // Applied before accept(), so an exception from it leaves the dialog open and the error is
        // shown instead.
        ApplyApplicationInfo(e);
        accept();
    } catch (...) {
        // Qt does not support exceptions that pass out of a slot into its signal code, so they
        // have to end here.
        ErrorIn(QStringLiteral("frmApplicationInfo.btnOK_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

frmFormInfo::frmFormInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFormInfo"));
    setWindowTitle(QStringLiteral("Form Information"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Form Name:"), this), 0, 0);
    txtFormName = new QLineEdit(this);
    txtFormName->setObjectName(QStringLiteral("txtFormName"));
    grid->addWidget(txtFormName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Form Type:"), this), 1, 0);
    cboFormType = new QComboBox(this);
    cboFormType->setObjectName(QStringLiteral("cboFormType"));
    // The choices go in before an index is set, since an index without a matching entry selects
    // nothing.
    cboFormType->addItems(FormTypeChoices());
    cboFormType->setCurrentIndex(0);
    grid->addWidget(cboFormType, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = MakeButton(this, "btnOK", QStringLiteral("&OK"));
    btnOK->setDefault(true);
    btnCancel = MakeButton(this, "btnCancel", QStringLiteral("&Cancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(btnOK, &QPushButton::clicked, this, &frmFormInfo::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only an empty name disables OK. A single space, for example, enables it and is left to
    // ValidateFormInfo to judge.
    connect(txtFormName, &QLineEdit::textChanged, this,
            [this](const QString& t) { btnOK->setEnabled(!t.isEmpty()); });
    // The name field starts empty and has emitted no change, so the lambda has not run yet.
    btnOK->setEnabled(false);
}

// The type travels as the shown text, not as an index, so ValidateFormInfo and ApplyFormInfo
// receive the wording supplied by FormTypeChoices.
FormInfoEdit frmFormInfo::edit() const { return {txtFormName->text(), cboFormType->currentText()}; }

// Works in the same order as the application dialog: snapshot, check, apply, accept. A refusal
// puts the focus back on the name and leaves the dialog open.
void frmFormInfo::btnOK_Click() {
    try {
        const FormInfoEdit e = edit();
        const QString refusal = ValidateFormInfo(e);
        if (!refusal.isEmpty()) {
            Refuse(refusal);
            txtFormName->setFocus();
            return;
        }
        ApplyFormInfo(e);
        accept();
    } catch (...) {
        ErrorIn(QStringLiteral("frmFormInfo.btnOK_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

} // namespace pw
