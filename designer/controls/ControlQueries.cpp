/*
 * Each lookup hands VisitPropsRecord a generic lambda whose `if constexpr` branches choose, per
 * record type, the fields that type really has.
 */
#include "designer/controls/ControlQueries.h"

#include "designer/core/DesignerTables.h"

namespace pw {

bool ControlHasFont(int32_t ctlType) {
    switch (ctlType) {
    case CTL_LABEL: case CTL_BUTTON: case CTL_CHECKBOX: case CTL_LISTBOX: case CTL_TEXTBOX: case CTL_KEYPAD:
    case CTL_MARQUEE: case CTL_EDITFIELD: case CTL_FNKEYBTN: case CTL_GROUPBOX: case CTL_RADIOBUTTON:
        return true;
    default:
        return false;
    }
}

QString ControlFontFace(int32_t ctlType, int16_t k) {
    // The type list decides first, so a type outside it gives "" without its record being visited.
    if (!ControlHasFont(ctlType)) return QString();
    return VisitPropsRecord(ctlType, k, [](const auto& r) -> QString {
        if constexpr (requires { r.strFontName; }) return r.strFontName;
        else return QString();
    });
}

QStringList ControlCallbackNames(int32_t ctlType, int16_t k) {
    // The pointer is named only inside requires expressions, which are not evaluated, so this asks
    // about the record type alone and needs no k.
    const bool hasCallbacks = PropsRecordHas(ctlType, [](const auto* r) {
        return requires { r->strCallbackFunction; }
        || requires { r->strCB_OnUp; };
    });
    if (!hasCallbacks) return {};
    return VisitPropsRecord(ctlType, k, [](const auto& r) -> QStringList {
        // The widest record is tested first: one with strCB_OnSelect would otherwise match the
        // strCB_OnUp branch and lose its first event.
        if constexpr (requires { r.strCB_OnSelect; }) return {r.strCB_OnSelect, r.strCB_OnUp, r.strCB_OnDown};
        else if constexpr (requires { r.strCB_OnUp; }) return {r.strCB_OnUp, r.strCB_OnDown};
        else if constexpr (requires { r.strCallbackFunction; }) return {r.strCallbackFunction};
        else return {};
    });
}

} // namespace pw
