#pragma once
// The keypad dialog ("KeyPad Properties"), laid out in frmKeyPadProps.ui.
// Its edit, checks and record write are KeyPadEdit
// (designer/core/KeyEntryPropsEdits.h): the type is shown, not changed; a
// custom keypad names its .MHS file here.
#include "designer/core/KeyEntryPropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmKeyPadProps;
}

namespace pw {

class frmKeyPadProps : public PropsDialog {
    Q_OBJECT
public:
    frmKeyPadProps(const KeyPadEdit& edit, QWidget* parent = nullptr);
    ~frmKeyPadProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    // btnBrowseKeypadFilename: a chosen .MHS file becomes the field text.
    void btnBrowseKeypadFilename_Click();

    std::unique_ptr<Ui::frmKeyPadProps> ui_;
};

} // namespace pw
