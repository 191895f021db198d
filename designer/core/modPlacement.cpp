/*
 * Decides whether a control may be created or lie at a place, and which controls a lasso touches.
 * Overlap queries place the keypad's text box in ControlArray as a temporary slot, scan the slots
 * in OverlapIn and free the slot again on return. That scan compares rectangles with
 * bRectsIntersect, while the lasso test combines corner checks with edge crossings. In all these
 * tests touching borders do not count. ControlArray is shared state, so a query changes it briefly
 * although it only returns an answer.
 */
#include "designer/core/modPlacement.h"

#include "designer/shared/ErrorReport.h"
#include "platform/MessageService.h"

#include <algorithm>

namespace pw {
namespace {
int gBeeps = 0;

// These types are exempt both ways: they are not tested for overlap themselves, and OverlapIn
// skips them as obstacles.
bool IsFreelyPlaced(int32_t t) {
    return t == CTL_BOX || t == CTL_LINE || t == CTL_GROUPBOX || t == CTL_HARDKEYPAD;
}

// Converts position and size to edges: left 10 and width 100 give right 110. Lines must be
// filtered out first, because their four values are end points, not a position and a size.
RECTL SlotRect(const ControlSlot& c) {
    return RECTL{c.iLeft, c.iTop, CInt16(static_cast<long long>(c.iLeft) + c.iWidth),
                 CInt16(static_cast<long long>(c.iTop) + c.iHeight)};
}

QString RectText(int l, int t, int w, int h) {
    return QStringLiteral("[L,T]=") + QString::number(l) + QLatin1Char(',') + QString::number(t) +
           QStringLiteral("; ") + QStringLiteral("[W,H]=") + QString::number(w) + QLatin1Char(',') +
           QString::number(h);
}

// Calls through objHandler without a check, so callers test it for null first.
bool HandlerSaysVisible(const ControlSlot& c, int slot) { return c.objHandler->bVisible(slot, c.iPropIndex); }

// The keypad's text box as a temporary slot for one overlap test; freed on
// every way out.
class KeypadTextBoxSlot {
public:
    // Takes the first keypad and the first free slot above it. With no keypad, or no free slot
    // after it, slot_ stays 0 and the overlap test runs without a text box.
    KeypadTextBoxSlot() {
        DesignerState& s = g();
        int kp = 0;
        for (int i = 1; i <= kMaxControlSlot && !kp; ++i)
            if (s.ControlArray[size_t(i)].bInUse && s.ControlArray[size_t(i)].ctlType == CTL_KEYPAD) kp = i;
        if (kp) {
            // Starting after the keypad means an ascending scan meets the keypad before its text
            // box and reports the keypad when both overlap.
            for (int i = kp + 1; i <= kMaxControlSlot && !slot_; ++i)
                if (!s.ControlArray[size_t(i)].bInUse) slot_ = i;
        }
        if (slot_) {
            const ControlSlot& k = s.ControlArray[size_t(kp)];
            const TKeyPadProps& r = s.KeyPadProps[k.iPropIndex];
            ControlSlot& t = s.ControlArray[size_t(slot_)];
            t.bInUse = kTrue;
            t.ctlType = CTL_KEYPAD_TEXTBOX;
            t.strName = QStringLiteral("CTL_KEYPAD_TEXTBOX");
            t.iControlID = k.iControlID;
            t.iPropIndex = k.iPropIndex;
            t.iLeft = r.iTBLeft;
            t.iTop = r.iTBTop;
            t.iWidth = r.iTBWidth;
            t.iHeight = r.iTBHeight;
            t.ctlCanvas = s.doc.Element(QStringLiteral("kbdTextTemplate"), 1);
            // Handler and property index are the keypad's own, so the text box needs no property
            // record.
            t.objHandler = k.objHandler;
        }
    }
    ~KeypadTextBoxSlot() {
        // Nothing was claimed, so slot 0 must stay untouched.
        if (!slot_) return;
        ControlSlot& t = g().ControlArray[size_t(slot_)];
        // Makes the slot free for the next search; the canvas and handler references are dropped
        // with it.
        t.bInUse = kFalse;
        t.ctlCanvas = nullptr;
        t.objHandler.reset();
    }
    // A copy would free the same slot a second time.
    KeypadTextBoxSlot(const KeypadTextBoxSlot&) = delete;
    KeypadTextBoxSlot& operator=(const KeypadTextBoxSlot&) = delete;
    int slot() const { return slot_; }

private:
    int slot_ = 0;
};
} // namespace

// Only counts; the total is read through BeepCount.
void Beep() { ++gBeeps; }

int BeepCount() { return gBeeps; }

// Two checks in order: keypad, hard keypad and video may exist once per form, then a new keypad
// must not overlap a visible control. The first refusal shows a message box, the second only
// writes the debug text.
bool bOKToCreateControl(int16_t iControlIndex, int32_t ctlType, const QString& strControlType, const TRect16& theRECT) {
    try {
        DesignerState& s = g();
        for (int i = 1; i <= kMaxControlSlot; ++i) {
            const ControlSlot& c = s.ControlArray[size_t(i)];
            if (!c.bInUse) continue;
            if ((ctlType == CTL_KEYPAD && c.ctlType == CTL_KEYPAD) ||
                (ctlType == CTL_HARDKEYPAD && c.ctlType == CTL_HARDKEYPAD) ||
                (ctlType == CTL_VIDEO && c.ctlType == CTL_VIDEO)) {
                Beep();
                const QString msg =
                    QStringLiteral("Only one [") + strControlType + QStringLiteral("] control allowed per form!");
                s.win.SetDebugText(msg);
                platform::MsgBox(s.win.lblDebug(), platform::vbExclamation, kProgramTitle);
                return false;
            }
        }
        if (ctlType != CTL_KEYPAD) return true;
        // The loop above found no keypad, so there is no temporary text box slot here and a
        // nonzero result is the slot of a real control.
        const int16_t other = NewControlOverlap(CTL_KEYPAD, theRECT.Left, theRECT.Top, theRECT.Width, theRECT.Height);
        // Mode 3 accepts an overlapping keypad. In mode 2 NewControlOverlap has already answered
        // 0.
        if (other == 0 || s.glProcessingMode == 3) return true;
        Beep();
        const ControlSlot& me = s.ControlArray[size_t(iControlIndex)];
        const ControlSlot& o = s.ControlArray[size_t(other)];
        s.win.SetDebugText(QStringLiteral("bOKToCreateControl - current control ControlID=") +
                             QString::number(iControlIndex) + QStringLiteral(" (") + me.strName +
                             QStringLiteral(") ") + RectText(theRECT.Left, theRECT.Top, theRECT.Width, theRECT.Height) +
                             QStringLiteral(" overlaps with another control, ControlID=") +
                             QString::number(o.iControlID) + QStringLiteral(" (") + o.strName + QStringLiteral(") ") +
                             RectText(o.iLeft, o.iTop, o.iWidth, o.iHeight));
        return false;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bOKToCreateControl(iControlIndex,ctlType,strControlType,theRECT)"),
                {iControlIndex, ctlType, strControlType, ErrValue::other()}, ERR_RERAISE);
    }
    return false;
}

