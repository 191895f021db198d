/*
 * Carries an animation control between its property record, its canvas element, the saved text
 * form (SCR) and the compiled binary form (FRM). DoInitProps takes a free record and ties it to a
 * control slot and a template element; DoUpdateControl later redraws the element from record and
 * slot. DoBuildSCRRecord and DoLoadSCRRecord are a pair that must agree on field order, while
 * DoBuildFRMRecord has a layout of its own. The records live in the shared designer state returned
 * by g(), so the methods pass indexes rather than objects.
 */
#include "designer/controls/CAnimation.h"

#include "designer/controls/MediaControlSupport.h"
#include "designer/core/MediaEdits.h"
#include "designer/shared/EetReader.h"
#include "designer/core/Identifiers.h"
#include "designer/core/modMediaFiles.h"
#include "designer/core/RecordBuilders.h"

namespace pw {
namespace {
const ControlTypeInfo& kAnimationType = ControlType(CTL_ANIMATION);
// Must stay below kAnimationType: namespace-scope objects in one file are initialised in the order
// of their definition, and this one reads the reference above.
const QString kAnimationTemplate = kAnimationType.TemplateName();
const QString kPlaceholder = QStringLiteral("Toolbox_Animation.bmp");
} // namespace

QString CAnimation::PresEffectString(int32_t lEffect) {
    const QStringList& names = PresentationEffects();
    // Codes outside the list, negative ones included, fall back to its first name, so the result
    // is a valid entry for any code.
    if (lEffect < 0 || lEffect >= names.size()) return names.front();
    return names.at(lEffect);
}

int16_t CAnimation::GetAnimationOptions(const TAnimationProps& ctl) {
    try {
        // Visibility is the one option an animation has: 1 when shown, 0 when hidden.
        // DoBuildFRMRecord writes this word and has no separate field for visibility.
        return ctl.bVisible != 0 ? 1 : 0;
    } catch (...) {
        ErrorIn(QStringLiteral("CAnimation.GetAnimationOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CAnimation::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    const TAnimationProps& r = g().AnimationProps[iPropertyIndex];
    // The order of these nine values is the file format. DoLoadSCRRecord reads them back as fields
    // 7 to 15, so a new value must be added in both methods at the same place.
    strSpecificRec = ScrJoin({r.strCallbackFunction, QString::number(r.iCallbackIndex),
                              QString::number(r.iHotSpotID), QString::number(r.iFrameDelay),
                              QString::number(r.iLoopCount), QString::number(r.iRunMode),
                              QString::number(r.lPresEffect), r.strEETFile, ScrBool(r.bVisible)});
}

int16_t CAnimation::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                     TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                     const QString& strApplFolderName) {
    const TAnimationProps& r = g().AnimationProps[iPropertyIndex];
    // Each append takes the current write position and returns the next one, so the order of the
    // calls fixes the binary layout.
    int16_t pos = AppendRecordHead(byRecord, kAnimationType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendInteger(byRecord, r.iFrameDelay, pos);
    pos = AppendInteger(byRecord, r.iLoopCount, pos);
    pos = AppendInteger(byRecord, GetAnimationOptions(r), pos);
    pos = AppendInteger(byRecord, r.iRunMode, pos);
    // The effect is stored in one byte. Without this check the cast would wrap silently: 256 would
    // be written as 0.
    if (r.lPresEffect < 0 || r.lPresEffect > 255) RaiseError(errOverflow);
    pos = AppendByte(byRecord, uint8_t(r.lPresEffect), pos);
    pos = AppendMediaFileField(byRecord, pos, r.strEETFile, strApplFolderName, QStringLiteral("EET"), "EET Filename");
    return pos;
}

void CAnimation::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [](TAnimationProps& d, const TAnimationProps& keep) {
        // The copy takes over the source's settings, but the destination keeps its own hotspot and
        // callback index, so that two controls don't end up sharing them.
        d.iHotSpotID = keep.iHotSpotID;
        d.iCallbackIndex = keep.iCallbackIndex;
    });
}

void CAnimation::DoDisplayProps(int16_t Index) {
    ShowPropsDialog(CTL_ANIMATION, ElementRecordIndex(kAnimationTemplate, Index));
}

void CAnimation::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TAnimationProps& r) {
        // The specific part of a line starts at field 7; the fields before it are not read here.
        r.strCallbackFunction = ScrField(arrRetVal, 7);
        r.iCallbackIndex = ScrToInt16(ScrField(arrRetVal, 8));
        r.iHotSpotID = ScrToInt16(ScrField(arrRetVal, 9));
        r.iFrameDelay = ScrToInt16(ScrField(arrRetVal, 10));
        r.iLoopCount = ScrToInt16(ScrField(arrRetVal, 11));
        r.iRunMode = ScrToInt16(ScrField(arrRetVal, 12));
        r.lPresEffect = ScrToLong(ScrField(arrRetVal, 13));
        r.strEETFile = ScrField(arrRetVal, 14);
        r.bVisible = ScrToBool(ScrField(arrRetVal, 15));
    });
}

