// Placement checks and selection geometry.
#include "CoreFixture.h"
#include "designer/core/modPlacement.h"

using namespace pw;

namespace {

// Tests run against controls placed in numbered slots. The helper passes a slot and a trial
// rectangle to bControlOverlap and returns the slot that was hit, or 0. A slot of 0 stands for a
// control that has none yet, so no placed control is left out of the comparison.
class PlacementTest : public pwtest::CoreTest {
protected:
    // The overlap test for the control in slot me; the current control
    // (an unrelated slot here) plays no part and is left as it is.
    int16_t Overlap(int16_t me, int16_t l, int16_t t, int16_t w, int16_t h, bool textBox = false) {
        // No control is placed in slot 99, so a test that relied on the current control, or failed
        // to restore it, would be noticed.
        g().giCurrControlIndex = 99;
        const int16_t r = bControlOverlap(me, textBox, l, t, w, h);
        EXPECT_EQ(g().giCurrControlIndex, 99);
        return r;
    }
};

TEST_F(PlacementTest, OverlapTable) {
    // The label covers 10 to 30 across and 50 to 70 down. Touching edges do not overlap: a left
    // edge at 30 is clear, while 29 is one pixel inside. A rectangle with no width or height hits
    // nothing, even inside the label.
    Put(1, CTL_LABEL, 10, 50, 20, 20);
    struct Case {
        int16_t l, t, w, h;
        int16_t expected;
        const char* what;
    } cases[] = {
        {30, 50, 20, 20, 0, "right edge touches left edge"},
        {29, 50, 20, 20, 1, "one pixel into it"},
        {10, 70, 20, 20, 0, "bottom edge touches top edge"},
        {10, 69, 20, 20, 1, "one pixel down into it"},
        {-10, 50, 20, 20, 0, "left neighbour touching"},
        {0, 0, 100, 100, 1, "around it"},
        {15, 55, 5, 5, 1, "inside it"},
        {15, 55, 0, 5, 0, "zero width"},
        {15, 55, 5, 0, 0, "zero height"},
    };
    for (const Case& c : cases) EXPECT_EQ(Overlap(0, c.l, c.t, c.w, c.h), c.expected) << c.what;
}

TEST_F(PlacementTest, TheLowerSlotIsReported) {
    Put(3, CTL_LABEL, 0, 0, 50, 50);
    Put(2, CTL_BUTTON, 40, 40, 50, 50);
    // The rectangle from 45 to 55 lies in both controls. Slot 3 was placed first, but the scan
    // goes by slot number, so 2 is returned.
    EXPECT_EQ(Overlap(0, 45, 45, 10, 10), 2);
}

TEST_F(PlacementTest, FramesLinesAndInvisibleControlsOverlapNothing) {
    Put(1, CTL_LABEL, 0, 0, 50, 50);
    for (int32_t t : {CTL_BOX, CTL_LINE, CTL_GROUPBOX, CTL_HARDKEYPAD}) {
        Put(2, t, 100, 100, 20, 20);
        EXPECT_EQ(Overlap(2, 10, 10, 20, 20), 0) << t;   // moving it over others
        EXPECT_EQ(Overlap(0, 105, 105, 5, 5), 0) << t;   // others moved over it
    }
    // The last argument makes the control invisible.
    Put(3, CTL_LABEL, 200, 0, 50, 50, false);
    EXPECT_EQ(Overlap(3, 10, 10, 20, 20), 0);   // an invisible control may go anywhere
    EXPECT_EQ(Overlap(0, 210, 10, 20, 20), 0);  // and nothing collides with it
    // A loaded form never overlaps.
    g().glProcessingMode = 2;
    // The same spot lies inside the visible label in slot 1, so the 0 comes from the processing
    // mode.
    EXPECT_EQ(Overlap(0, 10, 10, 5, 5), 0);
}

TEST_F(PlacementTest, KeypadTextBoxIsTestedThroughATemporarySlot) {
    Put(1, CTL_KEYPAD, 0, 100, 320, 140);
    g().KeyPadProps.Create();
    TKeyPadProps& kp = g().KeyPadProps[1];
    kp.bVisible = kTrue;
    kp.iTBLeft = 10;
    kp.iTBTop = 10;
    kp.iTBWidth = 200;
    kp.iTBHeight = 30;
    g().ControlArray[1].iPropIndex = 1;
    // Differs from the slot number, so the check on the temporary slot below can tell that it took
    // over the keypad's ID.
    g().ControlArray[1].iControlID = 7;
    Put(3, CTL_BUTTON, 250, 10, 40, 30);
    // The button would cover 100 to 140 across and 20 to 50 down. That misses the keypad, which
    // starts at 100 down, but meets its text box at 10 to 210 and 10 to 40.
    const int16_t hit = Overlap(3, 100, 20, 40, 30);
    ASSERT_EQ(hit, 2);  // the first free slot after the keypad
    const ControlSlot& t = g().ControlArray[2];
    EXPECT_EQ(t.strName, "CTL_KEYPAD_TEXTBOX");
    EXPECT_EQ(t.iControlID, 7);
    // The slot is given back after the test with its in-use flag and its pointers cleared, so a
    // new control can take it. The name and ID stay behind.
    EXPECT_EQ(t.bInUse, 0);
    EXPECT_EQ(t.objHandler, nullptr);
    EXPECT_EQ(t.ctlCanvas, nullptr);
    // Moving the text box itself: it is not compared with itself, but with
    // its keypad.
    EXPECT_EQ(Overlap(1, 100, 20, 40, 30, true), 0);
    // At 240 to 280 the text box runs into the button that starts at 250.
    EXPECT_EQ(Overlap(1, 240, 20, 40, 30, true), 3);
    EXPECT_EQ(Overlap(1, 100, 120, 40, 30, true), 1);
    EXPECT_FALSE(g().ControlArray[2].bInUse);
    // A new control of a type has no slot to leave out.
    EXPECT_EQ(NewControlOverlap(CTL_LABEL, 100, 20, 40, 30), 2);
    EXPECT_EQ(NewControlOverlap(CTL_LABEL, 100, 120, 40, 30), 1);
    EXPECT_EQ(NewControlOverlap(CTL_BOX, 100, 120, 40, 30), 0);
    EXPECT_FALSE(g().ControlArray[2].bInUse);
}

TEST_F(PlacementTest, ANewKeypadIsTestedWithoutBecomingTheCurrentControl) {
    Put(1, CTL_LABEL, 0, 0, 50, 50);
    Put(5, CTL_BOX, 400, 400, 5, 5);
    // The free slot still has the type CTL_BOX, and a box overlaps nothing. The check has to use
    // the type passed in, or the first keypad below would be accepted.
    g().ControlArray[5].bInUse = kFalse; // a deleted box: its slot is free again
    g().giCurrControlIndex = 1;
    g().glCurrCtlType = CTL_LABEL;
    EXPECT_FALSE(bOKToCreateControl(5, CTL_KEYPAD, "keypad", TRect16{10, 10, 100, 100}));
    EXPECT_TRUE(g().win.lblDebug().contains("overlaps with another control, ControlID=1"));
    EXPECT_TRUE(bOKToCreateControl(5, CTL_KEYPAD, "keypad", TRect16{60, 60, 100, 100}));
    EXPECT_EQ(g().giCurrControlIndex, 1);
    EXPECT_EQ(g().glCurrCtlType, CTL_LABEL);
}

TEST_F(PlacementTest, OncePerFormTypes) {
    struct Case {
        int32_t type;
        const char* tag;
    } cases[] = {{CTL_KEYPAD, "keypad"}, {CTL_HARDKEYPAD, "hardkeypad"}, {CTL_VIDEO, "video"}};
    for (const Case& c : cases) {
        // Starts again with a clean form for each type, since the loop runs inside a single test.
        SetUp();
        Put(1, c.type, 0, 0, 10, 10);
        Put(2, CTL_LABEL, 50, 50, 10, 10);
        // The label is made current, so the earlier control of the type has to be found by
        // searching the slots.
        g().giCurrControlIndex = 2;
        pwtest::messages().clear();
        const int beeps = BeepCount();
        // The rectangle is clear of both controls, so the once-per-form rule is the sole reason to
        // refuse.
        EXPECT_FALSE(bOKToCreateControl(3, c.type, c.tag, TRect16{200, 200, 10, 10})) << c.tag;
        const QString msg = QString("Only one [") + c.tag + "] control allowed per form!";
        EXPECT_EQ(g().win.lblDebug(), msg);
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, msg);
        EXPECT_EQ(pwtest::messages().shown()[0].title, "Panelwright - (DESIGNER)");
        EXPECT_EQ(pwtest::messages().shown()[0].flags, platform::vbExclamation);
        // The counter keeps running, so the difference is compared and not the total.
        EXPECT_EQ(BeepCount(), beeps + 1);
    }
    SetUp();
    Put(1, CTL_LABEL, 0, 0, 10, 10);
    EXPECT_TRUE(bOKToCreateControl(2, CTL_LABEL, "label", TRect16{3, 4, 10, 10}));
}

