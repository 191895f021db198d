/*
 * Carries property records of labels, buttons, check boxes, radio buttons, group boxes, marquees,
 * list boxes and text boxes into edit objects and back. A Make function fills the edit from its
 * record, Validate runs its checks in a fixed order and stops at a refusal, CopyFiles brings
 * chosen pictures into the application folder, and WriteRecord stores the fields. WriteRecord does
 * not check again, so Validate has to pass first. Its result lists the slots of other controls it
 * changed, which happens only for radio buttons. Records and radio groups live in the shared
 * DesignerState.
 */
#include "designer/core/PropsEdits.h"

#include "designer/core/DesignerTables.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/modValidation.h"
#include "designer/core/AppFiles.h"
#include "designer/core/modMediaFiles.h"
#include "designer/shared/modPaths.h"

#include <QFileInfo>

namespace pw {
namespace {

const QString kCaption = QStringLiteral("txtCaption");

} // namespace

// Success is judged by what is on disk afterwards, not by what CopyFile reports: a file of the
// source's bare name must be in the application folder. An empty folder or source gives false
// before anything is copied.
bool CopyIntoApplicationFolder(const QString& source) {
    const QString folder = GetApplPath();
    if (folder.isEmpty() || source.isEmpty()) return false;
    // CopyFile works on a local copy, so the test below still sees the caller's source name.
    QString s = source;
    CopyFile(folder, s);
    return QFileInfo(DiskPath(JoinPath(folder, GetFileName(source)))).isFile();
}

// A bare name is taken to lie in the application folder; a name that already has a path part is
// returned as it was typed.
QString NamedSourcePath(const QString& field) {
    return GetPathName(field).isEmpty() ? JoinPath(GetApplPath(), field) : field;
}

// This is the part of a picture field that ends up in the record, so the source text checks look
// at it and leave the folder out.
QString SourceFileName(const QString& field) { return GetFileName(field); }

// Checks the given texts in list order and then the font face. True means that o already holds the
// refusal and the caller must return it.
bool RefuseTextsSourcesCannotHold(const CommonEdit& e, DialogOutcome& o, std::initializer_list<SourceText> texts) {
    for (const SourceText& t : texts)
        if (o.Refuse(ValidateSourceText(t.text, QLatin1String(t.field)))) return true;
    return o.Refuse(ValidateSourceText(e.font.name, QStringLiteral("cboFontName")));
}

// ---- Label ------------------------------------------------------------------------

QStringList TextJustificationChoices() {
    // The order is part of the meaning: MakeLabelEdit picks an entry by the number LabelAlignment
    // gives, and WriteRecord turns the chosen text back with GetTextJustificationEnum. Moving or
    // rewording an entry breaks that round trip.
    return {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")};
}

std::unique_ptr<ControlEdit> MakeLabelEdit(int16_t iControlIndex) {
    return MakeEdit<LabelEdit>(iControlIndex, &DesignerState::LabelProps, [](LabelEdit& e, const TLabelProps& r) {
        e.caption = r.strCaption;
        // value() gives an empty text, not a failure, for a number outside the list.
        e.justification = TextJustificationChoices().value(LabelAlignment(r.lJustification));
        e.autoSize = r.bAutoSize != 0;
        e.transparent = r.bTransparent != 0;
        e.borderVisible = r.bBorderVisible != 0;
    });
}

DialogOutcome LabelEdit::Validate() const {
    DialogOutcome o;
    if (RefuseTextsSourcesCannotHold(*this, o, {{caption, "txtCaption"}})) return o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    if (o.Refuse(ValidateUTF8Length(caption, 64, kCaption))) return o;
    // As the last check its result needs no test; a refusal is already in o.
    ValidateCommonNumbers(*this, o, true, false, false);
    return o;
}

std::vector<int16_t> LabelEdit::WriteRecord() const {
    TLabelProps& r = EditRecord(*this, &DesignerState::LabelProps);
    WriteCommonToRecord(*this, r);
    r.strCaption = caption;
    r.lJustification = GetTextJustificationEnum(justification);
    r.bAutoSize = StoredFlag(autoSize);
    r.bBorderVisible = StoredFlag(borderVisible);
    r.bTransparent = StoredFlag(transparent);
    return {};
}

// ---- Pictures ------------------------------------------------------------------------

namespace {

// The checks of a picture name: its extension (ValidatePictureFileName),
// then (separately, after all extension checks) that the file exists and is
// a readable picture, before anything is copied.
FieldCheck ValidatePictureExists(const QString& name) {
    // An empty name is not resolved, so both checks below get an empty path for a picture that was
    // not chosen.
    const QString path = name.isEmpty() ? QString() : ResolveMediaPath(name);
    // The focus stays where it was.
    if (FieldCheck missing = ValidateImageExists(name, path, QString())) return missing;
    // Existence is tested first, so that a missing file is reported as missing and not as
    // unreadable.
    return ValidateReadablePicture(name, path, QString());
}

// Copies a chosen picture, found as the existence check finds it, into the
// application folder under its bare name, its case kept.
void CopyPicture(const QString& name) {
    if (!name.isEmpty()) CopyIntoApplicationFolder(ResolveMediaPath(name));
}

// Gives the first entry of bits, in list order, that is set in word, or 0 when none is. The order
// settles words with several bits set: 0x18 with {0x4, 0x8, 0x10} gives 0x8.
int FirstBitOf(int word, std::initializer_list<int> bits) {
    for (int b : bits)
        if (word & b) return b;
    return 0;
}

} // namespace

// ---- Button family -----------------------------------------------------------------------

template <class Self>
void ButtonFaceEdit<Self>::CopyFiles() const {
    // Uses the fields as typed, which may still carry a folder. WriteRecord keeps bare names only,
    // so the copy in the application folder is what the record's name then refers to.
    CopyPicture(imageFile);
    CopyPicture(imageFilePressed);
}

template <class Self>
int ButtonFaceEdit<Self>::AlignBits() const {
    // Any value other than the two outer ones becomes the middle one, including the 0 that
    // FirstBitOf gives when no bit was set. The result thus holds exactly one bit of each triple:
    // hAlign 0 with vAlign 0x80 gives 0x88.
    const int h = hAlign == 0x4 || hAlign == 0x10 ? hAlign : 0x8;
    const int v = vAlign == 0x20 || vAlign == 0x80 ? vAlign : 0x40;
    return h | v;
}

// The member templates above are defined in this source file, so each type that uses them has to
// be instantiated here; a further button type without its own line would fail to link.
template struct ButtonFaceEdit<ButtonEdit>;
template struct ButtonFaceEdit<FnKeyBtnEdit>;

namespace {

// Serves both button types. The alignment word is a parameter because the two records keep it
// under different names, iAlignFlags and lAlignFlags.
template <class E, class R>
void ReadButtonFace(E& e, const R& r, int alignWord) {
    e.caption = r.strCaption;
    e.imageFile = r.strImageFile;
    e.imageFilePressed = r.strImageFilePressed;
    // Splits the word into one horizontal and one vertical value: 0x244 gives 0x4 and 0x40. The
    // remaining 0x200 is left to the caller.
    e.hAlign = FirstBitOf(alignWord, {0x4, 0x8, 0x10});
    e.vAlign = FirstBitOf(alignWord, {0x20, 0x40, 0x80});
    e.beepOnPress = r.bBeepOnPress != 0;
    e.stayPressed = r.bStayPressed != 0;
    e.borderVisible = r.bBorderVisible != 0;
    e.visualEffect = r.bVisualEffect != 0;
    // Kept apart from the editable callback, so that validation can hold the edited function name
    // against the stored one.
    e.storedCallback = r.strCallbackFunction;
}

// Leaves the alignment word to the callers, since each adds a bit of its own and stores the word
// in a differently named field.
template <class E, class R>
void WriteButtonFace(const E& e, R& r) {
    const int16_t callbackIndex = r.iCallbackIndex; // shown only, never written
    WriteCommonToRecord(e, r);
    // Has to follow WriteCommonToRecord, so that whatever the common write does to this index is
    // undone.
    r.iCallbackIndex = callbackIndex;
    r.strCaption = e.caption;
    r.strImageFile = GetFileName(e.imageFile);
    r.strImageFilePressed = GetFileName(e.imageFilePressed);
    r.bBeepOnPress = StoredFlag(e.beepOnPress);
    r.bStayPressed = StoredFlag(e.stayPressed);
    r.bBorderVisible = StoredFlag(e.borderVisible);
    r.bVisualEffect = StoredFlag(e.visualEffect);
}

// Checks 1 to 10 of the button family (the common checks run whether or not
// the button is visible).
template <class E>
bool ValidateButtonFace(const E& e, DialogOutcome& o) {
    if (RefuseTextsSourcesCannotHold(e, o,
                                     {{e.caption, "txtCaption"},
                                      {SourceFileName(e.imageFile), "txtImageFilename"},
                                      {SourceFileName(e.imageFilePressed), "txtImageFilenamePressed"}}))
        return true;
    if (ValidateFieldValues(e, o)) return true;
    if (o.Refuse(ValidateUTF8Length(e.caption, 64, kCaption))) return true;
    if (o.Refuse(ValidatePictureFileName(e.imageFile, QStringLiteral("txtImageFilename")))) return true;
    if (o.Refuse(ValidatePictureFileName(e.imageFilePressed, QStringLiteral("txtImageFilenamePressed")))) return true;
    // Existence waits until both extensions have passed: with a missing normal picture and a wrong
    // extension on the pressed one, the extension is what gets reported.
    if (o.Refuse(ValidatePictureExists(e.imageFile))) return true;
    if (o.Refuse(ValidatePictureExists(e.imageFilePressed))) return true;
    if (o.Refuse(ValidateLockedCallback(e.callback.function, e.storedCallback, e.storedName,
                                       QStringLiteral("txtCallbackFunction"), false)))
        return true;
    if (o.Refuse(ValidateUniqueControlInfo(e))) return true;
    const QString hotSpot = QStringLiteral("txtHotSpotID");
    if (o.Refuse(IsHotSpotIDOK(e.slot, e.callback.hotSpot, e.ctlType, e.FullName(), hotSpot)))
        return true;
    // True means refused, which lets FnKeyBtnEdit::Validate stop before its own key checks.
    return ValidateCommonNumbers(e, o, true, false, true);
}

} // namespace

std::unique_ptr<ControlEdit> MakeButtonEdit(int16_t iControlIndex) {
    return MakeEdit<ButtonEdit>(iControlIndex, &DesignerState::ButtonProps, [](ButtonEdit& e, const TButtonProps& r) {
        ReadButtonFace(e, r, r.iAlignFlags);
        // Bit 0x200 lies outside both alignment triples, so ReadButtonFace does not see it.
        e.autoFit = (r.iAlignFlags & 0x200) != 0;
    });
}

// Builds the word anew from the fields, so any other bit the record held is dropped on writing.
// Auto fit with the middle alignments gives 0x200 | 0x8 | 0x40 = 0x248.
int16_t ButtonEdit::StyleWord() const { return int16_t((autoFit ? 0x200 : 0) | AlignBits()); }

DialogOutcome ButtonEdit::Validate() const {
    DialogOutcome o;
    // The return value is not needed here, as o carries the refusal.
    ValidateButtonFace(*this, o);
    return o;
}

std::vector<int16_t> ButtonEdit::WriteRecord() const {
    TButtonProps& r = EditRecord(*this, &DesignerState::ButtonProps);
    WriteButtonFace(*this, r);
    r.iAlignFlags = StyleWord();
    return {};
}

QStringList AssocFunctionKeyChoices() {
    // Gives 22 entries: the unassigned one, ten digits, three named keys and F1 to F8. The chosen
    // text itself is stored in the record, and Validate compares the first one literally, so a
    // reworded entry no longer matches records already stored.
    QStringList keys{QStringLiteral("<UNASSIGNED>")};
    for (int d = 0; d <= 9; ++d) keys << QString::number(d);
    keys << QStringLiteral("BACKSPACE") << QStringLiteral("CANCEL") << QStringLiteral("ENTER");
    for (int f = 1; f <= 8; ++f) keys << QStringLiteral("F") + QString::number(f);
    return keys;
}

std::unique_ptr<ControlEdit> MakeFnKeyBtnEdit(int16_t iControlIndex) {
    return MakeEdit<FnKeyBtnEdit>(iControlIndex, &DesignerState::FnKeyBtnProps,
                                  [](FnKeyBtnEdit& e, const TFnKeyBtnProps& r) {
                                      ReadButtonFace(e, r, r.lAlignFlags);
                                      e.assocFunctionKey = r.strAssocFunctionKey;
                                      e.captionAreaIsActive = r.bCaptionAreaIsActive != 0;
                                      // Bit 0x1000 belongs to this type alone; the button type
                                      // uses 0x200 in its word instead.
                                      e.activeWhenInvisible = (r.lAlignFlags & 0x1000) != 0;
                                  });
}

// Like the button's word it is rebuilt from the fields, here with 0x1000: active when invisible
// with the middle alignments gives 0x1048.
int32_t FnKeyBtnEdit::StyleWord() const { return (activeWhenInvisible ? 0x1000 : 0) | AlignBits(); }

DialogOutcome FnKeyBtnEdit::Validate() const {
    DialogOutcome o;
    if (ValidateButtonFace(*this, o)) return o;
    // A warning is not a refusal, so the key check below still runs.
    if (assocFunctionKey == QLatin1String("<UNASSIGNED>"))
        o.warnings.push_back({QStringLiteral("WARNING: Control has AssociatedFunctionKey set to '<UNASSIGNED>'!")});
    // The result is the ID of the control that already holds the key, not a yes or no; 0 means
    // that no conflict was found.
    if (const int16_t holder = bIsAssocFuncKeyUnique(EditInt(controlID), propIndex, assocFunctionKey)) {
        QString name;
        // Looks up the holder's name for the message. The type is compared as well as the ID, so a
        // control of another type is not named by mistake. Without a match the name stays empty
        // and the message still gives the ID.
        for (const ControlSlot& c : g().ControlArray)
            if (c.bInUse && c.ctlType == CTL_FNKEYBTN && c.iControlID == holder) {
                name = c.strName;
                break;
            }
        o.Refuse(FieldError{QStringLiteral("cboAssocFunctionKey"),
                            QStringLiteral("Function Key [") + assocFunctionKey +
                                QStringLiteral("] is already assigned to Control [") + name + QStringLiteral(", ID=") +
                                QString::number(holder) + QStringLiteral("]")});
    }
    return o;
}

std::vector<int16_t> FnKeyBtnEdit::WriteRecord() const {
    TFnKeyBtnProps& r = EditRecord(*this, &DesignerState::FnKeyBtnProps);
    WriteButtonFace(*this, r);
    r.bCaptionAreaIsActive = StoredFlag(captionAreaIsActive);
    r.strAssocFunctionKey = assocFunctionKey;
    r.lAlignFlags = StyleWord();
    return {};
}

// ---- Check box ---------------------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeCheckBoxEdit(int16_t iControlIndex) {
    return MakeEdit<CheckBoxEdit>(iControlIndex, &DesignerState::CheckBoxProps,
                                  [](CheckBoxEdit& e, const TCheckBoxProps& r) {
                                      e.caption = r.strCaption;
                                      e.checkedImageFile = r.strCheckedImageFile;
                                      e.uncheckedImageFile = r.strUncheckedImageFile;
                                      e.borderVisible = r.bBorderVisible != 0;
                                      e.selected = r.bSelected != 0;
                                      e.beepOnPress = r.bBeepOnPress != 0;
                                      // The name as stored, which Validate passes along with the
                                      // edited one to ValidateLockedCallback.
                                      e.storedCallback = r.strCallbackFunction;
                                      e.numbersHidden = true; // the callback index and hotspot rows
                                  });
}

DialogOutcome CheckBoxEdit::Validate() const {
    DialogOutcome o;
    if (RefuseTextsSourcesCannotHold(*this, o,
                                     {{caption, "txtCaption"},
                                      {SourceFileName(checkedImageFile), "txtCheckedImageFilename"},
                                      {SourceFileName(uncheckedImageFile), "txtUncheckedImageFilename"}}))
        return o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateUTF8Length(caption, 64, kCaption))) return o;
    // Both extension checks precede both existence checks, the same order as in the button family.
    if (o.Refuse(ValidatePictureFileName(checkedImageFile, QStringLiteral("txtCheckedImageFilename")))) return o;
    if (o.Refuse(ValidatePictureFileName(uncheckedImageFile, QStringLiteral("txtUncheckedImageFilename")))) return o;
    if (o.Refuse(ValidatePictureExists(checkedImageFile))) return o;
    if (o.Refuse(ValidatePictureExists(uncheckedImageFile))) return o;
    if (o.Refuse(ValidateLockedCallback(callback.function, storedCallback, storedName,
                                       QStringLiteral("txtCallbackFunction"))))
        return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    ValidateCommonNumbers(*this, o, true, true, true);
    return o;
}

