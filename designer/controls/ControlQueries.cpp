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
    DesignerState& s = g();
    switch (ctlType) {
    case CTL_LABEL: return s.LabelProps[k].strFontName;
    case CTL_BUTTON: return s.ButtonProps[k].strFontName;
    case CTL_CHECKBOX: return s.CheckBoxProps[k].strFontName;
    case CTL_LISTBOX: return s.ListBoxProps[k].strFontName;
    case CTL_TEXTBOX: return s.TextBoxProps[k].strFontName;
    case CTL_KEYPAD: return s.KeyPadProps[k].strFontName;
    case CTL_MARQUEE: return s.MarqueeProps[k].strFontName;
    case CTL_EDITFIELD: return s.EditFieldProps[k].strFontName;
    case CTL_FNKEYBTN: return s.FnKeyBtnProps[k].strFontName;
    case CTL_GROUPBOX: return s.GroupBoxProps[k].strFontName;
    case CTL_RADIOBUTTON: return s.RadioButtonProps[k].strFontName;
    default: return QString();
    }
}

QStringList ControlCallbackNames(int32_t ctlType, int16_t k) {
    DesignerState& s = g();
    switch (ctlType) {
    case CTL_BUTTON: return {s.ButtonProps[k].strCallbackFunction};
    case CTL_FNKEYBTN: return {s.FnKeyBtnProps[k].strCallbackFunction};
    case CTL_IMAGE: return {s.ImageProps[k].strCallbackFunction};
    case CTL_CHECKBOX: return {s.CheckBoxProps[k].strCallbackFunction};
    case CTL_RADIOBUTTON: return {s.RadioButtonProps[k].strCallbackFunction};
    case CTL_KEYPAD: return {s.KeyPadProps[k].strCallbackFunction};
    case CTL_ANIMATION: return {s.AnimationProps[k].strCallbackFunction};
    case CTL_VIDEO: return {s.VideoProps[k].strCallbackFunction};
    case CTL_EDITFIELD: return {s.EditFieldProps[k].strCallbackFunction};
    case CTL_HARDKEYPAD: return {s.HardKeyPadProps[k].strCallbackFunction};
    case CTL_LISTBOX:
        return {s.ListBoxProps[k].strCB_OnSelect, s.ListBoxProps[k].strCB_OnUp, s.ListBoxProps[k].strCB_OnDown};
    case CTL_TEXTBOX: return {s.TextBoxProps[k].strCB_OnUp, s.TextBoxProps[k].strCB_OnDown};
    default: return {};
    }
}

} // namespace pw
