/*
 * Adds only the caption to what PropsDialog handles: FillOwn shows it and CollectOwn reads it back
 * into the cloned edit. The layout and the hidden row are prepared before Open() is called.
 */
#include "designer/dialogs/frmGroupBoxProps.h"

#include "ui_frmGroupBoxProps.h"

namespace pw {

frmGroupBoxProps::frmGroupBoxProps(const GroupBoxEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmGroupBoxProps"), parent),
      ui_(std::make_unique<Ui::frmGroupBoxProps>()) {
    ui_->setupUi(this);
    HideField("fraZOrder");  // the stacking-order options are never shown
    Open();
}

frmGroupBoxProps::~frmGroupBoxProps() = default;

void frmGroupBoxProps::FillOwn() { ui_->txtCaption->setText(typedEdit<GroupBoxEdit>().caption); }

void frmGroupBoxProps::CollectOwn() { typedEdit<GroupBoxEdit>().caption = ui_->txtCaption->text(); }

} // namespace pw