void CheckBoxEdit::CopyFiles() const {
    CopyPicture(checkedImageFile);
    CopyPicture(uncheckedImageFile);
}

std::vector<int16_t> CheckBoxEdit::WriteRecord() const {
    TCheckBoxProps& r = EditRecord(*this, &DesignerState::CheckBoxProps);
    WriteCommonToRecord(*this, r);
    r.strCaption = caption;
    // The folder the user chose is lost here, so the picture has to be copied from the edit's
    // field, not from the record's name.
    r.strCheckedImageFile = GetFileName(checkedImageFile);
    r.strUncheckedImageFile = GetFileName(uncheckedImageFile);
    r.bBorderVisible = StoredFlag(borderVisible);
    r.bSelected = StoredFlag(selected);
    r.bBeepOnPress = StoredFlag(beepOnPress);
    return {};
}

// ---- Radio button --------------------------------------------------------------------------------

QStringList RadioGroupChoices() {
    // An entry's position is its group number, from 0 for the form to 5. The length of this list
    // also limits which stored groups MakeRadioButtonEdit accepts, while Validate has its own
    // bound of 5, so a new group means changing both.
    QStringList groups{QStringLiteral("GROUP# 0 (FORM)")};
    for (int n = 1; n <= 5; ++n) groups << QStringLiteral("GROUP# ") + QString::number(n);
    return groups;
}

