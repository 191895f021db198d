#pragma once
// The picture and media controls' own dialog pieces: the image's scaling
// word, the video file's extension check and the
// time texts of the video frame, the animation's presentation effects.
#include "designer/core/DialogEdit.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw {

// ---- Image -------------------------------------------------------------------

// optScaleNormal, optScaleWithAspectRatio, optNoScaling.
enum class ImageScaling { Normal, AspectRatio, None };
// The option a stored scaling word selects: any bit from 15 up "Scale
// normal", else bit 14 "Scale with aspect-ratio", else "No scaling".
ImageScaling ImageScalingFromWord(int32_t lScaleFlags);
// The word the dialog stores: -32768, 16384 or 0.
int32_t ImageScalingWord(ImageScaling scaling);

// ---- Video -------------------------------------------------------------------

// The extension of a file name: the text after its last "." (in the bare
// name), "" when there is none.
QString MediaFileExtension(const QString& strFileName);
// The video file's own check after bValidateFileName: its extension, in
// upper case, must be "MPG", "AVI" or "MPEG" (txtVideoFileName).
FieldCheck ValidateVideoExtension(const QString& strFileName);
// "hh:mm:ss" of a time in milliseconds: whole hours (at least two digits),
// then minutes and seconds (two digits each), the fraction dropped.
QString MediaTimeText(int64_t ms);
// The video frame's label for a stopped video: "00:00:00" "/" length.
QString VideoTimeLabel(int64_t positionMs, int64_t durationMs);

// ---- Animation ---------------------------------------------------------------

// The entries of cboPresentationEffect; an effect is stored as its index.
const QStringList& PresentationEffects();

} // namespace pw
