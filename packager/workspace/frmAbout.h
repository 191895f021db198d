#pragma once
// The About window: title and version of the program.
#include <QDialog>

class QLabel;

namespace crateon {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
};

// "Version 2.6.5" for the version text "2.6.0.5": major, minor and revision.
QString versionLabel(const QString& fileVersion);

} // namespace crateon