void CAnimation::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                             bool bAutoGenIDs) {
    auto& arr = g().AnimationProps;
    const int16_t k = arr.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kAnimationTemplate, k, iLeft, iTop, iWidth, iHeight);
    const QString placeholder = InstalledPicture(kPlaceholder);
    const QImage picture = LoadPictureFile(placeholder);
    // A new control can't be drawn without its placeholder, so a picture that can't be loaded ends
    // the set-up with an error before the slot is filled.
    if (picture.isNull()) RaiseError(errFileNotFound);
    el->picture = picture;
    el->pictureFile = placeholder;
    // The tag holds the bare record number, without the prefix and separators that button and
    // check box tags have.
    el->tag = QString::number(k);
    InitControlSlot(iControlIndex, el, kAnimationType.Prefix(), k, bAutoGenIDs);
    TAnimationProps& r = InitOwnedRecord(k, iControlIndex, bAutoGenIDs, QStringLiteral("_OnTouch"), true);
    r.iFrameDelay = 1000;
    r.iLoopCount = -1;
    r.iRunMode = 0;
    r.lPresEffect = 0;
    r.strEETFile.clear();
    r.bVisible = kTrue;
    // While a file is loaded or output is generated, this first drawing is skipped. Otherwise the
    // position must be in the slot before UpdateControl, because DoUpdateControl takes left and
    // top from there.
    if (!IsLoadingOrGenerating()) {
        ControlSlot& slot = Slot(iControlIndex);
        slot.iLeft = iLeft;
        slot.iTop = iTop;
        slot.iWidth = iWidth;
        slot.iHeight = iHeight;
        UpdateControl(iControlIndex, k);
    }
}

void CAnimation::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TAnimationProps& r = g().AnimationProps[iPropertyIndex];
    ControlSlot& slot = Slot(iControlIndex);
    CanvasElement* el = SlotElement(iControlIndex);
    el->borderStyle = g().settings.gbShowAnimControlBorders() != 0 ? 1 : 0;

    QString picturePath;
    if (r.strEETFile.isEmpty()) {
        picturePath = InstalledPicture(kPlaceholder);
    } else {
        // A missing file is reported and ends the update early. The element then keeps its former
        // picture, position and visibility; the border style has already been set.
        QString eet = ExistingMediaFile(r.strEETFile);
        if (eet.isEmpty()) {
            ReportDrawingProblem(QStringLiteral("ERROR: Animation file [") + r.strEETFile +
                                 QStringLiteral("] does not exist!"));
            return;
        }
        // The canvas shows a still picture: frame 1 is extracted, and picturePath receives the
        // image to load.
        int16_t frame = 1;
        if (!GetImageFromEETFile(eet, frame, picturePath)) {
            ReportDrawingProblem(QStringLiteral("ERROR: Invalid EET file [") + r.strEETFile + QStringLiteral("]!"));
            return;
        }
    }
    const QImage picture = LoadPictureFile(picturePath);
    // Drops the old picture first, so that nothing of it remains when the control is hidden.
    el->picture = QImage();
    el->pictureFile.clear();
    if (r.bVisible != 0)
        PaintPicture(el, picture, picturePath);
    else
        ClearPaintedPicture(el);
    // Position goes from slot to element, but size comes back from element to slot, so the slot
    // follows the size the element has after painting.
    el->left = slot.iLeft;
    el->top = slot.iTop;
    slot.iWidth = int16_t(el->width);
    slot.iHeight = int16_t(el->height);
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, CTL_ANIMATION, int16_t(iPropertyIndex));
}

} // namespace pw
