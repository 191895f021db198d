/*
 * Handles group boxes, which have a caption, a font and a visible switch but no callback or
 * hotspot. DoInitProps fills a free record in g().GroupBoxProps and links it to an element and a
 * control slot; loading overwrites the record, and DoUpdateControl carries it to the canvas. The
 * source line and the compiled record are both built from that record, never from the element.
 */
#include "designer/controls/CGroupBox.h"

#include "designer/controls/ControlCommon.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kGroupBoxType = ControlType(CTL_GROUPBOX);
const QString kGroupBoxTemplate = kGroupBoxType.TemplateName();
} // namespace

void CGroupBox::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                            bool bAutoGenIDs) {
    DesignerState& s = g();
    const int16_t k = s.GroupBoxProps.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kGroupBoxTemplate, k, iLeft, iTop, iWidth, iHeight);
    el->caption = QStringLiteral("GroupBox") + QString::number(k);
    // The tag is the bare record index, so DoDisplayProps finds it in field 0.
    el->tag = QString::number(k);
    InitControlSlot(iControlIndex, el, kGroupBoxType.Prefix(), k, bAutoGenIDs);
    TGroupBoxProps& r = s.GroupBoxProps[k];
    r.iControlIndex = iControlIndex;
    r.bInUse = kTrue;
    // Copying from the element is fine only at this point, while its caption is still the plain
    // generated text, such as "GroupBox4" for record 4.
    r.strCaption = el->caption;
    InitDefaultFont(r, el);
    r.bVisible = kTrue;
}

void CGroupBox::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TGroupBoxProps& r = g().GroupBoxProps[iPropertyIndex];
    const ControlSlot& c = Slot(iControlIndex);
    CanvasElement* el = SlotElement(iControlIndex);
    // Doubling happens on the way to the canvas only: a stored "R&D" is given to the element as
    // "R&&D". Copying the element's caption back into the record would add ampersands at every
    // update.
    el->caption = DoubleAmpersands(r.strCaption);
    ApplyElementFont(el, r.strFontName, r.iFontSize, r.bBold != 0, r.bItalic != 0, r.bUnderline != 0);
    PlaceElementFromSlot(el, c);
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, CTL_GROUPBOX, int16_t(iPropertyIndex));
}

void CGroupBox::DoDisplayProps(int16_t Index) {
    ShowPropsDialog(CTL_GROUPBOX, TagField(TemplateElement(kGroupBoxTemplate, Index)->tag, 0));
}

void CGroupBox::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TGroupBoxProps& r = g().GroupBoxProps[iPropertyIndex];
    // Written as fields 7 to 13: the caption first, then five font values, then visibility.
    // DoLoadSCRRecord depends on this order.
    strSpecificRec = ScrJoin({r.strCaption, r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold),
                              ScrBool(r.bItalic), ScrBool(r.bUnderline), ScrBool(r.bVisible)});
}

void CGroupBox::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TGroupBoxProps& r) {
        r.strCaption = ScrField(arrRetVal, 7);
        ReadScrFontFields(r, arrRetVal, 8);
        r.bVisible = ScrToBool(ScrField(arrRetVal, 13));
    });
}

int16_t CGroupBox::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                    TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                    const QString& strApplFolderName) {
    const TGroupBoxProps& r = g().GroupBoxProps[iPropertyIndex];
    int16_t pos = AppendRecordHead(byRecord, kGroupBoxType.frmType, iControlIndex, tsCTRLIDS_H);
    // The caption comes before the font fields in this record.
    pos = AppendCaptionField(byRecord, pos, r.strCaption, 65);
    pos = AppendRecordFontFields(byRecord, pos, r);
    // Visibility reaches the compiled record only through this word.
    pos = AppendInteger(byRecord, GetGroupBoxOptions(r), pos);
    return pos;
}

// Any nonzero bVisible becomes exactly 1, so the stored representation of true does not leak into
// the compiled form.
int16_t CGroupBox::GetGroupBoxOptions(const TGroupBoxProps& ctl) {
    try {
        return ctl.bVisible != 0 ? 1 : 0;
    } catch (...) {
        ErrorIn(QStringLiteral("CGroupBox.GetGroupBoxOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

} // namespace pw
