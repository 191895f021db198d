#pragma once
// The typed base of the control handlers: the steps that are the same for
// every type apart from its property array and its row of the control-type
// table. A handler derives from PropsHandler<record, array, type code> and
// implements only the steps in which its type differs.
#include "designer/controls/ControlCommon.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/IBrevoControl.h"

namespace pw {

template <class R, PropArray<R> DesignerState::*Array, int32_t Code>
class PropsHandler : public IBrevoControl {
protected:
    static PropArray<R>& Props() { return g().*Array; }
    static const ControlTypeInfo& Type() { return ControlType(Code); }

    // The record is free again; a type with one hotspot also drops its key
    // from the hotspot dictionary.
    void DoDeleteArraySlot(int16_t& iPropertyIndex) override {
        R& r = Props()[iPropertyIndex];
        if constexpr (requires(R x) { x.iHotSpotID; }) RemoveHotSpotKey(r.iControlIndex, r.iHotSpotID);
        r.bInUse = kFalse;
    }
    // A type with one hotspot takes a new hotspot ID under the slot; the
    // others only check the slot.
    void DoRegenerateControlHotSpot(int16_t& iControlID) override {
        if constexpr (requires(R r) { r.iHotSpotID; }) {
            R& r = Props()[Slot(iControlID).iPropIndex];
            r.iHotSpotID = ReplaceHotSpotID(iControlID, r.iHotSpotID);
        } else {
            Slot(iControlID);
        }
    }
    QString DoSetTag() override { return Type().Tag(); }
    QString DoGetTag() override { return Type().Tag(); }
    // The record's visible flag (a type without one overrides this step).
    bool DobVisible(int& iControlIndex, int& iPropertyIndex) override {
        if constexpr (requires(R r) { r.bVisible; }) return Props()[iPropertyIndex].bVisible != 0;
        else return true;
    }
};

} // namespace pw
