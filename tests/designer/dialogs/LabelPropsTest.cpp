// The label dialog: its checks in their order, the write-back of a full edit
// into the tables and the canvas, Cancel, and the window's fields with real
// keys; also the road from DisplayProps to the window.
#include "PropsDialogFixture.h"
#include "designer/core/modHiddenCtls.h"
#include "designer/core/modPlacement.h"
#include "designer/dialogs/PropertyDialogWindows.h"
#include "designer/dialogs/frmLabelProps.h"

#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

// Each test starts with two labels that don't overlap: the first covers x 10 to 110 and y 10 to
// 30, the second x 200 to 250 and y 100 to 120. Tests edit the first, while the second supplies
// the ID, name and rectangle that an edit can clash with.
class LabelPropsTest : public PropsDialogTest {
protected:
    void SetUp() override {
        PropsDialogTest::SetUp();
        slot = Place("label", 10, 10, 100, 20);
        other = Place("label", 200, 100, 50, 20);
        // The slot numbers are asserted because the tests spell out IDs 1 and 2 and the names
        // FORM1_LBL_1 and FORM1_LBL_2. A fatal failure in SetUp also keeps the test body from
        // running on wrong slots.
        ASSERT_EQ(slot, 1);
        ASSERT_EQ(other, 2);
        // Starting as saved makes the flag a witness: kFalse later means that an edit was written,
        // and kTrue that nothing was.
        g().gbFormSaved = kTrue;
    }
    int16_t slot = 0, other = 0;
};

TEST_F(LabelPropsTest, ChecksRunInTheirOrder) {
    // A row holds a title, a change to the edit, the field blamed and the message; nullptr with an
    // empty message means the edit is accepted. Rows that break two rules at once pin which check
    // comes first, so reordering the checks fails here even if each still works alone.
    RunCheckCases<LabelEdit>(slot, {
        {"blank ID", [](LabelEdit& e) { e.controlID = ""; }, "txtControlID", kBlankID},
        {"ID 0 before a blank name",
         [](LabelEdit& e) {
             e.controlID = "0";
             e.name = "";
         },
         "txtControlID", kIDZero},
        {"blank name", [](LabelEdit& e) { e.name = ""; }, "mtxtName", "ControlName value cannot be blank!"},
        {"empty left", [](LabelEdit& e) { e.left = ""; }, "txtLeft",
         "The Left field must hold a whole number from 0 to 32767!"},
        {"one pixel too wide",
         [](LabelEdit& e) {
             // 300 + 21 = 321 is one past the right edge, and the blame falls on the Left field,
             // not on Width.
             e.left = "300";
             e.width = "21";
         },
         "txtLeft", kFit},
        {"ends at the edge",
         [](LabelEdit& e) {
             // 300 + 20 = 320 is still accepted, so the right edge itself is inside the limit.
             e.left = "300";
             e.width = "20";
         },
         nullptr,
         {}},
        {"fit before uniqueness",
         [](LabelEdit& e) {
             // The label is 20 high, so it would end at 250, below the form. ID 2 is taken as
             // well, yet the fit message must win, this time on the Top field.
             e.top = "230";
             e.controlID = "2";
         },
         "txtTop", kFit},
        {"ID of another control", [](LabelEdit& e) { e.controlID = "2"; }, "txtControlID", IDTaken("FORM1_LBL_2")},
        {"name of another control", [](LabelEdit& e) { e.name = "FORM1_LBL_2"; }, "mtxtName",
         "The Control Name is not unique within the form.\r\nIt is currently assigned to ControlID 2.\r\nPlease "
         "assign a unique Control Name."},
        {"caption of 65 bytes",
         [](LabelEdit& e) {
             e.controlID = "2"; // uniqueness comes first
             // The text has 64 characters but 65 bytes, as the e acute takes two bytes in UTF-8.
             // The limit counts bytes, so a check on the character count would let this through.
             e.caption = QString(63, QLatin1Char('a')) + QChar(0x00E9);
         },
         "txtControlID", IDTaken("FORM1_LBL_2")},
        {"63 ASCII and an e acute", [](LabelEdit& e) { e.caption = QString(63, QLatin1Char('a')) + QChar(0x00E9); },
         "txtCaption", kCaption64},
        {"64 ASCII", [](LabelEdit& e) { e.caption = QString(64, QLatin1Char('a')); }, nullptr, {}},
        {"empty font size", [](LabelEdit& e) { e.font.size = ""; }, "cboFontSize", kFontSize},
    });
}

