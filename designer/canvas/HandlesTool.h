#pragma once
// Sizing the current control by one of its handle boxes (a line by the box
// on either end); the release stores the rectangle through the form
// document's ResizeControl (a line's ends through MoveLineEnds).
#include "designer/canvas/CanvasTool.h"

#include <QPointF>
#include <QRect>
#include <optional>

namespace pw {

class HandlesTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    // picSizingBox_MouseDown on box hit.box (1..10) of the control hit.slot.
    bool Press(const PointerEvent& e, const CanvasHit& hit) override;
    void Move(const PointerEvent& e) override;
    void Release(const PointerEvent& e) override;
    void Reset() override { st_ = State{}; }

    bool stretchNow() const { return st_.stretchNow; }
    // The rectangle shown while resizing (a line's X1, Y1, X2, Y2).
    std::optional<QRect> liveRect() const { return st_.stretchNow ? st_.live : std::nullopt; }
    bool isLine() const { return st_.line; }
    static bool bIsControlSizeOK(double lNewLeft, double lNewTop, double lNewWidth, double lNewHeight,
                                 const CanvasScale& s);

private:
    // The gesture ends: the handles show again (with the coordinates in the
    // status line unless a refusal's text is to stay).
    void End(bool withText = true);
    bool locked() const { return host().controlsLocked && host().controlsLocked(); }
    struct State {
        bool stretchNow = false, line = false, keypadTextBox = false;
        int box = 0;
        int16_t slot = 0;
        QPointF boxOrigin;                               // the pressed box's corner, pixels
        int32_t l0 = 0, t0 = 0, w0 = 0, h0 = 0, x2 = 0, y2 = 0;  // twips
        std::optional<QRect> live;
    } st_;
};

} // namespace pw
