// The form document's edit operations: one signal per edit, the saved flag,
// the clipboard snapshot, paste placement, alignment and the hit tests.
#include "HandlerFixture.h"

#include "designer/controls/FormEdits.h"
#include "designer/core/ControlTypes.h"
#include "designer/core/PropsEdits.h"
#include "designer/core/modHiddenCtls.h"
#include "designer/core/modPlacement.h"

#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

// Builds small forms in the global designer state, runs one edit function on them and compares the
// slot record, the canvas element, the counted signals, the beep count and the saved flag with
// worked-out values. Edits take their target from an argument, from giCurrControlIndex or from the
// selection, so tests set these before the call. Slots are handed out from 1 upwards and freed
// slots are used again, which is why many placements assert the slot number they got. Tests that
// need a fresh form midway call SetUp again.
class FormEditsTest : public HandlerTest {
protected:
    // The base set-up has to run first because it resets the designer state and would wipe these
    // values. The expected numbers below rest on them: a form of 320 by 240 for clamping and paste
    // limits, and a grid step of 4 for the paste offset.
    void SetUp() override {
        HandlerTest::SetUp();
        DesignerState& s = g();
        s.gApp.MaxWidth = 320;
        s.gApp.MaxHeight = 240;
        s.settings.SetGridSize(4);
    }
    // Every signal of the document, counted by name.
    struct Spies {
        explicit Spies(FormDocument& d) {
            QObject::connect(&d, &FormDocument::controlCreated, [this](int) { ++created; });
            QObject::connect(&d, &FormDocument::controlChanged, [this](int) { ++changed; });
            QObject::connect(&d, &FormDocument::controlMoved, [this](int) { ++moved; });
            QObject::connect(&d, &FormDocument::controlDeleted, [this](int) { ++deleted; });
            QObject::connect(&d, &FormDocument::controlsMoved, [this](const QList<int>&) { ++many; });
            QObject::connect(&d, &FormDocument::formReset, [this] { ++reset; });
            QObject::connect(&d, &FormDocument::formLoaded, [this] { ++loaded; });
        }
        int created = 0, changed = 0, moved = 0, deleted = 0, many = 0, reset = 0, loaded = 0;
        // Compared together with one counter, the sum shows that no signal of another kind was
        // sent as well. A single counter could not show that.
        int total() const { return created + changed + moved + deleted + many + reset + loaded; }
    };
    // Returns a reference into the live array, so after a slot is freed and reused, C(2) shows the
    // new occupant. Values needed later must be copied out first.
    ControlSlot& C(int16_t slot) { return g().ControlArray[size_t(slot)]; }
};

TEST_F(FormEditsTest, EachEditSendsExactlyOneSignalAndClearsTheSavedFlag) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        // Names the counter that must be 1. The lookup further down falls through to the changed
        // counter for a name it does not know.
        const char* signal;
    };
    // The lambdas capture nothing and reach the state through g() when they run, so they act on
    // the form that the loop has just rebuilt and not on the one present when the table was made.
    const std::vector<Case> cases = {
        {"move", [] { MoveControl(1, 50, 60, 40, 20); }, "moved"},
        {"resize", [] { ResizeControl(1, 10, 10, 60, 30); }, "moved"},
        {"line ends", [] { MoveLineEnds(3, 1, 2, 30, 40); }, "moved"},
        {"delete", [] { g().giCurrControlIndex = 1; bDeleteControl(); }, "deleted"},
        {"place", [] { PlaceControl(QStringLiteral("button"), 200, 150, 40, 20); }, "created"},
        {"paste",
         [] {
             // The snapshot is taken inside the edit, so the total of one also shows that copying
             // sends no signal. The label at (10,10) pastes at (30,30) and ends at (70,50), clear
             // of the label at (100,50).
             g().giCurrControlIndex = 1;
             CopyControl();
             PasteControl();
         },
         "created"},
        {"align",
         [] {
             // The member added first is the reference. Label 2 moves from top 50 to top 10, and
             // the batch is announced by one controlsMoved instead of a controlMoved for the
             // member.
             g().sel.Add(1);
             g().sel.Add(2);
             AlignControls(QStringLiteral("AlignTop"));
         },
         "many"},
        {"dialog write-back",
         [] {
             auto e = ControlType(CTL_LABEL).makeEdit(1);
             // The cast is valid because the edit was made by the label's own type entry. Another
             // control type here would need its own edit class.
             static_cast<LabelEdit&>(*e).caption = QStringLiteral("New");
             g().doc.ApplyControlEdit(1, *e);
         },
         "changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one test body, so the framework does not reset between them. Without
        // this call the placements would not get slots 1, 2 and 3 again and the asserts would fail
        // from the second case on.
        SetUp();
        ASSERT_EQ(Place("label", 10, 10, 40, 20), 1);
        ASSERT_EQ(Place("label", 100, 50, 40, 20), 2);
        ASSERT_EQ(Place("line", 5, 100, 60, 100), 3);
        // Set after the placements, so a cleared flag at the end can come from the edit alone. The
        // spies are attached last for the same reason.
        g().gbFormSaved = kTrue;
        Spies spy(g().doc);
        c.edit();
        EXPECT_EQ(spy.total(), 1);
        const QString sig = QLatin1String(c.signal);
        const int which = sig == "moved"     ? spy.moved
                          : sig == "deleted" ? spy.deleted
                          : sig == "created" ? spy.created
                          : sig == "many"    ? spy.many
                                             : spy.changed;
        EXPECT_EQ(which, 1);
        EXPECT_EQ(g().gbFormSaved, kFalse);
    }
}

