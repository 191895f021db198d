/*
 * Holds the single designer state and the procedures that work on its tables: clearing the open
 * form, counting and finding control slots, setting the current type and visible flags, and naming
 * the current form. Callers reach everything through g(), so all procedures share the same slots,
 * property arrays and counters. A slot points to its property record by type code and iPropIndex,
 * which is why clearing a form must finish with the slots before it empties the arrays. Scans for
 * controls run from slot 1; slot 0 is not counted or handed out.
 */
#include "designer/core/DesignerTables.h"

#include "designer/core/ControlTypes.h"
#include "designer/core/Identifiers.h"

namespace pw {
namespace {
// The static inside the function is built on first use, so it does not depend on the
// initialisation order of other globals. Returning the holder by reference lets ResetDesignerState
// exchange the object.
std::unique_ptr<DesignerState>& stateHolder() {
    static std::unique_ptr<DesignerState> s = std::make_unique<DesignerState>();
    return s;
}

} // namespace

DesignerState& g() { return *stateHolder(); }

// The new state is complete before the old one is destroyed. References from g(), element pointers
// and signal connections to the old state end here, so fetch them again afterwards.
void ResetDesignerState() { stateHolder() = std::make_unique<DesignerState>(); }

// The wide parameter lets a sum arrive unwrapped: 32767 + 1 comes in as 32768 and raises the error
// instead of turning negative.
int16_t CInt16(long long v) {
    if (v < -32768 || v > 32767) RaiseError(errOverflow);
    return int16_t(v);
}

QString ControlTypeTag(int32_t ctlType) {
    const ControlTypeInfo* t = ControlTypeByCode(ctlType);
    return t ? t->Tag() : QStringLiteral("<default>");
}

QString TemplateArrayName(int32_t ctlType) {
    const ControlTypeInfo* t = ControlTypeByCode(ctlType);
    return t ? t->TemplateName() : QString();
}

// Works in a fixed order: canvas elements first, then slots, then property records, then counters.
// The unloading step still reads types, indices and records, so emptying the tables earlier would
// leave companion elements on the canvas.
void ResetFormInfo() {
    try {
        DesignerState& s = g();
        FormDocument& w = s.doc;
        w.SetDefaultCanvas();
        s.sel.Reset();
        // First pass: everything but group boxes, so that frames go last.
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            ControlSlot& c = s.ControlArray[size_t(i)];
            // A slot that is not in use but still has an element is passed over here and picked up
            // by the second loop.
            if (!c.bInUse || !c.ctlCanvas) continue;
            switch (c.ctlType) {
            case CTL_KEYPAD:
                // The companion text box is known only from the keypad's record. UBound gives 0
                // for an array not yet created, so without the first test a property index of 0
                // would pass and the access would raise the subscript error.
                if (s.KeyPadProps.IsDimensioned() && c.iPropIndex <= s.KeyPadProps.UBound())
                    w.Unload(w.Element(QStringLiteral("kbdTextTemplate"), s.KeyPadProps[c.iPropIndex].iTextBoxIndex));
                break;
            case CTL_VIDEO: {
                c.ctlCanvas->playState = VideoPlayState::Closed;
                break;
            }
            case CTL_RADIOBUTTON:
                // The companion optRB element shares its index with the property record, so no
                // record has to be read.
                w.Unload(w.Element(QStringLiteral("optRB"), c.iPropIndex));
                break;
            default: break;
            }
            if (c.ctlType != CTL_GROUPBOX) {
                w.Unload(c.ctlCanvas);
                // Cleared so that the second loop does not unload the same element twice.
                c.ctlCanvas = nullptr;
            }
        }
        // Takes every element still attached, whatever its slot says: the group boxes left by the
        // first loop and those of slots not in use.
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            ControlSlot& c = s.ControlArray[size_t(i)];
            if (c.ctlCanvas) {
                w.Unload(c.ctlCanvas);
                c.ctlCanvas = nullptr;
            }
        }
        // Assigning an empty slot also releases the slot's share of its handler object. This loop
        // includes slot 0.
        for (auto& c : s.ControlArray) c = ControlSlot{};
        // Clear leaves an array undimensioned, so the next TakeFreeRecord creates it again and
        // hands out record 1.
        s.LabelProps.Clear();
        s.ButtonProps.Clear();
        s.ImageProps.Clear();
        s.CheckBoxProps.Clear();
        s.ListBoxProps.Clear();
        s.TextBoxProps.Clear();
        s.LineProps.Clear();
        s.BoxProps.Clear();
        s.KeyPadProps.Clear();
        s.AnimationProps.Clear();
        s.GroupBoxProps.Clear();
        s.RadioButtonProps.Clear();
        s.MarqueeProps.Clear();
        s.VideoProps.Clear();
        s.EditFieldProps.Clear();
        s.FnKeyBtnProps.Clear();
        s.HardKeyPadProps.Clear();
        SetControlID(0);
        s.giNextHotSpotID = 0;
        s.gdicHotSpotIDs = Dictionary();
        s.win.ClearHiddenCtls();
        // Index -1 means no button is selected, since 0 could be taken for an index.
        for (auto& rg : s.gRadioGroups) rg = RadioGroup{kFalse, -1};
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.ResetFormInfo"), {}, ERR_RERAISE);
    }
}

