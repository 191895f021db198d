#pragma once
// Placing a control of the armed type: the band from the press to the
// release, snapped to the grid, checked for size and overlap, then made by
// the form document's PlaceControl.
#include "designer/canvas/CanvasTool.h"

#include <QLine>
#include <optional>

namespace pw {

class PlacingTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Press(const PointerEvent& e, const CanvasHit& hit) override;
    void Move(const PointerEvent& e) override;
    void Release(const PointerEvent& e) override;
    void Reset() override { st_ = State{}; }

    // AdjustEndCoords: the band's end corner to the nearest grid point (a
    // video's from the 16-pixel multiple below it, when videoSnap), a line's
    // left as it is.
    static void AdjustEndCoords(int16_t& x, int16_t& y, int32_t ctlType, bool videoSnap, int gridStep);
    bool drawing() const { return st_.drawNow; }
    // The band as it is drawn: from the start to the end corner (none while
    // not placing or before the first move).
    std::optional<QLine> bandLine() const;

private:
    void Track(const PointerEvent& e);
    struct State {
        bool drawNow = false;
        int16_t startX = 0, startY = 0, endX = 0, endY = 0;
    } st_;
};

} // namespace pw
