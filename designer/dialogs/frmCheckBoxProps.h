#pragma once
// The check box dialog ("CheckBox Properties"), laid out in frmCheckBoxProps.ui. Its edit,
// checks and record write are CheckBoxEdit (designer/core/PropsEdits.h); the
// common fields are wired by PropsDialog.
#include "designer/core/PropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmCheckBoxProps;
}

namespace pw {

class frmCheckBoxProps : public PropsDialog {
    Q_OBJECT
public:
    explicit frmCheckBoxProps(const CheckBoxEdit& edit, QWidget* parent = nullptr);
    ~frmCheckBoxProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    std::unique_ptr<Ui::frmCheckBoxProps> ui_;
};

} // namespace pw