// Counts used slots, not the highest one: with slots 1, 2 and 7 in use the result is 3.
int16_t GetNumControls() {
    try {
        const DesignerState& s = g();
        int16_t n = 0;
        for (int i = 1; i <= kMaxControlSlot; ++i)
            if (s.ControlArray[size_t(i)].bInUse) n = CInt16(n + 1);
        return n;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetNumControls"), {}, ERR_RERAISE);
    }
    return 0;
}

// Returns the lowest free slot, so with 1, 2 and 4 in use it gives 3. It reserves nothing: until
// the caller sets bInUse, another call returns the same slot. With all 101 taken the result is -1,
// which must be tested before indexing.
int16_t GetEmptyControlIndex() {
    try {
        for (int i = 1; i <= kMaxControlSlot; ++i)
            if (!g().ControlArray[size_t(i)].bInUse) return int16_t(i);
        return -1;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetEmptyControlIndex"), {}, ERR_RERAISE);
    }
    return -1;
}

QString SetControlTypeTag(int32_t ctlType) {
    try {
        DesignerState& s = g();
        // The form-source reader calls this for every control line: the type
        // changes unannounced while the form is read, and the read ends by
        // putting it back to none through the selection, announced once.
        s.glCurrCtlType = ctlType;
        // For CTL_TOOL the canvas tag stays as it was, so the function then returns the earlier
        // tag. A code without a table row, such as 0, sets "<default>".
        if (ctlType != CTL_TOOL) s.win.SetCanvasTag(ControlTypeTag(ctlType));
        return s.win.picCanvasTag();
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.SetControlTypeTag(ctlType)"), {ctlType}, ERR_RERAISE);
    }
    return QString();
}

void SetControlVisibleFlag(int16_t iControlIndex, int16_t bVisible) {
    DesignerState& s = g();
    // An index outside the table raises an error, whereas an unused slot inside it is ignored
    // silently.
    if (iControlIndex < 0 || iControlIndex > kMaxControlSlot) RaiseError(errSubscript);
    const ControlSlot& c = s.ControlArray[size_t(iControlIndex)];
    if (!c.bInUse) return;
    // Line, box, video and hardware keypad keep their own flags.
    if (!ControlTypeByCode(c.ctlType) || c.ctlType == CTL_LINE || c.ctlType == CTL_BOX || c.ctlType == CTL_VIDEO ||
        c.ctlType == CTL_HARDKEYPAD)
        return;
    // The lambda is compiled for every record type, so the member tests must be if constexpr; a
    // plain if would not compile for records lacking the member.
    VisitPropsRecord(c.ctlType, c.iPropIndex, [bVisible](auto& r) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(r)>, TEditFieldProps>) {
            // Edit fields keep visibility in bit 0 of lFlags and the other bits must survive:
            // hiding turns 5 into 4, showing turns 4 into 5.
            if (bVisible) r.lFlags |= 1;
            else r.lFlags &= ~int32_t(1);
        } else if constexpr (requires { r.bVisible; }) {
            r.bVisible = bVisible;
        }
    });
}