TEST_F(FormEditsTest, BringToFrontRaisesTheElementWithOneSignalAndLeavesTheSavedForm) {
    ASSERT_EQ(Place("label", 10, 10, 40, 20), 1);
    ASSERT_EQ(Place("label", 100, 50, 40, 20), 2);
    // Gives label 2 a known top position. Raising label 1 must then yield 5 + 1 = 6, one above the
    // highest element.
    C(2).ctlCanvas->zOrder = 5;
    g().gbFormSaved = kTrue;
    Spies spy(g().doc);
    BringToFront(1);
    EXPECT_EQ(C(1).ctlCanvas->zOrder, 6);
    EXPECT_EQ(spy.changed, 1);
    EXPECT_EQ(spy.total(), 1);
    EXPECT_EQ(g().gbFormSaved, kTrue);  // the stacking is not part of the form's source
    // Already in front: nothing changes, nothing is announced.
    BringToFront(1);
    EXPECT_EQ(C(1).ctlCanvas->zOrder, 6);
    EXPECT_EQ(spy.total(), 1);
}

TEST_F(FormEditsTest, MovingAVideoClearsTheSavedFlagToo) {
    const int16_t v = Place("video", 16, 16, 64, 48);
    ASSERT_GT(v, 0);
    g().gbFormSaved = kTrue;
    // Size and grid alignment stay the same and the position shifts by 16 both ways. The record
    // and the canvas element are checked separately, since they hold the position independently.
    MoveControl(v, 32, 32, 64, 48);
    EXPECT_EQ(C(v).iLeft, 32);
    EXPECT_EQ(C(v).ctlCanvas->left, 32);
    EXPECT_EQ(g().gbFormSaved, kFalse);
}

TEST_F(FormEditsTest, CutThenPasteRestoresTypeRectanglePropertiesAndID) {
    ASSERT_EQ(Place("label", 10, 10, 40, 20), 1);
    ASSERT_EQ(Place("button", 100, 10, 60, 30), 2);
    ASSERT_EQ(Place("label", 10, 80, 40, 20), 3);
    // K(2) turns the slot number into the index in the button table. The two can differ, because
    // slots are shared by all the types while property records are kept per type.
    g().ButtonProps[K(2)].strImageFile = QStringLiteral("PAY.PNG");
    g().ButtonProps[K(2)].lBackColor = 0x123456;
    // Copied out now because the cut frees the slot that holds it.
    const int16_t id = C(2).iControlID;
    g().giCurrControlIndex = 2;
    ASSERT_TRUE(CutControl());
    EXPECT_FALSE(C(2).bInUse);
    // Zero means that no control is current, so a following edit cannot hit the freed slot by
    // accident.
    EXPECT_EQ(g().giCurrControlIndex, 0);
    // Another control takes the freed record before the paste: the snapshot
    // still pastes the cut button's values.
    ASSERT_EQ(Place("button", 200, 150, 40, 20), 2);
    // Overwrites the colour in the record the new button uses. A paste that read live records
    // instead of the snapshot would bring back 0x654321.
    g().ButtonProps[K(2)].lBackColor = 0x654321;
    g().giCurrControlIndex = 2;
    // Empties slot 2 once more, so that the paste lands there, and clears the original rectangle's
    // surroundings.
    ASSERT_TRUE(bDeleteControl());
    ASSERT_TRUE(PasteControl());
    EXPECT_TRUE(C(2).bInUse);
    EXPECT_EQ(C(2).ctlType, CTL_BUTTON);
    // A cut control comes back under its old ID and, as its old rectangle is free, without any
    // offset. A pasted copy gets an ID of its own.
    EXPECT_EQ(C(2).iControlID, id);
    EXPECT_EQ((QList<int>{C(2).iLeft, C(2).iTop, C(2).iWidth, C(2).iHeight}), (QList<int>{100, 10, 60, 30}));
    EXPECT_EQ(g().ButtonProps[K(2)].strImageFile, QStringLiteral("PAY.PNG"));
    EXPECT_EQ(g().ButtonProps[K(2)].lBackColor, 0x123456);
    // The property record points back to its slot, so a paste has to write the new slot number
    // here and not just copy the snapshot.
    EXPECT_EQ(g().ButtonProps[K(2)].iControlIndex, 2);
}

