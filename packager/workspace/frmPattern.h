#pragma once
// "Pattern Selection": the custom file-name pattern as name "." extension.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace crateon {

class frmPattern : public QDialog {
    Q_OBJECT
public:
    frmPattern(const QString& customPattern, QWidget* parent = nullptr);
    // The pattern after the dialog: the typed texts on OK, else unchanged.
    QString pattern() const { return pattern_; }
    QLineEdit* txtFilename = nullptr;
    QLineEdit* txtExtension = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    void cmdOK_Click();

private:
    QString pattern_;
};

} // namespace crateon
