#pragma once
// The Eet file name dialog: a name of at most 8 characters (optionally
// ".eet") and a folder; OK stores the resulting path, Cancel clears it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace flipbook {

class frmFileInfo : public QDialog {
    Q_OBJECT
public:
    // filePath is the editor's current file path, set by OK and cleared by Cancel.
    explicit frmFileInfo(QString* filePath, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* txtFileName = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtApplPath = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOK_Click();
    void btnCancel_Click();
    void btnBrowse_Click();

protected:
    void reject() override;

private:
    QString* filePath_;
};

} // namespace flipbook
