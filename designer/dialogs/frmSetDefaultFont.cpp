#include "designer/dialogs/frmSetDefaultFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pw {

frmSetDefaultFont::frmSetDefaultFont(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSetDefaultFont"));
    setWindowTitle(QStringLiteral("Select Default Font"));
    setModal(true);

    Label7 = new QLabel(QStringLiteral("Name:"), this);
    cboFontName = new QComboBox(this);
    cboFontName->setObjectName(QStringLiteral("cboFontName"));
    Label8 = new QLabel(QStringLiteral("Font Size:"), this);
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    fraFontProps = new QGroupBox(QStringLiteral("Font Properties:"), this);
    chkBoldFont = new QCheckBox(QStringLiteral("Bold"), fraFontProps);
    chkBoldFont->setObjectName(QStringLiteral("chkBoldFont"));
    chkItalicFont = new QCheckBox(QStringLiteral("Italic"), fraFontProps);
    chkItalicFont->setObjectName(QStringLiteral("chkItalicFont"));
    Frame1 = new QGroupBox(QStringLiteral("Sample"), this);
    txtSample = new QLineEdit(model_.txtSample.text, Frame1);
    txtSample->setObjectName(QStringLiteral("txtSample"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(Label7, 0, 0);
    grid->addWidget(cboFontName, 0, 1);
    grid->addWidget(Label8, 1, 0);
    grid->addWidget(cboFontSize, 1, 1);
    auto* props = new QHBoxLayout(fraFontProps);
    props->addWidget(chkBoldFont);
    props->addWidget(chkItalicFont);
    auto* sample = new QVBoxLayout(Frame1);
    sample->addWidget(txtSample);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(fraFontProps);
    top->addWidget(Frame1);
    top->addLayout(buttons);

    connect(cboFontName, &QComboBox::currentIndexChanged, this, &frmSetDefaultFont::cboFontName_Click);
    connect(cboFontSize, &QComboBox::currentIndexChanged, this, &frmSetDefaultFont::cboFontSize_Click);
    connect(chkBoldFont, &QCheckBox::toggled, this, &frmSetDefaultFont::chkBoldFont_Click);
    connect(chkItalicFont, &QCheckBox::toggled, this, &frmSetDefaultFont::chkItalicFont_Click);
    connect(btnOK, &QPushButton::clicked, this, &frmSetDefaultFont::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmSetDefaultFont::btnCancel_Click);
}

void frmSetDefaultFont::Prepare() {
    model_.Open();
    showModel();
}

void frmSetDefaultFont::showModel() {
    showing_ = true;
    cboFontName->clear();
    cboFontName->addItems(model_.cboFontName.items);
    cboFontName->setCurrentIndex(model_.cboFontName.listIndex);
    cboFontSize->clear();
    cboFontSize->addItems(model_.cboFontSize.items);
    cboFontSize->setCurrentIndex(model_.cboFontSize.listIndex);
    chkBoldFont->setChecked(model_.chkBoldFont.value == 1);
    chkBoldFont->setEnabled(model_.chkBoldFont.enabled);
    chkItalicFont->setChecked(model_.chkItalicFont.value == 1);
    chkItalicFont->setEnabled(model_.chkItalicFont.enabled);
    QFont f(model_.txtSample.fontName);
    if (model_.txtSample.fontSize > 0) f.setPointSize(model_.txtSample.fontSize);
    f.setBold(model_.txtSample.bold);
    f.setItalic(model_.txtSample.italic);
    txtSample->setFont(f);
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

void frmSetDefaultFont::btnOK_Click() {
    model_.btnOK_Click();
    accept();
}

void frmSetDefaultFont::btnCancel_Click() {
    model_.btnCancel_Click();
    reject();
}

} // namespace pw
