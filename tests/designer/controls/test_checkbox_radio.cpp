// Check box and radio button handlers.
#include "HandlerFixture.h"
#include "designer/controls/CCheckBox.h"
#include "designer/controls/CRadioButton.h"
#include "designer/core/PropsEdits.h"

using namespace pw;
using pwtest::Bytes;

namespace {

// Pins what check boxes and radio buttons do from placement to compiled bytes: a new control's
// defaults, the binary record, the form-source line and its reading back, paste, deletion and the
// property dialog. Place returns a slot and K maps that slot to its record in CheckBoxProps or
// RadioButtonProps; the tests then change the record directly and drive it through H(slot),
// Compile, SourceLine or ReadLine. Slot and record number are separate indexes, and mixing them up
// addresses another control. Radio buttons also share gRadioGroups, which holds the selected slot
// of a group.
class CheckBoxTest : public pwtest::HandlerTest {};
class RadioTest : public pwtest::HandlerTest {};

// The label takes slot 2, so the second check box lands in slot 3 with record 2. Name, caption,
// callback and canvas tag carry the record number 2, while the control ID here is 3.
TEST_F(CheckBoxTest, NewCheckBoxInSlotThreeWithRecordTwo) {
    Place("checkbox", 0, 0, 60, 20);
    Place("label", 0, 30, 60, 20);
    const int16_t slot = Place("checkbox", 0, 60, 60, 20);
    ASSERT_EQ(slot, 3);
    EXPECT_EQ(K(slot), 2);
    EXPECT_EQ(g().ControlArray[3].strName, "FORM1_CHK_2");
    EXPECT_EQ(g().ControlArray[3].iControlID, 3);
    EXPECT_EQ(g().ControlArray[3].ctlCanvas->tag, "__CHK|2");
    const TCheckBoxProps& r = g().CheckBoxProps[2];
    EXPECT_EQ(r.strCaption, "CheckBox2");
    EXPECT_EQ(r.strCallbackFunction, "FORM1_CHK_2_OnSelect");
    EXPECT_EQ(r.bSelected, kTrue);
    EXPECT_EQ(r.bVisible, kTrue);
    EXPECT_EQ(r.bBeepOnPress, kTrue);
    EXPECT_EQ(r.bBorderVisible, kFalse);
}

// The parts add up as 11 header + 4 callback and hotspot + 5 font + 2 options + 65 caption + 33 +
// 33 image names + 3 flags + 4 colour = 160 bytes.
TEST_F(CheckBoxTest, DefaultRecordIs160BytesWithTheCallbackFirst) {
    const int16_t slot = Place("checkbox", 4, 5, 60, 20);
    // Compiling writes the counter's current value as the callback index, so 2 here must show up
    // as 02 00 right after the header.
    g().giCallbackCounter = 2;
    // The header is a type byte and five little-endian 16-bit values: ID 1, left 4, top 5, width
    // 0x3C = 60 and height 0x14 = 20.
    const QByteArray expected = Bytes()
                                    .h("06 01 00 04 00 05 00 3C 00 14 00")
                                    .h("02 00 01 00")      // callback index 2, hotspot 1
                                    .h("00 00 0A 00 00")   // font
                                    .h("01 00")            // visible
                                    .text("CheckBox1", 65)
                                    .zeros(33)
                                    .zeros(33)
                                    .h("00 01 01")         // border, selected, beep
                                    .h("00 00 00 00")      // foreground
                                    .bytes();
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 160);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(cbH.text(), "void FORM1_CHK_1_OnSelect(char* strFormName, int iControlID, void* pData);\r\n");
    // Both image names are empty by default, so compiling must register no media file.
    EXPECT_EQ(g().gdicMediaFiles.Count(), 0);
}

