/*
 * Builds a modal dialog that names the busy port and notes in retry_ whether Retry was clicked,
 * which the caller reads through retry() once exec() has returned.
 */
#include "download_program/gui/frmPortErr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fieldcast {

frmPortErr::frmPortErr(int port, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Serial Download Failed"));
    setModal(true);
    auto* l = new QVBoxLayout(this);
    lblerr = new QLabel(QStringLiteral("COM") + QString::number(port) + QStringLiteral(" is already open."), this);
    Label1 = new QLabel(QStringLiteral("Please close any open serial connections, then click Retry."), this);
    l->addWidget(lblerr);
    l->addWidget(Label1);
    auto* b = new QHBoxLayout;
    b->addStretch();
    cmdRetry = new QPushButton(QStringLiteral("Retry"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    b->addWidget(cmdRetry);
    b->addWidget(cmdCancel);
    l->addLayout(b);
    connect(cmdRetry, &QPushButton::clicked, this, [this] {
        // Set before accept() so that the answer is in place when exec() returns; Cancel, Escape
        // and the close button leave it false.
        retry_ = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace fieldcast
