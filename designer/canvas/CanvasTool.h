#pragma once
// The canvas tools' one interface, and what every tool and the canvas share:
// pointer events in terminal pixels, what the window offers the tools, the
// canvas's scale and its twips conversions, the handle boxes and the marks.
//
// The canvas (CanvasGestures) finds the element under the pointer where a
// gesture starts (CanvasHit), hands the press to the tool that its table
// names for that element, and forwards the moves and the release to that
// tool until the gesture ends. A tool keeps its own gesture state, writes
// the status texts and changes the form only through the form document's
// edit operations (designer/controls/FormEdits.h), the selection
// (designer/core/Selection.h) and the window state; what a check needs, it
// passes as arguments.
//
// While a control is dragged or resized the computations run in twips, as
// the canvas does: 15 twips to a screen pixel, one screen pixel to a
// terminal pixel, so the canvas is MaxWidth x 15 twips wide. Conversions
// round to the nearest integer, an exact half to the even neighbour;
// positions from the pointer are floored (Int).
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace pw {

// Button mask: 1 left, 2 right, 4 middle. Modifier mask: 1 Shift, 2 Ctrl,
// 4 Alt. For a move, the buttons held; for a press or release, the button.
struct PointerEvent {
    int button = 0;
    int shift = 0;
    double x = 0, y = 0;  // terminal pixels on the canvas
};

// What the gestures need of the window around them.
struct CanvasHost {
    std::function<bool()> snapToGrid;                 // the snap-to-grid setting
    std::function<bool()> controlsLocked;             // gbControlsLocked
    std::function<bool()> stickyTool;                 // the armed tool stays after a placement
    std::function<void()> setDefaultSelection;        // SetDefaultSelection: the pointer armed
    std::function<void()> showFormProps;              // the form properties dialog (modal)
    std::function<void(int16_t slot)> videoFrame;     // GetAndDisplayVideoDuration or hide the frame
    std::function<void()> dialogClosed;               // after a modal dialog (Form_Activate)
};

// The sizes and conversions of the canvas.
struct CanvasScale {
    int maxWidth = 320, maxHeight = 240;  // terminal pixels
    double scaleWidth() const { return maxWidth * 15.0; }    // twips
    double scaleHeight() const { return maxHeight * 15.0; }
    int16_t PixelsX(double twips) const;   // round(MaxWidth * v / ScaleWidth)
    int16_t PixelsY(double twips) const;
    int32_t TwipsX(double pixels) const;   // round(v * ScaleWidth / MaxWidth)
    int32_t TwipsY(double pixels) const;
    // The handle template box (97 by 103 twips) in terminal pixels.
    double boxWidth() const { return 97.0 * maxWidth / scaleWidth(); }
    double boxHeight() const { return 103.0 * maxHeight / scaleHeight(); }
};

// Rounds to the nearest integer, an exact half to the even neighbour.
long long RoundHalfEven(double v);

// The handle boxes of a slot: boxes 1 to 8 around a control (a keypad's
// around its text box), 9 and 10 on a line's end points; the others empty.
std::array<QRectF, 11> HandleBoxes(int16_t slot, const CanvasScale& scale);
// The marks of a multi-selection member (eight squares, two for a line).
std::vector<QRectF> MemberMarks(int16_t slot, const CanvasScale& scale);

// Control_DisplayProps: makes the control current with its handles, lists
// the fonts of its dialog and lets its handler show the dialog (modal).
void Control_DisplayProps(int16_t slot);

// The tooltip of a control pointed at without the left button: its name,
// followed by the file of an image, animation or video or the key of a
// function-key button (or the note that none is assigned), or by the group
// of a radio button; a hard keypad shows the name of the control that owns
// its record. Empty for no control.
QString ControlToolTip(int16_t slot);

// The element under the pointer where a gesture starts.
struct CanvasHit {
    enum class Kind {
        Handle,   // a handle box of the current control
        Control,  // a control's element (or a keypad's own text box)
        Line,     // a line, pressed with the left button while the pointer is armed
        Canvas,   // the bare canvas with the pointer armed, or any right or Ctrl press there
        Band,     // the bare canvas with a control type armed
    };
    static constexpr int kKinds = 5;
    Kind kind = Kind::Canvas;
    int16_t slot = 0;            // the control or line (the current control for a handle)
    bool keypadTextBox = false;  // the keypad's own text box was hit
    int box = 0;                 // the handle box, 1 to 10
};

// The coordinate texts under the toolbox ("Current X: 12").
struct CanvasStatus {
    QString currX = QStringLiteral("Current X: 0"), currY = QStringLiteral("Current Y: 0");
    void SetCurrentText(int16_t x, int16_t y);
};

// What every tool works with: owned by the canvas, shared by its tools.
struct ToolContext {
    const CanvasScale& scale;
    const CanvasHost& host;
    CanvasStatus& status;
};

// One tool of the canvas. The canvas hands it the press on an element its
// table names it for, then the moves and the release of that gesture.
class CanvasTool {
public:
    explicit CanvasTool(const ToolContext& context) : ctx_(context) {}
    virtual ~CanvasTool() = default;
    CanvasTool(const CanvasTool&) = delete;
    CanvasTool& operator=(const CanvasTool&) = delete;

    // A press on the element; true when the tool holds the pointer until
    // the release (false: the press was all, such as opening a dialog).
    virtual bool Press(const PointerEvent& e, const CanvasHit& hit) = 0;
    virtual void Move(const PointerEvent& e) = 0;
    virtual void Release(const PointerEvent& e) = 0;
    // A key given to the tool (the alignment toolbar's button keys); true
    // when it was the tool's.
    virtual bool Key(const QString& key) {
        (void)key;
        return false;
    }
    // Forgets the gesture (a form was read or reset, a press on the canvas).
    virtual void Reset() = 0;

protected:
    const CanvasScale& scale() const { return ctx_.scale; }
    const CanvasHost& host() const { return ctx_.host; }
    CanvasStatus& status() const { return ctx_.status; }

private:
    ToolContext ctx_;
};

} // namespace pw