TEST_F(PlacementTest, NewKeypadOverAControlIsRefusedQuietly) {
    Put(1, CTL_LABEL, 10, 10, 50, 20);
    pwtest::messages().clear();
    EXPECT_FALSE(bOKToCreateControl(2, CTL_KEYPAD, "keypad", TRect16{0, 0, 100, 100}));
    // An overlap leaves its explanation in the debug label and shows no message box, unlike the
    // once-per-form rule.
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_EQ(g().win.lblDebug(),
              "bOKToCreateControl - current control ControlID=2 () [L,T]=0,0; [W,H]=100,100 overlaps with another "
              "control, ControlID=1 (FORM1_C_1) [L,T]=10,10; [W,H]=50,20");
    // In this mode the same rectangle is accepted over the same label.
    g().glProcessingMode = 3;
    EXPECT_TRUE(bOKToCreateControl(2, CTL_KEYPAD, "keypad", TRect16{0, 0, 100, 100}));
}

TEST_F(PlacementTest, Lasso) {
    Put(1, CTL_LABEL, 100, 50, 100, 100);   // large
    Put(2, CTL_LABEL, 250, 20, 10, 150);    // tall and narrow
    Put(3, CTL_LABEL, 20, 20, 30, 30);
    // A line from (10, 160) to (290, 160): its element is a shape on the
    // canvas, its rectangle holds the two end points.
    Put(4, CTL_LINE, 10, 160, 290, 160);
    // Being caught needs a real overlap of areas, so a shared edge or an identical rectangle is
    // not enough. In the third row the lasso spans 240 to 280 across and 60 to 80 down and the
    // control 250 to 260 and 20 to 170: neither has a corner inside the other, so it takes the
    // crossing edges to find it.
    struct Case {
        int16_t l, t, w, h, slot;
        bool caught;
        const char* what;
    } cases[] = {
        {120, 70, 20, 20, 1, true, "lasso inside the control"},
        {0, 0, 300, 200, 1, true, "lasso around the control"},
        {240, 60, 40, 20, 2, true, "lasso crossing without corners"},
        {20, 20, 30, 30, 3, false, "exactly the control's rectangle"},
        {50, 20, 10, 10, 3, false, "sharing an edge"},
        {0, 0, 10, 10, 3, false, "apart"},
        {0, 0, 300, 200, 4, false, "a line is never lassoed"},
        {0, 150, 300, 20, 4, false, "nor when the lasso crosses it"},
        {250, 250, 20, 20, 4, false, "nor below it, where its end point read as a size would reach"},
    };
    for (const Case& c : cases) {
        int16_t slot = c.slot;
        EXPECT_EQ(bControlInLassoRect(c.l, c.t, c.w, c.h, slot), c.caught) << c.what;
    }
    g().LabelProps[1].bVisible = kFalse;
    int16_t one = 1;
    // The lasso that goes around the control caught it above; now that it is hidden, it is passed
    // over.
    EXPECT_FALSE(bControlInLassoRect(0, 0, 300, 200, one));
}

