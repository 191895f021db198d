// The check box, radio button, group box and marquee dialogs: their checks
// in order, their write-back and their own rules (one selected radio button
// per group, the marquee's timer interval).
#include "PropsDialogFixture.h"
#include "designer/dialogs/frmMarqueeProps.h"
#include "designer/dialogs/frmRadioButtonProps.h"

#include <QFile>
#include <functional>

using namespace pw;
using namespace pwtest;

namespace {

// Checks the check box, radio button, group box and marquee dialogs, mostly through their edit
// objects and for two of them through the window as well. A table of single changes first pins
// down which check refuses what; a valid edit is then applied and compared with the stored record
// and the canvas element. Radio buttons have a fixture of their own because selecting one also
// changes its neighbours and a table of groups. That table and the records have to agree after
// each apply, so the tests read both.
class CaptionedPropsTest : public PropsDialogTest {};

TEST_F(CaptionedPropsTest, CheckBoxChecksAndWriteBack) {
    const int16_t slot = Place("checkbox", 10, 10, 100, 20);
    // Present only so that ID 2 is taken when the uniqueness case asks for it.
    Place("checkbox", 10, 50, 100, 20);
    // The caption limit counts UTF-8 bytes: 33 letters of U+00E9 take 2 bytes each, so 66 bytes
    // are refused although there are only 33 characters. Unlike the button dialog, this one
    // accepts a callback that was changed to empty.
    RunCheckCases<CheckBoxEdit>(
        slot,
        {{"caption", [](CheckBoxEdit& e) { e.caption = QString(33, QChar(0x00E9)); },
          "txtCaption", kCaption64},
         {"checked picture", [](CheckBoxEdit& e) { e.checkedImageFile = "on.bmp"; },
          "txtCheckedImageFilename", kNotJpgPng},
         {"missing unchecked picture",
          [](CheckBoxEdit& e) { e.uncheckedImageFile = "Off.png"; }, "",
          "Image file Off.png does not exist!\r\nPlease check the filename as try again."},
         {"changed callback with a blank", [](CheckBoxEdit& e) { e.callback.function = "On Tick"; },
          "txtCallbackFunction", "The Callback Function Name field cannot have embedded blanks!"},
         {"callback named as the control", [](CheckBoxEdit& e) { e.callback.function = "FORM1_CHK_1"; },
          "txtCallbackFunction", kSameName},
         {"a changed empty callback passes", [](CheckBoxEdit& e) { e.callback.function = ""; }, nullptr, {}},
         {"unique ID last", [](CheckBoxEdit& e) { e.controlID = "2"; }, "txtControlID", IDTaken("FORM1_CHK_2")},
         // The dialog never shows the hotspot: OK does not check it.
         {"a hidden hotspot is not checked", [](CheckBoxEdit& e) { e.callback.hotSpot = "-5"; }, nullptr, {}}});

    // Pictures keep their case; both are copied into the application folder.
    const QString pics = freshDir("pics");
    // The mixed-case extensions have to pass the picture check and come through the copy
    // unchanged, which the stored names and the files in the application folder confirm below.
    for (const char* n : {"On.PNG", "off.Jpg"}) WritePng(pics + "/" + n, 2, 2);
    auto e = EditOf<CheckBoxEdit>(slot);
    e->caption = "A&B";
    e->checkedImageFile = pics + "/On.PNG";
    e->uncheckedImageFile = pics + "/off.Jpg";
    e->selected = true;
    e->borderVisible = false;
    e->beepOnPress = true;
    e->foreColor = 0x336699;
    e->visible = false;
    ASSERT_TRUE(e->Validate().Accepted());
    g().doc.ApplyControlEdit(slot, *e);
    const TCheckBoxProps& r = g().CheckBoxProps[K(slot)];
    EXPECT_EQ(r.strCaption, "A&B");
    EXPECT_EQ(r.strCheckedImageFile, "On.PNG");
    EXPECT_EQ(r.strUncheckedImageFile, "off.Jpg");
    EXPECT_TRUE(QFile::exists(appDir + "/On.PNG"));
    EXPECT_TRUE(QFile::exists(appDir + "/off.Jpg"));
    EXPECT_EQ(r.bSelected, kTrue);
    EXPECT_EQ(r.bBorderVisible, kFalse);
    EXPECT_EQ(r.bBeepOnPress, kTrue);
    EXPECT_EQ(r.lForeColor, 0x336699);
    const CanvasElement* el = g().ControlArray[size_t(slot)].ctlCanvas;
    // The record keeps the text as typed, while the canvas caption doubles each ampersand, because
    // a single one would mark a shortcut letter.
    EXPECT_EQ(el->caption, "A&&B");
    EXPECT_EQ(el->value, 1);
    EXPECT_EQ(el->appearance, 0);
    EXPECT_EQ(el->foreColor, 0x336699);
    EXPECT_FALSE(el->visible);
    // Hiding the control also lists it by ID and name in the main window's list of hidden
    // controls.
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=1,NAME=FORM1_CHK_1"});
}

// Three buttons share group 1 and the first starts out selected. The selection lives in two
// places, a flag in each record and the group table's slot number, and the helpers below read one
// each.
class RadioPropsTest : public PropsDialogTest {
protected:
    void SetUp() override {
        PropsDialogTest::SetUp();
        a = Place("radiobutton", 10, 10, 80, 20);
        b = Place("radiobutton", 10, 40, 80, 20);
        c = Place("radiobutton", 10, 70, 80, 20);
        // The group is set before the first selection, so that selecting the first button is
        // entered under group 1.
        for (int16_t s : {a, b, c}) g().RadioButtonProps[K(s)].iGroupNum = 1;
        Select(a);
    }
    // Goes through ApplyControlEdit instead of setting the flag, because that step also updates
    // the group table, clears the former holder and sends the change signals.
    void Select(int16_t s) {
        auto e = EditOf<RadioButtonEdit>(s);
        e->selected = true;
        g().doc.ApplyControlEdit(s, *e);
    }
    bool Selected(int16_t s) { return g().RadioButtonProps[K(s)].bSelected != 0; }
    // Gives the slot of the group's selected button, or -1 when none is selected.
    int16_t Named(int group) { return g().gRadioGroups[size_t(group)].iSelectedIndex; }
    int16_t a = 0, b = 0, c = 0;
};

TEST_F(RadioPropsTest, SelectingAButtonClearsTheOtherOfItsGroup) {
    ASSERT_TRUE(Selected(a));
    ASSERT_EQ(Named(1), a);
    // Connected after SetUp has made its own selection, so that the count covers only what this
    // test does.
    QSignalSpy changed(&g().doc, &FormDocument::controlChanged);
    Select(b);
    EXPECT_FALSE(Selected(a));
    EXPECT_TRUE(Selected(b));
    EXPECT_EQ(Named(1), b);
    EXPECT_EQ(g().doc.Element("optRB", K(a))->value, 0);
    EXPECT_EQ(g().doc.Element("optRB", K(b))->value, 1);
    ASSERT_EQ(changed.count(), 2);  // the edited button, then the one it cleared
    EXPECT_EQ(changed.at(0).at(0).toInt(), b);
    EXPECT_EQ(changed.at(1).at(0).toInt(), a);
    // Ticked again on the named one: only this button.
    Select(b);
    EXPECT_EQ(Named(1), b);
    // Clearing it on another button leaves the table; on the named one empties it.
    auto ec = EditOf<RadioButtonEdit>(c);
    ec->selected = false;
    // This button was not the selected one, so the group table must go on naming the second
    // button.
    g().doc.ApplyControlEdit(c, *ec);
    EXPECT_EQ(Named(1), b);
    // Taken only now, so the edit starts from the selected state and clearing the flag is a real
    // change.
    auto eb = EditOf<RadioButtonEdit>(b);
    eb->selected = false;
    g().doc.ApplyControlEdit(b, *eb);
    EXPECT_EQ(Named(1), -1);
}

// Changing the group applies the rule to the new group and frees the old one.
TEST_F(RadioPropsTest, MovingTheSelectedButtonToAnotherGroup) {
    const int16_t d = Place("radiobutton", 10, 100, 80, 20);
    g().RadioButtonProps[K(d)].iGroupNum = 2;
    Select(d);
    ASSERT_EQ(Named(2), d);
    // The first button is still selected from SetUp and only its group changes. It therefore
    // displaces the holder of group 2, and group 1 falls back to -1.
    auto ea = EditOf<RadioButtonEdit>(a);
    ea->groupNum = 2;
    g().doc.ApplyControlEdit(a, *ea);
    EXPECT_EQ(g().RadioButtonProps[K(a)].iGroupNum, 2);
    EXPECT_EQ(Named(2), a);
    EXPECT_FALSE(Selected(d));
    EXPECT_EQ(Named(1), -1);
    // A table entry naming a free slot or another type deselects nothing.
    g().gRadioGroups[3].iSelectedIndex = 99;
    auto eb = EditOf<RadioButtonEdit>(b);
    eb->groupNum = 3;
    eb->selected = true;
    g().doc.ApplyControlEdit(b, *eb);
    EXPECT_EQ(Named(3), b);
    EXPECT_TRUE(Selected(b));
}

TEST_F(RadioPropsTest, TheWindowListsTheGroupsAndStoresTheChoice) {
    frmRadioButtonProps dlg(*EditOf<RadioButtonEdit>(b));
    ShowAndActivate(&dlg);
    auto* groups = W<QComboBox>(&dlg, "cboGroupNum");
    // The list runs from group 0 to group 5, so an entry's index is also its group number;
    // choosing index 4 below stores group 4.
    EXPECT_EQ(groups->count(), 6);
    EXPECT_EQ(groups->itemText(0), "GROUP# 0 (FORM)");
    EXPECT_EQ(groups->itemText(5), "GROUP# 5");
    EXPECT_EQ(groups->currentIndex(), 1);
    EXPECT_FALSE(Text(&dlg, "txtHotSpotID")->isVisible());
    groups->setCurrentIndex(4);
    W<QCheckBox>(&dlg, "chkTransparent")->setChecked(true);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied()) << Shown().join("|").toStdString();
    EXPECT_EQ(g().RadioButtonProps[K(b)].iGroupNum, 4);
    EXPECT_EQ(g().RadioButtonProps[K(b)].bTransparent, kTrue);
    EXPECT_EQ(g().doc.Element("optRB", K(b))->appearance, 1);
}

