#pragma once
// The text box dialog ("TextBox Properties"), laid out in frmTextBoxProps.ui. Its edit,
// checks and record write are TextBoxEdit (designer/core/PropsEdits.h); the
// common fields are wired by PropsDialog.
#include "designer/core/PropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmTextBoxProps;
}

namespace pw {

class frmTextBoxProps : public PropsDialog {
    Q_OBJECT
public:
    explicit frmTextBoxProps(const TextBoxEdit& edit, QWidget* parent = nullptr);
    ~frmTextBoxProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    std::unique_ptr<Ui::frmTextBoxProps> ui_;
};

} // namespace pw
