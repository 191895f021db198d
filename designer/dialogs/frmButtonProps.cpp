/*
 * Connects the button dialog's widgets to a clone of the edit: FillOwn copies values out to the
 * widgets, CollectOwn reads them back, and Activate locks the callback fields. Only autoFit is
 * handled here directly; the rest passes through FillButtonFace and CollectButtonFace.
 */
#include "designer/dialogs/frmButtonProps.h"

#include "designer/dialogs/DialogSupport.h"
#include "designer/dialogs/PropsDialogFields.h"
#include "ui_frmButtonProps.h"

namespace pw {

frmButtonProps::frmButtonProps(const ButtonEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmButtonProps"), parent), ui_(std::make_unique<Ui::frmButtonProps>()) {
    ui_->setupUi(this);
    for (const char* hidden : {"txtCallbackIndex", "chkVisualEffect", "chkTransparent"}) HideField(hidden);
    connect(ui_->btnBrowseImageFilename, &QPushButton::clicked, this, [this] {
        BrowsePicture(ui_->txtImageFilename, QStringLiteral("Please select an image file for the regular button image"));
    });
    connect(ui_->btnBrowseImageFilenamePressed, &QPushButton::clicked, this, [this] {
        BrowsePicture(ui_->txtImageFilenamePressed,
                      QStringLiteral("Please select an image file for the pressed button image"));
    });
    // Called here because during the PropsDialog constructor ui_ does not exist yet and a virtual
    // call would not reach this class's overrides.
    Open();
}

frmButtonProps::~frmButtonProps() = default;

void frmButtonProps::FillOwn() {
    const auto& e = typedEdit<ButtonEdit>();
    FillButtonFace(*ui_, e);
    ui_->chkAutoFit->setChecked(e.autoFit);
}

void frmButtonProps::CollectOwn() {
    auto& e = typedEdit<ButtonEdit>();
    CollectButtonFace(*ui_, e);
    e.autoFit = ui_->chkAutoFit->isChecked();
}

void frmButtonProps::Activate() {
    LockCallbackFields(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
}

} // namespace pw
