/*
 * Supplies the text box's own parts of a scrolling list control: the option word, the source line
 * and the setting up of a new box. DoInitProps takes a record, loads the element and fills the
 * slot before it calls InitListRecord with the same number. Source lines are written and read by
 * position, and loading also registers the box's two hotspot IDs in the shared dictionary.
 */
#include "designer/controls/CTextBox.h"
#include "designer/controls/ScrollListSupport.h"

#include "designer/controls/CListBox.h"
#include "designer/controls/MediaControlSupport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kTextBoxType = ControlType(CTL_TEXTBOX);
const QString kTextBoxTemplate = kTextBoxType.TemplateName();
const QString kTextBoxPlaceholderRow =
    QStringLiteral("Text 123456789012345678901234567890123456789012345678901234567890");
} // namespace

// The list box does the work, so a change there changes both controls.
bool CTextBox::MakeListTransparent(CanvasElement* ctl) { return CListBox::MakeListTransparent(ctl); }

int16_t CTextBox::GetTextBoxOptions(const TTextBoxProps& ctl) {
    try {
        // This bit is set whatever the properties say.
        int32_t o = 0x4000;
        if (ctl.bVisible) o += 1;
        if (ctl.bBorderVisible) o += 2;
        if (ctl.bHideScrollBar) o += 0x8000;
        if (ctl.bTransparent) o += 0x2000;
        // The top bit takes the sum beyond int16_t: hidden scroll bar, visible and border give
        // 0xC003, or 49155, and subtracting 65536 leaves -16381 with the same 16 bits.
        if (o > 32767) o -= 65536;
        return int16_t(o);
    } catch (...) {
        ErrorIn(QStringLiteral("CTextBox.GetTextBoxOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CTextBox::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TTextBoxProps& r = g().TextBoxProps[iPropertyIndex];
    // Nineteen fields, at indices 7 to 25 when the line is read. Their order here and in
    // DoLoadSCRRecord has to change together.
    strSpecificRec = ScrJoin({r.strFontName, QString::number(r.iFontSize), ScrBool(r.bBold), ScrBool(r.bItalic),
                              ScrBool(r.bUnderline), r.strCB_OnUp,
                              QString::number(r.iCBIndex_OnUp), QString::number(r.iHotSpotID_OnUp),
                              r.strCB_OnDown, QString::number(r.iCBIndex_OnDown),
                              QString::number(r.iHotSpotID_OnDown), ScrBool(r.bBorderVisible),
                              ScrBool(r.bVisible), ScrBool(r.bBeepOnPress), QString::number(r.iScrollJumpValue),
                              ScrBool(r.bHideScrollBar), ScrBool(r.bTransparent),
                              QString::number(r.lBackColor), QString::number(r.lForeColor)});
}

void CTextBox::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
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
        // Both IDs have been read by now and are entered as belonging to this control. If the two
        // are equal, the second call adds nothing.
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnUp);
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnDown);
    });
}

void CTextBox::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                           bool bAutoGenIDs) {
    auto& arr = g().TextBoxProps;
    const int16_t k = arr.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kTextBoxTemplate, k, iLeft, iTop, iWidth, iHeight);
    el->tag = QString::number(k);
    // Twenty-five equal rows give the new box something to show on the canvas; they live in the
    // element, not in the record.
    el->rows = QStringList(25, kTextBoxPlaceholderRow);
    InitControlSlot(iControlIndex, el, kTextBoxType.Prefix(), k, bAutoGenIDs);
    InitListRecord(k, iControlIndex, bAutoGenIDs, el);
}

// Override that offers this type's option word under the name the list base class declares.
int16_t CTextBox::ListOptions(const TTextBoxProps& r) { return GetTextBoxOptions(r); }

} // namespace pw