std::unique_ptr<ControlEdit> MakeRadioButtonEdit(int16_t iControlIndex) {
    return MakeEdit<RadioButtonEdit>(iControlIndex, &DesignerState::RadioButtonProps,
                                     [](RadioButtonEdit& e, const TRadioButtonProps& r) {
                                         // A group the list does not offer cannot be shown.
                                         if (r.iGroupNum < 0 || r.iGroupNum >= RadioGroupChoices().size())
                                             RaiseError(380, QStringLiteral("Invalid property value"));
                                         e.caption = r.strCaption;
                                         e.groupNum = r.iGroupNum;
                                         e.transparent = r.bTransparent != 0;
                                         e.selected = r.bSelected != 0;
                                         e.beepOnPress = r.bBeepOnPress != 0;
                                         e.storedCallback = r.strCallbackFunction;
                                         e.numbersHidden = true; // the callback index and hotspot rows
                                     });
}

DialogOutcome RadioButtonEdit::Validate() const {
    DialogOutcome o;
    if (RefuseTextsSourcesCannotHold(*this, o, {{caption, "txtCaption"}})) return o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateUTF8Length(caption, 64, kCaption))) return o;
    if (o.Refuse(ValidateLockedCallback(callback.function, storedCallback, storedName,
                                       QStringLiteral("txtCallbackFunction"))))
        return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    if (ValidateCommonNumbers(*this, o, true, true, false)) return o;
    // WriteRecord uses groupNum as an index into gRadioGroups without testing it, so a value
    // outside 0 to 5 has to be stopped here.
    if (groupNum < 0 || groupNum > 5)
        o.Refuse(FieldError{QStringLiteral("cboGroupNum"), QStringLiteral("The Group # field must hold a group from 0 to 5!")});
    return o;
}

