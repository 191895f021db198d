#include "designer/controls/CTextBox.h"
#include "designer/controls/ScrollListSupport.h"

#include "designer/controls/CListBox.h"
#include "designer/controls/MediaControlSupport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kType = ControlType(CTL_TEXTBOX);
const QString kTemplate = kType.TemplateName();
const QString kPlaceholderRow =
    QStringLiteral("Text 123456789012345678901234567890123456789012345678901234567890");
} // namespace

bool CTextBox::MakeListTransparent(CanvasElement* ctl) { return CListBox::MakeListTransparent(ctl); }

int16_t CTextBox::GetTextBoxOptions(const TTextBoxProps& ctl) {
    try {
        int32_t o = 0x4000;
        if (ctl.bVisible) o += 1;
        if (ctl.bBorderVisible) o += 2;
        if (ctl.bHideScrollBar) o += 0x8000;
        if (ctl.bTransparent) o += 0x2000;
        if (o > 32767) o -= 65536;
        return int16_t(o);
    } catch (...) {
        ErrorIn(QStringLiteral("CTextBox.GetTextBoxOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CTextBox::DoBuildSCRRecord(int16_t& iPropertyIndex, QString& strFileName, QString& strSpecificRec) {
    const TTextBoxProps& r = g().TextBoxProps[iPropertyIndex];
    strSpecificRec = ScrJoin({r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold), ScrBool(r.bItalic),
                              ScrBool(r.bUnderline), r.strCB_OnUp,
                              QString::number(r.iCBIndex_OnUp), QString::number(r.iHotSpotID_OnUp),
                              r.strCB_OnDown, QString::number(r.iCBIndex_OnDown),
                              QString::number(r.iHotSpotID_OnDown), ScrBool(r.bBorderVisible),
                              ScrBool(r.bVisible), ScrBool(r.bBeepOnPress), QString::number(r.iScrollJumpValue),
                              ScrBool(r.bHideScrollBar), ScrBool(r.bTransparent),
                              QString::number(r.lBackColor), QString::number(r.lForeColor)});
}

int16_t CTextBox::DoBuildFRMRecord(int16_t& iControlIndex, int16_t& iPropertyIndex, QByteArray& byRecord,
                                   TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                   QString& strApplFolderName) {
    const TTextBoxProps& r = g().TextBoxProps[iPropertyIndex];
    int16_t pos = AppendRecordHead(byRecord, kType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendRecordFontFields(byRecord, pos, r);
    // The selection callback of a list box: always empty.
    pos = AppendInteger(byRecord, 0, pos);
    pos = AppendInteger(byRecord, 0, pos);
    pos = AppendCallbackPair(byRecord, pos, r.strCB_OnUp, r.iHotSpotID_OnUp, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendCallbackPair(byRecord, pos, r.strCB_OnDown, r.iHotSpotID_OnDown, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendInteger(byRecord, GetTextBoxOptions(r), pos);
    pos = AppendBoolean(byRecord, r.bBorderVisible != 0, pos);
    pos = AppendBoolean(byRecord, r.bBeepOnPress != 0, pos);
    if (r.iScrollJumpValue < 0 || r.iScrollJumpValue > 255) RaiseError(errOverflow);
    pos = AppendByte(byRecord, uint8_t(r.iScrollJumpValue), pos);
    pos = AppendLong(byRecord, r.lBackColor, pos);
    pos = AppendLong(byRecord, r.lForeColor, pos);
    return pos;
}

void CTextBox::DoCopyRecord(int16_t& iSourcePropIndex, int16_t& iDestControlIndex) {
    auto& arr = g().TextBoxProps;
    const int k = Slot(iDestControlIndex).iPropIndex;
    const TTextBoxProps keep = arr[k];
    arr[k] = arr[iSourcePropIndex];
    TTextBoxProps& d = arr[k];
    d.iControlIndex = keep.iControlIndex;
    d.iCBIndex_OnUp = keep.iCBIndex_OnUp;
    d.iCBIndex_OnDown = keep.iCBIndex_OnDown;
    d.iHotSpotID_OnUp = keep.iHotSpotID_OnUp;
    d.iHotSpotID_OnDown = keep.iHotSpotID_OnDown;
    int slot = iDestControlIndex, rec = k;
    UpdateControl(slot, rec);
}

void CTextBox::DoDisplayProps(int16_t& Index) {
    DesignerState& s = g();
    const TTextBoxProps r = DialogRecord(s.TextBoxProps, ElementRecordIndex(kTemplate, Index));
    DialogFill fill;
    fill.formName = kType.DialogName();
    FillCommonDialogFields(fill, Slot(r.iControlIndex));
    FillFontFields(fill, r);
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

void CTextBox::DoDeleteArraySlot(int16_t& iPropertyIndex) {
    TTextBoxProps& r = g().TextBoxProps[iPropertyIndex];
    RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID_OnDown);
    RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID_OnUp);
    r.bInUse = kFalse;
}

void CTextBox::DoLoadSCRRecord(int16_t& iControlIndex, QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TTextBoxProps& r) {
        ReadScrFontFields(r, arrRetVal, 7);
        r.strCB_OnUp = ScrField(arrRetVal, 12);
        r.iCBIndex_OnUp = ScrToInt16(ScrField(arrRetVal, 13));
        r.iHotSpotID_OnUp = ScrToInt16(ScrField(arrRetVal, 14));
        r.strCB_OnDown = ScrField(arrRetVal, 15);
        r.iCBIndex_OnDown = ScrToInt16(ScrField(arrRetVal, 16));
        r.iHotSpotID_OnDown = ScrToInt16(ScrField(arrRetVal, 17));
        r.bBorderVisible = ScrToBool(ScrField(arrRetVal, 18));
        r.bVisible = ScrToBool(ScrField(arrRetVal, 19));
        r.bBeepOnPress = ScrToBool(ScrField(arrRetVal, 20));
        r.iScrollJumpValue = ScrToInt16(ScrField(arrRetVal, 21));
        r.bHideScrollBar = ScrToBool(ScrField(arrRetVal, 22));
        r.bTransparent = ScrToBool(ScrField(arrRetVal, 23));
        r.lBackColor = ScrToLong(ScrField(arrRetVal, 24));
        r.lForeColor = ScrToLong(ScrField(arrRetVal, 25));
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnUp);
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnDown);
    });
}