TEST_F(CheckBoxTest, EveryOptionSetAndBothImages) {
    const int16_t slot = Place("checkbox", 4, 5, 60, 20);
    const QString pics = pwtest::freshDir("pics");
    pwtest::writeFile(pics + "/off.png", "0");
    pwtest::writeFile(pics + "/on.png", "1");
    TCheckBoxProps& r = g().CheckBoxProps[1];
    // Without a callback name the hotspot is written as 0 too, although the record still has one,
    // and the callback counter stays at 5.
    r.strCallbackFunction = "";
    r.bItalic = kTrue;
    r.bBorderVisible = kTrue;
    r.bSelected = kFalse;
    r.bBeepOnPress = kFalse;
    r.bVisible = kFalse;
    r.strUncheckedImageFile = pics + "/off.png";
    r.strCheckedImageFile = "C:\\pics\\on.png";  // another machine's folder
    // The stored folder does not exist for this test, so the image has to be found by its bare
    // name in the application folder.
    pwtest::writeFile(appDir + "/on.png", "1");
    // Colours are stored low byte first, so 0x00C0FFEE must come out as EE FF C0 00.
    r.lForeColor = 0x00C0FFEE;
    g().giCallbackCounter = 5;
    const QByteArray expected = Bytes()
                                    .h("06 01 00 04 00 05 00 3C 00 14 00")
                                    .h("00 00 00 00")     // no callback
                                    .h("00 00 0A 00 01")  // italic
                                    .h("02 00")           // border only
                                    .text("CheckBox1", 65)
                                    .text("off.png", 33)
                                    .text("on.png", 33)
                                    .h("01 00 00")
                                    .h("EE FF C0 00")
                                    .bytes();
    EXPECT_EQ(Compile(slot).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(g().giCallbackCounter, 5);
    EXPECT_EQ(g().gdicMediaFiles.Keys(), (QStringList{"off.png", "on.png"}));
    // Compiling writes the bare name on.png into the bytes but must leave the path in the record
    // as the user entered it.
    EXPECT_EQ(r.strCheckedImageFile, "C:\\pics\\on.png");
}

TEST_F(CheckBoxTest, RoundTripAndPaste) {
    const int16_t slot = Place("checkbox", 4, 5, 60, 20);
    TCheckBoxProps& r = g().CheckBoxProps[1];
    r.strCaption = "A&B";
    r.iCallbackIndex = 4;
    r.iHotSpotID = 17;
    r.strCheckedImageFile = "on.png";
    r.lForeColor = 255;
    const QStringList line = SourceLine(slot);
    // 7 fields common to the controls plus 16 of the check box type.
    EXPECT_EQ(line.size(), 23);
    // The line has to be taken before this reset, because the form data it is built from is
    // cleared here.
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    const TCheckBoxProps& a = g().CheckBoxProps[K(back)];
    EXPECT_EQ(a.strCaption, "A&B");
    EXPECT_EQ(a.iHotSpotID, 17);
    EXPECT_EQ(a.strCheckedImageFile, "on.png");
    // Reading a line registers its hotspot under the key slot:ID, here slot 1 and ID 17.
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists("1:17"));
    // A single & in a caption marks an access key, so the canvas gets it doubled to show a literal
    // &. The record keeps the plain text.
    EXPECT_EQ(g().ControlArray[size_t(back)].ctlCanvas->caption, "A&&B");
    EXPECT_EQ(g().ControlArray[size_t(back)].ctlCanvas->value, 1);
    EXPECT_EQ(Scr(back), Scr(slot));
    // A pasted copy keeps its caption, callback index and hotspot.
    const int16_t b = Place("checkbox", 100, 5, 60, 20);
    // Read before the copy, since afterwards it could no longer be told whether the target kept
    // its own ID.
    const int16_t ownHotSpot = g().CheckBoxProps[K(b)].iHotSpotID;
    // The source is given as a record number but the target as a slot.
    int16_t s = K(back), d = b;
    H(b).CopyRecord(s, d);
    const TCheckBoxProps& p = g().CheckBoxProps[K(b)];
    EXPECT_EQ(p.strCaption, "CheckBox2");
    EXPECT_EQ(p.iHotSpotID, ownHotSpot);
    // The source was given index 4, so 0 shows that the callback index is not carried over, unlike
    // the image name and the colour checked below.
    EXPECT_EQ(p.iCallbackIndex, 0);
    EXPECT_EQ(p.strCheckedImageFile, "on.png");
    EXPECT_EQ(p.lForeColor, 255);
}