TEST_F(FormEditsTest, PasteOfACopyStepsRightAndDownByTheGridStep) {
    ASSERT_EQ(Place("label", 10, 10, 40, 20), 1);
    g().LabelProps[K(1)].lForeColor = 0x0000FF;
    g().giCurrControlIndex = 1;
    ASSERT_TRUE(CopyControl());
    ASSERT_TRUE(PasteControl());
    // The label is 20 high, so five steps of 4 take the first copy from 10 to 30. The second copy
    // must also clear that one, which ends at 50, hence (50,50).
    ASSERT_TRUE(PasteControl());
    // The steps up to (26,26) overlap the source; (30,30) only touches it.
    // The next copy also steps past the first one.
    const QList<int> second{C(2).iLeft, C(2).iTop};
    const QList<int> third{C(3).iLeft, C(3).iTop};
    EXPECT_EQ(second, (QList<int>{30, 30}));
    EXPECT_EQ(third, (QList<int>{50, 50}));
    EXPECT_EQ(g().LabelProps[K(3)].lForeColor, 0x0000FF);
    EXPECT_EQ(C(3).iControlID, 3);
}

// Label 2 is 48 high, so a copy fits down to top 192. Steps of 4 from 150 reach 190 after ten
// steps, and the next, 194, would end at 242, below the form. Up to there each try overlaps the
// source itself, which is 66 wide and 48 high.
TEST_F(FormEditsTest, PasteWithNoFreePlaceIsRefusedWithTheOverlapText) {
    ASSERT_EQ(Place("label", 270, 200, 48, 38), 1);
    ASSERT_EQ(Place("label", 200, 150, 66, 48), 2);
    g().giCurrControlIndex = 2;
    ASSERT_TRUE(CopyControl());
    g().gbFormSaved = kTrue;
    // The beep count is compared with its value just before the call, so beeps from the set-up do
    // not matter.
    const int beeps = BeepCount();
    Spies spy(g().doc);
    EXPECT_FALSE(PasteControl());
    EXPECT_EQ(BeepCount(), beeps + 1);
    // A refused paste must leave no trace: no signal, the saved flag untouched and slot 3 still
    // free.
    EXPECT_EQ(spy.total(), 0);
    EXPECT_EQ(g().gbFormSaved, kTrue);
    EXPECT_FALSE(C(3).bInUse);
    // The last place tried before the form's bottom edge: (240,190).
    EXPECT_EQ(g().win.lblDebug(), QStringLiteral("btnPaste_Click - current control ControlID=3 () [L,T]=240,190; "
                                               "[W,H]=66,48 overlaps with another control, ControlID=1 (") +
                                    C(1).strName + QStringLiteral(") [L,T]=270,200; [W,H]=48,38"));
}

TEST_F(FormEditsTest, CopyingAKeypadIsRefusedAndAnEarlierCutStillPastes) {
    ASSERT_EQ(Place("label", 10, 10, 40, 20), 1);
    const int16_t kp = Place("keypad", 100, 100, 120, 100);
    ASSERT_GT(kp, 0);
    g().giCurrControlIndex = 1;
    ASSERT_TRUE(CutControl());
    // Drops whatever was shown so far, so the list holds just the message of the refused copy.
    resetMessages();
    g().giCurrControlIndex = kp;
    EXPECT_FALSE(CopyControl());
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Cannot copy keypads!"));
    EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Panelwright - (DESIGNER)"));
    // While the keypad is current Paste only beeps; elsewhere the cut label pastes.
    EXPECT_FALSE(PasteControl());
    // With no control current the keypad no longer blocks the paste, and the snapshot of the cut
    // label is still there because the refused copy did not replace it.
    g().giCurrControlIndex = 0;
    EXPECT_TRUE(PasteControl());
    EXPECT_EQ(C(1).ctlType, CTL_LABEL);
}

