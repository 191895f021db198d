/*
 * Builds the line dialog's widgets and then calls Open, adding no fill or collect step of its own.
 */
#include "designer/dialogs/frmLineProps.h"

#include "ui_frmLineProps.h"

namespace pw {

frmLineProps::frmLineProps(const LineShapeEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmLineProps"), parent), ui_(std::make_unique<Ui::frmLineProps>()) {
    ui_->setupUi(this);
    Open();
}

frmLineProps::~frmLineProps() = default;

} // namespace pw
