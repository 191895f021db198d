/*
 * Edits a file-name pattern as two fields, splitting it at the first dot on entry and joining the
 * fields with a dot on OK. Cancel leaves the pattern given to the constructor in place.
 */
#include "packager/workspace/frmPattern.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace crateon {

frmPattern::frmPattern(const QString& customPattern, QWidget* parent) : QDialog(parent), pattern_(customPattern) {
    setObjectName(QStringLiteral("frmPattern"));
    setWindowTitle(QStringLiteral("Pattern Selection"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Only Show The Following Files:")));
    auto* row = new QHBoxLayout;
    txtFilename = new QLineEdit;
    txtExtension = new QLineEdit;
    txtExtension->setMaximumWidth(70);
    row->addWidget(txtFilename);
    row->addWidget(new QLabel(QStringLiteral(".")));
    row->addWidget(txtExtension);
    top->addLayout(row);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    // Enter in a text field is handled by returnPressed below; an auto-default button could react
    // to the same key press as well.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);

    // "setup.tar.gz" splits into "setup" and "tar.gz". Without a dot the whole text becomes the
    // name.
    const int dot = customPattern.indexOf(QLatin1Char('.'));
    txtFilename->setText(dot < 0 ? customPattern : customPattern.left(dot));
    txtExtension->setText(dot < 0 ? QString() : customPattern.mid(dot + 1));
    connect(cmdOK, &QPushButton::clicked, this, &frmPattern::cmdOK_Click);
    connect(txtFilename, &QLineEdit::returnPressed, this, &frmPattern::cmdOK_Click);
    connect(txtExtension, &QLineEdit::returnPressed, this, &frmPattern::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The dot is added even when a field is empty, so "readme" comes back as "readme." and two empty
// fields give ".".
void frmPattern::cmdOK_Click() {
    pattern_ = txtFilename->text() + QLatin1Char('.') + txtExtension->text();
    accept();
}

} // namespace crateon
