/*
 * Shows a text read-only, unwrapped and in a fixed-pitch font, and ends the application's event
 * loop with code 0 when the window is closed by its button or its frame.
 */
#include "download_program/gui/frmUsage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fieldcast {

frmUsage::frmUsage(const QString& caption, const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    auto* l = new QVBoxLayout(this);
    txtUsage = new QPlainTextEdit(this);
    txtUsage->setReadOnly(true);
    txtUsage->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtUsage->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtUsage->setPlainText(text);
    l->addWidget(txtUsage);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdClose);
    l->addLayout(b);
    resize(640, 420);
    connect(cmdClose, &QPushButton::clicked, this, [this] { end(); });
}

// Reached straight from the button and through closeEvent(); exit() asks the running event loop to
// return, it does not stop the process on the spot.
void frmUsage::end() {
    hide();
    QCoreApplication::exit(0);
}

void frmUsage::closeEvent(QCloseEvent* event) {
    event->accept();
    end();
}

} // namespace fieldcast
