/*
 * Edits a video control's file, run state and repeat flag on a clone of the caller's VideoEdit.
 * The constructor builds the widgets and opens the dialog, FillOwn and CollectOwn copy between
 * clone and widgets, and Activate stops the preview in the edit's slot.
 */
#include "designer/dialogs/frmVideoProps.h"

#include "designer/core/DesignerTables.h"
#include "designer/dialogs/DialogSupport.h"
#include "ui_frmVideoProps.h"

namespace pw {

frmVideoProps::frmVideoProps(const VideoEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmVideoProps"), parent), ui_(std::make_unique<Ui::frmVideoProps>()) {
    ui_->setupUi(this);
    connect(ui_->btnBrowseVideoFilename, &QPushButton::clicked, this, &frmVideoProps::btnBrowseVideoFilename_Click);
    Open();
    // OK is not this dialog's default button.
    ui_->btnOK->setDefault(false);
    // A push button inside a QDialog starts out auto-default, so clearing only the default flag
    // would let it become default again on gaining focus.
    ui_->btnOK->setAutoDefault(false);
}

frmVideoProps::~frmVideoProps() = default;

void frmVideoProps::FillOwn() {
    const auto& e = typedEdit<VideoEdit>();
    ui_->txtVideoFileName->setText(e.videoFile);
    ui_->optRun->setChecked(e.run);
    ui_->optStop->setChecked(!e.run);
    ui_->chkRepeatMedia->setChecked(e.repeat);
}

void frmVideoProps::CollectOwn() {
    auto& e = typedEdit<VideoEdit>();
    e.videoFile = ui_->txtVideoFileName->text();
    // Stop decides: with neither option checked, run is true.
    e.run = !ui_->optStop->isChecked();
    e.repeat = ui_->chkRepeatMedia->isChecked();
}

void frmVideoProps::Activate() {
    LockCallbackFields(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
    g().doc.StopVideoPreview(edit().slot);
}

void frmVideoProps::btnBrowseVideoFilename_Click() {
    const QString chosen = ChooseFileToOpen(QStringLiteral("Please select a media file"),
                                            QStringLiteral("Video Files (*.avi;*.mpg)|*.avi;*.mpg"),
                                            QStringLiteral(".avi"));
    // An empty result keeps the name already entered.
    if (!chosen.isEmpty()) ui_->txtVideoFileName->setText(chosen);
}

} // namespace pw
