#pragma once
// The button dialog ("Button Properties"), laid out in frmButtonProps.ui. Its edit,
// checks and record write are ButtonEdit (designer/core/PropsEdits.h); the
// common fields are wired by PropsDialog.
#include "designer/core/PropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmButtonProps;
}

namespace pw {

class frmButtonProps : public PropsDialog {
    Q_OBJECT
public:
    explicit frmButtonProps(const ButtonEdit& edit, QWidget* parent = nullptr);
    ~frmButtonProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    std::unique_ptr<Ui::frmButtonProps> ui_;
};

} // namespace pw
