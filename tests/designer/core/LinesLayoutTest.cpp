// The line hit test and the window layout by anchor letters.
#include "designer/core/Lines.h"
#include "designer/core/clsLayout.h"

#include <gtest/gtest.h>
#include <memory>

using namespace pw;

// The result is 2 on the segment, ends included, 1 before the first point, 3 past the second and 0
// off the line. Before and past follow the direction from A to B, so swapping the ends turns x =
// 12 from 3 into 1. A distance of 0.9 still hits and 1 does not; a line of no length gives 0 even
// at its own point.
TEST(PointOnLine, CodesOfTheEdgeCases) {
    struct Case { double ax, ay, bx, by, px, py; int16_t want; };
    const Case cases[] = {
        {0, 0, 10, 0, 5, 0, 2},   {0, 0, 10, 0, 5, 0.9, 2}, {0, 0, 10, 0, 5, 1, 0},  {0, 0, 10, 0, -3, 0, 1},
        {0, 0, 10, 0, 12, 0, 3},  {0, 0, 10, 0, 0, 0, 2},   {0, 0, 10, 0, 10, 0, 2}, {5, 0, 5, 10, 5, 11, 3},
        {5, 0, 5, 10, 5, -1, 1},  {3, 3, 3, 3, 3, 3, 0},    {10, 0, 0, 0, 12, 0, 1}, {10, 0, 0, 0, -2, 0, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bPointOnLine(c.ax, c.ay, c.bx, c.by, c.px, c.py), c.want)
            << c.ax << "," << c.ay << " " << c.bx << "," << c.by << " P " << c.px << "," << c.py;
}

namespace {
// Positions are kept as doubles while the getters cut them to whole numbers, so the tests read the
// fields directly to see what the layout really set.
struct Ctl : LayoutControl {
    QString t;
    double l, tp, w, h;
    Ctl(QString tag, double l_, double t_, double w_, double h_) : t(std::move(tag)), l(l_), tp(t_), w(w_), h(h_) {}
    QString tag() const override { return t; }
    int32_t left() const override { return int32_t(l); }
    int32_t top() const override { return int32_t(tp); }
    int32_t width() const override { return int32_t(w); }
    int32_t height() const override { return int32_t(h); }
    void setLeft(double v) override { l = v; }
    void setTop(double v) override { tp = v; }
    void setWidth(double v) override { w = v; }
    void setHeight(double v) override { h = v; }
};
struct Win : LayoutWindow {
    int32_t W = 2000, H = 1000;
    // The controls are held by pointer so that the addresses handed out by add stay valid when the
    // vector grows.
    std::vector<std::unique_ptr<Ctl>> cs;
    int32_t width() const override { return W; }
    int32_t height() const override { return H; }
    std::vector<LayoutControl*> controls() const override {
        std::vector<LayoutControl*> out;
        for (const auto& c : cs) out.push_back(c.get());
        return out;
    }
    Ctl* add(const QString& tag, double l, double t, double w, double h) {
        cs.push_back(std::make_unique<Ctl>(tag, l, t, w, h));
        return cs.back().get();
    }
};
} // namespace

TEST(WindowLayout, AnchorLettersMoveAndStretch) {
    // F sets all four edge bits, 1 + 2 + 4 + 8. Order matters around N: after L it leaves 0,
    // before T it leaves the 4 of T. Lower-case letters count for nothing, while the long names
    // combine to 67.
    EXPECT_EQ(clsLayout::ParseAnchorCodes(QStringLiteral("F")), 15);
    EXPECT_EQ(clsLayout::ParseAnchorCodes(QStringLiteral("LN")), 0);
    EXPECT_EQ(clsLayout::ParseAnchorCodes(QStringLiteral("NT")), 4);
    EXPECT_EQ(clsLayout::ParseAnchorCodes(QStringLiteral("lr")), 0);
    EXPECT_EQ(clsLayout::ParseAnchorCodes(QStringLiteral("fixLeft + fixRight + varWidth")), 1 | 2 | 64);
    Win win;
    Ctl* stretch = win.add(QStringLiteral("LR"), 100, 10, 500, 50);
    Ctl* right = win.add(QStringLiteral("R"), 1500, 10, 300, 50);
    Ctl* wide = win.add(QStringLiteral("R"), 100, 10, 1950, 50);
    Ctl* prop = win.add(QStringLiteral("XW"), 400, 10, 200, 50);
    Ctl* bottom = win.add(QStringLiteral("B"), 0, 900, 100, 50);
    Ctl* none = win.add(QString(), 7, 7, 7, 7);
    clsLayout layout;
    layout.SetLayout(win);
    // Six controls were added, but the one with an empty tag is not taken into the layout.
    EXPECT_EQ(layout.colControls().size(), 5u);
    // The layout works from the window given to SetLayout, so changing its size here is enough.
    // Fixed edges see 1000 more in width and 200 in height; proportional ones see a factor of 3000
    // / 2000 = 1.5.
    win.W = 3000;
    win.H = 1200;
    layout.RedrawLayout();
    EXPECT_EQ(stretch->l, 100);
    EXPECT_EQ(stretch->w, 1500);
    EXPECT_EQ(right->l, 2500);  // the right gap of 200 kept
    // The designed gap is 2000 - 100 - 1950 = -50, so the new left is 3000 - 1950 + 50 = 1100.
    EXPECT_EQ(wide->l, 1100);  // its gap of -50 kept
    EXPECT_DOUBLE_EQ(prop->l, 600);
    EXPECT_DOUBLE_EQ(prop->w, 300);
    EXPECT_EQ(bottom->tp, 1100);
    EXPECT_EQ(none->l, 7);
    // Smaller than designed: laid out as at the designed size.
    win.W = 500;
    win.H = 300;
    layout.RedrawLayout();
    EXPECT_EQ(stretch->w, 500);
    EXPECT_EQ(right->l, 1500);
    EXPECT_EQ(bottom->tp, 900);
    Ctl* tooWide = wide;
    // The current width is used, not the designed one: 2000 + 50 - 2500 = -450, which is raised to
    // 0.
    tooWide->w = 2500;
    layout.RedrawLayout();
    EXPECT_EQ(tooWide->l, 0);  // a control wider than the space left ends at 0
}
