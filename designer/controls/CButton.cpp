/*
 * Carries a push button between its property record, its canvas element, the saved text form (SCR)
 * and the compiled binary form (FRM). DoInitProps fills a free record with defaults and draws the
 * first face; DoUpdateControl redraws it from the record after changes. The element's tag links
 * the canvas back to the record, and DoDisplayProps reads the record number from it.
 * GetButtonOptions packs several settings into one word, which both the drawing and the compiled
 * record use, so the caption position on the canvas follows the same value as the output.
 */
#include "designer/controls/CButton.h"

#include "designer/controls/ControlCommon.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kButtonType = ControlType(CTL_BUTTON);
const QString kButtonTemplate = kButtonType.TemplateName();

// Rebuilds the whole tag from the record, so that caption and image names in it are current; the
// head is passed in unchanged.
QString ButtonTag(const QString& head, const TButtonProps& r, int slot) {
    return ButtonFaceTag(head, r.strCaption, r.strImageFile, r.strImageFilePressed, slot);
}
} // namespace

int16_t GetButtonOptions(const TButtonProps& ctl) {
    try {
        // The flags are compared with 0 because the record keeps them as numbers, where any
        // nonzero value counts as true.
        return ButtonOptionWord(ctl.iAlignFlags, ctl.bVisible != 0, ctl.bBorderVisible != 0, ctl.bVisualEffect != 0);
    } catch (...) {
        ErrorIn(QStringLiteral("GetButtonOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CButton::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                          bool bAutoGenIDs) {
    DesignerState& s = g();
    // Takes the record first, since its number k also becomes the element index, part of the tag
    // and part of the default caption.
    const int16_t k = s.ButtonProps.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kButtonTemplate, k, iLeft, iTop, iWidth, iHeight);
    InitControlSlot(iControlIndex, el, kButtonType.Prefix(), k, bAutoGenIDs);
    TButtonProps& r = s.ButtonProps[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    InitDefaultFont(r, el);
    // The default callback name is derived from the control in the slot, so it is asked for after
    // InitControlSlot has set the slot up.
    r.strCallbackFunction = DefaultCallbackName(iControlIndex, QStringLiteral("_OnClick"));
    r.iCallbackIndex = 0;
    // Without automatic IDs the hotspot stays 0 here; DoLoadSCRRecord, for example, fills in the
    // saved one afterwards.
    r.iHotSpotID = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    r.iAlignFlags = 0;
    r.strCaption = QStringLiteral("Button") + QString::number(k);
    r.bBeepOnPress = kTrue;
    r.bStayPressed = kFalse;
    r.bVisible = kTrue;
    r.bBorderVisible = kTrue;
    r.bVisualEffect = kTrue;
    r.lBackColor = 0xFFFFFF;
    r.lForeColor = 0;
    // Fields are separated by "|": head, record number, caption, two empty fields for the image
    // names, control slot. Record 3 in slot 5 gives "__BTN|3|Button3|||5".
    el->tag = QStringLiteral("__BTN|") + QString::number(k) + QLatin1Char('|') + r.strCaption +
              QStringLiteral("|||") + QString::number(iControlIndex);
    el->tabStop = false;
    el->backColor = r.lBackColor;
    el->foreColor = r.lForeColor;
    DrawAlignedText(el, r.strCaption, QStringLiteral("MC"));
    // The record ends up with 72 (8 + 64), which replaces the 0 set above. The first caption is
    // drawn from the fixed code "MC" and doesn't depend on this value.
    r.iAlignFlags = 8 | 64;
}

void CButton::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TButtonProps& r = g().ButtonProps[iPropertyIndex];
    const ControlSlot& c = Slot(iControlIndex);
    CanvasElement* el = SlotElement(iControlIndex);
    // The head of the old tag is kept, because the record number in it is what DoDisplayProps
    // looks up.
    el->tag = ButtonTag(TagHead(el->tag), r, iControlIndex);
    // The caption position is taken from the option word rather than from iAlignFlags directly, so
    // canvas and compiled record can't drift apart.
    ShowButtonFace(el, c, iControlIndex, iPropertyIndex, r, CTL_BUTTON, CaptionAlignCode(GetButtonOptions(r)));
}

void CButton::DoDisplayProps(int16_t Index) {
    // Index is the element's index in the template array; field 1 of its tag is the record number,
    // such as 3 in "__BTN|3|Button3|||5".
    ShowPropsDialog(CTL_BUTTON, TagField(TemplateElement(kButtonTemplate, Index)->tag, 1));
}

void CButton::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TButtonProps& r = g().ButtonProps[iPropertyIndex];
    // Nineteen values in a fixed order, read back by DoLoadSCRRecord as fields 7 to 25. Moving one
    // here without moving it there would shift the values of existing files into the wrong
    // properties.
    strSpecificRec = ScrJoin({r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold), ScrBool(r.bItalic),
                              ScrBool(r.bUnderline), r.strCallbackFunction, QString::number(r.iCallbackIndex),
                              QString::number(r.iHotSpotID), QString::number(r.iAlignFlags), r.strCaption,
                              r.strImageFile, r.strImageFilePressed, ScrBool(r.bBeepOnPress),
                              ScrBool(r.bStayPressed), ScrBool(r.bVisible), ScrBool(r.bBorderVisible),
                              ScrBool(r.bVisualEffect), QString::number(r.lBackColor),
                              QString::number(r.lForeColor)});
}

