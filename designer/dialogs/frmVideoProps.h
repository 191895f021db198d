#pragma once
// The video dialog ("Media Properties"), laid out in frmVideoProps.ui.
// Opening it stops a running or paused preview. Its edit, checks and record
// write are VideoEdit (designer/core/MediaPropsEdits.h).
#include "designer/core/MediaPropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmVideoProps;
}

namespace pw {

class frmVideoProps : public PropsDialog {
    Q_OBJECT
public:
    frmVideoProps(const VideoEdit& edit, QWidget* parent = nullptr);
    ~frmVideoProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;
    void Activate() override;

private:
    // btnBrowseVideoFilename: the chosen file; checked on OK.
    void btnBrowseVideoFilename_Click();

    std::unique_ptr<Ui::frmVideoProps> ui_;
};

} // namespace pw
