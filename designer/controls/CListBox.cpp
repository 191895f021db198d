#include "designer/controls/CListBox.h"
#include "designer/controls/ScrollListSupport.h"

#include "designer/controls/MediaControlSupport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kType = ControlType(CTL_LISTBOX);
const QString kTemplate = kType.TemplateName();
const QString kPlaceholderRow =
    QStringLiteral("Item 123456789012345678901234567890123456789012345678901234567890");
} // namespace

bool CListBox::MakeListTransparent(CanvasElement* ctl) {
    if (!ctl) return false;
    ctl->backColor = 0xFFFFFF;  // the main window's back colour
    ctl->transparent = true;
    return true;
}

int16_t CListBox::GetListBoxOptions(const TListBoxProps& ctl) {
    try {
        int32_t o = 0;
        if (ctl.bVisible) o += 1;
        if (ctl.bBorderVisible) o += 2;
        if (ctl.bHideScrollBar) o += 0x8000;
        if (ctl.bTransparent) o += 0x2000;
        if (o > 32767) o -= 65536;
        return int16_t(o);
    } catch (...) {
        ErrorIn(QStringLiteral("CListBox.GetListBoxOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CListBox::DoBuildSCRRecord(int16_t& iPropertyIndex, QString& strFileName, QString& strSpecificRec) {
    const TListBoxProps& r = g().ListBoxProps[iPropertyIndex];
    strSpecificRec = ScrJoin({r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold), ScrBool(r.bItalic),
                              ScrBool(r.bUnderline), r.strCB_OnSelect, QString::number(r.iCBIndex_OnSelect),
                              QString::number(r.iHotSpotID_OnSelect), r.strCB_OnUp,
                              QString::number(r.iCBIndex_OnUp), QString::number(r.iHotSpotID_OnUp),
                              r.strCB_OnDown, QString::number(r.iCBIndex_OnDown),
                              QString::number(r.iHotSpotID_OnDown), ScrBool(r.bBorderVisible),
                              ScrBool(r.bVisible), ScrBool(r.bBeepOnPress), ScrBool(r.bHideScrollBar),
                              ScrBool(r.bTransparent), QString::number(r.iScrollJumpValue),
                              QString::number(r.lBackColor), QString::number(r.lForeColor)});
}

int16_t CListBox::DoBuildFRMRecord(int16_t& iControlIndex, int16_t& iPropertyIndex, QByteArray& byRecord,
                                   TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                   QString& strApplFolderName) {
    const TListBoxProps& r = g().ListBoxProps[iPropertyIndex];
    int16_t pos = AppendRecordHead(byRecord, kType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendRecordFontFields(byRecord, pos, r);
    pos = AppendCallbackPair(byRecord, pos, r.strCB_OnSelect, r.iHotSpotID_OnSelect, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendCallbackPair(byRecord, pos, r.strCB_OnUp, r.iHotSpotID_OnUp, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendCallbackPair(byRecord, pos, r.strCB_OnDown, r.iHotSpotID_OnDown, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendInteger(byRecord, GetListBoxOptions(r), pos);
    pos = AppendBoolean(byRecord, r.bBorderVisible != 0, pos);
    pos = AppendBoolean(byRecord, r.bBeepOnPress != 0, pos);
    if (r.iScrollJumpValue < 0 || r.iScrollJumpValue > 255) RaiseError(errOverflow);
    pos = AppendByte(byRecord, uint8_t(r.iScrollJumpValue), pos);
    pos = AppendLong(byRecord, r.lBackColor, pos);
    pos = AppendLong(byRecord, r.lForeColor, pos);
    return pos;
}

void CListBox::DoCopyRecord(int16_t& iSourcePropIndex, int16_t& iDestControlIndex) {
    auto& arr = g().ListBoxProps;
    const int k = Slot(iDestControlIndex).iPropIndex;
    const TListBoxProps keep = arr[k];
    arr[k] = arr[iSourcePropIndex];
    TListBoxProps& d = arr[k];
    d.iControlIndex = keep.iControlIndex;
    d.iCBIndex_OnSelect = keep.iCBIndex_OnSelect;
    d.iCBIndex_OnUp = keep.iCBIndex_OnUp;
    d.iCBIndex_OnDown = keep.iCBIndex_OnDown;
    d.iHotSpotID_OnSelect = keep.iHotSpotID_OnSelect;
    d.iHotSpotID_OnUp = keep.iHotSpotID_OnUp;
    d.iHotSpotID_OnDown = keep.iHotSpotID_OnDown;
    int slot = iDestControlIndex, rec = k;
    UpdateControl(slot, rec);
}

void CListBox::DoDisplayProps(int16_t& Index) {
    DesignerState& s = g();
    const TListBoxProps r = DialogRecord(s.ListBoxProps, ElementRecordIndex(kTemplate, Index));
    DialogFill fill;
    fill.formName = kType.DialogName();
    FillCommonDialogFields(fill, Slot(r.iControlIndex));
    FillFontFields(fill, r);
    FillEventCallbackFields(fill, "OnSelect", r.strCB_OnSelect, r.iCBIndex_OnSelect, r.iHotSpotID_OnSelect);
    FillEventCallbackFields(fill, "OnUp", r.strCB_OnUp, r.iCBIndex_OnUp, r.iHotSpotID_OnUp);
    FillEventCallbackFields(fill, "OnDown", r.strCB_OnDown, r.iCBIndex_OnDown, r.iHotSpotID_OnDown);
    fill.Set(QStringLiteral("chkVisible"), CheckValue(r.bVisible));
    fill.Set(QStringLiteral("chkBorderVisible"), CheckValue(r.bBorderVisible));
    fill.Set(QStringLiteral("chkBeepOnPress"), CheckValue(r.bBeepOnPress));
    fill.Set(QStringLiteral("chkHideScrollBar"), CheckValue(r.bHideScrollBar));
    fill.Set(QStringLiteral("chkTransparent"), CheckValue(r.bTransparent));
    fill.Set(QStringLiteral("mtxtScrollValue"), QString::number(r.iScrollJumpValue));
    fill.Set(QStringLiteral("lblBGColor"), r.lBackColor);
    fill.Set(QStringLiteral("lblFGColor"), r.lForeColor);
    fill.strFontName = r.strFontName;
    propertyDialogs().ShowProps(fill);
}

void CListBox::DoDeleteArraySlot(int16_t& iPropertyIndex) {
    TListBoxProps& r = g().ListBoxProps[iPropertyIndex];
    RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID_OnDown);
    RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID_OnUp);
    RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID_OnSelect);
    r.bInUse = kFalse;
}

void CListBox::DoLoadSCRRecord(int16_t& iControlIndex, QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TListBoxProps& r) {
        ReadScrFontFields(r, arrRetVal, 7);
        r.strCB_OnSelect = ScrField(arrRetVal, 12);
        r.iCBIndex_OnSelect = ScrToInt16(ScrField(arrRetVal, 13));
        r.iHotSpotID_OnSelect = ScrToInt16(ScrField(arrRetVal, 14));
        r.strCB_OnUp = ScrField(arrRetVal, 15);
        r.iCBIndex_OnUp = ScrToInt16(ScrField(arrRetVal, 16));
        r.iHotSpotID_OnUp = ScrToInt16(ScrField(arrRetVal, 17));
        r.strCB_OnDown = ScrField(arrRetVal, 18);
        r.iCBIndex_OnDown = ScrToInt16(ScrField(arrRetVal, 19));
        r.iHotSpotID_OnDown = ScrToInt16(ScrField(arrRetVal, 20));
        r.bBorderVisible = ScrToBool(ScrField(arrRetVal, 21));
        r.bVisible = ScrToBool(ScrField(arrRetVal, 22));
        r.bBeepOnPress = ScrToBool(ScrField(arrRetVal, 23));
        r.bHideScrollBar = ScrToBool(ScrField(arrRetVal, 24));
        r.bTransparent = ScrToBool(ScrField(arrRetVal, 25));
        r.iScrollJumpValue = ScrToInt16(ScrField(arrRetVal, 26));
        r.lBackColor = ScrToLong(ScrField(arrRetVal, 27));
        r.lForeColor = ScrToLong(ScrField(arrRetVal, 28));
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnSelect);
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnUp);
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnDown);
    });
}