// Follows one edit the whole way: read from the tables, changed, validated, applied, then checked
// in the slot, the label's property record, the canvas element and the hidden list. A second edit
// then reads the stored values back.
TEST_F(LabelPropsTest, AFullEditIsWrittenToTheTablesAndTheCanvasAtOnce) {
    auto e = EditOf<LabelEdit>(slot);
    EXPECT_EQ(e->controlID, "1");
    EXPECT_EQ(e->name, "FORM1_LBL_1");
    EXPECT_EQ(e->caption, "Label1");
    EXPECT_EQ(e->justification, "Left");
    EXPECT_EQ(e->font.name, "F");
    e->left = "20";
    e->top = "30";
    e->width = "120";
    e->height = "25";
    e->caption = "Fish & Chips";
    e->font = {"Serif", "14", true, true, true};
    e->justification = "Right";
    e->autoSize = true;
    e->transparent = true;
    e->borderVisible = false;
    e->visible = false;
    e->backColor = 0xFF0000;
    e->foreColor = 0x00FF00;
    ASSERT_TRUE(e->Validate().Accepted());
    // The spy has to exist before the edit is applied, or it would miss the signal. One edit must
    // give exactly one signal, carrying the slot, however many fields changed.
    QSignalSpy changed(&g().doc, &FormDocument::controlChanged);
    g().doc.ApplyControlEdit(slot, *e);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), slot);

    // This is a reference into the live table, so it also shows the result of the second edit at
    // the end of the test.
    const ControlSlot& c = g().ControlArray[size_t(slot)];
    EXPECT_EQ(c.iLeft, 20);
    EXPECT_EQ(c.iTop, 30);
    EXPECT_EQ(c.iWidth, 120);
    EXPECT_EQ(c.iHeight, 25);
    // Label properties are indexed by K(slot), not by the slot itself; mixing up the two indexes
    // would read another record.
    const TLabelProps& r = g().LabelProps[K(slot)];
    EXPECT_EQ(r.strCaption, "Fish & Chips");
    EXPECT_EQ(r.strFontName, "Serif");
    EXPECT_EQ(r.iFontSize, 14);
    EXPECT_EQ(r.bBold, kTrue);
    EXPECT_EQ(r.bItalic, kTrue);
    EXPECT_EQ(r.bUnderline, kTrue);
    // The table and the canvas use different codes: Right is 2 here but alignment 1 on the canvas,
    // so the value can't be copied straight across.
    EXPECT_EQ(r.lJustification, 2);
    EXPECT_EQ(r.bAutoSize, kTrue);
    EXPECT_EQ(r.bTransparent, kTrue);
    EXPECT_EQ(r.bBorderVisible, kFalse);
    EXPECT_EQ(r.bVisible, kFalse);
    EXPECT_EQ(r.lBackColor, 0xFF0000);
    EXPECT_EQ(r.lForeColor, 0x00FF00);

    const CanvasElement* el = c.ctlCanvas;
    // The table keeps the caption as typed, while the canvas gets each ampersand doubled, because
    // a single one would be taken as a shortcut marker and not drawn.
    EXPECT_EQ(el->caption, "Fish && Chips");
    EXPECT_EQ(el->alignment, 1); // right
    EXPECT_EQ(el->fontName, "Serif");
    EXPECT_EQ(el->fontSize, 14);
    EXPECT_TRUE(el->fontBold && el->fontItalic && el->fontUnderline);
    EXPECT_EQ(el->borderStyle, 0);
    EXPECT_TRUE(el->transparent);
    EXPECT_EQ(el->backColor, 0xFF0000);
    EXPECT_EQ(el->foreColor, 0x00FF00);
    EXPECT_EQ(el->left, 20);
    EXPECT_EQ(el->width, 120);
    EXPECT_FALSE(el->visible);
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=1,NAME=FORM1_LBL_1"});
    EXPECT_EQ(g().gbFormSaved, kFalse);

    // Visible again: off the hidden list.
    auto back = EditOf<LabelEdit>(slot);
    // A fresh edit must show what the first one stored, which checks the way from table codes back
    // to dialog values.
    EXPECT_FALSE(back->visible);
    EXPECT_EQ(back->justification, "Right");
    back->visible = true;
    g().doc.ApplyControlEdit(slot, *back);
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    EXPECT_TRUE(c.ctlCanvas->visible);
}

