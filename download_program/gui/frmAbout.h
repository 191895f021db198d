#pragma once
// The About box.
#include <QDialog>

class QLabel;
class QPushButton;

namespace fieldcast {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    // "Version " + major.minor.revision + " " + comment.
    static QString versionText(const QString& version, const QString& comment);
    // The program's readme (installed beside the usage text).
    static QString readmePath();
    QLabel *lblTitle, *lblVersion, *lblDisclaimer;
    QPushButton *cmdReadme, *cmdOK;
};

} // namespace fieldcast
