#pragma once
// The image dialog ("Image Properties"), laid out in frmImageProps.ui. Its
// edit, checks and record write are ImageEdit
// (designer/core/MediaPropsEdits.h).
#include "designer/core/MediaPropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmImageProps;
}

namespace pw {

class frmImageProps : public PropsDialog {
    Q_OBJECT
public:
    frmImageProps(const ImageEdit& edit, QWidget* parent = nullptr);
    ~frmImageProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    // btnBrowseImageFilename: the chosen picture; without scaling its size
    // fills Width and Height.
    void btnBrowseImageFilename_Click();
    // Width and Height are editable only with a scaling option.
    void ScalingChosen();

    std::unique_ptr<Ui::frmImageProps> ui_;
};

} // namespace pw
