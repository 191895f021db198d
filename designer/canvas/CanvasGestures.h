#pragma once
// The mouse gestures of the design canvas, without a widget: placing a
// control by its band, the lasso, selecting and moving controls, dragging
// lines, the sizing handles, the alignment toolbar and the road into a
// property dialog. Each tool takes pointer events {button, modifiers, x, y}
// in terminal pixels, keeps its gesture state, writes the status texts and
// changes the form only through the form document's edit operations
// (designer/controls/FormEdits.h). The canvas widget translates its mouse
// events and paints the band, the drag outline and the handles from the
// state the tools expose.
//
// While a control is dragged or resized the computations run in twips, as
// the canvas does: 15 twips to a screen pixel, one screen pixel to a
// terminal pixel, so the canvas is MaxWidth x 15 twips wide. Conversions
// round to the nearest integer, an exact half to the even neighbour;
// positions from the pointer are floored (Int).
#include <QLine>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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
    std::function<bool()> snapToGrid;                 // mnuSnapToGrid checked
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

// ---------------------------------------------------------------- tools

// Placing a control with the band, and AdjustEndCoords.
class PlacingTool {
public:
    void Press(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host);
    void Move(const PointerEvent& e, const CanvasScale& s);
    void Release(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host);
    void AdjustEndCoords(int16_t& x, int16_t& y, const CanvasHost& host) const;
    bool drawing() const { return drawNow_; }
    // The band as it is drawn: from the start to the end corner (none while
    // not placing or before the first move).
    std::optional<QLine> bandLine() const;
    void Reset() { *this = PlacingTool{}; }

private:
    bool drawNow_ = false;
    int16_t startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0;
};

// The pointer on the canvas and on controls: lasso, selection, Shift-click,
// drag-moving with its drop.
class PointerTool {
public:
    // The lasso on the empty canvas.
    void LassoPress(const PointerEvent& e);
    // True when the event was the lasso's and the selection is not empty.
    bool LassoMove(const PointerEvent& e, const CanvasScale& s);
    // True when the release ended the lasso with a selection.
    bool LassoRelease();
    bool lassoActive() const { return lassoActive_; }
    std::optional<QRect> lasso() const;

    // Control_MouseDown / Control_MouseMove / Control_MouseUp and the drop.
    void ControlPress(int16_t slot, bool keypadTextBox, const PointerEvent& e, const CanvasScale& s,
                      const CanvasHost& host);
    void ControlMove(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host);
    void ControlRelease(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host);
    bool dragNow() const { return dragNow_; }
    bool dragging() const { return dragging_; }
    // Where the dragged control would land (terminal pixels).
    std::optional<QRect> dragOutline() const { return dragging_ ? outline_ : std::nullopt; }
    void Reset() { *this = PointerTool{}; }

private:
    struct Drop {
        int16_t x, y, w, h;
    };
    Drop DropAt(double pointerTwipsX, double pointerTwipsY, const CanvasScale& s, const CanvasHost& host) const;
    int16_t SourceSlot() const { return slot_; }

    bool lassoActive_ = false;
    int16_t lassoStartX_ = 0, lassoStartY_ = 0, lassoX_ = 0, lassoY_ = 0;

    bool dragNow_ = false, dragging_ = false, keypadTextBox_ = false;
    int16_t slot_ = 0;
    float mouseDownX_ = 0, mouseDownY_ = 0;  // twips from the element's corner
    std::optional<QRect> outline_;
};

// Dragging a line by the canvas (GetLineControl, DragLineControl).
class LineTool {
public:
    void Press(int16_t slot, const PointerEvent& e);
    void Move(const PointerEvent& e, const CanvasScale& s);
    void Release();
    bool dragNow() const { return dragNow_; }
    // The band now on the canvas: X1, Y1, X2, Y2.
    std::optional<QLine> band() const;
    void Reset() { *this = LineTool{}; }

private:
    bool dragNow_ = false, moved_ = false;
    int16_t slot_ = 0;
    float mouseDownX_ = 0, mouseDownY_ = 0;
    int16_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

// The sizing handles' resize gesture.
class HandlesTool {
public:
    // picSizingBox_MouseDown on box 1..10 of the current control.
    void Press(int box, const PointerEvent& e, const CanvasScale& s, const CanvasHost& host);
    void Move(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host);
    void Release(const CanvasScale& s, const CanvasHost& host);
    bool stretchNow() const { return stretchNow_; }
    // The rectangle shown while resizing (a line's X1, Y1, X2, Y2).
    std::optional<QRect> liveRect() const { return stretchNow_ ? live_ : std::nullopt; }
    bool isLine() const { return line_; }
    static bool bIsControlSizeOK(double lNewLeft, double lNewTop, double lNewWidth, double lNewHeight,
                                 const CanvasScale& s);
    void Reset() { *this = HandlesTool{}; }

private:
    void End();
    bool stretchNow_ = false, line_ = false, keypadTextBox_ = false;
    int box_ = 0;
    int16_t slot_ = 0;
    QPointF boxOrigin_;                   // the pressed box's corner, pixels
    int32_t l0_ = 0, t0_ = 0, w0_ = 0, h0_ = 0, x2_ = 0, y2_ = 0;  // twips
    std::optional<QRect> live_;
};

// The canvas's gestures together: routes each event to the tool that owns
// it, as the canvas, the elements and the handle boxes route theirs.
class CanvasGestures {
public:
    explicit CanvasGestures(CanvasHost host) : host_(std::move(host)) {}
    CanvasScale scale;

    void Press(const PointerEvent& e);
    void Move(const PointerEvent& e);
    void Release(const PointerEvent& e);
    // Toolbar1_ButtonClick.
    void ToolbarClick(const QString& key);

    const PlacingTool& placing() const { return placing_; }
    const PointerTool& pointer() const { return pointer_; }
    const LineTool& line() const { return line_; }
    const HandlesTool& handles() const { return handles_; }
    const QString& currX() const { return currX_; }
    const QString& currY() const { return currY_; }
    // The tooltip of the control under the pointer (ControlToolTip), kept
    // while the left button is down.
    const QString& toolTip() const { return toolTip_; }
    // A gesture holds the pointer between its press and its release.
    bool busy() const { return owner_ != Owner::None; }
    void Reset();

private:
    enum class Owner { None, Canvas, Control, Handle };
    void CanvasPress(const PointerEvent& e);
    void CanvasMove(const PointerEvent& e);
    void CanvasRelease(const PointerEvent& e);
    void SetCurrentText(int16_t x, int16_t y);

    CanvasHost host_;
    PlacingTool placing_;
    PointerTool pointer_;
    LineTool line_;
    HandlesTool handles_;
    Owner owner_ = Owner::None;
    int16_t pressedSlot_ = 0;
    bool pressedTextBox_ = false;
    QString currX_ = QStringLiteral("Current X: 0"), currY_ = QStringLiteral("Current Y: 0");
    QString toolTip_;
};

} // namespace pw