TEST_F(FormEditsTest, TheClipboardIsClearedWhenAnotherFormIsOpened) {
    ASSERT_EQ(Place("label", 10, 10, 40, 20), 1);
    g().giCurrControlIndex = 1;
    ASSERT_TRUE(CopyControl());
    // Empties the form as opening another one does. The snapshot has to go with it, so the paste
    // finds nothing, beeps and returns false.
    ResetFormInfo();
    const int beeps = BeepCount();
    EXPECT_FALSE(PasteControl());
    EXPECT_EQ(BeepCount(), beeps + 1);
}

TEST_F(FormEditsTest, DeleteTakesAHiddenControlOffTheListAndASecondDeleteBeeps) {
    ASSERT_EQ(Place("label", 10, 10, 40, 20), 1);
    ASSERT_EQ(Place("label", 60, 10, 40, 20), 2);
    g().LabelProps[K(1)].bVisible = kFalse;
    // Changing bVisible in the record has no effect on the list by itself. The redraw reads the
    // flag and enters the control as hidden.
    H(1).UpdateControl(1, K(1));
    ASSERT_EQ(g().win.lstHiddenCtls().size(), 1);
    g().giCurrControlIndex = 1;
    EXPECT_TRUE(bDeleteControl());
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    EXPECT_EQ(g().doc.Element(QStringLiteral("LabelTemplate"), 1), nullptr);
    // The record is addressed by its number, because slot 1 has been given up and can no longer be
    // asked for the index.
    EXPECT_EQ(g().LabelProps[1].bInUse, kFalse);
    const int beeps = BeepCount();
    // Nothing is current after the first delete. The second must refuse and beep, and must not
    // fall on label 2.
    EXPECT_FALSE(bDeleteControl());
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(C(2).bInUse);
}

TEST_F(FormEditsTest, LineEndsAreClampedToTheForm) {
    const int16_t ln = Place("line", 10, 10, 50, 50);
    // Three of the four values lie outside the form: -5 becomes 0, 400 becomes 320 and 260 becomes
    // 240, while 20 stays. For a line, iWidth and iHeight hold the second end point and not a
    // size, so they are clamped to the form's edges.
    MoveLineEnds(ln, -5, 20, 400, 260);
    EXPECT_EQ((QList<int>{C(ln).iLeft, C(ln).iTop, C(ln).iWidth, C(ln).iHeight}), (QList<int>{0, 20, 320, 240}));
    const CanvasElement* el = C(ln).ctlCanvas;
    EXPECT_EQ((QList<int>{el->left, el->top, el->width, el->height}), (QList<int>{0, 20, 320, 240}));
}

