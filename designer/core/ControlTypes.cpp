/*
 * Ties each control type code to its names, sizes and functions in one constant table, and finds
 * rows in it by tag or by code. The templates Record and Kind are instantiated once per property
 * array, so every row can carry plain function pointers although the arrays hold different record
 * types. PropsRecordOf goes from the code through ControlType to the row's record function and so
 * into the current designer state. The two searching lookups answer null for an unknown key, while
 * ControlType raises an error.
 */
#include "designer/core/ControlTypes.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/KeyEntryPropsEdits.h"
#include "designer/core/MediaPropsEdits.h"
#include "designer/core/PropsEdits.h"

namespace pw {
namespace {

// The array is a member pointer given at compile time, so each instantiation is an ordinary
// function that fits the table's record column. It asks g() on each call and therefore follows a
// state replaced by ResetDesignerState. The pointer it returns points into a growing vector: do
// not keep it across Grow, TakeFreeRecord or Clear.
template <auto Array>
PropsRecord Record(int16_t k) {
    // The array's own index check raises the subscript error. Index 0 passes it once the array is
    // created, although that element holds no control.
    return &(g().*Array)[k];
}

// The element type is taken inside decltype, which evaluates nothing, so this works even while the
// array is empty.
template <auto Array>
PropsRecord Kind() {
    using R = std::remove_cvref_t<decltype((g().*Array)[0])>;
    // The pointer's static type still selects the variant's alternative, which is all
    // PropsRecordHas needs. It must not be dereferenced.
    return static_cast<R*>(nullptr);
}

// The columns are positional and follow ControlTypeInfo. Do not mix up the type code and the FRM
// byte: animation has code 9 and byte 8, marquee code 17 and byte 9. Codes 15 and 16 have no row,
// and a null last column must be tested before the call.
constexpr ControlTypeInfo kControlTypes[] = {
    {CTL_LABEL, "label", 1, "_LBL_", "LabelTemplate", "CLabel", "frmLabelProps", 94, false,
     &Record<&DesignerState::LabelProps>, &Kind<&DesignerState::LabelProps>, &MakeLabelEdit},
    {CTL_BUTTON, "button", 2, "_BTN_", "ButtonTemplate", "CButton", "frmButtonProps", 166, false,
     &Record<&DesignerState::ButtonProps>, &Kind<&DesignerState::ButtonProps>, &MakeButtonEdit},
    {CTL_IMAGE, "image", 3, "_IMG_", "ImageTemplate", "CImage", "frmImageProps", 51, false,
     &Record<&DesignerState::ImageProps>, &Kind<&DesignerState::ImageProps>, nullptr},
    {CTL_LINE, "line", 4, "_LIN_", "LineTemplate", "CLine", "frmLineProps", 19, false,
     &Record<&DesignerState::LineProps>, &Kind<&DesignerState::LineProps>, &MakeLineEdit},
    {CTL_BOX, "box", 5, "_BOX_", "BoxTemplate", "CBox", "frmBoxProps", 19, false, &Record<&DesignerState::BoxProps>,
     &Kind<&DesignerState::BoxProps>, &MakeBoxEdit},
    {CTL_CHECKBOX, "checkbox", 6, "_CHK_", "CheckBoxTemplate", "CCheckBox", "frmCheckBoxProps", 160, false,
     &Record<&DesignerState::CheckBoxProps>, &Kind<&DesignerState::CheckBoxProps>, &MakeCheckBoxEdit},
    {CTL_LISTBOX, "listbox", 7, "_LST_", "ListBoxTemplate", "CListBox", "frmListBoxProps", 41, false,
     &Record<&DesignerState::ListBoxProps>, &Kind<&DesignerState::ListBoxProps>, &MakeListBoxEdit},
    {CTL_KEYPAD, "keypad", 0, "_KBD_", "NumKeyPadTemplate", "CKeyPad", "frmKeyPadProps", 201, true,
     &Record<&DesignerState::KeyPadProps>, &Kind<&DesignerState::KeyPadProps>, nullptr},
    {CTL_ANIMATION, "animation", 8, "_ANI_", "AnimationTemplate", "CAnimation", "frmAnimationProps", 57, false,
     &Record<&DesignerState::AnimationProps>, &Kind<&DesignerState::AnimationProps>, nullptr},
    {CTL_TEXTBOX, "textbox", 7, "_TXT_", "TextBoxTemplate", "CTextBox", "frmTextBoxProps", 41, false,
     &Record<&DesignerState::TextBoxProps>, &Kind<&DesignerState::TextBoxProps>, &MakeTextBoxEdit},
    {CTL_GROUPBOX, "groupbox", 13, "_GRP_", "GroupBoxTemplate", "CGroupBox", "frmGroupBoxProps", 83, false,
     &Record<&DesignerState::GroupBoxProps>, &Kind<&DesignerState::GroupBoxProps>, &MakeGroupBoxEdit},
    {CTL_RADIOBUTTON, "radiobutton", 14, "_OPT_", "RadioButtonTemplate", "CRadioButton", "frmRadioButtonProps", 99,
     false, &Record<&DesignerState::RadioButtonProps>, &Kind<&DesignerState::RadioButtonProps>, &MakeRadioButtonEdit},
    {CTL_MARQUEE, "marquee", 9, "_MRQ_", "MarqueeTemplate", "CMarquee", "frmMarqueeProps", 286, false,
     &Record<&DesignerState::MarqueeProps>, &Kind<&DesignerState::MarqueeProps>, &MakeMarqueeEdit},
    {CTL_VIDEO, "video", 17, "_VID_", "VideoTemplate", "CVideo", "frmVideoProps", 52, false,
     &Record<&DesignerState::VideoProps>, &Kind<&DesignerState::VideoProps>, nullptr},
    {CTL_EDITFIELD, "editfield", 18, "_EDT_", "EditFieldTemplate", "CEditField", "frmEditFieldProps", 160, false,
     &Record<&DesignerState::EditFieldProps>, &Kind<&DesignerState::EditFieldProps>, &MakeEditFieldEdit},
    {CTL_FNKEYBTN, "fnkeybtn", 19, "_FK_", "FnKeyBtnTemplate", "CFnKeyBtn", "frmFnKeyBtnProps", 169, false,
     &Record<&DesignerState::FnKeyBtnProps>, &Kind<&DesignerState::FnKeyBtnProps>, &MakeFnKeyBtnEdit},
    {CTL_HARDKEYPAD, "hardkeypad", 20, "_HKP_", "HardKeyPadTemplate", "CHardKeyPad", "frmHardKeyPadProps", 28, false,
     &Record<&DesignerState::HardKeyPadProps>, &Kind<&DesignerState::HardKeyPadProps>, &MakeHardKeyPadEdit},
};

} // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const ControlTypeInfo> ControlTypes() { return kControlTypes; }

// The comparison is exact and case-sensitive: "label" finds the first row, "Label" finds nothing.
const ControlTypeInfo* ControlTypeByTag(const QString& tag) {
    for (const ControlTypeInfo& t : kControlTypes)
        if (tag == QLatin1String(t.tag)) return &t;
    return nullptr;
}

// Searches instead of indexing because the codes have gaps: group box has code 13 but stands
// eleventh in the table.
const ControlTypeInfo* ControlTypeByCode(int32_t ctlType) {
    for (const ControlTypeInfo& t : kControlTypes)
        if (t.ctlType == ctlType) return &t;
    return nullptr;
}

const ControlTypeInfo& ControlType(int32_t ctlType) {
    const ControlTypeInfo* t = ControlTypeByCode(ctlType);
    // The dereference below relies on RaiseError not returning. CTL_TOOL, for example, ends here.
    if (!t) RaiseError(errSubscript);
    return *t;
}

} // namespace pw
