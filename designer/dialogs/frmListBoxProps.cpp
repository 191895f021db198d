/*
 * Copies a list box's select event and its scrolling settings between a ListBoxEdit and the form,
 * leaving the scrolling part to FillScrollList and CollectScrollList. The constructor first hides
 * some fields and limits others to digits, then calls Open.
 */
#include "designer/dialogs/frmListBoxProps.h"

#include "designer/dialogs/PropsDialogFields.h"
#include "ui_frmListBoxProps.h"

namespace pw {

frmListBoxProps::frmListBoxProps(const ListBoxEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmListBoxProps"), parent),
      ui_(std::make_unique<Ui::frmListBoxProps>()) {
    ui_->setupUi(this);
    // Rows the dialog fills and writes back but never shows.
    for (const char* hidden : {"txtCBIndex_OnSelect", "txtHotSpotID_OnSelect", "txtCBIndex_OnUp", "txtHotSpotID_OnUp",
                               "txtCBIndex_OnDown", "txtHotSpotID_OnDown", "chkBeepOnPress", "mtxtScrollValue"})
        HideField(hidden);
    // The callback indexes are disabled for input but still take part in the fill and the collect.
    for (QLineEdit* index : {ui_->txtCBIndex_OnSelect, ui_->txtCBIndex_OnUp, ui_->txtCBIndex_OnDown})
        index->setEnabled(false);
    for (QLineEdit* hotSpot : {ui_->txtHotSpotID_OnSelect, ui_->txtHotSpotID_OnUp, ui_->txtHotSpotID_OnDown})
        AddDigitFilter(hotSpot);
    // The scroll jump value takes two digits (the masked field "99").
    AddDigitFilter(ui_->mtxtScrollValue, 2);
    Open();
}

frmListBoxProps::~frmListBoxProps() = default;

void frmListBoxProps::FillOwn() {
    const auto& e = typedEdit<ListBoxEdit>();
    // The three widgets go in the order callback, index, hot spot; CollectEvent takes the same
    // order, and swapping two would compile unnoticed, as they are all line edits.
    FillEvent(ui_->txtCB_OnSelect, ui_->txtCBIndex_OnSelect, ui_->txtHotSpotID_OnSelect, e.onSelect);
    FillScrollList(*ui_, e);
}

void frmListBoxProps::CollectOwn() {
    auto& e = typedEdit<ListBoxEdit>();
    CollectEvent(ui_->txtCB_OnSelect, ui_->txtCBIndex_OnSelect, ui_->txtHotSpotID_OnSelect, e.onSelect);
    CollectScrollList(*ui_, e);
}

// Covers the callback and hot spot fields of all three events; the index fields were already
// disabled in the constructor.
void frmListBoxProps::Activate() {
    for (QLineEdit* f : {ui_->txtCB_OnSelect, ui_->txtCB_OnUp, ui_->txtCB_OnDown, ui_->txtHotSpotID_OnSelect,
                         ui_->txtHotSpotID_OnUp, ui_->txtHotSpotID_OnDown})
        Lock(f);
}

} // namespace pw
