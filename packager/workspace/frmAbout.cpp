/*
 * Builds the small About window and the version text it shows. The constructor stacks logo, title,
 * version and a short description from top to bottom and reads the version from QCoreApplication,
 * so the application version must be set before the window is constructed.
 */
#include "packager/workspace/frmAbout.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace crateon {

QString versionLabel(const QString& fileVersion) {
    const QStringList p = fileVersion.split(QLatin1Char('.'));
    const QString major = p.value(0, QStringLiteral("0"));
    const QString minor = p.value(1, QStringLiteral("0"));
    const QString revision = p.size() >= 4 ? p.at(3) : p.value(2, QStringLiteral("0"));
    return QStringLiteral("Version ") + major + QLatin1Char('.') + minor + QLatin1Char('.') + revision;
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    const QString title = QStringLiteral("Crateon");
    setWindowTitle(QStringLiteral("About ") + title);
    auto* top = new QVBoxLayout(this);
    auto* logo = new QLabel(QStringLiteral("Talvoren"));
    QFont lf(QStringLiteral("Palatino Linotype"));
    lf.setPointSize(18);
    logo->setFont(lf);
    top->addWidget(logo);
    auto rule = [&] {
        auto* l = new QFrame;
        l->setFrameShape(QFrame::HLine);
        top->addWidget(l);
    };
    rule();
    lblTitle = new QLabel(title);
    QFont tf = lblTitle->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.4);
    lblTitle->setFont(tf);
    top->addWidget(lblTitle);
    lblVersion = new QLabel(versionLabel(QCoreApplication::applicationVersion()));
    top->addWidget(lblVersion);
    top->addWidget(new QLabel(QStringLiteral("Packs, lists and extracts archives for the terminal,\n"
                                             "sets permissions and sends files to a terminal.")));
    rule();
    auto* ok = new QPushButton(QStringLiteral("OK"));
    top->addWidget(ok, 0, Qt::AlignRight);
    // The parent is activated before this window closes, so that focus goes back to it. Without a
    // parent the window just closes.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (parentWidget()) parentWidget()->activateWindow();
        close();
    });
}

} // namespace crateon
