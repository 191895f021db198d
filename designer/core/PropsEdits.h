#pragma once
// The typed edits of the control property dialogs: each holds the common part
// (ControlEdit.h) and the type's own fields under the dialog's control
// names, is made from the slot and its record (the control-type table's
// makeEdit column), checks itself in the dialog's order and writes its
// record. FormDocument::ApplyControlEdit writes the slot, calls WriteRecord
// and lets the handler redraw the canvas element.
#include "designer/core/ControlEdit.h"
#include "designer/core/DesignerTables.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace pw {

// Implements Clone for an edit type.
template <class Self>
struct EditClone : ControlEdit {
    std::unique_ptr<ControlEdit> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// The edit of type E for slot iControlIndex, with the common part read from
// the slot and its record R; fill adds the type's own fields.
template <class E, class R, class Fill>
std::unique_ptr<ControlEdit> MakeEdit(int16_t iControlIndex, PropArray<R> DesignerState::*array, Fill&& fill) {
    auto e = std::make_unique<E>();
    ReadCommonFromSlot(*e, iControlIndex);
    const R& r = (g().*array)[e->propIndex];
    ReadCommonFromRecord(*e, r);
    fill(*e, r);
    return e;
}

// The record an edit writes.
template <class R>
R& EditRecord(const ControlEdit& e, PropArray<R> DesignerState::*array) {
    return (g().*array)[e.propIndex];
}

// A ticked box as a stored Boolean.
inline int16_t StoredFlag(bool b) { return b ? kTrue : kFalse; }

// A file a dialog names goes into the application folder under its bare
// name, written whole (CopyFile: temporary file, then rename; a link there is
// replaced, never followed; a missing source is reported). Without an
// application folder nothing is copied. True when the copy is there.
bool CopyIntoApplicationFolder(const QString& source);
// The file a picture or media dialog names, as its OK copies it: the field's
// path as it stands, a bare name from the application folder.
QString NamedSourcePath(const QString& field);

// A text of an edit that the form's source will hold, and the field it is
// typed in.
struct SourceText {
    QString text;
    const char* field;
};
// The first check of every control dialog: each text the form's source will
// hold on its control's line (the given ones in their order, then the chosen
// font name, cboFontName) must be one the source can write and read back
// (ValidateSourceText): every character in Windows-1252, the source's code
// page, and no line end or field separator. A file a field names is given as the bare name
// the source keeps (SourceFileName). The key-entry dialogs check their
// display and format strings so after their lengths. True when a text was
// refused.
bool RefuseTextsSourcesCannotHold(const CommonEdit& e, DialogOutcome& o, std::initializer_list<SourceText> texts = {});
// The name the source keeps of a file a field names: its bare name.
QString SourceFileName(const QString& field);

// frmLabelProps.
struct LabelEdit final : EditClone<LabelEdit> {
    QString caption;                                // txtCaption
    QString justification = QStringLiteral("Left"); // cboTextJustification: "Left", "Right", "Center"
    bool autoSize = false;                          // chkAutoSize
    bool transparent = false;                       // chkTransparent
    bool borderVisible = false;                     // chkBorderVisible

    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeLabelEdit(int16_t iControlIndex);
// The entries of cboTextJustification, in list order (the index is the
// canvas label's alignment).
QStringList TextJustificationChoices();

// The button face of frmButtonProps and frmFnKeyBtnProps.
template <class Self>
struct ButtonFaceEdit : EditClone<Self> {
    QString caption;            // txtCaption
    QString imageFile;          // txtImageFilename (a full path when browsed)
    QString imageFilePressed;   // txtImageFilenamePressed
    int hAlign = 0;             // optAlignLeft 0x4, optAlignCenter 0x8, optAlignRight 0x10; 0 none
    int vAlign = 0;             // optAlignTop 0x20, optAlignMiddle 0x40, optAlignBottom 0x80; 0 none
    bool beepOnPress = false;   // chkBeepOnPress
    bool stayPressed = false;   // chkStayPressed
    bool borderVisible = false; // chkBorderVisible
    bool visualEffect = false;  // chkVisualEffect
    QString storedCallback;     // the record's callback (txtCallbackFunction is locked)

