// Button and function-key button handlers.
#include "HandlerFixture.h"
#include "designer/controls/CButton.h"
#include "designer/controls/CFnKeyBtn.h"
#include "designer/core/PropsEdits.h"

#include <QImage>

using namespace pw;
using pwtest::Bytes;

namespace {

// Places buttons and function-key buttons, changes their property records directly and checks what
// the handlers make of them: the compiled record byte by byte, the generated C lines, the source
// line, the canvas element and the dialog's edit. Both kinds share most of the record layout and
// the alignment bits but differ in the tail of the record and in how a paste treats the hotspot.
// Slot and property index are both 1 for the first control of a fresh form, so many tests use the
// literal 1. Dialogs and messages are recorded, and a report that asks a question needs its answer
// queued beforehand.
class ButtonTest : public pwtest::HandlerTest {
protected:
    // Returns the path it wrote, so the result can go straight into an image field.
    static QString MakeImage(const QString& path, int w, int h) { return pwtest::WritePng(path, w, h, Qt::red); }
};

TEST_F(ButtonTest, DefaultButtonRecordAndCLines) {
    const int16_t slot = Place("button", 10, 20, 80, 30);
    const TButtonProps& r = g().ButtonProps[1];
    EXPECT_EQ(r.strCallbackFunction, "FORM1_BTN_1_OnClick");
    EXPECT_EQ(r.iHotSpotID, 1);
    EXPECT_EQ(r.iAlignFlags, 72);
    // The key is made of the slot and the hotspot ID with a colon between them.
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists("1:1"));
    EXPECT_EQ(g().ControlArray[1].ctlCanvas->tag, "__BTN|1|Button1|||1");
    // Compile writes the counter's current value as the callback index and then advances it, so it
    // must be known beforehand and is 2 afterwards.
    g().giCallbackCounter = 1;
    // Numbers are stored low byte first: 80 is 50 00. The pieces add up to 11 + 5 + 4 + 2 + 2 + 65
    // + 33 + 33 + 3 + 8 = 166 bytes. Option 75 is the alignment value 72 plus 1 and 2, where the 2
    // stands for the visible border.
    const QByteArray expected = Bytes()
                                    .h("02 01 00 0A 00 14 00 50 00 1E 00")  // type 2, ID 1, 10,20,80,30
                                    .h("00 00 0A 00 00")                   // font
                                    .h("01 00 01 00")                      // callback index 1, hotspot 1
                                    .h("48 00")                            // alignment flags 72
                                    .h("4B 00")                            // option 75
                                    .text("Button1", 65)
                                    .zeros(33)
                                    .zeros(33)
                                    .h("01 00 01")                       // beep, stay pressed, border
                                    .h("FF FF FF 00 00 00 00 00")
                                    .bytes();
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 166);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(g().giCallbackCounter, 2);
    EXPECT_EQ(cbH.text(), "void FORM1_BTN_1_OnClick(char* strFormName, int iControlID, void* pData);\r\n");
    EXPECT_EQ(cbC.text(), "    FORM1_BTN_1_OnClick,\r\n");
    EXPECT_EQ(ids.text(), "#define FORM1_BTN_1" + QString(22, ' ') + "1\r\n");
}

TEST_F(ButtonTest, EveryOptionAndImagesWithAFolder) {
    const int16_t slot = Place("button", 0, 0, 80, 30);
    const QString pics = pwtest::freshDir("pics");
    TButtonProps& r = g().ButtonProps[1];
    // The three styles share one byte of the font part and together give 07.
    r.bBold = r.bItalic = r.bUnderline = kTrue;
    r.iAlignFlags = 4 | 16 | 128 | 512;  // left wins over right
    r.bBorderVisible = kFalse;
    r.bVisualEffect = kFalse;
    r.bBeepOnPress = kFalse;
    r.bStayPressed = kTrue;
    // Without a callback name both the callback index and the hotspot are written as 0, although
    // the property record still holds a hotspot, and no prototype is generated.
    r.strCallbackFunction = "";
    // The pictures lie outside the application folder. Compiling copies them there and writes bare
    // file names, which have to fit the 33-byte fields.
    r.strImageFile = MakeImage(pics + "/up.png", 4, 4);
    r.strImageFilePressed = MakeImage(pics + "/down.png", 4, 4);
    r.lBackColor = 0x0000FF;
    r.lForeColor = 0x00FF00;
    const QByteArray rec = Compile(slot);
    // The flags go out unchanged as 0x294, but the option word drops 16 because left wins. With
    // the border off the 2 is missing, and switching off the visual effect adds 0x8000.
    const QByteArray expected = Bytes()
                                    .h("02 01 00 00 00 00 00 50 00 1E 00")
                                    .h("00 00 0A 00 07")
                                    .h("00 00 00 00")  // no callback: 0, 0
                                    .h("94 02")        // 4+16+128+512 = 0x294 as stored
                                    .h("85 82")        // 1 + 4 + 0x80 + 0x200 + 0x8000
                                    .text("Button1", 65)
                                    .text("up.png", 33)
                                    .text("down.png", 33)
                                    .h("00 01 00")
                                    .h("FF 00 00 00 00 FF 00 00")
                                    .bytes();
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    EXPECT_TRUE(cbH.text().isEmpty());
    EXPECT_TRUE(QFile::exists(appDir + "/up.png"));
    EXPECT_TRUE(QFile::exists(appDir + "/down.png"));
    EXPECT_EQ(g().gdicMediaFiles.Keys(), (QStringList{"up.png", "down.png"}));
    // The record keeps what the user wrote.
    EXPECT_EQ(r.strImageFile, pics + "/up.png");
    // The same word 0x8285 read as a signed 16-bit number: 33413 - 65536 = -32123.
    EXPECT_EQ(GetButtonOptions(r), int16_t(-32123));
}

