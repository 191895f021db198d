#pragma once
// The new-application dialog ("Application Information"): folder, name and
// terminal family of a new application. Laid out in frmApplicationInfo.ui;
// its edit, checks and write-back are in designer/files/InfoDialogModels.h.
#include "designer/files/InfoDialogModels.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmApplicationInfo;
}

namespace pw {

class frmApplicationInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmApplicationInfo(QWidget* parent = nullptr);
    ~frmApplicationInfo() override;
    // The folder field as the New Application command presets it.
    void SetApplPath(const QString& folder);
    ApplicationInfoEdit Edit() const;
    // OK: checks the edit (a refusal keeps the dialog open), writes it back, closes.
    void accept() override;

private:
    void btnBrowse_Click();
    void fieldsChanged();
    std::unique_ptr<Ui::frmApplicationInfo> ui_;
};

} // namespace pw
