#include "designer/controls/CHardKeyPad.h"

#include "designer/controls/MediaControlSupport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kHardKeyPadType = ControlType(CTL_HARDKEYPAD);
const QString kHardKeyPadTemplate = kHardKeyPadType.TemplateName();
// The extra word of a new control. A control read from a form source keeps
// it too (InitProps sets it and the source does not carry it), so the
// compiled record is the same after placing and after a reload.
constexpr int16_t kExtraWord = 2;
// The terminal's keys have no place on its screen; the designer shows them
// as a small button at the canvas's top-left corner, the same place on every
// form size (left, top, width, height in terminal pixels). Nothing moves or
// sizes it.
constexpr int16_t kElementLeft = 0, kElementTop = 0, kElementSize = 16;
} // namespace

int16_t CHardKeyPad::GetHardKeyPadOptions(const THardKeyPadProps& ctl) {
    try {
        return int16_t(((ctl.lFlags & 1) ? 1 : 0) | ((ctl.lFlags & 2) ? 2 : 0));
    } catch (...) {
        ErrorIn(QStringLiteral("CHardKeyPad.GetHardKeyPadOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CHardKeyPad::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const THardKeyPadProps& r = g().HardKeyPadProps[iPropertyIndex];
    strSpecificRec = ScrJoin({r.strCallbackFunction, QString::number(r.iCallbackIndex),
                              QString::number(r.iHotSpotID), QString::number(r.lFlags), r.strActiveKeys});
}

int16_t CHardKeyPad::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                      TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                      const QString& strApplFolderName) {
    const THardKeyPadProps& r = g().HardKeyPadProps[iPropertyIndex];
    const ControlSlot& c = Slot(iControlIndex);
    // No rectangle: the ControlID is followed by the body.
    int16_t pos = AppendByte(byRecord, kHardKeyPadType.frmType, 0);
    tsCTRLIDS_H.WriteLine(CtrlIdsLine(c.strName, c.iControlID));
    pos = AppendInteger(byRecord, c.iControlID, pos);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendInteger(byRecord, GetHardKeyPadOptions(r), pos);
    pos = AppendInteger(byRecord, r.iExtraWord, pos);
    pos = AppendString(byRecord, r.strActiveKeys, pos, 17, "Active Keys");
    return pos;
}

void CHardKeyPad::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [](THardKeyPadProps& d, const THardKeyPadProps& keep) {
        d.iHotSpotID = keep.iHotSpotID;
        d.iCallbackIndex = keep.iCallbackIndex;
    });
}

void CHardKeyPad::DoDisplayProps(int16_t Index) {
    ShowPropsDialog(CTL_HARDKEYPAD, ElementRecordIndex(kHardKeyPadTemplate, Index));
}

void CHardKeyPad::DoDeleteArraySlot(int16_t iPropertyIndex) { g().HardKeyPadProps[iPropertyIndex].bInUse = kFalse; }

void CHardKeyPad::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    // Every failing step is skipped; nothing is reported.
    LoadRecordSkipping(iControlIndex, [&](THardKeyPadProps& r) {
        SkipOnError([&] { r.strCallbackFunction = ScrField(arrRetVal, 7); });
        SkipOnError([&] { r.iCallbackIndex = ScrToInt16(ScrField(arrRetVal, 8)); });
        SkipOnError([&] { r.iHotSpotID = ScrToInt16(ScrField(arrRetVal, 9)); });
        SkipOnError([&] { r.lFlags = ScrToLong(ScrField(arrRetVal, 10)); });
        SkipOnError([&] { r.strActiveKeys = ScrField(arrRetVal, 11); });
        SkipOnError([&] { RegisterHotSpotKey(iControlIndex, r.iHotSpotID); });
    });
}

void CHardKeyPad::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                              bool bAutoGenIDs) {
    auto& arr = g().HardKeyPadProps;
    const int16_t k = arr.TakeFreeRecord();
    // The element stands at its own place; the rectangle is not applied.
    CanvasElement* el =
        LoadTemplateElement(kHardKeyPadTemplate, k, kElementLeft, kElementTop, kElementSize, kElementSize);
    el->tag = QString::number(k);
    el->tabStop = false;
    InitControlSlot(iControlIndex, el, kHardKeyPadType.Prefix(), k, bAutoGenIDs);
    el->toolTip = Slot(iControlIndex).strName;
    THardKeyPadProps& r = InitOwnedRecord(k, iControlIndex, bAutoGenIDs, QStringLiteral("_OnKeyPress"), false);
    r.iExtraWord = kExtraWord;
    r.lFlags = 2;
}

void CHardKeyPad::DoUpdateControl(int iControlIndex, int iPropertyIndex) { SlotElement(iControlIndex)->visible = true; }

bool CHardKeyPad::DobVisible(int iControlIndex, int iPropertyIndex) { return true; }

} // namespace pw
