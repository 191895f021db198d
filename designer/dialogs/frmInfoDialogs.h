#pragma once
// The new-application dialog ("Application Information") and the new-form
// dialog ("Form Information"). Their checks and hand-back are the models of
// designer/files/InfoDialogModels.
#include "designer/files/InfoDialogModels.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pw {

class frmApplicationInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmApplicationInfo(QWidget* parent = nullptr);
    ApplicationInfoEdit edit() const;

    QLineEdit* txtApplPath = nullptr;
    QPushButton* btnBrowse = nullptr;
    QLineEdit* txtApplName = nullptr;
    QRadioButton* optBREVO250 = nullptr;
    QRadioButton* optBREVO260 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void btnBrowse_Click();
    void btnOK_Click();
    void fieldsChanged();
};

class frmFormInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmFormInfo(QWidget* parent = nullptr);
    FormInfoEdit edit() const;

    QLineEdit* txtFormName = nullptr;
    QComboBox* cboFormType = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void btnOK_Click();
};

} // namespace pw
