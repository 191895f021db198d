/*
 * Builds a small About box whose logo is painted at run time, so no picture file is needed. The
 * constructor creates the labels and the button, places them in a grid and then freezes the size.
 * OK closes the dialog through QDialog's own accept().
 */
#include "animation_editor/window/frmHelpAbout.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace flipbook {
namespace {

// The maker's mark: three overlapping frames, as on the program's icon.
QPixmap logo() {
    QPixmap pm(64, 64);
    // A new pixmap's contents are undefined, so it is cleared before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {QColor(0x2d, 0x6c, 0xb5), QColor(0x3f, 0x9b, 0x5f), QColor(0xd9, 0x7b, 0x29)};
    for (int k = 0; k < 3; ++k) {
        p.setBrush(colours[k]);
        p.setPen(QPen(Qt::black, 1));
        // The frames start at 6, 16 and 26; the last ends at 26 + 32 = 58, leaving the same 6
        // pixel margin in the 64 pixel square. Later frames cover earlier ones.
        p.drawRoundedRect(QRectF(6 + k * 10, 6 + k * 10, 32, 32), 4, 4);
    }
    return pm;
}

} // namespace

frmHelpAbout::frmHelpAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHelpAbout"));
    setWindowTitle(QStringLiteral("About Flipbook"));
    setFont(QFont(QStringLiteral("Verdana"), 9));
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(logo());
    lblToolName = new QLabel(QStringLiteral("Flipbook"), this);
    lblToolName->setObjectName(QStringLiteral("lblToolName"));
    QFont big = lblToolName->font();
    big.setPointSize(14);
    big.setBold(true);
    lblToolName->setFont(big);
    lblVersion = new QLabel(QStringLiteral("Version 1.03"), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblMaker = new QLabel(QStringLiteral("Talvoren Inc"), this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* g = new QGridLayout(this);
    // Spans rows 0 to 2, beside the three labels.
    g->addWidget(imgLogo, 0, 0, 3, 1, Qt::AlignTop);
    g->addWidget(lblToolName, 0, 1);
    g->addWidget(lblVersion, 1, 1);
    g->addWidget(lblMaker, 2, 1);
    g->addWidget(btnOK, 3, 1, Qt::AlignRight);
    g->setHorizontalSpacing(18);
    // Must follow the layout calls, since sizeHint() is computed from the filled grid.
    setFixedSize(sizeHint().expandedTo(QSize(320, 150)));
}

} // namespace flipbook
