// The canvas gestures without a window: tables of pointer events in terminal
// pixels against the control table, the status line and the dialogs asked for.
#include "designer/controls/HandlerFixture.h"

#include "designer/canvas/CanvasGestures.h"
#include "designer/canvas/CanvasPainter.h"
#include "designer/controls/FormEdits.h"
#include "designer/core/ControlEdit.h"
#include "designer/core/FontRegistry.h"
#include "designer/core/modPlacement.h"
#include "designer/files/modFormFile.h"
#include "designer/core/AppFiles.h"

#include <QSignalSpy>

#include <functional>
#include <vector>

using namespace pw;
using namespace pwtest;

namespace {

// Feeds made-up presses, moves and releases to one CanvasGestures object and checks what they
// leave in the designer state behind g(): the control table, the selection, the armed tool, the
// saved flag and the status text. A test first places controls or arms a tool, then runs its
// steps, then reads that state. The fixture gives the gestures a CanvasHost of small callbacks, so
// grid snap, the control lock and the form's dialog are plain members to set or count. Where table
// rows must not see each other's controls, the loop calls SetUp again for each row.
struct Step {
    char kind;  // 'p' press, 'm' move, 'r' release
    // Fractions matter: handle boxes lie between whole pixels, and the snap tests release at half
    // pixels.
    double x, y;
    // Button 1 is the left one and 2 the right; shift 1 is the Shift key and 2 is Ctrl. The
    // defaults make a plain 'm' a move with the left button held, so a step that only points has
    // to pass button 0.
    int button = 1, shift = 0;
};

class CanvasGesturesTest : public HandlerTest {
protected:
    // The handler fixture's empty font table goes: the window tests of this
    // program use the installed fonts.
    void TearDown() override { FontRegistry::setCurrent(nullptr); }
    // Also called in the middle of a test, once per table row. The rows count on it to empty the
    // control table, since each expects its first control in slot 1 again. A new CanvasGestures is
    // built last, so no drag or band of the row before lives on.
    void SetUp() override {
        HandlerTest::SetUp();
        DesignerState& s = g();
        // The limits that the edge tests work against: a 40 wide label can go no further right
        // than 280, and a line's end stops at (320, 240).
        s.gApp.MaxWidth = 320;
        s.gApp.MaxHeight = 240;
        // The expected values of the snap tests depend on this step: a rest of more than 2, half
        // the step, goes up and a smaller one goes down.
        s.settings.SetGridSize(4);
        // This tag stands for no armed tool: a press on the bare canvas then starts a lasso
        // instead of a new control's band.
        s.win.SetCanvasTag(QStringLiteral("<default>"));
        snap = false;
        formProps = 0;
        gestures = std::make_unique<CanvasGestures>(Host());
        // The same size as the form above, so pointer positions and stored coordinates can be
        // compared number for number.
        gestures->scale = CanvasScale{320, 240};
    }
    // The callbacks read the fixture's members when they are called, not when the host is built. A
    // test can therefore change snap after SetUp and the existing gestures follow it.
    CanvasHost Host() {
        CanvasHost h;
        h.snapToGrid = [this] { return snap; };
        h.controlsLocked = [this] { return locked; };
        h.stickyTool = [] { return false; };
        // Undoes all that Arm sets. The tag and the control type have to change together, or a
        // later band would be judged by a type whose tool is no longer armed.
        h.setDefaultSelection = [] {
            g().win.SetCanvasTag(QStringLiteral("<default>"));
            g().glCurrCtlType = 0;
            g().giCurrControlIndex = 0;
        };
        h.showFormProps = [this] { ++formProps; };
        return h;
    }
    // Leaves the state of a tool just picked: tag and type agree and no control is current, so the
    // next band is for a new control. The tag must be one that ControlTypeByTag knows, because its
    // result is used without a check.
    void Arm(const char* tag) {
        g().win.SetCanvasTag(QLatin1String(tag));
        g().glCurrCtlType = ControlTypeByTag(QLatin1String(tag))->ctlType;
        g().giCurrControlIndex = 0;
    }
    // Any kind other than 'p' and 'm' counts as a release. A gesture may be spread over several
    // calls, since the gestures object keeps the drag between them; tests use this to look at the
    // state while the button is still down.
    void Run(const std::vector<Step>& steps) {
        for (const Step& st : steps) {
            const PointerEvent e{st.button, st.shift, st.x, st.y};
            if (st.kind == 'p') gestures->Press(e);
            else if (st.kind == 'm') gestures->Move(e);
            else gestures->Release(e);
        }
    }
    // press at a, moves to b, release at b
    void Drag(double ax, double ay, double bx, double by, int shift = 0) {
        Run({{'p', ax, ay, 1, shift}, {'m', bx, by, 1, shift}, {'r', bx, by, 1, shift}});
    }
    // Gives the four stored values as they are. For a line the last two are its second end point,
    // not a size: a line from (10, 100) to (60, 40) reads {10, 100, 60, 40}. It reads the table,
    // which a drag or resize in progress has not yet changed.
    QList<int> Rect(int16_t slot) {
        const ControlSlot& c = g().ControlArray[size_t(slot)];
        return {c.iLeft, c.iTop, c.iWidth, c.iHeight};
    }
    std::unique_ptr<CanvasGestures> gestures;
    bool snap = false, locked = false;
    int formProps = 0;
};

// Each row arms a tool and drags one band. Either slot 1 is filled, becomes current with handles
// and the tool is put away, or nothing is made and the tool stays ready for another try. The
// status text is checked both ways.
TEST_F(CanvasGesturesTest, PlacingTable) {
    struct Case {
        const char* what;
        const char* tool;
        bool snap;
        double ax, ay, bx, by;
        QList<int> rect;  // empty: nothing created
        const char* status;
    };
    // With the snap on, 21 and 22 become 20, 103.5 goes up to 104 and 102.5 down to 100, hence 84
    // by 80. The minimum size depends on the type: a label 14 wide is refused although 40 high,
    // while a box of 1 by 1 is made. In the row released at X 0 the status keeps the band's text,
    // which has no spaces around the equals sign and names the press point.
    const std::vector<Case> cases = {
        {"a label", "label", false, 10, 10, 60, 40, {10, 10, 50, 30}, "Left,Top = [10,10]  Width,Height = [50,30]"},
        {"dragged up and left", "label", false, 60, 40, 10, 10, {10, 10, 50, 30},
         "Left,Top = [10,10]  Width,Height = [50,30]"},
        {"too small", "label", false, 10, 10, 24, 50, {}, "Control too small: Left,Top=[10,10] Width,Height=[14,40]"},
        {"a 1 by 1 box", "box", false, 50, 50, 51, 51, {50, 50, 1, 1}, "Left,Top = [50,50]  Width,Height = [1,1]"},
        {"snap 103 up, 102 down", "label", true, 21, 22, 103.5, 102.5, {20, 20, 84, 80},
         "Left,Top = [20,20]  Width,Height = [84,80]"},
        {"a line upwards keeps its direction", "line", false, 10, 100, 60, 40, {10, 100, 60, 40},
         "Left,Top = [10,100]  Right,Bottom = [60,40]"},
        {"released at X 0", "label", false, 50, 50, 0, 10, {}, "Left,Top=[50,50] Width,Height=[50,40]"},
        {"out of bounds", "label", false, 330, 10, 360, 40, {}, "Out of bounds!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Has to follow SetUp, which turns the snap off.
        snap = c.snap;
        Arm(c.tool);
        Drag(c.ax, c.ay, c.bx, c.by);
        if (c.rect.isEmpty()) {
            EXPECT_FALSE(g().ControlArray[1].bInUse);
            EXPECT_EQ(g().win.picCanvasTag(), QLatin1String(c.tool));  // the tool stays armed
        } else {
            ASSERT_TRUE(g().ControlArray[1].bInUse);
            EXPECT_EQ(Rect(1), c.rect);
            // The new control is selected at once, and since the host's stickyTool answers false,
            // one placement uses up the tool.
            EXPECT_EQ(g().giCurrControlIndex, 1);
            EXPECT_TRUE(g().sel.handlesShown());
            EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("<default>"));
        }
        EXPECT_EQ(g().win.lblDebug(), QLatin1String(c.status));
    }
}

TEST_F(CanvasGesturesTest, APlacementOverAControlIsRefused) {
    ASSERT_EQ(Place("label", 50, 50, 40, 20), 1);
    // Set after Place, so that the check below speaks of the refused band alone.
    g().gbFormSaved = kTrue;
    Arm("label");
    // The counter runs on from earlier beeps, so only the difference means anything.
    const int beeps = BeepCount();
    Drag(30, 30, 70, 60);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_FALSE(g().ControlArray[2].bInUse);
    EXPECT_EQ(g().gbFormSaved, kTrue);
    // The refused band has no slot or name yet, which is why the text gives it ControlID=0 and
    // empty brackets. It shares the area from (50, 50) to (70, 60) with the label.
    EXPECT_EQ(g().win.lblDebug(), QStringLiteral("picCanvas_MouseUp - current control ControlID=0 () [L,T]=30,30; "
                                               "[W,H]=40,30 overlaps with another control, ControlID=1 (") +
                                    g().ControlArray[1].strName + QStringLiteral(") [L,T]=50,50; [W,H]=40,20"));
}

// Saving asks the overlap test about every control; the selection, the
// current control and the armed tool stay what they were.
TEST_F(CanvasGesturesTest, SavingChangesNothingOfTheSelectionOrTheArmedTool) {
    ASSERT_EQ(Place("label", 10, 10, 60, 20), 1);
    ASSERT_EQ(Place("button", 100, 10, 60, 20), 2);
    ASSERT_EQ(Place("line", 10, 100, 200, 100), 3); // the form's last control
    // A lambda without a return value, as ASSERT_TRUE needs one. A failure in it is recorded but
    // leaves only the lambda; the test goes on.
    auto save = [this] {
        int32_t mode = 1;
        QString path = appDir + QStringLiteral("/FORM1.SCR");
        ASSERT_TRUE(WriteFormFile(mode, path));
    };

    // The label selected with its handles: after the save they stay, and
    // Delete takes the label.
    g().sel.SetCurrent(1);
    g().sel.ShowHandles(1);
    g().glCurrCtlType = 0;
    {
        // The spy lives in a block of its own so that it counts signals of the save alone, not
        // those of the deletion further down.
        QSignalSpy changed(&g().sel, &Selection::selectionChanged);
        save();
        EXPECT_EQ(changed.count(), 0);
    }
    EXPECT_EQ(g().sel.current(), 1);
    EXPECT_TRUE(g().sel.handlesShown());
    EXPECT_EQ(g().glCurrCtlType, 0);
    // Deletes whatever control is current. Had the save left the last control it visited as
    // current, the line in slot 3 would go instead of the label, so both slots are checked.
    ASSERT_TRUE(bDeleteControl());
    EXPECT_FALSE(g().ControlArray[1].bInUse);
    EXPECT_TRUE(g().ControlArray[3].bInUse);

    // The label tool armed: after the save a 5 x 7 band is still a label
    // band, too small to make one.
    Arm("label");
    save();
    EXPECT_EQ(g().sel.current(), 0);
    // The type is checked beside the tag because a save that walks the controls could leave the
    // line's type here while the tag still says label.
    EXPECT_EQ(g().glCurrCtlType, CTL_LABEL);
    EXPECT_EQ(g().win.picCanvasTag(), QStringLiteral("label"));
    Drag(250, 150, 255, 157);
    // Slot 1 is free again after the deletion and slot 4 was never used, so a control made by
    // mistake could turn up in either.
    EXPECT_FALSE(g().ControlArray[1].bInUse);
    EXPECT_FALSE(g().ControlArray[4].bInUse);
    EXPECT_EQ(g().win.lblDebug(), QStringLiteral("Control too small: Left,Top=[250,150] Width,Height=[5,7]"));
    // And a band over the button is refused as an overlap.
    Drag(90, 5, 150, 40);
    // The tool is still armed from the band that was too small. This band, (90, 5) to (150, 40),
    // runs into the button that starts at (100, 10).
    EXPECT_FALSE(g().ControlArray[1].bInUse);
    EXPECT_TRUE(g().win.lblDebug().contains(QStringLiteral("overlaps with another control, ControlID=2")));
}

// A control just placed is drawn from the record that will be saved: the
// same pixels as after the form is saved and read again.
TEST_F(CanvasGesturesTest, ANewControlLooksAsItWillAfterReopening) {
    // Draws the whole document on a fresh white image of the form's size, so two calls differ only
    // if the document does.
    auto paint = [] {
        QImage img(320, 240, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        canvas::PaintElements(p, g().doc);
        return img;
    };
    for (const ControlTypeInfo& t : ControlTypes()) {
        if (t.ctlType == CTL_HARDKEYPAD) continue; // no face on the canvas
        SCOPED_TRACE(t.tag);
        SetUp();
        ASSERT_EQ(PlaceControl(QString::fromLatin1(t.tag), 20, 20, 120, 60), 1);
        const QImage placed = paint();
        int32_t mode = 1;
        QString path = g().gApp.Forms[1].FormName;
        ASSERT_TRUE(WriteFormFile(mode, path));
        // Empties the form before it is read back; otherwise the second picture could come from
        // records still in memory and not from the file.
        ResetFormInfo();
        ASSERT_TRUE(ReadFormFile(path, appDir));
        const QImage reopened = paint();
        // Every pixel of the form counts, so a stray mark outside the control fails as well.
        int differ = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x) differ += placed.pixel(x, y) != reopened.pixel(x, y);
        EXPECT_EQ(differ, 0);
        // Two blank pictures would also be equal. Counting the pixels that are not white inside
        // the control's area, X 20 to 139 and Y 20 to 79, proves that something was drawn.
        int inked = 0;
        for (int y = 20; y < 80; ++y)
            for (int x = 20; x < 140; ++x) inked += reopened.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(inked, 0);
    }
}

// A dialog's write-back: the handles follow the control's visibility.
TEST_F(CanvasGesturesTest, HandlesFollowVisibilityAfterADialog) {
    // Takes the dialog's path without a dialog: an edit is made from the slot, changed, and
    // written back by ApplyControlEdit. The first round hides the control, which drops the handles
    // and puts it on the hidden list; the second shows it and must bring both back as they were.
    for (const char* tag : {"image", "box", "label", "line"}) {
        SCOPED_TRACE(tag);
        SetUp();
        const int16_t slot = Place(tag, 20, 20, 60, 40);
        ASSERT_EQ(slot, 1);
        g().sel.SetCurrent(slot);
        g().sel.ShowHandles(slot);
        const ControlTypeInfo& t = ControlType(g().ControlArray[1].ctlType);
        std::unique_ptr<ControlEdit> edit = t.makeEdit(slot);
        edit->visible = false;
        g().doc.ApplyControlEdit(slot, *edit);
        EXPECT_FALSE(g().sel.handlesShown());
        EXPECT_EQ(g().win.lstHiddenCtls().size(), 1);
        // A new edit is made after the first was applied, so the second write starts from the
        // hidden control.
        edit = t.makeEdit(slot);
        edit->visible = true;
        g().doc.ApplyControlEdit(slot, *edit);
        EXPECT_TRUE(g().sel.handlesShown());
        EXPECT_EQ(g().sel.current(), slot);
        EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    }
}

TEST_F(CanvasGesturesTest, ASecondVideoIsRefusedByItsMessage) {
    Arm("video");
    // The two bands lie far apart, so the second can't be refused as an overlap and the message
    // must come from the limit on videos.
    Drag(0, 0, 64, 48);
    ASSERT_TRUE(g().ControlArray[1].bInUse);
    // Forgets earlier messages, so that exactly one can be expected from the second try.
    resetMessages();
    // The first placement put the tool away, so it has to be armed again.
    Arm("video");
    Drag(100, 100, 164, 148);
    EXPECT_FALSE(g().ControlArray[2].bInUse);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Only one [video] control allowed per form!"));
}

// A new video's left and top are 16-pixel multiples below the band's
// corner, with the grid snap on (of any step) or off, whichever way the band
// is dragged; with the snap on, its end corner goes from the 16-pixel
// multiple below it up by grid steps (more than half a step left over adds
// one). A label keeps to the grid alone.
TEST_F(CanvasGesturesTest, ANewVideoLiesOn16PixelMultiples) {
    struct Case {
        const char* what;
        const char* tool;
        bool snap;
        int grid;
        double ax, ay, bx, by;
        QList<int> rect;
    };
    // The last two numbers of a rect are the end corner less the left and top: 196 - 64 = 132 and
    // 148 - 64 = 84 in the first row, 149 - 32 = 117 and 165 - 80 = 85 with a grid of 5.
    const std::vector<Case> cases = {
        // 70 -> 64; 200: 192 + 8 left > 2 -> 196; 150: 144 + 6 > 2 -> 148
        {"snap on, grid 4", "video", true, 4, 70, 70, 200, 150, {64, 64, 132, 84}},
        // the same band without the snap: the end where it was released
        {"snap off", "video", false, 4, 70, 70, 200, 150, {64, 64, 136, 86}},
        // half of 5 is 2: 150 = 144 + 6 -> 149; 170 = 160 + 10 -> 165
        {"snap on, grid 5", "video", true, 5, 37, 83, 150, 170, {32, 80, 117, 85}},
        // half of 16 is 8: 200 = 192 + 8 stays 192; 150 = 144 + 6 stays 144
        {"snap on, grid 16", "video", true, 16, 70, 70, 200, 150, {64, 64, 128, 80}},
        // dragged up and left: the press (200, 150) gives (192, 144), the
        // release (70, 70) the left and top, 64
        {"snap on, grid 8, upwards", "video", true, 8, 200, 150, 70, 70, {64, 64, 128, 80}},
        {"snap off, upwards", "video", false, 4, 200, 150, 70, 70, {64, 64, 128, 80}},
        // 70 -> 68; 200 stays; 150 = 148 + 2, not more than 2 -> 148
        {"a label on the grid", "label", true, 4, 70, 70, 200, 150, {68, 68, 132, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        snap = c.snap;
        // SetUp puts the step back to 4, so the row's own step is set after it.
        g().settings.SetGridSize(int16_t(c.grid));
        Arm(c.tool);
        Drag(c.ax, c.ay, c.bx, c.by);
        ASSERT_TRUE(g().ControlArray[1].bInUse);
        EXPECT_EQ(g().ControlArray[1].ctlType, ControlTypeByTag(QLatin1String(c.tool))->ctlType);
        EXPECT_EQ(Rect(1), c.rect);
    }
}

// The label keeps the distance between its corner and the press. Pressed at (110, 105) it is held
// 10 and 5 pixels in, so a drop at (60, 205) puts it at (50, 200). A drop at X 305 would give 295,
// which is cut to 280 so that the 40 wide label ends at 320; held 30 pixels in and dropped at X 5
// it would start at -25 and is put at 0.
TEST_F(CanvasGesturesTest, DropTable) {
    struct Case {
        const char* what;
        bool snap;
        double pressX, pressY, dropX, dropY;
        QList<int> rect;
        const char* status;
    };
    // The label lies at (100, 100), 40 by 20; the second control at (200, 10).
    const std::vector<Case> cases = {
        {"plain move", false, 110, 105, 60, 205, {50, 200, 40, 20}, "Left,Top = [50,200]  Width,Height = [40,20]"},
        {"past the right edge, snapped", true, 110, 105, 305, 105, {280, 100, 40, 20},
         "Left,Top = [280,100]  Width,Height = [40,20]"},
        {"snap floors 13 to 12", true, 100, 100, 13, 150, {12, 148, 40, 20},
         "Left,Top = [12,148]  Width,Height = [40,20]"},
        {"snap floors 15 to 12", true, 100, 100, 15, 150, {12, 148, 40, 20},
         "Left,Top = [12,148]  Width,Height = [40,20]"},
        {"left of the form", false, 130, 110, 5, 60, {0, 50, 40, 20}, "Left,Top = [0,50]  Width,Height = [40,20]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        snap = c.snap;
        ASSERT_EQ(Place("label", 100, 100, 40, 20), 1);
        ASSERT_EQ(Place("label", 200, 10, 40, 20), 2);
        g().gbFormSaved = kTrue;
        Drag(c.pressX, c.pressY, c.dropX, c.dropY);
        EXPECT_EQ(Rect(1), c.rect);
        // The record and the element drawn for it hold the position separately. Both have to move,
        // or the control would be painted in one place and saved in another.
        const CanvasElement* el = g().ControlArray[1].ctlCanvas;
        // The outer brackets keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((QList<int>{el->left, el->top}), c.rect.mid(0, 2));
        EXPECT_EQ(g().gbFormSaved, kFalse);
        EXPECT_EQ(g().win.lblDebug(), QLatin1String(c.status));
    }
}

// Held 10 and 5 pixels in, the first label would land at (105, 10), on top of the second at (100,
// 10). The status names that refused place, while the record, its canvas element and the saved
// flag keep their old values.
TEST_F(CanvasGesturesTest, AnOverlappingDropLeavesTheTablesAndTheSavedFlag) {
    ASSERT_EQ(Place("label", 10, 10, 40, 20), 1);
    ASSERT_EQ(Place("label", 100, 10, 40, 20), 2);
    g().gbFormSaved = kTrue;
    const int beeps = BeepCount();
    // Pressed 10 pixels into the first label, dropped over the second.
    Drag(20, 15, 115, 15);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(Rect(1), (QList<int>{10, 10, 40, 20}));
    EXPECT_EQ(g().ControlArray[1].ctlCanvas->left, 10);
    EXPECT_EQ(g().gbFormSaved, kTrue);
    const QString n1 = g().ControlArray[1].strName, n2 = g().ControlArray[2].strName;
    EXPECT_EQ(g().win.lblDebug(), QStringLiteral("Control_DragDrop - current control ControlID=1 (") + n1 +
                                    QStringLiteral(") [L,T]=105,10; [W,H]=40,20 overlaps with another control, "
                                                   "ControlID=2 (") +
                                    n2 + QStringLiteral(") [L,T]=100,10; [W,H]=40,20"));
}

// With Shift held, the press alone counts: drags of 40 pixels and more only add the two labels to
// the set. A further Shift click on a member takes it out again, leaving the second label.
TEST_F(CanvasGesturesTest, ShiftClickTogglesMembershipAndNeverMoves) {
    ASSERT_EQ(Place("label", 10, 10, 40, 20), 1);
    ASSERT_EQ(Place("label", 100, 10, 40, 20), 2);
    Drag(20, 15, 60, 60, 1);
    Drag(110, 15, 150, 60, 1);
    EXPECT_EQ(g().sel.members(), (std::vector<int16_t>{1, 2}));
    EXPECT_TRUE(g().sel.alignEnabled());
    EXPECT_EQ(Rect(1), (QList<int>{10, 10, 40, 20}));
    // A plain press while members are selected neither moves nor changes the set.
    Drag(20, 15, 60, 100);
    EXPECT_EQ(Rect(1), (QList<int>{10, 10, 40, 20}));
    EXPECT_EQ(g().sel.count(), 2);
    Run({{'p', 20, 15, 1, 1}, {'r', 20, 15, 1, 1}});
    EXPECT_EQ(g().sel.members(), (std::vector<int16_t>{2}));
}

// The lasso updates the members at each move, not only at the release, so the steps are run in
// parts with checks between them. Aligning needs two members and is off while the band holds only
// the first label.
TEST_F(CanvasGesturesTest, LassoSelectsAsItMovesAndTheToolbarAligns) {
    ASSERT_EQ(Place("label", 50, 50, 40, 20), 1);
    ASSERT_EQ(Place("label", 150, 60, 40, 20), 2);
    Run({{'p', 40, 40}, {'m', 100, 80}});
    EXPECT_EQ(g().sel.members(), (std::vector<int16_t>{1}));
    EXPECT_FALSE(g().sel.alignEnabled());
    EXPECT_EQ(g().win.lblDebug(), QStringLiteral("Left,Top=[40,40] Width,Height=[60,40]"));
    Run({{'m', 200, 90}});
    EXPECT_EQ(g().sel.members(), (std::vector<int16_t>{1, 2}));
    EXPECT_TRUE(g().sel.alignEnabled());
    // The band draws back to X 120, short of the second label at 150, and then covers it again.
    // The count must still be 2, with no label entered twice.
    Run({{'m', 120, 90}, {'m', 200, 90}, {'r', 200, 90}});
    EXPECT_EQ(g().sel.count(), 2);
    gestures->ToolbarClick(QStringLiteral("AlignTop"));
    // The second label takes the top of the first, 50 instead of 60, and keeps its left. The
    // alignment also ends the selection.
    EXPECT_EQ(Rect(2), (QList<int>{150, 50, 40, 20}));
    EXPECT_EQ(g().sel.count(), 0);
    EXPECT_FALSE(g().sel.alignEnabled());
}

TEST_F(CanvasGesturesTest, ResizeFromTheTopLeftIgnoresMovesBelowTheMinimum) {
    ASSERT_EQ(Place("label", 100, 100, 40, 30), 1);
    Run({{'p', 110, 110}, {'r', 110, 110}});  // a click selects it
    ASSERT_TRUE(g().sel.handlesShown());
    // Box 1 lies at (94.53, 93.13); pressed at (95, 94).
    Run({{'p', 95, 94}, {'m', 115, 94}});
    // There is a live rectangle only while a resize is on, so this is checked before the value is
    // read.
    ASSERT_TRUE(gestures->handles().liveRect());
    // The opposite corner stays fixed at (140, 130): 120 + 20 and 101 + 29.
    EXPECT_EQ(*gestures->handles().liveRect(), QRect(120, 101, 20, 29));
    Run({{'m', 125, 94}});  // 10 wide: ignored
    EXPECT_EQ(*gestures->handles().liveRect(), QRect(120, 101, 20, 29));
    EXPECT_EQ(Rect(1), (QList<int>{100, 100, 40, 30}));
    Run({{'r', 125, 94}});
    // The release stores the last rectangle that was accepted, not the one at the pointer, which
    // would be only 10 wide.
    EXPECT_EQ(Rect(1), (QList<int>{120, 101, 20, 29}));
    EXPECT_EQ(g().win.lblDebug(), QStringLiteral("Left,Top = [120,101]  Width,Height = [20,29]"));
}

TEST_F(CanvasGesturesTest, ASnappedResizeNeverStoresLessThanTheMinimum) {
    snap = true;
    ASSERT_EQ(Place("label", 100, 100, 40, 30), 1);
    Run({{'p', 110, 110}, {'r', 110, 110}});
    // Box 8 lies at (139, 114): 24 pixels left gives 16 wide, 25 gives 15,
    // which snaps to 12 and is ignored.
    Run({{'p', 139.5, 115}, {'m', 115.5, 115}});
    EXPECT_EQ(gestures->handles().liveRect()->width(), 16);
    Run({{'m', 114.5, 115}, {'r', 114.5, 115}});
    // The move to a width of 12 was ignored, so 16 remains. The snap also works on the side that
    // was not dragged: a height of 30 becomes 28 on the grid of 4.
    EXPECT_EQ(Rect(1), (QList<int>{100, 100, 16, 28}));
}

TEST_F(CanvasGesturesTest, AResizePastTheRightEdgeIsCutAtTheRelease) {
    ASSERT_EQ(Place("label", 260, 100, 40, 30), 1);
    Run({{'p', 270, 110}, {'r', 270, 110}});
    // Box 8 at (299, 114): dragged 50 pixels right.
    Run({{'p', 299, 115}, {'m', 349, 115}, {'r', 349, 115}});
    // The drag asks for 90 pixels, ending at 350. The left edge stays at 260 and the width is cut
    // to 60, so the label ends at the form's edge, 320.
    EXPECT_EQ(Rect(1), (QList<int>{260, 100, 60, 30}));
}

TEST_F(CanvasGesturesTest, LinesAreDraggedByThemselvesAndByTheirEnds) {
    snap = true;
    ASSERT_EQ(Place("line", 10, 10, 100, 50), 1);
    g().gbFormSaved = kTrue;
    // A press within a pixel of the line drags it; the status shows the band.
    Run({{'p', 55, 30}, {'m', 65, 35}});
    EXPECT_EQ(g().win.lblDebug(), QStringLiteral("Left,Top = [20,15] Right,Bottom = [110,55]"));
    EXPECT_EQ(Rect(1), (QList<int>{10, 10, 100, 50}));  // stored at the release
    Run({{'r', 65, 35}});
    // The snap is on, yet 15, 110 and 55 are no multiples of 4: a line dragged as a whole moves by
    // exactly the pointer's way, here 10 and 5. Only the resize by an end, below, puts the values
    // on the grid.
    EXPECT_EQ(Rect(1), (QList<int>{20, 15, 110, 55}));
    EXPECT_EQ(g().gbFormSaved, kFalse);
    // Box 10 on the second end, dragged beyond the form: snapped (all four
    // values, so Y1 15 becomes 12), then clamped at the release.
    const QRectF box = HandleBoxes(1, gestures->scale)[10];
    Run({{'p', box.center().x(), box.center().y()}, {'m', 400, 300}, {'r', 400, 300}});
    EXPECT_EQ(Rect(1), (QList<int>{20, 12, 320, 240}));
}

TEST_F(CanvasGesturesTest, APressGoesToTheToolOfTheElementUnderThePointer) {
    using Kind = CanvasHit::Kind;
    // Each row names what the press should hit, as kind, slot and handle box, and which tool
    // should then hold the pointer. A box of 0 means that no handle was hit.
    struct Case {
        const char* what;
        const char* armed;
        bool handles;  // the label's handles shown
        Step press;
        Kind kind;
        int slot;
        int box;
        std::function<bool(const CanvasGestures&)> toolHolds;  // nullptr: no tool holds the pointer
    };
    // Each of these asks one tool whether it is at work, so a row fails if the right hit was
    // handed to the wrong tool.
    const auto pointerDrags = [](const CanvasGestures& g) { return g.pointer().dragNow(); };
    const auto lasso = [](const CanvasGestures& g) { return g.pointer().lassoActive(); };
    const auto line = [](const CanvasGestures& g) { return g.line().dragNow(); };
    const auto band = [](const CanvasGestures& g) { return g.placing().drawing(); };
    const auto sizing = [](const CanvasGestures& g) { return g.handles().stretchNow(); };
    // An armed tool doesn't win everywhere: a press on a control still drags that control, while a
    // press on a line or the bare canvas starts the band. A shown handle box comes before the
    // control beneath it, as at (89.5, 69.5), inside the label's bottom right corner. Right and
    // Ctrl presses leave no tool holding the pointer.
    const std::vector<Case> cases = {
        {"a control", "<default>", false, {'p', 60, 55}, Kind::Control, 1, 0, pointerDrags},
        {"a control, a tool armed", "button", false, {'p', 60, 55}, Kind::Control, 1, 0, pointerDrags},
        {"a line", "<default>", false, {'p', 50, 150}, Kind::Line, 2, 0, line},
        {"the bare canvas", "<default>", false, {'p', 200, 100}, Kind::Canvas, 0, 0, lasso},
        {"the bare canvas, a tool armed", "button", false, {'p', 200, 100}, Kind::Band, 0, 0, band},
        {"a line, a tool armed", "button", false, {'p', 50, 150}, Kind::Band, 0, 0, band},
        {"a right press on a line", "button", false, {'p', 50, 150, 2}, Kind::Canvas, 2, 0, nullptr},
        {"a Ctrl press on the bare canvas", "<default>", false, {'p', 200, 100, 1, 2}, Kind::Canvas, 0, 0, nullptr},
        {"a handle box over the control", "<default>", true, {'p', 89.5, 69.5}, Kind::Handle, 1, 4, sizing},
        {"the control beside its boxes", "<default>", true, {'p', 60, 55}, Kind::Control, 1, 0, pointerDrags},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ASSERT_EQ(Place("label", 50, 50, 40, 20), 1);
        ASSERT_EQ(Place("line", 10, 150, 100, 150), 2);
        // Clears what the two placements may have left selected, so that handles are shown only in
        // the rows that ask for them.
        g().giCurrControlIndex = 0;
        g().sel.HideHandles();
        if (c.handles) g().sel.ShowHandles(1);
        // The default tag is not looked up by Arm, as it names no kind of control; SetUp has
        // already set it.
        if (QLatin1String(c.armed) != QLatin1String("<default>")) Arm(c.armed);
        const PointerEvent e{c.press.button, c.press.shift, c.press.x, c.press.y};
        // Asked before the press, which changes the selection and the tools that the answer
        // depends on.
        const CanvasHit hit = gestures->HitAt(e);
        EXPECT_EQ(int(hit.kind), int(c.kind));
        EXPECT_EQ(hit.slot, c.slot);
        EXPECT_EQ(hit.box, c.box);
        gestures->Press(e);
        // An empty function turns into false, so rows without a tool expect the gestures to stay
        // idle.
        EXPECT_EQ(gestures->busy(), bool(c.toolHolds));
        if (c.toolHolds) {
            EXPECT_TRUE(c.toolHolds(*gestures));
        }
        gestures->Release(e);
        EXPECT_FALSE(gestures->busy());
    }
}

TEST_F(CanvasGesturesTest, AResizeIntoAnotherControlIsRefusedWithItsTextAndTheHandlesBack) {
    ASSERT_EQ(Place("label", 50, 50, 40, 20), 1);
    ASSERT_EQ(Place("label", 120, 50, 40, 20), 2);
    Run({{'p', 60, 55}, {'r', 60, 55}});
    ASSERT_TRUE(g().sel.handlesShown());
    const int beeps = BeepCount();
    // Box 8 (the right middle one) dragged into the second label.
    const QRectF box = HandleBoxes(1, gestures->scale)[8];
    // The box starts at the label's right side, 90, so 40 pixels more would take it to about 130,
    // into the second label at 120. The refusal comes at the move, not at the release.
    Run({{'p', box.center().x(), box.center().y()}, {'m', box.center().x() + 40, box.center().y()}});
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_FALSE(gestures->handles().stretchNow());
    EXPECT_TRUE(g().sel.handlesShown());
    EXPECT_EQ(g().giCurrControlIndex, 1);
    EXPECT_TRUE(g().win.lblDebug().startsWith(QStringLiteral("picSizingBox_MouseMove - current control ControlID=")))
        << g().win.lblDebug().toStdString();
    // The resize is already over, so this release must neither store anything nor replace the
    // refusal's text.
    Run({{'r', box.center().x() + 40, box.center().y()}});
    EXPECT_EQ(Rect(1), (QList<int>{50, 50, 40, 20}));
    EXPECT_TRUE(g().win.lblDebug().startsWith(QStringLiteral("picSizingBox_MouseMove")));
}

// Covers both ways to ask for properties: a right click, and a left click with Ctrl. The test's
// dialogs record each edit they are given instead of opening a window, and a right click on the
// bare canvas counts up formProps and adds no edit.
TEST_F(CanvasGesturesTest, RightClickOrCtrlClickOpensTheProperties) {
    ASSERT_EQ(Place("label", 50, 50, 40, 20), 1);
    ASSERT_EQ(Place("line", 10, 200, 100, 200), 2);
    // Each dialog takes its control's typed edit.
    Run({{'p', 60, 55, 2}, {'r', 60, 55, 2}});
    // Stops the test if no edit came, since the next lines read the first one.
    ASSERT_EQ(dialogs->edits.size(), 1u);
    EXPECT_EQ(dialogs->edits[0]->ctlType, CTL_LABEL);
    EXPECT_EQ(dialogs->edits[0]->slot, 1);
    EXPECT_EQ(g().giCurrControlIndex, 1);
    EXPECT_TRUE(g().sel.handlesShown());
    Run({{'p', 50, 200, 1, 2}, {'r', 50, 200, 1, 2}});
    ASSERT_EQ(dialogs->edits.size(), 2u);
    EXPECT_EQ(dialogs->edits[1]->ctlType, CTL_LINE);
    EXPECT_EQ(dialogs->edits[1]->slot, 2);
    EXPECT_EQ(g().giCurrControlIndex, 2);
    Run({{'p', 250, 100, 2}, {'r', 250, 100, 2}});
    EXPECT_EQ(formProps, 1);
    EXPECT_EQ(dialogs->edits.size(), 2u);
}

TEST_F(CanvasGesturesTest, EachDialogListsTheFontsOfItsControl) {
    DesignerState& s = g();
    s.gdicInstalledFonts.RemoveAll();
    s.gdicFixedPitchFonts.RemoveAll();
    for (const char* f : {"Sans", "Serif", "Mono"}) s.gdicInstalledFonts.Add(QLatin1String(f), QLatin1String(f));
    // Mono is in both lists, so a numeric keypad, which is offered fixed-pitch fonts alone, can be
    // told from the controls that are offered all three.
    s.gdicFixedPitchFonts.Add(QStringLiteral("Mono"), QStringLiteral("Mono"));
    const QStringList all{"Sans", "Serif", "Mono"}, fixed{"Mono"};
    struct Case {
        const char* tag;
        int16_t keypadType;  // -1: not a keypad
        QStringList fonts;
    };
    const std::vector<Case> cases = {
        {"label", -1, all},       {"fnkeybtn", -1, all}, {"keypad", KP_NUMERIC, fixed},
        {"keypad", KP_ALPHANUMERIC, all}, {"image", -1, {}},   {"video", -1, {}},
        {"box", -1, {}},          {"hardkeypad", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.keypadType));
        const int32_t type = ControlTypeByTag(QLatin1String(c.tag))->ctlType;
        // Only a keypad's fonts depend on a property record, so only a keypad gets a record index;
        // the others pass 0.
        const int16_t k = type == CTL_KEYPAD ? int16_t(1) : int16_t(0);
        if (type == CTL_KEYPAD) {
            // The property array is made once and kept for the second keypad row, which changes
            // only the type in record 1.
            if (!s.KeyPadProps.IsDimensioned()) s.KeyPadProps.Create();
            s.KeyPadProps[1].iKeyPadType = c.keypadType;
        }
        EXPECT_EQ(DialogFontNames(type, k), c.fonts);
    }
    // A stored font the list lacks shows the default font.
    EXPECT_EQ(DialogFontName(QStringLiteral("Sans"), QStringLiteral("K"), fixed), QStringLiteral("F"));
    // A stored font that is in the list is kept as it is.
    EXPECT_EQ(DialogFontName(QStringLiteral("Mono"), QStringLiteral("K"), fixed), QStringLiteral("Mono"));
}

TEST_F(CanvasGesturesTest, PointingAtAControlShowsItsToolTip) {
    struct Case {
        const char* tag;
        // Takes the index into the property array of the control's type, which K works out from
        // the slot; the two numbers need not be equal.
        std::function<void(int16_t k)> set;
        const char* tip;  // after the control's name
    };
    DesignerState& s = g();
    const std::vector<Case> cases = {
        {"image", [&](int16_t k) { s.ImageProps[k].strImageFile = QStringLiteral("LOGO.PNG"); }, " (LOGO.PNG)"},
        {"image", [&](int16_t k) { s.ImageProps[k].strImageFile.clear(); }, " (<no image file assigned>)"},
        {"animation", [&](int16_t k) { s.AnimationProps[k].strEETFile = QStringLiteral("SPIN.EET"); }, " (SPIN.EET)"},
        {"animation", [&](int16_t k) { s.AnimationProps[k].strEETFile.clear(); }, " (<no animation file assigned>)"},
        {"video", [&](int16_t k) { s.VideoProps[k].strVideoFile.clear(); }, " (<no video file assigned>)"},
        {"fnkeybtn", [&](int16_t k) { s.FnKeyBtnProps[k].strAssocFunctionKey = QStringLiteral("F2"); }, " (F2)"},
        {"fnkeybtn", [&](int16_t k) { s.FnKeyBtnProps[k].strAssocFunctionKey.clear(); }, " (<no function key assigned>)"},
        {"radiobutton", [&](int16_t k) { s.RadioButtonProps[k].iGroupNum = 3; }, " - Group# 3"},
        {"label", [](int16_t) {}, ""},
        {"box", [](int16_t) {}, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.tag) + c.tip);
        // Lays the controls out in rows of four, 64 pixels apart and 48 wide, so they never touch
        // and all ten fit on the form. The sixth, i = 5, stands at (80, 80). All stay on the
        // canvas, and the first image is pointed at again at the end.
        const int16_t left = int16_t(16 + (i % 4) * 64), top = int16_t(16 + (i / 4) * 64);
        const int16_t slot = Place(c.tag, left, top, 48, 48);
        ASSERT_GT(slot, 0);
        c.set(K(slot));
        // Button 0 makes this a move without a drag, 5 pixels inside the control.
        Run({{'m', left + 5.0, top + 5.0, 0}});
        EXPECT_EQ(gestures->toolTip(), g().ControlArray[size_t(slot)].strName + QLatin1String(c.tip));
    }
    // The bare canvas has none; with the left button down the last one stays.
    Run({{'m', 300, 230, 0}});
    EXPECT_EQ(gestures->toolTip(), QString());
    // The first move sets the first image's tip; the second reaches the bare canvas with the
    // button held, as in a drag, and must not clear it.
    Run({{'m', 21, 21, 0}, {'m', 300, 230, 1}});
    EXPECT_EQ(gestures->toolTip(), g().ControlArray[1].strName + QStringLiteral(" (LOGO.PNG)"));
}

TEST_F(CanvasGesturesTest, AHardKeypadShowsTheNameOfItsOwner) {
    const int16_t slot = Place("hardkeypad", 100, 100, 50, 50);
    ASSERT_GT(slot, 0);
    g().ControlArray[size_t(slot)].strName = QStringLiteral("FORM1_HKP_MAIN");
    // Points at the corner of the canvas, not at the band from (100, 100), because that is where
    // the keypad's button stands.
    Run({{'m', 8, 8, 0}});
    EXPECT_EQ(gestures->toolTip(), QStringLiteral("FORM1_HKP_MAIN"));
}

// The hard keypad's button stands in the canvas's top-left corner whatever
// band placed it, above every control placed later, and is reached there.
TEST_F(CanvasGesturesTest, AHardKeypadIsReachedAtItsButton) {
    const int16_t hk = Place("hardkeypad", 200, 150, 40, 30);
    ASSERT_GT(hk, 0);
    const CanvasElement* el = g().ControlArray[size_t(hk)].ctlCanvas;
    ASSERT_NE(el, nullptr);
    EXPECT_EQ(QRect(el->left, el->top, el->width, el->height), QRect(0, 0, 16, 16));
    EXPECT_EQ(g().doc.ControlAt(210, 160), 0);  // nothing where the band was
    // Covers the corner where the button stands and is still accepted: the keypad's button does
    // not count as an overlap.
    const int16_t label = Place("label", 0, 0, 80, 30);
    ASSERT_GT(label, 0);
    EXPECT_EQ(g().doc.ControlAt(8, 8), hk);
    // X 20 is past the 16 pixel button but inside the label, so the button hides only its own
    // square.
    EXPECT_EQ(g().doc.ControlAt(20, 8), label);

    // Right button or Ctrl: its own dialog.
    Run({{'p', 8, 8, 2}, {'r', 8, 8, 2}});
    Run({{'p', 8, 8, 1, 2}, {'r', 8, 8, 1, 2}});
    // One edit from the right click and one from the Ctrl click.
    ASSERT_EQ(dialogs->edits.size(), 2u);
    for (const auto& e : dialogs->edits) {
        EXPECT_EQ(e->ctlType, CTL_HARDKEYPAD);
        EXPECT_EQ(e->slot, hk);
    }
    // A left drag selects it without handles and moves nothing.
    g().gbFormSaved = kTrue;
    // The press falls on the button and not on the label under it, so the keypad becomes current.
    // Neither its place nor the saved flag may change, although the pointer travels far.
    Drag(8, 8, 150, 120);
    EXPECT_EQ(g().giCurrControlIndex, hk);
    EXPECT_FALSE(g().sel.handlesShown());
    EXPECT_EQ(QRect(el->left, el->top, el->width, el->height), QRect(0, 0, 16, 16));
    EXPECT_EQ(g().gbFormSaved, kTrue);
    // Moving its slot (an alignment of a selection holding it) leaves the
    // button where it is.
    MoveControl(hk, 40, 40, 60, 60, false);
    EXPECT_EQ(QRect(el->left, el->top, el->width, el->height), QRect(0, 0, 16, 16));

    // Selected by its button, it is deleted like any control; the label is
    // reached at the corner again.
    Run({{'p', 8, 8}, {'r', 8, 8}});
    ASSERT_EQ(g().giCurrControlIndex, hk);
    ASSERT_TRUE(bDeleteControl());
    EXPECT_FALSE(g().ControlArray[size_t(hk)].bInUse);
    // With the button gone, the label is the topmost control at the corner.
    EXPECT_EQ(g().doc.ControlAt(8, 8), label);
}

} // namespace
