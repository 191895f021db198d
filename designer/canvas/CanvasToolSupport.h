#pragma once
// Helpers the canvas tools share: conversions, the status line, the frame
// of a control's handles and the snapping of moves and sizes.
#include "designer/canvas/CanvasTool.h"
#include "designer/core/DesignerTables.h"

#include <QRect>

namespace pw::canvastools {

// Int(v) as a 16-bit value.
int16_t Int16(double v);
QString Num(double v);
// Int(v) within 0..hi.
int16_t Clamped(double v, int hi);
// "[L,T]=l,t; [W,H]=w,h"
QString RectText(int l, int t, int w, int h);
// "<who> - current control ControlID=... overlaps with another control, ..."
QString OverlapText(const QString& who, int id, const QString& name, int l, int t, int w, int h, int16_t other);
bool SlotUsed(int16_t slot);
bool RightOrCtrl(const PointerEvent& e);
// The status line (lblDebug).
void SetStatusText(const QString& text);
// The armed tool's word ("<default>" for the pointer).
QString ArmedWord();
// The element a gesture works on: a keypad's text box or the control's element.
const CanvasElement* GestureElement(int16_t slot, bool keypadTextBox);
// The rectangle that represents a control for its handles and marks: a
// keypad's text box, else the slot's rectangle.
QRect FrameRect(int16_t slot);
// The snap of a move or a resize of the slot's control: the grid step, or
// 16 for a video when the grid snap is off; 0 for none.
int SnapStep(int16_t slot, const CanvasHost& host);
// v down to a multiple of step (v itself for a step below 1).
int16_t FloorTo(int16_t v, int step);
// The coordinates DisplaySizingHandles writes into the status line.
void WriteCoordinates(int16_t slot);
// DisplaySizingHandles(slot): the coordinates in the status line, then the
// slot current with its handles shown. withText false leaves the status
// line as it is (a refusal's text stays readable).
void DisplaySizingHandles(int16_t slot, bool withText = true);

} // namespace pw::canvastools
