#pragma once
// The list box dialog ("ListBox Properties"), laid out in frmListBoxProps.ui. Its edit,
// checks and record write are ListBoxEdit (designer/core/PropsEdits.h); the
// common fields are wired by PropsDialog.
#include "designer/core/PropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmListBoxProps;
}

namespace pw {

class frmListBoxProps : public PropsDialog {
    Q_OBJECT
public:
    explicit frmListBoxProps(const ListBoxEdit& edit, QWidget* parent = nullptr);
    ~frmListBoxProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    std::unique_ptr<Ui::frmListBoxProps> ui_;
};

} // namespace pw
