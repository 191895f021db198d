/*
 * Edits a text box's properties on a private clone of the caller's TextBoxEdit. The constructor
 * builds the widgets and limits their input before opening; after that the overrides carry the
 * scroll list between widgets and clone and lock four callback and hotspot fields.
 */
#include "designer/dialogs/frmTextBoxProps.h"

#include "designer/dialogs/PropsDialogFields.h"
#include "ui_frmTextBoxProps.h"

namespace pw {

frmTextBoxProps::frmTextBoxProps(const TextBoxEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmTextBoxProps"), parent),
      ui_(std::make_unique<Ui::frmTextBoxProps>()) {
    ui_->setupUi(this);
    for (QLineEdit* index : {ui_->txtCBIndex_OnUp, ui_->txtCBIndex_OnDown}) index->setEnabled(false);
    for (QLineEdit* hotSpot : {ui_->txtHotSpotID_OnUp, ui_->txtHotSpotID_OnDown}) AddDigitFilter(hotSpot);
    // The scroll jump value takes two digits (the masked field "99").
    AddDigitFilter(ui_->mtxtScrollValue, 2);
    // Called last: it needs finished widgets, and a base constructor could not reach this class's
    // overrides.
    Open();
}

frmTextBoxProps::~frmTextBoxProps() = default;

void frmTextBoxProps::FillOwn() { FillScrollList(*ui_, typedEdit<TextBoxEdit>()); }

void frmTextBoxProps::CollectOwn() { CollectScrollList(*ui_, typedEdit<TextBoxEdit>()); }

void frmTextBoxProps::Activate() {
    for (QLineEdit* f : {ui_->txtCB_OnUp, ui_->txtCB_OnDown, ui_->txtHotSpotID_OnUp, ui_->txtHotSpotID_OnDown}) Lock(f);
}

} // namespace pw
