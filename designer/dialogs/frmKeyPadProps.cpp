/*
 * Copies a keypad's text box geometry, type, file name, strings and key options between a
 * KeyPadEdit and the form. FillOwn and CollectOwn mirror each other field by field, with
 * KeyEntryBoxes handling the shared group of options. Activate then fixes what may be edited,
 * which depends on the keypad type held in the edit.
 */
#include "designer/dialogs/frmKeyPadProps.h"

#include "designer/core/props/KeyPadProps.h"
#include "designer/dialogs/DialogSupport.h"
#include "designer/dialogs/KeyEntryFields.h"
#include "ui_frmKeyPadProps.h"

namespace pw {

frmKeyPadProps::frmKeyPadProps(const KeyPadEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmKeyPadProps"), parent), ui_(std::make_unique<Ui::frmKeyPadProps>()) {
    ui_->setupUi(this);
    WireKeyEntryStrings(ui_->chkAppControl, ui_->txtDisplayString, ui_->txtFormatString);
    connect(ui_->btnBrowseKeypadFilename, &QPushButton::clicked, this, &frmKeyPadProps::btnBrowseKeypadFilename_Click);
    Open();
}

frmKeyPadProps::~frmKeyPadProps() = default;

void frmKeyPadProps::FillOwn() {
    const auto& e = typedEdit<KeyPadEdit>();
    Ui::frmKeyPadProps& u = *ui_;
    u.txtTBLeft->setText(e.tbLeft);
    u.txtTBTop->setText(e.tbTop);
    u.txtTBWidth->setText(e.tbWidth);
    u.txtTBHeight->setText(e.tbHeight);
    // KP_SYSTEM has no button: it checks none of the three, and CollectOwn turns that state back
    // into KP_SYSTEM. This needs a form that starts with none checked, because Qt does not uncheck
    // the checked button of an exclusive group.
    u.optNumKeyPad->setChecked(e.keyPadType == KP_NUMERIC);
    u.optAlphaNumKeyPad->setChecked(e.keyPadType == KP_ALPHANUMERIC);
    u.optCustomKeyPad->setChecked(e.keyPadType == KP_CUSTOM);
    u.txtImageFilename->setText(e.mhsFile);
    u.txtDisplayString->setText(e.displayString);
    u.txtFormatString->setText(e.formatString);
    u.txtMinEntries->setText(e.minEntries);
    // KeyEntryBoxes is a temporary built around the form's widgets; CollectOwn builds another for
    // the way back.
    KeyEntryBoxes(u).Fill(e.options);
}

void frmKeyPadProps::CollectOwn() {
    auto& e = typedEdit<KeyPadEdit>();
    Ui::frmKeyPadProps& u = *ui_;
    e.tbLeft = u.txtTBLeft->text();
    e.tbTop = u.txtTBTop->text();
    e.tbWidth = u.txtTBWidth->text();
    e.tbHeight = u.txtTBHeight->text();
    // The casts give all branches the same type, int16_t.
    e.keyPadType = u.optNumKeyPad->isChecked()        ? int16_t(KP_NUMERIC)
                   : u.optAlphaNumKeyPad->isChecked() ? int16_t(KP_ALPHANUMERIC)
                   : u.optCustomKeyPad->isChecked()   ? int16_t(KP_CUSTOM)
                                                      : int16_t(KP_SYSTEM);
    e.mhsFile = u.txtImageFilename->text();
    e.displayString = u.txtDisplayString->text();
    e.formatString = u.txtFormatString->text();
    e.minEntries = u.txtMinEntries->text();
    KeyEntryBoxes(u).Collect(e.options);
}

void frmKeyPadProps::Activate() {
    LockCallbackFields(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
    // Disabling the frame disables the buttons inside it too, so the user cannot change the type
    // while the dialog is open.
    ui_->fraKeyPadType->setEnabled(false);
    // Read from the edit once; this is enough because the type buttons are locked.
    const bool custom = typedEdit<KeyPadEdit>().keyPadType == KP_CUSTOM;
    // The casts are needed because a braced list in a range-for must have a single element type.
    for (QWidget* w : {static_cast<QWidget*>(ui_->fraCustomKeyPadFileName), static_cast<QWidget*>(ui_->txtImageFilename),
                       static_cast<QWidget*>(ui_->btnBrowseKeypadFilename)})
        w->setEnabled(custom);
}

void frmKeyPadProps::btnBrowseKeypadFilename_Click() {
    const QString chosen = ChooseFileToOpen(QStringLiteral("Please select a Multi-HotSpot file"),
                                            QStringLiteral("Multi-HotSpot Files (*.MHS)|*.MHS"), QStringLiteral(".MHS"));
    // An empty answer keeps the file name already in the field.
    if (!chosen.isEmpty()) ui_->txtImageFilename->setText(chosen);
}

} // namespace pw
