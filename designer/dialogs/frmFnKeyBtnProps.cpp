/*
 * Extends the button-face fields with a function key choice and two activity switches. FillOwn and
 * CollectOwn carry them between a clone of the edit and the widgets, while a signal and Activate
 * together keep one switch's enabled state tied to chkVisible.
 */
#include "designer/dialogs/frmFnKeyBtnProps.h"

#include "designer/dialogs/DialogSupport.h"
#include "designer/dialogs/PropsDialogFields.h"
#include "ui_frmFnKeyBtnProps.h"

namespace pw {

frmFnKeyBtnProps::frmFnKeyBtnProps(const FnKeyBtnEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmFnKeyBtnProps"), parent),
      ui_(std::make_unique<Ui::frmFnKeyBtnProps>()) {
    ui_->setupUi(this);
    HideField("txtCallbackIndex");
    // The choices must be in the list before FillOwn runs: setCurrentText on a combo box that is
    // not editable selects only an entry already present.
    ui_->cboAssocFunctionKey->addItems(AssocFunctionKeyChoices());
    connect(ui_->btnBrowseImageFilename, &QPushButton::clicked, this, [this] {
        BrowsePicture(ui_->txtImageFilename, QStringLiteral("Please select an image file for the regular button image"));
    });
    connect(ui_->btnBrowseImageFilenamePressed, &QPushButton::clicked, this, [this] {
        BrowsePicture(ui_->txtImageFilenamePressed,
                      QStringLiteral("Please select an image file for the pressed button image"));
    });
    // Active when invisible matters only while the button is invisible.
    connect(ui_->chkVisible, &QCheckBox::toggled, this,
            [this](bool visible) { ui_->chkActiveWhenInvisible->setEnabled(!visible); });
    Open();
}

frmFnKeyBtnProps::~frmFnKeyBtnProps() = default;

void frmFnKeyBtnProps::FillOwn() {
    const auto& e = typedEdit<FnKeyBtnEdit>();
    FillButtonFace(*ui_, e);
    ui_->cboAssocFunctionKey->setCurrentText(e.assocFunctionKey);
    ui_->chkCaptionAreaIsActive->setChecked(e.captionAreaIsActive);
    ui_->chkActiveWhenInvisible->setChecked(e.activeWhenInvisible);
}

void frmFnKeyBtnProps::CollectOwn() {
    auto& e = typedEdit<FnKeyBtnEdit>();
    CollectButtonFace(*ui_, e);
    e.assocFunctionKey = ui_->cboAssocFunctionKey->currentText();
    e.captionAreaIsActive = ui_->chkCaptionAreaIsActive->isChecked();
    // Read even while the box is disabled: a disabled box keeps its check, so hiding and showing
    // the button does not lose the setting.
    e.activeWhenInvisible = ui_->chkActiveWhenInvisible->isChecked();
}

void frmFnKeyBtnProps::Activate() {
    LockCallbackFields(ui_->txtCallbackFunction, ui_->txtHotSpotID, ui_->txtCallbackIndex);
    // The toggled signal fires only on a change, so a button whose chkVisible never changed state
    // would keep the layout's enabled state without this line. A checked chkVisible gives a
    // disabled box.
    ui_->chkActiveWhenInvisible->setEnabled(!ui_->chkVisible->isChecked());
}

} // namespace pw
