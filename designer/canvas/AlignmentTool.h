#pragma once
// The alignment toolbar (Toolbar1): its button keys ("AlignLeft" ...
// "MakeSameWH") align the members of the multi-control selection to the
// first one through the form document's AlignControls. It takes no pointer
// gesture of its own.
#include "designer/canvas/CanvasTool.h"

#include <QStringList>

namespace pw {

class AlignmentTool : public CanvasTool {
public:
    using CanvasTool::CanvasTool;
    bool Press(const PointerEvent&, const CanvasHit&) override { return false; }
    void Move(const PointerEvent&) override {}
    void Release(const PointerEvent&) override {}
    void Reset() override {}
    // Toolbar1_ButtonClick; true for a key of the toolbar.
    bool Key(const QString& key) override;
    // The keys of the toolbar's buttons, in their order.
    static const QStringList& Keys();
};

} // namespace pw