// Keeps two places in step: the bSelected flag of the records and the iSelectedIndex of each
// group. The result holds the slot of the button that lost its selection to this one, or is empty.
std::vector<int16_t> RadioButtonEdit::WriteRecord() const {
    DesignerState& s = g();
    TRadioButtonProps& r = EditRecord(*this, &DesignerState::RadioButtonProps);
    const int16_t hotSpot = r.iHotSpotID;  // not the dialog's
    WriteCommonToRecord(*this, r);
    // Undoes what the common write did to the hotspot ID, so the record keeps the one it had.
    r.iHotSpotID = hotSpot;
    r.strCaption = caption;
    r.bTransparent = StoredFlag(transparent);
    r.bBeepOnPress = StoredFlag(beepOnPress);
    // One selected button per group, in the group the button ends in; the
    // group it leaves no longer names it.
    std::vector<int16_t> others;
    // The old group still comes from the record, which gets its new group only at the end. A
    // negative stored group turns into a huge size_t and fails the size test below, so it clears
    // nothing.
    const size_t oldGroup = size_t(r.iGroupNum), newGroup = size_t(groupNum);
    // The old group is reset only if it named this button. When slot 7 moves from group 1 to group
    // 2, group 1 goes to -1 if it held 7 and is left alone if it held 9.
    if (oldGroup < s.gRadioGroups.size() && oldGroup != newGroup &&
        s.gRadioGroups[oldGroup].iSelectedIndex == slot)
        s.gRadioGroups[oldGroup] = RadioGroup{kTrue, -1};
    RadioGroup& grp = s.gRadioGroups[newGroup];
    if (selected) {
        r.bSelected = kTrue;
        // A group without a selection holds -1, which the range test below turns away.
        const int16_t prev = grp.iSelectedIndex;
        if (prev >= 1 && prev <= kMaxControlSlot && prev != slot) {
            const ControlSlot& p = s.ControlArray[size_t(prev)];
            // The slot must hold a radio button in use, because its iPropIndex is about to index
            // RadioButtonProps; for another control type that number would belong to a different
            // table.
            if (p.bInUse && p.ctlType == CTL_RADIOBUTTON) {
                s.RadioButtonProps[p.iPropIndex].bSelected = kFalse;
                // If slot 4 was selected and this is slot 7, slot 4 loses its flag, the group then
                // names 7 and the result is {4}.
                others.push_back(prev);
            }
        }
        grp = RadioGroup{kTrue, slot};
    } else {
        r.bSelected = kFalse;
        // Clears the group only if it named this button, so that another button's selection
        // survives.
        if (grp.iSelectedIndex == slot) grp = RadioGroup{kTrue, -1};
    }
    // Stored last, since the old group was read from this field above.
    r.iGroupNum = int16_t(groupNum);
    return others;
}

