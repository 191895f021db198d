/*
 * Implements the whole handler for lines and boxes once, with a traits class supplying the
 * property array, type entry and option name. DoInitProps ties the parts together: the slot holds
 * the record index, the record holds the slot, and the element's tag holds the record index for
 * the way back from a click. Loading and copying fill a record and then call UpdateControl, which
 * brings the canvas element into line with record and slot.
 */
#pragma once
// The line and the box handlers: two plain shapes with a spare word, a
// visible flag and one colour, no caption, font, callback or hotspot.
#include "designer/controls/MediaControlSupport.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/IBrevoControl.h"
#include "designer/core/RecordBuilders.h"

namespace pw {

// Traits: Line and Box differ in their array, element kind and option name.
struct LineTraits {
    // The handler reaches the type only through these members, so a traits class must offer all
    // four under the same names.
    static const ControlTypeInfo& Type() { return ControlType(CTL_LINE); }
    static constexpr const char* kOptions = "CLine.GetLineOptions(ctl)";
    static constexpr bool kIsLine = true;
    static PropArray<TLineProps>& Array() { return g().LineProps; }
};
struct BoxTraits {
    static const ControlTypeInfo& Type() { return ControlType(CTL_BOX); }
    static constexpr const char* kOptions = "CBox.GetBoxOptions(ctl)";
    static constexpr bool kIsLine = false;
    static PropArray<TBoxProps>& Array() { return g().BoxProps; }
};

template <class Traits>
class LineBoxHandler : public IBrevoControl {
protected:
    // The order spare word, visible flag, colour must match DoLoadSCRRecord, which reads them back
    // as fields 7, 8 and 9.
    void DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) override {
        const auto& r = Traits::Array()[iPropertyIndex];
        strSpecificRec = ScrJoin({QString::number(r.iSpare), ScrBool(r.bVisible), QString::number(r.lColor)});
    }

    int16_t DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                             TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                             const QString& strApplFolderName) override {
        const auto& r = Traits::Array()[iPropertyIndex];
        // Each append returns the position for the next one, so these calls fix the binary layout
        // and cannot be reordered.
        int16_t pos = AppendRecordHead(byRecord, Traits::Type().frmType, iControlIndex, tsCTRLIDS_H);
        pos = AppendInteger(byRecord, r.iSpare, pos);
        pos = AppendInteger(byRecord, Options(r), pos);
        pos = AppendLong(byRecord, r.lColor, pos);
        return pos;
    }

    void DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) override {
        auto& arr = Traits::Array();
        int k = Slot(iDestControlIndex).iPropIndex;
        // The whole record is overwritten, including its owner, so the destination's slot number
        // is saved and put back. Without that, the copy would name the source's slot.
        const int16_t owner = arr[k].iControlIndex;
        arr[k] = arr[iSourcePropIndex];
        arr[k].iControlIndex = owner;
        UpdateControl(iDestControlIndex, k);
    }

    void DoDisplayProps(int16_t Index) override {
        // Index is the element's place in the template array, not the record's; the tag written by
        // DoInitProps translates it.
        ShowPropsDialog(Traits::Type().ctlType, ElementRecordIndex(Traits::Type().TemplateName(), Index));
    }

    // Only marks the record free; the array keeps its size, so the indexes of other records stay
    // valid.
    void DoDeleteArraySlot(int16_t iPropertyIndex) override { Traits::Array()[iPropertyIndex].bInUse = kFalse; }

    void DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) override {
        auto& arr = Traits::Array();
        // Fills the last record of the array, so the one meant for this control must be the last
        // when this is called.
        const int16_t k = arr.UBound();
        auto& r = arr[k];
        r.bInUse = kTrue;
        r.iControlIndex = iControlIndex;
        r.iSpare = ScrToInt16(ScrField(arrRetVal, 7));
        r.bVisible = ScrToBool(ScrField(arrRetVal, 8));
        r.lColor = ScrToLong(ScrField(arrRetVal, 9));
        UpdateControl(iControlIndex, k);
    }

    void DoRegenerateControlHotSpot(int16_t iControlID) override {}

    QString DoSetTag() override { return Traits::Type().Tag(); }
    QString DoGetTag() override { return Traits::Type().Tag(); }

    void DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                     bool bAutoGenIDs) override {
        auto& arr = Traits::Array();
        // The record comes first because its index also numbers the element, becomes its tag and
        // goes into the slot.
        const int16_t k = arr.TakeFreeRecord();
        // For a line the four values are its end points X1, Y1, X2, Y2.
        CanvasElement* el = LoadTemplateElement(Traits::Type().TemplateName(), k, iLeft, iTop, iWidth, iHeight);
        el->tag = QString::number(k);
        InitControlSlot(iControlIndex, el, Traits::Type().Prefix(), k, bAutoGenIDs);
        auto& r = arr[k];
        r.iControlIndex = iControlIndex;
        r.bInUse = kTrue;
        r.bVisible = kTrue;
    }

    void DoUpdateControl(int iControlIndex, int iPropertyIndex) override {
        const auto& r = Traits::Array()[iPropertyIndex];
        CanvasElement* el = SlotElement(iControlIndex);
        ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, Traits::Type().ctlType, int16_t(iPropertyIndex));
        // Decided at compile time: a line is drawn in the foreground colour, a box is filled
        // through the background colour.
        if constexpr (Traits::kIsLine)
            el->foreColor = r.lColor; // the line colour
        else
            el->backColor = r.lColor;
        // A line's rectangle holds its end points X1, Y1, X2, Y2.
        PlaceElementFromSlot(el, Slot(iControlIndex));
    }

    bool DobVisible(int iControlIndex, int iPropertyIndex) override {
        return Traits::Array()[iPropertyIndex].bVisible != 0;
    }

private:
    template <class R>
    static int16_t Options(const R& ctl) {
        // Gives 1 for a visible shape and 0 for a hidden one; the spare word is written
        // separately.
        try {
            return ctl.bVisible != 0 ? 1 : 0;
        } catch (...) {
            ErrorIn(QLatin1String(Traits::kOptions), {ErrValue::other()}, ERR_RERAISE);
        }
        return 0;
    }
};

} // namespace pw