TEST_F(LabelPropsTest, AStoredCentreCodeOpensWithCenterAndAnUnknownFontWithTheDefault) {
    // The values go straight into the table, past any validation, so the edit has to cope with
    // whatever is stored there: code 1 becomes "Center", and a font that isn't installed falls
    // back to "F".
    g().LabelProps[K(slot)].lJustification = 1;
    g().LabelProps[K(slot)].strFontName = "Not Installed";
    auto e = EditOf<LabelEdit>(slot);
    EXPECT_EQ(e->justification, "Center");
    EXPECT_EQ(e->font.name, "F");
}

// The window: digit filters with real keys (a letter and a 4th digit are
// ignored, Backspace always works), the font-size filter.
TEST_F(LabelPropsTest, DigitFiltersTakeOnlyDigitsUpToTheFieldLength) {
    frmLabelProps dlg(*EditOf<LabelEdit>(slot));
    ShowAndActivate(&dlg);
    QLineEdit* left = Text(&dlg, "txtLeft");
    EXPECT_EQ(QApplication::focusWidget(), left);
    EXPECT_FALSE(Text(&dlg, "txtControlID")->isEnabled());
    EXPECT_FALSE(Text(&dlg, "mtxtName")->isEnabled());
    // The letter, the minus and the space are dropped, 1, 2 and 3 fill the field, and the 4 finds
    // no room, leaving "123".
    Retype(left, "1a2-3 4");
    EXPECT_EQ(left->text(), "123");
    QTest::keyClick(left, Qt::Key_Backspace);
    EXPECT_EQ(left->text(), "12");
    QLineEdit* size = W<QComboBox>(&dlg, "cboFontSize")->lineEdit();
    ASSERT_NE(size, nullptr);
    // The x is dropped, 1 and 8 fill the two places, and the 3 is ignored.
    Retype(size, "x183");
    EXPECT_EQ(size->text(), "18");
    EXPECT_EQ(W<QComboBox>(&dlg, "cboFontSize")->count(), 17);
}

