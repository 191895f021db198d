/*
 * Edits a form's model and background in a working copy, edit_, and applies it only when OK has
 * passed its questions and checks. The background kind and colour are kept in edit_ as the user
 * clicks, while the model, image name and theme key stay in their widgets until Edit() merges
 * both. ShowFormPropsDialog creates the dialog, runs it modally and deletes it.
 */
#include "designer/dialogs/frmFormProps.h"

#include "designer/core/AppFiles.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modValidation.h"
#include "designer/dialogs/DialogSupport.h"
#include "designer/files/modAppCommands.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "platform/FileDialogService.h"
#include "platform/MessageService.h"
#include "ui_frmFormProps.h"

#include <QPointer>

namespace pw {

namespace {
// Unpacks a colour number with red in the lowest byte, then green, then blue. 0xFF8000 gives red
// 0x00, green 0x80 and blue 0xFF.
QColor WinColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
} // namespace

frmFormProps::frmFormProps(int16_t iFormIndex, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmFormProps>()) {
    ui_->setupUi(this);
    KeepTypingLimits(this); // the stored names are shown whole
    Ui::frmFormProps& u = *ui_;
    edit_ = MakeFormPropsEdit(iFormIndex);
    u.cboFormType->addItems(FormModelChoices());
    // A model that is not among the choices gives index -1, which leaves the combo box without a
    // selection.
    u.cboFormType->setCurrentIndex(int(FormModelChoices().indexOf(edit_.model)));
    u.txtImageFilename->setText(edit_.imageFile);
    u.txtThemeKey->setText(edit_.themeKey);
    switch (edit_.backgroundKind) {
    case BG_COLOR: u.optRGBColor->setChecked(true); break;
    case BG_IMAGE: u.optImageFilename->setChecked(true); break;
    default: u.optThemeKey->setChecked(true); break;
    }
    // setChecked does not emit clicked, so the enabled states and the swatch are set by hand once.
    OptionClicked();
    ShowSwatch();
    for (QRadioButton* o : {u.optRGBColor, u.optImageFilename, u.optThemeKey})
        connect(o, &QRadioButton::clicked, this, [this, o] {
            // Must run before OptionClicked, which overwrites backgroundKind and with it the only
            // trace of the previous choice. The test skips a click on the colour option when it is
            // already chosen, so the current colour is kept.
            if (o == ui_->optRGBColor && edit_.backgroundKind != BG_COLOR) edit_.ChooseColorOption();
            OptionClicked();
            ShowSwatch();
        });
    connect(u.btnChooseColor, &QPushButton::clicked, this, &frmFormProps::btnChooseColor_Click);
    connect(u.btnBrowseImageFilename, &QPushButton::clicked, this, &frmFormProps::btnBrowseImageFilename_Click);
    connect(u.btnOK, &QPushButton::clicked, this, &frmFormProps::accept);
    connect(u.btnCancel, &QPushButton::clicked, this, &frmFormProps::reject);
}

frmFormProps::~frmFormProps() = default;

// Derives the background kind from the option buttons, colour being the fallback, and enables only
// the fields belonging to that kind. Disabled fields keep their text, so switching back and forth
// loses nothing typed.
void frmFormProps::OptionClicked() {
    Ui::frmFormProps& u = *ui_;
    edit_.backgroundKind = u.optImageFilename->isChecked() ? BG_IMAGE
                           : u.optThemeKey->isChecked()    ? BG_THEME
                                                           : BG_COLOR;
    u.btnChooseColor->setEnabled(edit_.backgroundKind == BG_COLOR);
    u.txtImageFilename->setEnabled(edit_.backgroundKind == BG_IMAGE);
    u.btnBrowseImageFilename->setEnabled(edit_.backgroundKind == BG_IMAGE);
    u.txtThemeKey->setEnabled(edit_.backgroundKind == BG_THEME);
}

// Shows the edit's colour, or white (0xFFFFFF) when the background is an image or a theme. The
// value comes from edit_, so call this after changing the kind or the colour.
void frmFormProps::ShowSwatch() {
    QPalette p = ui_->lblColor->palette();
    p.setColor(QPalette::Window, WinColor(edit_.backgroundKind == BG_COLOR ? edit_.InitialColor() : 0xFFFFFF));
    ui_->lblColor->setPalette(p);
}

void frmFormProps::btnChooseColor_Click() {
    int32_t owner = 0;
    int32_t initial = edit_.InitialColor();
    const int32_t chosen = ShowColorDialog(owner, initial);
    // -1 means no colour was chosen; edit_ and the swatch stay as they are.
    if (chosen == -1) return;
    // Kept as decimal text: pure red, 0x0000FF, becomes "255".
    edit_.colorValue = QString::number(chosen);
    ShowSwatch();
}

void frmFormProps::btnBrowseImageFilename_Click() {
    platform::FileDialogRequest r;
    r.filter = QStringLiteral("Image Files (*.jpg;*.png)|*.jpg;*.png");
    r.defaultExt = QStringLiteral(".PNG");
    r.title = QStringLiteral("Please select an image file for the form background");
    r.initialDir = FileDialogFolder();
    const QString chosen = platform::fileDialogService().showOpen(r);
    // An empty result means nothing was picked, and the name already in the field is kept.
    if (!chosen.isEmpty()) ui_->txtImageFilename->setText(chosen);
}

// Starts from a copy of edit_, which brings the kind and colour, and overlays the values still
// held by widgets. edit_ itself does not change, so a refused OK can be repeated.
FormPropsEdit frmFormProps::Edit() const {
    FormPropsEdit e = edit_;
    e.model = ui_->cboFormType->currentText();
    e.imageFile = ui_->txtImageFilename->text();
    e.themeKey = ui_->txtThemeKey->text();
    return e;
}

void frmFormProps::accept() {
    try {
        const FormPropsEdit e = Edit();
        const FormPropsCheck c = CheckFormProps(e);
        // The message boxes run an event loop in which this dialog can be destroyed along with its
        // parent. The pointer then becomes null, and it is tested before a member is touched
        // again.
        QPointer<frmFormProps> self(this);
        if (c.modelQuestion &&
            platform::MsgBox(*c.modelQuestion, platform::vbYesNo | platform::vbQuestion, kProgramTitle) != platform::vbYes)
            return;
        if (!self) return;
        if (c.refusal) {
            ShowFieldError(this, *c.refusal);
            return;
        }
        if (c.sizeQuestion &&
            platform::MsgBox(*c.sizeQuestion, platform::vbOKCancel | platform::vbQuestion, kProgramTitle) != platform::vbOK)
            return;
        if (!self) return;
        // Nothing is applied before this point, so backing out of a question leaves the form
        // unchanged.
        ApplyFormProps(e);
        applied_ = true;
        QDialog::accept();
    } catch (...) {
        ErrorIn(QStringLiteral("frmFormProps.btnOK_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void ShowFormPropsDialog(QWidget* parent) {
    try {
        if (!FormIsOpen()) return;
        // Owned here, not by the parent: a parent closed meanwhile takes it
        // along, and the pointer then knows.
        QPointer<frmFormProps> dlg = new frmFormProps(g().giCurrFormIndex, parent);
        dlg->exec();
        // If the parent has already destroyed the dialog, the pointer is null and the delete does
        // nothing.
        delete dlg.data();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.picCanvas_MouseDown(Button,Shift,X,Y)"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

} // namespace pw