// ---- Group box ------------------------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeGroupBoxEdit(int16_t iControlIndex) {
    return MakeEdit<GroupBoxEdit>(iControlIndex, &DesignerState::GroupBoxProps,
                                  [](GroupBoxEdit& e, const TGroupBoxProps& r) {
                                      e.caption = r.strCaption;
                                      // The face is shown as stored, not looked up in the font list.
                                      e.font.name = r.strFontName;
                                  });
}

DialogOutcome GroupBoxEdit::Validate() const {
    DialogOutcome o;
    if (RefuseTextsSourcesCannotHold(*this, o, {{caption, "txtCaption"}})) return o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateUTF8Length(caption, 64, kCaption))) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    ValidateCommonNumbers(*this, o, true, false, false);
    return o;
}

std::vector<int16_t> GroupBoxEdit::WriteRecord() const {
    TGroupBoxProps& r = EditRecord(*this, &DesignerState::GroupBoxProps);
    WriteCommonToRecord(*this, r);
    r.strCaption = caption;
    return {};
}

// ---- Marquee ----------------------------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeMarqueeEdit(int16_t iControlIndex) {
    return MakeEdit<MarqueeEdit>(iControlIndex, &DesignerState::MarqueeProps, [](MarqueeEdit& e, const TMarqueeProps& r) {
        e.text = r.strText;
        // Shown as text because the field is edited as text; Validate checks that it is a number
        // before WriteRecord converts it back.
        e.timerInterval = QString::number(r.iTimerInterval);
        e.borderVisible = r.bBorderVisible != 0;
        e.transparent = r.bTransparent != 0;
    });
}

