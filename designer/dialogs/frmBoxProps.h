#pragma once
// The box dialog ("Box Properties"), laid out in frmBoxProps.ui. Its edit,
// checks and record write are BoxEdit (designer/core/MediaPropsEdits.h);
// every field, the colour button among them, is wired by PropsDialog.
#include "designer/core/MediaPropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmBoxProps;
}

namespace pw {

class frmBoxProps : public PropsDialog {
    Q_OBJECT
public:
    frmBoxProps(const BoxEdit& edit, QWidget* parent = nullptr);
    ~frmBoxProps() override;

private:
    std::unique_ptr<Ui::frmBoxProps> ui_;
};

} // namespace pw
