// Marquee and group box handlers.
#include "HandlerFixture.h"
#include "designer/controls/CGroupBox.h"
#include "designer/controls/CMarquee.h"

using namespace pw;
using pwtest::Bytes;

namespace {

// Checks the marquee and group box handlers byte by byte and through save, load, paste and dialog.
// Place creates a control with defaults, the cases then alter its record in MarqueeProps or
// GroupBoxProps, and Compile, SourceLine or UpdateControl-style drawing during loading shows the
// effect. The two handlers differ in ways that matter when code is shared: the group box record
// stores its caption ahead of the font fields, and its paste takes over the caption, whereas a
// pasted marquee keeps its own text.
class MarqueeTest : public pwtest::HandlerTest {};
class GroupBoxTest : public pwtest::HandlerTest {};

TEST_F(MarqueeTest, DefaultRecordIs286Bytes) {
    const int16_t slot = Place("marquee", 0, 0, 100, 20);
    EXPECT_EQ(g().ControlArray[1].strName, "FORM1_MRQ_1");
    // The parts add up to 11 + 5 + 2 + 257 + 1 + 8 + 2 = 286 bytes. The option word therefore
    // starts at offset 16, the text at 18, the border byte at 275, the colours at 276 and the
    // timer at 284.
    const QByteArray expected = Bytes()
                                    .h("09 01 00 00 00 00 00 64 00 14 00")  // type 9, ID 1, 0,0,100,20
                                    .h("00 00 0A 00 00")                   // font 0, size 10, no flags
                                    .h("03 00")                            // visible + border
                                    .text("Marquee1", 257)
                                    .h("01")                                 // border
                                    .h("FF FF FF 00 00 00 00 00")            // white, black
                                    .h("14 00")                              // timer 20 ms
                                    .bytes();
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 286);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(ids.text(), "#define FORM1_MRQ_1" + QString(22, ' ') + "1\r\n");
    EXPECT_TRUE(cbH.text().isEmpty());
}

TEST_F(MarqueeTest, SourceFieldsOfTheSecondMarqueeWithABoldDefault) {
    // The font defaults are set before placing because a new record takes them over at that
    // moment. Attribute value 2 stands for bold, which is why the first of the three style fields
    // reads True.
    g().settings.SetDefFontSize(12);
    g().settings.SetDefFontAttribs(2);
    Place("marquee", 0, 0, 100, 20);
    const int16_t slot = Place("marquee", 0, 30, 100, 20);
    const QString s = pwtest::Sep();
    EXPECT_EQ(Scr(slot), "Marquee2" + s + "F" + s + "12" + s + "True" + s + "False" + s + "False" + s + "True" + s +
                             "False" + s + "True" + s + "16777215" + s + "0" + s + "20");
    // The bold default reaches the canvas element as well, without an explicit redraw.
    EXPECT_TRUE(g().ControlArray[size_t(slot)].ctlCanvas->fontBold);
}

TEST_F(MarqueeTest, OptionsTimerAndLongText) {
    const int16_t slot = Place("marquee", 0, 0, 100, 20);
    TMarqueeProps& r = g().MarqueeProps[1];
    r.bBorderVisible = kFalse;
    r.bTransparent = kTrue;
    r.iTimerInterval = 1000;
    r.strText = QString(256, 'a');
    QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 286);
    // Visible 1 + transparent 0x8000 gives 0x8001, stored as 01 80. The border value 2 is missing
    // here, and the separate border byte at offset 275 is zero too.
    EXPECT_EQ(rec.mid(16, 2), pwtest::hex("01 80"));
    // The text field holds 256 bytes + a closing NUL, so this is the longest text that fits whole.
    EXPECT_EQ(rec.mid(18, 257), QByteArray(256, 'a') + QByteArray(1, '\0'));
    EXPECT_EQ(rec.mid(275, 1), pwtest::hex("00"));
    // 1000 is 0x03E8, written low byte first.
    EXPECT_EQ(rec.mid(284, 2), pwtest::hex("E8 03"));
    g().settings.SetGenerateUTF8Text(true);
    r.strText = QString(100, QChar(0xE9));
    rec = Compile(slot);
    QByteArray utf8;
    for (int i = 0; i < 100; ++i) utf8 += pwtest::hex("C3 A9");
    // 100 characters of two bytes each take 200 bytes, which leaves 257 - 200 = 57 bytes of
    // padding. The limit of the field thus counts encoded bytes, not characters.
    EXPECT_EQ(rec.mid(18, 257), utf8 + QByteArray(57, '\0'));
}

TEST_F(MarqueeTest, RoundTripAndHiddenList) {
    const int16_t slot = Place("marquee", 5, 5, 90, 18);
    TMarqueeProps& r = g().MarqueeProps[1];
    r.strText = "News & more";
    r.bVisible = kFalse;
    r.iTimerInterval = 55;
    r.lBackColor = 0x102030;
    const QStringList line = SourceLine(slot);
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    const TMarqueeProps& a = g().MarqueeProps[K(back)];
    EXPECT_EQ(a.strText, "News & more");
    EXPECT_EQ(a.iTimerInterval, 55);
    EXPECT_EQ(a.lBackColor, 0x102030);
    EXPECT_EQ(a.bVisible, kFalse);
    const CanvasElement* el = g().ControlArray[size_t(back)].ctlCanvas;
    // Loading draws the marquee from its record: the ampersand is doubled for the canvas, while
    // strText above still has one.
    EXPECT_EQ(el->caption, "News && more");
    EXPECT_FALSE(el->visible);
    // The hidden flag in the source line is enough to put the control on the list during loading.
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=1,NAME=FORM1_MRQ_1"});
    EXPECT_EQ(Scr(back), Scr(slot));
}