// The centred values come out when each half is rounded to the even number before adding. For
// AlignCenter, 31 / 2 = 15.5 gives 16, so the 20 wide member goes to 10 + 16 - 10 = 16. For
// AlignMiddle, 21 / 2 = 10.5 gives 10 and 11 / 2 = 5.5 gives 6, so member 3 goes to 10 + 10 - 6 =
// 14, where halving the difference would give 15.
TEST_F(FormEditsTest, AlignmentTable) {
    struct Case {
        const char* key;
        QList<int> expected;  // left, top, width, height of members 2 and 3
    };
    // Reference: left 10, top 10, width 31, height 21. Members: 20 by 12 at
    // (100, 60) and 15 by 11 at (150, 120).
    const std::vector<Case> cases = {
        {"AlignLeft", {10, 60, 20, 12, 10, 120, 15, 11}},
        {"AlignCenter", {16, 60, 20, 12, 18, 120, 15, 11}},
        {"AlignRight", {21, 60, 20, 12, 26, 120, 15, 11}},
        {"AlignTop", {100, 10, 20, 12, 150, 10, 15, 11}},
        {"AlignMiddle", {100, 14, 20, 12, 150, 14, 15, 11}},
        {"AlignBottom", {100, 19, 20, 12, 150, 20, 15, 11}},
        {"MakeSameWidth", {100, 60, 31, 12, 150, 120, 31, 11}},
        {"MakeSameHeight", {100, 60, 20, 21, 150, 120, 15, 21}},
        {"MakeSameWH", {100, 60, 31, 21, 150, 120, 31, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        ASSERT_EQ(Place("box", 10, 10, 31, 21), 1);
        ASSERT_EQ(Place("box", 100, 60, 20, 12), 2);
        ASSERT_EQ(Place("box", 150, 120, 15, 11), 3);
        for (int16_t m : {1, 2, 3}) g().sel.Add(m);
        // The result counts the members that changed, without the reference. After a successful
        // alignment the set is emptied and the last member added becomes current.
        EXPECT_EQ(AlignControls(QLatin1String(c.key)), 2);
        EXPECT_EQ((QList<int>{C(2).iLeft, C(2).iTop, C(2).iWidth, C(2).iHeight, C(3).iLeft, C(3).iTop, C(3).iWidth,
                              C(3).iHeight}),
                  c.expected);
        // Index 4 is the left edge of member 3, which shows that the canvas element follows the
        // record.
        EXPECT_EQ(C(3).ctlCanvas->left, c.expected[4]);
        EXPECT_EQ(g().sel.count(), 0);
        EXPECT_EQ(g().giCurrControlIndex, 3);
    }
}

TEST_F(FormEditsTest, AlignmentKeepsMembersThatWouldOverlapLeaveTheFormOrAreLines) {
    ASSERT_EQ(Place("label", 10, 100, 40, 20), 1);   // reference
    ASSERT_EQ(Place("label", 100, 10, 40, 20), 2);   // would overlap 4
    ASSERT_EQ(Place("label", 200, 200, 40, 20), 3);  // aligns
    ASSERT_EQ(Place("label", 100, 100, 40, 20), 4);  // not a member
    ASSERT_EQ(Place("line", 150, 10, 190, 10), 5);   // a line never aligns
    for (int16_t m : {1, 2, 3, 5}) g().sel.Add(m);
    // At top 100, label 2 would cover label 4 exactly, so it stays at 10. Label 3 has free room
    // and moves from 200 to 100, which makes the count 1.
    EXPECT_EQ(AlignControls(QStringLiteral("AlignTop")), 1);
    EXPECT_EQ(C(2).iTop, 10);
    EXPECT_EQ(C(3).iTop, 100);
    EXPECT_EQ(C(5).iTop, 10);

    // A member that AlignRight would push past the left edge keeps its place;
    // with nothing changed the set and the toolbar stay.
    SetUp();
    ASSERT_EQ(Place("label", 10, 10, 20, 20), 1);
    ASSERT_EQ(Place("label", 100, 100, 60, 20), 2);
    g().sel.Add(1);
    g().sel.Add(2);
    // The reference ends at 10 + 20 = 30. A member 60 wide would have to start at -30 to end
    // there.
    EXPECT_EQ(AlignControls(QStringLiteral("AlignRight")), 0);
    EXPECT_EQ(C(2).iLeft, 100);
    EXPECT_EQ(g().sel.count(), 2);
    EXPECT_TRUE(g().sel.alignEnabled());
}

TEST_F(FormEditsTest, TheToolbarNeedsTwoMembers) {
    // The selection works on slot numbers alone, so no controls need to be placed for 4 and 7.
    Selection& sel = g().sel;
    sel.Add(4);
    EXPECT_FALSE(sel.alignEnabled());
    sel.Add(7);
    EXPECT_TRUE(sel.alignEnabled());
    EXPECT_EQ(sel.reference(), 4);
    // The second argument decides whether the toolbar state is worked out again. With false it
    // stays enabled although one member is left.
    sel.Remove(7, false);  // a Shift-click leaves the toolbar as it is
    EXPECT_TRUE(sel.alignEnabled());
    sel.Remove(4, true);   // the lasso leaves the last member: disabled
    EXPECT_FALSE(sel.alignEnabled());
}

TEST_F(FormEditsTest, HitTestsFollowTheZOrderAndLinesWithinAPixel) {
    ASSERT_EQ(Place("box", 0, 0, 200, 200), 1);      // boxes go to the back
    ASSERT_EQ(Place("label", 50, 50, 40, 20), 2);
    ASSERT_EQ(Place("line", 10, 220, 100, 220), 3);
    ASSERT_EQ(Place("line", 50, 200, 50, 239), 4);
    // Read through a const reference: a hit test must not change the document.
    const FormDocument& d = g().doc;
    // The point lies in both the box and the label, and the label in front wins. Where nothing is
    // hit the result is 0, which is not a valid slot.
    EXPECT_EQ(d.ControlAt(60, 55), 2);
    EXPECT_EQ(d.ControlAt(150, 150), 1);
    EXPECT_EQ(d.ControlAt(250, 150), 0);
    struct Case {
        int16_t x, y, slot;
    };
    // On a line or its straight extension, closer than a pixel; where both
    // lines pass the lower slot wins.
    for (const Case& c : std::vector<Case>{{50, 220, 3}, {30, 220, 3}, {150, 220, 3}, {50, 210, 4}, {50, 250, 4},
                                          {30, 221, 0}, {51, 210, 0}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(d.LineAt(c.x, c.y), c.slot);
    }
}

} // namespace
