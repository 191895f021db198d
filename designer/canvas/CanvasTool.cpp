/*
 * Supplies the arithmetic and texts the canvas tools share: conversion between twips and terminal
 * pixels, snapping, handle and mark geometry, status lines and tooltips. Much of it starts from a
 * slot number and reads that control's record in the global state g(). Some functions test the
 * slot with SlotUsed first, while others index straight away and need a valid slot from their
 * caller. HandleBoxes and MemberMarks both take their rectangle from FrameRect, so a keypad's
 * handles and marks surround its text box.
 */
#include "designer/canvas/CanvasTool.h"

#include "designer/canvas/CanvasToolSupport.h"
#include "designer/controls/ControlCommon.h"
#include "designer/core/DesignerTables.h"

#include <cmath>

namespace pw {
namespace canvastools {

// Floors instead of cutting off the fraction, so -0.5 becomes -1 and positions left of or above
// the canvas do not collapse onto 0.
int16_t Int16(double v) { return CInt16(static_cast<long long>(std::floor(v))); }

QString Num(double v) { return QString::number(v); }

// Both limits are tested before the conversion, so Int16 sees only values between 0 and hi. With
// hi = 319, 12.9 gives 12, 400 gives 319 and -3 gives 0. hi itself must fit in 16 bits.
int16_t Clamped(double v, int hi) {
    if (v <= 0) return 0;
    if (v >= hi) return int16_t(hi);
    return Int16(v);
}

QString RectText(int l, int t, int w, int h) {
    return QStringLiteral("[L,T]=") + QString::number(l) + QLatin1Char(',') + QString::number(t) +
           QStringLiteral("; ") + QStringLiteral("[W,H]=") + QString::number(w) + QLatin1Char(',') +
           QString::number(h);
}

// "<who> - current control ControlID=... overlaps with another control, ..."
QString OverlapText(const QString& who, int id, const QString& name, int l, int t, int w, int h, int16_t other) {
    // The index is not tested here, so other must be a valid slot.
    const ControlSlot& o = g().ControlArray[size_t(other)];
    return who + QStringLiteral(" - current control ControlID=") + QString::number(id) + QStringLiteral(" (") + name +
           QStringLiteral(") ") + RectText(l, t, w, h) + QStringLiteral(" overlaps with another control, ControlID=") +
           QString::number(o.iControlID) + QStringLiteral(" (") + o.strName + QStringLiteral(") ") +
           RectText(o.iLeft, o.iTop, o.iWidth, o.iHeight);
}

// Slots count from 1, so 0 can stand for no control. The range is tested before the array is read.
bool SlotUsed(int16_t slot) {
    return slot >= 1 && slot <= kMaxControlSlot && g().ControlArray[size_t(slot)].bInUse;
}

bool RightOrCtrl(const PointerEvent& e) { return (e.button & 2) || (e.shift & 2); }

void SetStatusText(const QString& text) { g().win.SetDebugText(text); }

QString ArmedWord() {
    const QString& tag = g().win.picCanvasTag();
    return tag.isEmpty() ? QStringLiteral("<default>") : tag;
}

// Returns the text box's element only for a keypad whose text box was hit; otherwise the control's
// own element. The slot must be valid.
const CanvasElement* GestureElement(int16_t slot, bool keypadTextBox) {
    const DesignerState& s = g();
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    if (c.ctlType == CTL_KEYPAD && keypadTextBox && s.KeyPadProps.IsDimensioned())
        return s.doc.Element(QStringLiteral("kbdTextTemplate"), s.KeyPadProps[c.iPropIndex].iTextBoxIndex);
    return c.ctlCanvas;
}

// Lines are handled before this is called in HandleBoxes and MemberMarks, because their width and
// height fields hold an end point and would give a false rectangle.
QRect FrameRect(int16_t slot) {
    const DesignerState& s = g();
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    if (c.ctlType == CTL_KEYPAD && s.KeyPadProps.IsDimensioned() && c.iPropIndex <= s.KeyPadProps.UBound()) {
        const TKeyPadProps& r = s.KeyPadProps[c.iPropIndex];
        return QRect(r.iTBLeft, r.iTBTop, r.iTBWidth, r.iTBHeight);
    }
    return QRect(c.iLeft, c.iTop, c.iWidth, c.iHeight);
}

int SnapStep(int16_t slot, const CanvasHost& host) {
    // The callback is tested first because calling an empty std::function throws. The grid setting
    // wins over the fixed step of 16 that a video keeps even with snapping off; 0 means no
    // snapping, and FloorTo then returns its value unchanged.
    if (host.snapToGrid && host.snapToGrid()) return g().settings.giGridSize();
    if (SlotUsed(slot) && g().ControlArray[size_t(slot)].ctlType == CTL_VIDEO) return 16;
    return 0;
}

int16_t FloorTo(int16_t v, int step) {
    if (step < 1) return v;
    // Dividing as double and flooring moves negative values down as well: with step 16, 37 gives
    // 32 and -5 gives -16, where integer division would give 0.
    return CInt16(static_cast<long long>(std::floor(double(v) / step)) * step);
}

void WriteCoordinates(int16_t slot) {
    const DesignerState& s = g();
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    auto n = [](int v) { return QString::number(v); };
    // A line keeps its second end point in the width and height fields, hence the different label.
    if (c.ctlType == CTL_LINE) {
        SetStatusText(QStringLiteral("Left,Top = [") + n(c.iLeft) + QLatin1Char(',') + n(c.iTop) +
                      QStringLiteral("]  Right,Bottom = [") + n(c.iWidth) + QLatin1Char(',') + n(c.iHeight) +
                      QLatin1Char(']'));
    } else if (c.ctlType == CTL_KEYPAD && s.KeyPadProps.IsDimensioned()) {
        const TKeyPadProps& r = s.KeyPadProps[c.iPropIndex];
        SetStatusText(QStringLiteral("KEYPAD Left,Top = [") + n(c.iLeft) + QLatin1Char(',') + n(c.iTop) +
                      QStringLiteral("]  Width,Height = [") + n(c.iWidth) + QLatin1Char(',') + n(c.iHeight) +
                      QStringLiteral("], TEXTBOX Left,Top = [") + n(r.iTBLeft) + QLatin1Char(',') + n(r.iTBTop) +
                      QStringLiteral("]  Width,Height = [") + n(r.iTBWidth) + QLatin1Char(',') + n(r.iTBHeight) +
                      QLatin1Char(']'));
    } else {
        SetStatusText(QStringLiteral("Left,Top = [") + n(c.iLeft) + QLatin1Char(',') + n(c.iTop) +
                      QStringLiteral("]  Width,Height = [") + n(c.iWidth) + QLatin1Char(',') + n(c.iHeight) +
                      QLatin1Char(']'));
    }
}

void DisplaySizingHandles(int16_t slot, bool withText) {
    if (!SlotUsed(slot)) return;
    if (withText) WriteCoordinates(slot);
    g().sel.ShowHandles(slot);
}

} // namespace canvastools

using namespace canvastools;

// nearbyint follows the floating-point rounding mode, which by default sends halves to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
long long RoundHalfEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

// In effect a division by 15, whatever the canvas size: 37 twips on a canvas 320 wide are 320 * 37
// / 4800 = 2.47, so 2 pixels. The size must not be zero.
int16_t CanvasScale::PixelsX(double twips) const { return CInt16(RoundHalfEven(maxWidth * twips / scaleWidth())); }
int16_t CanvasScale::PixelsY(double twips) const { return CInt16(RoundHalfEven(maxHeight * twips / scaleHeight())); }
int32_t CanvasScale::TwipsX(double pixels) const { return int32_t(RoundHalfEven(pixels * scaleWidth() / maxWidth)); }
int32_t CanvasScale::TwipsY(double pixels) const {
    return int32_t(RoundHalfEven(pixels * scaleHeight() / maxHeight));
}

// The array index is the handle's number, so entry 0 stays empty. An unused slot gives empty boxes
// throughout.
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
    // Row 0 is a filler that lets the row match the handle number. Rows 1 to 4 are the corners top
    // left, top right, bottom left and bottom right; 5 to 8 are the middles of the top, bottom,
    // left and right sides. A control at 100,50 sized 80 by 40 has box 6 at 139,90.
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
        // Both edges are rounded, not the size, so every mark lies on whole pixels but its width
        // can vary by one: with sq = 5.47, x = 10 covers 10 to 15 and x = 10.4 covers 10 to 16.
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
    const DesignerState& s = g();
    if (!SlotUsed(slot)) return;
    Selection& sel = g().sel;
    // The control is made current and its handles are redrawn before the handler is called,
    // because the dialog is modal and the selection should already show behind it.
    sel.SetCurrent(slot);
    sel.HideHandles();
    DisplaySizingHandles(slot);
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    // The dialog fills its cboFontName from the control's list (DialogFontNames).
    if (c.objHandler) c.objHandler->DisplayProps(c.iCanvasIndex);
}

QString ControlToolTip(int16_t slot) {
    if (!SlotUsed(slot)) return {};
    const DesignerState& s = g();
    const ControlSlot& c = s.ControlArray[size_t(slot)];
    // The index belongs to the property array of the control's own type, so it may be used only
    // inside the matching case.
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
        // The owner is a slot number of its own and is tested before use; if that slot is not in
        // use, the keypad's own name is shown.
        const int16_t owner = s.HardKeyPadProps[k].iControlIndex;
        return SlotUsed(owner) ? s.ControlArray[size_t(owner)].strName : c.strName;
    }
    default: return c.strName;
    }
}

void CanvasStatus::SetCurrentText(int16_t x, int16_t y) {
    currX = QStringLiteral("Current X: ") + Num(x);
    currY = QStringLiteral("Current Y: ") + Num(y);
}

} // namespace pw
