/*
 * Edits a key entry field's pad type, strings, minimum and options through a clone of its edit.
 * FillOwn and CollectOwn share KeyEntryBoxes for the options and must stay in step for the rest.
 */
#include "designer/dialogs/frmEditFieldProps.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/props/KeyPadProps.h"
#include "designer/dialogs/KeyEntryFields.h"
#include "ui_frmEditFieldProps.h"

namespace pw {

frmEditFieldProps::frmEditFieldProps(const EditFieldEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmEditFieldProps"), parent),
      ui_(std::make_unique<Ui::frmEditFieldProps>()) {
    ui_->setupUi(this);
    WireKeyEntryStrings(ui_->chkAppControl, ui_->txtDisplayString, ui_->txtFormatString);
    Open();
}

frmEditFieldProps::~frmEditFieldProps() = default;

void frmEditFieldProps::FillOwn() {
    const auto& e = typedEdit<EditFieldEdit>();
    Ui::frmEditFieldProps& u = *ui_;
    // The two buttons split on KP_ALPHANUMERIC alone, so KP_SYSTEM also shows as numeric.
    u.optNumKeyPad->setChecked(e.keyPadType != KP_ALPHANUMERIC);
    u.optAlphaNumKeyPad->setChecked(e.keyPadType == KP_ALPHANUMERIC);
    u.txtDisplayString->setText(e.displayString);
    u.txtFormatString->setText(e.formatString);
    u.txtMinEntries->setText(e.minEntries);
    KeyEntryBoxes(u).Fill(e.options);
}

void frmEditFieldProps::CollectOwn() {
    auto& e = typedEdit<EditFieldEdit>();
    Ui::frmEditFieldProps& u = *ui_;
    // Alphanumeric is tested first; KP_SYSTEM results only when neither button is checked.
    e.keyPadType = u.optAlphaNumKeyPad->isChecked() ? int16_t(KP_ALPHANUMERIC)
                   : u.optNumKeyPad->isChecked()    ? int16_t(KP_NUMERIC)
                                                    : int16_t(KP_SYSTEM);
    e.displayString = u.txtDisplayString->text();
    e.formatString = u.txtFormatString->text();
    e.minEntries = u.txtMinEntries->text();
    KeyEntryBoxes(u).Collect(e.options);
}

void frmEditFieldProps::Activate() {
    LockKeyEntryCallback(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
    // Disabling the frame disables the buttons inside it, but their checked state stays readable,
    // so CollectOwn still gets the pad type from them.
    ui_->fraKeyPadType->setEnabled(false);
}

} // namespace pw