// The first slot (other than iExceptSlot) whose visible control the rectangle
// overlaps; the keypad's text box counts through its temporary slot.
int16_t OverlapIn(int iExceptSlot, int iTempSlot, int16_t Left, int16_t Top, int16_t Width, int16_t Height) {
    const DesignerState& s = g();
    // A negative width or height is allowed here, since bRectsIntersect puts the edges in order.
    const RECTL cand{Left, Top, CInt16(static_cast<long long>(Left) + Width),
                     CInt16(static_cast<long long>(Top) + Height)};
    for (int i = 1; i <= kMaxControlSlot; ++i) {
        const ControlSlot& c = s.ControlArray[size_t(i)];
        // Slots start at 1, so an iExceptSlot of 0 leaves none out.
        if (!c.bInUse || i == iExceptSlot || IsFreelyPlaced(c.ctlType)) continue;
        // The temporary slot counts by its rectangle alone: it may have no canvas element, and its
        // handler is not asked.
        if (i != iTempSlot) {
            if (!c.ctlCanvas || !c.objHandler) continue;
            if (!HandlerSaysVisible(c, i) || c.iPropIndex == 0) continue;
        }
        // The lowest overlapping slot wins, so the result names one control even when several
        // overlap.
        if (bRectsIntersect(cand, SlotRect(c))) return int16_t(i);
    }
    return 0;
}

int16_t FirstOverlappingControl(int16_t iExceptSlot, int16_t Left, int16_t Top, int16_t Width, int16_t Height) {
    // Must outlive the OverlapIn call, because its destructor frees the slot that the scan looks
    // at.
    KeypadTextBoxSlot temp;
    return OverlapIn(iExceptSlot, temp.slot(), Left, Top, Width, Height);
}

