#pragma once
// The form document's edit operations: every change that the canvas and its
// commands make to the form being edited goes through one of these (the
// property dialogs write back through FormDocument::ApplyControlEdit). Each
// writes the control table, the property record and the canvas elements,
// clears the form-saved flag and announces the change once through the form
// document (g().doc): controlCreated, controlChanged, controlMoved,
// controlDeleted or controlsMoved. Refusals beep and leave their text in the
// status line (lblDebug) or show the
// documented message box, and change nothing.
//
// Rectangles are terminal pixels; a line's rectangle holds X1, Y1, X2, Y2.
#include <QString>
#include <cstdint>

namespace pw {

// Placing: a control of the tool word in the first free slot, with a
// generated ControlID; the slot, or 0 when nothing was created (the control
// limit's message box, or bOKToCreateControl's refusal).
int16_t PlaceControl(const QString& strControlType, int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight);

// UpdateControlPosn with the element moved: stores the rectangle of the
// control in the slot (or, with keypadTextBox, the keypad's text-box
// rectangle) and places its element there. Every move clears the saved
// flag, a video's too.
void MoveControl(int16_t iControlIndex, int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                 bool keypadTextBox = false);
// The end of a resize: as MoveControl, then the handler redraws the control
// at its new size (not an animation, image or keypad).
void ResizeControl(int16_t iControlIndex, int16_t iLeft, int16_t iTop, int16_t iWidth, int16_t iHeight,
                   bool keypadTextBox = false);
// A line's end points, each clamped to the form (0..MaxWidth, 0..MaxHeight).
void MoveLineEnds(int16_t iControlIndex, int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
// The control's element in front of every other (a control dropped on the
// bare canvas, even when the drop is refused).
void BringToFront(int16_t iControlIndex);

// bDeleteControl: deletes the current control; False (and a beep) when
// there is none.
bool bDeleteControl();
// btnCut_Click, btnCopy_Click, btnPaste_Click: the designer's clipboard
// (designer/core/Selection.h). Cut and Copy keep a snapshot of the control.
// Paste puts the copy at the first place, from the source's and then one
// grid step right and down at a time (a copy starts one step away), where
// it lies within the form and overlaps nothing; True when a control was made.
bool CutControl();
bool CopyControl();
bool PasteControl();

// Toolbar1_ButtonClick: aligns the other members of the multi-control
// selection to its first member, or gives them its width, height or both
// ("AlignLeft" ... "MakeSameWH"). A member whose new rectangle overlaps
// another control, leaves the form (any edge) or is a line keeps its place.
// Returns how many members changed; when any did, the set is emptied.
int AlignControls(const QString& key);
// bFitsScreenWidth / bFitsScreenHeight of a control of that type.
bool bFitsScreenWidth(int32_t ctlType, int iLeft, int iWidth);
bool bFitsScreenHeight(int32_t ctlType, int iTop, int iHeight);

// Show All: every control's element shown (showAll), or each as its visible
// property says. A view of the form: the saved flag stays; controlChanged
// for every control.
void ShowAllControlElements(bool showAll);
// The animation controls' borders shown or not (a designer option, not a
// change of the form): controlChanged for every control.
void SetAnimationBorders(bool show);

} // namespace pw
