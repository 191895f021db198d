#include "designer/dialogs/frmMessage.h"

#include "designer/shared/ErrorReport.h"
#include "ui_frmMessage.h"

#include <QApplication>
#include <QDialog>

namespace pw {

frmMessage::frmMessage() = default;

frmMessage::~frmMessage() { Unload(); }

QWidget* frmMessage::window() const { return window_.data(); }

QLabel* frmMessage::lblMessage() const { return window_ ? ui_->lblMessage : nullptr; }

void frmMessage::Load() {
    if (window_) return;
    // A fixed dialog frame without minimize and maximize buttons.
    auto* w = new QDialog(QApplication::activeWindow(),
                          Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui_ = std::make_unique<Ui::frmMessage>();
    ui_->setupUi(w);
    w->setModal(false);
    w->setWindowTitle(kProgramTitle);  // loading sets the program's title
    window_ = w;
}

void frmMessage::SetCaption(const QString& caption) {
    Load();
    window_->setWindowTitle(caption);
}

void frmMessage::ShowMessage(const QString& message) {
    const bool first = !window_ || !window_->isVisible();
    if (first) pacer_ = ProgressPacer();
    Load();
    ui_->lblMessage->setText(message);
    window_->show();
    // Let the window paint before the next form is read: when it appears,
    // then at most every 50 ms (a message set in between is painted with the
    // next one that is shown).
    if (pacer_.Due(first)) QCoreApplication::processEvents();
}

void frmMessage::Unload() {
    if (window_) {
        window_->close();
        delete window_.data();
    }
    ui_.reset();
}

} // namespace pw
