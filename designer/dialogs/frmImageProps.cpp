/*
 * Moves an image's file name, scaling choice and border flag between an ImageEdit and the form's
 * widgets. The constructor builds and connects the widgets before it calls Open; FillOwn and
 * CollectOwn are the two directions of the copy. The scaling choice also decides whether the size
 * fields can be edited and whether browsing for a picture overwrites them.
 */
#include "designer/dialogs/frmImageProps.h"

#include "designer/dialogs/DialogSupport.h"
#include "designer/dialogs/PropsDialogFields.h"
#include "ui_frmImageProps.h"

namespace pw {

frmImageProps::frmImageProps(const ImageEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmImageProps"), parent), ui_(std::make_unique<Ui::frmImageProps>()) {
    ui_->setupUi(this);
    connect(ui_->btnBrowseImageFilename, &QPushButton::clicked, this, &frmImageProps::btnBrowseImageFilename_Click);
    for (QRadioButton* o : {ui_->optScaleNormal, ui_->optScaleWithAspectRatio, ui_->optNoScaling})
        connect(o, &QRadioButton::toggled, this, &frmImageProps::ScalingChosen);
    // The base constructor runs before ui_ is set and cannot reach this class's overrides, so Open
    // has to wait until the widgets exist.
    Open();
}

frmImageProps::~frmImageProps() = default;

void frmImageProps::FillOwn() {
    const auto& e = typedEdit<ImageEdit>();
    ui_->txtImageFilename->setText(e.imageFile);
    ui_->optScaleNormal->setChecked(e.scaling == ImageScaling::Normal);
    ui_->optScaleWithAspectRatio->setChecked(e.scaling == ImageScaling::AspectRatio);
    ui_->optNoScaling->setChecked(e.scaling == ImageScaling::None);
    ui_->chkBorderVisible->setChecked(e.borderVisible);
    // Called directly because setChecked emits toggled only on a change; buttons already in the
    // right state would leave the size fields as they were.
    ScalingChosen();
}

void frmImageProps::CollectOwn() {
    auto& e = typedEdit<ImageEdit>();
    e.imageFile = ui_->txtImageFilename->text();
    // No scaling is the fallback, stored also when none of the three buttons is checked.
    e.scaling = ui_->optScaleNormal->isChecked()            ? ImageScaling::Normal
                : ui_->optScaleWithAspectRatio->isChecked() ? ImageScaling::AspectRatio
                                                            : ImageScaling::None;
    e.borderVisible = ui_->chkBorderVisible->isChecked();
}

void frmImageProps::Activate() {
    LockCallbackFields(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
}

void frmImageProps::ScalingChosen() {
    const bool scaled = !ui_->optNoScaling->isChecked();
    ui_->txtWidth->setEnabled(scaled);
    ui_->txtHeight->setEnabled(scaled);
}

void frmImageProps::btnBrowseImageFilename_Click() {
    const QString chosen = ChoosePicture(QStringLiteral("Please select an image file for the image"));
    if (chosen.isEmpty()) return;
    ui_->txtImageFilename->setText(chosen);
    // With a scaling option the entered size stands, and only the file name changes.
    if (!ui_->optNoScaling->isChecked()) return;
    const QSize size = PictureControlSize(chosen);
    // An invalid size keeps the old texts; a size of 120 by 80 writes "120" and "80".
    if (!size.isValid()) return;
    ui_->txtWidth->setText(QString::number(size.width()));
    ui_->txtHeight->setText(QString::number(size.height()));
}

} // namespace pw