TEST_F(CheckBoxTest, HiddenCheckBoxIsListedAndClearsTheOptionBit) {
    const int16_t slot = Place("checkbox", 4, 5, 60, 20);
    g().CheckBoxProps[1].bVisible = kFalse;
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=1,NAME=FORM1_CHK_1"});
    // Offset 20 follows 11 header, 4 callback and 5 font bytes. A default check box has 01 00
    // here, and hiding it clears that bit.
    EXPECT_EQ(Compile(slot).mid(20, 2), pwtest::hex("00 00"));
}

TEST_F(RadioTest, NewRadioButtonDefaults) {
    // Four labels fill slots 1 to 4, so the radio button gets slot 5 while its record, name and
    // caption still start at 1.
    for (int i = 0; i < 4; ++i) Place("label", 0, int16_t(i * 25), 40, 20);
    const int16_t slot = Place("radiobutton", 100, 0, 80, 20);
    ASSERT_EQ(slot, 5);
    EXPECT_EQ(g().ControlArray[5].strName, "FORM1_OPT_1");
    const TRadioButtonProps& r = g().RadioButtonProps[1];
    EXPECT_EQ(r.strCaption, "Option1");
    EXPECT_EQ(r.strCallbackFunction, "FORM1_OPT_1_OnSelect");
    EXPECT_EQ(r.iGroupNum, 0);
    EXPECT_EQ(r.bSelected, kFalse);
    // Unlike a check box, a new radio button is given no hotspot ID.
    EXPECT_EQ(r.iHotSpotID, 0);
    EXPECT_EQ(r.lBackColor, 0xFFFFFF);
    // The option element is looked up by record number, not by slot. It is checked for null before
    // use, and it is 2 narrower than the control's 80.
    const CanvasElement* opt = g().doc.Element("optRB", 1);
    ASSERT_NE(opt, nullptr);
    EXPECT_EQ(opt->tag, "__OPT|1");
    EXPECT_EQ(g().ControlArray[5].ctlCanvas->tag, "__OPT|1");
    EXPECT_EQ(opt->width, 78);
}

// The sum is 11 header + 4 + 5 font + 2 options + 65 caption + 3 flags + 8 for two colours + 1
// group = 99 bytes.
TEST_F(RadioTest, DefaultRecordIs99Bytes) {
    const int16_t slot = Place("radiobutton", 100, 0, 80, 20);
    g().giCallbackCounter = 1;
    // The font table holds the face's regular and bold files.
    SetOverrideFontFile("F", 0, "F.ttf");
    SetOverrideFontFile("F", 2, "F Bold.ttf");
    const QByteArray expected = Bytes()
                                    .h("0E 01 00 64 00 00 00 50 00 14 00")
                                    .h("01 00 00 00")      // callback 1, hotspot 0
                                    .h("00 00 0A 00 00")
                                    .h("01 00")
                                    .text("Option1", 65)
                                    .h("00 00 01")         // transparent, selected, beep
                                    .h("FF FF FF 00 00 00 00 00")
                                    .h("00")               // group 0
                                    .bytes();
    // This first compile uses the regular face, which therefore gets font index 0. The bold
    // compile below depends on that order to get index 1.
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 99);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    // With every option set.
    TRadioButtonProps& r = g().RadioButtonProps[1];
    r.strCallbackFunction = "";
    r.bBold = kTrue;
    r.bTransparent = r.bSelected = kTrue;
    r.bBeepOnPress = kFalse;
    r.bVisible = kFalse;
    r.lBackColor = 1;
    r.lForeColor = 2;
    r.iGroupNum = 5;
    const QByteArray rec2 = Compile(slot);
    // No callback: 0, 0; the bold face is the deck's second font file (index 1).
    EXPECT_EQ(rec2.mid(11, 11).toHex(' '), pwtest::hex("00 00 00 00 01 00 0A 00 02 00 00").toHex(' '));
    // Offset 87 is the first byte after the caption: transparent 1, selected 1, beep 0, back
    // colour 1, foreground 2, group 5.
    EXPECT_EQ(rec2.mid(87).toHex(' '), pwtest::hex("01 01 00 01 00 00 00 02 00 00 00 05").toHex(' '));
}

