#pragma once
// The default-font dialog ("Select Default Font"): face, size, bold and
// italic of the font new controls take, laid out in frmSetDefaultFont.ui. It
// follows the dialog shape of designer/core/DialogEdit.h: its edit is
// SetDefaultFontEdit, made from the default-font globals, its checks
// ValidateSetDefaultFont and its write-back ApplySetDefaultFont
// (designer/core/modFonts.h); the window fills the fields from the edit,
// keeps the sample and the style boxes in step with the chosen face, and
// collects the edit again on OK.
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

    // Makes the edit from the default-font globals and fills the fields (the
    // menu command calls it before the dialog is shown).
    void Prepare();
    // The edit as the fields last gave it.
    const SetDefaultFontEdit& edit() const { return edit_; }

    // OK: collects and checks the edit (a refusal keeps the dialog open with
    // the focus on its field), writes it back and closes.
    void accept() override;
    // Cancel: closes; nothing changes.
    void reject() override;

private:
    void Fill();
    void Collect();
    void FaceChosen();
    void ShowSample();

    std::unique_ptr<Ui::frmSetDefaultFont> ui_;
    SetDefaultFontEdit edit_;
    bool filling_ = false;
};

} // namespace pw
