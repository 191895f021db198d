/*
 * Moves single property records between the designer's per-type arrays and a std::any. The type
 * code picks the array, which is handed to a generic lambda, so one body serves every record type.
 * CaptureRecord copies a record out, PlaceRecordCopy puts the copy into a free record, and
 * FreeRecordCopy resets that record when given the same type code and the returned index.
 */
#include "designer/core/RecordSnapshot.h"

#include "designer/core/DesignerTables.h"

namespace pw {
namespace {
// Calls f with the property array of a type code; false for an unknown code.
template <class F>
bool WithPropArray(int32_t ctlType, F&& f) {
    DesignerState& s = g();
    switch (ctlType) {
    case CTL_LABEL: f(s.LabelProps); return true;
    case CTL_BUTTON: f(s.ButtonProps); return true;
    case CTL_IMAGE: f(s.ImageProps); return true;
    case CTL_LINE: f(s.LineProps); return true;
    case CTL_BOX: f(s.BoxProps); return true;
    case CTL_CHECKBOX: f(s.CheckBoxProps); return true;
    case CTL_LISTBOX: f(s.ListBoxProps); return true;
    case CTL_KEYPAD: f(s.KeyPadProps); return true;
    case CTL_ANIMATION: f(s.AnimationProps); return true;
    case CTL_TEXTBOX: f(s.TextBoxProps); return true;
    case CTL_GROUPBOX: f(s.GroupBoxProps); return true;
    case CTL_RADIOBUTTON: f(s.RadioButtonProps); return true;
    case CTL_MARQUEE: f(s.MarqueeProps); return true;
    case CTL_VIDEO: f(s.VideoProps); return true;
    case CTL_EDITFIELD: f(s.EditFieldProps); return true;
    case CTL_FNKEYBTN: f(s.FnKeyBtnProps); return true;
    case CTL_HARDKEYPAD: f(s.HardKeyPadProps); return true;
    default: return false;
    }
}
} // namespace

std::any CaptureRecord(int32_t ctlType, int16_t k) {
    std::any out;
    WithPropArray(ctlType, [&](auto& arr) {
        // Records count from 1, which leaves 0 free to mean "none" in PlaceRecordCopy.
        if (arr.IsDimensioned() && k >= 1 && k <= arr.UBound()) out = arr[k];
    });
    return out;
}

int16_t PlaceRecordCopy(int32_t ctlType, const std::any& record) {
    int16_t k = 0;
    WithPropArray(ctlType, [&](auto& arr) {
        using R = std::decay_t<decltype(arr[0])>;
        // The pointer form of any_cast yields null for an empty any or another record type instead
        // of throwing, so no record is taken and k stays 0.
        const R* r = std::any_cast<R>(&record);
        if (!r) return;
        k = arr.TakeFreeRecord();
        arr[k] = *r;
        // Set after the copy, because the assignment overwrites the flag with the captured one.
        arr[k].bInUse = kTrue;
    });
    return k;
}

void FreeRecordCopy(int32_t ctlType, int16_t k) {
    WithPropArray(ctlType, [&](auto& arr) {
        using R = std::decay_t<decltype(arr[0])>;
        if (arr.IsDimensioned() && k >= 1 && k <= arr.UBound()) arr[k] = R{};
    });
}

} // namespace pw
