/*
 * Copies a marquee's text, timer interval and two flags between a MarqueeEdit and the form, with
 * FillOwn and CollectOwn as the two directions.
 */
#include "designer/dialogs/frmMarqueeProps.h"

#include "ui_frmMarqueeProps.h"

namespace pw {

frmMarqueeProps::frmMarqueeProps(const MarqueeEdit& edit, QWidget* parent)
    : PropsDialog(edit.Clone(), QStringLiteral("frmMarqueeProps"), parent),
      ui_(std::make_unique<Ui::frmMarqueeProps>()) {
    ui_->setupUi(this);
    ui_->txtTimerInterval->setToolTip(QStringLiteral("Enter value in milli-seconds"));
    AddDigitFilter(ui_->txtTimerInterval);
    Open();
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
frmMarqueeProps::~frmMarqueeProps() = default;

void frmMarqueeProps::FillOwn() {
    const auto& e = typedEdit<MarqueeEdit>();
    ui_->txtCaption->setText(e.text);
    // The interval is passed as text in both directions, so this dialog does no number conversion
    // and an empty field is collected as an empty string.
    ui_->txtTimerInterval->setText(e.timerInterval);
    ui_->chkBorderVisible->setChecked(e.borderVisible);
    ui_->chkTransparent->setChecked(e.transparent);
}

void frmMarqueeProps::CollectOwn() {
    auto& e = typedEdit<MarqueeEdit>();
    e.text = ui_->txtCaption->text();
    e.timerInterval = ui_->txtTimerInterval->text();
    e.borderVisible = ui_->chkBorderVisible->isChecked();
    e.transparent = ui_->chkTransparent->isChecked();
}

} // namespace pw
