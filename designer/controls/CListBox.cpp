/*
 * Handles list box controls with three callbacks, for selecting, scrolling up and scrolling down.
 * Properties live in the shared ListBoxProps array; creation fills a record there along with a
 * canvas element, and loading replaces its values from text fields. Saving writes the same fields
 * in the same order, and the option word packs four of the switches into 16 bits.
 */
#include "designer/controls/CListBox.h"
#include "designer/controls/ScrollListSupport.h"

#include "designer/controls/MediaControlSupport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kListBoxType = ControlType(CTL_LISTBOX);
const QString kListBoxTemplate = kListBoxType.TemplateName();
const QString kListBoxPlaceholderRow =
    QStringLiteral("Item 123456789012345678901234567890123456789012345678901234567890");
} // namespace

// Returns false for a null element without touching anything. Otherwise the background is also set
// to white, so the colour fits the window behind the list as well as the transparent flag being
// on.
bool CListBox::MakeListTransparent(CanvasElement* ctl) {
    if (!ctl) return false;
    ctl->backColor = 0xFFFFFF;  // the main window's back colour
    ctl->transparent = true;
    return true;
}

int16_t CListBox::GetListBoxOptions(const TListBoxProps& ctl) {
    try {
        // Four switches enter this word; bBeepOnPress is not one of them and has no bit here.
        int32_t o = 0;
        if (ctl.bVisible) o += 1;
        if (ctl.bBorderVisible) o += 2;
        if (ctl.bHideScrollBar) o += 0x8000;
        if (ctl.bTransparent) o += 0x2000;
        // Hiding the scroll bar pushes the sum past the int16_t range, so it is shifted down by
        // 65536, which leaves the 16-bit pattern unchanged. Visible plus hidden scroll bar is
        // 32769 and becomes -32767.
        if (o > 32767) o -= 65536;
        return int16_t(o);
    } catch (...) {
        ErrorIn(QStringLiteral("CListBox.GetListBoxOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CListBox::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TListBoxProps& r = g().ListBoxProps[iPropertyIndex];
    // These 22 values return as fields 7 to 28. Each callback takes three in a row: name, index
    // and hotspot ID.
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

void CListBox::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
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
        // All three hotspot IDs are registered for the same control, and only after they have been
        // read from the fields.
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnSelect);
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnUp);
        RegisterHotSpotKey(iControlIndex, r.iHotSpotID_OnDown);
    });
}

void CListBox::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                           bool bAutoGenIDs) {
    auto& arr = g().ListBoxProps;
    const int16_t k = arr.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kListBoxTemplate, k, iLeft, iTop, iWidth, iHeight);
    el->tag = QString::number(k);
    el->tabStop = false;
    // The list gets 25 identical long rows so that the design view has text to show before any
    // real items exist.
    el->rows = QStringList(25, kListBoxPlaceholderRow);
    InitControlSlot(iControlIndex, el, kListBoxType.Prefix(), k, bAutoGenIDs);
    // Runs after the element and slot are set up, because the list defaults are derived with the
    // element at hand.
    InitListRecord(k, iControlIndex, bAutoGenIDs, el);
}

// Forwards to the static function so that both ways of asking give the same option word.
int16_t CListBox::ListOptions(const TListBoxProps& r) { return GetListBoxOptions(r); }

} // namespace pw