TEST_F(ButtonTest, RedrawLoadsImagesWithoutChangingTheRecord) {
    const int16_t slot = Place("button", 3, 4, 80, 30);
    const QString pics = pwtest::freshDir("pics");
    TButtonProps& r = g().ButtonProps[1];
    r.strImageFile = MakeImage(pics + "/face.png", 12, 8);
    r.strCaption = "A&B";
    // 16 is right and 128 is bottom, which the canvas element shows as DR.
    r.iAlignFlags = 16 | 128;
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    const CanvasElement* el = g().ControlArray[1].ctlCanvas;
    EXPECT_EQ(r.strImageFile, pics + "/face.png");
    EXPECT_EQ(el->picture.width(), 12);
    EXPECT_EQ(el->tag, "__BTN|1|A&B|face.png||1");  // pictures by bare name
    EXPECT_EQ(el->caption, "A&B");  // drawn as text, not doubled
    EXPECT_EQ(el->captionAlign, "DR");
    EXPECT_EQ(el->left, 3);
    // The picture is 12 wide, so a width of 80 shows that loading it did not resize the element
    // for good.
    EXPECT_EQ(el->width, 80);  // the slot's rectangle again after the image
    // A missing image is reported and the redraw goes on.
    r.strImageFile = "nothere.png";
    pwtest::messages().clear();
    H(slot).UpdateControl(i, k);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Image file [nothere.png] is missing!");
    // A file that is there but no picture is reported as such.
    pwtest::writeFile(appDir + "/text.png", "not a picture");
    r.strImageFile = "text.png";
    pwtest::messages().clear();
    H(slot).UpdateControl(i, k);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Image file [text.png] is not a readable picture!");
}

TEST_F(ButtonTest, RoundTripRegistersTheHotspotUnderTheSlot) {
    const int16_t slot = Place("button", 3, 4, 80, 30);
    TButtonProps& r = g().ButtonProps[1];
    // Written straight into the record, so the dictionary does not learn of 42 here. The key found
    // later can only come from reading the line back.
    r.iHotSpotID = 42;
    r.iCallbackIndex = 7;
    r.strCaption = "Pay";
    r.bStayPressed = kTrue;
    r.lForeColor = 0x112233;
    // Taken before the reset, which clears the slot and the record it is built from. The line has
    // seven common fields and 19 of the button's own.
    const QStringList line = SourceLine(slot);
    EXPECT_EQ(line.size(), 26);
    ResetFormInfo();
    QStringList l = line;
    // With ID 9 in slot 1, a key built from the ControlID would be 9:42, and the check for 1:42
    // would fail.
    l[0] = "9";  // a ControlID that differs from the slot
    const int16_t back = ReadLine(l);
    const TButtonProps& a = g().ButtonProps[K(back)];
    EXPECT_EQ(a.iHotSpotID, 42);
    EXPECT_EQ(a.iCallbackIndex, 7);
    EXPECT_EQ(a.strCaption, "Pay");
    EXPECT_EQ(a.bStayPressed, kTrue);
    EXPECT_EQ(a.lForeColor, 0x112233);
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists("1:42"));
    EXPECT_EQ(Scr(back), Scr(slot));
    // Delete removes the key built from the slot, whatever the ControlID.
    g().giCurrControlIndex = back;
    int16_t k = K(back);
    // Gets the property index and not the slot, so the current control is set first. It frees the
    // property record and the hotspot key.
    H(back).DeleteArraySlot(k);
    EXPECT_FALSE(g().gdicHotSpotIDs.Exists("1:42"));
    EXPECT_EQ(g().ButtonProps[k].bInUse, kFalse);
}

