#include "designer/dialogs/frmMessage.h"

#include "designer/shared/ErrorReport.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace pw {

frmMessage::~frmMessage() { Unload(); }

void frmMessage::Load() {
    if (window_) return;
    auto* w = new QWidget(QApplication::activeWindow(), Qt::Dialog);
    w->setWindowTitle(kProgramTitle);   // loading sets the program's title
    lblMessage_ = new QLabel(w);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(lblMessage_);
    window_ = w;
}

void frmMessage::SetCaption(const QString& caption) {
    Load();
    window_->setWindowTitle(caption);
}

void frmMessage::ShowMessage(const QString& message) {
    Load();
    lblMessage_->setText(message);
    window_->show();
    // Let the window paint before the next form is read.
    QCoreApplication::processEvents();
}

void frmMessage::Unload() {
    if (window_) {
        window_->close();
        delete window_.data();
    }
    lblMessage_ = nullptr;
}

} // namespace pw
