/*
 * Resizes a control by one of its handle boxes, or moves one end of a line. Press records the
 * starting rectangle in twips; Move derives a candidate from it and keeps that in st_.live only if
 * it passes the size and overlap tests; Release stores the last accepted one. stretchNow gates
 * Move and Release, so a refused or finished gesture stays dead until the next Press.
 */
#include "designer/canvas/HandlesTool.h"

#include "designer/canvas/CanvasToolSupport.h"
#include "designer/controls/FormEdits.h"
#include "designer/core/modPlacement.h"

namespace pw {
using namespace canvastools;

// Takes twips but tests pixels: left and top may not be negative, and 15 by 10 is the smallest
// size that passes.
bool HandlesTool::bIsControlSizeOK(double l, double t, double w, double h, const CanvasScale& s) {
    return !(s.PixelsX(l) < 0 || s.PixelsY(t) < 0 || s.PixelsX(w) < 15 || s.PixelsY(h) < 10);
}

bool HandlesTool::Press(const PointerEvent& e, const CanvasHit& hit) {
    Reset();
    const DesignerState& st = g();
    const CanvasScale& s = scale();
    const int16_t slot = hit.slot;
    const int box = hit.box;
    if (!(e.button & 1) || locked()) return true;
    if (!SlotUsed(slot) || box < 1 || box > 10) return true;
    const ControlSlot& c = st.ControlArray[size_t(slot)];
    if (!c.objHandler || !c.objHandler->bVisible(slot, c.iPropIndex)) return true;
    if (c.ctlType == CTL_IMAGE) {
        const int32_t f = st.ImageProps[c.iPropIndex].lScaleFlags;
        const bool scales = (f & 16384) != 0 || (uint32_t(f) & 0xFFFF8000u) != 0;
        if (!scales) return true;  // "No scaling": the picture's own size
    }
    const std::array<QRectF, 11> boxes = HandleBoxes(slot, s);
    st_.stretchNow = true;
    st_.box = box;
    st_.slot = slot;
    st_.line = c.ctlType == CTL_LINE;
    st_.keypadTextBox = c.ctlType == CTL_KEYPAD;
    st_.boxOrigin = boxes[size_t(box)].topLeft();
    // A line keeps its second end in iWidth and iHeight, so here the QRect's width and height are
    // X2 and Y2, and w0 and h0 below hold that end in twips.
    const QRect r = st_.line ? QRect(c.iLeft, c.iTop, c.iWidth, c.iHeight) : FrameRect(slot);
    st_.l0 = s.TwipsX(r.x());
    st_.t0 = s.TwipsY(r.y());
    st_.w0 = s.TwipsX(r.width());
    st_.h0 = s.TwipsY(r.height());
    st_.x2 = st_.w0;
    st_.y2 = st_.h0;
    // Starts as the unchanged rectangle, so a release without a move still has one to work with.
    st_.live = r;
    return true;
}

// The slot is still needed here, so only the flag and the live rectangle are cleared, not the
// whole state.
void HandlesTool::End(bool withText) {
    st_.stretchNow = false;
    st_.live.reset();
    DisplaySizingHandles(st_.slot, withText);
}

void HandlesTool::Move(const PointerEvent& e) {
    const CanvasScale& s = scale();
    if (!st_.stretchNow || locked() || !(e.button & 1) || !SlotUsed(st_.slot)) return;
    g().sel.HideHandles();
    // The pointer inside the pressed box, in twips from its corner.
    const double X = (e.x - st_.boxOrigin.x()) * s.scaleWidth() / s.maxWidth;
    const double Y = (e.y - st_.boxOrigin.y()) * s.scaleHeight() / s.maxHeight;
    // Each move starts again from the rectangle at the press, so ignored moves leave no error
    // behind.
    double L = st_.l0, T = st_.t0, W = st_.w0, H = st_.h0;
    if (st_.line) {
        if (st_.box == 9) {
            L = st_.l0 + X;
            T = st_.t0 + Y;
            W = st_.x2;
            H = st_.y2;
        } else if (st_.box == 10) {
            W = st_.x2 + X;
            H = st_.y2 + Y;
        }
    } else {
        // The edges opposite the pressed box stay put: box 1 with X = 30 adds 30 to the left and
        // takes 30 off the width.
        switch (st_.box) {
        case 1: L += X, T += Y, W -= X, H -= Y; break;
        case 2: T += Y, W += X, H -= Y; break;
        case 3: L += X, W -= X, H += Y; break;
        case 4: W += X, H += Y; break;
        case 5: T += Y, H -= Y; break;
        case 6: H += Y; break;
        case 7: L += X, W -= X; break;
        case 8: W += X; break;
        default: return;
        }
    }
    const double l = double(RoundHalfEven(L)), t = double(RoundHalfEven(T));
    const double w = double(RoundHalfEven(W)), h = double(RoundHalfEven(H));
    if (!st_.line && !bIsControlSizeOK(l, t, w, h, s)) return;  // ignored: the last accepted rectangle stays
    int16_t pl = s.PixelsX(l), pt = s.PixelsY(t), pw = s.PixelsX(w), ph = s.PixelsY(h);
    const int step = SnapStep(st_.slot, host());
    pl = FloorTo(pl, step);
    pt = FloorTo(pt, step);
    // Snapping can push an accepted size below the minimum: with a step of 8, a width of 15
    // becomes 8. Hence the second test below.
    pw = FloorTo(pw, step);
    ph = FloorTo(ph, step);
    // The snapped rectangle keeps the minimum size too.
    if (!st_.line && (pl < 0 || pt < 0 || pw < 15 || ph < 10)) return;
    const int16_t ov = bControlOverlap(st_.slot, st_.keypadTextBox, pl, pt, pw, ph);
    if (ov > 0) {
        Beep();
        const ControlSlot& me = g().ControlArray[size_t(st_.slot)];
        SetStatusText(
            OverlapText(QStringLiteral("picSizingBox_MouseMove"), me.iControlID, me.strName, pl, pt, pw, ph, ov));
        // This abandons the drag: with stretchNow off, the coming release stores nothing.
        End(false);
        return;
    }
    st_.live = QRect(pl, pt, pw, ph);
}

void HandlesTool::Release(const PointerEvent&) {
    const CanvasScale& s = scale();
    if (!st_.stretchNow || locked() || !SlotUsed(st_.slot) || !st_.live) {
        st_.stretchNow = false;
        st_.live.reset();
        return;
    }
    int16_t l = int16_t(st_.live->x()), t = int16_t(st_.live->y()), w = int16_t(st_.live->width()),
            h = int16_t(st_.live->height());
    const int16_t ov = bControlOverlap(st_.slot, st_.keypadTextBox, l, t, w, h);
    if (ov > 0) {
        Beep();
        End();
        return;
    }
    if (st_.line) {
        MoveLineEnds(st_.slot, l, t, w, h);
    } else {
        // The part beyond the canvas is cut off: left 600 and width 100 on a canvas 640 wide leave
        // a width of 40.
        if (l + w > s.maxWidth) w = CInt16(static_cast<long long>(s.maxWidth) - l);
        if (t + h > s.maxHeight) h = CInt16(static_cast<long long>(s.maxHeight) - t);
        ResizeControl(st_.slot, l, t, w, h, st_.keypadTextBox);
    }
    End();
}

} // namespace pw