// Reads gApp.TermType, so that must be set beforehand; a fresh record has 0 and ends as type 9.
// Only the application's own size changes, not the sizes stored with its forms.
void StartWithoutForm() {
    DesignerState& s = g();
    s.sel.SetCurrentType(0);
    s.giCurrFormIndex = 0;
    s.gbFormSaved = kTrue;
    AppRecord& a = s.gApp;
    switch (a.TermType) {
    case 4: case 5: a.MaxWidth = 320; a.MaxHeight = 240; break;
    case 6: case 8: a.MaxWidth = 480; a.MaxHeight = 272; break;
    case 9: a.MaxWidth = 800; a.MaxHeight = 480; break;
    default: a.TermType = 9; a.MaxWidth = 800; a.MaxHeight = 480; break;
    }
}

// Strips folder and extension: "C:\forms\MAIN.SCR" gives "MAIN". With no form current the index is
// 0, whose unused entry has an empty name, so the result is empty.
QString GetCurrentFormName() {
    try {
        DesignerState& s = g();
        if (s.giCurrFormIndex < 0 || s.giCurrFormIndex > kMaxForms) RaiseError(errSubscript);
        QString name = s.gApp.Forms[size_t(s.giCurrFormIndex)].FormName;
        int slash = name.lastIndexOf(QLatin1Char('\\'));
        // Stored paths may use either separator.
        slash = std::max(slash, int(name.lastIndexOf(QLatin1Char('/'))));
        // With neither separator present slash is -1, and mid(0) keeps the whole name.
        name = name.mid(slash + 1);
        // Cuts at the first dot, not the last: "MAIN.V2.SCR" also gives "MAIN".
        int dot = name.indexOf(QLatin1Char('.'));
        return dot < 0 ? name : name.left(dot);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.GetCurrentFormName"), {}, ERR_RERAISE);
    }
    return QString();
}

// Token pasting builds both names from one word: Label gives bIsLabelPropsDimensioned and
// GetLabelPropsUBound. A bound of 0 means no array, since a created one starts with bound 1. Keep
// this list in step with PW_PROPS_FAMILY in the header, or a declared function has no definition.
#define PW_PROPS_FAMILY_IMPL(T)                                                           \
    bool bIs##T##PropsDimensioned() { return g().T##Props.IsDimensioned(); }              \
    int16_t Get##T##PropsUBound() { return g().T##Props.UBound(); }
PW_PROPS_FAMILY_IMPL(Label)
PW_PROPS_FAMILY_IMPL(Button)
PW_PROPS_FAMILY_IMPL(Image)
PW_PROPS_FAMILY_IMPL(CheckBox)
PW_PROPS_FAMILY_IMPL(ListBox)
PW_PROPS_FAMILY_IMPL(TextBox)
PW_PROPS_FAMILY_IMPL(Line)
PW_PROPS_FAMILY_IMPL(Box)
PW_PROPS_FAMILY_IMPL(KeyPad)
PW_PROPS_FAMILY_IMPL(Animation)
PW_PROPS_FAMILY_IMPL(GroupBox)
PW_PROPS_FAMILY_IMPL(RadioButton)
PW_PROPS_FAMILY_IMPL(Marquee)
PW_PROPS_FAMILY_IMPL(Video)
PW_PROPS_FAMILY_IMPL(EditField)
PW_PROPS_FAMILY_IMPL(FnKeyBtn)
PW_PROPS_FAMILY_IMPL(HardKeyPad)
#undef PW_PROPS_FAMILY_IMPL

} // namespace pw
