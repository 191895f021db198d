#include "designer/core/modValidation.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/modPlacement.h"
#include "platform/MessageService.h"

#include <cmath>

namespace pw {
namespace {
const QString kCrlf = QStringLiteral("\r\n");

void Msg(const QString& text) { platform::MsgBox(text, platform::vbExclamation, kProgramTitle); }

// The integer value of a numeric field; text it cannot read is an error.
int16_t FieldInt(const QString& text) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) RaiseError(errTypeMismatch);
    const double r = std::nearbyint(d);
    if (r < -32768 || r > 32767) RaiseError(errOverflow);
    return int16_t(r);
}

const FormEntry& CurrentForm() {
    const DesignerState& s = g();
    if (s.giCurrFormIndex < 0 || s.giCurrFormIndex > kMaxForms) RaiseError(errSubscript);
    return s.gApp.Forms[size_t(s.giCurrFormIndex)];
}

QString FitMessage() {
    const FormEntry& f = CurrentForm();
    return QStringLiteral("Control will not fit on screen.") + kCrlf + QStringLiteral("Screen dimensions are (0,0)-(") +
           QString::number(f.MaxWidth) + QLatin1Char(',') + QString::number(f.MaxHeight) + QStringLiteral(").");
}

// posField + sizeField against the form's width (horizontal) or height.
void ValidateFits(DialogForm& frm, const QString& posField, const QString& sizeField, const QString& selectField,
                  bool horizontal, bool& bFailed) {
    if (g().glCurrCtlType == CTL_LINE) return;
    const FormEntry& f = CurrentForm();
    const double sum = Val(frm.Field(posField).text) + Val(frm.Field(sizeField).text);
    if (sum > (horizontal ? f.MaxWidth : f.MaxHeight)) {
        Msg(FitMessage());
        frm.SelectAll(selectField);
        frm.SetFocus(selectField);
        bFailed = true;
    }
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Sets a control's visible flag for an overlap test and restores it after.
class VisibleFlagGuard {
public:
    VisibleFlagGuard(int16_t slot, int16_t flagForTest) : slot_(slot) {
        const ControlSlot& c = g().ControlArray[size_t(slot)];
        if (c.objHandler) {
            saved_ = c.objHandler->bVisible(slot, c.iPropIndex) ? kTrue : kFalse;
            active_ = true;
            SetControlVisibleFlag(slot, flagForTest);
        }
    }
    ~VisibleFlagGuard() {
        if (active_) {
            try {
                SetControlVisibleFlag(slot_, saved_);
            } catch (...) {
            }
        }
    }
    int16_t saved() const { return saved_; }

private:
    int16_t slot_;
    int16_t saved_ = kTrue;
    bool active_ = false;
};

ColorChooser& chooser() {
    static ColorChooser c;
    return c;
}
} // namespace

double Val(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    while (i < n && IsDigit(text[i])) ++i;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsDigit(text[i])) ++i;
    }
    bool ok = false;
    const double d = text.mid(start, i - start).toDouble(&ok);
    return ok ? d : 0.0;
}

void ValidateLeftFits(DialogForm& frm, bool& bFailed) {
    ValidateFits(frm, QStringLiteral("txtLeft"), QStringLiteral("txtWidth"), QStringLiteral("txtLeft"), true, bFailed);
}
void ValidateTopFits(DialogForm& frm, bool& bFailed) {
    ValidateFits(frm, QStringLiteral("txtTop"), QStringLiteral("txtHeight"), QStringLiteral("txtTop"), false, bFailed);
}
void ValidateWidthFits(DialogForm& frm, bool& bFailed) {
    ValidateFits(frm, QStringLiteral("txtLeft"), QStringLiteral("txtWidth"), QStringLiteral("txtWidth"), true, bFailed);
}
void ValidateHeightFits(DialogForm& frm, bool& bFailed) {
    ValidateFits(frm, QStringLiteral("txtTop"), QStringLiteral("txtHeight"), QStringLiteral("txtHeight"), false,
                 bFailed);
}

bool bExceedsScreenWidth(int16_t& left, int16_t& width) {
    if (g().glCurrCtlType == CTL_LINE) return false;
    return !(int(left) + int(width) > CurrentForm().MaxWidth);
}

bool bExceedsScreenHeight(int16_t& top, int16_t& height) {
    if (g().glCurrCtlType == CTL_LINE) return false;
    return !(int(top) + int(height) > CurrentForm().MaxHeight);
}

