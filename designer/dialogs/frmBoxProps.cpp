/*
 * Gives PropsDialog a clone of the box edit and lays out the widgets before calling Open().
 */
#include "designer/dialogs/frmBoxProps.h"

#include "ui_frmBoxProps.h"

namespace pw {

frmBoxProps::frmBoxProps(const BoxEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmBoxProps"), parent), ui_(std::make_unique<Ui::frmBoxProps>()) {
    ui_->setupUi(this);
    Open();
}

frmBoxProps::~frmBoxProps() = default;

} // namespace pw
