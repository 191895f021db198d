#pragma once
// The new-form dialog ("Form Information"): name and terminal model of a new
// form. Laid out in frmFormInfo.ui; its edit, checks and write-back are in
// designer/files/InfoDialogModels.h.
#include "designer/files/InfoDialogModels.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmFormInfo;
}

namespace pw {

class frmFormInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmFormInfo(QWidget* parent = nullptr);
    ~frmFormInfo() override;
    FormInfoEdit Edit() const;
    // OK: checks the edit (a refusal keeps the dialog open), writes it back, closes.
    void accept() override;

private:
    std::unique_ptr<Ui::frmFormInfo> ui_;
};

} // namespace pw
