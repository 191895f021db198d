#pragma once
// The hardware keypad dialog ("Hard KeyPad Properties"), laid out in
// frmHardKeyPadProps.ui: the active keys (shown, not changed), Enabled and
// Beep on press. Its edit, checks and record write are HardKeyPadEdit
// (designer/core/KeyEntryPropsEdits.h).
#include "designer/core/KeyEntryPropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmHardKeyPadProps;
}

namespace pw {

class frmHardKeyPadProps : public PropsDialog {
    Q_OBJECT
public:
    frmHardKeyPadProps(const HardKeyPadEdit& edit, QWidget* parent = nullptr);
    ~frmHardKeyPadProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    std::unique_ptr<Ui::frmHardKeyPadProps> ui_;
};

} // namespace pw
