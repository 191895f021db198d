/*
 * Shows which hardware keys are active and edits the two switches beside them. List row i stands
 * for activeKeys[i], so the order of HardKeyNames() must match the order of the flags.
 */
#include "designer/dialogs/frmHardKeyPadProps.h"

#include "designer/dialogs/KeyEntryFields.h"
#include "ui_frmHardKeyPadProps.h"

namespace pw {

frmHardKeyPadProps::frmHardKeyPadProps(const HardKeyPadEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmHardKeyPadProps"), parent),
      ui_(std::make_unique<Ui::frmHardKeyPadProps>()) {
    ui_->setupUi(this);
    // FillOwn only marks rows that exist, so the names must be added before it runs.
    ui_->lstActiveKeys->addItems(HardKeyNames());
    Open();
}

frmHardKeyPadProps::~frmHardKeyPadProps() = default;

void frmHardKeyPadProps::FillOwn() {
    const auto& e = typedEdit<HardKeyPadEdit>();
    ui_->chkEnabled->setChecked(e.enabled);
    ui_->chkBeepOnPress->setChecked(e.beepOnPress);
    // Rows beyond the stored flags are deselected: with 3 flags, row 3 and later count as
    // inactive.
    for (int i = 0; i < ui_->lstActiveKeys->count(); ++i)
        ui_->lstActiveKeys->item(i)->setSelected(size_t(i) < e.activeKeys.size() && e.activeKeys[size_t(i)]);
}

void frmHardKeyPadProps::CollectOwn() {
    auto& e = typedEdit<HardKeyPadEdit>();
    e.enabled = ui_->chkEnabled->isChecked();
    e.beepOnPress = ui_->chkBeepOnPress->isChecked();
    // Sized to the list first, so the indexed writes below stay in range whatever length the
    // vector had.
    e.activeKeys.assign(size_t(ui_->lstActiveKeys->count()), false);
    for (int i = 0; i < ui_->lstActiveKeys->count(); ++i)
        e.activeKeys[size_t(i)] = ui_->lstActiveKeys->item(i)->isSelected();
}

void frmHardKeyPadProps::Activate() {
    LockKeyEntryCallback(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
    // The selection can still be read from a disabled list, so CollectOwn returns the keys as
    // filled.
    ui_->lstActiveKeys->setEnabled(false);
}

} // namespace pw
