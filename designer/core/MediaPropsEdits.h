#pragma once
// The edits of the shape, picture and media control dialogs: line
// (frmLineProps), box (frmBoxProps), image (frmImageProps), animation
// (frmAnimationProps) and video (frmVideoProps), on the common part of
// ControlEdit.h. The pieces of their own (scaling word, media file
// extension, time texts, presentation effects) are in MediaEdits.h.
#include "designer/core/MediaEdits.h"
#include "designer/core/PropsEdits.h"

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

} // namespace pw
