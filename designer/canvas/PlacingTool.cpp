/*
 * Draws a new control on the canvas with the armed tool. Press fixes the snapped start point, Move
 * tracks the other corner, and Release orders and snaps the corners, refuses a control that is too
 * small or overlaps another, and otherwise has PlaceControl make it. The armed type in the
 * selection decides the snapping and the size rule, while the armed word tells PlaceControl what
 * to make.
 */
#include "designer/canvas/PlacingTool.h"

#include "designer/canvas/CanvasToolSupport.h"
#include "designer/controls/FormEdits.h"
#include "designer/core/modPlacement.h"

#include <cmath>

namespace pw {
using namespace canvastools;

namespace {
// A new video's left and top lie on 16-pixel multiples, whether the grid
// snap is on or off (the grid step does not apply to them) and whatever was
// selected before the tool was armed.
constexpr int kVideoStep = 16;
bool PlacingVideo() { return g().sel.currentType() == CTL_VIDEO; }
} // namespace

bool PlacingTool::Press(const PointerEvent& e, const CanvasHit&) {
    const int step = g().settings.giGridSize();
    st_.startX = Int16(e.x);
    st_.startY = Int16(e.y);
    if (PlacingVideo()) {
        st_.startX = FloorTo(st_.startX, kVideoStep);
        st_.startY = FloorTo(st_.startY, kVideoStep);
    } else if (host().snapToGrid && host().snapToGrid()) {
        st_.startX = FloorTo(st_.startX, step);
        st_.startY = FloorTo(st_.startY, step);
    }
    // Move also tracks the pointer while nothing is being drawn, so the old end must go. Zero
    // means no end yet: bandLine shows nothing, and a click without a move places nothing.
    st_.endX = st_.endY = 0;
    if (st_.startX >= 0 && st_.startX <= scale().maxWidth && st_.startY >= 0 && st_.startY <= scale().maxHeight) {
        st_.drawNow = true;
    } else {
        Beep();
        SetStatusText(QStringLiteral("Out of bounds!"));
    }
    return true;
}

// The end is held within the canvas, so a drag past the edge stops there. The size shown is
// absolute because the end may lie left of or above the start: 100 to 60 shows 40.
void PlacingTool::Track(const PointerEvent& e) {
    st_.endX = Clamped(e.x, scale().maxWidth);
    st_.endY = Clamped(e.y, scale().maxHeight);
    if (st_.drawNow && (e.button & 1)) {
        SetStatusText(QStringLiteral("Left,Top=[") + Num(st_.startX) + QLatin1Char(',') + Num(st_.startY) +
                      QStringLiteral("] ") + QStringLiteral("Width,Height=[") + Num(std::abs(st_.endX - st_.startX)) +
                      QLatin1Char(',') + Num(std::abs(st_.endY - st_.startY)) + QLatin1Char(']'));
    }
}

void PlacingTool::Move(const PointerEvent& e) {
    // Must come first, since the coordinate texts are taken from the end it stores.
    Track(e);
    // The band's end, as the coordinate texts show it.
    status().SetCurrentText(st_.endX, st_.endY);
}

std::optional<QLine> PlacingTool::bandLine() const {
    if (!st_.drawNow || (st_.endX == 0 && st_.endY == 0)) return std::nullopt;
    return QLine(st_.startX, st_.startY, st_.endX, st_.endY);
}

// Changes x and y in place. A line keeps its exact end, and a grid step below 1 leaves both values
// alone.
void PlacingTool::AdjustEndCoords(int16_t& x, int16_t& y, int32_t ctlType, bool videoSnap, int gridStep) {
    if (ctlType == CTL_LINE) return;
    if (gridStep < 1) return;
    const long long half = RoundHalfEven(gridStep / 2.0);
    const bool video = videoSnap && ctlType == CTL_VIDEO;
    for (int16_t* v : {&x, &y}) {
        const int16_t before = *v;
        int16_t snapped = video ? FloorTo(before, kVideoStep) : FloorTo(before, gridStep);
        // Rounds to the nearer grid line, with a tie going down: for a step of 8, half is 4, so 12
        // stays at 8 and 13 becomes 16.
        if (before - snapped > half) snapped = CInt16(static_cast<long long>(snapped) + gridStep);
        *v = snapped;
    }
}

void PlacingTool::Release(const PointerEvent& e) {
    const QString word = ArmedWord();
    if (!st_.drawNow || word == QLatin1String("<default>") || st_.endX == 0) {
        st_.drawNow = false;
        return;
    }
    st_.drawNow = false;
    // drawNow is already off, so this takes the final end point without rewriting the status line.
    Track(PointerEvent{0, 0, e.x, e.y});
    const int32_t t = g().sel.currentType();
    int16_t sx = st_.startX, sy = st_.startY, ex = st_.endX, ey = st_.endY;
    const bool line = t == CTL_LINE;
    if (ex <= sx) std::swap(ex, sx);
    if (ey <= sy && !line) std::swap(ey, sy);
    if (PlacingVideo()) {
        // Dragged up or to the left, the release gives the left or the top.
        sx = FloorTo(sx, kVideoStep);
        sy = FloorTo(sy, kVideoStep);
    }
    if (host().snapToGrid && host().snapToGrid()) AdjustEndCoords(ex, ey, t, PlacingVideo(), g().settings.giGridSize());
    const bool isLineWord = word == QLatin1String("line");
    // For a line, w and h carry the end point rather than a size: from 10,20 to 110,60 they are
    // 110 and 60, where another control gets 100 and 40.
    const int16_t w = isLineWord ? ex : CInt16(static_cast<long long>(ex) - sx);
    const int16_t h = isLineWord ? ey : CInt16(static_cast<long long>(ey) - sy);
    Reset();
    // A line has to be exempt because its w and h are coordinates, not a size.
    if ((w < 15 || h < 10) && t != CTL_BOX && t != CTL_LINE && t != CTL_IMAGE && t != CTL_HARDKEYPAD) {
        Beep();
        SetStatusText(QStringLiteral("Control too small: Left,Top=[") + Num(sx) + QLatin1Char(',') + Num(sy) +
                      QStringLiteral("] ") + QStringLiteral("Width,Height=[") + Num(w) + QLatin1Char(',') + Num(h) +
                      QLatin1Char(']'));
        return;
    }
    // The overlap test needs real extents for a line too, so w and h cannot be reused. oh is
    // negative for a line drawn upwards.
    const int16_t ow = CInt16(static_cast<long long>(ex) - sx), oh = CInt16(static_cast<long long>(ey) - sy);
    // The control to be made has no slot yet: it is tested as a new control
    // of the armed type, whatever is selected.
    const int16_t other = NewControlOverlap(t, sx, sy, ow, oh);
    if (other > 0) {
        Beep();
        SetStatusText(OverlapText(QStringLiteral("picCanvas_MouseUp"), 0, QString(), sx, sy, ow, oh, other));
        return;
    }
    SetStatusText(QStringLiteral("Start X,Y=[") + Num(sx) + QLatin1Char(',') + Num(sy) + QStringLiteral("] End X,Y=[") +
                  Num(ex) + QLatin1Char(',') + Num(ey) + QLatin1Char(']'));
    const int16_t slot = PlaceControl(word, sx, sy, w, h);
    if (slot > 0) DisplaySizingHandles(slot);
    // Unless the tool is sticky, the default selection comes back after one control. SetCurrent
    // follows it so that the new control ends up current whatever that callback selected.
    if (!(host().stickyTool && host().stickyTool()) && host().setDefaultSelection) host().setDefaultSelection();
    g().sel.SetCurrent(slot);
}

} // namespace pw