TEST_F(LabelPropsTest, SwatchTooltipsShowTheColoursAsOpened) {
    g().LabelProps[K(slot)].lBackColor = 0xFF0000;
    frmLabelProps dlg(*EditOf<LabelEdit>(slot));
    ShowAndActivate(&dlg);
    QLabel* bg = W<QLabel>(&dlg, "lblBGColor");
    // Colours are stored with red in the lowest byte and blue in the highest, so 0xFF0000 is pure
    // blue and reads 00,00,FF.
    EXPECT_EQ(bg->toolTip(), "R,G,B = 00,00,FF = (16711680 decimal)");
    // A chosen colour shows in the swatch; the tooltip stays as it was.
    colours = {0x0000FF};
    QTest::mouseClick(W<QPushButton>(&dlg, "btnChooseBGColor"), Qt::LeftButton);
    // With the same byte order, 0x0000FF is pure red; swapping the ends would paint the swatch
    // blue.
    EXPECT_EQ(bg->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(bg->toolTip(), "R,G,B = 00,00,FF = (16711680 decimal)");
    EXPECT_EQ(W<QLabel>(&dlg, "lblFGColor")->toolTip(), "R,G,B = 00,00,00 = (0 decimal)");
}

TEST_F(LabelPropsTest, CancelChangesNothingNotEvenAChosenColour) {
    // Both records are copied, not referenced, so that they keep the old values for comparison
    // after the dialog closes.
    const TLabelProps before = g().LabelProps[K(slot)];
    const CanvasElement elBefore = *g().ControlArray[size_t(slot)].ctlCanvas;
    frmLabelProps dlg(*EditOf<LabelEdit>(slot));
    ShowAndActivate(&dlg);
    // Each colour choice takes one entry from this queue. Finding it empty afterwards proves that
    // both choosers ran, so the unchanged colours below are not just the result of clicks that did
    // nothing.
    colours = {0x123456, 0x654321};
    QTest::mouseClick(W<QPushButton>(&dlg, "btnChooseBGColor"), Qt::LeftButton);
    QTest::mouseClick(W<QLabel>(&dlg, "lblFGColor"), Qt::LeftButton); // the swatch runs its button
    EXPECT_TRUE(colours.empty());
    Retype(Text(&dlg, "txtCaption"), "Changed");
    Retype(Text(&dlg, "txtLeft"), "50");
    W<QCheckBox>(&dlg, "chkVisible")->setChecked(false);
    // Escape stands for Cancel: the window must close with applied() false, dropping the typed
    // text, the cleared check box and both colours.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.applied());
    const TLabelProps& r = g().LabelProps[K(slot)];
    EXPECT_EQ(r.lBackColor, before.lBackColor);
    EXPECT_EQ(r.lForeColor, before.lForeColor);
    EXPECT_EQ(r.strCaption, before.strCaption);
    EXPECT_EQ(r.bVisible, kTrue);
    EXPECT_EQ(g().ControlArray[size_t(slot)].iLeft, 10);
    EXPECT_EQ(g().ControlArray[size_t(slot)].ctlCanvas->backColor, elBefore.backColor);
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    EXPECT_EQ(g().gbFormSaved, kTrue);
}

TEST_F(LabelPropsTest, OkRefusesWithTheMessageAndFocusThenApplies) {
    frmLabelProps dlg(*EditOf<LabelEdit>(slot));
    ShowAndActivate(&dlg);
    QLineEdit* caption = Text(&dlg, "txtCaption");
    caption->setText(QString(63, QLatin1Char('a')) + QChar(0x00E9));
    colours = {0x00FF00};
    QTest::mouseClick(W<QPushButton>(&dlg, "btnChooseFGColor"), Qt::LeftButton);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Shown(), QStringList{kCaption64});
    EXPECT_EQ(messages().shown()[0].title, "Panelwright - (DESIGNER)");
    EXPECT_EQ(QApplication::focusWidget(), caption);
    // The whole caption is selected, so the user's next keystroke replaces the refused text.
    EXPECT_EQ(caption->selectedText(), caption->text());
    EXPECT_EQ(g().LabelProps[K(slot)].lForeColor, 0); // nothing written, not even the colour
    EXPECT_EQ(g().gbFormSaved, kTrue);

    // Clearing the log lets the empty check below speak for the second OK alone.
    messages().clear();
    Retype(caption, "Total & tax");
    W<QComboBox>(&dlg, "cboTextJustification")->setCurrentText("Center");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(dlg.applied());
    const TLabelProps& r = g().LabelProps[K(slot)];
    EXPECT_EQ(r.strCaption, "Total & tax");
    EXPECT_EQ(r.lJustification, 1);
    // The colour was picked before the refused OK and not again, so a refusal must keep the
    // pending choices in the open dialog.
    EXPECT_EQ(r.lForeColor, 0x00FF00);
    EXPECT_EQ(g().ControlArray[size_t(slot)].ctlCanvas->foreColor, 0x00FF00);
    EXPECT_EQ(g().ControlArray[size_t(slot)].ctlCanvas->caption, "Total && tax");
    EXPECT_EQ(g().gbFormSaved, kFalse);
}

