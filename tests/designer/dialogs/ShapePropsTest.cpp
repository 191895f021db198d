// The line and box dialogs: their checks in order, the write-back of a full
// edit into the tables and the canvas, the one colour button pending until
// OK, Cancel, and the road from a right-click to the window.
#include "PropsDialogFixture.h"
#include "designer/core/MediaPropsEdits.h"
#include "designer/dialogs/PropertyDialogWindows.h"
#include "designer/dialogs/frmBoxProps.h"
#include "designer/dialogs/frmLineProps.h"

#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

// Tests the line and box edits at three levels: validation alone, an edit applied to the document,
// and the real windows worked with mouse and keys. SetUp puts a label, a line and a box on the
// form, and the tests count on those slots and on the label's ID and name for their collisions.
// The two shapes share the same four position fields but not their meaning: a line keeps its
// second end point where a box keeps width and height, so only the box is tested for fitting on
// the form.
class ShapePropsTest : public PropsDialogTest {
protected:
    void SetUp() override {
        PropsDialogTest::SetUp();
        // The slot numbers are asserted because later tests write them out, as in "ControlID 1"
        // and the slots 2 and 3 of the right-click test.
        ASSERT_EQ(Place("label", 200, 100, 50, 20), 1);
        line = Place("line", 10, 20, 100, 20);
        box = Place("box", 10, 50, 100, 40);
        ASSERT_EQ(line, 2);
        ASSERT_EQ(box, 3);
        // Set after the placings, so that a cleared flag later on can only come from what the test
        // itself did.
        g().gbFormSaved = kTrue;
    }

    int16_t line = 0, box = 0;
};

TEST_F(ShapePropsTest, LineChecksRunInTheirOrderWithoutAFitCheck) {
    RunCheckCases<ControlEdit>(line, {
        {"blank ID", [](ControlEdit& e) { e.controlID = ""; }, "txtControlID", kBlankID},
        {"ID 0", [](ControlEdit& e) { e.controlID = "0"; }, "txtControlID", kIDZero},
        {"blank name", [](ControlEdit& e) { e.name = ""; }, "mtxtName", "ControlName value cannot be blank!"},
        {"empty right", [](ControlEdit& e) { e.width = ""; }, "txtWidth",
         "The Width field must hold a whole number from 0 to 32767!"},
        {"ends beyond the screen, right to left",
         [](ControlEdit& e) {
             // The line runs from 999,999 to 5,998. The second point may lie left of and above the
             // first, since these are coordinates and not sizes.
             e.left = "999";
             e.top = "999";
             e.width = "5";
             e.height = "998";
         },
         nullptr, {}},
        {"beyond the screen and an ID taken",
         [](ControlEdit& e) {
             // The position is no reason for refusal here, so the ID is reported; the box below
             // reports its fit first.
             e.left = "999";
             e.controlID = "1";
         },
         "txtControlID", IDTaken("FORM1_LBL_1")},
        {"name taken", [](ControlEdit& e) { e.name = "FORM1_LBL_1"; }, "mtxtName",
         "The Control Name is not unique within the form.\r\nIt is currently assigned to ControlID 1.\r\nPlease "
         "assign a unique Control Name."},
    });
}

TEST_F(ShapePropsTest, BoxChecksIncludeTheFitTests) {
    RunCheckCases<ControlEdit>(box, {
        {"blank ID", [](ControlEdit& e) { e.controlID = ""; }, "txtControlID", kBlankID},
        {"as wide as the form at left 0",
         [](ControlEdit& e) {
             // 0 + 320 = 320 just reaches the right edge of the form and is accepted.
             e.left = "0";
             e.width = "320";
         },
         nullptr, {}},
        {"one pixel past the right edge",
         [](ControlEdit& e) {
             // 1 + 320 = 321 is one pixel too far. A horizontal overrun names txtLeft, a vertical
             // one txtTop.
             e.left = "1";
             e.width = "320";
         },
         "txtLeft", kFit},
        {"past the bottom before a taken ID",
         [](ControlEdit& e) {
             // Top 50 + height 200 = 250 runs past the bottom, and this is reported before the
             // taken ID.
             e.height = "200";
             e.controlID = "1";
         },
         "txtTop", kFit},
        {"ID taken", [](ControlEdit& e) { e.controlID = "1"; }, "txtControlID", IDTaken("FORM1_LBL_1")},
    });
}

