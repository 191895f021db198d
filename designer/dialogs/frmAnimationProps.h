#pragma once
// The animation dialog ("Animation Properties"), laid out in
// frmAnimationProps.ui: the Eet file (checked when chosen and again on OK)
// and the button that starts Flipbook. Its edit, checks and record write are
// AnimationEdit (designer/core/MediaPropsEdits.h).
#include "designer/core/MediaPropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmAnimationProps;
}

namespace pw {

class frmAnimationProps : public PropsDialog {
    Q_OBJECT
public:
    frmAnimationProps(const AnimationEdit& edit, QWidget* parent = nullptr);
    ~frmAnimationProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    // btnBrowseImageFilename: the chosen Eet file, checked at once (a
    // warning only: the name stays).
    void btnBrowseImageFilename_Click();
    // btnLaunchFlipbook: starts our own flipbook program, detached.
    void btnLaunchFlipbook_Click();

    std::unique_ptr<Ui::frmAnimationProps> ui_;
};

} // namespace pw