// Enter in a field that is not a position field still runs all four fit tests.
TEST_F(LabelPropsTest, EnterInTheCaptionRunsTheFitTests) {
    frmLabelProps dlg(*EditOf<LabelEdit>(slot));
    ShowAndActivate(&dlg);
    // 10 + 999 runs far past the right edge. Although Width was the field changed, focus must land
    // on Left, where a horizontal misfit is reported.
    Retype(Text(&dlg, "txtWidth"), "999");
    QLineEdit* caption = Text(&dlg, "txtCaption");
    caption->setFocus();
    QTest::keyClick(caption, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Shown(), QStringList{kFit});
    EXPECT_EQ(QApplication::focusWidget(), Text(&dlg, "txtLeft"));
}

// Showing a hidden label over another control warns (with a beep) and goes on.
TEST_F(LabelPropsTest, ShowingAHiddenLabelOverAnotherWarnsAndApplies) {
    g().LabelProps[K(slot)].bVisible = kFalse;
    // The flag was set directly in the table, so the canvas has to be brought in line before the
    // dialog opens on a hidden label.
    H(slot).UpdateControl(slot, K(slot));
    frmLabelProps dlg(*EditOf<LabelEdit>(slot));
    ShowAndActivate(&dlg);
    W<QCheckBox>(&dlg, "chkVisible")->setChecked(true);
    // At 210,105 the label covers x 210 to 310 and y 105 to 125, overlapping the other one from
    // 210 to 250 and 105 to 120.
    Retype(Text(&dlg, "txtLeft"), "210");
    Retype(Text(&dlg, "txtTop"), "105");
    // Beeps are compared with a count taken just before OK, so earlier ones don't matter.
    const int beeps = BeepCount();
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(Shown(),
              QStringList{"Control's new coordinates overlap another control with ControlID:2 (FORM1_LBL_2)!"});
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_TRUE(dlg.applied());
    EXPECT_EQ(g().LabelProps[K(slot)].bVisible, kTrue);
}

// The road from a right-click: the handler's DisplayProps makes the edit and
// the installed windows show the label dialog modally.
TEST_F(LabelPropsTest, DisplayPropsOpensTheLabelDialogWithTheControlsValues) {
    // DisplayProps takes the canvas index, not the slot, so it is looked up first.
    const int16_t index = g().ControlArray[size_t(other)].iCanvasIndex;
    H(other).DisplayProps(index);
    // This must be fatal, since the next line reads the first entry. That cast is unchecked and
    // relies on the control being a label.
    ASSERT_EQ(dialogs->edits.size(), 1u);
    const auto& e = static_cast<const LabelEdit&>(*dialogs->edits[0]);
    EXPECT_EQ(e.slot, other);
    EXPECT_EQ(e.caption, "Label2");
    EXPECT_EQ(g().giCurrControlIndex, other);
    EXPECT_EQ(e.propIndex, K(other));

    // Until here the opened edits were only recorded for inspection; from here on DisplayProps
    // shows the real window, so the recorded edit has to be checked first.
    InstallPropertyDialogWindows();
    // The checks inside the callback prove nothing if no dialog appears, so this flag shows that
    // it ran.
    bool seen = false;
    DisplayPropsDriving(other, [&](QWidget* dlg) {
        seen = true;
        EXPECT_EQ(dlg->objectName(), "frmLabelProps");
        EXPECT_EQ(dlg->windowTitle(), "Label Properties");
        EXPECT_EQ(Text(dlg, "txtCaption")->text(), "Label2");
        Text(dlg, "txtCaption")->setText("Price");
        // The dialog is modal, so the callback has to close it or DisplayProps would not return.
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(g().LabelProps[K(other)].strCaption, "Price");
}

} // namespace
