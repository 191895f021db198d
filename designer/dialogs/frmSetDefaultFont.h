#pragma once
// The default-font dialog ("Select Default Font"): face, size, bold and
// italic of the font new controls take. Its logic is SetDefaultFontModel;
// this window shows the model and passes the user's clicks to it.
#include "designer/core/modFonts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pw {

class frmSetDefaultFont : public QDialog {
    Q_OBJECT
public:
    explicit frmSetDefaultFont(QWidget* parent = nullptr);

    // Loads the form from the default-font globals (the menu command fills
    // and selects before the dialog is shown).
    void Prepare();
    SetDefaultFontModel& model() { return model_; }

    QLabel* Label7 = nullptr;
    QComboBox* cboFontName = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* cboFontSize = nullptr;
    QGroupBox* fraFontProps = nullptr;
    QCheckBox* chkBoldFont = nullptr;
    QCheckBox* chkItalicFont = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtSample = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void showModel();
    void cboFontName_Click(int index);
    void cboFontSize_Click(int index);
    void chkBoldFont_Click(bool checked);
    void chkItalicFont_Click(bool checked);
    void btnOK_Click();
    void btnCancel_Click();

    SetDefaultFontModel model_;
    bool showing_ = false;
};

} // namespace pw
