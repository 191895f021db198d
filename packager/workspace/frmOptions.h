#pragma once
// The Options dialog: the Explorer menu's items, the Set Permissions preset
// and usr8 support, stored as the packager's machine-wide values.
#include "packager/engine/CrateonValues.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace crateon {

class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);
    void loadOptions();
    // Writes the four values; says so plainly when the store refuses them.
    void saveOptions();
    OptionsState state() const;
    int failedWrites() const { return failed_; }

    QTabWidget* SSTab1 = nullptr;
    QCheckBox* checkUseExt = nullptr;
    QGroupBox* frameMenuItems = nullptr;
    QCheckBox* checkMenuItems[6] = {};
    QGroupBox* Frame3 = nullptr;
    QRadioButton* optPermMode[2] = {};
    QGroupBox* frameManualPerms = nullptr;
    QRadioButton* optPerms[2] = {};
    QPlainTextEdit* Text1 = nullptr;
    QCheckBox* checkUsr8 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;

private:
    void applyUseExt();
    void applyPermMode(int index);
    int failed_ = 0;
};

} // namespace crateon
