#pragma once
// The pointer: on the bare canvas the lasso (and the properties of a line or
// of the form on a right or Ctrl press); on a control its selection, the
// Shift-click into the multi-control selection, its properties, and moving
// it by a drag with its drop.
#include "designer/canvas/CanvasTool.h"

#include <QRect>
#include <optional>

namespace pw {

class PointerTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Press(const PointerEvent& e, const CanvasHit& hit) override;
    void Move(const PointerEvent& e) override;
    void Release(const PointerEvent& e) override;
    void Reset() override { st_ = State{}; }

    bool lassoActive() const { return st_.lassoActive; }
    std::optional<QRect> lasso() const;
    bool dragNow() const { return st_.dragNow; }
    bool dragging() const { return st_.dragging; }
    // Where the dragged control would land (terminal pixels).
    std::optional<QRect> dragOutline() const { return st_.dragging ? st_.outline : std::nullopt; }

private:
    struct Drop {
        int16_t x, y, w, h;
    };
    bool CanvasPress(const PointerEvent& e, int16_t line);
    bool ControlPress(int16_t slot, bool keypadTextBox, const PointerEvent& e);
    bool LassoMove(const PointerEvent& e);
    void LassoRelease();
    void ControlMove(const PointerEvent& e);
    void ControlRelease(const PointerEvent& e);
    Drop DropAt(double pointerTwipsX, double pointerTwipsY) const;

    enum class Mode { None, Lasso, Control, HardKeypad };
    struct State {
        Mode mode = Mode::None;
        bool lassoActive = false;
        int16_t lassoStartX = 0, lassoStartY = 0, lassoX = 0, lassoY = 0;
        bool dragNow = false, dragging = false, keypadTextBox = false, video = false;
        int16_t slot = 0;
        float mouseDownX = 0, mouseDownY = 0;  // twips from the element's corner
        std::optional<QRect> outline;
    } st_;
};

} // namespace pw