bool bValidateFieldValues(DialogForm& frm) {
    try {
        DesignerState& s = g();
        const QString id = frm.Field(QStringLiteral("txtControlID")).text;
        if (id.isEmpty()) {
            Msg(QStringLiteral("ControlID value cannot be blank!"));
            frm.SetFocus(QStringLiteral("txtControlID"));
            return false;
        }
        if (Val(id) == 0) {
            Msg(QStringLiteral("ControlID value cannot be 0, which is a reserved value for the Form!"));
            frm.SetFocus(QStringLiteral("txtControlID"));
            return false;
        }
        if (frm.Field(QStringLiteral("mtxtName")).text.isEmpty()) {
            Msg(QStringLiteral("ControlName value cannot be blank!"));
            frm.SetFocus(QStringLiteral("mtxtName"));
            return false;
        }
        bool failed = false;
        const QString active = frm.activeControl;
        const bool activeIsTextBox =
            !active.isEmpty() && frm.HasField(active) && frm.Field(active).kind == FieldBox::TextBox;
        if (activeIsTextBox) {
            if (active == QLatin1String("txtLeft")) ValidateLeftFits(frm, failed);
            else if (active == QLatin1String("txtTop")) ValidateTopFits(frm, failed);
            else if (active == QLatin1String("txtWidth")) ValidateWidthFits(frm, failed);
            else if (active == QLatin1String("txtHeight")) ValidateHeightFits(frm, failed);
        } else {
            ValidateLeftFits(frm, failed);
            if (!failed) ValidateTopFits(frm, failed);
            if (!failed) ValidateWidthFits(frm, failed);
            if (!failed) ValidateHeightFits(frm, failed);
        }
        if (failed) return false;
        if (s.glCurrCtlType != CTL_LINE) {
            const int16_t slot = s.giCurrControlIndex;
            if (slot < 0 || slot > kMaxControlSlot) RaiseError(errSubscript);
            const bool checked = frm.Field(QStringLiteral("chkVisible")).value == 1;
            // Only a hidden control being made visible is tested: any other
            // control is invisible for the test and so overlaps nothing.
            int16_t wasVisible = kTrue;
            {
                const ControlSlot& c = s.ControlArray[size_t(slot)];
                if (c.objHandler) {
                    wasVisible = c.objHandler->bVisible(slot, c.iPropIndex) ? kTrue : kFalse;
                }
            }
            VisibleFlagGuard guard(slot, (!wasVisible && checked) ? kTrue : kFalse);
            int16_t l = FieldInt(frm.Field(QStringLiteral("txtLeft")).text);
            int16_t t = FieldInt(frm.Field(QStringLiteral("txtTop")).text);
            int16_t w = FieldInt(frm.Field(QStringLiteral("txtWidth")).text);
            int16_t h = FieldInt(frm.Field(QStringLiteral("txtHeight")).text);
            const int16_t other = bControlOverlap(l, t, w, h);
            if (other && checked) {
                Beep();
                const ControlSlot& o = s.ControlArray[size_t(other)];
                Msg(QStringLiteral("Control's new coordinates overlap another control with ") +
                    QStringLiteral("ControlID:") + QString::number(o.iControlID) + QStringLiteral(" (") + o.strName +
                    QStringLiteral(")!"));
            }
        }
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bValidateFieldValues(frm,txtControlID,mtxtName,txtLeft,txtTop,txtWidth,"
                               "txtHeight)"),
                {ErrValue::object("Form"), ErrValue::object("TextBox"), ErrValue::object("MaskEdBox"),
                 ErrValue::object("TextBox"), ErrValue::object("TextBox"), ErrValue::object("TextBox"),
                 ErrValue::object("TextBox")},
                ERR_RERAISE);
    }
    return false;
}

void bValidateControlName(FieldBox& mtxtName, bool& Cancel) {
    try {
        if (mtxtName.text.isEmpty()) {
            Msg(QStringLiteral("The Control Name field cannot be empty!"));
            Cancel = true;
            return;
        }
        if (IsDigit(mtxtName.text[0])) {
            Msg(QStringLiteral("The Control Name field cannot have leading digit(s)!"));
            Cancel = true;
            return;
        }
        mtxtName.text = mtxtName.text.trimmed();
        if (mtxtName.text.contains(QLatin1Char(' '))) {
            Msg(QStringLiteral("The Control Name field cannot have embedded blanks!"));
            Cancel = true;
        }
    } catch (...) {
        ErrorIn(QStringLiteral("modValidation.bValidateControlName(mtxtName,Cancel)"),
                {ErrValue::object("MaskEdBox"), Cancel}, ERR_RERAISE);
    }
}

bool bValidateCallbackFuncName(DialogForm& frm, const QString& fieldName) {
    try {
        const QString text = frm.Field(fieldName).text;
        if (text.isEmpty()) {
            Msg(QStringLiteral("Callback Function Name value cannot be blank!"));
            frm.SetFocus(fieldName);
            return false;
        }
        if (IsDigit(text[0])) {
            Msg(QStringLiteral("The Callback Function Name field cannot have leading digit(s)!"));
            frm.SetFocus(fieldName);
            return false;
        }
        if (text.trimmed().contains(QLatin1Char(' '))) {
            Msg(QStringLiteral("The Callback Function Name field cannot have embedded blanks!"));
            frm.SetFocus(fieldName);
            return false;
        }
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("modValidation.bValidateCallbackFuncName(txtFuncName)"), {ErrValue::object("TextBox")},
                ERR_RERAISE);
    }
    return false;
}