TEST_F(MarqueeTest, PasteKeepsTheOwnText) {
    Place("marquee", 0, 0, 100, 20);
    g().MarqueeProps[1].strText = "Hello";
    g().MarqueeProps[1].iTimerInterval = 99;
    const int16_t b = Place("marquee", 0, 30, 100, 20);
    int16_t src = 1, dest = b;
    H(b).CopyRecord(src, dest);
    // The text from placement stays, while the timer interval is copied. The control index must
    // stay that of the target slot, or the record would refer to the source control.
    EXPECT_EQ(g().MarqueeProps[2].strText, "Marquee2");
    EXPECT_EQ(g().MarqueeProps[2].iTimerInterval, 99);
    EXPECT_EQ(g().MarqueeProps[2].iControlIndex, b);
}

TEST_F(GroupBoxTest, DefaultRecordIs83BytesWithTheCaptionFirst) {
    const int16_t slot = Place("groupbox", 10, 10, 120, 80);
    EXPECT_EQ(g().ControlArray[1].strName, "FORM1_GRP_1");
    // The sum is 11 + 65 + 5 + 2 = 83 bytes. With the caption at offset 11, the font fields start
    // at 76 and the option word at 81.
    const QByteArray expected = Bytes()
                                    .h("0D 01 00 0A 00 0A 00 78 00 50 00")  // type 13, ID 1, 10,10,120,80
                                    .text("GroupBox1", 65)
                                    .h("00 00 0A 00 00")  // font fields after the caption
                                    .h("01 00")           // visible
                                    .bytes();
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 83);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    EXPECT_TRUE(cbH.text().isEmpty());
    EXPECT_TRUE(cbC.text().isEmpty());
    // A group box has no callback, so compiling it uses up no callback number.
    EXPECT_EQ(g().giCallbackCounter, 0);
    // Frames go behind other elements.
    const int16_t lbl = Place("label", 200, 0, 40, 20);
    EXPECT_LT(g().ControlArray[size_t(slot)].ctlCanvas->zOrder,
              g().ControlArray[size_t(lbl)].ctlCanvas->zOrder);
}

TEST_F(GroupBoxTest, HiddenGroupBoxIsSavedAndLoadedHidden) {
    const int16_t slot = Place("groupbox", 10, 10, 120, 80);
    g().GroupBoxProps[1].bVisible = kFalse;
    g().GroupBoxProps[1].strCaption = "A&B";
    // Offset 81 holds the option word; visible is its one default bit, so hiding the box leaves
    // zero.
    EXPECT_EQ(Compile(slot).mid(81, 2), pwtest::hex("00 00"));
    const QStringList line = SourceLine(slot);
    // Index 13 is the visible flag: seven common fields, then caption, face, size and three style
    // flags come before it. It is also the last field, hence the total of 14.
    EXPECT_EQ(line[13], "False");
    EXPECT_EQ(line.size(), 14);
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    const CanvasElement* el = g().ControlArray[size_t(back)].ctlCanvas;
    EXPECT_FALSE(el->visible);
    EXPECT_EQ(el->caption, "A&&B");
    EXPECT_EQ(g().GroupBoxProps[K(back)].strCaption, "A&B");
    EXPECT_EQ(g().win.lstHiddenCtls().size(), 1);
}

TEST_F(GroupBoxTest, PasteTakesTheSourceCaptionToo) {
    Place("groupbox", 0, 0, 100, 50);
    g().GroupBoxProps[1].strCaption = "Payment";
    g().GroupBoxProps[1].iFontSize = 14;
    const int16_t b = Place("groupbox", 0, 60, 100, 50);
    int16_t src = 1, dest = b;
    H(b).CopyRecord(src, dest);
    // The source caption replaces "GroupBox2"-style text set at placement, so a paste is a copy of
    // the whole look and wording; the control index alone is checked as staying with the target.
    EXPECT_EQ(g().GroupBoxProps[2].strCaption, "Payment");
    EXPECT_EQ(g().GroupBoxProps[2].iFontSize, 14);
    EXPECT_EQ(g().GroupBoxProps[2].iControlIndex, b);
}

TEST_F(GroupBoxTest, DialogShowsTheStoredFaceWithoutLookup) {
    const int16_t slot = Place("groupbox", 0, 0, 100, 50);
    g().GroupBoxProps[1].strFontName = "Not Installed";
    int16_t index = 1;
    H(slot).DisplayProps(index);
    ASSERT_EQ(dialogs->edits.size(), 1u);
    EXPECT_EQ(dialogs->edits[0]->ctlType, CTL_GROUPBOX);
    // The face is passed on as stored, unlike the label dialog, which puts the default font in
    // place of one that is not installed.
    EXPECT_EQ(dialogs->edits[0]->font.name, "Not Installed");
}

} // namespace
