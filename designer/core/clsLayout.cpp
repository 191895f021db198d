/*
 * Re-places anchored controls from the geometry recorded at SetLayout. Each redraw starts from
 * those recorded values and not from the previous result, so rounding does not build up over many
 * resizes. SetLayout must run before RedrawLayout has any effect, and the window and its controls
 * must outlive this object's use of them, as only pointers are kept.
 */
#include "designer/core/clsLayout.h"

#include <algorithm>

namespace pw {

int16_t clsLayout::ParseAnchorCodes(const QString& strTag) {
    int16_t a = 0;
    for (const QChar ch : strTag) {
        // Letters add up from left to right and N drops those before it, so "LRNT" leaves only the
        // top anchor.
        switch (ch.unicode()) {
        case 'L': a |= anchorLeft; break;
        case 'R': a |= anchorRight; break;
        case 'T': a |= anchorTop; break;
        case 'B': a |= anchorBottom; break;
        case 'H': a |= anchorLeft | anchorRight; break;
        case 'V': a |= anchorTop | anchorBottom; break;
        case 'F': a |= anchorLeft | anchorRight | anchorTop | anchorBottom; break;
        case 'X': a |= anchorPropLeft; break;
        case 'Y': a |= anchorPropTop; break;
        case 'W': a |= anchorPropWidth; break;
        case 'D': a |= anchorPropHeight; break;
        case 'N': a = 0; break;
        default: break;
        }
    }
    return a;
}

void clsLayout::SetLayout(const LayoutWindow& frm) {
    frm_ = &frm;
    // Set before the loop, because AddLayoutControl derives the gaps from this size.
    lFormWidth = frm.width();
    lFormHeight = frm.height();
    colControls_.clear();
    for (LayoutControl* c : frm.controls()) {
        const int16_t a = ParseAnchorCodes(c->tag());
        if (a != 0) AddLayoutControl(c, a);
    }
}

void clsLayout::AddLayoutControl(LayoutControl* ctl, int32_t lAnchor) {
    clsControl e;
    e.ctl = ctl;
    e.lLeft = ctl->left();
    e.lTop = ctl->top();
    e.lWidth = ctl->width();
    e.lHeight = ctl->height();
    // In a window 400 wide, a control at 300 with width 80 has a right gap of 20.
    e.lRightGap = lFormWidth - e.lLeft - e.lWidth;
    e.lBottomGap = lFormHeight - e.lTop - e.lHeight;
    e.lAnchor = lAnchor;
    colControls_.push_back(e);
}

void clsLayout::RedrawLayout() {
    if (!frm_ || colControls_.empty()) return;
    const int32_t W = std::max(frm_->width(), lFormWidth);
    const int32_t H = std::max(frm_->height(), lFormHeight);
    for (const clsControl& e : colControls_) {
        LayoutControl* c = e.ctl;
        const int32_t a = e.lAnchor;
        // A fixed edge takes precedence over a proportional one when both letters are given.
        if (a & anchorLeft) c->setLeft(e.lLeft);
        else if ((a & anchorPropLeft) && lFormWidth != 0) c->setLeft(double(e.lLeft) * W / lFormWidth);
        const bool lr = (a & anchorLeft) && (a & anchorRight);
        if (lr) c->setWidth(ZeroIfNegative(W - e.lRightGap - e.lLeft));
        else if ((a & anchorPropWidth) && lFormWidth != 0) c->setWidth(double(e.lWidth) * W / lFormWidth);
        // Must follow the width step, since it reads the new width. If 400 grows to 800, a
        // proportional width of 80 becomes 160 and a gap of 20 puts the left edge at 620.
        if (!lr && (a & anchorRight)) c->setLeft(ZeroIfNegative(W - e.lRightGap - c->width()));
        if (a & anchorTop) c->setTop(e.lTop);
        else if ((a & anchorPropTop) && lFormHeight != 0) c->setTop(double(e.lTop) * H / lFormHeight);
        const bool tb = (a & anchorTop) && (a & anchorBottom);
        if (tb) c->setHeight(ZeroIfNegative(H - e.lBottomGap - e.lTop));
        else if ((a & anchorPropHeight) && lFormHeight != 0) c->setHeight(double(e.lHeight) * H / lFormHeight);
        if (!tb && (a & anchorBottom)) c->setTop(ZeroIfNegative(H - e.lBottomGap - c->height()));
    }
}

} // namespace pw
