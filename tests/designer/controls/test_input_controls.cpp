// List box, text box, hardware keypad and edit field handlers: defaults,
// source fields, compiled records and C lines, hotspot keys.
#include "HandlerFixture.h"
#include "designer/controls/CListBox.h"
#include "designer/core/KeyEntryPropsEdits.h"

using namespace pw;
using pwtest::Bytes;

namespace {

// Checks that the settings of four kinds of input control survive placing, source text, the
// compiled record and the canvas. The usual path is Place to get a slot, a change to the control's
// record, then Compile for the bytes, or SourceLine, ResetFormInfo and ReadLine for a reload.
// Compile also fills cbH and cbC with callback lines and advances the shared callback counter, so
// the number and order of compilations in a test affect its expected bytes.
class InputControlTest : public pwtest::HandlerTest {
protected:
    const QString s = pwtest::Sep();
    // Builds the line that one named callback adds to cbH, so that tests can join several in
    // record order.
    QString Decl(const QString& name) {
        return "void " + name + "(char* strFormName, int iControlID, void* pData);\r\n";
    }
};

// ---- List box ------------------------------------------------------------------------

TEST_F(InputControlTest, DefaultListBoxCompilesTo41BytesWithThreeCallbacks) {
    const int16_t slot = Place("listbox", 10, 10, 100, 80);
    const TListBoxProps& r = g().ListBoxProps[1];
    EXPECT_EQ(r.strCB_OnSelect, "FORM1_LST_1_OnSelect");
    // Three consecutive callback indices and hotspot IDs, keys by slot.
    EXPECT_EQ(QList<int>({r.iCBIndex_OnSelect, r.iCBIndex_OnUp, r.iCBIndex_OnDown}), QList<int>({1, 2, 3}));
    EXPECT_EQ(QList<int>({r.iHotSpotID_OnSelect, r.iHotSpotID_OnUp, r.iHotSpotID_OnDown}), QList<int>({1, 2, 3}));
    // A key is the slot, a colon and the hotspot ID, so 1:3 is OnDown's hotspot in slot 1.
    EXPECT_EQ(g().gdicHotSpotIDs.Keys(), QStringList({"1:1", "1:2", "1:3"}));
    const CanvasElement* el = g().ControlArray[1].ctlCanvas;
    EXPECT_EQ(el->rows.size(), 25);
    // After the five font fields come name, callback index and hotspot ID for each callback, then
    // five switches, the scroll jump and two colours. The callback indices here run from 1, while
    // the compiled record counts from 0.
    EXPECT_EQ(Scr(slot), QStringList({"F", "10", "False", "False", "False", "FORM1_LST_1_OnSelect", "1", "1",
                                      "FORM1_LST_1_OnUp", "2", "2", "FORM1_LST_1_OnDown", "3", "3", "True", "True",
                                      "True", "False", "False", "1", "16777215", "0"})
                             .join(s));
    // Words are stored low byte first, so the width 100 is 64 00. The sizes add up to 11 + 5 + 3 *
    // 4 + 2 + 3 + 8 = 41.
    const QByteArray expected = Bytes()
                                    .h("07 01 00 0A 00 0A 00 64 00 50 00")
                                    .h("00 00 0A 00 00")  // font index 0, size 10, plain
                                    .h("00 00 01 00")     // OnSelect: counter 0, hotspot 1
                                    .h("01 00 02 00")     // OnUp: counter 1, hotspot 2
                                    .h("02 00 03 00")     // OnDown: counter 2, hotspot 3
                                    .h("03 00")           // visible + border
                                    .h("01 01 01")        // border, beep, scroll jump 1
                                    .h("FF FF FF 00 00 00 00 00")
                                    .bytes();
    EXPECT_EQ(Compile(slot).toHex(' '), expected.toHex(' '));
    // The counter in the record is the position of the name in the cbC list, so both must keep the
    // order select, up, down.
    EXPECT_EQ(cbH.text(), Decl("FORM1_LST_1_OnSelect") + Decl("FORM1_LST_1_OnUp") + Decl("FORM1_LST_1_OnDown"));
    EXPECT_EQ(cbC.text(), "    FORM1_LST_1_OnSelect,\r\n    FORM1_LST_1_OnUp,\r\n    FORM1_LST_1_OnDown,\r\n");
}

TEST_F(InputControlTest, ListBoxFlagsAndAnEmptyCallback) {
    const int16_t slot = Place("listbox", 10, 10, 100, 80);
    TListBoxProps& r = g().ListBoxProps[1];
    r.strCB_OnUp.clear();
    r.bHideScrollBar = r.bTransparent = kTrue;
    r.bBeepOnPress = kFalse;
    r.iScrollJumpValue = 200;
    // Bytes 16 to 27 hold the three callback pairs, 28 and 29 the option word, 30 to 32 border,
    // beep and scroll jump.
    const QByteArray rec = Compile(slot);
    // OnUp is two zeros and OnDown takes the value OnUp would have taken.
    EXPECT_EQ(rec.mid(16, 12).toHex(' '), Bytes().h("00 00 01 00 00 00 00 00 01 00 03 00").bytes().toHex(' '));
    // The word is hex A003: visible 1, border 2, and 8000 + 2000 for the hidden scroll bar and
    // transparency. Then follow border on, beep off and C8, which is 200.
    EXPECT_EQ(rec.mid(28, 5).toHex(' '), Bytes().h("03 A0 01 00 C8").bytes().toHex(' '));
    // With no line for OnUp, OnDown is second in the list, which matches its counter 1. Its
    // hotspot ID stays 3, because the IDs were given out when the control was placed.
    EXPECT_EQ(cbC.text(), "    FORM1_LST_1_OnSelect,\r\n    FORM1_LST_1_OnDown,\r\n");

    // The scroll jump has a single byte in the record, so 256 does not fit and the compilation
    // ends with an empty result.
    r.iScrollJumpValue = 256;
    pwtest::messages().queueAnswer(platform::vbYes);
    EXPECT_EQ(Compile(slot).size(), 0);
}

TEST_F(InputControlTest, ListBoxSourceRoundTripRegistersItsKeys) {
    const int16_t slot = Place("listbox", 10, 10, 100, 80);
    TListBoxProps& r = g().ListBoxProps[1];
    r.strFontName = "Mono";
    r.bItalic = kTrue;
    r.lBackColor = -5;
    r.bHideScrollBar = kTrue;
    // The line must be taken before ResetFormInfo, because ReadLine then has to rebuild the
    // control from this text alone.
    const QStringList line = SourceLine(slot);
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    const TListBoxProps& b = g().ListBoxProps[1];
    EXPECT_EQ(b.strFontName, "Mono");
    EXPECT_EQ(b.bItalic, kTrue);
    // A negative colour keeps its sign through the text.
    EXPECT_EQ(b.lBackColor, -5);
    EXPECT_EQ(b.iCBIndex_OnDown, 3);
    EXPECT_EQ(g().gdicHotSpotIDs.Keys(), QStringList({"1:1", "1:2", "1:3"}));
    // The record says hide and the canvas says show, so kTrue arrives here as false.
    EXPECT_EQ(g().ControlArray[size_t(back)].ctlCanvas->verticalScrollBar, false);
    // The first seven fields of a source line lie before the part that Scr returns. The rest must
    // come out unchanged when it is written again.
    EXPECT_EQ(Scr(back), line.mid(7).join(s));
    // Deleting drops the three keys.
    int16_t k = 1;
    // DeleteArraySlot is given the record number, but the hotspot keys begin with the slot, so the
    // slot is set here first.
    g().giCurrControlIndex = back;
    H(back).DeleteArraySlot(k);
    EXPECT_EQ(g().gdicHotSpotIDs.Count(), 0);
}

TEST_F(InputControlTest, PastedListBoxKeepsItsIndicesAndHotspots) {
    Place("listbox", 0, 0, 60, 60);
    const int16_t b = Place("listbox", 100, 0, 60, 60);
    g().ListBoxProps[1].strCB_OnSelect = "Pick";
    g().ListBoxProps[1].lForeColor = 255;
    int16_t src = 1, dest = b;
    // The copy takes over names and colours but leaves the callback indices and hotspot IDs alone.
    // The second box got 4 to 6 when it was placed, after 1 to 3 for the first, and must still
    // have them afterwards.
    H(b).CopyRecord(src, dest);
    const TListBoxProps& r = g().ListBoxProps[2];
    EXPECT_EQ(r.strCB_OnSelect, "Pick");
    EXPECT_EQ(r.lForeColor, 255);
    EXPECT_EQ(QList<int>({r.iCBIndex_OnSelect, r.iCBIndex_OnUp, r.iCBIndex_OnDown}), QList<int>({4, 5, 6}));
    EXPECT_EQ(QList<int>({r.iHotSpotID_OnSelect, r.iHotSpotID_OnUp, r.iHotSpotID_OnDown}), QList<int>({4, 5, 6}));
    // CopyRecord also redraws, so the copied colour shows without a call to UpdateControl.
    EXPECT_EQ(g().ControlArray[size_t(b)].ctlCanvas->foreColor, 255);
}

// ---- Text box ------------------------------------------------------------------------

TEST_F(InputControlTest, DefaultTextBoxCompilesWithOption4003) {
    const int16_t slot = Place("textbox", 10, 10, 100, 80);
    // There is no selection callback, so the first name belongs to OnUp.
    EXPECT_EQ(Scr(slot), QStringList({"F", "10", "False", "False", "False", "FORM1_TXT_1_OnUp", "1", "1",
                                      "FORM1_TXT_1_OnDown", "2", "2", "True", "True", "True", "1", "False", "False",
                                      "16777215", "0"})
                             .join(s));
    // The type byte is 7, the same as for a list box; hex 4000 in the option word sets the text
    // box apart. The selection pair is still written, as zeros, which keeps the later offsets
    // equal for both.
    const QByteArray expected = Bytes()
                                    .h("07 01 00 0A 00 0A 00 64 00 50 00")
                                    .h("00 00 0A 00 00")
                                    .h("00 00 00 00")  // no selection callback
                                    .h("00 00 01 00")  // OnUp: counter 0, hotspot 1
                                    .h("01 00 02 00")  // OnDown: counter 1, hotspot 2
                                    .h("03 40")        // 0x4000 + visible + border
                                    .h("01 01 01")
                                    .h("FF FF FF 00 00 00 00 00")
                                    .bytes();
    EXPECT_EQ(Compile(slot).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(cbH.text(), Decl("FORM1_TXT_1_OnUp") + Decl("FORM1_TXT_1_OnDown"));
    EXPECT_EQ(g().ControlArray[1].ctlCanvas->rows.value(0).left(5), "Text ");
}

TEST_F(InputControlTest, TextBoxOptionWordTable) {
    const int16_t slot = Place("textbox", 10, 10, 100, 80);
    TTextBoxProps& r = g().TextBoxProps[1];
    // The switches use -1 for true. The pair 03 E0 is hex E003: 4000 for the text box, 8000 for
    // the hidden scroll bar, 2000 for transparency, 2 for the border and 1 for visible. The last
    // row hides the scroll bar alone and gives C000.
    struct Case { int16_t vis, border, hide, transp; const char* bytes; } cases[] = {
        {0, 0, 0, 0, "00 40"},
        {-1, -1, 0, 0, "03 40"},
        {-1, -1, -1, -1, "03 E0"},
        {0, 0, -1, 0, "00 C0"},
    };
    for (const Case& c : cases) {
        r.bVisible = c.vis;
        r.bBorderVisible = c.border;
        r.bHideScrollBar = c.hide;
        r.bTransparent = c.transp;
        // Compiling in a loop advances the callback counter, so only the option word is compared,
        // which does not depend on it.
        EXPECT_EQ(Compile(slot).mid(28, 2).toHex(' '), pwtest::hex(c.bytes).toHex(' ')) << c.bytes;
    }
}

TEST_F(InputControlTest, TextBoxSourceOrderPutsTheScrollJumpFirst) {
    const int16_t slot = Place("textbox", 10, 10, 100, 80);
    TTextBoxProps& r = g().TextBoxProps[1];
    r.iScrollJumpValue = 4;
    r.bTransparent = kTrue;
    r.strCB_OnUp.clear();
    r.strCB_OnDown.clear();
    const QStringList line = SourceLine(slot);
    EXPECT_EQ(line.size(), 7 + 19);
    // Entry 21 is the text box's own field 14, counted from 0: the scroll jump, then hide scroll
    // bar and transparent. A list box has the two switches first, so the two field orders are not
    // interchangeable.
    EXPECT_EQ(line.mid(21, 3), QStringList({"4", "False", "True"}));
    // A callback without a name loses its hotspot ID in the compiled record as well as its
    // counter.
    EXPECT_EQ(Compile(slot).mid(16, 12), QByteArray(12, '\0'));
    EXPECT_TRUE(cbH.text().isEmpty());
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    EXPECT_EQ(g().TextBoxProps[1].iScrollJumpValue, 4);
    EXPECT_EQ(g().TextBoxProps[1].bTransparent, kTrue);
    // The IDs stay in the source line even when the names are empty, so reading registers both
    // keys although the compiled record shows neither.
    EXPECT_EQ(g().gdicHotSpotIDs.Keys(), QStringList({"1:1", "1:2"}));
    int i = back, k = 1;
    g().TextBoxProps[1].bVisible = kFalse;
    H(back).UpdateControl(i, k);
    // Drawing an invisible control puts it into the list of hidden controls, with its slot as item
    // data.
    EXPECT_EQ(g().win.lstHiddenCtlsItemData(), QList<int>{back});
}

// ---- Hardware keypad -----------------------------------------------------------------

TEST_F(InputControlTest, DefaultHardKeyPadCompilesTo28BytesAlsoAfterAReload) {
    const int16_t slot = Place("hardkeypad", 0, 0, 0, 0);
    EXPECT_EQ(g().ControlArray[1].strName, "FORM1_HKP_1");
    EXPECT_EQ(g().ControlArray[1].ctlCanvas->toolTip, "FORM1_HKP_1");
    EXPECT_EQ(Scr(slot), "FORM1_HKP_1_OnKeyPress" + s + "0" + s + "0" + s + "2" + s + "");
    // The callback pair follows directly after the ControlID, without the 8 bytes of position and
    // size that the other records have there. That gives 3 + 4 * 2 + 17 = 28 bytes.
    const QByteArray expected = Bytes()
                                    .h("14 01 00")  // type 20, ControlID 1, no rectangle
                                    .h("00 00")     // callback counter 0
                                    .h("00 00")     // hotspot 0
                                    .h("02 00")     // beep on press
                                    .h("02 00")     // extra word
                                    .zeros(17)      // no active keys
                                    .bytes();
    EXPECT_EQ(Compile(slot).toHex(' '), expected.toHex(' '));
    EXPECT_EQ(cbC.text(), "    FORM1_HKP_1_OnKeyPress,\r\n");

    const QStringList line = SourceLine(slot);
    ResetFormInfo();
    // The first compilation used counter value 0 and moved the counter on. Without this reset the
    // second record would hold 01 00 in its callback word and differ.
    g().giCallbackCounter = 0;
    const int16_t back = ReadLine(line);
    EXPECT_EQ(Compile(back).toHex(' '), expected.toHex(' '));
    int i = back, k = 1;
    EXPECT_TRUE(H(back).bVisible(i, k));
}

TEST_F(InputControlTest, HardKeyPadActiveKeysFlagsAndEmptyCallback) {
    const int16_t slot = Place("hardkeypad", 0, 0, 0, 0);
    THardKeyPadProps& r = g().HardKeyPadProps[1];
    r.strActiveKeys = "00000000001111000";  // F1 to F4 (positions 11 to 14)
    // The default 2 is the beep; 3 adds bit 1, which the dialog shows as enabled.
    r.lFlags = 3;
    r.strCallbackFunction.clear();
    // The 17 characters go into the record as they are, so an active key is the byte hex 31 and an
    // inactive one hex 30, not a binary 1 or 0.
    EXPECT_EQ(Compile(slot).toHex(' '),
              Bytes().h("14 01 00 00 00 00 00 03 00 02 00").raw("00000000001111000").bytes().toHex(' '));
    EXPECT_TRUE(cbH.text().isEmpty());
    // An empty name uses up no counter value, so the next named callback still gets 0.
    EXPECT_EQ(g().giCallbackCounter, 0);
    int16_t index = 1;
    H(slot).DisplayProps(index);
    // The cast below is unchecked, so the number of edits is tested before the first one is used.
    ASSERT_EQ(dialogs->edits.size(), 1u);
    const auto& e = static_cast<const HardKeyPadEdit&>(*dialogs->edits[0]);
    ASSERT_EQ(e.activeKeys.size(), 17u);
    // The list counts from 0, so F1 at position 11 is entry 10 and F4 is entry 13. Entry 14 is the
    // first inactive key after them.
    EXPECT_TRUE(e.activeKeys[10]);
    EXPECT_FALSE(e.activeKeys[14]);
    EXPECT_TRUE(e.enabled);
    EXPECT_TRUE(e.beepOnPress);
}

TEST_F(InputControlTest, ShortHardKeyPadLineKeepsWhatItCannotRead) {
    const int16_t slot = Place("hardkeypad", 0, 0, 0, 0);
    QStringList line = SourceLine(slot).mid(0, 9);  // callback name and index only
    // 5 differs from the default 0, which shows that the index really comes from the line.
    line[8] = "5";
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    ASSERT_GT(back, 0);
    const THardKeyPadProps& r = g().HardKeyPadProps[1];
    EXPECT_EQ(r.iCallbackIndex, 5);
    // Fields missing from the line leave the defaults in place, here flags 2 and hotspot ID 0. A
    // short line is accepted without a message.
    EXPECT_EQ(r.lFlags, 2);
    EXPECT_EQ(r.iHotSpotID, 0);
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_TRUE(g().ControlArray[size_t(back)].ctlCanvas->visible);
}

// ---- Edit field ----------------------------------------------------------------------

TEST_F(InputControlTest, DefaultEditFieldCompilesTo160Bytes) {
    const int16_t slot = Place("editfield", 10, 10, 120, 20);
    EXPECT_EQ(g().ControlArray[1].ctlCanvas->caption, "__________");
    // After the font come the flags 16465, which is hex 4051, then the minimum number of entries
    // and 2 for numeric.
    EXPECT_EQ(Scr(slot), QStringList({"F", "10", "False", "False", "False", "16465", "0", "2",
                                      "FORM1_EDT_1_OnKeyEntry", "0", "1", "__________", "NNNNNNNNNN", "0"})
                             .join(s));
    // Both texts fill fixed fields of 65 bytes, so their length does not change the size: 11 + 5 +
    // 3 * 2 + 4 + 2 * 65 + 4 = 160.
    const QByteArray expected = Bytes()
                                    .h("12 01 00 0A 00 0A 00 78 00 14 00")
                                    .h("00 00 0A 00 00")
                                    .h("51 40")  // 16465
                                    .h("00 00")  // minimum entries
                                    .h("02 00")  // numeric
                                    .h("00 00 01 00")
                                    .text("__________", 65)
                                    .text("NNNNNNNNNN", 65)
                                    .h("00 00 00 00")
                                    .bytes();
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 160);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(cbH.text(), Decl("FORM1_EDT_1_OnKeyEntry"));
}

TEST_F(InputControlTest, EditFieldFlagsReachRecordAndCanvas) {
    const int16_t slot = Place("editfield", 10, 10, 120, 20);
    TEditFieldProps& r = g().EditFieldProps[1];
    // The sum is hex 8081, stored as 81 80.
    r.lFlags = 32768 | 128 | 1;  // app control, right to left, visible; no border
    r.strCallbackFunction.clear();
    r.strDisplayString = QString(70, 'D');  // longer than its field
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    const CanvasElement* el = g().ControlArray[1].ctlCanvas;
    EXPECT_EQ(el->alignment, 1);
    EXPECT_EQ(el->borderStyle, 0);
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 160);
    EXPECT_EQ(rec.mid(16, 2).toHex(' '), "81 80");
    EXPECT_EQ(rec.mid(22, 4), QByteArray(4, '\0'));
    // At most 64 characters are stored so that a closing zero fits into the 65 bytes; the last 6
    // of the 70 are dropped.
    EXPECT_EQ(rec.mid(26, 65), QByteArray(64, 'D') + QByteArray(1, '\0'));
    EXPECT_TRUE(cbH.text().isEmpty());

