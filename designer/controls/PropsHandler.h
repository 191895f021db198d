#pragma once
// The typed base of the control handlers: the steps that are the same for
// every type apart from its property array and its row of the control-type
// table. A handler derives from PropsHandler<record, array, type code> and
// implements only the steps in which its type differs.
#include "designer/controls/ControlCommon.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/Identifiers.h"
#include "designer/core/IBrevoControl.h"

namespace pw {

template <class R, PropArray<R> DesignerState::*Array, int32_t Code>
class PropsHandler : public IBrevoControl {
protected:
    static PropArray<R>& Props() { return g().*Array; }
    static const ControlTypeInfo& Type() { return ControlType(Code); }

    // InitProps: record k of a new control, owned by the slot and in use,
    // with the default callback name (the slot's name and the suffix),
    // callback index 0 and, with bNewHotSpot, a new hotspot ID when the IDs
    // are generated (0 otherwise).
    static R& InitOwnedRecord(int16_t k, int16_t iControlIndex, bool bAutoGenIDs, const QString& callbackSuffix,
                              bool bNewHotSpot) {
        R& r = Props()[k];
        r.iControlIndex = iControlIndex;
        r.bInUse = kTrue;
        r.strCallbackFunction = DefaultCallbackName(iControlIndex, callbackSuffix);
        r.iCallbackIndex = 0;
        if constexpr (requires(R x) { x.iHotSpotID; }) {
            if (bNewHotSpot) r.iHotSpotID = bAutoGenIDs ? GetNewHotSpotID(iControlIndex) : int16_t(0);
        }
        return r;
    }

    // LoadSCRRecord: the record last taken for the slot (the array's upper
    // bound), in use and owned by the slot, filled from the line, then shown.
    template <class Fill>
    void LoadRecord(int16_t iControlIndex, Fill fill) {
        const int16_t k = Props().UBound();
        R& r = Props()[k];
        r.bInUse = kTrue;
        r.iControlIndex = iControlIndex;
        fill(r);
        UpdateControl(iControlIndex, k);
    }

    // LoadSCRRecord of the types whose reader skips what fails: the same,
    // each statement of fill (and the drawing) skipped when it fails; nothing
    // is reported.
    template <class Fill>
    void LoadRecordSkipping(int16_t iControlIndex, Fill fill) {
        int16_t k = 0;
        SkipOnError([&] { k = Props().UBound(); });
        R* rp = nullptr;
        SkipOnError([&] { rp = &Props()[k]; });
        if (!rp) return;
        rp->bInUse = kTrue;
        rp->iControlIndex = iControlIndex;
        fill(*rp);
        SkipOnError([&] { UpdateControl(iControlIndex, k); });
    }

    // CopyRecord: the destination slot's record becomes a copy of the source
    // record, keeping its owner and what restore(copy, kept) puts back, then
    // is shown.
    template <class Restore>
    void CopyRecordKeeping(int16_t iSourcePropIndex, int16_t iDestControlIndex, Restore restore) {
        PropArray<R>& arr = Props();
        const int k = Slot(iDestControlIndex).iPropIndex;
        const R keep = arr[k];
        arr[k] = arr[iSourcePropIndex];
        arr[k].iControlIndex = keep.iControlIndex;
        restore(arr[k], keep);
        UpdateControl(iDestControlIndex, k);
    }

    // The record is free again; a type with one hotspot also drops its key
    // from the hotspot dictionary.
    void DoDeleteArraySlot(int16_t iPropertyIndex) override {
        R& r = Props()[iPropertyIndex];
        if constexpr (requires(R x) { x.iHotSpotID; }) RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID);
        r.bInUse = kFalse;
    }
    // A type with one hotspot takes a new hotspot ID under the slot; the
    // others only check the slot.
    void DoRegenerateControlHotSpot(int16_t iControlID) override {
        if constexpr (requires(R r) { r.iHotSpotID; }) {
            R& r = Props()[Slot(iControlID).iPropIndex];
            r.iHotSpotID = ReplaceHotSpotID(iControlID, r.iHotSpotID);
        } else {
            Slot(iControlID);
        }
    }
    // The destination's record becomes a copy of the source record; only its
    // owner stays.
    void DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) override {
        CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [](R&, const R&) {});
    }
    QString DoSetTag() override { return Type().Tag(); }
    QString DoGetTag() override { return Type().Tag(); }
    // The record's visible flag (a type without one overrides this step).
    bool DobVisible(int iControlIndex, int iPropertyIndex) override {
        if constexpr (requires(R r) { r.bVisible; }) return Props()[iPropertyIndex].bVisible != 0;
        else return true;
    }
};

} // namespace pw
