#pragma once
// The radio button dialog ("RadioButton Properties"), laid out in frmRadioButtonProps.ui. Its edit,
// checks and record write are RadioButtonEdit (designer/core/PropsEdits.h); the
// common fields are wired by PropsDialog.
#include "designer/core/PropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmRadioButtonProps;
}

namespace pw {

class frmRadioButtonProps : public PropsDialog {
    Q_OBJECT
public:
    explicit frmRadioButtonProps(const RadioButtonEdit& edit, QWidget* parent = nullptr);
    ~frmRadioButtonProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    std::unique_ptr<Ui::frmRadioButtonProps> ui_;
};

} // namespace pw
