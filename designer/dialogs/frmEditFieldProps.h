#pragma once
// The edit field dialog ("EditField Properties"), laid out in
// frmEditFieldProps.ui. Its edit, checks and record write are EditFieldEdit
// (designer/core/KeyEntryPropsEdits.h).
#include "designer/core/KeyEntryPropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmEditFieldProps;
}

namespace pw {

class frmEditFieldProps : public PropsDialog {
    Q_OBJECT
public:
    frmEditFieldProps(const EditFieldEdit& edit, QWidget* parent = nullptr);
    ~frmEditFieldProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    std::unique_ptr<Ui::frmEditFieldProps> ui_;
};

} // namespace pw