DialogOutcome MarqueeEdit::Validate() const {
    DialogOutcome o;
    // The marquee's text is reported under the same field name as a caption, here and in the
    // length check below.
    if (RefuseTextsSourcesCannotHold(*this, o, {{text, "txtCaption"}})) return o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    if (o.Refuse(ValidateUTF8Length(text, 256, kCaption))) return o;
    // 1 to 1000 ms (an empty field counts as 0); the focus stays where it was.
    if (ValidateWholeNumber(timerInterval, {}, {}, 1, 1000)) {
        // The range check above serves only as a test: its own message is dropped in favour of
        // this fixed one, whose empty field name leaves the focus alone.
        o.Refuse(FieldError{QString(), QStringLiteral("Timer interval should be between 1 and 1000 milliseconds!")});
        return o;
    }
    ValidateCommonNumbers(*this, o, true, false, false);
    return o;
}

std::vector<int16_t> MarqueeEdit::WriteRecord() const {
    TMarqueeProps& r = EditRecord(*this, &DesignerState::MarqueeProps);
    WriteCommonToRecord(*this, r);
    r.strText = text;
    // Relies on Validate having held the text to 1 to 1000.
    r.iTimerInterval = EditInt(timerInterval);
    r.bBorderVisible = StoredFlag(borderVisible);
    r.bTransparent = StoredFlag(transparent);
    return {};
}

