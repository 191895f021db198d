#include "designer/core/KeyEntryPropsEdits.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/modValidation.h"
#include "designer/core/props/KeyPadProps.h"

namespace pw {
namespace {

const QString kCallback = QStringLiteral("txtCallbackFunction");

// The callback name checks of a locked field that was changed (an empty
// name fails).
FieldCheck ChangedCallbackName(const QString& text, const QString& stored) {
    if (text == stored) return std::nullopt;
    return ValidateCallbackFuncName(text, kCallback);
}
FieldCheck ChangedCallbackNotName(const QString& text, const QString& stored, const QString& storedName) {
    if (text == stored) return std::nullopt;
    return ValidateCallbackNotControlName(text, storedName, kCallback);
}

// The display and format strings: checked unless the application takes
// every key press itself.
bool RefuseStrings(DialogOutcome& o, bool appControl, int16_t type, const QString& display, const QString& format) {
    if (appControl) return false;
    return o.Refuse(ValidateFormatString(format, type)) || o.Refuse(ValidateDisplayFormatLengths(display, format));
}

FieldCheck ValidateMinEntries(const QString& text) {
    return ValidateWholeNumber(text, QStringLiteral("txtMinEntries"), QStringLiteral("Minimum Entries"), 0, 99);
}

} // namespace

// ---- Edit field -------------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeEditFieldEdit(int16_t iControlIndex) {
    return MakeEdit<EditFieldEdit>(
        iControlIndex, &DesignerState::EditFieldProps, [](EditFieldEdit& e, const TEditFieldProps& r) {
            // Any other stored type shows the dialog's first choice, Numeric.
            e.keyPadType = r.iKeyPadType == KP_ALPHANUMERIC ? int16_t(KP_ALPHANUMERIC) : int16_t(KP_NUMERIC);
            e.displayString = r.strDisplayString;
            e.formatString = r.strFormatString;
            e.minEntries = QString::number(r.iMinEntries);
            e.options = KeyEntryOptionsFromFlags(r.lFlags);
            e.options.wink = false;
            e.visible = e.wasVisible = (r.lFlags & kEditFieldVisibleBit) != 0;
            e.foreColor = r.lColor;
            e.storedCallback = r.strCallbackFunction;
        });
}

DialogOutcome EditFieldEdit::Validate() const {
    DialogOutcome o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ChangedCallbackName(callback.function, storedCallback))) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    if (RefuseStrings(o, options.appControl, keyPadType, displayString, formatString)) return o;
    if (o.Refuse(ChangedCallbackNotName(callback.function, storedCallback, storedName))) return o;
    if (o.Refuse(ValidateMinEntries(minEntries))) return o;
    ValidateCommonNumbers(*this, o, true, false, true);
    return o;
}

std::vector<int16_t> EditFieldEdit::WriteRecord() const {
    TEditFieldProps& r = EditRecord(*this, &DesignerState::EditFieldProps);
    WriteCommonToRecord(*this, r);
    r.iMinEntries = EditInt(minEntries);
    r.iKeyPadType = keyPadType;
    r.strDisplayString = displayString;
    r.strFormatString = formatString;
    KeyEntryOptions flags = options;
    flags.wink = false;
    r.lFlags = EditFieldOptionFlags(flags, visible);
    r.lColor = foreColor;
    return {};
}

// ---- Hardware keypad ----------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeHardKeyPadEdit(int16_t iControlIndex) {
    return MakeEdit<HardKeyPadEdit>(iControlIndex, &DesignerState::HardKeyPadProps,
                                    [](HardKeyPadEdit& e, const THardKeyPadProps& r) {
                                        e.enabled = (r.lFlags & kHardKeyPadEnabled) != 0;
                                        e.beepOnPress = (r.lFlags & kHardKeyPadBeep) != 0;
                                        const auto& arr = g().HardKeyPadProps;
                                        e.activeKeys = ActiveKeysFromString(
                                            arr.UBound() >= 1 ? arr[1].strActiveKeys : r.strActiveKeys);
                                        e.storedCallback = r.strCallbackFunction;
                                    });
}

DialogOutcome HardKeyPadEdit::Validate() const {
    DialogOutcome o;
    if (o.Refuse(ChangedCallbackName(callback.function, storedCallback))) return o;
    if (o.Refuse(ChangedCallbackNotName(callback.function, storedCallback, storedName))) return o;
    o.Refuse(ValidateUniqueControlInfo(*this));
    return o;
}

std::vector<int16_t> HardKeyPadEdit::WriteRecord() const {
    auto& arr = g().HardKeyPadProps;
    arr[1].strActiveKeys = ActiveKeyString(activeKeys);
    THardKeyPadProps& r = EditRecord(*this, &DesignerState::HardKeyPadProps);
    r.iControlIndex = slot;
    r.strCallbackFunction = callback.function;
    r.lFlags = HardKeyPadOptionFlags(enabled, beepOnPress);
    return {};
}

} // namespace pw
