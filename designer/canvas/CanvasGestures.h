#pragma once
// The design canvas's gestures without a widget: the canvas finds the
// element under the pointer where a press starts, hands the press to the
// tool its table names for that element, and forwards the moves and the
// release to that tool until the gesture ends (designer/canvas/CanvasTool.h).
//
//   handle box of the current control      HandlesTool   (sizing)
//   a control's element                    PointerTool   (select, Shift-click, properties, move)
//   a line, left press, pointer armed      LineTool      (move the line)
//   bare canvas, pointer armed or right    PointerTool   (lasso; properties of a line or the form)
//   bare canvas, a control type armed      PlacingTool   (the band, then the new control)
//
// The alignment toolbar's keys go to the AlignmentTool. The canvas widget
// translates its mouse events and paints the band, the lasso, the drag
// outline and the handles from the state the tools expose.
#include "designer/canvas/AlignmentTool.h"
#include "designer/canvas/CanvasTool.h"
#include "designer/canvas/HandlesTool.h"
#include "designer/canvas/LineTool.h"
#include "designer/canvas/PlacingTool.h"
#include "designer/canvas/PointerTool.h"

#include <QString>
#include <array>

namespace pw {

class CanvasGestures {
public:
    explicit CanvasGestures(CanvasHost host);
    CanvasGestures(const CanvasGestures&) = delete;
    CanvasGestures& operator=(const CanvasGestures&) = delete;

    CanvasScale scale;

    void Press(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Release(const PointerEvent& e);
    // Toolbar1_ButtonClick.
    void ToolbarClick(const QString& key);
    // The element under the pointer for a press there.
    CanvasHit HitAt(const PointerEvent& e) const;

    const PlacingTool& placing() const { return placing_; }
    const PointerTool& pointer() const { return pointer_; }
    const LineTool& line() const { return line_; }
    const HandlesTool& handles() const { return handles_; }
    const QString& currX() const { return status_.currX; }
    const QString& currY() const { return status_.currY; }
    // The tooltip of the control under the pointer (ControlToolTip), kept
    // while the left button is down.
    const QString& toolTip() const { return toolTip_; }
    // A gesture holds the pointer between its press and its release.
    bool busy() const { return owner_ != nullptr; }
    void Reset();

private:
    const CanvasHost host_;
    CanvasStatus status_;
    PlacingTool placing_;
    PointerTool pointer_;
    LineTool line_;
    HandlesTool handles_;
    AlignmentTool align_;
    // The tool for each kind of element a press starts on.
    std::array<CanvasTool*, CanvasHit::kKinds> route_{};
    CanvasTool* owner_ = nullptr;  // the tool holding the pointer
    QString toolTip_;
};

} // namespace pw
