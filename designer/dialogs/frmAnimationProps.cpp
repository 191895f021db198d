/*
 * Edits an animation's file, loop count, delay, effect and run state on a clone of the given edit.
 * The base dialog drives it: Open fills the widgets, the first show locks the callback fields, and
 * OK collects them before validating and applying.
 */
#include "designer/dialogs/frmAnimationProps.h"

#include "designer/core/AnimationEditorLauncher.h"
#include "designer/core/DesignerTables.h"
#include "designer/dialogs/DialogSupport.h"
#include "ui_frmAnimationProps.h"

namespace pw {

frmAnimationProps::frmAnimationProps(const AnimationEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmAnimationProps"), parent),
      ui_(std::make_unique<Ui::frmAnimationProps>()) {
    ui_->setupUi(this);
    // The effects must be listed before Open, because FillOwn selects one by its index and checks
    // that index against the list's count.
    ui_->cboPresentationEffect->addItems(PresentationEffects());
    connect(ui_->btnBrowseImageFilename, &QPushButton::clicked, this,
            &frmAnimationProps::btnBrowseImageFilename_Click);
    connect(ui_->btnLaunchFlipbook, &QPushButton::clicked, this, &frmAnimationProps::btnLaunchFlipbook_Click);
    Open();
}

frmAnimationProps::~frmAnimationProps() = default;

void frmAnimationProps::FillOwn() {
    const auto& e = typedEdit<AnimationEdit>();
    ui_->txtImageFilename->setText(e.eetFile);
    ui_->txtLoopCount->setText(e.loopCount);
    ui_->txtMSDelay->setText(e.frameDelay);
    // An index past the list shows no selection: with 5 effects, 4 selects the last and 5 gives
    // -1.
    ui_->cboPresentationEffect->setCurrentIndex(e.presEffect < ui_->cboPresentationEffect->count() ? e.presEffect : -1);
    ui_->optRun->setChecked(e.run);
    ui_->optStop->setChecked(!e.run);
}

void frmAnimationProps::CollectOwn() {
    auto& e = typedEdit<AnimationEdit>();
    e.eetFile = ui_->txtImageFilename->text();
    e.loopCount = ui_->txtLoopCount->text();
    e.frameDelay = ui_->txtMSDelay->text();
    e.presEffect = ui_->cboPresentationEffect->currentIndex();
    // Only a checked Stop button clears run, so having neither button checked counts as running.
    e.run = !ui_->optStop->isChecked();
}

void frmAnimationProps::Activate() {
    LockCallbackFields(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
}

void frmAnimationProps::btnBrowseImageFilename_Click() {
    const QString chosen =
        ChooseFileToOpen(QStringLiteral("Please select an eet format file for the animation"),
                         QStringLiteral("eet format files (*.eet)|*.eet"), QStringLiteral(".eet"));
    if (chosen.isEmpty()) return;
    // The name goes in before the check, so a file that fails it still stays in the field after
    // the message.
    ui_->txtImageFilename->setText(chosen);
    const QString problem = CheckAnimationFile(chosen);
    if (problem.isEmpty()) return;
    FieldError shown{QStringLiteral("txtImageFilename"), problem};
    shown.logged = true;
    ShowFieldError(this, shown);
}

void frmAnimationProps::btnLaunchFlipbook_Click() { StartAnimationEditor(); }

} // namespace pw