TEST_F(ButtonTest, PasteGetsANewHotspotAndDropsTheReplacedKey) {
    Place("button", 0, 0, 80, 30);
    TButtonProps& src = g().ButtonProps[1];
    src.strCaption = "OK";
    src.strCallbackFunction = "OnOk";
    src.iCallbackIndex = 3;
    src.iAlignFlags = 4 | 32;
    const int16_t b = Place("button", 0, 40, 80, 30);
    // Kept for comparison, since the copy overwrites it in the record.
    const int16_t before = g().ButtonProps[2].iHotSpotID;
    int16_t s = 1, d = b;
    // Called on the target's handler after the target was placed, so the target already has a
    // caption and a hotspot. It keeps its own caption, takes the callback name and the alignment,
    // and starts with callback index 0 instead of the source's 3.
    H(b).CopyRecord(s, d);
    const TButtonProps& p = g().ButtonProps[2];
    EXPECT_EQ(p.strCaption, "Button2");
    EXPECT_EQ(p.iCallbackIndex, 0);
    EXPECT_EQ(p.strCallbackFunction, "OnOk");
    EXPECT_EQ(p.iAlignFlags, 4 | 32);
    EXPECT_NE(p.iHotSpotID, before);
    // The old key must leave the dictionary together with the old ID, or it would remain without a
    // button that uses it.
    EXPECT_FALSE(g().gdicHotSpotIDs.Exists(HotSpotKey(b, QString::number(before))));
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists(HotSpotKey(b, QString::number(p.iHotSpotID))));
}

TEST_F(ButtonTest, DialogSelectsTheFirstAlignmentOfEachGroup) {
    const int16_t slot = Place("button", 0, 0, 80, 30);
    // 512 is the auto-fit bit and reaches the dialog as a separate flag. Of the two horizontal
    // bits the lower one is picked, and with no vertical bit the choice is 0.
    g().ButtonProps[1].iAlignFlags = 4 | 16 | 512;  // no vertical bit
    int16_t index = 1;
    // The recording service stores the edit instead of opening a window, so the test can read what
    // the dialog would have shown.
    H(slot).DisplayProps(index);
    ASSERT_EQ(dialogs->edits.size(), 1u);
    const auto& e = static_cast<const ButtonEdit&>(*dialogs->edits[0]);
    EXPECT_EQ(e.ctlType, CTL_BUTTON);
    EXPECT_EQ(e.hAlign, 0x4); // Left before Right
    EXPECT_EQ(e.vAlign, 0);   // no vertical option
    EXPECT_TRUE(e.autoFit);
    EXPECT_EQ(e.callback.hotSpot, "1");
}

class FnKeyBtnTest : public pwtest::HandlerTest {};

// The layout follows the plain button up to byte 166, except that a spare word stands where the
// button has its alignment flags. Three bytes follow: the caption area flag at 166 and the key
// code at 167 and 168.
TEST_F(FnKeyBtnTest, DefaultRecordIs169Bytes) {
    const int16_t slot = Place("fnkeybtn", 0, 200, 60, 30);
    const TFnKeyBtnProps& r = g().FnKeyBtnProps[1];
    EXPECT_EQ(g().ControlArray[1].strName, "FORM1_FK_1");
    EXPECT_EQ(r.strCallbackFunction, "FORM1_FK_1_OnClick");
    EXPECT_EQ(r.strAssocFunctionKey, "<UNASSIGNED>");
    EXPECT_EQ(r.lAlignFlags, 72);
    EXPECT_EQ(GetFnKeyButtonOptions(r), 75);
    EXPECT_EQ(g().ControlArray[1].ctlCanvas->tag, "__FK|1|FnKeyBtn1|||1");
    g().giCallbackCounter = 1;
    const QByteArray expected = Bytes()
                                    .h("13 01 00 00 00 C8 00 3C 00 1E 00")  // type 19, ID 1, 0,200,60,30
                                    .h("00 00 0A 00 00")
                                    .h("01 00 01 00")  // callback 1, hotspot 1
                                    .h("00 00")        // spare word
                                    .h("4B 00")        // option 75
                                    .text("FnKeyBtn1", 65)
                                    .zeros(66)
                                    .h("01 00 01")
                                    .h("FF FF FF 00 00 00 00 00")
                                    .h("01")     // caption area is active
                                    .h("00 00")  // no key
                                    .bytes();
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 169);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(cbC.text(), "    FORM1_FK_1_OnClick,\r\n");
}

