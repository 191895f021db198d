#pragma once
// What the file layer asks of the main window and of its neighbours: the
// new-form dialog and the caption, which the main window fills in (each one
// left empty does nothing; the canvas itself follows the form document's
// signals), and two replaceable services (left empty, the control
// factory's CreateControl and the placement module's bControlOverlap are used).
#include <QString>
#include <cstdint>
#include <functional>

namespace pw {

struct FileLayerHooks {
    // The main window's CreateControl (slot, ControlID, tag, rectangle,
    // automatic IDs): takes the slot, creates the handler of the tag, marks
    // the slot in use, stores type code and handler and calls InitProps.
    std::function<void(int16_t& iControlIndex, int16_t& iControlID, QString& strControlType, int16_t& iLeft,
                       int16_t& iTop, int16_t& iWidth, int16_t& iHeight, bool& bAutoGenIDs)>
        CreateControl;
    // bControlOverlap: the slot of a control overlapping the rectangle of the
    // control in iControlIndex, 0 when none.
    std::function<int16_t(int16_t iControlIndex, bool bKeyPadTextbox, int16_t iLeft, int16_t iTop, int16_t iWidth,
                          int16_t iHeight)>
        bControlOverlap;
    // frmFormInfo shown modally (new-form dialog).
    std::function<void()> ShowFormInfo;
    // The main window's caption after a save names the form.
    std::function<void()> SetMainFormCaption;
};

// The hooks of the run.
FileLayerHooks& fileLayerHooks();
// Empties every hook (tests).
void ResetFileLayerHooks();

} // namespace pw
