#pragma once
// What the list box and the text box share: both are scrolling lists with a
// border, a scroll bar, colours and a scroll step, drawn the same way.
#include "designer/controls/ControlCommon.h"
#include "designer/controls/MediaControlSupport.h"
#include "designer/controls/PropsHandler.h"
#include "designer/core/RecordBuilders.h"

namespace pw {

// The defaults of a new list: border, visible, beep on press, scroll bar
// shown, opaque, scroll step 1, white on black.
template <class R>
void InitScrollListDefaults(R& r, CanvasElement* el) {
    r.bBorderVisible = kTrue;
    el->look3D = true;
    r.bVisible = kTrue;
    r.bBeepOnPress = kTrue;
    r.bHideScrollBar = kFalse;
    r.bTransparent = kFalse;
    r.iScrollJumpValue = 1;
    r.lBackColor = 0xFFFFFF;
    r.lForeColor = 0;
}

// Makes the canvas element of slot iControlIndex show list record r.
template <class R>
void ShowScrollList(int iControlIndex, int iPropertyIndex, const R& r, int32_t ctlType) {
    CanvasElement* el = SlotElement(iControlIndex);
    ApplyElementFont(el, r.strFontName, r.iFontSize, r.bBold != 0, r.bItalic != 0, r.bUnderline != 0);
    PlaceElementFromSlot(el, Slot(iControlIndex));
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, ctlType, int16_t(iPropertyIndex));
    el->backColor = r.lBackColor;
    el->foreColor = r.lForeColor;
    el->verticalScrollBar = r.bHideScrollBar == 0;
    el->look3D = r.bBorderVisible != 0;
}

// The steps of the list box and the text box, which differ only in the list
// box's selection callback (OnSelect, before OnUp and OnDown): the text box's
// record has none and its compiled record carries an empty pair there.
template <class R, PropArray<R> DesignerState::*Array, int32_t Code>
class ScrollListHandler : public PropsHandler<R, Array, Code> {
    using Base = PropsHandler<R, Array, Code>;
    static constexpr bool kHasSelect = requires(R x) { x.strCB_OnSelect; };

protected:
    // The option word of the compiled record.
    virtual int16_t ListOptions(const R& r) = 0;

    int16_t DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                             TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                             const QString& strApplFolderName) override {
        const R& r = Base::Props()[iPropertyIndex];
        int16_t pos = AppendRecordHead(byRecord, Base::Type().frmType, iControlIndex, tsCTRLIDS_H);
        pos = AppendRecordFontFields(byRecord, pos, r);
        if constexpr (kHasSelect) {
            pos = AppendCallbackPair(byRecord, pos, r.strCB_OnSelect, r.iHotSpotID_OnSelect, tsCB_FNS_H, tsCB_FNS_C);
        } else {
            // No selection callback: an empty pair.
            pos = AppendInteger(byRecord, 0, pos);
            pos = AppendInteger(byRecord, 0, pos);
        }
        pos = AppendCallbackPair(byRecord, pos, r.strCB_OnUp, r.iHotSpotID_OnUp, tsCB_FNS_H, tsCB_FNS_C);
        pos = AppendCallbackPair(byRecord, pos, r.strCB_OnDown, r.iHotSpotID_OnDown, tsCB_FNS_H, tsCB_FNS_C);
        pos = AppendInteger(byRecord, ListOptions(r), pos);
        pos = AppendBoolean(byRecord, r.bBorderVisible != 0, pos);
        pos = AppendBoolean(byRecord, r.bBeepOnPress != 0, pos);
        if (r.iScrollJumpValue < 0 || r.iScrollJumpValue > 255) RaiseError(errOverflow);
        pos = AppendByte(byRecord, uint8_t(r.iScrollJumpValue), pos);
        pos = AppendLong(byRecord, r.lBackColor, pos);
        pos = AppendLong(byRecord, r.lForeColor, pos);
        return pos;
    }

    // The copy keeps the destination's callback indices and hotspot IDs.
    void DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) override {
        Base::CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [](R& d, const R& keep) {
            if constexpr (kHasSelect) d.iCBIndex_OnSelect = keep.iCBIndex_OnSelect;
            d.iCBIndex_OnUp = keep.iCBIndex_OnUp;
            d.iCBIndex_OnDown = keep.iCBIndex_OnDown;
            if constexpr (kHasSelect) d.iHotSpotID_OnSelect = keep.iHotSpotID_OnSelect;
            d.iHotSpotID_OnUp = keep.iHotSpotID_OnUp;
            d.iHotSpotID_OnDown = keep.iHotSpotID_OnDown;
        });
    }

    void DoDisplayProps(int16_t Index) override {
        ShowPropsDialog(Base::Type().ctlType, ElementRecordIndex(Base::Type().TemplateName(), Index));
    }

    // The record is free again and its hotspot keys go (OnDown, OnUp, OnSelect).
    void DoDeleteArraySlot(int16_t iPropertyIndex) override {
        R& r = Base::Props()[iPropertyIndex];
        RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID_OnDown);
        RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID_OnUp);
        if constexpr (kHasSelect) RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID_OnSelect);
        r.bInUse = kFalse;
    }

    // New hotspot IDs under the slot (OnSelect, OnUp, OnDown).
    void DoRegenerateControlHotSpot(int16_t iControlID) override {
        R& r = Base::Props()[Slot(iControlID).iPropIndex];
        if constexpr (kHasSelect) r.iHotSpotID_OnSelect = ReplaceHotSpotID(iControlID, r.iHotSpotID_OnSelect);
        r.iHotSpotID_OnUp = ReplaceHotSpotID(iControlID, r.iHotSpotID_OnUp);
        r.iHotSpotID_OnDown = ReplaceHotSpotID(iControlID, r.iHotSpotID_OnDown);
    }

    // InitProps: the record of a new list, owned by the slot, with the
    // default font, the callbacks (OnSelect, OnUp, OnDown) named after the
    // slot with new callback indices and, when the IDs are generated, new
    // hotspot IDs, and the list defaults.
    void InitListRecord(int16_t k, int16_t iControlIndex, bool bAutoGenIDs, CanvasElement* el) {
        R& r = Base::Props()[k];
        r.iControlIndex = iControlIndex;
        r.bInUse = kTrue;
        InitDefaultFont(r, el);
        auto callback = [&](QString& name, int16_t& index, int16_t& hotSpot, const QString& suffix) {
            name = DefaultCallbackName(iControlIndex, suffix);
            index = GetNewCallbackIndex();
            hotSpot = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
        };
        if constexpr (kHasSelect)
            callback(r.strCB_OnSelect, r.iCBIndex_OnSelect, r.iHotSpotID_OnSelect, QStringLiteral("_OnSelect"));
        callback(r.strCB_OnUp, r.iCBIndex_OnUp, r.iHotSpotID_OnUp, QStringLiteral("_OnUp"));
        callback(r.strCB_OnDown, r.iCBIndex_OnDown, r.iHotSpotID_OnDown, QStringLiteral("_OnDown"));
        InitScrollListDefaults(r, el);
    }

    void DoUpdateControl(int iControlIndex, int iPropertyIndex) override {
        ShowScrollList(iControlIndex, iPropertyIndex, Base::Props()[iPropertyIndex], Code);
    }
};

} // namespace pw
