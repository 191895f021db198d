/*
 * Gives placement and field checks a ready form without real control classes. CoreTest first
 * clears the shared designer state and makes form 1 current at 320 by 240; a test then calls Put
 * to fill slots, which writes the label record, the slot, its canvas element and its handler.
 * StubHandler holds no state of its own and answers from the global tables, so a test can change a
 * record after Put and the handler reports the new visibility at once.
 */
#pragma once
// A form of stand-in controls for the placement and field checks: each slot
// gets a canvas element and a handler whose visibility is the label record's
// visible flag.
#include "designer/core/DesignerTables.h"
#include "designer/shared/HuntERR31.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace pwtest {

class StubHandler : public pw::IBrevoControl {
public:
    void DoBuildSCRRecord(int16_t, const QString&, QString&) override {}
    int16_t DoBuildFRMRecord(int16_t, int16_t, QByteArray&, pw::TextStream&, pw::TextStream&, pw::TextStream&,
                             const QString&) override {
        return 0;
    }
    void DoCopyRecord(int16_t, int16_t) override {}
    void DoDisplayProps(int16_t) override {}
    void DoDeleteArraySlot(int16_t) override {}
    void DoLoadSCRRecord(int16_t, const QStringList&) override {}
    void DoRegenerateControlHotSpot(int16_t) override {}
    QString DoSetTag() override { return "label"; }
    QString DoGetTag() override { return "label"; }
    void DoInitProps(int16_t, int16_t&, int16_t&, int16_t&, int16_t&, bool) override {}
    void DoUpdateControl(int, int) override {}
    // The slot's iPropIndex picks the record, from KeyPadProps for the two keypad types and from
    // LabelProps for the rest. Put writes label records only, so a test that places a keypad must
    // supply the KeyPadProps record itself.
    bool DobVisible(int slot, int) override {
        const pw::ControlSlot& c = pw::g().ControlArray[size_t(slot)];
        if (c.ctlType == pw::CTL_KEYPAD || c.ctlType == pw::CTL_KEYPAD_TEXTBOX)
            return pw::g().KeyPadProps[c.iPropIndex].bVisible != 0;
        return pw::g().LabelProps[c.iPropIndex].bVisible != 0;
    }
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        pw::ResetDesignerState();
        pw::ResetTraceState();
        resetMessages();
        pw::DesignerState& s = pw::g();
        s.giCurrFormIndex = 1;
        s.gApp.Forms[1].FormName = "FORM1.SCR";
        s.gApp.Forms[1].MaxWidth = 320;
        s.gApp.Forms[1].MaxHeight = 240;
    }

    // A visible control of a type in a slot; its label record k = slot.
    void Put(int slot, int32_t type, int16_t l, int16_t t, int16_t w, int16_t h, bool visible = true) {
        pw::DesignerState& s = pw::g();
        // Slots count from 1. For slot 3 on an empty array the first pass creates it and later
        // passes grow it until index 3 exists; a lower slot placed afterwards adds nothing.
        while (s.LabelProps.UBound() < slot) {
            if (!s.LabelProps.IsDimensioned()) s.LabelProps.Create();
            else s.LabelProps.Grow();
        }
        s.LabelProps[slot].bInUse = pw::kTrue;
        s.LabelProps[slot].bVisible = visible ? pw::kTrue : pw::kFalse;
        pw::ControlSlot& c = s.ControlArray[size_t(slot)];
        c.bInUse = pw::kTrue;
        c.ctlType = type;
        c.iControlID = int16_t(slot);
        c.strName = "FORM1_C_" + QString::number(slot);
        c.iLeft = l;
        c.iTop = t;
        c.iWidth = w;
        c.iHeight = h;
        c.iPropIndex = int16_t(slot);
        c.iCanvasIndex = int16_t(slot);
        c.ctlCanvas = s.doc.Load("LabelTemplate", slot);
        c.objHandler = std::make_shared<StubHandler>();
    }
};

} // namespace pwtest
