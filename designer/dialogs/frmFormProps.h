#pragma once
// The form properties dialog ("Form Properties"): the terminal model and the
// background of the form being edited. Laid out in frmFormProps.ui; its edit,
// checks and write-back are FormPropsEdit, CheckFormProps and ApplyFormProps
// (designer/files/FormProps.h).
#include "designer/files/FormProps.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmFormProps;
}

namespace pw {

class frmFormProps : public QDialog {
    Q_OBJECT
public:
    // Filled from form iFormIndex.
    explicit frmFormProps(int16_t iFormIndex, QWidget* parent = nullptr);
    ~frmFormProps() override;

    // The edit as the widgets give it now.
    FormPropsEdit Edit() const;
    // True once OK has applied the edit.
    bool applied() const { return applied_; }

    // OK: asks about a new model, checks the background, asks about the
    // picture's size, then applies everything and closes; a No, a refusal or
    // a Cancel leaves the form as it was and the dialog open.
    void accept() override;

private:
    void OptionClicked();
    void btnChooseColor_Click();
    void btnBrowseImageFilename_Click();
    void ShowSwatch();

    std::unique_ptr<Ui::frmFormProps> ui_;
    FormPropsEdit edit_;
    bool applied_ = false;
};

// The canvas's road into the dialog: shows it modally for the current form
// (nothing when no form is open).
void ShowFormPropsDialog(QWidget* parent);

} // namespace pw
