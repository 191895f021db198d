/*
 * Drags a whole line, both ends by the same amount. Press makes the line current and copies its
 * ends into st_, Move shifts that copy, which band() hands out for drawing, and Release stores it.
 * The control's slot keeps the old ends until the drop, and Move relies on that.
 */
#include "designer/canvas/LineTool.h"

#include "designer/canvas/CanvasToolSupport.h"
#include "designer/controls/FormEdits.h"

namespace pw {
using namespace canvastools;

// hit.slot must already be the slot of a line; it is used here without a test.
bool LineTool::Press(const PointerEvent& e, const CanvasHit& hit) {
    Reset();
    const int16_t slot = hit.slot;
    Selection& sel = g().sel;
    sel.SetCurrentType(CTL_LINE);
    sel.SetCurrent(slot);
    const ControlSlot& c = g().ControlArray[size_t(slot)];
    DisplaySizingHandles(slot);
    st_.slot = slot;
    st_.dragNow = true;
    st_.mouseDownX = float(e.x);
    st_.mouseDownY = float(e.y);
    st_.x1 = c.iLeft;
    st_.y1 = c.iTop;
    st_.x2 = c.iWidth;
    st_.y2 = c.iHeight;
    return true;
}

void LineTool::Move(const PointerEvent& e) {
    const CanvasScale& s = scale();
    status().SetCurrentText(Clamped(e.x, s.maxWidth), Clamped(e.y, s.maxHeight));
    const Selection& sel = g().sel;
    if (!st_.dragNow || !(e.button & 1) || sel.currentType() != CTL_LINE || sel.current() == 0 ||
        !SlotUsed(st_.slot))
        return;
    g().sel.HideHandles();
    const ControlSlot& c = g().ControlArray[size_t(st_.slot)];
    const int16_t dx = Int16(e.x - st_.mouseDownX), dy = Int16(e.y - st_.mouseDownY);
    const int16_t x1 = CInt16(static_cast<long long>(c.iLeft) + dx), y1 = CInt16(static_cast<long long>(c.iTop) + dy);
    const int16_t x2 = CInt16(static_cast<long long>(c.iWidth) + dx),
                  y2 = CInt16(static_cast<long long>(c.iHeight) + dy);
    // The canvas is in terminal pixels here: the scale is MaxWidth wide.
    const int16_t px = CInt16(RoundHalfEven(double(s.maxWidth) * x1 / s.maxWidth));
    const int16_t py = CInt16(RoundHalfEven(double(s.maxHeight) * y1 / s.maxHeight));
    // An unchanged band leaves moved alone, so a plain click stores nothing on release.
    if (x1 == st_.x1 && y1 == st_.y1 && x2 == st_.x2 && y2 == st_.y2) return;
    st_.x1 = x1;
    st_.y1 = y1;
    st_.x2 = x2;
    st_.y2 = y2;
    st_.moved = true;
    SetStatusText(QStringLiteral("Left,Top = [") + Num(px) + QLatin1Char(',') + Num(py) +
                  QStringLiteral("] Right,Bottom = [") + Num(x2) + QLatin1Char(',') + Num(y2) + QLatin1Char(']'));
}

std::optional<QLine> LineTool::band() const {
    if (!st_.dragNow) return std::nullopt;
    return QLine(st_.x1, st_.y1, st_.x2, st_.y2);
}

void LineTool::Release(const PointerEvent&) {
    // If another type was selected during the drag, the drop is discarded.
    if (!st_.dragNow || g().sel.currentType() != CTL_LINE) {
        Reset();
        return;
    }
    st_.dragNow = false;
    if (!SlotUsed(st_.slot)) return;
    // UpdateControlInfo for a line: the band's end points are stored.
    if (st_.moved) MoveLineEnds(st_.slot, st_.x1, st_.y1, st_.x2, st_.y2);
    st_.moved = false;
    DisplaySizingHandles(g().sel.current());
}

} // namespace pw
