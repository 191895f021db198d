/*
 * Builds a modal dialog from a title, a version line, a maker line, a description and two buttons.
 * The version line comes from versionText(), fed with the version set on the application object.
 * OK accepts the dialog, while the readme button leaves it open and hands the file named by
 * readmePath() to the desktop.
 */
#include "download_program/gui/frmAbout.h"

#include "download_program/MainModel.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace fieldcast {

QString frmAbout::versionText(const QString& version, const QString& comment) {
    const QStringList parts = version.split(QLatin1Char('.'));
    QStringList three;
    for (int i = 0; i < 3; ++i) three << QString::number(parts.value(i).toInt());
    return QStringLiteral("Version ") + three.join(QLatin1Char('.')) + QLatin1Char(' ') + comment;
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    const QString title = QLatin1String(kProgramTitle);
    setWindowTitle(QStringLiteral("About ") + title);
    setModal(true);
    auto* l = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    auto* logo = new QLabel(QStringLiteral("\u25A3"), this);  // the maker's mark
    logo->setStyleSheet(QStringLiteral("font-size: 32px; color: palette(highlight);"));
    head->addWidget(logo);
    auto* titles = new QVBoxLayout;
    lblTitle = new QLabel(title, this);
    lblTitle->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
    lblVersion = new QLabel(versionText(QCoreApplication::applicationVersion(), QString()), this);
    titles->addWidget(lblTitle);
    titles->addWidget(lblVersion);
    head->addLayout(titles, 1);
    l->addLayout(head);
    l->addWidget(new QLabel(QStringLiteral("Talvoren Inc."), this));
    lblDisclaimer = new QLabel(QStringLiteral("Fieldcast loads files and packages onto JQ4xx and JQ6xx payment terminals "
                                              "over a serial line or the network, queries and restarts them, and lists "
                                              "the terminals that announce themselves. It is the property of Talvoren Inc."),
                               this);
    lblDisclaimer->setWordWrap(true);
    // The rule is created after the description label but added to the layout before it; the order
    // of the addWidget() calls decides what stands above what.
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    l->addWidget(line);
    l->addWidget(lblDisclaimer);
    auto* b = new QHBoxLayout;
    cmdReadme = new QPushButton(QStringLiteral("View Readme"), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    b->addWidget(cmdReadme);
    b->addStretch();
    b->addWidget(cmdOK);
    l->addLayout(b);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdReadme, &QPushButton::clicked, this, [] {
        // The readme beside the program, in the desktop's text viewer; a
        // missing file is the viewer's to report.
        QDesktopServices::openUrl(QUrl::fromLocalFile(readmePath()));
    });
}

QString frmAbout::readmePath() {
    // The path starts from the folder of the executable, not the working directory: a program in
    // /opt/app/bin reads /opt/app/bin/../share/fieldcast/README.txt.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/fieldcast/README.txt");
}

} // namespace fieldcast