TEST_F(CaptionedPropsTest, GroupBoxChecksAndWriteBack) {
    const int16_t slot = Place("groupbox", 10, 10, 150, 100);
    Place("groupbox", 170, 10, 100, 100);
    RunCheckCases<GroupBoxEdit>(
        slot,
        {{"caption before uniqueness",
          [](GroupBoxEdit& e) {
              // The caption is too long and the ID is taken as well; the caption message shows
              // which check comes first.
              e.caption = QString(65, QLatin1Char('g'));
              e.controlID = "2";
          },
          "txtCaption", kCaption64},
         {"unique ID", [](GroupBoxEdit& e) { e.controlID = "2"; }, "txtControlID", IDTaken("FORM1_GRP_2")},
         {"font size", [](GroupBoxEdit& e) { e.font.size = "0"; }, "cboFontSize", kFontSize}});
    auto e = EditOf<GroupBoxEdit>(slot);
    e->caption = "Pay & Play";
    // The size is held as text, as typed in the dialog, and becomes the number 12 in the record.
    e->font = {"Serif", "12", true, false, true};
    e->visible = false;
    g().doc.ApplyControlEdit(slot, *e);
    const TGroupBoxProps& r = g().GroupBoxProps[K(slot)];
    EXPECT_EQ(r.strCaption, "Pay & Play");
    EXPECT_EQ(r.strFontName, "Serif");
    EXPECT_EQ(r.iFontSize, 12);
    EXPECT_EQ(r.bBold, kTrue);
    EXPECT_EQ(r.bUnderline, kTrue);
    EXPECT_EQ(r.bVisible, kFalse);
    EXPECT_EQ(g().ControlArray[size_t(slot)].ctlCanvas->caption, "Pay && Play");
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=1,NAME=FORM1_GRP_1"});
}