TEST_F(ShapePropsTest, LineEditWritesEndPointsColourAndVisibleToTablesAndCanvas) {
    auto e = EditOf<LineShapeEdit>(line);
    EXPECT_EQ(e->left, "10");
    EXPECT_EQ(e->width, "100"); // X2, not a width
    EXPECT_TRUE(e->visible);
    e->left = "15";
    e->top = "200";
    e->width = "5"; // right of the end point left of the start
    e->height = "30";
    e->backColor = 0x0000FF;
    e->visible = false;
    ASSERT_TRUE(e->Validate().Accepted());
    // Created just before the edit is applied, so it counts that call alone: several changed
    // values must give one signal, not one for each.
    QSignalSpy changed(&g().doc, &FormDocument::controlChanged);
    g().doc.ApplyControlEdit(line, *e);
    EXPECT_EQ(changed.count(), 1);

    const ControlSlot& c = g().ControlArray[size_t(line)];
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the commas inside the braces.
    EXPECT_EQ((QList<int>{c.iLeft, c.iTop, c.iWidth, c.iHeight}), (QList<int>{15, 200, 5, 30}));
    const TLineProps& r = g().LineProps[K(line)];
    EXPECT_EQ(r.lColor, 0x0000FF);
    EXPECT_EQ(r.bVisible, kFalse);
    const CanvasElement* el = c.ctlCanvas;
    EXPECT_EQ((QList<int>{el->left, el->top, el->width, el->height}), (QList<int>{15, 200, 5, 30}));
    // The edit carries the colour as backColor, but a line is drawn in the element's foreColor; a
    // box uses backColor.
    EXPECT_EQ(el->foreColor, 0x0000FF);
    EXPECT_FALSE(el->visible);
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=2,NAME=FORM1_LIN_1"});
    EXPECT_EQ(g().gbFormSaved, kFalse);

    // A second edit read from the tables shows that the colour comes back, and that making the
    // line visible removes its entry from the hidden list.
    auto back = EditOf<LineShapeEdit>(line);
    EXPECT_EQ(back->backColor, 0x0000FF);
    back->visible = true;
    g().doc.ApplyControlEdit(line, *back);
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    // This is the pointer taken before the second edit, so applying an edit must update the
    // element and not replace it.
    EXPECT_TRUE(el->visible);
}

TEST_F(ShapePropsTest, BoxEditWritesRectangleColourAndVisible) {
    auto e = EditOf<BoxEdit>(box);
    e->left = "0";
    e->top = "60";
    e->width = "320";
    e->height = "10";
    e->backColor = 0x00FF00;
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(box, *e);
    const ControlSlot& c = g().ControlArray[size_t(box)];
    EXPECT_EQ((QList<int>{c.iLeft, c.iTop, c.iWidth, c.iHeight}), (QList<int>{0, 60, 320, 10}));
    EXPECT_EQ(g().BoxProps[K(box)].lColor, 0x00FF00);
    // Visible was not touched in the edit, so it must come through the write-back unchanged.
    EXPECT_EQ(g().BoxProps[K(box)].bVisible, kTrue);
    EXPECT_EQ(c.ctlCanvas->backColor, 0x00FF00);
    EXPECT_EQ((QList<int>{c.ctlCanvas->left, c.ctlCanvas->width}), (QList<int>{0, 320}));
}