    // UpdateControl redraws the existing element, so el can still be used. Handler, canvas and
    // hidden list must agree once bit 1 is missing.
    r.lFlags = 16;  // not visible
    H(slot).UpdateControl(i, k);
    EXPECT_FALSE(el->visible);
    EXPECT_FALSE(H(slot).bVisible(i, k));
    EXPECT_EQ(g().win.lstHiddenCtls().size(), 1);
}

TEST_F(InputControlTest, EditFieldSourceRoundTripAndPaste) {
    const int16_t a = Place("editfield", 10, 10, 120, 20);
    g().EditFieldProps[1].strDisplayString = "__/__";
    g().EditFieldProps[1].strFormatString = "NN/NN";
    g().EditFieldProps[1].lColor = 0x123456;
    const int16_t b = Place("editfield", 10, 50, 120, 20);
    int16_t src = 1, dest = b;
    H(b).CopyRecord(src, dest);
    // Unlike the list box, the edit field takes over the hotspot ID of its source. Its
    // iControlIndex must still be the new slot, or the copy would point back to the original
    // control.
    EXPECT_EQ(g().EditFieldProps[2].iHotSpotID, g().EditFieldProps[1].iHotSpotID);
    EXPECT_EQ(g().EditFieldProps[2].iControlIndex, b);
    EXPECT_EQ(g().ControlArray[size_t(b)].ctlCanvas->caption, "__/__");

    const QStringList line = SourceLine(a);
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    EXPECT_EQ(Scr(back), line.mid(7).join(s));
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists("1:1"));
    EXPECT_EQ(g().ControlArray[size_t(back)].ctlCanvas->foreColor, 0x123456);
}

} // namespace
