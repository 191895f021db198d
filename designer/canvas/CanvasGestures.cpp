#include "designer/canvas/CanvasGestures.h"

#include "designer/controls/ControlCommon.h"
#include "designer/controls/FormEdits.h"
#include "designer/core/DesignerTables.h"
#include "designer/core/modPlacement.h"
#include "designer/shared/ErrorReport.h"

#include <algorithm>
#include <cmath>

namespace pw {
namespace {

int16_t Int16(double v) { return CInt16(static_cast<long long>(std::floor(v))); }

QString Num(double v) { return QString::number(v); }

QString RectText(int l, int t, int w, int h) {
    return QStringLiteral("[L,T]=") + QString::number(l) + QLatin1Char(',') + QString::number(t) +
           QStringLiteral("; ") + QStringLiteral("[W,H]=") + QString::number(w) + QLatin1Char(',') +
           QString::number(h);
}

// "<who> - current control ControlID=... overlaps with another control, ..."
QString OverlapText(const QString& who, int id, const QString& name, int l, int t, int w, int h, int16_t other) {
    const ControlSlot& o = g().ControlArray[size_t(other)];
    return who + QStringLiteral(" - current control ControlID=") + QString::number(id) + QStringLiteral(" (") + name +
           QStringLiteral(") ") + RectText(l, t, w, h) + QStringLiteral(" overlaps with another control, ControlID=") +
           QString::number(o.iControlID) + QStringLiteral(" (") + o.strName + QStringLiteral(") ") +
           RectText(o.iLeft, o.iTop, o.iWidth, o.iHeight);
}

bool SlotUsed(int16_t slot) {
    return slot >= 1 && slot <= kMaxControlSlot && g().ControlArray[size_t(slot)].bInUse;
}

bool RightOrCtrl(const PointerEvent& e) { return (e.button & 2) || (e.shift & 2); }

// The element a gesture works on: a keypad's text box or the control's element.
const CanvasElement* GestureElement(int16_t slot, bool keypadTextBox) {
    const DesignerState& s = g();
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    if (c.ctlType == CTL_KEYPAD && keypadTextBox && s.KeyPadProps.IsDimensioned())
        return s.doc.Element(QStringLiteral("kbdTextTemplate"), s.KeyPadProps[c.iPropIndex].iTextBoxIndex);
    return c.ctlCanvas;
}

// The rectangle that represents a control for its handles and marks: a
// keypad's text box, else the slot's rectangle.
QRect FrameRect(int16_t slot) {
    const DesignerState& s = g();
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    if (c.ctlType == CTL_KEYPAD && s.KeyPadProps.IsDimensioned() && c.iPropIndex <= s.KeyPadProps.UBound()) {
        const TKeyPadProps& r = s.KeyPadProps[c.iPropIndex];
        return QRect(r.iTBLeft, r.iTBTop, r.iTBWidth, r.iTBHeight);
    }
    return QRect(c.iLeft, c.iTop, c.iWidth, c.iHeight);
}

// The snap of a move or a resize: the grid step, or 16 for a video when
// the grid snap is off; 0 for none.
int SnapStep(int16_t slot, const CanvasHost& host) {
    if (host.snapToGrid && host.snapToGrid()) return g().settings.giGridSize();
    if (SlotUsed(slot) && g().ControlArray[size_t(slot)].ctlType == CTL_VIDEO) return 16;
    return 0;
}

int16_t FloorTo(int16_t v, int step) {
    if (step < 1) return v;
    return CInt16(static_cast<long long>(std::floor(double(v) / step)) * step);
}

// The text of DisplaySizingHandles in the status line.
void WriteCoordinates(int16_t slot) {
    DesignerState& s = g();
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    auto n = [](int v) { return QString::number(v); };
    if (c.ctlType == CTL_LINE) {
        s.doc.lblDebug = QStringLiteral("Left,Top = [") + n(c.iLeft) + QLatin1Char(',') + n(c.iTop) +
                         QStringLiteral("]  Right,Bottom = [") + n(c.iWidth) + QLatin1Char(',') + n(c.iHeight) +
                         QLatin1Char(']');
    } else if (c.ctlType == CTL_KEYPAD && s.KeyPadProps.IsDimensioned()) {
        const TKeyPadProps& r = s.KeyPadProps[c.iPropIndex];
        s.doc.lblDebug = QStringLiteral("KEYPAD Left,Top = [") + n(c.iLeft) + QLatin1Char(',') + n(c.iTop) +
                         QStringLiteral("]  Width,Height = [") + n(c.iWidth) + QLatin1Char(',') + n(c.iHeight) +
                         QStringLiteral("], TEXTBOX Left,Top = [") + n(r.iTBLeft) + QLatin1Char(',') + n(r.iTBTop) +
                         QStringLiteral("]  Width,Height = [") + n(r.iTBWidth) + QLatin1Char(',') + n(r.iTBHeight) +
                         QLatin1Char(']');
    } else {
        s.doc.lblDebug = QStringLiteral("Left,Top = [") + n(c.iLeft) + QLatin1Char(',') + n(c.iTop) +
                         QStringLiteral("]  Width,Height = [") + n(c.iWidth) + QLatin1Char(',') + n(c.iHeight) +
                         QLatin1Char(']');
    }
}

// DisplaySizingHandles(slot).
void DisplaySizingHandles(int16_t slot) {
    DesignerState& s = g();
    if (!SlotUsed(slot)) return;
    WriteCoordinates(slot);
    s.sel.ShowHandles(slot);
}

} // namespace

long long RoundHalfEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

int16_t CanvasScale::PixelsX(double twips) const { return CInt16(RoundHalfEven(maxWidth * twips / scaleWidth())); }
int16_t CanvasScale::PixelsY(double twips) const { return CInt16(RoundHalfEven(maxHeight * twips / scaleHeight())); }
int32_t CanvasScale::TwipsX(double pixels) const { return int32_t(RoundHalfEven(pixels * scaleWidth() / maxWidth)); }
int32_t CanvasScale::TwipsY(double pixels) const {
    return int32_t(RoundHalfEven(pixels * scaleHeight() / maxHeight));
}

std::array<QRectF, 11> HandleBoxes(int16_t slot, const CanvasScale& scale) {
    std::array<QRectF, 11> out;
    if (!SlotUsed(slot)) return out;
    const ControlSlot& c = g().ControlArray[size_t(slot)];
    const double bw = scale.boxWidth(), bh = scale.boxHeight();
    if (c.ctlType == CTL_LINE) {
        out[9] = QRectF(c.iLeft - bw / 2, c.iTop - bh / 2, bw, bh);
        out[10] = QRectF(c.iWidth - bw / 2, c.iHeight - bh / 2, bw, bh);
        return out;
    }
    const QRect f = FrameRect(slot);
    const double L = f.x(), T = f.y(), W = f.width(), H = f.height();
    const double pos[9][2] = {{0, 0},
                              {L - bw + 1, T - bh},
                              {L + W - 1, T - bh},
                              {L - bw + 1, T + H},
                              {L + W - 1, T + H - 1},
                              {L + W / 2 - 1, T - bh},
                              {L + W / 2 - 1, T + H},
                              {L - bw + 1, T + H / 2 - 1},
                              {L + W - 1, T + H / 2 - 1}};
    for (int i = 1; i <= 8; ++i) out[size_t(i)] = QRectF(pos[i][0], pos[i][1], bw, bh);
    return out;
}

std::vector<QRectF> MemberMarks(int16_t slot, const CanvasScale& scale) {
    std::vector<QRectF> out;
    if (!SlotUsed(slot)) return out;
    const ControlSlot& c = g().ControlArray[size_t(slot)];
    const double sq = scale.boxWidth() - 1, t = scale.boxHeight() - 1;
    auto square = [&](double x, double y) {
        const double x0 = double(RoundHalfEven(x)), y0 = double(RoundHalfEven(y));
        const double x1 = double(RoundHalfEven(x + sq)), y1 = double(RoundHalfEven(y + t));
        out.emplace_back(x0, y0, x1 - x0, y1 - y0);
    };
    if (c.ctlType == CTL_LINE) {
        square(c.iLeft - sq / 2, c.iTop - t / 2);
        square(c.iWidth - sq / 2, c.iHeight - t / 2);
        return out;
    }
    const QRect f = FrameRect(slot);
    const double L = f.x(), T = f.y(), W = f.width(), H = f.height();
    square(L - sq + 1, T - t);
    square(L + W, T - t);
    square(L - sq + 1, T + H);
    square(L + W, T + H);
    square(L + W / 2 - 1, T - t);
    square(L + W / 2 - 1, T + H);
    square(L - sq + 1, T + H / 2 - 1);
    square(L + W, T + H / 2 - 1);
    return out;
}

void Control_DisplayProps(int16_t slot) {
    DesignerState& s = g();
    if (!SlotUsed(slot)) return;
    s.sel.SetCurrent(slot);
    s.sel.HideHandles();
    DisplaySizingHandles(slot);
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    // The dialog fills its cboFontName from the control's list (DialogFontNames).
    if (c.objHandler) c.objHandler->DisplayProps(c.iCanvasIndex);
}

QString ControlToolTip(int16_t slot) {
    if (!SlotUsed(slot)) return {};
    const DesignerState& s = g();
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    const size_t k = size_t(c.iPropIndex);
    auto withFile = [&](const QString& file, const char* none) {
        return c.strName + QStringLiteral(" (") + (file.isEmpty() ? QString::fromLatin1(none) : file) +
               QLatin1Char(')');
    };
    switch (c.ctlType) {
    case CTL_IMAGE: return withFile(s.ImageProps[k].strImageFile, "<no image file assigned>");
    case CTL_ANIMATION: return withFile(s.AnimationProps[k].strEETFile, "<no animation file assigned>");
    case CTL_VIDEO: return withFile(s.VideoProps[k].strVideoFile, "<no video file assigned>");
    case CTL_FNKEYBTN: return withFile(s.FnKeyBtnProps[k].strAssocFunctionKey, "<no function key assigned>");
    case CTL_RADIOBUTTON: return c.strName + QStringLiteral(" - Group# ") + QString::number(s.RadioButtonProps[k].iGroupNum);
    case CTL_HARDKEYPAD: {
        const int16_t owner = s.HardKeyPadProps[k].iControlIndex;
        return SlotUsed(owner) ? s.ControlArray[size_t(owner)].strName : c.strName;
    }
    default: return c.strName;
    }
}

// ---------------------------------------------------------------- placing

void PlacingTool::Press(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host) {
    DesignerState& st = g();
    startX_ = Int16(e.x);
    startY_ = Int16(e.y);
    if (host.snapToGrid && host.snapToGrid()) {
        startX_ = FloorTo(startX_, st.settings.giGridSize());
        startY_ = FloorTo(startY_, st.settings.giGridSize());
    } else if (st.giCurrControlIndex != 0 && st.glCurrCtlType == CTL_VIDEO) {
        startX_ = FloorTo(startX_, 16);
        startY_ = FloorTo(startY_, 16);
    }
    endX_ = endY_ = 0;
    if (startX_ >= 0 && startX_ <= s.maxWidth && startY_ >= 0 && startY_ <= s.maxHeight) {
        drawNow_ = true;
    } else {
        Beep();
        st.doc.lblDebug = QStringLiteral("Out of bounds!");
    }
}

void PlacingTool::Move(const PointerEvent& e, const CanvasScale& s) {
    auto clamp = [](double v, int hi) {
        if (v <= 0) return int16_t(0);
        if (v >= hi) return int16_t(hi);
        return Int16(v);
    };
    endX_ = clamp(e.x, s.maxWidth);
    endY_ = clamp(e.y, s.maxHeight);
    if (drawNow_ && (e.button & 1)) {
        g().doc.lblDebug = QStringLiteral("Left,Top=[") + Num(startX_) + QLatin1Char(',') + Num(startY_) +
                           QStringLiteral("] ") + QStringLiteral("Width,Height=[") + Num(std::abs(endX_ - startX_)) +
                           QLatin1Char(',') + Num(std::abs(endY_ - startY_)) + QLatin1Char(']');
    }
}

std::optional<QLine> PlacingTool::bandLine() const {
    if (!drawNow_ || (endX_ == 0 && endY_ == 0)) return std::nullopt;
    return QLine(startX_, startY_, endX_, endY_);
}

void PlacingTool::AdjustEndCoords(int16_t& x, int16_t& y, const CanvasHost&) const {
    const DesignerState& s = g();
    if (s.glCurrCtlType == CTL_LINE) return;
    const int step = s.settings.giGridSize();
    if (step < 1) return;
    const long long half = RoundHalfEven(step / 2.0);
    const bool video = s.giCurrControlIndex != 0 && s.glCurrCtlType == CTL_VIDEO;
    for (int16_t* v : {&x, &y}) {
        const int16_t before = *v;
        int16_t snapped = video ? FloorTo(before, 16) : FloorTo(before, step);
        if (before - snapped > half) snapped = CInt16(static_cast<long long>(snapped) + step);
        *v = snapped;
    }
}

void PlacingTool::Release(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host) {
    DesignerState& st = g();
    const QString word = st.doc.picCanvasTag.isEmpty() ? QStringLiteral("<default>") : st.doc.picCanvasTag;
    if (!drawNow_ || word == QLatin1String("<default>") || endX_ == 0) {
        drawNow_ = false;
        return;
    }
    drawNow_ = false;
    Move(PointerEvent{0, 0, e.x, e.y}, s);
    int16_t sx = startX_, sy = startY_, ex = endX_, ey = endY_;
    const bool line = st.glCurrCtlType == CTL_LINE;
    if (ex <= sx) std::swap(ex, sx);
    if (ey <= sy && !line) std::swap(ey, sy);
    if (host.snapToGrid && host.snapToGrid()) AdjustEndCoords(ex, ey, host);
    const bool isLineWord = word == QLatin1String("line");
    const int16_t w = isLineWord ? ex : CInt16(static_cast<long long>(ex) - sx);
    const int16_t h = isLineWord ? ey : CInt16(static_cast<long long>(ey) - sy);
    const int32_t t = st.glCurrCtlType;
    *this = PlacingTool{};
    if ((w < 15 || h < 10) && t != CTL_BOX && t != CTL_LINE && t != CTL_IMAGE && t != CTL_HARDKEYPAD) {
        Beep();
        st.doc.lblDebug = QStringLiteral("Control too small: Left,Top=[") + Num(sx) + QLatin1Char(',') + Num(sy) +
                          QStringLiteral("] ") + QStringLiteral("Width,Height=[") + Num(w) + QLatin1Char(',') +
                          Num(h) + QLatin1Char(']');
        return;
    }
    const int16_t ow = CInt16(static_cast<long long>(ex) - sx), oh = CInt16(static_cast<long long>(ey) - sy);
    // The control to be made has no slot yet: it is tested as a new control
    // of the armed type, whatever is selected.
    const int16_t other = NewControlOverlap(t, sx, sy, ow, oh);
    if (other > 0) {
        Beep();
        st.doc.lblDebug = OverlapText(QStringLiteral("picCanvas_MouseUp"), 0, QString(), sx, sy, ow, oh, other);
        return;
    }
    st.doc.lblDebug = QStringLiteral("Start X,Y=[") + Num(sx) + QLatin1Char(',') + Num(sy) +
                      QStringLiteral("] End X,Y=[") + Num(ex) + QLatin1Char(',') + Num(ey) + QLatin1Char(']');
    const int16_t slot = PlaceControl(word, sx, sy, w, h);
    if (slot > 0) DisplaySizingHandles(slot);
    if (!(host.stickyTool && host.stickyTool()) && host.setDefaultSelection) host.setDefaultSelection();
    st.sel.SetCurrent(slot);
}

// ---------------------------------------------------------------- pointer

void PointerTool::LassoPress(const PointerEvent& e) {
    lassoActive_ = true;
    lassoStartX_ = Int16(e.x);
    lassoStartY_ = Int16(e.y);
    lassoX_ = lassoY_ = 0;
}

std::optional<QRect> PointerTool::lasso() const {
    if (!lassoActive_ || (lassoX_ == 0 && lassoY_ == 0)) return std::nullopt;
    return QRect(QPoint(std::min(lassoStartX_, lassoX_), std::min(lassoStartY_, lassoY_)),
                 QPoint(std::max(lassoStartX_, lassoX_), std::max(lassoStartY_, lassoY_)));
}

bool PointerTool::LassoMove(const PointerEvent& e, const CanvasScale& s) {
    if (!lassoActive_) return false;
    DesignerState& st = g();
    auto clamp = [](double v, int hi) {
        if (v <= 0) return int16_t(0);
        if (v >= hi) return int16_t(hi);
        return Int16(v);
    };
    lassoX_ = clamp(e.x, s.maxWidth);
    lassoY_ = clamp(e.y, s.maxHeight);
    const int16_t left = std::min(lassoStartX_, lassoX_), top = std::min(lassoStartY_, lassoY_);
    const int16_t width = int16_t(std::abs(lassoX_ - lassoStartX_)), height = int16_t(std::abs(lassoY_ - lassoStartY_));
    st.doc.lblDebug = QStringLiteral("Left,Top=[") + Num(left) + QLatin1Char(',') + Num(top) + QStringLiteral("] ") +
                      QStringLiteral("Width,Height=[") + Num(width) + QLatin1Char(',') + Num(height) +
                      QLatin1Char(']');
    for (int16_t i = 1; i <= kMaxControlSlot; ++i) {
        if (!st.ControlArray[size_t(i)].bInUse) continue;
        int16_t slot = i;
        const bool inside = bControlInLassoRect(left, top, width, height, slot);
        if (inside && !st.sel.Contains(i)) st.sel.Add(i);
        else if (!inside && st.sel.Contains(i)) st.sel.Remove(i, true);
    }
    return st.sel.count() > 0;
}

bool PointerTool::LassoRelease() {
    if (!lassoActive_) return false;
    lassoActive_ = false;
    g().doc.lblDebug.clear();
    const bool moved = lassoY_ != 0;
    lassoX_ = lassoY_ = 0;
    if (!moved) return true;  // nothing more happens
    return g().sel.count() > 0;
}

void PointerTool::ControlPress(int16_t slot, bool keypadTextBox, const PointerEvent& e, const CanvasScale& s,
                               const CanvasHost& host) {
    DesignerState& st = g();
    st.sel.SetCurrent(slot);
    slot_ = slot;
    keypadTextBox_ = keypadTextBox;
    dragging_ = false;
    outline_.reset();
    if (!SlotUsed(slot)) return;
    if (host.videoFrame) host.videoFrame(slot);
    if ((e.button & 1) && (e.shift & 1)) {
        if (st.sel.Contains(slot)) st.sel.Remove(slot, false);
        else st.sel.Add(slot);
        return;
    }
    if (e.button & 1) {
        if (st.sel.count() > 0) return;
        st.sel.ClearMembers();
        if (host.controlsLocked && host.controlsLocked()) return;
        const CanvasElement* el = GestureElement(slot, keypadTextBox);
        if (!el) return;
        dragNow_ = true;
        mouseDownX_ = float((e.x - el->left) * s.scaleWidth() / s.maxWidth);
        mouseDownY_ = float((e.y - el->top) * s.scaleHeight() / s.maxHeight);
    }
}

PointerTool::Drop PointerTool::DropAt(double px, double py, const CanvasScale& s, const CanvasHost& host) const {
    const CanvasElement* el = GestureElement(slot_, keypadTextBox_);
    const double srcW = el ? el->width * s.scaleWidth() / s.maxWidth : 0;
    const double srcH = el ? el->height * s.scaleHeight() / s.maxHeight : 0;
    int16_t L = Int16(px - mouseDownX_), T = Int16(py - mouseDownY_);
    if (L < 0) L = 0;
    if (T < 0) T = 0;
    if (L + srcW > s.scaleWidth()) L = Int16(s.scaleWidth() - srcW);
    if (T + srcH > s.scaleHeight()) T = Int16(s.scaleHeight() - srcH);
    Drop d{s.PixelsX(L), s.PixelsY(T), s.PixelsX(srcW), s.PixelsY(srcH)};
    const int step = SnapStep(slot_, host);
    d.x = FloorTo(d.x, step);
    d.y = FloorTo(d.y, step);
    return d;
}

void PointerTool::ControlMove(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host) {
    if (!(e.button & 1) || !dragNow_ || !SlotUsed(slot_)) return;
    DesignerState& st = g();
    // There is no threshold: the first move with the button down drags.
    dragging_ = true;
    const double px = e.x * s.scaleWidth() / s.maxWidth, py = e.y * s.scaleHeight() / s.maxHeight;
    // Drag feedback: the position before the clamp, snapped.
    int16_t x = s.PixelsX(Int16(px - mouseDownX_)), y = s.PixelsY(Int16(py - mouseDownY_));
    const int step = SnapStep(slot_, host);
    x = FloorTo(x, step);
    y = FloorTo(y, step);
    if (st.doc.ControlAt(e.x, e.y) != 0) st.sel.HideHandles();
    st.doc.lblDebug = QStringLiteral("Left,Top = [") + Num(x) + QLatin1Char(',') + Num(y) + QLatin1Char(']');
    const Drop d = DropAt(px, py, s, host);
    outline_ = QRect(d.x, d.y, d.w, d.h);
}

void PointerTool::ControlRelease(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host) {
    DesignerState& st = g();
    const bool wasDragging = dragging_;
    dragNow_ = dragging_ = false;
    outline_.reset();
    if (!SlotUsed(slot_)) return;
    if (wasDragging) {
        const bool onCanvas = e.x >= 0 && e.y >= 0 && e.x <= s.maxWidth && e.y <= s.maxHeight;
        const int16_t target = onCanvas ? st.doc.ControlAt(e.x, e.y) : 0;
        const bool hardKeypad = target && st.ControlArray[size_t(target)].ctlType == CTL_HARDKEYPAD;
        if (onCanvas && !hardKeypad) {
            const bool canvas = target == 0;
            if (canvas && !keypadTextBox_) BringToFront(slot_);
            const double px = e.x * s.scaleWidth() / s.maxWidth, py = e.y * s.scaleHeight() / s.maxHeight;
            const Drop d = DropAt(px, py, s, host);
            const int16_t ov = bControlOverlap(slot_, keypadTextBox_, d.x, d.y, d.w, d.h);
            if (ov < 1) {
                if (canvas)
                    st.doc.lblDebug =
                        QStringLiteral("Left,Top = [") + Num(d.x) + QLatin1Char(',') + Num(d.y) + QLatin1Char(']');
                MoveControl(slot_, d.x, d.y, d.w, d.h, keypadTextBox_);
                DisplaySizingHandles(slot_);
            } else {
                Beep();
                const ControlSlot& me = st.ControlArray[size_t(slot_)];
                st.doc.lblDebug =
                    OverlapText(canvas ? QStringLiteral("picCanvas_DragDrop") : QStringLiteral("Control_DragDrop"),
                                me.iControlID, me.strName, d.x, d.y, d.w, d.h, ov);
            }
        }
    }
    // Control_MouseUp; the keypad's text box ends here.
    if (keypadTextBox_) {
        if (!wasDragging) {
            // Its Click: the keypad with the handles framing its text box.
            st.sel.SetCurrent(slot_);
            DisplaySizingHandles(slot_);
        }
        return;
    }
    st.sel.SetCurrent(slot_);
    if (host.videoFrame) host.videoFrame(slot_);
    if (!wasDragging) {
        // The element's Click: select (a hard keypad shows no handles).
        if (st.ControlArray[size_t(slot_)].ctlType == CTL_HARDKEYPAD) st.sel.HideHandles();
        else DisplaySizingHandles(slot_);
    }
}

// ---------------------------------------------------------------- lines

void LineTool::Press(int16_t slot, const PointerEvent& e) {
    const ControlSlot& c = g().ControlArray[size_t(slot)];
    DisplaySizingHandles(slot);
    slot_ = slot;
    dragNow_ = true;
    moved_ = false;
    mouseDownX_ = float(e.x);
    mouseDownY_ = float(e.y);
    x1_ = c.iLeft;
    y1_ = c.iTop;
    x2_ = c.iWidth;
    y2_ = c.iHeight;
}

void LineTool::Move(const PointerEvent& e, const CanvasScale& s) {
    DesignerState& st = g();
    if (!dragNow_ || !(e.button & 1) || st.glCurrCtlType != CTL_LINE || st.giCurrControlIndex == 0 ||
        !SlotUsed(slot_))
        return;
    st.sel.HideHandles();
    const ControlSlot& c = st.ControlArray[size_t(slot_)];
    const int16_t dx = Int16(e.x - mouseDownX_), dy = Int16(e.y - mouseDownY_);
    const int16_t x1 = CInt16(static_cast<long long>(c.iLeft) + dx), y1 = CInt16(static_cast<long long>(c.iTop) + dy);
    const int16_t x2 = CInt16(static_cast<long long>(c.iWidth) + dx),
                  y2 = CInt16(static_cast<long long>(c.iHeight) + dy);
    // The canvas is in terminal pixels here: the scale is MaxWidth wide.
    const int16_t px = CInt16(RoundHalfEven(double(s.maxWidth) * x1 / s.maxWidth));
    const int16_t py = CInt16(RoundHalfEven(double(s.maxHeight) * y1 / s.maxHeight));
    if (x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_) return;
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    moved_ = true;
    st.doc.lblDebug = QStringLiteral("Left,Top = [") + Num(px) + QLatin1Char(',') + Num(py) +
                      QStringLiteral("] Right,Bottom = [") + Num(x2) + QLatin1Char(',') + Num(y2) + QLatin1Char(']');
}

std::optional<QLine> LineTool::band() const {
    if (!dragNow_) return std::nullopt;
    return QLine(x1_, y1_, x2_, y2_);
}

void LineTool::Release() {
    if (!dragNow_) return;
    dragNow_ = false;
    if (!SlotUsed(slot_)) return;
    // UpdateControlInfo for a line: the band's end points are stored.
    if (moved_) MoveLineEnds(slot_, x1_, y1_, x2_, y2_);
    moved_ = false;
    DisplaySizingHandles(g().giCurrControlIndex);
}

// ---------------------------------------------------------------- handles

bool HandlesTool::bIsControlSizeOK(double l, double t, double w, double h, const CanvasScale& s) {
    return !(s.PixelsX(l) < 0 || s.PixelsY(t) < 0 || s.PixelsX(w) < 15 || s.PixelsY(h) < 10);
}

void HandlesTool::Press(int box, const PointerEvent& e, const CanvasScale& s, const CanvasHost& host) {
    DesignerState& st = g();
    if (!(e.button & 1) || (host.controlsLocked && host.controlsLocked())) return;
    const int16_t slot = st.giCurrControlIndex;
    if (!SlotUsed(slot) || box < 1 || box > 10) return;
    const ControlSlot& c = st.ControlArray[size_t(slot)];
    if (!c.objHandler || !c.objHandler->bVisible(slot, c.iPropIndex)) return;
    if (c.ctlType == CTL_IMAGE) {
        const int32_t f = st.ImageProps[c.iPropIndex].lScaleFlags;
        const bool scales = (f & 16384) != 0 || (uint32_t(f) & 0xFFFF8000u) != 0;
        if (!scales) return;  // "No scaling": the picture's own size
    }
    const std::array<QRectF, 11> boxes = HandleBoxes(slot, s);
    stretchNow_ = true;
    box_ = box;
    slot_ = slot;
    line_ = c.ctlType == CTL_LINE;
    keypadTextBox_ = c.ctlType == CTL_KEYPAD;
    boxOrigin_ = boxes[size_t(box)].topLeft();
    const QRect r = line_ ? QRect(c.iLeft, c.iTop, c.iWidth, c.iHeight) : FrameRect(slot);
    l0_ = s.TwipsX(r.x());
    t0_ = s.TwipsY(r.y());
    w0_ = s.TwipsX(r.width());
    h0_ = s.TwipsY(r.height());
    x2_ = w0_;
    y2_ = h0_;
    live_ = r;
}

void HandlesTool::End() {
    stretchNow_ = false;
    live_.reset();
    DisplaySizingHandles(slot_);
}

void HandlesTool::Move(const PointerEvent& e, const CanvasScale& s, const CanvasHost& host) {
    DesignerState& st = g();
    if (!stretchNow_ || (host.controlsLocked && host.controlsLocked()) || !(e.button & 1) || !SlotUsed(slot_)) return;
    st.sel.HideHandles();
    // The pointer inside the pressed box, in twips from its corner.
    const double X = (e.x - boxOrigin_.x()) * s.scaleWidth() / s.maxWidth;
    const double Y = (e.y - boxOrigin_.y()) * s.scaleHeight() / s.maxHeight;
    double L = l0_, T = t0_, W = w0_, H = h0_;
    if (line_) {
        if (box_ == 9) {
            L = l0_ + X;
            T = t0_ + Y;
            W = x2_;
            H = y2_;
        } else if (box_ == 10) {
            W = x2_ + X;
            H = y2_ + Y;
        }
    } else {
        switch (box_) {
        case 1: L += X, T += Y, W -= X, H -= Y; break;
        case 2: T += Y, W += X, H -= Y; break;
        case 3: L += X, W -= X, H += Y; break;
        case 4: W += X, H += Y; break;
        case 5: T += Y, H -= Y; break;
        case 6: H += Y; break;
        case 7: L += X, W -= X; break;
        case 8: W += X; break;
        default: return;
        }
    }
    const double l = double(RoundHalfEven(L)), t = double(RoundHalfEven(T));
    const double w = double(RoundHalfEven(W)), h = double(RoundHalfEven(H));
    if (!line_ && !bIsControlSizeOK(l, t, w, h, s)) return;  // ignored: the last accepted rectangle stays
    int16_t pl = s.PixelsX(l), pt = s.PixelsY(t), pw = s.PixelsX(w), ph = s.PixelsY(h);
    const int step = SnapStep(slot_, host);
    pl = FloorTo(pl, step);
    pt = FloorTo(pt, step);
    pw = FloorTo(pw, step);
    ph = FloorTo(ph, step);
    // The snapped rectangle keeps the minimum size too.
    if (!line_ && (pl < 0 || pt < 0 || pw < 15 || ph < 10)) return;
    const int16_t ov = bControlOverlap(slot_, keypadTextBox_, pl, pt, pw, ph);
    if (ov > 0) {
        Beep();
        const ControlSlot& me = st.ControlArray[size_t(slot_)];
        st.doc.lblDebug =
            OverlapText(QStringLiteral("picSizingBox_MouseMove"), me.iControlID, me.strName, pl, pt, pw, ph, ov);
        const QString kept = st.doc.lblDebug;
        End();
        st.doc.lblDebug = kept;
        return;
    }
    live_ = QRect(pl, pt, pw, ph);
}

void HandlesTool::Release(const CanvasScale& s, const CanvasHost& host) {
    if (!stretchNow_ || (host.controlsLocked && host.controlsLocked()) || !SlotUsed(slot_) || !live_) {
        stretchNow_ = false;
        live_.reset();
        return;
    }
    int16_t l = int16_t(live_->x()), t = int16_t(live_->y()), w = int16_t(live_->width()),
            h = int16_t(live_->height());
    const int16_t ov = bControlOverlap(slot_, keypadTextBox_, l, t, w, h);
    if (ov > 0) {
        Beep();
        End();
        return;
    }
    if (line_) {
        MoveLineEnds(slot_, l, t, w, h);
    } else {
        if (l + w > s.maxWidth) w = CInt16(static_cast<long long>(s.maxWidth) - l);
        if (t + h > s.maxHeight) h = CInt16(static_cast<long long>(s.maxHeight) - t);
        ResizeControl(slot_, l, t, w, h, keypadTextBox_);
    }
    End();
}

// ---------------------------------------------------------------- routing

void CanvasGestures::Reset() {
    placing_.Reset();
    pointer_.Reset();
    line_.Reset();
    handles_.Reset();
    owner_ = Owner::None;
    pressedSlot_ = 0;
    pressedTextBox_ = false;
    toolTip_.clear();
}

void CanvasGestures::SetCurrentText(int16_t x, int16_t y) {
    currX_ = QStringLiteral("Current X: ") + Num(x);
    currY_ = QStringLiteral("Current Y: ") + Num(y);
}

void CanvasGestures::Press(const PointerEvent& e) {
    DesignerState& st = g();
    if (owner_ != Owner::None) return;
    // The handle boxes lie over everything else on the canvas.
    if (st.sel.handlesShown() && SlotUsed(st.giCurrControlIndex)) {
        const std::array<QRectF, 11> boxes = HandleBoxes(st.giCurrControlIndex, scale);
        const bool line = st.ControlArray[size_t(st.giCurrControlIndex)].ctlType == CTL_LINE;
        for (int b = line ? 9 : 1; b <= (line ? 10 : 8); ++b) {
            if (!boxes[size_t(b)].contains(e.x, e.y)) continue;
            owner_ = Owner::Handle;
            handles_.Press(b, e, scale, host_);
            return;
        }
    }
    bool textBox = false;
    const int16_t slot = st.doc.ControlAt(e.x, e.y, &textBox);
    if (slot == 0) {
        owner_ = Owner::Canvas;
        CanvasPress(e);
        return;
    }
    const int32_t type = st.ControlArray[size_t(slot)].ctlType;
    if (type == CTL_HARDKEYPAD) {
        // Only its properties; its Click selects it without handles.
        if (RightOrCtrl(e)) {
            Control_DisplayProps(slot);
            if (host_.dialogClosed) host_.dialogClosed();
            return;
        }
        owner_ = Owner::Control;
        pressedSlot_ = slot;
        return;
    }
    PointerEvent ev = e;
    if (type == CTL_VIDEO) {
        st.sel.SetCurrent(slot);
        DisplaySizingHandles(slot);
        if (!RightOrCtrl(e)) ev.button = 1;  // handed on as a left press
    }
    if (RightOrCtrl(ev)) {
        Control_DisplayProps(slot);
        if (host_.dialogClosed) host_.dialogClosed();
        return;
    }
    owner_ = Owner::Control;
    pressedSlot_ = slot;
    pressedTextBox_ = textBox;
    pointer_.ControlPress(slot, textBox, ev, scale, host_);
}

void CanvasGestures::Move(const PointerEvent& e) {
    DesignerState& st = g();
    switch (owner_) {
    case Owner::Handle: handles_.Move(e, scale, host_); return;
    case Owner::Control: {
        SetCurrentText(Int16(e.x), Int16(e.y));
        PointerEvent ev = e;
        if (SlotUsed(pressedSlot_) && st.ControlArray[size_t(pressedSlot_)].ctlType == CTL_VIDEO)
            ev.button = ((e.button & 1) || pointer_.dragNow()) ? 1 : ((e.button & 2) ? 2 : 0);
        pointer_.ControlMove(ev, scale, host_);
        return;
    }
    case Owner::Canvas: CanvasMove(e); return;
    case Owner::None:
        SetCurrentText(std::clamp<int16_t>(Int16(e.x), 0, int16_t(scale.maxWidth)),
                       std::clamp<int16_t>(Int16(e.y), 0, int16_t(scale.maxHeight)));
        if (!(e.button & 1)) toolTip_ = ControlToolTip(st.doc.ControlAt(e.x, e.y));
        return;
    }
}

void CanvasGestures::Release(const PointerEvent& e) {
    const Owner owner = owner_;
    owner_ = Owner::None;
    switch (owner) {
    case Owner::Handle: handles_.Release(scale, host_); break;
    case Owner::Control:
        if (SlotUsed(pressedSlot_) && g().ControlArray[size_t(pressedSlot_)].ctlType == CTL_HARDKEYPAD) {
            g().sel.SetCurrent(pressedSlot_);
            g().sel.HideHandles();
        } else {
            pointer_.ControlRelease(e, scale, host_);
        }
        break;
    case Owner::Canvas: CanvasRelease(e); break;
    case Owner::None: break;
    }
    pressedSlot_ = 0;
    pressedTextBox_ = false;
}

void CanvasGestures::CanvasPress(const PointerEvent& e) {
    DesignerState& st = g();
    handles_.Reset();
    pointer_.Reset();
    st.doc.lblDebug.clear();
    st.sel.HideHandles();
    st.sel.ClearMembers();
    if (RightOrCtrl(e)) {
        owner_ = Owner::None;
        placing_.Reset();
        const int16_t slot = st.doc.LineAt(Int16(e.x), Int16(e.y));
        if (slot) st.glCurrCtlType = CTL_LINE;
        st.sel.SetCurrent(slot);
        if (slot) Control_DisplayProps(slot);
        else if (host_.showFormProps) host_.showFormProps();
        if (host_.dialogClosed) host_.dialogClosed();
        return;
    }
    const QString word = st.doc.picCanvasTag.isEmpty() ? QStringLiteral("<default>") : st.doc.picCanvasTag;
    if ((e.button & 1) && word == QLatin1String("<default>")) {
        placing_.Reset();
        const int16_t slot = st.doc.LineAt(Int16(e.x), Int16(e.y));
        if (slot) st.glCurrCtlType = CTL_LINE;
        st.sel.SetCurrent(slot);
        if (slot == 0) pointer_.LassoPress(e);
        else line_.Press(slot, e);
        return;
    }
    placing_.Press(e, scale, host_);
}

void CanvasGestures::CanvasMove(const PointerEvent& e) {
    DesignerState& st = g();
    if (pointer_.lassoActive()) {
        currX_ = QStringLiteral("Current X: ") + Num(e.x);
        currY_ = QStringLiteral("Current Y: ") + Num(e.y);
        if (pointer_.LassoMove(e, scale)) return;
    }
    placing_.Move(e, scale);
    // Band end, as the status labels show it.
    const int16_t x = e.x <= 0 ? 0 : (e.x >= scale.maxWidth ? int16_t(scale.maxWidth) : Int16(e.x));
    const int16_t y = e.y <= 0 ? 0 : (e.y >= scale.maxHeight ? int16_t(scale.maxHeight) : Int16(e.y));
    SetCurrentText(x, y);
    if (st.glCurrCtlType == CTL_LINE && st.giCurrControlIndex != 0 && line_.dragNow() && (e.button & 1))
        line_.Move(e, scale);
}

void CanvasGestures::CanvasRelease(const PointerEvent& e) {
    DesignerState& st = g();
    if (pointer_.lassoActive()) {
        if (pointer_.LassoRelease()) return;
    }
    if (st.glCurrCtlType == CTL_LINE && line_.dragNow()) {
        line_.Release();
        return;
    }
    line_.Reset();
    placing_.Release(e, scale, host_);
}

void CanvasGestures::ToolbarClick(const QString& key) { AlignControls(key); }

} // namespace pw