    bool MovesHotSpotKey() const override { return true; }
    void CopyFiles() const override;
    // The alignment bits as stored: Left, Right or else Center; Top, Bottom or else Middle.
    int AlignBits() const;
};

// frmButtonProps.
struct ButtonEdit final : ButtonFaceEdit<ButtonEdit> {
    bool autoFit = false;  // chkAutoFit (0x200)
    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
    // The style word OK stores: Auto Fit and the alignment bits.
    int16_t StyleWord() const;
};
std::unique_ptr<ControlEdit> MakeButtonEdit(int16_t iControlIndex);

// frmFnKeyBtnProps.
struct FnKeyBtnEdit final : ButtonFaceEdit<FnKeyBtnEdit> {
    QString assocFunctionKey = QStringLiteral("<UNASSIGNED>");  // cboAssocFunctionKey
    bool captionAreaIsActive = false;                          // chkCaptionAreaIsActive
    bool activeWhenInvisible = false;                          // chkActiveWhenInvisible (0x1000)
    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
    // The style word OK stores: Active when invisible and the alignment bits.
    int32_t StyleWord() const;
};
std::unique_ptr<ControlEdit> MakeFnKeyBtnEdit(int16_t iControlIndex);
// The entries of cboAssocFunctionKey, in list order.
QStringList AssocFunctionKeyChoices();

// frmCheckBoxProps.
struct CheckBoxEdit final : EditClone<CheckBoxEdit> {
    QString caption;               // txtCaption
    QString checkedImageFile;      // txtCheckedImageFilename
    QString uncheckedImageFile;    // txtUncheckedImageFilename
    bool borderVisible = false;    // chkBorderVisible
    bool selected = false;         // chkSelected
    bool beepOnPress = false;      // chkBeepOnPress
    QString storedCallback;
    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
    void CopyFiles() const override;
};
std::unique_ptr<ControlEdit> MakeCheckBoxEdit(int16_t iControlIndex);

// frmRadioButtonProps.
struct RadioButtonEdit final : EditClone<RadioButtonEdit> {
    QString caption;           // txtCaption
    int groupNum = 0;          // cboGroupNum: the list position is the group
    bool transparent = false;  // chkTransparent
    bool selected = false;     // chkSelected
    bool beepOnPress = false;  // chkBeepOnPress
    QString storedCallback;
    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeRadioButtonEdit(int16_t iControlIndex);
// The entries of cboGroupNum: "GROUP# 0 (FORM)", "GROUP# 1" ... "GROUP# 5".
QStringList RadioGroupChoices();

// frmGroupBoxProps.
struct GroupBoxEdit final : EditClone<GroupBoxEdit> {
    QString caption;  // txtCaption
    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeGroupBoxEdit(int16_t iControlIndex);

// frmMarqueeProps.
struct MarqueeEdit final : EditClone<MarqueeEdit> {
    QString text;                // txtCaption (up to 256 UTF-8 bytes)
    QString timerInterval;       // txtTimerInterval, 1 to 1000 ms
    bool borderVisible = false;  // chkBorderVisible
    bool transparent = false;    // chkTransparent
    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeMarqueeEdit(int16_t iControlIndex);

// frmListBoxProps and frmTextBoxProps: callbacks per event, flags, scroll value.
struct ScrollListEdit : ControlEdit {
    CallbackEdit onSelect;       // txtCB_OnSelect, txtCBIndex_OnSelect, txtHotSpotID_OnSelect (list box only)
    CallbackEdit onUp;           // txtCB_OnUp, txtCBIndex_OnUp, txtHotSpotID_OnUp
    CallbackEdit onDown;         // txtCB_OnDown, ...
    QString storedOnSelect, storedOnUp, storedOnDown;
    bool borderVisible = false;  // chkBorderVisible
    bool beepOnPress = false;    // chkBeepOnPress
    bool hideScrollBar = false;  // chkHideScrollBar
    bool transparent = false;    // chkTransparent
    QString scrollJumpValue;     // mtxtScrollValue: up to two digits
    bool hasOnSelect = false;    // the list box's OnSelect row
    // numbersHidden (CommonEdit): the list box dialog also hides the event
    // rows' callback indexes and hotspot IDs and the scroll jump value.
    DialogOutcome Validate() const override;
};

struct ListBoxEdit final : ScrollListEdit {
    std::unique_ptr<ControlEdit> Clone() const override { return std::make_unique<ListBoxEdit>(*this); }
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeListBoxEdit(int16_t iControlIndex);

struct TextBoxEdit final : ScrollListEdit {
    std::unique_ptr<ControlEdit> Clone() const override { return std::make_unique<TextBoxEdit>(*this); }
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeTextBoxEdit(int16_t iControlIndex);

} // namespace pw