TEST_F(PlacementTest, LassoEdgeCrossesControlEdge) {
    // A slot outside the table is enough, as the function gets the control as an argument.
    ControlSlot c;
    c.iLeft = 10;
    c.iTop = 10;
    c.iWidth = 20;
    c.iHeight = 20;  // 10..30 both ways
    struct Case {
        int16_t x1, y1, x2, y2;
        bool vertical, crosses;
        const char* what;
    } cases[] = {
        {0, 20, 40, 20, false, true, "horizontal through both sides"},
        {0, 20, 20, 20, false, true, "horizontal into the left side"},
        {0, 20, 10, 20, false, false, "horizontal ending on the left side"},
        {0, 10, 40, 10, false, false, "horizontal along the top edge"},
        {20, 0, 20, 40, true, true, "vertical through top and bottom"},
        {20, 0, 20, 10, true, false, "vertical ending on the top"},
        {40, 0, 40, 40, true, false, "vertical beside it"},
    };
    // The caller says which way the line runs. An end lying exactly on a side, such as x = 10
    // here, does not cross it, nor does a line along an edge.
    for (const Case& k : cases) EXPECT_EQ(bLinesIntersect(k.x1, k.y1, k.x2, k.y2, c, k.vertical), k.crosses) << k.what;
}

TEST_F(PlacementTest, RectangleHelpers) {
    RECTL n;
    NormalizeRect(n, RECTL{30, 40, 10, 20});
    EXPECT_EQ(n.Left, 10);
    EXPECT_EQ(n.Right, 30);
    EXPECT_EQ(n.Top, 20);
    EXPECT_EQ(n.Bottom, 40);
    EXPECT_TRUE(bRectIsPoint(RECTL{5, 5, 5, 5}));
    EXPECT_FALSE(bRectIsPoint(RECTL{5, 5, 6, 5}));
    // The first rectangle has its corners reversed and still matches, so the corners are put in
    // order before comparing.
    EXPECT_TRUE(bRectsIntersect(RECTL{30, 30, 0, 0}, RECTL{10, 10, 20, 20}));
    EXPECT_FALSE(bRectsIntersect(RECTL{0, 0, 10, 10}, RECTL{10, 0, 20, 10}));
    EXPECT_TRUE(bPointInRect(5, 5, TRect16{0, 0, 10, 10}));
    // The right edge is outside: with left 0 and width 10, x may be 0 to 9.
    EXPECT_FALSE(bPointInRect(10, 5, TRect16{0, 0, 10, 10}));
    int16_t a1 = 1, b1 = 2, a2 = 3, b2 = 4, x1 = 5, y1 = 6, x2 = 7, y2 = 8;
    // Exchanges the first two points with the last two, so a1 takes the value of x1, and y2 that
    // of b2.
    SwapPoints(a1, b1, a2, b2, x1, y1, x2, y2);
    EXPECT_EQ(a1, 5);
    EXPECT_EQ(y2, 4);
}

TEST_F(PlacementTest, CoordinateOverflowGoesToTheErrorExit) {
    Put(1, CTL_LABEL, 0, 0, 10, 10);
    try {
        // 32000 + 1000 = 33000 does not fit in 16 bits, whose maximum is 32767. The sum must raise
        // an error and not wrap to a negative edge, which would look like no overlap.
        bControlOverlap(0, false, 32000, 0, 1000, 10);
        // Reached only when nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.err().number, errOverflow);
        EXPECT_TRUE(traceState().gstrErrReport.contains("Method: modGeneral.bControlOverlap"));
    }
}

} // namespace