int16_t bControlOverlap(int16_t iControlIndex, bool bKeyPadTextbox, int16_t Left, int16_t Top, int16_t Width,
                        int16_t Height) {
    try {
        const DesignerState& s = g();
        if (s.glProcessingMode == 2) return 0;
        if (iControlIndex < 0 || iControlIndex > kMaxControlSlot) RaiseError(errSubscript);
        const ControlSlot& me = s.ControlArray[size_t(iControlIndex)];
        if (IsFreelyPlaced(me.ctlType)) return 0;
        // A hidden control overlaps nothing. One without canvas or handler cannot be asked and is
        // still tested.
        if (me.ctlCanvas && me.objHandler && !HandlerSaysVisible(me, iControlIndex)) return 0;
        KeypadTextBoxSlot temp;
        // The text box is left out of its own test; its keypad is not.
        const int except = bKeyPadTextbox ? temp.slot() : iControlIndex;
        return OverlapIn(except, temp.slot(), Left, Top, Width, Height);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bControlOverlap(Left,Top,Width,Height)"), {Left, Top, Width, Height},
                ERR_RERAISE);
    }
    return 0;
}

int16_t NewControlOverlap(int32_t ctlType, int16_t Left, int16_t Top, int16_t Width, int16_t Height) {
    try {
        if (g().glProcessingMode == 2 || IsFreelyPlaced(ctlType)) return 0;
        KeypadTextBoxSlot temp;
        // The new control is not listed as an exception, so 0 is passed and every slot is a
        // candidate.
        return OverlapIn(0, temp.slot(), Left, Top, Width, Height);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bControlOverlap(Left,Top,Width,Height)"), {Left, Top, Width, Height},
                ERR_RERAISE);
    }
    return 0;
}

bool bPointInRect(int16_t Px, int16_t Py, const TRect16& c) {
    try {
        // Strict on all sides: with Left 10 and Width 5, x from 11 to 14 is inside. A zero or
        // negative size therefore contains no point. The sums are formed as int and cannot
        // overflow 16 bits.
        return c.Left < Px && Px < c.Left + c.Width && c.Top < Py && Py < c.Top + c.Height;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bPointInRect(Px,Py,c)"), {Px, Py, ErrValue::other()}, ERR_RERAISE);
    }
    return false;
}

void SwapPoints(int16_t& a1, int16_t& b1, int16_t& a2, int16_t& b2, int16_t& X1, int16_t& Y1, int16_t& X2,
                int16_t& Y2) {
    // Exchanges whole segments, (a1,b1)-(a2,b2) with (X1,Y1)-(X2,Y2), not the ends of one segment.
    std::swap(a1, X1);
    std::swap(b1, Y1);
    std::swap(a2, X2);
    std::swap(b2, Y2);
}

// Tests one horizontal or vertical segment against the four edges of a control. bVertical must
// match the segment's real direction, because it selects the edges to compare and the roles in the
// test.
bool bLinesIntersect(int16_t x_1, int16_t y_1, int16_t x_2, int16_t y_2, const ControlSlot& c, bool bVertical) {
    try {
        const int16_t L = c.iLeft, T = c.iTop;
        const int16_t R = CInt16(static_cast<long long>(c.iLeft) + c.iWidth);
        const int16_t B = CInt16(static_cast<long long>(c.iTop) + c.iHeight);
        // Control edges: top, right, bottom, left, each from the smaller to the larger coordinate.
        struct Edge {
            int16_t x1, y1, x2, y2;
            bool vertical;
        };
        const Edge edges[4] = {{L, T, R, T, false}, {R, T, R, B, true}, {L, B, R, B, false}, {L, T, L, B, true}};
        for (const Edge& e : edges) {
            if (e.vertical == bVertical) continue;  // parallel
            // A: the vertical segment, B: the horizontal one.
            int16_t ax1 = e.x1, ay1 = e.y1, ax2 = e.x2, ay2 = e.y2;
            int16_t bx1 = x_1, by1 = y_1, bx2 = x_2, by2 = y_2;
            // A vertical segment is left with horizontal edges only, so the two trade places to
            // keep A vertical.
            if (bVertical) SwapPoints(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
            // The segment's ends may come in either order, so both ranges are sorted before
            // comparing.
            const int16_t bxl = std::min(bx1, bx2), bxr = std::max(bx1, bx2);
            const int16_t ayt = std::min(ay1, ay2), ayb = std::max(ay1, ay2);
            // A's x must lie strictly within B's span and B's y strictly within A's. For a control
            // from 10,10 to 30,30, the segment 0,20 to 40,20 crosses the right edge: 0 < 30 < 40
            // and 10 < 20 < 30.
            if (bxl < ax1 && ax1 < bxr && bxl < ax2 && ax2 < bxr && ayt < by1 && by1 < ayb && ayt < by2 && by2 < ayb)
                return true;
        }
        return false;
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bLinesIntersect(x_1,y_1,x_2,y_2,c,bVertical)"),
                {x_1, y_1, x_2, y_2, ErrValue::other(), bVertical}, ERR_RERAISE);
    }
    return false;
}

