#include "designer/dialogs/PropsDialog.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/modFonts.h"
#include "designer/core/modValidation.h"
#include "designer/dialogs/DialogSupport.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <utility>
#include <vector>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace pw {
namespace {

QColor FromBGR(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t ToBGR(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The system colour dialog with the 16 shared custom colours.
int32_t ChooseWithColorDialog(int32_t initial, bool preselect, std::array<int32_t, 16>& custom) {
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, FromBGR(custom[size_t(i)]));
    QPointer<QColorDialog> dlg =
        new QColorDialog(preselect ? FromBGR(initial) : QColor(Qt::black), QApplication::activeWindow());
    const int result = dlg->exec();
    for (int i = 0; i < 16; ++i) custom[size_t(i)] = ToBGR(QColorDialog::customColor(i));
    if (!dlg) return -1;
    const int32_t chosen = result == QDialog::Accepted ? ToBGR(dlg->currentColor()) : -1;
    delete dlg;
    return chosen;
}

// A field shown but not editable: greyed and out of the tab order.
void ShowGreyed(QWidget* field) {
    field->setEnabled(false);
    field->setFocusPolicy(Qt::NoFocus);
}

// The font-size list of the font fields.
const QStringList& FontSizes() {
    static const QStringList sizes = {"8",  "9",  "10", "11", "12", "14", "16", "18", "20",
                                      "22", "24", "26", "28", "32", "36", "48", "72"};
    return sizes;
}

} // namespace

PropsDialog::PropsDialog(std::unique_ptr<ControlEdit> edit, const QString& formName, QWidget* parent)
    : QDialog(parent), edit_(std::move(edit)), formName_(formName) {
    if (!HasColorChooser()) SetColorChooser(&ChooseWithColorDialog);
}

PropsDialog::~PropsDialog() = default;

template <class T>
T* PropsDialog::Find(const char* name) const {
    return findChild<T*>(QLatin1String(name));
}

QStringList PropsDialog::FontNames() const { return DialogFontNames(edit_->ctlType, edit_->propIndex); }

void PropsDialog::Open() {
    // The combo digit filter: up to two digits. The length is a typing
    // limit like those of the line edits (a stored size of three digits is
    // shown whole, and typing cannot make it longer); that digits only are
    // typed is the editor's validator.
    auto* size = Find<QComboBox>("cboFontSize");
    if (size) {
        size->setEditable(true);
        size->lineEdit()->setMaxLength(2);
    }
    // The fields show stored and computed values whole; their lengths limit typing only.
    KeepTypingLimits(this);
    for (const char* name : {"txtControlID", "txtLeft", "txtTop", "txtWidth", "txtHeight", "txtHotSpotID"})
        if (auto* f = Find<QLineEdit>(name)) AddDigitFilter(f);
    if (size) {
        size->setCompleter(nullptr); // no inline completion past the filter
        size->clear();
        size->addItems(FontSizes());
        // Keys reach the editor through the combo box, so the digit test is
        // the editor's validator (an event filter on the editor would never
        // see them). It takes any number of digits: the editor reverts a
        // refused key only while its text passes, and a stored size of three
        // digits must.
        size->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), size));
    }
    if (auto* font = Find<QComboBox>("cboFontName")) {
        font->clear();
        font->addItems(FontNames());
        connect(font, &QComboBox::activated, this, [this] { FontNameChosen(); });
    }
    // A dialog with one colour (btnChooseColor, lblColor) edits the back colour.
    for (const char* name : {"btnChooseBGColor", "btnChooseColor"})
        if (auto* b = Find<QPushButton>(name)) connect(b, &QPushButton::clicked, this, [this] { ChooseColor(true); });
    if (auto* b = Find<QPushButton>("btnChooseFGColor"))
        connect(b, &QPushButton::clicked, this, [this] { ChooseColor(false); });
    for (const char* name : {"lblBGColor", "lblFGColor", "lblColor"})
        if (auto* swatch = Find<QLabel>(name)) swatch->installEventFilter(this);
    if (auto* ok = Find<QPushButton>("btnOK")) {
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &PropsDialog::accept);
    }
    if (auto* cancel = Find<QPushButton>("btnCancel"))
        connect(cancel, &QPushButton::clicked, this, &PropsDialog::reject);
    FillCommon();
    FillOwn();
}

