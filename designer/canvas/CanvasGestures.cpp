/*
 * Turns pointer events into calls on one tool at a time. A press is hit-tested and routed by the
 * kind of element found, and the tool that accepts it becomes owner_. Moves and the release then
 * go to that owner without a new hit test; with no owner, moves only update the position and the
 * tooltip.
 */
#include "designer/canvas/CanvasGestures.h"

#include "designer/canvas/CanvasToolSupport.h"

namespace pw {
using namespace canvastools;

CanvasGestures::CanvasGestures(CanvasHost host)
    : host_(std::move(host)),
      placing_(ToolContext{scale, host_, status_}),
      pointer_(ToolContext{scale, host_, status_}),
      line_(ToolContext{scale, host_, status_}),
      handles_(ToolContext{scale, host_, status_}),
      align_(ToolContext{scale, host_, status_}) {
    using Kind = CanvasHit::Kind;
    // Press calls through this table unchecked, so each kind HitAt returns needs an entry.
    route_[size_t(Kind::Handle)] = &handles_;
    route_[size_t(Kind::Control)] = &pointer_;
    route_[size_t(Kind::Line)] = &line_;
    route_[size_t(Kind::Canvas)] = &pointer_;
    route_[size_t(Kind::Band)] = &placing_;
}

void CanvasGestures::Reset() {
    // Drops a running gesture without calling the owner's Release.
    for (CanvasTool* t : std::initializer_list<CanvasTool*>{&placing_, &pointer_, &line_, &handles_, &align_})
        t->Reset();
    owner_ = nullptr;
    toolTip_.clear();
}

CanvasHit CanvasGestures::HitAt(const PointerEvent& e) const {
    using Kind = CanvasHit::Kind;
    const DesignerState& s = g();
    // The handle boxes lie over everything else on the canvas.
    const int16_t cur = s.sel.current();
    if (s.sel.handlesShown() && SlotUsed(cur)) {
        const std::array<QRectF, 11> boxes = HandleBoxes(cur, scale);
        const bool line = s.ControlArray[size_t(cur)].ctlType == CTL_LINE;
        // A line is sized by boxes 9 and 10, other controls by 1 to 8.
        for (int b = line ? 9 : 1; b <= (line ? 10 : 8); ++b)
            if (boxes[size_t(b)].contains(e.x, e.y)) return CanvasHit{Kind::Handle, cur, false, b};
    }
    bool textBox = false;
    if (const int16_t slot = s.doc.ControlAt(e.x, e.y, &textBox)) return CanvasHit{Kind::Control, slot, textBox, 0};
    // The bare canvas: a line lies on it without an element of its own.
    if (RightOrCtrl(e)) return CanvasHit{Kind::Canvas, s.doc.LineAt(Int16(e.x), Int16(e.y)), false, 0};
    if ((e.button & 1) && ArmedWord() == QLatin1String("<default>")) {
        const int16_t line = s.doc.LineAt(Int16(e.x), Int16(e.y));
        return CanvasHit{line ? Kind::Line : Kind::Canvas, line, false, 0};
    }
    return CanvasHit{Kind::Band, 0, false, 0};
}

void CanvasGestures::Press(const PointerEvent& e) {
    // A second press during a gesture is ignored, so the owner cannot change midway.
    if (owner_) return;
    const CanvasHit hit = HitAt(e);
    // Presses on a handle or control keep the selection, which sizing and moving rely on.
    if (hit.kind != CanvasHit::Kind::Handle && hit.kind != CanvasHit::Kind::Control) {
        // A press on the bare canvas ends what the tools showed and the selection's marks.
        for (CanvasTool* t : std::initializer_list<CanvasTool*>{&placing_, &pointer_, &line_, &handles_}) t->Reset();
        SetStatusText(QString());
        Selection& sel = g().sel;
        sel.HideHandles();
        sel.ClearMembers();
    }
    CanvasTool* tool = route_[size_t(hit.kind)];
    // A tool that returns false gets no moves or release.
    if (tool->Press(e, hit)) owner_ = tool;
}

void CanvasGestures::Move(const PointerEvent& e) {
    if (owner_) {
        owner_->Move(e);
        return;
    }
    status_.SetCurrentText(Clamped(e.x, scale.maxWidth), Clamped(e.y, scale.maxHeight));
    if (!(e.button & 1)) toolTip_ = ControlToolTip(g().doc.ControlAt(e.x, e.y));
}

void CanvasGestures::Release(const PointerEvent& e) {
    CanvasTool* tool = owner_;
    // Cleared first, so busy() is already false while the tool finishes.
    owner_ = nullptr;
    if (tool) tool->Release(e);
}

void CanvasGestures::ToolbarClick(const QString& key) { align_.Key(key); }

} // namespace pw