// Tries three cases from cheap to costly: a lasso corner inside the control, a control corner
// inside the lasso, and crossing sides. Width and Height should be positive, since bPointInRect
// finds nothing in a negative size. iControlIndex is only read.
bool bControlInLassoRect(int16_t Left, int16_t Top, int16_t Width, int16_t Height, int16_t& iControlIndex) {
    try {
        DesignerState& s = g();
        if (iControlIndex < 0 || iControlIndex > kMaxControlSlot) RaiseError(errSubscript);
        const ControlSlot& c = s.ControlArray[size_t(iControlIndex)];
        // A line's element is a shape drawn into the canvas, not a control
        // of its own, and its four values are end points: never lassoed.
        if (!c.ctlCanvas || !c.objHandler || c.ctlType == CTL_LINE) return false;
        // The canvas and handler check above has to come first, as this call uses the handler.
        if (!HandlerSaysVisible(c, iControlIndex) || c.iPropIndex == 0) return false;
        const int16_t right = CInt16(static_cast<long long>(Left) + Width);
        const int16_t bottom = CInt16(static_cast<long long>(Top) + Height);
        const TRect16 ctl{c.iLeft, c.iTop, c.iWidth, c.iHeight};
        const TRect16 lasso{Left, Top, Width, Height};
        const int16_t cr = CInt16(static_cast<long long>(c.iLeft) + c.iWidth);
        const int16_t cb = CInt16(static_cast<long long>(c.iTop) + c.iHeight);
        if (bPointInRect(Left, Top, ctl) || bPointInRect(right, Top, ctl) || bPointInRect(Left, bottom, ctl) ||
            bPointInRect(right, bottom, ctl))
            return true;
        // Needed for a lasso drawn around a whole control, where no lasso corner lies inside it.
        if (bPointInRect(c.iLeft, c.iTop, lasso) || bPointInRect(cr, c.iTop, lasso) ||
            bPointInRect(c.iLeft, cb, lasso) || bPointInRect(cr, cb, lasso))
            return true;
        // Catches a cross shape with no corner inside either rectangle: a lasso at 0,20 sized 40
        // by 5 over a control at 10,0 sized 10 by 50.
        return bLinesIntersect(Left, Top, right, Top, c, false) || bLinesIntersect(Left, Top, Left, bottom, c, true) ||
               bLinesIntersect(right, Top, right, bottom, c, true) ||
               bLinesIntersect(Left, bottom, right, bottom, c, false);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.bControlInLassoRect(Left,Top,Width,Height,iControlIndex)"),
                {Left, Top, Width, Height, iControlIndex}, ERR_RERAISE);
    }
    return false;
}

void NormalizeRect(RECTL& dest, const RECTL& src) {
    // Works on the copy, so src keeps its order; edges 50 and 20 become 20 and 50.
    dest = src;
    if (dest.Left > dest.Right) std::swap(dest.Left, dest.Right);
    if (dest.Top > dest.Bottom) std::swap(dest.Top, dest.Bottom);
}

bool bRectIsPoint(const RECTL& r) { return r.Left == r.Right && r.Top == r.Bottom; }

bool bRectsIntersect(const RECTL& a, const RECTL& b) {
    RECTL na, nb;
    NormalizeRect(na, a);
    NormalizeRect(nb, b);
    // The common area runs from the larger of the near edges to the smaller of the far ones.
    RECTL i{std::max(na.Left, nb.Left), std::max(na.Top, nb.Top), std::min(na.Right, nb.Right),
            std::min(na.Bottom, nb.Bottom)};
    // An empty overlap becomes the default rectangle, which the point test below reads as none.
    // Spans 0 to 10 and 10 to 20 give 10 and 10, so neighbours may touch; 0 to 10 and 9 to 20
    // leave 9 to 10 and intersect if the other axis does too.
    if (i.Left >= i.Right || i.Top >= i.Bottom) i = RECTL{};
    return !bRectIsPoint(i);
}

} // namespace pw
