#pragma once
// The marquee dialog ("Marquee Properties"), laid out in frmMarqueeProps.ui. Its edit,
// checks and record write are MarqueeEdit (designer/core/PropsEdits.h); the
// common fields are wired by PropsDialog.
#include "designer/core/PropsEdits.h"
#include "designer/dialogs/PropsDialog.h"

#include <memory>

namespace Ui {
class frmMarqueeProps;
}

namespace pw {

class frmMarqueeProps : public PropsDialog {
    Q_OBJECT
public:
    explicit frmMarqueeProps(const MarqueeEdit& edit, QWidget* parent = nullptr);
    ~frmMarqueeProps() override;

protected:
    void FillOwn() override;
    void CollectOwn() override;

private:
    std::unique_ptr<Ui::frmMarqueeProps> ui_;
};

} // namespace pw