TEST_F(FnKeyBtnTest, KeyCodesAtOffset167) {
    const int16_t slot = Place("fnkeybtn", 0, 200, 60, 30);
    struct Case {
        const char* key;
        // F1 to F8 give 240 plus their number, and digits give their ASCII code. The match is
        // exact, so lower case, a leading blank, F9 and the unassigned text all give 0.
        uint16_t code;
    } cases[] = {
        {"F1", 241}, {"F2", 242}, {"F3", 243}, {"F4", 244}, {"F5", 245}, {"F6", 246}, {"F7", 247}, {"F8", 248},
        {"0", 48},   {"1", 49},   {"2", 50},   {"3", 51},   {"4", 52},   {"5", 53},   {"6", 54},   {"7", 55},
        {"8", 56},   {"9", 57},   {"CANCEL", 27}, {"BACKSPACE", 8}, {"ENTER", 13},
        {"f1", 0},   {" F1", 0},  {"<UNASSIGNED>", 0}, {"F9", 0},
    };
    for (const Case& c : cases) {
        g().FnKeyBtnProps[1].strAssocFunctionKey = c.key;
        const QByteArray rec = Compile(slot);
        ASSERT_EQ(rec.size(), 169);
        // The bytes are cast to unsigned first because char may be signed. The 241 of F1 would
        // otherwise come out as -15 and spoil the combined value.
        EXPECT_EQ(uint8_t(rec[167]) | (uint8_t(rec[168]) << 8), c.code) << c.key;
    }
}

TEST_F(FnKeyBtnTest, EveryOptionSet) {
    const int16_t slot = Place("fnkeybtn", 0, 0, 60, 30);
    TFnKeyBtnProps& r = g().FnKeyBtnProps[1];
    // Two different bytes show the order in the record: 0x1234 is written as 34 12.
    r.iSpare = 0x1234;
    r.lAlignFlags = 16 | 32 | 4096;  // active when invisible does not reach the record
    r.bVisualEffect = kFalse;
    r.bCaptionAreaIsActive = kFalse;
    r.strAssocFunctionKey = "ENTER";
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.mid(20, 4), pwtest::hex("34 12 33 80"));  // spare; 1+2+16+32+0x8000
    // Byte 166 is 0 for the inactive caption area, and ENTER gives 13, stored as 0D 00.
    EXPECT_EQ(rec.mid(166, 3), pwtest::hex("00 0D 00"));
}

TEST_F(FnKeyBtnTest, ReadingSkipsBadFieldsAndDefaultsMissingFlags) {
    const int16_t slot = Place("fnkeybtn", 0, 0, 60, 30);
    TFnKeyBtnProps& r = g().FnKeyBtnProps[1];
    r.strAssocFunctionKey = "F3";
    r.lAlignFlags = 4 | 32 | 4096;
    r.strCaption = "Go";
    QStringList line = SourceLine(slot);
    EXPECT_EQ(line.size(), 29);
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    EXPECT_EQ(g().FnKeyBtnProps[K(back)].lAlignFlags, 4 | 32 | 4096);
    EXPECT_EQ(g().FnKeyBtnProps[K(back)].strAssocFunctionKey, "F3");
    // An older line without the alignment field and with a bad font size.
    QStringList old = line.mid(0, 28);
    // Field 8 is the font size: fields 0 to 6 are common to all controls and 7 precedes it in the
    // type's part. A value that is no number leaves the default in place, and reading goes on with
    // the next field.
    old[8] = "big";
    ResetFormInfo();
    pwtest::messages().clear();
    const int16_t b2 = ReadLine(old);
    const TFnKeyBtnProps& a = g().FnKeyBtnProps[K(b2)];
    EXPECT_EQ(a.iFontSize, 10);      // kept from InitProps
    EXPECT_EQ(a.strCaption, "Go");   // read after the bad field
    EXPECT_EQ(a.strAssocFunctionKey, "F3");
    // The alignment is the last field, so cutting the line to 28 fields removes just that one. The
    // default 72 is centre and middle, which gives MC on the canvas.
    EXPECT_EQ(a.lAlignFlags, 72);    // default position, not -4097
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_TRUE(g().ControlArray[size_t(b2)].ctlCanvas->visible);
    EXPECT_EQ(g().ControlArray[size_t(b2)].ctlCanvas->captionAlign, "MC");
}

