/*
 * Declares the window's widgets as public pointers, null until the constructor creates them as
 * children of the dialog.
 */
#pragma once
// The About window.
#include <QDialog>

class QLabel;
class QPushButton;

namespace flipbook {

class frmHelpAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmHelpAbout(QWidget* parent = nullptr);
    QLabel* imgLogo = nullptr;
    QLabel* lblToolName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblMaker = nullptr;
    QPushButton* btnOK = nullptr;
};

} // namespace flipbook
