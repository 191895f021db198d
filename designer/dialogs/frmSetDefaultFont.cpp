/*
 * Lets the user pick a default font face, size and style and shows a sample of the choice. Prepare
 * loads edit_ and must run before the dialog is shown. After that, each change is collected into
 * edit_ and redrawn, and a new face also refills the widgets. The flag filling_ keeps the signals
 * caused by a refill from being taken for user input.
 */
#include "designer/dialogs/frmSetDefaultFont.h"

#include "designer/core/DesignerTables.h"
#include "designer/dialogs/DialogSupport.h"
#include "ui_frmSetDefaultFont.h"

namespace pw {

frmSetDefaultFont::frmSetDefaultFont(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmSetDefaultFont>()) {
    ui_->setupUi(this);
    ui_->cboFontSize->addItems(DefaultFontSizes());
    connect(ui_->cboFontName, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) FaceChosen();
    });
    connect(ui_->cboFontSize, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_) ShowSample();
    });
    for (QCheckBox* style : {ui_->chkBoldFont, ui_->chkItalicFont})
        connect(style, &QCheckBox::toggled, this, [this] {
            if (!filling_) ShowSample();
        });
}

frmSetDefaultFont::~frmSetDefaultFont() = default;

void frmSetDefaultFont::Prepare() {
    edit_ = MakeSetDefaultFontEdit();
    Fill();
}

void frmSetDefaultFont::Fill() {
    Ui::frmSetDefaultFont& u = *ui_;
    // Without the flag, clear() and addItems() would emit index changes, and the handlers would
    // collect half-filled widgets over edit_.
    filling_ = true;
    u.cboFontName->clear();
    u.cboFontName->addItems(g().gdicInstalledFonts.Keys());
    // A face that is not installed gives -1 and leaves the box without a selection.
    u.cboFontName->setCurrentIndex(u.cboFontName->findText(edit_.strFontName));
    // A saved size that the list lacks is shown all the same.
    if (!edit_.strFontSize.isEmpty() && u.cboFontSize->findText(edit_.strFontSize) < 0)
        u.cboFontSize->addItem(edit_.strFontSize);
    // A saved size of "13" that was missing is now the last entry; a later refill finds it, so it
    // is not added twice.
    u.cboFontSize->setCurrentIndex(u.cboFontSize->findText(edit_.strFontSize));
    u.chkBoldFont->setChecked(edit_.bBold);
    u.chkItalicFont->setChecked(edit_.bItalic);
    // A style that the face lacks is only disabled here; its check mark still follows edit_.
    const FaceStyles styles = FontFaceStyles(edit_.strFontName);
    u.chkBoldFont->setEnabled(styles.bold);
    u.chkItalicFont->setEnabled(styles.italic);
    filling_ = false;
    ShowSample();
}

void frmSetDefaultFont::Collect() {
    edit_.strFontName = ui_->cboFontName->currentText();
    edit_.strFontSize = ui_->cboFontSize->currentText();
    edit_.bBold = ui_->chkBoldFont->isChecked();
    edit_.bItalic = ui_->chkItalicFont->isChecked();
}

void frmSetDefaultFont::FaceChosen() {
    Collect();
    // The choice may alter edit_, so Fill runs afterwards to bring the widgets into line with it.
    ChooseDefaultFontFace(edit_, edit_.strFontName);
    Fill();
}

void frmSetDefaultFont::ShowSample() {
    Collect();
    QFont f(edit_.strFontName);
    // toInt() gives 0 for an empty or non-numeric text, and setPointSize needs a value above zero;
    // the sample then keeps the default size. "12" sets 12 points.
    if (const int size = edit_.strFontSize.toInt(); size > 0) f.setPointSize(size);
    f.setBold(edit_.bBold);
    f.setItalic(edit_.bItalic);
    ui_->txtSample->setFont(f);
}

void frmSetDefaultFont::accept() {
    Collect();
    // A false result leaves the dialog open and nothing applied.
    if (!ShowOutcome(this, ValidateSetDefaultFont(edit_))) return;
    ApplySetDefaultFont(edit_);
    QDialog::accept();
}

void frmSetDefaultFont::reject() { QDialog::reject(); }

} // namespace pw