TEST_F(RadioTest, SourceLineHasNoHotspot) {
    const int16_t slot = Place("radiobutton", 100, 0, 80, 20);
    // A hotspot set in the record is not written to the line, so it reads back as 0 and no hotspot
    // key is registered.
    g().RadioButtonProps[1].iHotSpotID = 9;
    g().RadioButtonProps[1].iGroupNum = 3;
    const QStringList line = SourceLine(slot);
    // 7 common fields plus 15 of the radio button type, ending with the group number.
    EXPECT_EQ(line.size(), 22);
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    EXPECT_EQ(g().RadioButtonProps[K(back)].iHotSpotID, 0);
    EXPECT_EQ(g().RadioButtonProps[K(back)].iGroupNum, 3);
    EXPECT_EQ(g().gdicHotSpotIDs.Count(), 0);
    EXPECT_EQ(Scr(back), Scr(slot));
}

// Two selected buttons in one group both keep their record flag, but the group table has room for
// one slot, and the line read last wins.
TEST_F(RadioTest, ReadingKeepsTheGroupTable) {
    const int16_t a = Place("radiobutton", 0, 0, 80, 20);
    const int16_t b = Place("radiobutton", 0, 30, 80, 20);
    for (int k : {1, 2}) {
        g().RadioButtonProps[k].bSelected = kTrue;
        g().RadioButtonProps[k].iGroupNum = 2;
    }
    const QStringList la = SourceLine(a), lb = SourceLine(b);
    ResetFormInfo();
    const int16_t ra = ReadLine(la);
    const int16_t rb = ReadLine(lb);
    EXPECT_EQ(g().RadioButtonProps[K(ra)].bSelected, kTrue);
    EXPECT_EQ(g().RadioButtonProps[K(rb)].bSelected, kTrue);
    EXPECT_EQ(g().gRadioGroups[2].bSelected, kTrue);
    EXPECT_EQ(g().gRadioGroups[2].iSelectedIndex, rb);
    EXPECT_EQ(g().doc.Element("optRB", K(rb))->value, 1);
    // Deleting the named button leaves no entry.
    int16_t k = K(rb);
    // Deletion is addressed by record number, while the table entry it clears holds a slot. The
    // other selected button does not move up into the entry.
    H(rb).DeleteArraySlot(k);
    EXPECT_EQ(g().gRadioGroups[2].iSelectedIndex, -1);
    EXPECT_EQ(g().gRadioGroups[2].bSelected, kFalse);
}

// Fields missing from the end of a line fall back to defaults. A group number beyond the dialog's
// choices 0 to 5 is still kept in the record and compiled.
TEST_F(RadioTest, ShortLinesAndOutOfRangeGroups) {
    const int16_t a = Place("radiobutton", 0, 0, 80, 20);
    QStringList line = SourceLine(a);
    const QStringList shortLine = line.mid(0, 15);  // ends after the caption
    line[16] = "True";
    // Field 21 is the last of the 22 and holds the group.
    line[21] = "7";
    ResetFormInfo();
    const int16_t s1 = ReadLine(shortLine);
    const TRadioButtonProps& r1 = g().RadioButtonProps[K(s1)];
    EXPECT_EQ(r1.bTransparent, kFalse);
    EXPECT_EQ(r1.bSelected, kFalse);
    EXPECT_EQ(r1.bVisible, kTrue);
    EXPECT_EQ(r1.lBackColor, 0xFFFFFF);
    EXPECT_EQ(r1.iGroupNum, 0);
    EXPECT_TRUE(g().ControlArray[size_t(s1)].ctlCanvas->visible);
    const int16_t s7 = ReadLine(line);
    EXPECT_EQ(g().RadioButtonProps[K(s7)].iGroupNum, 7);
    // A button in group 7 must not claim an entry in the table, whatever its selected flag says.
    for (const RadioGroup& grp : g().gRadioGroups) EXPECT_EQ(grp.iSelectedIndex, -1);
    // Offset 98 is the last of the record's 99 bytes.
    EXPECT_EQ(uint8_t(Compile(s7)[98]), 7);
    // The dialog cannot select group 7: reported, not shown.
    pwtest::messages().queueAnswer(platform::vbYes);
    int16_t index = K(s7);
    H(s7).DisplayProps(index);
    EXPECT_TRUE(dialogs->edits.empty());
    EXPECT_FALSE(pwtest::messages().shown().empty());
}