// ---- List box and text box ---------------------------------------------------------------------------

namespace {

template <class E, class R>
void ReadScrollList(E& e, const R& r) {
    // Decided at compile time by the record type: the block exists only for a record with a
    // strCB_OnSelect member. It sets hasOnSelect, which tells Validate at run time that there is a
    // third event to check.
    if constexpr (requires { r.strCB_OnSelect; }) {
        e.hasOnSelect = true;
        e.onSelect = {r.strCB_OnSelect, QString::number(r.iCBIndex_OnSelect), QString::number(r.iHotSpotID_OnSelect)};
        e.storedOnSelect = r.strCB_OnSelect;
    }
    e.onUp = {r.strCB_OnUp, QString::number(r.iCBIndex_OnUp), QString::number(r.iHotSpotID_OnUp)};
    e.onDown = {r.strCB_OnDown, QString::number(r.iCBIndex_OnDown), QString::number(r.iHotSpotID_OnDown)};
    // Each function name is kept twice, once to be edited and once as stored, so that Validate can
    // compare the two.
    e.storedOnUp = r.strCB_OnUp;
    e.storedOnDown = r.strCB_OnDown;
    e.borderVisible = r.bBorderVisible != 0;
    e.beepOnPress = r.bBeepOnPress != 0;
    e.hideScrollBar = r.bHideScrollBar != 0;
    e.transparent = r.bTransparent != 0;
    e.scrollJumpValue = QString::number(r.iScrollJumpValue);
}

template <class R>
void WriteScrollList(const ScrollListEdit& e, R& r) {
    WriteCommonToRecord(e, r);
    // The same test as in ReadScrollList, so a record gets its OnSelect fields written exactly
    // when they were read.
    if constexpr (requires { r.strCB_OnSelect; }) {
        r.strCB_OnSelect = e.onSelect.function;
        r.iCBIndex_OnSelect = EditInt(e.onSelect.index);
        r.iHotSpotID_OnSelect = EditInt(e.onSelect.hotSpot);
    }
    r.strCB_OnUp = e.onUp.function;
    // Index and hotspot were turned into text by ReadScrollList and become numbers again here, for
    // each event alike.
    r.iCBIndex_OnUp = EditInt(e.onUp.index);
    r.iHotSpotID_OnUp = EditInt(e.onUp.hotSpot);
    r.strCB_OnDown = e.onDown.function;
    r.iCBIndex_OnDown = EditInt(e.onDown.index);
    r.iHotSpotID_OnDown = EditInt(e.onDown.hotSpot);
    r.bBorderVisible = StoredFlag(e.borderVisible);
    r.bBeepOnPress = StoredFlag(e.beepOnPress);
    r.bHideScrollBar = StoredFlag(e.hideScrollBar);
    r.bTransparent = StoredFlag(e.transparent);
    r.iScrollJumpValue = EditInt(e.scrollJumpValue);
}

} // namespace

