/*
 * Copies a label's caption, justification and three flags between a LabelEdit and the form, with
 * FillOwn and CollectOwn as the two directions.
 */
#include "designer/dialogs/frmLabelProps.h"

#include "ui_frmLabelProps.h"

namespace pw {

frmLabelProps::frmLabelProps(const LabelEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmLabelProps"), parent), ui_(std::make_unique<Ui::frmLabelProps>()) {
    ui_->setupUi(this);
    // The choices must be in the list before the fill, which selects the justification by its
    // text. In a combo box that is not editable, a text without a matching entry leaves the
    // selection unchanged.
    ui_->cboTextJustification->addItems(TextJustificationChoices());
    Open();
}

frmLabelProps::~frmLabelProps() = default;

void frmLabelProps::FillOwn() {
    const auto& e = typedEdit<LabelEdit>();
    ui_->txtCaption->setText(e.caption);
    ui_->cboTextJustification->setCurrentText(e.justification);
    ui_->chkAutoSize->setChecked(e.autoSize);
    ui_->chkTransparent->setChecked(e.transparent);
    ui_->chkBorderVisible->setChecked(e.borderVisible);
}

void frmLabelProps::CollectOwn() {
    auto& e = typedEdit<LabelEdit>();
    e.caption = ui_->txtCaption->text();
    e.justification = ui_->cboTextJustification->currentText();
    e.autoSize = ui_->chkAutoSize->isChecked();
    e.transparent = ui_->chkTransparent->isChecked();
    e.borderVisible = ui_->chkBorderVisible->isChecked();
}

} // namespace pw
