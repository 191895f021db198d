/*
 * Mirrors the state of an XdldExchange in a modal dialog and passes the user's actions back to it.
 * Its changed signal copies the exchange's fields into the widgets through sync(), and unloaded
 * closes the dialog. The first show starts the exchange, and the calls that drive it go through
 * MainModel::runGuarded().
 */
#include "download_program/gui/frmXDLD.h"

#include "download_program/MainModel.h"
#include "download_program/XdldExchange.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace fieldcast {

frmXDLD::frmXDLD(XdldExchange& exchange, MainModel& main, QWidget* parent)
    : QDialog(parent), x_(exchange), main_(main) {
    setModal(true);
    auto* l = new QVBoxLayout(this);
    auto* sentRow = new QHBoxLayout;
    lblSent = new QLabel(x_.lblSent, this);
    lblPort = new QLabel(this);
    sentRow->addWidget(lblSent);
    sentRow->addWidget(lblPort);
    sentRow->addStretch();
    l->addLayout(sentRow);
    lblWait = new QLabel(x_.lblWait, this);
    lblWait->setWordWrap(true);
    l->addWidget(lblWait);
    lblRestart = new QLabel(this);
    l->addWidget(lblRestart);
    pbTimeout = new QProgressBar(this);
    pbTimeout->setRange(0, 100);
    l->addWidget(pbTimeout);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    l->addLayout(buttons);
    resize(360, 150);
    connect(&x_, &XdldExchange::changed, this, [this] { sync(); });
    connect(&x_, &XdldExchange::unloaded, this, [this] {
        // A dialog that is already hidden has left exec(), so there is nothing to accept.
        if (isVisible()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { main_.runGuarded([this] { x_.cmdCancel_Click(); }); });
    sync();
}

void frmXDLD::sync() {
    setWindowTitle(x_.caption);
    lblSent->setText(x_.lblSent);
    lblSent->setVisible(x_.lblSentVisible);
    lblPort->setText(x_.lblPort);
    lblPort->setVisible(x_.lblPortVisible);
    lblWait->setText(x_.lblWait);
    lblWait->setVisible(x_.lblWaitVisible);
    lblRestart->setText(x_.lblRestart);
    lblRestart->setVisible(x_.lblRestartVisible);
    // QProgressBar ignores a value outside its range, so 130 is shown as 100 instead of leaving
    // the old value.
    pbTimeout->setValue(qBound(0, x_.pbTimeout, 100));
    pbTimeout->setVisible(x_.pbTimeoutVisible);
    cmdCancel->setText(x_.cmdCancelCaption);
}

void frmXDLD::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A later show must not load the exchange again.
    if (loaded_) return;
    loaded_ = true;
    // The exchange starts once the window is up.
    QTimer::singleShot(0, this, [this] { main_.runGuarded([this] { x_.load(); }); });
}

void frmXDLD::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Hidden from the event loop, after the current resize is done.
    if (main_.st.silent) QTimer::singleShot(0, this, [this] { hide(); });
}

void frmXDLD::closeEvent(QCloseEvent* event) {
    // The base closeEvent() is not called, so the unload is needed here as well as in reject(),
    // which takes Escape.
    if (x_.waiting) main_.runGuarded([this] { x_.unload(); });
    event->accept();
}

void frmXDLD::reject() {
    if (x_.waiting) main_.runGuarded([this] { x_.unload(); });
    QDialog::reject();
}

} // namespace fieldcast