TEST_F(FnKeyBtnTest, ReusedRecordStartsWithTheDefaultAlignment) {
    const int16_t a = Place("fnkeybtn", 0, 0, 60, 30);
    // Leaves unusual values in the record, so that a later placement which skipped the default
    // would show them.
    g().FnKeyBtnProps[1].lAlignFlags = 4 | 32 | 4096;
    int16_t k = 1;
    g().giCurrControlIndex = a;
    H(a).DeleteArraySlot(k);
    // The element is unloaded while the slot still holds its pointer. Clearing the slot first
    // would lose it. DeleteArraySlot does neither step, so the test does both by hand.
    g().doc.Unload(g().ControlArray[size_t(a)].ctlCanvas);
    g().ControlArray[size_t(a)] = ControlSlot{};
    const int16_t b = Place("fnkeybtn", 0, 0, 60, 30);
    EXPECT_EQ(K(b), 1);
    EXPECT_EQ(g().FnKeyBtnProps[1].lAlignFlags, 72);
}

TEST_F(FnKeyBtnTest, PasteKeepsTheOwnHotspotAndTakesTheKey) {
    Place("fnkeybtn", 0, 0, 60, 30);
    g().FnKeyBtnProps[1].strAssocFunctionKey = "F2";
    g().FnKeyBtnProps[1].lAlignFlags = 16 | 128;
    g().FnKeyBtnProps[1].strCallbackFunction = "OnF2";
    const int16_t b = Place("fnkeybtn", 0, 40, 60, 30);
    // Unlike the plain button, which draws a new hotspot on paste, this kind keeps the one it got
    // when it was placed.
    const int16_t hs = g().FnKeyBtnProps[2].iHotSpotID;
    int16_t s = 1, d = b;
    H(b).CopyRecord(s, d);
    const TFnKeyBtnProps& p = g().FnKeyBtnProps[2];
    EXPECT_EQ(p.iHotSpotID, hs);
    EXPECT_EQ(p.strCaption, "FnKeyBtn2");
    EXPECT_EQ(p.strAssocFunctionKey, "F2");
    EXPECT_EQ(p.lAlignFlags, 16 | 128);
    EXPECT_EQ(p.strCallbackFunction, "OnF2");
}

TEST_F(FnKeyBtnTest, DialogShowsKeyAndActiveWhenInvisible) {
    const int16_t slot = Place("fnkeybtn", 0, 0, 60, 30);
    // -4097 has all bits set except 4096. The dialog must therefore show the first choice of both
    // alignment groups, 4 and 0x20, and the active-when-invisible box cleared.
    g().FnKeyBtnProps[1].lAlignFlags = -4097;
    g().FnKeyBtnProps[1].strAssocFunctionKey = "9";
    int16_t index = 1;
    H(slot).DisplayProps(index);
    ASSERT_EQ(dialogs->edits.size(), 1u);
    const auto& e = static_cast<const FnKeyBtnEdit&>(*dialogs->edits[0]);
    EXPECT_EQ(e.ctlType, CTL_FNKEYBTN);
    EXPECT_FALSE(e.activeWhenInvisible);
    EXPECT_EQ(e.hAlign, 0x4);
    EXPECT_EQ(e.vAlign, 0x20);
    EXPECT_EQ(e.assocFunctionKey, "9");
    EXPECT_TRUE(e.captionAreaIsActive);
}

} // namespace

// A redraw keeps the tag's first two fields; a tag without them is an error of
// the redraw (reported once), never a read past the tag.
TEST_F(FnKeyBtnTest, RedrawOfBothButtonKindsKeepsOrRefusesTheTagHead) {
    for (const char* tag : {"button", "fnkeybtn"}) {
        SCOPED_TRACE(tag);
        // Starts again with an empty form, so both kinds get slot 1 and property index 1, which
        // the fixed k relies on.
        ResetFormInfo();
        const int16_t slot = Place(tag, 3, 4, 80, 30);
        ASSERT_GT(slot, 0);
        CanvasElement* el = g().ControlArray[size_t(slot)].ctlCanvas;
        // The first two fields, such as __BTN|1 for a plain button. A redraw rebuilds the rest of
        // the tag behind them.
        const QString head = el->tag.section(QLatin1Char('|'), 0, 1);
        int i = slot, k = 1;
        H(slot).UpdateControl(i, k);
        EXPECT_EQ(el->tag.section(QLatin1Char('|'), 0, 1), head);

        // A tag with no separator has no second field to keep. The redraw must report this once
        // and leave the tag as it is, and the queued yes lets the operation return after the
        // report.
        el->tag = QStringLiteral("__X");
        pwtest::messages().clear();
        pwtest::messages().queueAnswer(platform::vbYes);
        H(slot).UpdateControl(i, k);
        EXPECT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(el->tag, QStringLiteral("__X"));
    }
}
