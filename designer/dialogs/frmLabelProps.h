#pragma once
// The label dialog ("Label Properties"), laid out in frmLabelProps.ui. Its
// edit, checks and record write are LabelEdit (designer/core/PropsEdits.h);
// the common fields are wired by PropsDialog.
#include "designer/core/PropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmLabelProps;
}

namespace pw {

class frmLabelProps : public PropsDialog {
    Q_OBJECT
public:
    frmLabelProps(const LabelEdit& edit, QWidget* parent = nullptr);
    ~frmLabelProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;

private:
    std::unique_ptr<Ui::frmLabelProps> ui_;
};

} // namespace pw