TEST_F(CaptionedPropsTest, MarqueeTimerIntervals) {
    const int16_t slot = Place("marquee", 10, 10, 200, 20);
    Place("marquee", 10, 50, 200, 20);
    const QString timer = "Timer interval should be between 1 and 1000 milliseconds!";
    // The interval is tried on both sides of each limit: 0 and 1, 1000 and 1001. The text limit is
    // in bytes: 255 plain letters plus U+00E9, which takes 2, make 257 bytes in only 256
    // characters, and that is refused.
    RunCheckCases<MarqueeEdit>(
        slot,
        {{"interval 0", [](MarqueeEdit& e) { e.timerInterval = "0"; }, "", timer},
         {"interval empty", [](MarqueeEdit& e) { e.timerInterval = ""; }, "", timer},
         {"interval 1", [](MarqueeEdit& e) { e.timerInterval = "1"; }, nullptr, {}},
         {"interval 1000", [](MarqueeEdit& e) { e.timerInterval = "1000"; }, nullptr, {}},
         {"interval 1001", [](MarqueeEdit& e) { e.timerInterval = "1001"; }, "", timer},
         {"interval 9999", [](MarqueeEdit& e) { e.timerInterval = "9999"; }, "", timer},
         {"uniqueness before the text",
          [](MarqueeEdit& e) {
              // Both faults are present, and the refusal names the ID, so uniqueness is checked
              // before the text length.
              e.controlID = "2";
              e.text = QString(257, QLatin1Char('m'));
          },
          "txtControlID", IDTaken("FORM1_MRQ_2")},
         {"256 bytes", [](MarqueeEdit& e) { e.text = QString(256, QLatin1Char('m')); }, nullptr, {}},
         {"257 bytes", [](MarqueeEdit& e) { e.text = QString(255, QLatin1Char('m')) + QChar(0xE9); }, "txtCaption",
          "Field can only be 256 UTF-8 bytes long!\r\nPlease try again."}});

    frmMarqueeProps dlg(*EditOf<MarqueeEdit>(slot));
    ShowAndActivate(&dlg);
    QLineEdit* interval = Text(&dlg, "txtTimerInterval");
    EXPECT_EQ(interval->toolTip(), "Enter value in milli-seconds");
    Retype(interval, "25x00");  // the 5th character is dropped
    EXPECT_EQ(interval->text(), "2500");
    // The field accepts 2500 while typing; the range is checked only on OK, which then reports it
    // and leaves the window open for another try.
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{timer});
    EXPECT_TRUE(dlg.isVisible());
    // Drops the expected refusal, so that a failure of the second OK prints only its own messages.
    messages().clear();
    Retype(interval, "250");
    Retype(Text(&dlg, "txtCaption"), "Sale & more");
    W<QCheckBox>(&dlg, "chkTransparent")->setChecked(true);
    QTest::mouseClick(W<QPushButton>(&dlg, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dlg.applied()) << Shown().join("|").toStdString();
    const TMarqueeProps& r = g().MarqueeProps[K(slot)];
    EXPECT_EQ(r.iTimerInterval, 250);
    EXPECT_EQ(r.strText, "Sale & more");
    EXPECT_EQ(r.bTransparent, kTrue);
    // The record holds the plain text, and the ampersand is doubled only for the canvas, as with
    // the check box.
    EXPECT_EQ(g().ControlArray[size_t(slot)].ctlCanvas->caption, "Sale && more");
    EXPECT_TRUE(g().ControlArray[size_t(slot)].ctlCanvas->transparent);
}

} // namespace
