/*
 * Copies a radio button's caption, group and flags between a RadioButtonEdit and the form. The
 * group list is filled before Open, since the group is selected by its position.
 */
#include "designer/dialogs/frmRadioButtonProps.h"

#include "designer/dialogs/DialogSupport.h"
#include "ui_frmRadioButtonProps.h"

namespace pw {

frmRadioButtonProps::frmRadioButtonProps(const RadioButtonEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmRadioButtonProps"), parent),
      ui_(std::make_unique<Ui::frmRadioButtonProps>()) {
    ui_->setupUi(this);
    // Hidden fields still exist as widgets, so Activate can go on passing them to
    // LockCallbackFields.
    for (const char* hidden : {"txtCallbackIndex", "txtHotSpotID"}) HideField(hidden);
    ui_->txtCallbackIndex->setEnabled(false);
    ui_->cboGroupNum->addItems(RadioGroupChoices());
    Open();
}

frmRadioButtonProps::~frmRadioButtonProps() = default;

void frmRadioButtonProps::FillOwn() {
    const auto& e = typedEdit<RadioButtonEdit>();
    ui_->txtCaption->setText(e.caption);
    // The group number is used directly as a list index: 0 selects the first entry and 2 the
    // third. The order of RadioGroupChoices therefore matters.
    ui_->cboGroupNum->setCurrentIndex(e.groupNum);
    ui_->chkTransparent->setChecked(e.transparent);
    ui_->chkSelected->setChecked(e.selected);
    ui_->chkBeepOnPress->setChecked(e.beepOnPress);
}

void frmRadioButtonProps::CollectOwn() {
    auto& e = typedEdit<RadioButtonEdit>();
    e.caption = ui_->txtCaption->text();
    // currentIndex() is -1 when no entry is selected, and that value would be stored as it is.
    e.groupNum = ui_->cboGroupNum->currentIndex();
    e.transparent = ui_->chkTransparent->isChecked();
    e.selected = ui_->chkSelected->isChecked();
    e.beepOnPress = ui_->chkBeepOnPress->isChecked();
}

void frmRadioButtonProps::Activate() {
    LockCallbackFields(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
}

} // namespace pw
