#pragma once
// Moving a line by dragging it on the canvas (GetLineControl picks it,
// DragLineControl shows the band); the drop stores both end points through
// the form document's MoveLineEnds.
#include "designer/canvas/CanvasTool.h"

#include <QLine>
#include <optional>

namespace pw {

class LineTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Press(const PointerEvent& e, const CanvasHit& hit) override;
    void Move(const PointerEvent& e) override;
    void Release(const PointerEvent& e) override;
    void Reset() override { st_ = State{}; }

    bool dragNow() const { return st_.dragNow; }
    // The band now on the canvas: X1, Y1, X2, Y2.
    std::optional<QLine> band() const;

private:
    struct State {
        bool dragNow = false, moved = false;
        int16_t slot = 0;
        float mouseDownX = 0, mouseDownY = 0;
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    } st_;
};

} // namespace pw
