/*
 * Looks after a video rectangle whose record names a media file, a run mode, a repeat flag and a
 * touch callback. DoInitProps ties a free record, its canvas element and the slot together under
 * one number, and DoUpdateControl shows the file in a stopped state. The source line keeps the
 * file name as stored, whereas the compiled record holds the bare name, and building it also sees
 * to the copy in the application folder.
 */
#include "designer/controls/CVideo.h"

#include "designer/controls/MediaControlSupport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/modMediaFiles.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kVideoType = ControlType(CTL_VIDEO);
const QString kVideoTemplate = kVideoType.TemplateName();
} // namespace

int16_t CVideo::GetVideoOptions(const TVideoProps& ctl) {
    try {
        // With both flags set the value is 0x8001, stored as -32767; the step through uint16_t
        // keeps the bits unchanged.
        return int16_t(uint16_t((ctl.bVisible != 0 ? 1 : 0) | (ctl.bRepeatMedia != 0 ? 0x8000 : 0)));
    } catch (...) {
        ErrorIn(QStringLiteral("CVideo.GetVideoOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CVideo::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TVideoProps& r = g().VideoProps[iPropertyIndex];
    // Seven fields, which DoLoadSCRRecord reads back in this order at indices 7 to 13.
    strSpecificRec = ScrJoin({r.strCallbackFunction, QString::number(r.iCallbackIndex),
                              QString::number(r.iHotSpotID), QString::number(r.iRunMode),
                              ScrBool(r.bRepeatMedia), r.strVideoFile, ScrBool(r.bVisible)});
}

int16_t CVideo::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                 TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                 const QString& strApplFolderName) {
    const TVideoProps& r = g().VideoProps[iPropertyIndex];
    int16_t pos = AppendRecordHead(byRecord, kVideoType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendInteger(byRecord, GetVideoOptions(r), pos);
    // The run mode gets one byte, so values outside 0 to 255 raise rather than lose their upper
    // bits in the cast.
    if (r.iRunMode < 0 || r.iRunMode > 255) RaiseError(errOverflow);
    pos = AppendByte(byRecord, uint8_t(r.iRunMode), pos);
    pos = AppendBoolean(byRecord, r.bRepeatMedia != 0, pos);
    // An empty file name gives an empty 33-byte field and copies nothing. The kind passed for the
    // media dictionary is AVI whatever the file's extension.
    pos =
        AppendMediaFileField(byRecord, pos, r.strVideoFile, strApplFolderName, QStringLiteral("AVI"), "Media Filename");
    return pos;
}

void CVideo::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    // Hotspot ID and callback index belong to the destination control and are put back after the
    // copy.
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [](TVideoProps& d, const TVideoProps& keep) {
        d.iHotSpotID = keep.iHotSpotID;
        d.iCallbackIndex = keep.iCallbackIndex;
    });
}

void CVideo::DoDisplayProps(int16_t Index) { ShowPropsDialog(CTL_VIDEO, ElementRecordIndex(kVideoTemplate, Index)); }

void CVideo::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TVideoProps& r) {
        r.strCallbackFunction = ScrField(arrRetVal, 7);
        r.iCallbackIndex = ScrToInt16(ScrField(arrRetVal, 8));
        r.iHotSpotID = ScrToInt16(ScrField(arrRetVal, 9));
        r.iRunMode = ScrToInt16(ScrField(arrRetVal, 10));
        r.bRepeatMedia = ScrToBool(ScrField(arrRetVal, 11));
        r.strVideoFile = ScrField(arrRetVal, 12);
        r.bVisible = ScrToBool(ScrField(arrRetVal, 13));
    });
}

// Like the image and the animation, a video takes a new hotspot ID when the
// ControlIDs are renumbered, so its ID stays registered.

void CVideo::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                         bool bAutoGenIDs) {
    auto& arr = g().VideoProps;
    const int16_t k = arr.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kVideoTemplate, k, iLeft, iTop, iWidth, iHeight);
    // Adding a video resets the shared playing flag, whichever video set it.
    pw::gbVideoPlaying() = kFalse;
    el->tag = QString::number(k);
    InitControlSlot(iControlIndex, el, kVideoType.Prefix(), k, bAutoGenIDs);
    TVideoProps& r = InitOwnedRecord(k, iControlIndex, bAutoGenIDs, QStringLiteral("_OnTouch"), true);
    // Set by hand so that a reused record shows nothing of the video that held it before.
    r.iRunMode = 0;
    r.bRepeatMedia = kFalse;
    r.strVideoFile.clear();
    r.bVisible = kTrue;
}

void CVideo::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TVideoProps& r = g().VideoProps[iPropertyIndex];
    CanvasElement* el = SlotElement(iControlIndex);
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, CTL_VIDEO, int16_t(iPropertyIndex));
    PlaceElementFromSlot(el, Slot(iControlIndex));
    el->videoUrl = r.strVideoFile;
    el->stretchToFit = true;
    // Each update leaves the element stopped, even one that changes only its position.
    el->playState = VideoPlayState::Stopped;
}

} // namespace pw