void CButton::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TButtonProps& r) {
        // The five font values take fields 7 to 11, which is why the callback name follows at 12.
        ReadScrFontFields(r, arrRetVal, 7);
        r.strCallbackFunction = ScrField(arrRetVal, 12);
        r.iCallbackIndex = ScrToInt16(ScrField(arrRetVal, 13));
        r.iHotSpotID = ScrToInt16(ScrField(arrRetVal, 14));
        r.iAlignFlags = ScrToInt16(ScrField(arrRetVal, 15));
        r.strCaption = ScrField(arrRetVal, 16);
        r.strImageFile = ScrField(arrRetVal, 17);
        r.strImageFilePressed = ScrField(arrRetVal, 18);
        r.bBeepOnPress = ScrToBool(ScrField(arrRetVal, 19));
        r.bStayPressed = ScrToBool(ScrField(arrRetVal, 20));
        r.bVisible = ScrToBool(ScrField(arrRetVal, 21));
        r.bBorderVisible = ScrToBool(ScrField(arrRetVal, 22));
        r.bVisualEffect = ScrToBool(ScrField(arrRetVal, 23));
        r.lBackColor = ScrToLong(ScrField(arrRetVal, 24));
        r.lForeColor = ScrToLong(ScrField(arrRetVal, 25));
        // Comes after iHotSpotID has been read, so that the key is registered for the saved ID and
        // not for the one from the set-up.
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID);
    });
}

int16_t CButton::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                  TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                  const QString& strApplFolderName) {
    const TButtonProps& r = g().ButtonProps[iPropertyIndex];
    // The position runs through every append, so the calls must stay in this order; it differs
    // from the order of the SCR fields.
    int16_t pos = AppendRecordHead(byRecord, kButtonType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendRecordFontFields(byRecord, pos, r);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendInteger(byRecord, r.iAlignFlags, pos);
    // Visibility and visual effect reach the compiled record through this word alone; the border
    // is also written as a boolean further down.
    pos = AppendInteger(byRecord, GetButtonOptions(r), pos);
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
    return pos;
}

void CButton::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [&](TButtonProps& d, const TButtonProps& keep) {
        // A new hotspot of its own; the key of the one it replaces goes.
        d.iHotSpotID = ReplaceHotSpotID(iDestControlIndex, keep.iHotSpotID);
        d.iCallbackIndex = keep.iCallbackIndex;
        // The destination keeps its own caption, so a copy doesn't repeat the source's text.
        d.strCaption = keep.strCaption;
    });
}

} // namespace pw