void CListBox::DoRegenerateControlHotSpot(int16_t& iControlID) {
    TListBoxProps& r = g().ListBoxProps[Slot(iControlID).iPropIndex];
    r.iHotSpotID_OnSelect = ReplaceHotSpotID(iControlID, r.iHotSpotID_OnSelect);
    r.iHotSpotID_OnUp = ReplaceHotSpotID(iControlID, r.iHotSpotID_OnUp);
    r.iHotSpotID_OnDown = ReplaceHotSpotID(iControlID, r.iHotSpotID_OnDown);
}


void CListBox::DoInitProps(int16_t& iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                           bool& bAutoGenIDs) {
    auto& arr = g().ListBoxProps;
    const int16_t k = arr.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kTemplate, k, iLeft, iTop, iWidth, iHeight);
    el->tag = QString::number(k);
    el->tabStop = false;
    el->rows = QStringList(25, kPlaceholderRow);
    InitControlSlot(iControlIndex, el, kType.Prefix(), k, bAutoGenIDs);
    TListBoxProps& r = arr[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    InitDefaultFont(r, el);
    r.strCB_OnSelect = DefaultCallbackName(iControlIndex, QStringLiteral("_OnSelect"));
    r.iCBIndex_OnSelect = GetNewCallbackIndex();
    r.iHotSpotID_OnSelect = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    r.strCB_OnUp = DefaultCallbackName(iControlIndex, QStringLiteral("_OnUp"));
    r.iCBIndex_OnUp = GetNewCallbackIndex();
    r.iHotSpotID_OnUp = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    r.strCB_OnDown = DefaultCallbackName(iControlIndex, QStringLiteral("_OnDown"));
    r.iCBIndex_OnDown = GetNewCallbackIndex();
    r.iHotSpotID_OnDown = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    InitScrollListDefaults(r, el);
}

void CListBox::DoUpdateControl(int& iControlIndex, int& iPropertyIndex) {
    ShowScrollList(iControlIndex, iPropertyIndex, g().ListBoxProps[iPropertyIndex], CTL_LISTBOX);
}

} // namespace pw