// The window: captions of the end points, the one colour button and its
// swatch, the colour pending until OK.
TEST_F(ShapePropsTest, LineWindowShowsEndPointsAndAppliesTheChosenColourOnOk) {
    // Stored before the edit is taken, so that the window starts with it. Red is in the lowest
    // byte: 0xFF0000 is pure blue, 16711680 in decimal.
    g().LineProps[K(line)].lColor = 0xFF0000;
    frmLineProps dlg(*EditOf<LineShapeEdit>(line));
    ShowAndActivate(&dlg);
    EXPECT_EQ(dlg.windowTitle(), "Line Properties");
    QStringList captions;
    for (QLabel* l : dlg.findChildren<QLabel*>()) captions << l->text();
    for (const char* c : {"Left:", "Top:", "Right:", "Bottom:", "Control ID:", "Name:"})
        EXPECT_TRUE(captions.contains(c)) << c;
    QLabel* swatch = W<QLabel>(&dlg, "lblColor");
    EXPECT_EQ(swatch->toolTip(), "R,G,B = 00,00,FF = (16711680 decimal)");
    EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(0, 0, 255));

    // The next answer of the colour chooser, pure green.
    colours = {0x00FF00};
    QTest::mouseClick(swatch, Qt::LeftButton); // the swatch runs the button
    EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(g().LineProps[K(line)].lColor, 0xFF0000); // pending
    Retype(Text(&dlg, "txtWidth"), "250");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied());
    EXPECT_EQ(g().LineProps[K(line)].lColor, 0x00FF00);
    EXPECT_EQ(g().ControlArray[size_t(line)].iWidth, 250);
    EXPECT_EQ(g().ControlArray[size_t(line)].ctlCanvas->foreColor, 0x00FF00);
}

TEST_F(ShapePropsTest, CancelLeavesColourVisibleAndSavedFlag) {
    // A copy, not a reference, so the comparison after Cancel is with the old values and not with
    // the table itself.
    const TBoxProps before = g().BoxProps[K(box)];
    const int32_t shown = g().ControlArray[size_t(box)].ctlCanvas->backColor;
    frmBoxProps dlg(*EditOf<BoxEdit>(box));
    ShowAndActivate(&dlg);
    colours = {0x123456};
    QTest::mouseClick(W<QPushButton>(&dlg, "btnChooseColor"), Qt::LeftButton);
    // The answer has been used up, so the chooser really ran; without this the test could pass
    // with no colour pending.
    EXPECT_TRUE(colours.empty());
    W<QCheckBox>(&dlg, "chkVisible")->setChecked(false);
    Retype(Text(&dlg, "txtLeft"), "40");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.applied());
    EXPECT_EQ(g().BoxProps[K(box)].lColor, before.lColor);
    EXPECT_EQ(g().BoxProps[K(box)].bVisible, kTrue);
    EXPECT_EQ(g().ControlArray[size_t(box)].iLeft, 10);
    EXPECT_EQ(g().ControlArray[size_t(box)].ctlCanvas->backColor, shown);
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    EXPECT_EQ(g().gbFormSaved, kTrue);
}

TEST_F(ShapePropsTest, BoxWindowRefusesAnOversizeBoxWithTheFitMessage) {
    frmBoxProps dlg(*EditOf<BoxEdit>(box));
    ShowAndActivate(&dlg);
    // The box starts at left 10, and 10 + 311 = 321 is one more than the form's 320; 310 would
    // still fit.
    Retype(Text(&dlg, "txtWidth"), "311");
    QTest::keyClick(Text(&dlg, "txtWidth"), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Shown(), QStringList{kFit});
    EXPECT_EQ(QApplication::focusWidget(), Text(&dlg, "txtWidth")); // Enter there: the focus stays
    EXPECT_EQ(g().ControlArray[size_t(box)].iWidth, 100);
}

// A right-click on either shape opens its window with exec().
TEST_F(ShapePropsTest, DisplayPropsOpensEachShapesWindow) {
    InstallPropertyDialogWindows();
    struct Case {
        int16_t slot;
        const char* name;
        const char* title;
    } cases[] = {{2, "frmLineProps", "Line Properties"}, {3, "frmBoxProps", "Box Properties"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString seen;
        // The lambda works the window while it is open, and seen carries the names out to be
        // compared after it has closed.
        DisplayPropsDriving(c.slot, [&](QWidget* dlg) {
            seen = dlg->objectName() + "|" + dlg->windowTitle();
            // setText puts the value in directly, without the key filter. At top 70 the box, 40
            // high, still fits, so OK accepts it.
            Text(dlg, "txtTop")->setText("70");
            QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        });
        EXPECT_EQ(seen, QString(c.name) + "|" + c.title);
        EXPECT_EQ(g().ControlArray[size_t(c.slot)].iTop, 70);
    }
}

} // namespace
