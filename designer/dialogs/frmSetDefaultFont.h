#pragma once
// The default-font dialog ("Select Default Font"): face, size, bold and
// italic of the font new controls take. Laid out in frmSetDefaultFont.ui; its
// state is SetDefaultFontModel, its checks ValidateSetDefaultFont and its
// write-back ApplySetDefaultFont (designer/core/modFonts.h). This is the
// example of the dialog shape described in designer/core/DialogEdit.h.
#include "designer/core/modFonts.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmSetDefaultFont;
}

namespace pw {

class frmSetDefaultFont : public QDialog {
    Q_OBJECT
public:
    explicit frmSetDefaultFont(QWidget* parent = nullptr);
    ~frmSetDefaultFont() override;

    // Loads the form from the default-font globals (the menu command fills
    // and selects before the dialog is shown).
    void Prepare();
    SetDefaultFontModel& model() { return model_; }

    // OK: validates the edit (a failure keeps the dialog open with the focus
    // on its field), writes it back and closes.
    void accept() override;
    // Cancel: closes; nothing changes.
    void reject() override;

private:
    void showModel();
    void cboFontName_Click(int index);
    void cboFontSize_Click(int index);
    void chkBoldFont_Click(bool checked);
    void chkItalicFont_Click(bool checked);

    std::unique_ptr<Ui::frmSetDefaultFont> ui_;
    SetDefaultFontModel model_;
    bool showing_ = false;
};

} // namespace pw