bool bValidateFileName(DialogForm& frm, const QString& fieldName, QString& strExtension, const QString& strErrorMsg,
                       bool bAllowBlankName) {
    try {
        strExtension = strExtension.toUpper();
        const QString text = frm.Field(fieldName).text;
        if (text.isEmpty() && bAllowBlankName) return true;
        const QString upper = text.toUpper();
        for (const QString& ext : strExtension.split(QLatin1Char('|')))
            if (!ext.isEmpty() && upper.endsWith(ext)) return true;
        Msg(QStringLiteral("Filename error:") + kCrlf + strErrorMsg);
        frm.SelectAll(fieldName);
        frm.SetFocus(fieldName);
        return false;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bValidateFileName(txtImageFilename,strExtension,strErrorMsg,bAllowBlankName)"),
                {ErrValue::object("TextBox"), strExtension, strErrorMsg, bAllowBlankName}, ERR_RERAISE);
    }
    return false;
}

bool bCharsInString(const QString& strSource, const QString& strPermittedChars) {
    try {
        if (strSource.isEmpty() || strPermittedChars.isEmpty()) return false;
        for (QChar c : strSource)
            if (!strPermittedChars.contains(c)) return false;
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bCharsInString(strSource,strPermittedChars)"),
                {strSource, strPermittedChars}, ERR_RERAISE);
    }
    return false;
}

QString ReplaceControlPrefix(const QString& strFormFileName, const QString& strCtlName) {
    try {
        return strCtlName;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.ReplaceControlPrefix(strFormFileName,strCtlName)"),
                {strFormFileName, strCtlName}, ERR_RERAISE);
    }
    return strCtlName;
}

int16_t bIsAssocFuncKeyUnique(int16_t iControlID, int16_t, const QString& strKey) {
    if (strKey == QLatin1String("<UNASSIGNED>")) return 0;
    DesignerState& s = g();
    for (int i = 1; i <= kMaxControlSlot; ++i) {
        const ControlSlot& c = s.ControlArray[size_t(i)];
        if (!c.bInUse || c.ctlType != CTL_FNKEYBTN || c.iControlID == iControlID || c.iPropIndex == 0) continue;
        if (s.FnKeyBtnProps[c.iPropIndex].strAssocFunctionKey == strKey) return c.iControlID;
    }
    return 0;
}

bool bValidateUniqueControlInfo(DialogForm& frm, const QString& idField, const QString& nameField) {
    try {
        DesignerState& s = g();
        const int16_t newID = FieldInt(frm.Field(idField).text);
        const FieldBox& nameBox = frm.Field(nameField);
        QString prefix = nameBox.tag;
        prefix.remove(QLatin1Char('\\'));
        const QString newName = prefix + nameBox.text;
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            const ControlSlot& c = s.ControlArray[size_t(i)];
            if (!c.bInUse || i == s.giCurrControlIndex) continue;
            if (c.iControlID == newID) {
                Msg(QStringLiteral("The Control ID is not unique within the form.") + kCrlf +
                    QStringLiteral("It is currently assigned to ") + c.strName + QStringLiteral(".") + kCrlf +
                    QStringLiteral("Please assign a unique Control ID."));
                frm.SetFocus(idField);
                return false;
            }
            if (c.strName == newName) {
                Msg(QStringLiteral("The Control Name is not unique within the form.") + kCrlf +
                    QStringLiteral("It is currently assigned to ControlID ") + QString::number(c.iControlID) +
                    QStringLiteral(".") + kCrlf + QStringLiteral("Please assign a unique Control Name."));
                frm.SetFocus(nameField);
                return false;
            }
        }
        if (s.giCurrControlIndex < 0 || s.giCurrControlIndex > kMaxControlSlot) RaiseError(errSubscript);
        ControlSlot& me = s.ControlArray[size_t(s.giCurrControlIndex)];
        if (me.iControlID != newID) me.iControlID = newID;
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bValidateUniqueControlInfo(txtControlID,mtxtControlName)"),
                {ErrValue::object("TextBox"), ErrValue::object("MaskEdBox")}, ERR_RERAISE);
    }
    return false;
}

void GrayOutCommonControls(DialogForm& frm) {
    for (const char* name : {"txtControlID", "mtxtName"}) {
        const QString n = QString::fromLatin1(name);
        if (!frm.HasField(n)) continue;
        frm.Field(n).enabled = false;
        frm.Field(n).tabStop = false;
    }
    if (frm.HasField(QStringLiteral("txtLeft"))) frm.SetFocus(QStringLiteral("txtLeft"));
}

void ValidateNumericKeyPress(const FieldBox& box, int16_t& KeyAscii) {
    if (KeyAscii == 8) return;
    if (KeyAscii < '0' || KeyAscii > '9' || box.text.size() >= 4) KeyAscii = 0;
}

void ValidateNumericComboKeyPress(const FieldBox& box, int16_t& KeyAscii) {
    if (KeyAscii == 8) return;
    if (KeyAscii < '0' || KeyAscii > '9' || box.text.size() >= 2) KeyAscii = 0;
}

void SetColorChooser(ColorChooser c) { chooser() = std::move(c); }

int32_t ShowColorDialog(int32_t&, int32_t& lInitialColor) {
    if (!chooser()) return -1;  // no window layer: nothing chosen
    return chooser()(lInitialColor, lInitialColor != 0, g().gApp.CustomColors);
}

} // namespace pw
