/*
 * Handles static text controls: it creates them with defaults, moves their properties to and from
 * text fields, draws them and compiles them to a binary record. The shared LabelProps array is the
 * central store that these steps read or write. The canvas element is a view derived from it,
 * refreshed by DoUpdateControl together with the position from the slot. The save and load methods
 * depend on one common field order.
 */
#include "designer/controls/CLabel.h"

#include "designer/controls/ControlCommon.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kLabelType = ControlType(CTL_LABEL);
const QString kLabelTemplate = kLabelType.TemplateName();
} // namespace

void CLabel::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                         bool bAutoGenIDs) {
    DesignerState& s = g();
    const int16_t k = s.LabelProps.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kLabelTemplate, k, iLeft, iTop, iWidth, iHeight);
    // The record number makes the initial caption distinct: record 3 starts as "Label3". The same
    // number goes into the tag, where DoDisplayProps finds it again.
    el->caption = QStringLiteral("Label") + QString::number(k);
    el->tag = QString::number(k);
    InitControlSlot(iControlIndex, el, kLabelType.Prefix(), k, bAutoGenIDs);
    TLabelProps& r = s.LabelProps[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    // The caption is taken from the element so that both start with identical text.
    r.strCaption = el->caption;
    InitDefaultFont(r, el);
    r.bBorderVisible = kTrue;
    r.lJustification = 0;
    r.bAutoSize = kFalse;
    r.bTransparent = kFalse;
    r.bVisible = kTrue;
    r.lBackColor = 0xFFFFFF;
    r.lForeColor = 0;
}

void CLabel::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TLabelProps& r = g().LabelProps[iPropertyIndex];
    const ControlSlot& c = Slot(iControlIndex);
    CanvasElement* el = SlotElement(iControlIndex);
    // Ampersands are doubled for the element only, so that a caption such as "A & B" shows its
    // ampersand literally. The record keeps the text as entered, and that is what gets saved and
    // compiled.
    el->caption = DoubleAmpersands(r.strCaption);
    ApplyElementFont(el, r.strFontName, r.iFontSize, r.bBold != 0, r.bItalic != 0, r.bUnderline != 0);
    el->alignment = LabelAlignment(r.lJustification);
    el->borderStyle = r.bBorderVisible ? 1 : 0;
    el->transparent = r.bTransparent != 0;
    el->backColor = r.lBackColor;
    el->foreColor = r.lForeColor;
    PlaceElementFromSlot(el, c);
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, CTL_LABEL, int16_t(iPropertyIndex));
}

void CLabel::DoDisplayProps(int16_t Index) {
    // The first tag field holds the record number stored by DoInitProps, which can differ from a
    // control's slot index.
    ShowPropsDialog(CTL_LABEL, TagField(TemplateElement(kLabelTemplate, Index)->tag, 0));
}

void CLabel::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TLabelProps& r = g().LabelProps[iPropertyIndex];
    // The 13 values come back as fields 7 to 19 in DoLoadSCRRecord: caption, five font fields,
    // then the rest in this order. Inserting one in the middle would shift every later field for
    // the reader.
    strSpecificRec = ScrJoin({r.strCaption, r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold),
                              ScrBool(r.bItalic), ScrBool(r.bUnderline), ScrBool(r.bBorderVisible),
                              QString::number(r.lJustification), ScrBool(r.bAutoSize), ScrBool(r.bTransparent),
                              ScrBool(r.bVisible), QString::number(r.lBackColor), QString::number(r.lForeColor)});
}

void CLabel::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TLabelProps& r) {
        r.strCaption = ScrField(arrRetVal, 7);
        ReadScrFontFields(r, arrRetVal, 8);
        r.bBorderVisible = ScrToBool(ScrField(arrRetVal, 13));
        r.lJustification = ScrToLong(ScrField(arrRetVal, 14));
        r.bAutoSize = ScrToBool(ScrField(arrRetVal, 15));
        r.bTransparent = ScrToBool(ScrField(arrRetVal, 16));
        r.bVisible = ScrToBool(ScrField(arrRetVal, 17));
        r.lBackColor = ScrToLong(ScrField(arrRetVal, 18));
        r.lForeColor = ScrToLong(ScrField(arrRetVal, 19));
    });
}

int16_t CLabel::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                 TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                 const QString& strApplFolderName) {
    const TLabelProps& r = g().LabelProps[iPropertyIndex];
    int16_t pos = AppendRecordHead(byRecord, kLabelType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendRecordFontFields(byRecord, pos, r);
    // Visibility and transparency reach the compiled record only through this option word. Border
    // and auto size are in it too and are repeated below as separate booleans.
    pos = AppendInteger(byRecord, GetLabelOptions(r), pos);
    pos = AppendCaptionField(byRecord, pos, r.strCaption, 65);
    pos = AppendBoolean(byRecord, r.bBorderVisible, pos);
    // Codes outside 0..2 come only from an edited source; the byte keeps the low bits.
    pos = AppendByte(byRecord, uint8_t(r.lJustification & 0xFF), pos);
    pos = AppendBoolean(byRecord, r.bAutoSize, pos);
    pos = AppendLong(byRecord, r.lBackColor, pos);
    pos = AppendLong(byRecord, r.lForeColor, pos);
    return pos;
}

void CLabel::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    // The caption is set from keep, so a copied label does not take over the source's text along
    // with its style.
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex,
                      [](TLabelProps& d, const TLabelProps& keep) { d.strCaption = keep.strCaption; });
}

int16_t CLabel::GetLabelOptions(const TLabelProps& ctl) {
    try {
        // Each flag is a different bit and is added once at most, so adding equals combining them
        // with OR.
        int32_t w = 0;
        if (ctl.bVisible) w += 1;
        if (ctl.bBorderVisible) w += 2;
        if (ctl.bAutoSize) w += 0x400;
        if (ctl.bTransparent) w += 0x8000;
        // 0x8000 does not fit a positive int16_t, so the cast goes through uint16_t to keep the
        // bit pattern. A visible, transparent label gives 0x8001, returned as -32767.
        return static_cast<int16_t>(static_cast<uint16_t>(w));
    } catch (...) {
        ErrorIn(QStringLiteral("CLabel.GetLabelOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

} // namespace pw
