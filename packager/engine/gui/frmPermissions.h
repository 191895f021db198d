#pragma once
// "Set Permissions": nine mode boxes over a PermissionsModel, the manual and
// automatic options, "Include subdirectories & their contents", and the Set
// button, which hands the model to ArchiveEngine::setPermissions.
#include "packager/engine/PermissionsModel.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace crateon {

class ArchiveEngine;

class frmPermissions : public QDialog {
    Q_OBJECT
public:
    frmPermissions(ArchiveEngine& engine, PermissionsModel& model, QWidget* parent = nullptr);

    // Shows the model's state in the controls.
    void syncFromModel();

    QRadioButton* optManual;
    QRadioButton* optAuto;
    std::array<QCheckBox*, PermissionsModel::BoxCount> boxes{};  // checkOR .. checkEE
    std::array<QGroupBox*, 3> frames{};                           // Frame1..Frame3
    QCheckBox* checkSubDirs;
    QListWidget* listExecutables;
    QLabel* lblItems;
    QPushButton* cmdSetP;
    QPushButton* cmdCancel;
    QWidget* frameWait;

    void cmdSetP_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    ArchiveEngine& engine_;
    PermissionsModel& m_;
    bool running_ = false;
};

} // namespace crateon
