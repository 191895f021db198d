#pragma once
// The group box dialog ("GroupBox Properties"), laid out in frmGroupBoxProps.ui. Its edit,
// checks and record write are GroupBoxEdit (designer/core/PropsEdits.h); the
// common fields are wired by PropsDialog.
#include "designer/core/PropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmGroupBoxProps;
}

namespace pw {

class frmGroupBoxProps : public PropsDialog {
    Q_OBJECT
public:
    explicit frmGroupBoxProps(const GroupBoxEdit& edit, QWidget* parent = nullptr);
    ~frmGroupBoxProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;

private:
    std::unique_ptr<Ui::frmGroupBoxProps> ui_;
};

} // namespace pw