void PropsDialog::AddDigitFilter(QWidget* field, int maxLength) {
    if (!field) return;
    field->installEventFilter(this);
    filters_.push_back({field, maxLength});
}

void PropsDialog::HideField(const char* name) {
    if (auto* w = Find<QWidget>(name)) w->setVisible(false);
    if (auto* caption = findChild<QWidget*>(QStringLiteral("lbl_") + QLatin1String(name))) caption->setVisible(false);
}

void PropsDialog::Lock(QLineEdit* field) {
    if (!field) return;
    field->setReadOnly(true);
    // Shown as ControlID and name are, so it does not look editable.
    ShowGreyed(field);
}

void PropsDialog::LockCallbackFields(QLineEdit* txtCallbackFunction, QLineEdit* txtHotSpotID,
                                     QLineEdit* txtCallbackIndex) {
    for (QLineEdit* f : {txtCallbackFunction, txtHotSpotID, txtCallbackIndex}) Lock(f);
}

void PropsDialog::ShowSwatch(QLabel* swatch, int32_t color) {
    if (!swatch) return;
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, FromBGR(color));
    swatch->setPalette(p);
}

namespace {

// The common fields shown in line edits and check boxes, by control name; the
// dialog is filled from them and read back into them.
template <typename Edit>
std::vector<std::pair<const char*, QString*>> CommonTexts(Edit& e) {
    return {{"txtControlID", &e.controlID},         {"mtxtName", &e.name},
            {"txtLeft", &e.left},                   {"txtTop", &e.top},
            {"txtWidth", &e.width},                 {"txtHeight", &e.height},
            {"txtCallbackFunction", &e.callback.function}, {"txtCallbackIndex", &e.callback.index},
            {"txtHotSpotID", &e.callback.hotSpot}};
}

template <typename Edit>
std::vector<std::pair<const char*, bool*>> CommonChecks(Edit& e) {
    return {{"chkBoldFont", &e.font.bold},
            {"chkItalicFont", &e.font.italic},
            {"chkUnderlineFont", &e.font.underline},
            {"chkVisible", &e.visible}};
}

} // namespace

void PropsDialog::FillCommon() {
    ControlEdit& e = *edit_;
    for (const auto& [name, value] : CommonTexts(e))
        if (auto* f = Find<QLineEdit>(name)) f->setText(*value);
    if (auto* font = Find<QComboBox>("cboFontName")) {
        if (font->findText(e.font.name) < 0) font->addItem(e.font.name);
        font->setCurrentIndex(font->findText(e.font.name));
    }
    if (auto* size = Find<QComboBox>("cboFontSize")) size->setCurrentText(e.font.size);
    for (const auto& [name, value] : CommonChecks(e))
        if (auto* c = Find<QCheckBox>(name)) c->setChecked(*value);
    ShowSwatch(BackSwatch(), e.backColor);
    ShowSwatch(Find<QLabel>("lblFGColor"), e.foreColor);
}

void PropsDialog::CollectCommon() {
    ControlEdit& e = *edit_;
    for (const auto& [name, value] : CommonTexts(e))
        if (auto* f = Find<QLineEdit>(name)) *value = f->text();
    if (auto* font = Find<QComboBox>("cboFontName")) e.font.name = font->currentText();
    if (auto* size = Find<QComboBox>("cboFontSize")) e.font.size = size->currentText();
    for (const auto& [name, value] : CommonChecks(e))
        if (auto* c = Find<QCheckBox>(name)) *value = c->isChecked();
}

void PropsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (activated_) return;
    activated_ = true;
    try {
        RunActivation();
    } catch (...) {
        ErrorIn(formName_ + QStringLiteral(".Form_Activate"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void PropsDialog::RunActivation() {
    // GrayOutCommonControls: shown, not editable, out of the tab order.
    for (const char* name : {"txtControlID", "mtxtName"})
        if (auto* f = Find<QWidget>(name)) ShowGreyed(f);
    if (auto* left = Find<QWidget>("txtLeft")) left->setFocus(Qt::OtherFocusReason);
    Activate();
    // The tooltips show the colours as the dialog opened, back swatch first.
    if (auto* s = BackSwatch()) s->setToolTip(ColorTooltip(edit_->backColor));
    if (auto* s = Find<QLabel>("lblFGColor")) s->setToolTip(ColorTooltip(edit_->foreColor));
}

bool PropsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (const DigitFilter& f : filters_) {
            if (f.field != watched) continue;
            auto* key = static_cast<QKeyEvent*>(event);
            // Keys that type no character, and those the dialog itself takes
            // (Enter for OK, Esc for Cancel, Tab), are not filtered.
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Delete: return false;
            default: break;
            }
            // A paste (Ctrl+V, Shift+Insert) types the clipboard's text:
            // digits alone pass on (the field's typing limit cuts them to
            // its length), any other text is refused whole, as the font
            // size's validator refuses it. Other shortcuts (select all,
            // copy, cut, undo) type nothing and pass.
            if (key->matches(QKeySequence::Paste))
                return !bCharsInString(QGuiApplication::clipboard()->text(), QStringLiteral("0123456789"));
            if (IsShortcutKey(key)) return false;
            const QString typed = key->text();
            if (typed.isEmpty()) return false;
            QString current;
            if (auto* le = qobject_cast<QLineEdit*>(watched)) current = le->text();
            return !NumericKeyAccepted(current, typed[0].unicode(), f.maxLength);
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched->objectName() == QLatin1String("lblBGColor") || watched->objectName() == QLatin1String("lblColor"))
            ChooseColor(true);
        else if (watched->objectName() == QLatin1String("lblFGColor")) ChooseColor(false);
    }
    return QDialog::eventFilter(watched, event);
}

void PropsDialog::ChooseColor(bool back) {
    int32_t owner = 0;
    int32_t initial = back ? edit_->backColor : edit_->foreColor;
    const int32_t chosen = ShowColorDialog(owner, initial);
    if (chosen == -1) return;
    (back ? edit_->backColor : edit_->foreColor) = chosen;
    ShowSwatch(back ? BackSwatch() : Find<QLabel>("lblFGColor"), chosen);
}

QLabel* PropsDialog::BackSwatch() const {
    if (auto* s = Find<QLabel>("lblBGColor")) return s;
    return Find<QLabel>("lblColor");
}

void PropsDialog::FontNameChosen() {
    auto* font = Find<QComboBox>("cboFontName");
    auto* bold = Find<QCheckBox>("chkBoldFont");
    auto* italic = Find<QCheckBox>("chkItalicFont");
    if (!font || !bold || !italic) return;
    // A style the face lacks is cleared and greyed.
    const FaceStyles styles = FontFaceStyles(font->currentText());
    for (auto [box, has] : {std::pair{bold, styles.bold}, std::pair{italic, styles.italic}}) {
        if (!has) box->setChecked(false);
        box->setEnabled(has);
    }
}

void PropsDialog::accept() {
    try {
        CollectCommon();
        CollectOwn();
        edit_->activeField = focusWidget() ? focusWidget()->objectName() : QString();
        if (!ShowOutcome(this, edit_->Validate())) return;
        g().doc.ApplyControlEdit(edit_->slot, *edit_);
        applied_ = true;
        QDialog::accept();
    } catch (...) {
        ErrorIn(formName_ + QStringLiteral(".btnOK_Click"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void PropsDialog::reject() { QDialog::reject(); }

} // namespace pw
