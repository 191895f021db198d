/*
 * Turns presses, moves and releases on the form canvas into selection, lasso and drag work. Press
 * picks a mode and stores the start of the gesture in st_; Move and Release read that mode and
 * hand the event to the lasso or the control branch. Without a press the mode is None and the
 * other two do nothing. Drags are reckoned in twips and turned back into pixels, and DropAt serves
 * both the outline and the release, so the place shown is the place tested for overlap.
 */
#include "designer/canvas/PointerTool.h"

#include "designer/canvas/CanvasToolSupport.h"
#include "designer/controls/FormEdits.h"
#include "designer/core/modPlacement.h"

#include <algorithm>
#include <cmath>

namespace pw {
using namespace canvastools;

// Reset comes first so that nothing of an interrupted gesture stays in st_. The answer is true
// when a mode was set and a move or release will follow, false when the press was used up on
// showing properties.
bool PointerTool::Press(const PointerEvent& e, const CanvasHit& hit) {
    Reset();
    if (hit.kind == CanvasHit::Kind::Control) return ControlPress(hit.slot, hit.keypadTextBox, e);
    return CanvasPress(e, hit.slot);
}

void PointerTool::Move(const PointerEvent& e) {
    switch (st_.mode) {
    case Mode::Lasso:
        if (LassoMove(e)) return;
        status().SetCurrentText(Clamped(e.x, scale().maxWidth), Clamped(e.y, scale().maxHeight));
        return;
    case Mode::Control:
    case Mode::HardKeypad: {
        // A control's coordinates are shown as they come, while the lasso's are clamped to the
        // canvas. A hard keypad stops after this text, since it is not dragged.
        status().SetCurrentText(Int16(e.x), Int16(e.y));
        if (st_.mode == Mode::HardKeypad) return;
        PointerEvent ev = e;
        // A video's element takes every press as a left one.
        if (st_.video) ev.button = ((e.button & 1) || st_.dragNow) ? 1 : ((e.button & 2) ? 2 : 0);
        ControlMove(ev);
        return;
    }
    case Mode::None: return;
    }
}

void PointerTool::Release(const PointerEvent& e) {
    const Mode mode = st_.mode;
    // The mode is cleared before the branch runs, so a second Release without a new Press ends in
    // the None case. The slot and the drag data stay, because the branches still read them.
    st_.mode = Mode::None;
    switch (mode) {
    case Mode::Lasso: LassoRelease(); return;
    case Mode::Control: ControlRelease(e); return;
    case Mode::HardKeypad:
        // Its Click: selected without handles.
        if (SlotUsed(st_.slot)) {
            g().sel.SetCurrent(st_.slot);
            g().sel.HideHandles();
        }
        return;
    case Mode::None: return;
    }
}

// ---------------------------------------------------------------- the bare canvas

bool PointerTool::CanvasPress(const PointerEvent& e, int16_t line) {
    Selection& sel = g().sel;
    if (line) sel.SetCurrentType(CTL_LINE);
    sel.SetCurrent(line);
    if (RightOrCtrl(e)) {
        // The properties of the line there, or of the form.
        if (line) Control_DisplayProps(line);
        else if (host().showFormProps) host().showFormProps();
        if (host().dialogClosed) host().dialogClosed();
        return false;
    }
    st_.mode = Mode::Lasso;
    st_.lassoActive = true;
    st_.lassoStartX = Int16(e.x);
    st_.lassoStartY = Int16(e.y);
    // Zero in both end coordinates stands for a lasso that has not moved yet; lasso() then answers
    // nothing, so no rectangle is drawn to the canvas corner before the first move.
    st_.lassoX = st_.lassoY = 0;
    return true;
}

std::optional<QRect> PointerTool::lasso() const {
    if (!st_.lassoActive || (st_.lassoX == 0 && st_.lassoY == 0)) return std::nullopt;
    // The lasso may be pulled in any direction, so the corners are sorted: a start of (200,150)
    // and an end of (50,180) give the corners (50,150) and (200,180).
    return QRect(QPoint(std::min(st_.lassoStartX, st_.lassoX), std::min(st_.lassoStartY, st_.lassoY)),
                 QPoint(std::max(st_.lassoStartX, st_.lassoX), std::max(st_.lassoStartY, st_.lassoY)));
}

bool PointerTool::LassoMove(const PointerEvent& e) {
    if (!st_.lassoActive) return false;
    status().currX = QStringLiteral("Current X: ") + Num(e.x);
    status().currY = QStringLiteral("Current Y: ") + Num(e.y);
    const DesignerState& s = g();
    Selection& sel = g().sel;
    st_.lassoX = Clamped(e.x, scale().maxWidth);
    st_.lassoY = Clamped(e.y, scale().maxHeight);
    const int16_t left = std::min(st_.lassoStartX, st_.lassoX), top = std::min(st_.lassoStartY, st_.lassoY);
    const int16_t width = int16_t(std::abs(st_.lassoX - st_.lassoStartX)),
                  height = int16_t(std::abs(st_.lassoY - st_.lassoStartY));
    SetStatusText(QStringLiteral("Left,Top=[") + Num(left) + QLatin1Char(',') + Num(top) + QStringLiteral("] ") +
                  QStringLiteral("Width,Height=[") + Num(width) + QLatin1Char(',') + Num(height) + QLatin1Char(']'));
    // Each move tests every slot in use afresh, so a control joins when the rectangle reaches it
    // and leaves when the rectangle shrinks away again. The test gets a copy of the counter, so it
    // cannot disturb the loop.
    for (int16_t i = 1; i <= kMaxControlSlot; ++i) {
        if (!s.ControlArray[size_t(i)].bInUse) continue;
        int16_t slot = i;
        const bool inside = bControlInLassoRect(left, top, width, height, slot);
        if (inside && !sel.Contains(i)) sel.Add(i);
        else if (!inside && sel.Contains(i)) sel.Remove(i, true);
    }
    return sel.count() > 0;
}

void PointerTool::LassoRelease() {
    if (!st_.lassoActive) return;
    st_.lassoActive = false;
    SetStatusText(QString());
    st_.lassoX = st_.lassoY = 0;
}

// ---------------------------------------------------------------- controls

bool PointerTool::ControlPress(int16_t slot, bool keypadTextBox, const PointerEvent& press) {
    const DesignerState& s = g();
    Selection& sel = g().sel;
    const int32_t type = s.ControlArray[size_t(slot)].ctlType;
    if (type == CTL_HARDKEYPAD) {
        // Only its properties; its Click selects it without handles.
        if (RightOrCtrl(press)) {
            Control_DisplayProps(slot);
            if (host().dialogClosed) host().dialogClosed();
            return false;
        }
        st_.mode = Mode::HardKeypad;
        st_.slot = slot;
        return true;
    }
    PointerEvent e = press;
    if (type == CTL_VIDEO) {
        // The video is made current before the button is looked at, so it is selected also when
        // the press goes on to open its properties.
        sel.SetCurrent(slot);
        DisplaySizingHandles(slot);
        if (!RightOrCtrl(press)) e.button = 1;  // handed on as a left press
    }
    if (RightOrCtrl(e)) {
        Control_DisplayProps(slot);
        if (host().dialogClosed) host().dialogClosed();
        return false;
    }
    st_.mode = Mode::Control;
    st_.video = type == CTL_VIDEO;
    // Control_MouseDown.
    sel.SetCurrent(slot);
    st_.slot = slot;
    st_.keypadTextBox = keypadTextBox;
    if (!SlotUsed(slot)) return true;
    if (host().videoFrame) host().videoFrame(slot);
    // Bit 1 of button is the left button and bit 1 of shift the Shift key. This press toggles
    // membership and leaves dragNow false, so no drag can follow it.
    if ((e.button & 1) && (e.shift & 1)) {
        if (sel.Contains(slot)) sel.Remove(slot, false);
        else sel.Add(slot);
        return true;
    }
    if (e.button & 1) {
        // While a multi-control selection exists, a plain left press starts no drag: dragNow stays
        // false, and the release is handled as a click.
        if (sel.count() > 0) return true;
        sel.ClearMembers();
        if (host().controlsLocked && host().controlsLocked()) return true;
        const CanvasElement* el = GestureElement(slot, keypadTextBox);
        if (!el) return true;
        st_.dragNow = true;
        // Keeps where inside the element it was gripped, so the element does not jump to the
        // pointer. At 15 twips to the pixel, a press 10 pixels right of its left edge stores 150.
        st_.mouseDownX = float((e.x - el->left) * scale().scaleWidth() / scale().maxWidth);
        st_.mouseDownY = float((e.y - el->top) * scale().scaleHeight() / scale().maxHeight);
    }
    return true;
}

// Takes the pointer in twips, subtracts the grip offset and pushes the result back inside the
// canvas. With a canvas 12000 twips wide and an element of 1500, a left edge of 11000 becomes
// 10500. The snap comes last, in pixels, after the clamp.
PointerTool::Drop PointerTool::DropAt(double px, double py) const {
    const CanvasScale& s = scale();
    const CanvasElement* el = GestureElement(st_.slot, st_.keypadTextBox);
    const double srcW = el ? el->width * s.scaleWidth() / s.maxWidth : 0;
    const double srcH = el ? el->height * s.scaleHeight() / s.maxHeight : 0;
    int16_t L = Int16(px - st_.mouseDownX), T = Int16(py - st_.mouseDownY);
    if (L < 0) L = 0;
    if (T < 0) T = 0;
    if (L + srcW > s.scaleWidth()) L = Int16(s.scaleWidth() - srcW);
    if (T + srcH > s.scaleHeight()) T = Int16(s.scaleHeight() - srcH);
    Drop d{s.PixelsX(L), s.PixelsY(T), s.PixelsX(srcW), s.PixelsY(srcH)};
    const int step = SnapStep(st_.slot, host());
    d.x = FloorTo(d.x, step);
    d.y = FloorTo(d.y, step);
    return d;
}

void PointerTool::ControlMove(const PointerEvent& e) {
    if (!(e.button & 1) || !st_.dragNow || !SlotUsed(st_.slot)) return;
    const CanvasScale& s = scale();
    // There is no threshold: the first move with the button down drags.
    st_.dragging = true;
    const double px = e.x * s.scaleWidth() / s.maxWidth, py = e.y * s.scaleHeight() / s.maxHeight;
    // Drag feedback: the position before the clamp, snapped.
    int16_t x = s.PixelsX(Int16(px - st_.mouseDownX)), y = s.PixelsY(Int16(py - st_.mouseDownY));
    const int step = SnapStep(st_.slot, host());
    x = FloorTo(x, step);
    y = FloorTo(y, step);
    if (g().doc.ControlAt(e.x, e.y) != 0) g().sel.HideHandles();
    SetStatusText(QStringLiteral("Left,Top = [") + Num(x) + QLatin1Char(',') + Num(y) + QLatin1Char(']'));
    const Drop d = DropAt(px, py);
    st_.outline = QRect(d.x, d.y, d.w, d.h);
}

void PointerTool::ControlRelease(const PointerEvent& e) {
    const DesignerState& s = g();
    Selection& sel = g().sel;
    const CanvasScale& sc = scale();
    const bool wasDragging = st_.dragging;
    // The flags and the outline are cleared before any early return, so an outline cannot stay on
    // the canvas when the slot was emptied meanwhile or the drop is refused.
    st_.dragNow = st_.dragging = false;
    st_.outline.reset();
    const int16_t slot = st_.slot;
    if (!SlotUsed(slot)) return;
    if (wasDragging) {
        const bool onCanvas = e.x >= 0 && e.y >= 0 && e.x <= sc.maxWidth && e.y <= sc.maxHeight;
        // Slot 0 means bare canvas. A drop outside the canvas or on a hard keypad moves nothing; a
        // drop on bare canvas also brings the control to the front, unless its keypad text box was
        // dragged.
        const int16_t target = onCanvas ? s.doc.ControlAt(e.x, e.y) : 0;
        const bool hardKeypad = target && s.ControlArray[size_t(target)].ctlType == CTL_HARDKEYPAD;
        if (onCanvas && !hardKeypad) {
            const bool canvas = target == 0;
            if (canvas && !st_.keypadTextBox) BringToFront(slot);
            const double px = e.x * sc.scaleWidth() / sc.maxWidth, py = e.y * sc.scaleHeight() / sc.maxHeight;
            const Drop d = DropAt(px, py);
            const int16_t ov = bControlOverlap(slot, st_.keypadTextBox, d.x, d.y, d.w, d.h);
            // A result below 1 means that no control is overlapped. Otherwise it goes into the
            // message, and the control stays where it was because MoveControl is not reached.
            if (ov < 1) {
                if (canvas)
                    SetStatusText(QStringLiteral("Left,Top = [") + Num(d.x) + QLatin1Char(',') + Num(d.y) +
                                  QLatin1Char(']'));
                MoveControl(slot, d.x, d.y, d.w, d.h, st_.keypadTextBox);
                DisplaySizingHandles(slot);
            } else {
                Beep();
                const ControlSlot& me = s.ControlArray[size_t(slot)];
                SetStatusText(OverlapText(canvas ? QStringLiteral("picCanvas_DragDrop")
                                                 : QStringLiteral("Control_DragDrop"),
                                          me.iControlID, me.strName, d.x, d.y, d.w, d.h, ov));
            }
        }
    }
    // Control_MouseUp; the keypad's text box ends here.
    if (st_.keypadTextBox) {
        if (!wasDragging) {
            // Its Click: the keypad with the handles framing its text box.
            sel.SetCurrent(slot);
            DisplaySizingHandles(slot);
        }
        return;
    }
    sel.SetCurrent(slot);
    if (host().videoFrame) host().videoFrame(slot);
    if (!wasDragging) {
        // The element's Click: select (a hard keypad shows no handles).
        if (s.ControlArray[size_t(slot)].ctlType == CTL_HARDKEYPAD) sel.HideHandles();
        else DisplaySizingHandles(slot);
    }
}

} // namespace pw
