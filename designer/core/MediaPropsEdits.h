#pragma once
// The edits of the shape, picture and media control dialogs: line
// (frmLineProps), box (frmBoxProps), image (frmImageProps), animation
// (frmAnimationProps) and video (frmVideoProps), on the common part of
// ControlEdit.h. The pieces of their own (scaling word, media file
// extension, time texts, presentation effects) are in MediaEdits.h.
#include "designer/core/MediaEdits.h"
#include "designer/core/PropsEdits.h"

#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace pw {

// frmLineProps: the slot's rectangle holds the end points X1, Y1 (txtLeft,
// txtTop) and X2, Y2 (txtWidth "Right:", txtHeight "Bottom:"); the colour
// (btnChooseColor, lblColor) is the common back colour. No fit check.
struct LineShapeEdit final : EditClone<LineShapeEdit> {
    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeLineEdit(int16_t iControlIndex);

// frmBoxProps: the fill colour (btnChooseColor, lblColor) is the common back
// colour.
struct BoxEdit final : EditClone<BoxEdit> {
    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeBoxEdit(int16_t iControlIndex);

// The size of the picture at path as a control takes it (each side at most
// 32767); an invalid size when it cannot be read.
QSize PictureControlSize(const QString& path);

// frmImageProps. The picture decides the control's size unless "Scale
// normal" is chosen (the image handler fits it when it redraws the element).
struct ImageEdit final : EditClone<ImageEdit> {
    QString imageFile;                         // txtImageFilename
    ImageScaling scaling = ImageScaling::None; // optScaleNormal, optScaleWithAspectRatio, optNoScaling
    bool borderVisible = false;                // chkBorderVisible
    QString storedCallback;                    // the callback as stored (the field is locked)

    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
    void CopyFiles() const override;
    // Where the picture is copied from: NamedSourcePath of the field, or the
    // program's "default.png" for an empty field.
    QString SourcePath() const;
};
std::unique_ptr<ControlEdit> MakeImageEdit(int16_t iControlIndex);

// frmAnimationProps. The chosen Eet file is checked by its full path before
// anything is written.
struct AnimationEdit final : EditClone<AnimationEdit> {
    QString eetFile;        // txtImageFilename
    QString loopCount;      // txtLoopCount
    QString frameDelay;     // txtMSDelay
    int32_t presEffect = 0; // cboPresentationEffect: the list index
    bool run = false;       // optRun (else optStop)
    QString storedCallback;

    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
    void CopyFiles() const override;
};
std::unique_ptr<ControlEdit> MakeAnimationEdit(int16_t iControlIndex);
// The Eet file check of the browse button and of OK, by the file's full
// path: "" when the file exists and its first frame can be taken from it,
// else "ERROR: Animation file [<name>] does not exist!" or "ERROR: Invalid
// EET file [<name>]!" with the bare name.
QString CheckAnimationFile(const QString& path);

// frmVideoProps.
struct VideoEdit final : EditClone<VideoEdit> {
    QString videoFile; // txtVideoFileName
    bool run = false;  // optRun (else optStop)
    bool repeat = false; // chkRepeatMedia
    QString storedCallback;

    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
    void CopyFiles() const override;
};
std::unique_ptr<ControlEdit> MakeVideoEdit(int16_t iControlIndex);

} // namespace pw
