#pragma once
// The one table of control types: every place that needs a type's code, tag,
// FRM type byte, names, compiled record size, property record or property
// dialog reads this table. The layers above add their own column by type
// code: the handler factory (designer/controls/CreateControl.cpp), the dialog
// windows (designer/dialogs/PropertyDialogWindows.cpp).
#include "designer/core/props/AnimationProps.h"
#include "designer/core/props/BoxProps.h"
#include "designer/core/props/ButtonProps.h"
#include "designer/core/props/CheckBoxProps.h"
#include "designer/core/props/EditFieldProps.h"
#include "designer/core/props/FnKeyBtnProps.h"
#include "designer/core/props/GroupBoxProps.h"
#include "designer/core/props/HardKeyPadProps.h"
#include "designer/core/props/ImageProps.h"
#include "designer/core/props/KeyPadProps.h"
#include "designer/core/props/LabelProps.h"
#include "designer/core/props/LineProps.h"
#include "designer/core/props/ListBoxProps.h"
#include "designer/core/props/MarqueeProps.h"
#include "designer/core/props/RadioButtonProps.h"
#include "designer/core/props/TextBoxProps.h"
#include "designer/core/props/VideoProps.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <variant>

namespace pw {

// CTL_* control type codes.
enum CtlType : int32_t {
    CTL_LABEL = 1,
    CTL_BUTTON = 2,
    CTL_IMAGE = 3,
    CTL_LINE = 4,
    CTL_BOX = 5,
    CTL_CHECKBOX = 6,
    CTL_LISTBOX = 7,
    CTL_KEYPAD = 8,
    CTL_ANIMATION = 9,
    CTL_TEXTBOX = 10,
    CTL_GROUPBOX = 13,
    CTL_RADIOBUTTON = 14,
    CTL_TOOL = 15,
    CTL_KEYPAD_TEXTBOX = 16,
    CTL_MARQUEE = 17,
    CTL_VIDEO = 18,
    CTL_EDITFIELD = 19,
    CTL_FNKEYBTN = 20,
    CTL_HARDKEYPAD = 21,
};

// One property record of any type, typed: visit it with VisitPropsRecord.
using PropsRecord =
    std::variant<TLabelProps*, TButtonProps*, TImageProps*, TLineProps*, TBoxProps*, TCheckBoxProps*, TListBoxProps*,
                 TKeyPadProps*, TAnimationProps*, TTextBoxProps*, TGroupBoxProps*, TRadioButtonProps*, TMarqueeProps*,
                 TVideoProps*, TEditFieldProps*, TFnKeyBtnProps*, THardKeyPadProps*>;

struct ControlEdit;

struct ControlTypeInfo {
    int32_t ctlType;           // CTL_LABEL
    const char* tag;           // canvas tag: "label"
    uint8_t frmType;           // FRM type byte (list box and text box share 7)
    const char* prefix;        // name part after the form name: "_LBL_"
    const char* templateName;  // the canvas template array: "LabelTemplate"
    const char* className;     // handler class, the error trace's object: "CLabel"
    const char* dialogName;    // property dialog: "frmLabelProps"
    int16_t recordSize;        // compiled record length in bytes, type byte
                               // included; the keypad's fixed part, before its
                               // hotspot table
    bool recordGrows;          // the record continues beyond recordSize (keypad)
    // Record k of the type's property array (the subscript error outside it).
    PropsRecord (*record)(int16_t k);
    // A null pointer of the record's type: what a record of the type has,
    // without reading one.
    PropsRecord (*recordKind)();
    // What the property dialog edits, made from the slot and its record
    // (designer/core/PropsEdits.h); nullptr while the type's dialog is not
    // built on the edit shape.
    std::unique_ptr<ControlEdit> (*makeEdit)(int16_t iControlIndex);

    QString Tag() const { return QLatin1String(tag); }
    QString TemplateName() const { return QLatin1String(templateName); }
    QString ClassName() const { return QLatin1String(className); }
    QString DialogName() const { return QLatin1String(dialogName); }
    QString Prefix() const { return QLatin1String(prefix); }
};

// The seventeen control types, by type code.
std::span<const ControlTypeInfo> ControlTypes();
// nullptr for an unknown tag or code.
const ControlTypeInfo* ControlTypeByTag(const QString& tag);
const ControlTypeInfo* ControlTypeByCode(int32_t ctlType);
// The row of a code that is known to be in the table (a programming error
// otherwise: the subscript error).
const ControlTypeInfo& ControlType(int32_t ctlType);

// Record k of a type's property array: the one way to reach a record by type
// code. The subscript error for an unknown type or a record out of range.
inline PropsRecord PropsRecordOf(int32_t ctlType, int16_t k) { return ControlType(ctlType).record(k); }
// True when the type's record has the member that has(const auto* r) tests
// for, such as [](const auto* r) { return requires { r->strFontName; }; }.
template <class F>
bool PropsRecordHas(int32_t ctlType, F&& has) {
    const ControlTypeInfo* t = ControlTypeByCode(ctlType);
    return t && std::visit([&](const auto* r) -> bool { return has(r); }, t->recordKind());
}
// Calls f with a reference to the typed record (TLabelProps&, ...).
template <class F>
decltype(auto) VisitPropsRecord(int32_t ctlType, int16_t k, F&& f) {
    return std::visit([&](auto* r) -> decltype(auto) { return std::forward<F>(f)(*r); }, PropsRecordOf(ctlType, k));
}

} // namespace pw
