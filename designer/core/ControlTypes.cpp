#include "designer/core/ControlTypes.h"

#include "designer/core/DesignerTables.h"

namespace pw {
namespace {

constexpr ControlTypeInfo kControlTypes[] = {
    {CTL_LABEL, "label", 1, "_LBL_", "LabelTemplate", "CLabel", "frmLabelProps", 94, false},
    {CTL_BUTTON, "button", 2, "_BTN_", "ButtonTemplate", "CButton", "frmButtonProps", 166, false},
    {CTL_IMAGE, "image", 3, "_IMG_", "ImageTemplate", "CImage", "frmImageProps", 51, false},
    {CTL_LINE, "line", 4, "_LIN_", "LineTemplate", "CLine", "frmLineProps", 19, false},
    {CTL_BOX, "box", 5, "_BOX_", "BoxTemplate", "CBox", "frmBoxProps", 19, false},
    {CTL_CHECKBOX, "checkbox", 6, "_CHK_", "CheckBoxTemplate", "CCheckBox", "frmCheckBoxProps", 160, false},
    {CTL_LISTBOX, "listbox", 7, "_LST_", "ListBoxTemplate", "CListBox", "frmListBoxProps", 41, false},
    {CTL_KEYPAD, "keypad", 0, "_KBD_", "NumKeyPadTemplate", "CKeyPad", "frmKeyPadProps", 201, true},
    {CTL_ANIMATION, "animation", 8, "_ANI_", "AnimationTemplate", "CAnimation", "frmAnimationProps", 57, false},
    {CTL_TEXTBOX, "textbox", 7, "_TXT_", "TextBoxTemplate", "CTextBox", "frmTextBoxProps", 41, false},
    {CTL_GROUPBOX, "groupbox", 13, "_GRP_", "GroupBoxTemplate", "CGroupBox", "frmGroupBoxProps", 83, false},
    {CTL_RADIOBUTTON, "radiobutton", 14, "_OPT_", "RadioButtonTemplate", "CRadioButton", "frmRadioButtonProps", 99,
     false},
    {CTL_MARQUEE, "marquee", 9, "_MRQ_", "MarqueeTemplate", "CMarquee", "frmMarqueeProps", 286, false},
    {CTL_VIDEO, "video", 17, "_VID_", "VideoTemplate", "CVideo", "frmVideoProps", 52, false},
    {CTL_EDITFIELD, "editfield", 18, "_EDT_", "EditFieldTemplate", "CEditField", "frmEditFieldProps", 160, false},
    {CTL_FNKEYBTN, "fnkeybtn", 19, "_FK_", "FnKeyBtnTemplate", "CFnKeyBtn", "frmFnKeyBtnProps", 169, false},
    {CTL_HARDKEYPAD, "hardkeypad", 20, "_HKP_", "HardKeyPadTemplate", "CHardKeyPad", "frmHardKeyPadProps", 28,
     false},
};

} // namespace

std::span<const ControlTypeInfo> ControlTypes() { return kControlTypes; }

const ControlTypeInfo* ControlTypeByTag(const QString& tag) {
    for (const ControlTypeInfo& t : kControlTypes)
        if (tag == QLatin1String(t.tag)) return &t;
    return nullptr;
}

const ControlTypeInfo* ControlTypeByCode(int32_t ctlType) {
    for (const ControlTypeInfo& t : kControlTypes)
        if (t.ctlType == ctlType) return &t;
    return nullptr;
}

const ControlTypeInfo& ControlType(int32_t ctlType) {
    const ControlTypeInfo* t = ControlTypeByCode(ctlType);
    if (!t) RaiseError(errSubscript);
    return *t;
}

} // namespace pw
