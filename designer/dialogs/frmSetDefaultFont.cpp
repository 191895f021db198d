#include "designer/dialogs/frmSetDefaultFont.h"

#include "designer/dialogs/DialogSupport.h"
#include "ui_frmSetDefaultFont.h"

namespace pw {

frmSetDefaultFont::frmSetDefaultFont(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmSetDefaultFont>()) {
    ui_->setupUi(this);
    connect(ui_->cboFontName, &QComboBox::currentIndexChanged, this, &frmSetDefaultFont::cboFontName_Click);
    connect(ui_->cboFontSize, &QComboBox::currentIndexChanged, this, &frmSetDefaultFont::cboFontSize_Click);
    connect(ui_->chkBoldFont, &QCheckBox::toggled, this, &frmSetDefaultFont::chkBoldFont_Click);
    connect(ui_->chkItalicFont, &QCheckBox::toggled, this, &frmSetDefaultFont::chkItalicFont_Click);
}

frmSetDefaultFont::~frmSetDefaultFont() = default;

void frmSetDefaultFont::Prepare() {
    model_.Open();
    showModel();
}

void frmSetDefaultFont::showModel() {
    Ui::frmSetDefaultFont& u = *ui_;
    showing_ = true;
    u.cboFontName->clear();
    u.cboFontName->addItems(model_.cboFontName.items);
    u.cboFontName->setCurrentIndex(model_.cboFontName.listIndex);
    u.cboFontSize->clear();
    u.cboFontSize->addItems(model_.cboFontSize.items);
    u.cboFontSize->setCurrentIndex(model_.cboFontSize.listIndex);
    u.chkBoldFont->setChecked(model_.chkBoldFont.value == 1);
    u.chkBoldFont->setEnabled(model_.chkBoldFont.enabled);
    u.chkItalicFont->setChecked(model_.chkItalicFont.value == 1);
    u.chkItalicFont->setEnabled(model_.chkItalicFont.enabled);
    u.txtSample->setText(model_.txtSample.text);
    QFont f(model_.txtSample.fontName);
    if (model_.txtSample.fontSize > 0) f.setPointSize(model_.txtSample.fontSize);
    f.setBold(model_.txtSample.bold);
    f.setItalic(model_.txtSample.italic);
    u.txtSample->setFont(f);
    showing_ = false;
}

void frmSetDefaultFont::cboFontName_Click(int index) {
    if (showing_ || index < 0) return;
    model_.SelectFontName(index);
    showModel();
}

void frmSetDefaultFont::cboFontSize_Click(int index) {
    if (showing_ || index < 0) return;
    model_.cboFontSize.SetListIndex(index);
    model_.cboFontSize_Click();
    showModel();
}

void frmSetDefaultFont::chkBoldFont_Click(bool checked) {
    if (showing_) return;
    model_.chkBoldFont.value = checked ? 1 : 0;
    model_.chkBoldFont_Click();
    showModel();
}

void frmSetDefaultFont::chkItalicFont_Click(bool checked) {
    if (showing_) return;
    model_.chkItalicFont.value = checked ? 1 : 0;
    model_.chkItalicFont_Click();
    showModel();
}

void frmSetDefaultFont::accept() {
    if (const FieldCheck failed = ValidateSetDefaultFont(model_.Edit())) {
        ShowFieldError(this, *failed);
        return;
    }
    model_.btnOK_Click();
    QDialog::accept();
}

void frmSetDefaultFont::reject() {
    model_.btnCancel_Click();
    QDialog::reject();
}

} // namespace pw
