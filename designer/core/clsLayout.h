#pragma once
// Keeps a window's controls in place when the window is resized, by the
// anchor letters in each control's tag (L R T B, H V F, X Y W D, N clears).
// The window hands its controls in through LayoutControl, so the class
// knows nothing of the widget toolkit.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace pw {

// One control of the window as the layout sees it; positions in the
// container's coordinates, sizes in the same unit as the window's.
class LayoutControl {
public:
    virtual ~LayoutControl() = default;
    virtual QString tag() const = 0;
    virtual int32_t left() const = 0;
    virtual int32_t top() const = 0;
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // Proportional results arrive unrounded; the control stores them in its unit.
    virtual void setLeft(double v) = 0;
    virtual void setTop(double v) = 0;
    virtual void setWidth(double v) = 0;
    virtual void setHeight(double v) = 0;
};

// The window: its outer size and its controls in the window's order.
class LayoutWindow {
public:
    virtual ~LayoutWindow() = default;
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    virtual std::vector<LayoutControl*> controls() const = 0;
};

enum AnchorBits : int16_t {
    anchorLeft = 1, anchorRight = 2, anchorTop = 4, anchorBottom = 8,
    anchorPropLeft = 16, anchorPropTop = 32, anchorPropWidth = 64, anchorPropHeight = 128,
};

struct clsControl {
    int32_t lLeft = 0, lRightGap = 0, lTop = 0, lBottomGap = 0, lWidth = 0, lHeight = 0, lAnchor = 0;
    LayoutControl* ctl = nullptr;
};

class clsLayout {
public:
    // Records the window's size and every anchored control's geometry.
    void SetLayout(const LayoutWindow& frm);
    // Re-places the recorded controls for the window's present size (never
    // smaller than the size at SetLayout).
    void RedrawLayout();
    static int16_t ParseAnchorCodes(const QString& strTag);
    void AddLayoutControl(LayoutControl* ctl, int32_t lAnchor);
    static int32_t ZeroIfNegative(int32_t lValue) { return lValue < 0 ? 0 : lValue; }

    const std::vector<clsControl>& colControls() const { return colControls_; }

private:
    const LayoutWindow* frm_ = nullptr;
    std::vector<clsControl> colControls_;
    int32_t lFormWidth = 0;
    int32_t lFormHeight = 0;
};

} // namespace pw
