#pragma once
// The line dialog ("Line Properties"), laid out in frmLineProps.ui: Left,
// Top, Right and Bottom are the end points. Its edit, checks and record
// write are LineShapeEdit (designer/core/MediaPropsEdits.h); every field,
// the colour button among them, is wired by PropsDialog.
#include "designer/core/MediaPropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmLineProps;
}

namespace pw {

class frmLineProps : public PropsDialog {
    Q_OBJECT
public:
    frmLineProps(const LineShapeEdit& edit, QWidget* parent = nullptr);
    ~frmLineProps() override;

private:
    std::unique_ptr<Ui::frmLineProps> ui_;
};

} // namespace pw
