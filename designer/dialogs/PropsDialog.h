#pragma once
// The base of the control property dialogs. Each dialog is its own .ui (the
// object names are the control names) and its class wires only the type's
// own fields: FillOwn puts the edit's own fields into the widgets, CollectOwn
// takes them back, Activate runs the dialog's own activation steps.
//
// The base finds the common widgets by name where the dialog has them and
// wires them: the digit filters of txtControlID, txtLeft, txtTop, txtWidth,
// txtHeight and txtHotSpotID (and of any field the dialog adds), the combo
// digit filter of cboFontSize (digits: its editor's validator; two of them: a
// typing limit like the fields'), the typing limits of
// the fields (values are shown whole, KeepTypingLimits), the font list and the style boxes that follow
// the chosen face, the colour buttons and their swatches (a colour chosen
// stays pending in the edit until OK; btnChooseColor and lblColor of a
// dialog with one colour stand for the back colour), the swatch tooltips,
// Cancel. On first
// show it runs the activation: ControlID and name disabled and out of the
// tab order, the focus in txtLeft, the dialog's own steps, the tooltips.
// OK collects the edit, runs its checks, shows their messages and either
// stays open or applies the edit through the form document and closes.
#include "designer/core/ControlEdit.h"

#include <QDialog>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace pw {

class PropsDialog : public QDialog {
    Q_OBJECT
public:
    ~PropsDialog() override;

    // The edit as the widgets last gave it (after OK: as applied).
    const ControlEdit& edit() const { return *edit_; }
    // True once OK has applied the edit.
    bool applied() const { return applied_; }

    // OK (btnOK, Enter): checks, then applies and closes, or stays open.
    void accept() override;
    // Cancel (btnCancel, Esc, the close box): closes; nothing changes.
    void reject() override;

    // The font names cboFontName offers: the control's list (DialogFontNames).
    virtual QStringList FontNames() const;

protected:
    // edit: the dialog's own copy; formName: "frmLabelProps" (error traces).
    PropsDialog(std::unique_ptr<ControlEdit> edit, const QString& formName, QWidget* parent);

    // Called by the derived constructor after setupUi and its own wiring:
    // wires the common widgets and fills every field from the edit.
    void Open();
    virtual void FillOwn() {}
    virtual void CollectOwn() {}
    // The dialog's own activation steps (locks), between the common ones.
    virtual void Activate() {}

    ControlEdit& editRef() { return *edit_; }
    template <class E>
    E& typedEdit() {
        return static_cast<E&>(*edit_);
    }
    // The digit filter on a text field: Backspace and the Ctrl shortcuts
    // pass; a character that is no digit, or any when the text has maxLength
    // or more characters, is dropped; a paste passes only when the clipboard
    // holds digits alone (the field's typing limit cuts it to length).
    void AddDigitFilter(QWidget* field, int maxLength = 4);
    // Hides a field (or frame) that the dialog fills and writes back but never
    // shows, with its caption (the label "lbl_<name>").
    void HideField(const char* name);
    // Locks a field: read-only, and shown as ControlID and name are (greyed,
    // out of the tab order), so it never looks editable.
    static void Lock(QLineEdit* field);
    // Activation of the dialogs whose callback is fixed: the function name,
    // hotspot ID and callback index fields are locked.
    static void LockCallbackFields(QLineEdit* txtCallbackFunction, QLineEdit* txtHotSpotID,
                                   QLineEdit* txtCallbackIndex);
    // Sets a swatch's colour.
    static void ShowSwatch(QLabel* swatch, int32_t color);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class T>
    T* Find(const char* name) const;
    void FillCommon();
    void CollectCommon();
    void ChooseColor(bool back);
    // The back colour's swatch: lblBGColor, or lblColor of a one-colour dialog.
    QLabel* BackSwatch() const;
    void FontNameChosen();
    void RunActivation();

    std::unique_ptr<ControlEdit> edit_;
    QString formName_;
    bool activated_ = false;
    bool applied_ = false;
    struct DigitFilter {
        QObject* field;
        int maxLength;
    };
    std::vector<DigitFilter> filters_;
};

} // namespace pw
