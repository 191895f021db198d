/*
 * Turns a type tag into a handler object and uses that handler to fill a ControlArray slot. A
 * table built once pairs the control types with factories, and NewControlHandler searches it by
 * tag. CreateControl makes its checks before it changes the slot, then marks the slot, has the
 * handler initialise the control, sets the stacking order and announces the result through the
 * form document.
 */
#include "designer/controls/CreateControl.h"

#include "designer/controls/CButton.h"
#include "designer/controls/CCheckBox.h"
#include "designer/controls/CFnKeyBtn.h"
#include "designer/controls/CGroupBox.h"
#include "designer/controls/CLabel.h"
#include "designer/controls/CMarquee.h"
#include "designer/controls/CRadioButton.h"
#include "designer/controls/ControlCommon.h"
#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/core/modPlacement.h"
#include "platform/MessageService.h"

#include <algorithm>

namespace pw {
namespace {
// Every instance has the same signature, so its address fits ControlHandlerFactory. Each call
// makes a separate handler, so two controls never share one from here.
template <class H>
std::shared_ptr<IBrevoControl> Make() {
    return std::make_shared<H>();
}

// The factory column of the control-type table for the captioned types.
ControlHandlerFactory CaptionedHandlerFactory(int32_t ctlType) {
    switch (ctlType) {
    case CTL_LABEL: return &Make<CLabel>;
    case CTL_BUTTON: return &Make<CButton>;
    case CTL_CHECKBOX: return &Make<CCheckBox>;
    case CTL_GROUPBOX: return &Make<CGroupBox>;
    case CTL_RADIOBUTTON: return &Make<CRadioButton>;
    case CTL_MARQUEE: return &Make<CMarquee>;
    case CTL_FNKEYBTN: return &Make<CFnKeyBtn>;
    // Null tells BuildTable to ask InputMediaHandlerFactory instead.
    default: return nullptr;
    }
}

// One row per type of the control-type table, with its factory.
std::vector<ControlHandlerEntry> BuildTable() {
    std::vector<ControlHandlerEntry> t;
    for (const ControlTypeInfo& type : ControlTypes()) {
        ControlHandlerFactory make = CaptionedHandlerFactory(type.ctlType);
        if (!make) make = InputMediaHandlerFactory(type.ctlType);
        // A type that neither factory knows still gets its row, with a null make;
        // NewControlHandler passes over such rows, so the tag counts as unknown.
        t.push_back({type.tag, type.ctlType, make});
    }
    return t;
}
} // namespace

const std::vector<ControlHandlerEntry>& ControlHandlerTable() {
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<ControlHandlerEntry> table = BuildTable();
    return table;
}

std::shared_ptr<IBrevoControl> NewControlHandler(const QString& strControlType, int32_t& ctlType) {
    for (const ControlHandlerEntry& e : ControlHandlerTable())
        if (e.make && strControlType == QLatin1String(e.tag)) {
            ctlType = e.ctlType;
            return e.make();
        }
    ctlType = 0;
    return nullptr;
}

bool GetUnusedControlID(int16_t& iID) {
    try {
        const int16_t id = LowestUnusedControlID();
        iID = id ? id : int16_t(100);
        return id != 0;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.GetUnusedControlID(iID)"), {iID}, ERR_RERAISE);
    }
    return false;
}

bool CreateControl(int16_t& iControlIndex, int16_t& iControlID, QString& strControlType, int16_t& iLeft,
                   int16_t& iTop, int16_t& iWidth, int16_t& iHeight, bool& bAutoGenIDs) {
    try {
        DesignerState& s = g();
        int32_t ctlType = 0;
        std::shared_ptr<IBrevoControl> handler = NewControlHandler(strControlType, ctlType);
        if (!handler) return false;
        ControlSlot& c = Slot(iControlIndex);
        // Slot accepts index 0, so that index is refused here, together with a slot already in
        // use.
        if (iControlIndex == 0 || c.bInUse) RaiseError(errInvalidCall);
        // ControlIDs run from 1 to 100: a 101st control is refused.
        if (GetNumControls() >= 100 || (bAutoGenIDs && LowestUnusedControlID() == 0)) {
            platform::MsgBox(QStringLiteral("Cannot add more controls to the form!"), platform::vbExclamation,
                             kProgramTitle);
            return false;
        }
        const TRect16 rect{iLeft, iTop, iWidth, iHeight};
        // The last refusal: up to here the slot is unchanged, so returning false leaves nothing to
        // undo.
        if (!bOKToCreateControl(iControlIndex, ctlType, strControlType, rect)) return false;
        c.bInUse = kTrue;
        c.ctlType = ctlType;
        c.objHandler = handler;
        // The control is announced once, when it is complete.
        FormDocument& doc = s.doc;
        doc.HoldNotifications();
        try {
            handler->InitProps(iControlIndex, iLeft, iTop, iWidth, iHeight, bAutoGenIDs);
            // The rectangle must be in the slot before UpdateControl runs, because a button face,
            // for one, is placed from the slot and not from these arguments.
            c.iLeft = iLeft;
            c.iTop = iTop;
            c.iWidth = iWidth;
            c.iHeight = iHeight;
            // A new control is drawn from the record that will be saved, as a
            // form read again draws it (a control read from a source is drawn
            // once its fields are loaded).
            if (bAutoGenIDs && !IsLoadingOrGenerating()) handler->UpdateControl(iControlIndex, c.iPropIndex);
        } catch (...) {
            // The hold is released on the failure path too, before the outer handler reports the
            // error; otherwise the document would go on holding its notifications.
            doc.ResumeNotifications();
            throw;
        }
        doc.ResumeNotifications();
        // Without bAutoGenIDs the caller's iControlID is left as it came.
        if (bAutoGenIDs) iControlID = c.iControlID;
        // Frames behind every other element, the rest in front.
        if (c.ctlCanvas) {
            const auto [lo, hi] = s.doc.ZOrderRange(c.ctlCanvas);
            const bool back = ctlType == CTL_BOX || ctlType == CTL_GROUPBOX;
            // With a range of 3 to 7, a group box gets 2 and a button gets 8.
            c.ctlCanvas->zOrder = back ? lo - 1 : hi + 1;
        }
        s.gbFormSaved = kFalse;
        // Sent after the hold has ended and the stacking order and unsaved flag are set, so
        // listeners find the slot in its final state.
        doc.ControlCreated(iControlIndex);
        return true;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.CreateControl(iControlIndex,iControlID,strControlType,iLeft,iTop,iWidth,"
                               "iHeight,bAutoGenIDs)"),
                {iControlIndex, iControlID, strControlType, iLeft, iTop, iWidth, iHeight, bAutoGenIDs}, ERR_RERAISE);
    }
    return false;
}

} // namespace pw
