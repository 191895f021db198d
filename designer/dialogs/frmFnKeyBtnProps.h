#pragma once
// The function-key button dialog ("Function Key Button Properties"), laid out in frmFnKeyBtnProps.ui. Its edit,
// checks and record write are FnKeyBtnEdit (designer/core/PropsEdits.h); the
// common fields are wired by PropsDialog.
#include "designer/core/PropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmFnKeyBtnProps;
}

namespace pw {

class frmFnKeyBtnProps : public PropsDialog {
    Q_OBJECT
public:
    explicit frmFnKeyBtnProps(const FnKeyBtnEdit& edit, QWidget* parent = nullptr);
    ~frmFnKeyBtnProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    std::unique_ptr<Ui::frmFnKeyBtnProps> ui_;
};

} // namespace pw