TEST_F(RadioTest, PasteOfASelectedButtonIsUnselected) {
    const int16_t a = Place("radiobutton", 0, 0, 80, 20);
    TRadioButtonProps& src = g().RadioButtonProps[1];
    src.bSelected = kTrue;
    src.iGroupNum = 1;
    src.iHotSpotID = 12;
    // Writing the record fields directly does not touch the group table, so the entry for the
    // selected source is set by hand.
    g().gRadioGroups[1] = RadioGroup{kTrue, a};
    const int16_t b = Place("radiobutton", 0, 30, 80, 20);
    int16_t s = 1, d = b;
    H(b).CopyRecord(s, d);
    const TRadioButtonProps& p = g().RadioButtonProps[2];
    // A selected copy in the same group would make two selected buttons, so the copy is cleared
    // and the table keeps pointing to the source slot.
    EXPECT_EQ(p.bSelected, kFalse);
    EXPECT_EQ(p.iGroupNum, 1);
    // The radio button copy takes over the source's hotspot ID, whereas a check box copy keeps its
    // own.
    EXPECT_EQ(p.iHotSpotID, 12);
    EXPECT_EQ(p.strCaption, "Option2");
    EXPECT_EQ(g().gRadioGroups[1].iSelectedIndex, a);
    EXPECT_EQ(g().doc.Element("optRB", 2)->value, 0);
}

TEST_F(RadioTest, DialogListsTheGroups) {
    const int16_t slot = Place("radiobutton", 0, 0, 80, 20);
    g().RadioButtonProps[1].iGroupNum = 4;
    int16_t index = 1;
    H(slot).DisplayProps(index);
    // Has to hold before the first edit is read. The cast below is unchecked and relies on this
    // being the radio button's dialog.
    ASSERT_EQ(dialogs->edits.size(), 1u);
    const auto& e = static_cast<const RadioButtonEdit&>(*dialogs->edits[0]);
    EXPECT_EQ(RadioGroupChoices(),
              (QStringList{"GROUP# 0 (FORM)", "GROUP# 1", "GROUP# 2", "GROUP# 3", "GROUP# 4", "GROUP# 5"}));
    EXPECT_EQ(e.groupNum, 4);
}

// While transparent, the element is drawn white with appearance 1 and the record's colour is left
// alone, so clearing the flag brings back 0x0000FF.
TEST_F(RadioTest, TransparentKeepsTheBackColour) {
    const int16_t slot = Place("radiobutton", 0, 0, 80, 20);
    TRadioButtonProps& r = g().RadioButtonProps[1];
    CanvasElement* opt = g().doc.Element("optRB", 1);
    r.bTransparent = kTrue;
    r.lBackColor = 0x0000FF;
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    EXPECT_EQ(opt->backColor, 0xFFFFFF);
    EXPECT_EQ(opt->appearance, 1);
    r.bTransparent = kFalse;
    H(slot).UpdateControl(i, k);
    EXPECT_EQ(opt->backColor, 0x0000FF);
    EXPECT_EQ(opt->appearance, 0);
}

} // namespace
