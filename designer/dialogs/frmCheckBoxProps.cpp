/*
 * Moves the check box's caption, two image names and three switches between edit and widgets,
 * FillOwn in one direction and CollectOwn in the other. The browse buttons work on the text
 * fields, so a browsed name reaches the edit only through CollectOwn.
 */
#include "designer/dialogs/frmCheckBoxProps.h"

#include "designer/dialogs/DialogSupport.h"
#include "designer/dialogs/PropsDialogFields.h"
#include "ui_frmCheckBoxProps.h"

namespace pw {

frmCheckBoxProps::frmCheckBoxProps(const CheckBoxEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmCheckBoxProps"), parent),
      ui_(std::make_unique<Ui::frmCheckBoxProps>()) {
    // Creates the widgets behind ui_, so it must come before the hiding, the connections and
    // Open().
    ui_->setupUi(this);
    // Rows the dialog fills and writes back but never shows.
    for (const char* hidden : {"txtCallbackIndex", "txtHotSpotID", "fraImages"}) HideField(hidden);
    ui_->txtCallbackIndex->setEnabled(false);
    connect(ui_->btnBrowseCheckedImageFilename, &QPushButton::clicked, this, [this] {
        BrowsePicture(ui_->txtCheckedImageFilename, QStringLiteral("Please select an image file for the checked image"));
    });
    connect(ui_->btnBrowseUnCheckedImageFilename, &QPushButton::clicked, this, [this] {
        BrowsePicture(ui_->txtUncheckedImageFilename,
                      QStringLiteral("Please select an image file for the unchecked image"));
    });
    Open();
}

frmCheckBoxProps::~frmCheckBoxProps() = default;

void frmCheckBoxProps::FillOwn() {
    const auto& e = typedEdit<CheckBoxEdit>();
    ui_->txtCaption->setText(e.caption);
    ui_->txtCheckedImageFilename->setText(e.checkedImageFile);
    ui_->txtUncheckedImageFilename->setText(e.uncheckedImageFile);
    ui_->chkBorderVisible->setChecked(e.borderVisible);
    ui_->chkSelected->setChecked(e.selected);
    ui_->chkBeepOnPress->setChecked(e.beepOnPress);
}

// Mirrors FillOwn field by field. A value filled there but not read here would lose the user's
// change.
void frmCheckBoxProps::CollectOwn() {
    auto& e = typedEdit<CheckBoxEdit>();
    e.caption = ui_->txtCaption->text();
    e.checkedImageFile = ui_->txtCheckedImageFilename->text();
    e.uncheckedImageFile = ui_->txtUncheckedImageFilename->text();
    e.borderVisible = ui_->chkBorderVisible->isChecked();
    e.selected = ui_->chkSelected->isChecked();
    e.beepOnPress = ui_->chkBeepOnPress->isChecked();
}

// Two of these three fields are hidden by the constructor but still exist, so they can be passed
// on like visible ones.
void frmCheckBoxProps::Activate() {
    LockCallbackFields(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
}

} // namespace pw
