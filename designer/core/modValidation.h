#pragma once
// The checks and key filters that the property dialogs share. A dialog is
// seen through DialogForm: its fields by name (text, check value, tag,
// enabled and tab stop, selection), its active control and the field that
// has the focus. Each failing check shows its message box (exclamation icon,
// the program title) and puts the focus on the offending field.
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>

namespace pw {

struct FieldBox {
    enum Kind { TextBox, MaskEdBox, CheckBox, ComboBox, Other };
    Kind kind = TextBox;
    QString text;        // text, or a masked edit box's value
    int value = 0;       // check box: 1 checked
    QString tag;         // masked name box: the name prefix with "\" before each character
    bool enabled = true;
    bool tabStop = true;
    int selStart = 0, selLength = 0;
};

class DialogForm {
public:
    // The field of that name (created empty, as a text box, when missing).
    FieldBox& Field(const QString& name) { return fields_[name]; }
    bool HasField(const QString& name) const { return fields_.count(name) != 0; }
    void SetFocus(const QString& name) { focused = name; }
    void SelectAll(const QString& name) {
        FieldBox& f = Field(name);
        f.selStart = 0;
        f.selLength = int(f.text.size());
    }
    QString activeControl;  // the control that had the focus when OK was pressed
    QString focused;        // set by the checks
private:
    std::map<QString, FieldBox> fields_;
};

// The common fields: ControlID, name, fit on screen, overlap warning.
bool bValidateFieldValues(DialogForm& frm);
void ValidateLeftFits(DialogForm& frm, bool& bFailed);
void ValidateTopFits(DialogForm& frm, bool& bFailed);
void ValidateWidthFits(DialogForm& frm, bool& bFailed);
void ValidateHeightFits(DialogForm& frm, bool& bFailed);
// True when left + width is not greater than the form's width (always False
// for a line); the same for the height.
bool bExceedsScreenWidth(int16_t& left, int16_t& width);
bool bExceedsScreenHeight(int16_t& top, int16_t& height);
void bValidateControlName(FieldBox& mtxtName, bool& Cancel);
bool bValidateCallbackFuncName(DialogForm& frm, const QString& fieldName);
// strExtension is upper-cased in place.
bool bValidateFileName(DialogForm& frm, const QString& fieldName, QString& strExtension, const QString& strErrorMsg,
                       bool bAllowBlankName);
bool bCharsInString(const QString& strSource, const QString& strPermittedChars);
QString ReplaceControlPrefix(const QString& strFormFileName, const QString& strCtlName);
// ControlID of another function-key button with that key; 0 when none.
int16_t bIsAssocFuncKeyUnique(int16_t iControlID, int16_t iPropIndex, const QString& strKey);
bool bValidateUniqueControlInfo(DialogForm& frm, const QString& idField = QStringLiteral("txtControlID"),
                                const QString& nameField = QStringLiteral("mtxtName"));
void GrayOutCommonControls(DialogForm& frm);
void ValidateNumericKeyPress(const FieldBox& box, int16_t& KeyAscii);
void ValidateNumericComboKeyPress(const FieldBox& box, int16_t& KeyAscii);

// The platform's colour dialog, installed by the window layer: initial colour
// (0 for none), the 16 custom colours (updated in place); -1 when cancelled.
using ColorChooser = std::function<int32_t(int32_t initial, bool preselect, std::array<int32_t, 16>& custom)>;
void SetColorChooser(ColorChooser chooser);
int32_t ShowColorDialog(int32_t& hWndOwner, int32_t& lInitialColor);

// The leading number of a text as the platform's Val reads it ("007" 7, "12ab" 12, "x" 0).
double Val(const QString& text);

} // namespace pw
