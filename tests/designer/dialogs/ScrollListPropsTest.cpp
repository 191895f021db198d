// The list box and text box dialogs: the callbacks of their events, flags
// and scroll jump value. And what all nine windows share: Cancel changes
// nothing, the digit filters take real keys.
#include "PropsDialogFixture.h"
#include "designer/dialogs/PropertyDialogWindows.h"
#include "designer/dialogs/frmTextBoxProps.h"

#include <QAbstractButton>
#include <functional>
#include <utility>
#include <vector>

using namespace pw;
using namespace pwtest;

namespace {

// Runs the list box and text box edits, and then the dialogs of many control types, against
// controls placed on a test form. A test places a control, gets an edit object filled from it, and
// either validates and applies that object directly or puts it in a window and works the widgets.
// Results are read back from the property tables, the control slots and the canvas elements. The
// tests that loop over type tags reset the form before each placing, so that one type's control
// cannot disturb the next.
class ScrollListPropsTest : public PropsDialogTest {
protected:
    // What a control looks like to the rest of the designer: its source line,
    // its slot and its canvas element.
    QString Snapshot(int16_t slot) {
        const ControlSlot& c = g().ControlArray[size_t(slot)];
        // The element is read without a null test, so the slot must belong to a control that is
        // already on the canvas.
        const CanvasElement* el = c.ctlCanvas;
        // Joined into one string so that a single comparison covers table, source line and canvas,
        // and a failure prints both states side by side.
        return QStringList{QString::number(c.iControlID), c.strName, QString::number(c.iLeft), QString::number(c.iTop),
                           QString::number(c.iWidth), QString::number(c.iHeight), Scr(slot), el->caption,
                           QString::number(el->backColor), QString::number(el->foreColor), QString::number(el->visible),
                           QString::number(el->left)}
            .join("|");
    }
};

// A case gives a title, the change made to the edit, the field the refusal must name and its
// message; nullptr as the field means the edit must be accepted.
TEST_F(ScrollListPropsTest, ListBoxChecksInTheirOrder) {
    const int16_t slot = Place("listbox", 10, 10, 100, 80);
    // The second list box holds ID 2 and the name FORM1_LST_2, which the first case needs for its
    // collision.
    Place("listbox", 150, 10, 100, 80);
    RunCheckCases<ListBoxEdit>(slot, {
        {"unique ID before callbacks",
         [](ListBoxEdit& e) {
             // Both the ID and a callback name are wrong here; the ID message must win.
             e.controlID = "2";
             e.onSelect.function = "9x";
         },
         "txtControlID", IDTaken("FORM1_LST_2")},
        {"OnSelect name", [](ListBoxEdit& e) { e.onSelect.function = "9x"; }, "txtCB_OnSelect",
         "The Callback Function Name field cannot have leading digit(s)!"},
        {"all names before the control-name test",
         [](ListBoxEdit& e) {
             // OnSelect equals the control's own name and OnDown has a blank. The blank is
             // reported although OnDown is the later event, so the spelling of the names is tested
             // before the comparison with the control name.
             e.onSelect.function = "FORM1_LST_1";
             e.onDown.function = "a b";
         },
         "txtCB_OnDown", "The Callback Function Name field cannot have embedded blanks!"},
        {"OnUp named as the control", [](ListBoxEdit& e) { e.onUp.function = "FORM1_LST_1"; }, "", kSameName},
        {"empty callbacks pass",
         [](ListBoxEdit& e) {
             // An event without a callback is valid: an empty name is neither a spelling error nor
             // a clash.
             e.onSelect.function = "";
             e.onUp.function = "";
             e.onDown.function = "";
         },
         nullptr, {}},
        // The rows the list box dialog never shows are not checked.
        {"hidden hotspot ID", [](ListBoxEdit& e) { e.onUp.hotSpot = "-5"; }, nullptr, {}},
        {"hidden callback index", [](ListBoxEdit& e) { e.onSelect.index = "x"; }, nullptr, {}},
        {"hidden scroll jump value of 150", [](ListBoxEdit& e) { e.scrollJumpValue = "150"; }, nullptr, {}},
    });
    // Stored callbacks equal to the name still let the control be edited.
    g().ListBoxProps[K(slot)].strCB_OnUp = "FORM1_LST_1";
    // The edit is taken after the table write, so it starts with the clashing name. The same text
    // was refused above when it was newly entered, so the check has to tell a stored name from a
    // changed one.
    EXPECT_TRUE(EditOf<ListBoxEdit>(slot)->Validate().Accepted());
}

// The text box dialog shows its hotspot IDs and scroll jump value: they are
// checked.
TEST_F(ScrollListPropsTest, TextBoxChecksItsShownNumbers) {
    const int16_t slot = Place("textbox", 10, 10, 100, 80);
    const QString scrollRange = "The Scroll jump value field must hold a whole number from 0 to 99!";
    // The list box accepts a scroll jump value of 150 and this dialog does not; 99 is the highest
    // value that passes, and an empty text counts as out of range.
    RunCheckCases<TextBoxEdit>(slot, {
        {"hotspot text", [](TextBoxEdit& e) { e.onUp.hotSpot = ""; }, "txtHotSpotID_OnUp",
         "The Hotspot ID field must hold a whole number from 0 to 32767!"},
        {"empty scroll jump value", [](TextBoxEdit& e) { e.scrollJumpValue = ""; }, "mtxtScrollValue", scrollRange},
        {"scroll jump value of 150", [](TextBoxEdit& e) { e.scrollJumpValue = "150"; }, "mtxtScrollValue",
         scrollRange},
        {"scroll jump value of 99", [](TextBoxEdit& e) { e.scrollJumpValue = "99"; }, nullptr, {}},
    });
}

// A list box stored with values its dialog fills but never shows, out of the
// range the text box's visible fields take (a hand-made source): OK clicked
// in the window a right-click opens closes it, and they stay as stored.
TEST_F(ScrollListPropsTest, AListBoxWithHiddenValuesOutOfRangeIsConfirmedAndKeepsThem) {
    // Has to come before DisplayPropsDriving, which needs the real windows to have a dialog to
    // hand to the lambda.
    InstallPropertyDialogWindows();
    const int16_t slot = Place("listbox", 10, 10, 100, 80);
    TListBoxProps& stored = g().ListBoxProps[K(slot)];
    // 150 is above the text box's limit of 99, and the -5 below is under its lowest hotspot ID of
    // 0.
    stored.iScrollJumpValue = 150;
    stored.iHotSpotID_OnDown = -5;
    // Starts cleared so that ticking the box in the dialog is a real change, which shows
    // afterwards that OK wrote the edit back.
    stored.bHideScrollBar = kFalse;
    g().gbFormSaved = kTrue;
    resetMessages();
    bool closed = false;
    DisplayPropsDriving(slot, [&](QWidget* dlg) {
        // isVisibleTo asks whether the field itself is hidden within the dialog, whatever the
        // state of the dialog. The text is still filled in, and that is how the stored value
        // survives OK.
        EXPECT_FALSE(Text(dlg, "mtxtScrollValue")->isVisibleTo(dlg));
        EXPECT_EQ(Text(dlg, "mtxtScrollValue")->text(), "150");
        W<QCheckBox>(dlg, "chkHideScrollBar")->setChecked(true); // a change the user can make
        QTest::mouseClick(W<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
        closed = !dlg->isVisible();
        // A refused OK would leave the dialog open and the test waiting in it, so Cancel ends it.
        // The result was kept in closed beforehand, so the failure is still reported.
        if (!closed) QTest::mouseClick(W<QPushButton>(dlg, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(Shown(), QStringList{});
    const TListBoxProps& r = g().ListBoxProps[K(slot)];
    EXPECT_EQ(r.iScrollJumpValue, 150);
    EXPECT_EQ(r.iHotSpotID_OnDown, -5);
    EXPECT_EQ(r.bHideScrollBar, kTrue);
    // The flag was set before the dialog opened, so finding it cleared means that OK counted as a
    // change to the form.
    EXPECT_EQ(g().gbFormSaved, kFalse);
}

TEST_F(ScrollListPropsTest, ListBoxWriteBackIncludesTheSelectEvent) {
    const int16_t slot = Place("listbox", 10, 10, 100, 80);
    auto e = EditOf<ListBoxEdit>(slot);
    EXPECT_TRUE(e->hasOnSelect);
    // The three texts are callback name, callback index and hotspot ID; the last two reach the
    // table as the numbers 5 and 9.
    e->onSelect = {"Picked", "5", "9"};
    e->onDown = {"", "0", "0"};
    e->hideScrollBar = false;
    e->visible = false;
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(slot, *e);
    const TListBoxProps& r = g().ListBoxProps[K(slot)];
    EXPECT_EQ(r.strCB_OnSelect, "Picked");
    EXPECT_EQ(r.iCBIndex_OnSelect, 5);
    EXPECT_EQ(r.iHotSpotID_OnSelect, 9);
    EXPECT_EQ(r.strCB_OnDown, "");
    EXPECT_EQ(r.bVisible, kFalse);
    const CanvasElement* el = g().ControlArray[size_t(slot)].ctlCanvas;
    // The canvas keeps the opposite sense of the edit's flag: hideScrollBar false gives
    // verticalScrollBar true.
    EXPECT_TRUE(el->verticalScrollBar);
    EXPECT_FALSE(el->visible);
    // A control made invisible must also be entered in the list of hidden controls, by ID and
    // name.
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=1,NAME=FORM1_LST_1"});
}

TEST_F(ScrollListPropsTest, TextBoxWriteBack) {
    const int16_t slot = Place("textbox", 10, 10, 100, 80);
    auto e = EditOf<TextBoxEdit>(slot);
    EXPECT_FALSE(e->hasOnSelect);
    // The numbers 3, 7, 4 and 8 all differ, as do the two colours below, so a mix-up of up with
    // down, or of index with hotspot, would show.
    e->onUp = {"ScrollUp", "3", "7"};
    e->onDown = {"ScrollDown", "4", "8"};
    e->borderVisible = true;
    e->beepOnPress = true;
    e->hideScrollBar = true;
    e->transparent = true;
    e->scrollJumpValue = "12";
    e->backColor = 0x010203;
    e->foreColor = 0x040506;
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(slot, *e);
    const TTextBoxProps& r = g().TextBoxProps[K(slot)];
    EXPECT_EQ(r.strCB_OnUp, "ScrollUp");
    EXPECT_EQ(r.iCBIndex_OnUp, 3);
    EXPECT_EQ(r.iHotSpotID_OnUp, 7);
    EXPECT_EQ(r.strCB_OnDown, "ScrollDown");
    EXPECT_EQ(r.iCBIndex_OnDown, 4);
    EXPECT_EQ(r.iHotSpotID_OnDown, 8);
    EXPECT_EQ(r.bBorderVisible, kTrue);
    EXPECT_EQ(r.bBeepOnPress, kTrue);
    EXPECT_EQ(r.bHideScrollBar, kTrue);
    EXPECT_EQ(r.bTransparent, kTrue);
    EXPECT_EQ(r.iScrollJumpValue, 12);
    EXPECT_EQ(r.lBackColor, 0x010203);
    const CanvasElement* el = g().ControlArray[size_t(slot)].ctlCanvas;
    // hideScrollBar was set to true, so the canvas element must have lost its scroll bar.
    EXPECT_FALSE(el->verticalScrollBar);
    EXPECT_EQ(el->backColor, 0x010203);
    EXPECT_EQ(el->foreColor, 0x040506);
}

TEST_F(ScrollListPropsTest, TextBoxWindowLocksTheCallbacksAndFiltersTheHotSpots) {
    const int16_t slot = Place("textbox", 10, 10, 100, 80);
    frmTextBoxProps dlg(*EditOf<TextBoxEdit>(slot));
    ShowAndActivate(&dlg);
    EXPECT_TRUE(Text(&dlg, "txtCB_OnUp")->isReadOnly());
    EXPECT_TRUE(Text(&dlg, "txtHotSpotID_OnDown")->isReadOnly());
    // The index is disabled outright, while the callback name and hotspot ID are only read-only.
    EXPECT_FALSE(Text(&dlg, "txtCBIndex_OnUp")->isEnabled());
    QLineEdit* scroll = Text(&dlg, "mtxtScrollValue");
    // The x is dropped and the digits close up, so 4x5 becomes 45, which OK then stores as a
    // number.
    Retype(scroll, "4x5");  // the mask takes two digits
    EXPECT_EQ(scroll->text(), "45");
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied()) << Shown().join("|").toStdString();
    EXPECT_EQ(g().TextBoxProps[K(slot)].iScrollJumpValue, 45);
}

// ---- All nine windows ------------------------------------------------------------------

const char* const kTags[] = {"label",      "button",   "fnkeybtn", "checkbox", "radiobutton",
                             "groupbox",   "marquee",  "listbox",  "textbox"};
// Every type with a property dialog.
const char* const kScrollListAllTags[] = {"label",   "button",  "fnkeybtn", "checkbox",  "radiobutton", "groupbox",
                                          "marquee", "listbox", "textbox",  "keypad",    "editfield",   "hardkeypad",
                                          "image",   "line",    "box",      "animation", "video"};

// Changes as many fields as the dialog offers before Cancel, so that a value written too early
// would show in the snapshot, the hidden list or the saved flag.
TEST_F(ScrollListPropsTest, CancelInEveryDialogChangesNothing) {
    for (const char* tag : kTags) {
        SCOPED_TRACE(tag);
        ResetFormInfo();
        const int16_t slot = Place(tag, 10, 10, 60, 30);
        ASSERT_GT(slot, 0);
        g().gbFormSaved = kTrue;
        const QString before = Snapshot(slot);
        const QStringList hidden = g().win.lstHiddenCtls();
        auto e = EditOf<ControlEdit>(slot);
        // The edit is held by its base type; CreatePropsDialog chooses the window from the object
        // it is given.
        std::unique_ptr<PropsDialog> dlg = CreatePropsDialog(*e);
        ASSERT_NE(dlg, nullptr);
        ShowAndActivate(dlg.get());
        // Answers for the colour chooser, set anew for each type so that ones left over from a
        // dialog with fewer colour buttons do not carry on.
        colours = {0x112233, 0x445566};
        // Looked up with a null test because a dialog may lack one of these buttons; the caption
        // field below is treated the same way.
        for (const char* button : {"btnChooseBGColor", "btnChooseFGColor"})
            if (auto* b = dlg->findChild<QPushButton*>(button)) QTest::mouseClick(b, Qt::LeftButton);
        Retype(Text(dlg.get(), "txtLeft"), "99");
        Retype(Text(dlg.get(), "txtWidth"), "7");
        if (auto* caption = dlg->findChild<QLineEdit*>("txtCaption")) Retype(caption, "Changed");
        W<QCheckBox>(dlg.get(), "chkVisible")->setChecked(false);
        QTest::mouseClick(W<QPushButton>(dlg.get(), "btnCancel"), Qt::LeftButton);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(dlg->applied());
        EXPECT_EQ(Snapshot(slot), before);
        EXPECT_EQ(g().win.lstHiddenCtls(), hidden);
        EXPECT_EQ(g().gbFormSaved, kTrue);
    }
}

TEST_F(ScrollListPropsTest, EveryDialogFiltersItsPositionFieldsAndShowsItsCaption) {
    // Runs parallel to kTags: entry i is the title for tag i. Adding or moving a tag means
    // changing both lists, or captions[i++] compares with the wrong title or runs past the end.
    const char* const captions[] = {"Label Properties",        "Button Properties",   "Function Key Button Properties",
                                    "CheckBox Properties",     "RadioButton Properties", "GroupBox Properties",
                                    "Marquee Properties",      "ListBox Properties",  "TextBox Properties"};
    int i = 0;
    for (const char* tag : kTags) {
        SCOPED_TRACE(tag);
        ResetFormInfo();
        const int16_t slot = Place(tag, 10, 10, 60, 30);
        auto e = EditOf<ControlEdit>(slot);
        std::unique_ptr<PropsDialog> dlg = CreatePropsDialog(*e);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), captions[i++]);
        EXPECT_EQ(dlg->objectName(), ControlType(e->ctlType).DialogName());
        ShowAndActivate(dlg.get());
        QLineEdit* top = Text(dlg.get(), "txtTop");
        // The x, the minus and the blank are filtered out, which leaves 4567; the 7 no longer
        // fits.
        Retype(top, "x4-5 67");
        EXPECT_EQ(top->text(), "456");  // the 4th digit is past the field's 3
        QTest::keyClick(top, Qt::Key_Backspace);
        EXPECT_EQ(top->text(), "45");
        EXPECT_FALSE(Text(dlg.get(), "txtControlID")->isEnabled());
        EXPECT_FALSE(Text(dlg.get(), "mtxtName")->isEnabled());
        // Only a field that exists and can be typed into is tried; a read-only one would ignore
        // the keys and fail the comparison.
        if (auto* hotSpot = dlg->findChild<QLineEdit*>("txtHotSpotID"); hotSpot && !hotSpot->isReadOnly()) {
            Retype(hotSpot, "1a2");
            EXPECT_EQ(hotSpot->text(), "12");
        }
    }
}

} // namespace

// Every shown field lies inside its window and no two shown fields overlap.
// With PW_DIALOG_SHOTS set to a folder the windows are also saved there as
// pictures, to be looked at beside their field tables.
TEST_F(ScrollListPropsTest, EveryDialogLaysOutItsShownFieldsApart) {
    // Empty when the variable is not set, and then no picture is saved.
    const QString shots = qEnvironmentVariable("PW_DIALOG_SHOTS");
    for (const char* tag : kScrollListAllTags) {
        SCOPED_TRACE(tag);
        ResetFormInfo();
        const int16_t slot = Place(tag, 10, 10, 60, 30);
        ASSERT_GT(slot, 0);
        auto e = EditOf<ControlEdit>(slot);
        std::unique_ptr<PropsDialog> dlg = CreatePropsDialog(*e);
        ASSERT_NE(dlg, nullptr);
        ShowAndActivate(dlg.get());
        std::vector<std::pair<QString, QRect>> fields;
        for (QWidget* w : dlg->findChildren<QWidget*>()) {
            // Leaves out the rows a dialog hides and the unnamed child widgets that Qt makes for
            // itself.
            if (!w->isVisibleTo(dlg.get()) || w->objectName().isEmpty()) continue;
            // Only input fields and buttons are compared. Containers are left out because they
            // rightly overlap the fields inside them.
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QAbstractButton*>(w))
                continue;
            // An editable combo box has a line edit of its own inside it, which would be reported
            // as overlapping its parent.
            if (qobject_cast<QLineEdit*>(w) && qobject_cast<QComboBox*>(w->parentWidget())) continue;
            // A widget's own position is relative to its parent, so it is mapped to the dialog to
            // make fields from different containers comparable.
            const QRect r(w->mapTo(dlg.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(dlg->rect().contains(r)) << w->objectName().toStdString();
            EXPECT_GT(r.width(), 8) << w->objectName().toStdString();
            // Compares with the fields collected so far, so each pair is tested once. Rectangles
            // that only touch do not intersect: with x from 0 to 9, a neighbour starting at 10
            // passes.
            for (const auto& [name, other] : fields)
                EXPECT_FALSE(r.intersects(other)) << w->objectName().toStdString() << " over " << name.toStdString();
            fields.emplace_back(w->objectName(), r);
        }
        if (!shots.isEmpty()) dlg->grab().save(shots + "/" + dlg->objectName() + ".png");
    }
}
