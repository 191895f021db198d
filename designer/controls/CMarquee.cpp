/*
 * Keeps the marquee's property record, its canvas element and its two stored forms in step.
 * DoInitProps takes a free record number and gives it to both record and element, so the element's
 * tag can lead back to the record. DoUpdateControl pushes the record onto the element.
 * DoBuildSCRRecord and DoLoadSCRRecord write and read one source line and have to agree on field
 * order, while DoBuildFRMRecord packs the compiled bytes.
 */
#include "designer/controls/CMarquee.h"

#include "designer/controls/ControlCommon.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kMarqueeType = ControlType(CTL_MARQUEE);
const QString kMarqueeTemplate = kMarqueeType.TemplateName();
} // namespace

void CMarquee::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                           bool bAutoGenIDs) {
    DesignerState& s = g();
    const int16_t k = s.MarqueeProps.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kMarqueeTemplate, k, iLeft, iTop, iWidth, iHeight);
    el->caption = QStringLiteral("Marquee") + QString::number(k);
    // The tag is the bare record number, which DoDisplayProps reads as tag field 0.
    el->tag = QString::number(k);
    InitControlSlot(iControlIndex, el, kMarqueeType.Prefix(), k, bAutoGenIDs);
    TMarqueeProps& r = s.MarqueeProps[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    r.strText = el->caption;
    InitDefaultFont(r, el);
    // The element sized itself to the new font; the rectangle is the caller's.
    el->width = iWidth;
    el->height = iHeight;
    r.bBorderVisible = kTrue;
    r.bTransparent = kFalse;
    r.bVisible = kTrue;
    r.lBackColor = 0xFFFFFF;
    r.lForeColor = 0;
    r.iTimerInterval = 20;
}

void CMarquee::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TMarqueeProps& r = g().MarqueeProps[iPropertyIndex];
    const ControlSlot& c = Slot(iControlIndex);
    CanvasElement* el = SlotElement(iControlIndex);
    el->caption = DoubleAmpersands(r.strText);
    ApplyElementFont(el, r.strFontName, r.iFontSize, r.bBold != 0, r.bItalic != 0, r.bUnderline != 0);
    el->borderStyle = r.bBorderVisible ? 1 : 0;
    el->transparent = r.bTransparent != 0;
    el->backColor = r.lBackColor;
    el->foreColor = r.lForeColor;
    // The rectangle comes from the slot and is applied after the font, so the size stored there is
    // the one that stands.
    PlaceElementFromSlot(el, c);
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, CTL_MARQUEE, int16_t(iPropertyIndex));
}

void CMarquee::DoDisplayProps(int16_t Index) {
    ShowPropsDialog(CTL_MARQUEE, TagField(TemplateElement(kMarqueeTemplate, Index)->tag, 0));
}

void CMarquee::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TMarqueeProps& r = g().MarqueeProps[iPropertyIndex];
    // These twelve fields land at indices 7 to 18 of the split line that DoLoadSCRRecord reads;
    // adding or moving one here means the same change there.
    strSpecificRec = ScrJoin({r.strText, r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold),
                              ScrBool(r.bItalic), ScrBool(r.bUnderline), ScrBool(r.bBorderVisible),
                              ScrBool(r.bTransparent), ScrBool(r.bVisible), QString::number(r.lBackColor),
                              QString::number(r.lForeColor), QString::number(r.iTimerInterval)});
}

void CMarquee::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    // ScrField raises on a missing index, so a line with fewer than 19 fields stops at its first
    // gap. The font takes five fields, 8 to 12.
    LoadRecord(iControlIndex, [&](TMarqueeProps& r) {
        r.strText = ScrField(arrRetVal, 7);
        ReadScrFontFields(r, arrRetVal, 8);
        r.bBorderVisible = ScrToBool(ScrField(arrRetVal, 13));
        r.bTransparent = ScrToBool(ScrField(arrRetVal, 14));
        r.bVisible = ScrToBool(ScrField(arrRetVal, 15));
        r.lBackColor = ScrToLong(ScrField(arrRetVal, 16));
        r.lForeColor = ScrToLong(ScrField(arrRetVal, 17));
        r.iTimerInterval = ScrToInt16(ScrField(arrRetVal, 18));
    });
}

int16_t CMarquee::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                   TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                   const QString& strApplFolderName) {
    const TMarqueeProps& r = g().MarqueeProps[iPropertyIndex];
    // The parts add up to the fixed 286 bytes: head 11, font 5, options 2, text 257, border 1, two
    // colours 8, interval 2. Transparency has no byte of its own and travels in the option word.
    int16_t pos = AppendRecordHead(byRecord, kMarqueeType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendRecordFontFields(byRecord, pos, r);
    pos = AppendInteger(byRecord, GetMarqueeOptions(r), pos);
    pos = AppendCaptionField(byRecord, pos, r.strText, 257);
    pos = AppendBoolean(byRecord, r.bBorderVisible, pos);
    pos = AppendLong(byRecord, r.lBackColor, pos);
    pos = AppendLong(byRecord, r.lForeColor, pos);
    pos = AppendInteger(byRecord, r.iTimerInterval, pos);
    return pos;
}

void CMarquee::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    // The copy takes the source's look, but the destination keeps its own text.
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex,
                      [](TMarqueeProps& d, const TMarqueeProps& keep) { d.strText = keep.strText; });
}

int16_t CMarquee::GetMarqueeOptions(const TMarqueeProps& ctl) {
    try {
        int32_t w = 0;
        if (ctl.bVisible) w += 1;
        if (ctl.bBorderVisible) w += 2;
        if (ctl.bTransparent) w += 0x8000;
        // Narrowing through uint16_t keeps the top bit: visible, border and transparent together
        // give 0x8003, which is stored as -32765.
        return static_cast<int16_t>(static_cast<uint16_t>(w));
    } catch (...) {
        ErrorIn(QStringLiteral("CMarquee.GetMarqueeOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

} // namespace pw
