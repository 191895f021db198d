/*
 * Carries the line, box, image, animation and video dialogs between stored records and editable
 * values. A Make function copies the record of one control into an edit object; Validate checks
 * that object and stops at the first refusal; CopyFiles brings the named media file into the
 * application folder; WriteRecord puts the values back into the record. The steps build on each
 * other: WriteRecord relies on texts that Validate has accepted, and an unscaled image is measured
 * first from the copy that CopyFiles makes. Records and control slots live in the shared
 * DesignerState.
 */
#include "designer/core/MediaPropsEdits.h"

#include "designer/core/AppFiles.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modMediaFiles.h"
#include "designer/core/modValidation.h"
#include "designer/shared/EetReader.h"
#include "designer/shared/modPaths.h"

#include <QFileInfo>
#include <QImageReader>

namespace pw {

// ---- Line and box -------------------------------------------------------------------------

namespace {

// The shapes' checks: the common field checks (for a line without the fit
// and overlap tests), then the uniqueness of ControlID and name.
DialogOutcome ValidateShape(const CommonEdit& e) {
    DialogOutcome o;
    if (RefuseTextsSourcesCannotHold(e, o)) return o;
    if (ValidateFieldValues(e, o)) return o;
    o.Refuse(ValidateUniqueControlInfo(e));
    return o;
}

// The table is passed as a member pointer, so lines and boxes share one loader. The record's
// lColor travels as backColor, and WriteShape puts it back in lColor.
template <class E, class R>
std::unique_ptr<ControlEdit> MakeShapeEdit(int16_t iControlIndex, PropArray<R> DesignerState::*array) {
    return MakeEdit<E>(iControlIndex, array, [](E& e, const R& r) { e.backColor = r.lColor; });
}

template <class R>
void WriteShape(const CommonEdit& e, R& r) {
    r.bVisible = StoredFlag(e.visible);
    r.lColor = e.backColor;
}

} // namespace

std::unique_ptr<ControlEdit> MakeLineEdit(int16_t iControlIndex) {
    return MakeShapeEdit<LineShapeEdit>(iControlIndex, &DesignerState::LineProps);
}

DialogOutcome LineShapeEdit::Validate() const { return ValidateShape(*this); }

std::vector<int16_t> LineShapeEdit::WriteRecord() const {
    WriteShape(*this, EditRecord(*this, &DesignerState::LineProps));
    return {};
}

std::unique_ptr<ControlEdit> MakeBoxEdit(int16_t iControlIndex) {
    return MakeShapeEdit<BoxEdit>(iControlIndex, &DesignerState::BoxProps);
}

DialogOutcome BoxEdit::Validate() const { return ValidateShape(*this); }

std::vector<int16_t> BoxEdit::WriteRecord() const {
    WriteShape(*this, EditRecord(*this, &DesignerState::BoxProps));
    return {};
}

// ---- Files ------------------------------------------------------------------------------

namespace {

const QString kCallback = QStringLiteral("txtCallbackFunction");

// The checks of the callback index and hotspot ID: the picture and media
// dialogs never show them (numbersHidden), so they go back as stored and
// nothing is refused.
bool RefuseHiddenNumbers(const CommonEdit& e, DialogOutcome& o) { return ValidateCommonNumbers(e, o, false, true, true); }

} // namespace

// QImageReader takes the size from the file without decoding the whole picture where the format
// allows it. The cap keeps each side within a 16-bit slot field: 40000 x 300 becomes 32767 x 300.
QSize PictureControlSize(const QString& path) {
    const QSize size = QImageReader(DiskPath(path)).size();
    if (!size.isValid()) return size;
    return {qMin(size.width(), 32767), qMin(size.height(), 32767)};
}

// ---- Image ----------------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeImageEdit(int16_t iControlIndex) {
    return MakeEdit<ImageEdit>(iControlIndex, &DesignerState::ImageProps, [](ImageEdit& e, const TImageProps& r) {
        e.imageFile = r.strImageFile;
        e.scaling = ImageScalingFromWord(r.lScaleFlags);
        e.borderVisible = r.bBorderVisible != 0;
        e.storedCallback = r.strCallbackFunction;
        e.numbersHidden = true;
    });
}

QString ImageEdit::SourcePath() const {
    if (imageFile.isEmpty()) return JoinPath(ProgramDataFolder(), QStringLiteral("default.png"));
    return NamedSourcePath(imageFile);
}

