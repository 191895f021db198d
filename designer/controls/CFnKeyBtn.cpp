/*
 * Manages function-key buttons: placing them, drawing them, saving and loading their source line,
 * compiling their binary record and copying them. The shared state is the record in
 * g().FnKeyBtnProps, while the element's tag carries the record index plus a copy of the caption
 * and image names. DoInitProps sets up both, DoLoadSCRRecord replaces the defaults, and
 * DoUpdateControl rebuilds the tag and the button face from the record. The option word from
 * GetFnKeyButtonOptions feeds both the canvas and the compiled record, so the caption position has
 * one origin.
 */
#include "designer/controls/CFnKeyBtn.h"

#include "designer/controls/ControlCommon.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"
#include "designer/core/modValidation.h"

namespace pw {
namespace {
const ControlTypeInfo& kFnKeyBtnType = ControlType(CTL_FNKEYBTN);
const QString kFnKeyBtnTemplate = kFnKeyBtnType.TemplateName();
constexpr int32_t kDefaultAlignFlags = 8 | 64;  // middle centre

// Builds the tag from the record's current caption and images; the caller supplies the head, which
// has to keep the record index.
QString FnKeyTag(const QString& head, const TFnKeyBtnProps& r, int slot) {
    return ButtonFaceTag(head, r.strCaption, r.strImageFile, r.strImageFilePressed, slot);
}

} // namespace

// Merges the alignment bits with the visible, border and visual effect switches. The record stores
// these as separate fields, so a change to any of them shows up only when the word is computed
// again.
int16_t GetFnKeyButtonOptions(const TFnKeyBtnProps& ctl) {
    try {
        return ButtonOptionWord(ctl.lAlignFlags, ctl.bVisible != 0, ctl.bBorderVisible != 0, ctl.bVisualEffect != 0);
    } catch (...) {
        ErrorIn(QStringLiteral("GetFnKeyButtonOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

// Compares the whole text and respects case, so "F1" gives 241 but "f1" gives 0. The digit keys
// return their character codes: "0" gives 48, which keeps it distinct from the 0 that means no
// key. The default text "<UNASSIGNED>" is not in the table and therefore also gives 0.
int16_t CFnKeyBtn::GetAssocFuncKeyCode(const QString& strKey) {
    static const struct {
        const char* name;
        int16_t code;
    } keys[] = {
        {"F1", 241}, {"F2", 242}, {"F3", 243}, {"F4", 244}, {"F5", 245}, {"F6", 246}, {"F7", 247},
        {"F8", 248}, {"0", 48},   {"1", 49},   {"2", 50},   {"3", 51},   {"4", 52},   {"5", 53},
        {"6", 54},   {"7", 55},   {"8", 56},   {"9", 57},   {"CANCEL", 27}, {"BACKSPACE", 8}, {"ENTER", 13},
    };
    for (const auto& k : keys)
        if (strKey == QLatin1String(k.name)) return k.code;
    return 0;
}

void CFnKeyBtn::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                            bool bAutoGenIDs) {
    DesignerState& s = g();
    const int16_t k = s.FnKeyBtnProps.TakeFreeRecord();
    const QString caption = QStringLiteral("FnKeyBtn") + QString::number(k);
    CanvasElement* el = LoadTemplateElement(kFnKeyBtnTemplate, k, iLeft, iTop, iWidth, iHeight);
    el->tabStop = false;
    // Fields are split by '|': type mark, record index, caption, two empty image names, control
    // index. Record 3 in slot 12 gives "__FK|3|FnKeyBtn3|||12". DoDisplayProps relies on the
    // record index being field 1.
    el->tag = QStringLiteral("__FK|") + QString::number(k) + QLatin1Char('|') + caption + QStringLiteral("|||") +
              QString::number(iControlIndex);
    InitControlSlot(iControlIndex, el, kFnKeyBtnType.Prefix(), k, bAutoGenIDs);
    TFnKeyBtnProps& r = s.FnKeyBtnProps[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    InitDefaultFont(r, el);
    r.strCallbackFunction = DefaultCallbackName(iControlIndex, QStringLiteral("_OnClick"));
    r.iCallbackIndex = 0;
    r.iHotSpotID = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    r.iSpare = 0;
    r.strCaption = caption;
    r.bBeepOnPress = kTrue;
    r.bStayPressed = kFalse;
    r.bVisible = kTrue;
    r.bVisualEffect = kTrue;
    r.bBorderVisible = kTrue;
    r.lBackColor = 0xFFFFFF;
    r.lForeColor = 0;
    r.bCaptionAreaIsActive = kTrue;
    // Any text outside the key table would compile to the same code; this one is also what the
    // source line stores.
    r.strAssocFunctionKey = QStringLiteral("<UNASSIGNED>");
    el->backColor = r.lBackColor;
    el->foreColor = r.lForeColor;
    // "MC" has to match kDefaultAlignFlags, set below, or the caption would jump at the first
    // DoUpdateControl, which derives the position from the flags.
    DrawAlignedText(el, caption, QStringLiteral("MC"));
    r.lAlignFlags = kDefaultAlignFlags;
}

void CFnKeyBtn::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TFnKeyBtnProps& r = g().FnKeyBtnProps[iPropertyIndex];
    const ControlSlot& c = Slot(iControlIndex);
    CanvasElement* el = SlotElement(iControlIndex);
    // The old head is reused because it identifies the record; the remaining parts are replaced so
    // that an edited caption or image name does not linger in the tag.
    el->tag = FnKeyTag(TagHead(el->tag), r, iControlIndex);
    // The alignment code is taken from the option word rather than from lAlignFlags directly, so
    // the canvas follows the value that goes into the compiled record.
    ShowButtonFace(el, c, iControlIndex, iPropertyIndex, r, CTL_FNKEYBTN, CaptionAlignCode(GetFnKeyButtonOptions(r)));
}

void CFnKeyBtn::DoDisplayProps(int16_t Index) {
    ShowPropsDialog(CTL_FNKEYBTN, TagField(TemplateElement(kFnKeyBtnTemplate, Index)->tag, 1));
}

// Not a pure read: the callback name is rewritten for the target file name and stored back into
// the live record, so a compiled record built afterwards uses the new name. The 22 values then
// written are read back as fields 7 to 28 in DoLoadSCRRecord, with the border switch before the
// visual effect switch in both places.
void CFnKeyBtn::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    TFnKeyBtnProps& r = g().FnKeyBtnProps[iPropertyIndex];
    r.strCallbackFunction = ReplaceControlPrefix(strFileName, r.strCallbackFunction);
    strSpecificRec = ScrJoin({r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold), ScrBool(r.bItalic),
                              ScrBool(r.bUnderline), r.strCallbackFunction, QString::number(r.iCallbackIndex),
                              QString::number(r.iHotSpotID), QString::number(r.iSpare), r.strCaption,
                              r.strImageFile, r.strImageFilePressed, ScrBool(r.bBeepOnPress),
                              ScrBool(r.bStayPressed), ScrBool(r.bVisible), ScrBool(r.bBorderVisible),
                              ScrBool(r.bVisualEffect), QString::number(r.lBackColor),
                              QString::number(r.lForeColor), ScrBool(r.bCaptionAreaIsActive),
                              r.strAssocFunctionKey, QString::number(r.lAlignFlags)});
}

// Each field is read on its own: a missing or unreadable field keeps the
// value it had, and the rest of the line is still read. Nothing is reported.
void CFnKeyBtn::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    // Short alias for the field list, captured by reference in the lambdas below.
    const QStringList& a = arrRetVal;
    LoadRecordSkipping(iControlIndex, [&](TFnKeyBtnProps& r) {
        SkipOnError([&] { r.strFontName = ScrField(a, 7); });
        SkipOnError([&] { r.iFontSize = ScrToInt16(ScrField(a, 8)); });
        SkipOnError([&] { r.bBold = ScrToBool(ScrField(a, 9)); });
        SkipOnError([&] { r.bItalic = ScrToBool(ScrField(a, 10)); });
        SkipOnError([&] { r.bUnderline = ScrToBool(ScrField(a, 11)); });
        SkipOnError([&] { r.strCallbackFunction = ScrField(a, 12); });
        SkipOnError([&] { r.iCallbackIndex = ScrToInt16(ScrField(a, 13)); });
        SkipOnError([&] { r.iHotSpotID = ScrToInt16(ScrField(a, 14)); });
        SkipOnError([&] { r.iSpare = ScrToInt16(ScrField(a, 15)); });
        SkipOnError([&] { r.strCaption = ScrField(a, 16); });
        SkipOnError([&] { r.strImageFile = ScrField(a, 17); });
        SkipOnError([&] { r.strImageFilePressed = ScrField(a, 18); });
        SkipOnError([&] { r.bBeepOnPress = ScrToBool(ScrField(a, 19)); });
        SkipOnError([&] { r.bStayPressed = ScrToBool(ScrField(a, 20)); });
        SkipOnError([&] { r.bVisible = ScrToBool(ScrField(a, 21)); });
        SkipOnError([&] { r.bBorderVisible = ScrToBool(ScrField(a, 22)); });
        SkipOnError([&] { r.bVisualEffect = ScrToBool(ScrField(a, 23)); });
        SkipOnError([&] { r.lBackColor = ScrToLong(ScrField(a, 24)); });
        SkipOnError([&] { r.lForeColor = ScrToLong(ScrField(a, 25)); });
        SkipOnError([&] { r.bCaptionAreaIsActive = ScrToBool(ScrField(a, 26)); });
        SkipOnError([&] { r.strAssocFunctionKey = ScrField(a, 27); });
        // Has to follow the reading of field 14. If that field could not be read, the ID already
        // in the record is registered instead, and a failure here still lets the alignment be set.
        SkipOnError([&] { RegisterHotSpotKey(iControlIndex, r.iHotSpotID); });
        // A line written before the alignment field existed takes the default
        // position (middle centre).
        if (a.size() > 28) SkipOnError([&] { r.lAlignFlags = ScrToLong(a[28]); });
        else r.lAlignFlags = kDefaultAlignFlags;
    });
}

// The order of the calls fixes the record layout, each one starting where the previous one ended.
// Visibility, visual effect and alignment have no field of their own and travel only in the option
// word; the border switch is written both there and as a separate boolean.
int16_t CFnKeyBtn::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                    TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                    const QString& strApplFolderName) {
    const TFnKeyBtnProps& r = g().FnKeyBtnProps[iPropertyIndex];
    int16_t pos = AppendRecordHead(byRecord, kFnKeyBtnType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendRecordFontFields(byRecord, pos, r);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendInteger(byRecord, r.iSpare, pos);
    pos = AppendInteger(byRecord, GetFnKeyButtonOptions(r), pos);
    pos = AppendCaptionField(byRecord, pos, r.strCaption, 65);
    pos =
        AppendMediaFileField(byRecord, pos, r.strImageFile, strApplFolderName, QStringLiteral("BMP"), "Image filename");
    pos = AppendMediaFileField(byRecord, pos, r.strImageFilePressed, strApplFolderName, QStringLiteral("BMP"),
                               "Image filename when pressed");
    pos = AppendBoolean(byRecord, r.bBeepOnPress, pos);
    pos = AppendBoolean(byRecord, r.bStayPressed, pos);
    pos = AppendBoolean(byRecord, r.bBorderVisible, pos);
    pos = AppendLong(byRecord, r.lBackColor, pos);
    pos = AppendLong(byRecord, r.lForeColor, pos);
    pos = AppendBoolean(byRecord, r.bCaptionAreaIsActive, pos);
    // The record holds the key's name, the compiled form its numeric code: "ENTER" is written as
    // 13, an unassigned key as 0.
    pos = AppendInteger(byRecord, GetAssocFuncKeyCode(r.strAssocFunctionKey), pos);
    return pos;
}

// The lambda restores three values of the destination after the copy. Without it two buttons would
// share one hotspot ID, and the new button would lose its own callback index and caption. A field
// that must stay unique to a control has to be added here.
void CFnKeyBtn::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [](TFnKeyBtnProps& d, const TFnKeyBtnProps& keep) {
        d.iHotSpotID = keep.iHotSpotID;
        d.iCallbackIndex = keep.iCallbackIndex;
        d.strCaption = keep.strCaption;
    });
}

} // namespace pw