DialogOutcome ScrollListEdit::Validate() const {
    DialogOutcome o;
    // No texts are passed, so this comes down to the check of the font face.
    if (RefuseTextsSourcesCannotHold(*this, o)) return o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    // Refers to the edit's own members without copying them, so the list must not outlive this
    // call. The name is a suffix for field names: "OnUp" leads to txtCB_OnUp, txtCBIndex_OnUp and
    // txtHotSpotID_OnUp.
    struct Event {
        const CallbackEdit& cb;
        const QString& stored;
        const char* name;
    };
    std::vector<Event> events;
    // The order of adding is the order in which problems are reported: OnSelect if present, then
    // OnUp, then OnDown.
    if (hasOnSelect) events.push_back({onSelect, storedOnSelect, "OnSelect"});
    events.push_back({onUp, storedOnUp, "OnUp"});
    events.push_back({onDown, storedOnDown, "OnDown"});
    // The names first, then each against the control's name (the focus stays).
    for (const Event& ev : events)
        if (o.Refuse(ValidateChangedCallbackName(ev.cb.function, ev.stored,
                                                 QStringLiteral("txtCB_") + QLatin1String(ev.name))))
            return o;
    // A separate loop, so that a bad name in OnDown is reported before a clash of OnUp with the
    // control's name.
    for (const Event& ev : events)
        if (o.Refuse(ValidateChangedCallbackNotName(ev.cb.function, ev.stored, storedName, {}))) return o;
    // With numbersHidden set, as MakeListBoxEdit does, the checks of callback indexes, hotspot IDs
    // and the scroll jump value below are skipped.
    if (ValidateCommonNumbers(*this, o, true, false, false) || numbersHidden) return o;
    for (const Event& ev : events) {
        const QLatin1String n(ev.name);
        // The index may be any 16-bit signed value, negative ones included; the hotspot ID is held
        // to the default limits of ValidateWholeNumber.
        if (o.Refuse(ValidateWholeNumber(ev.cb.index, QStringLiteral("txtCBIndex_") + n, QStringLiteral("Callback Index"),
                                         -32768, 32767)) ||
            o.Refuse(ValidateWholeNumber(ev.cb.hotSpot, QStringLiteral("txtHotSpotID_") + n, QStringLiteral("Hotspot ID"))))
            return o;
    }
    o.Refuse(ValidateWholeNumber(scrollJumpValue, QStringLiteral("mtxtScrollValue"), QStringLiteral("Scroll jump value"),
                                 0, 99));
    return o;
}

std::unique_ptr<ControlEdit> MakeListBoxEdit(int16_t iControlIndex) {
    return MakeEdit<ListBoxEdit>(iControlIndex, &DesignerState::ListBoxProps,
                                 [](ListBoxEdit& e, const TListBoxProps& r) {
                                     ReadScrollList(e, r);
                                     // Ends Validate after the common checks, before the number
                                     // fields are looked at.
                                     e.numbersHidden = true;
                                 });
}

std::vector<int16_t> ListBoxEdit::WriteRecord() const {
    // The record's type picks the version of WriteScrollList, and with it whether OnSelect fields
    // are written.
    WriteScrollList(*this, EditRecord(*this, &DesignerState::ListBoxProps));
    return {};
}

std::unique_ptr<ControlEdit> MakeTextBoxEdit(int16_t iControlIndex) {
    // Leaves numbersHidden alone, unlike the list box, so it does not itself switch off the number
    // checks in Validate.
    return MakeEdit<TextBoxEdit>(iControlIndex, &DesignerState::TextBoxProps,
                                 [](TextBoxEdit& e, const TTextBoxProps& r) { ReadScrollList(e, r); });
}

std::vector<int16_t> TextBoxEdit::WriteRecord() const {
    // Shares the writer with the list box, so a field added to WriteScrollList has to exist in
    // both records or be guarded by a requires test.
    WriteScrollList(*this, EditRecord(*this, &DesignerState::TextBoxProps));
    return {};
}

} // namespace pw
