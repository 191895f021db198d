/*
 * Creates, loads, saves, compiles and redraws picture controls on the designer canvas. A control
 * pairs a record in the shared ImageProps array with a canvas element and a slot that holds its
 * position and size. Creation fills the record with defaults, loading overwrites it from text
 * fields, and DoUpdateControl turns record and slot into what the canvas shows. The two builders
 * read the same record to produce the source text and the binary form.
 */
#include "designer/controls/CImage.h"

#include "designer/controls/MediaControlSupport.h"
#include "designer/core/Identifiers.h"
#include "designer/core/RecordBuilders.h"


namespace pw {
namespace {
const ControlTypeInfo& kImageType = ControlType(CTL_IMAGE);
const QString kImageTemplate = kImageType.TemplateName();

// The product is formed in 64 bits so the range test sees the true value before narrowing. 30000 *
// 80000 gives 2400000000, above INT32_MAX, and raises errOverflow instead of wrapping.
int32_t Mul32(int32_t a, int32_t b) {
    const long long p = static_cast<long long>(a) * b;
    if (p < INT32_MIN || p > INT32_MAX) RaiseError(errOverflow);
    return int32_t(p);
}

// A zero divisor raises an error here; plain double division would yield infinity or NaN and pass
// it on to the rounding.
double Div(int32_t a, int32_t b) {
    if (b == 0) RaiseError(errDivByZero);
    return double(a) / double(b);
}
} // namespace

// Fits the width first and falls back to the height only if the result is too tall. A 200 x 400
// picture in a 100 x 100 box first gets height 100 * 400 / 200 = 200, which exceeds 100, so the
// height becomes 100 and the width 100 * 200 / 400 = 50. A picture width of 0 raises the division
// error.
void CImage::AspectFit(int16_t W, int16_t H, int32_t w, int32_t h, int16_t& newW, int16_t& newH) {
    newH = RoundToInt16(Div(Mul32(W, h), w));
    newW = W;
    if (newH > H) {
        newH = H;
        newW = RoundToInt16(Div(Mul32(H, w), h));
    }
}

// Bit 1 means visible and bit 2 bordered, with the scale flags merged on top. Only the low 16 bits
// survive: kScaleStretch (-32768) contributes 0x8000, so a visible, bordered, stretched image
// yields 0x8003, which is -32765 as int16_t.
int16_t CImage::GetImageOptions(const TImageProps& ctl) {
    try {
        int32_t o = (ctl.bVisible != 0 ? 1 : 0) | (ctl.bBorderVisible != 0 ? 2 : 0);
        o |= ctl.lScaleFlags;
        return int16_t(uint16_t(o & 0xFFFF));
    } catch (...) {
        ErrorIn(QStringLiteral("CImage.GetImageOptions(ctl)"), {ErrValue::other()}, ERR_RERAISE);
    }
    return 0;
}

void CImage::DoBuildSCRRecord(int16_t iPropertyIndex, const QString& strFileName, QString& strSpecificRec) {
    TImageProps& r = g().ImageProps[iPropertyIndex];
    // The order is a contract with DoLoadSCRRecord, which reads these seven values back as fields
    // 7 to 13.
    strSpecificRec = ScrJoin({r.strCallbackFunction, QString::number(r.iCallbackIndex),
                              QString::number(r.iHotSpotID), ScrBool(r.bBorderVisible), r.strImageFile,
                              ScrBool(r.bVisible), QString::number(r.lScaleFlags)});
}

int16_t CImage::DoBuildFRMRecord(int16_t iControlIndex, int16_t iPropertyIndex, QByteArray& byRecord,
                                 TextStream& tsCB_FNS_H, TextStream& tsCB_FNS_C, TextStream& tsCTRLIDS_H,
                                 const QString& strApplFolderName) {
    const TImageProps& r = g().ImageProps[iPropertyIndex];
    int16_t pos = AppendRecordHead(byRecord, kImageType.frmType, iControlIndex, tsCTRLIDS_H);
    pos = AppendCallbackPair(byRecord, pos, r.strCallbackFunction, r.iHotSpotID, tsCB_FNS_H, tsCB_FNS_C);
    pos = AppendInteger(byRecord, GetImageOptions(r), pos);
    // The border state is written twice, as bit 2 of the option word and as this separate boolean.
    pos = AppendBoolean(byRecord, r.bBorderVisible != 0, pos);
    pos =
        AppendMediaFileField(byRecord, pos, r.strImageFile, strApplFolderName, QStringLiteral("BMP"), "Image Filename");
    return pos;
}

void CImage::DoCopyRecord(int16_t iSourcePropIndex, int16_t iDestControlIndex) {
    // The hotspot ID and callback index are set from keep, so the copy does not take over the
    // source control's identifiers.
    CopyRecordKeeping(iSourcePropIndex, iDestControlIndex, [](TImageProps& d, const TImageProps& keep) {
        d.iHotSpotID = keep.iHotSpotID;
        d.iCallbackIndex = keep.iCallbackIndex;
    });
}

void CImage::DoDisplayProps(int16_t Index) { ShowPropsDialog(CTL_IMAGE, ElementRecordIndex(kImageTemplate, Index)); }

void CImage::DoLoadSCRRecord(int16_t iControlIndex, const QStringList& arrRetVal) {
    LoadRecord(iControlIndex, [&](TImageProps& r) {
        // Each field is read on its own; one that is missing or does not
        // convert keeps the value InitProps gave it.
        SkipOnError([&] { r.strCallbackFunction = ScrField(arrRetVal, 7); });
        SkipOnError([&] { r.iCallbackIndex = ScrToInt16(ScrField(arrRetVal, 8)); });
        SkipOnError([&] { r.iHotSpotID = ScrToInt16(ScrField(arrRetVal, 9)); });
        SkipOnError([&] { r.bBorderVisible = ScrToBool(ScrField(arrRetVal, 10)); });
        SkipOnError([&] { r.strImageFile = ScrField(arrRetVal, 11); });
        SkipOnError([&] { r.bVisible = ScrToBool(ScrField(arrRetVal, 12)); });
        // Unlike the fields above, a missing scale field does not keep the creation default of
        // stretch: a record with 13 fields or fewer gets aspect scaling.
        if (arrRetVal.size() > 13) SkipOnError([&] { r.lScaleFlags = ScrToLong(arrRetVal[13]); });
        else r.lScaleFlags = kScaleAspect;
    });
}

void CImage::DoInitProps(int16_t iControlIndex, int16_t& iLeft, int16_t& iTop, int16_t& iWidth, int16_t& iHeight,
                         bool bAutoGenIDs) {
    auto& arr = g().ImageProps;
    const int16_t k = arr.TakeFreeRecord();
    CanvasElement* el = LoadTemplateElement(kImageTemplate, k, iLeft, iTop, iWidth, iHeight);
    const QString defaultPicture = InstalledPicture(QStringLiteral("default.png"));
    const QImage picture = LoadPictureFile(defaultPicture);
    // An unreadable default picture stops creation here, before the slot and the record's
    // properties are filled in.
    if (picture.isNull()) RaiseError(errInvalidCall, QStringLiteral("Cannot load file"));
    el->picture = picture;
    el->pictureFile = defaultPicture;
    el->tag = QString::number(k);
    el->stretch = true;
    // The caller's size is replaced by the element's actual size before the slot is initialised.
    iHeight = int16_t(el->height);
    iWidth = int16_t(el->width);
    InitControlSlot(iControlIndex, el, kImageType.Prefix(), k, bAutoGenIDs);
    TImageProps& r = InitOwnedRecord(k, iControlIndex, bAutoGenIDs, QStringLiteral("_OnTouch"), true);
    r.bBorderVisible = kTrue;
    r.strImageFile = defaultPicture;
    r.bVisible = kTrue;
    r.lScaleFlags = kScaleStretch;
}

void CImage::DoUpdateControl(int iControlIndex, int iPropertyIndex) {
    const TImageProps& r = g().ImageProps[iPropertyIndex];
    ControlSlot& slot = Slot(iControlIndex);
    CanvasElement* el = SlotElement(iControlIndex);
    const QString path = ExistingMediaFile(r.strImageFile);
    // Both failure exits come before the first change to the element, so a missing or unreadable
    // file leaves the previous display as it was.
    if (path.isEmpty()) {
        ReportDrawingProblem(QStringLiteral("ERROR: Image file [") + r.strImageFile +
                             QStringLiteral("] does not exist!"));
        return;
    }
    const QImage picture = LoadPictureFile(path);
    if (picture.isNull()) {
        ReportDrawingProblem(QStringLiteral("ERROR: Image file [") + r.strImageFile +
                             QStringLiteral("] cannot be read!"));
        return;
    }
    const int32_t w = picture.width(), h = picture.height();

    el->picture = QImage();
    el->pictureFile.clear();
    el->borderStyle = r.bBorderVisible != 0 ? 1 : 0;
    ApplyVisibility(el, int16_t(iControlIndex), r.bVisible != 0, CTL_IMAGE, int16_t(iPropertyIndex));
    el->left = slot.iLeft;
    el->top = slot.iTop;

    const uint32_t f = uint32_t(r.lScaleFlags);
    // Any bit from 15 upwards selects stretching, which covers the negative kScaleStretch
    // (0xFFFF8000 unsigned). This test comes first, so stretching wins if 0x4000 is set as well.
    if (f & 0xFFFF8000u) {
        el->width = slot.iWidth;
        el->height = slot.iHeight;
    } else if (f & 0x4000u) {
        int16_t newW = 0, newH = 0;
        AspectFit(slot.iWidth, slot.iHeight, w, h, newW, newH);
        el->width = newW;
        el->height = newH;
        // The fitted size goes back into the slot, so it becomes the bounding box of the next
        // update. The natural-size branch below changes the element only.
        slot.iLeft = int16_t(el->left);
        slot.iTop = int16_t(el->top);
        slot.iWidth = newW;
        slot.iHeight = newH;
    } else {
        el->width = w;
        el->height = h;
    }
    // Painting comes last because the element's final rectangle is known only after the scaling
    // branch.
    if (r.bVisible != 0)
        PaintPicture(el, picture, path);
    else
        ClearPaintedPicture(el);
}

} // namespace pw