// The order decides which problem is reported when there are several: field values come before the
// file name, the file name before the picture's content, and name clashes and the callback come
// last.
DialogOutcome ImageEdit::Validate() const {
    DialogOutcome o;
    if (RefuseTextsSourcesCannotHold(*this, o, {{SourceFileName(imageFile), "txtImageFilename"}})) return o;
    // The fit test decides: no size lets a control that leaves the screen pass.
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidatePictureFileName(imageFile, QStringLiteral("txtImageFilename")))) return o;
    // A picture that is there must be one (a missing file is reported by the
    // copy, and OK goes on).
    if (o.Refuse(ValidateReadablePicture(imageFile, DiskPath(SourcePath()), QStringLiteral("txtImageFilename"))))
        return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    if (o.Refuse(ValidateLockedCallback(callback.function, storedCallback, storedName, kCallback))) return o;
    RefuseHiddenNumbers(*this, o);
    return o;
}

void ImageEdit::CopyFiles() const { CopyIntoApplicationFolder(SourcePath()); }

// Best run after CopyFiles, since an unscaled image is measured in the application folder first.
// Just the bare file name is stored, which ties the record to that copy and not to the place where
// the picture was chosen.
std::vector<int16_t> ImageEdit::WriteRecord() const {
    TImageProps& r = EditRecord(*this, &DesignerState::ImageProps);
    WriteCommonToRecord(*this, r);
    r.strImageFile = GetFileName(SourcePath());
    r.bBorderVisible = StoredFlag(borderVisible);
    r.lScaleFlags = ImageScalingWord(scaling);
    DesignerState& s = g();
    if (scaling == ImageScaling::None) {
        // The control takes the picture's own size, whatever the fields say
        // (the copy is measured; without one, the picture where it was chosen).
        QSize size = PictureControlSize(JoinPath(GetApplPath(), r.strImageFile));
        if (!size.isValid()) size = PictureControlSize(SourcePath());
        // If neither file can be measured, the slot keeps the size it had at this point. The casts
        // cannot wrap, because PictureControlSize caps both sides at 32767.
        if (size.isValid()) {
            ControlSlot& c = s.ControlArray[size_t(slot)];
            c.iWidth = int16_t(size.width());
            c.iHeight = int16_t(size.height());
        }
    }
    // The image lies behind every other control.
    if (CanvasElement* el = s.ControlArray[size_t(slot)].ctlCanvas) el->zOrder = s.doc.ZOrderRange(el).first - 1;
    return {};
}

// ---- Animation -------------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeAnimationEdit(int16_t iControlIndex) {
    return MakeEdit<AnimationEdit>(iControlIndex, &DesignerState::AnimationProps,
                                   [](AnimationEdit& e, const TAnimationProps& r) {
                                       e.eetFile = r.strEETFile;
                                       // Numbers become text here because the dialog edits them as
                                       // fields; Validate checks the text and WriteRecord turns it
                                       // back with EditInt.
                                       e.loopCount = QString::number(r.iLoopCount);
                                       e.frameDelay = QString::number(r.iFrameDelay);
                                       e.presEffect = r.lPresEffect;
                                       // Any non-zero mode loads as running and WriteRecord stores
                                       // running as 1, so a record holding 2 comes back as 1.
                                       e.run = r.iRunMode != 0;
                                       e.storedCallback = r.strCallbackFunction;
                                       e.numbersHidden = true;
                                   });
}

// Validity is tested by actually taking frame 1 out of the file, not by looking at the extension.
// The extracted frame's file name is not used further; what counts is whether the call succeeded.
QString CheckAnimationFile(const QString& path) {
    const QString name = GetFileName(path);
    const QFileInfo info(DiskPath(path));
    if (!info.isFile())
        return QStringLiteral("ERROR: Animation file [") + name + QStringLiteral("] does not exist!");
    bool valid = false;
    try {
        QString file = info.absoluteFilePath();
        int16_t frame = 1;
        QString frameFile;
        // isReadable comes first so that the extraction is not tried on a file without read
        // permission. An exception and a false result end in the same message.
        valid = info.isReadable() && GetImageFromEETFile(file, frame, frameFile);
    } catch (...) {
        valid = false; // a file that cannot be opened or holds no entries
    }
    if (valid) return {};
    return QStringLiteral("ERROR: Invalid EET file [") + name + QStringLiteral("]!");
}