void CTextBox::DoRegenerateControlHotSpot(int16_t& iControlID) {
    TTextBoxProps& r = g().TextBoxProps[Slot(iControlID).iPropIndex];
    r.iHotSpotID_OnUp = ReplaceHotSpotID(iControlID, r.iHotSpotID_OnUp);
    r.iHotSpotID_OnDown = ReplaceHotSpotID(iControlID, r.iHotSpotID_OnDown);
}


void CTextBox::DoInitProps(int16_t& iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                           bool& bAutoGenIDs) {
    auto& arr = g().TextBoxProps;
    const int16_t k = arr.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kTemplate, k, iLeft, iTop, iWidth, iHeight);
    el->tag = QString::number(k);
    el->rows = QStringList(25, kPlaceholderRow);
    InitControlSlot(iControlIndex, el, kType.Prefix(), k, bAutoGenIDs);
    TTextBoxProps& r = arr[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    InitDefaultFont(r, el);
    r.strCB_OnUp = DefaultCallbackName(iControlIndex, QStringLiteral("_OnUp"));
    r.iCBIndex_OnUp = GetNewCallbackIndex();
    r.iHotSpotID_OnUp = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    r.strCB_OnDown = DefaultCallbackName(iControlIndex, QStringLiteral("_OnDown"));
    r.iCBIndex_OnDown = GetNewCallbackIndex();
    r.iHotSpotID_OnDown = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
    InitScrollListDefaults(r, el);
}

void CTextBox::DoUpdateControl(int& iControlIndex, int& iPropertyIndex) {
    ShowScrollList(iControlIndex, iPropertyIndex, g().TextBoxProps[iPropertyIndex], CTL_TEXTBOX);
}

} // namespace pw
