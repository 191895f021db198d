#pragma once
// Placement checks and selection geometry of the canvas: the once-per-form
// types, the overlap test, the lasso test and their rectangle helpers. All
// coordinates are terminal pixels.
#include "designer/core/DesignerTables.h"

#include <QString>
#include <cstdint>

namespace pw {

// Placement rectangle: left, top, width, height.
struct TRect16 {
    int16_t Left = 0, Top = 0, Width = 0, Height = 0;
};
// The platform's rectangle: left, top, right, bottom.
struct RECTL {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// True when a control of that type may be created in the free slot.
bool bOKToCreateControl(int16_t iControlIndex, int32_t ctlType, const QString& strControlType, const TRect16& theRECT);
// The slot of the first control that the rectangle overlaps (0 for none),
// for the control in slot iControlIndex, or for its keypad's text box when
// bKeyPadTextbox is set; that control itself is left out. Reads the tables
// only: the current control and the armed tool stay as they are.
int16_t bControlOverlap(int16_t iControlIndex, bool bKeyPadTextbox, int16_t Left, int16_t Top, int16_t Width,
                        int16_t Height);
// The same for a new control of type ctlType that has no slot yet.
int16_t NewControlOverlap(int32_t ctlType, int16_t Left, int16_t Top, int16_t Width, int16_t Height);
// The slot of the first visible control (other than iExceptSlot) that the
// rectangle overlaps; 0 for none.
int16_t FirstOverlappingControl(int16_t iExceptSlot, int16_t Left, int16_t Top, int16_t Width, int16_t Height);
bool bControlInLassoRect(int16_t Left, int16_t Top, int16_t Width, int16_t Height, int16_t& iControlIndex);
bool bPointInRect(int16_t Px, int16_t Py, const TRect16& c);
bool bLinesIntersect(int16_t x_1, int16_t y_1, int16_t x_2, int16_t y_2, const ControlSlot& c, bool bVertical);
void SwapPoints(int16_t& a1, int16_t& b1, int16_t& a2, int16_t& b2, int16_t& X1, int16_t& Y1, int16_t& X2,
                int16_t& Y2);
void NormalizeRect(RECTL& dest, const RECTL& src);
bool bRectIsPoint(const RECTL& r);
bool bRectsIntersect(const RECTL& a, const RECTL& b);

// The refusals beep; the count is kept for tests.
void Beep();
int BeepCount();

} // namespace pw