DialogOutcome AnimationEdit::Validate() const {
    DialogOutcome o;
    const QString field = QStringLiteral("txtImageFilename");
    if (RefuseTextsSourcesCannotHold(*this, o, {{SourceFileName(eetFile), "txtImageFilename"}})) return o;
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateFileName(
            eetFile, QStringLiteral(".eet"),
            QStringLiteral("Image filename blank or invalid. Filename must be a valid eet format file!"), false, field)))
        return o;
    if (o.Refuse(ValidateChangedCallbackNotName(callback.function, storedCallback, storedName, kCallback))) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    if (const QString problem = CheckAnimationFile(NamedSourcePath(eetFile)); !problem.isEmpty()) {
        // Logged as well as shown, as the browse check does.
        o.refusal = FieldError{field, problem};
        o.refusal->logged = true;
        return o;
    }
    // The limits are the smallest and largest signed 16-bit numbers; the loop count below has the
    // same ones. WriteRecord converts both texts with EditInt and does no range test of its own.
    if (o.Refuse(ValidateWholeNumber(frameDelay, QStringLiteral("txtMSDelay"), QStringLiteral("Frame delay (ms)"),
                                     -32768, 32767)))
        return o;
    if (o.Refuse(
            ValidateWholeNumber(loopCount, QStringLiteral("txtLoopCount"), QStringLiteral("Loop count"), -32768, 32767)))
        return o;
    RefuseHiddenNumbers(*this, o);
    return o;
}

void AnimationEdit::CopyFiles() const { CopyIntoApplicationFolder(NamedSourcePath(eetFile)); }

std::vector<int16_t> AnimationEdit::WriteRecord() const {
    TAnimationProps& r = EditRecord(*this, &DesignerState::AnimationProps);
    WriteCommonToRecord(*this, r);
    r.strEETFile = GetFileName(NamedSourcePath(eetFile));
    r.iFrameDelay = EditInt(frameDelay);
    r.iLoopCount = EditInt(loopCount);
    r.iRunMode = run ? 1 : 0;
    r.lPresEffect = presEffect;
    return {};
}

// ---- Video -----------------------------------------------------------------------------

std::unique_ptr<ControlEdit> MakeVideoEdit(int16_t iControlIndex) {
    return MakeEdit<VideoEdit>(iControlIndex, &DesignerState::VideoProps, [](VideoEdit& e, const TVideoProps& r) {
        e.videoFile = r.strVideoFile;
        e.run = r.iRunMode != 0;
        e.repeat = r.bRepeatMedia != 0;
        e.storedCallback = r.strCallbackFunction;
        e.numbersHidden = true;
    });
}

// An empty name is caught before the common field checks, so it wins over a bad value in those
// fields. Its FieldError carries no field name, unlike the file name refusals below, which point
// to txtVideoFileName.
DialogOutcome VideoEdit::Validate() const {
    DialogOutcome o;
    if (RefuseTextsSourcesCannotHold(*this, o, {{SourceFileName(videoFile), "txtVideoFileName"}})) return o;
    if (videoFile.isEmpty()) {
        o.refusal = FieldError{QString(), QStringLiteral("No filename specified!")};
        return o;
    }
    if (ValidateFieldValues(*this, o)) return o;
    if (o.Refuse(ValidateFileName(videoFile, QStringLiteral(".MPG|.AVI"),
                                  QStringLiteral("Video filename must be a MPG/AVI file!"), true,
                                  QStringLiteral("txtVideoFileName"))))
        return o;
    if (o.Refuse(ValidateVideoExtension(videoFile))) return o;
    if (o.Refuse(ValidateLockedCallback(callback.function, storedCallback, storedName, kCallback))) return o;
    if (o.Refuse(ValidateUniqueControlInfo(*this))) return o;
    RefuseHiddenNumbers(*this, o);
    return o;
}

// Source and stored name both come from NamedSourcePath(videoFile), so the bare name WriteRecord
// saves matches the file taken from here.
void VideoEdit::CopyFiles() const { CopyIntoApplicationFolder(NamedSourcePath(videoFile)); }

std::vector<int16_t> VideoEdit::WriteRecord() const {
    TVideoProps& r = EditRecord(*this, &DesignerState::VideoProps);
    WriteCommonToRecord(*this, r);
    r.bRepeatMedia = StoredFlag(repeat);
    r.iRunMode = run ? 1 : 0;
    r.strVideoFile = GetFileName(NamedSourcePath(videoFile));
    return {};
}

} // namespace pw
