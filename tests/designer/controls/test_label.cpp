// Label handler: defaults, canvas element, source fields, compiled record.
#include "designer/core/PropsEdits.h"
#include "HandlerFixture.h"
#include "designer/controls/CLabel.h"

using namespace pw;
using pwtest::Bytes;

namespace {

// Drives the label handler from placing a label on the form to its drawn element, source line,
// binary record and property dialog. Place yields a slot number and K maps a slot to its index in
// LabelProps, so a case can change the record directly and then ask for a result. Such a change
// reaches the canvas when UpdateControl or CopyRecord runs, while Compile and SourceLine work from
// the record as it stands. The state sits in the global object behind g(), and references into its
// arrays have to be taken again after ResetFormInfo.
class LabelTest : public pwtest::HandlerTest {};

TEST_F(LabelTest, NewLabelTakesItsDefaults) {
    const int16_t slot = Place("label", 10, 20, 100, 30);
    ASSERT_EQ(slot, 1);
    const ControlSlot& c = g().ControlArray[1];
    EXPECT_EQ(c.strName, "FORM1_LBL_1");
    EXPECT_EQ(c.iControlID, 1);
    EXPECT_EQ(c.ctlType, CTL_LABEL);
    EXPECT_EQ(c.iCanvasIndex, 1);
    EXPECT_EQ(c.iPropIndex, 1);
    ASSERT_NE(c.ctlCanvas, nullptr);
    EXPECT_EQ(c.ctlCanvas->arrayName, "LabelTemplate");
    EXPECT_EQ(c.ctlCanvas->caption, "Label1");
    EXPECT_EQ(c.ctlCanvas->tag, "1");
    EXPECT_TRUE(c.ctlCanvas->visible);
    EXPECT_EQ(g().LabelProps.UBound(), 1);
    const TLabelProps& r = g().LabelProps[1];
    EXPECT_EQ(r.bInUse, kTrue);
    EXPECT_EQ(r.iControlIndex, 1);
    EXPECT_EQ(r.strCaption, "Label1");
    EXPECT_EQ(r.strFontName, "F");
    EXPECT_EQ(r.lBackColor, 16777215);
    // Type fields of the source line, as a default label of record 1 writes them.
    const QString s = pwtest::Sep();
    // Fields are told apart by position when the line is read back, so their order is part of the
    // format. Caption, face, size, bold, italic and underline come first; the two colours come
    // last as decimal numbers, with white as 16777215.
    EXPECT_EQ(Scr(slot), "Label1" + s + "F" + s + "10" + s + "False" + s + "False" + s + "False" + s + "True" + s +
                             "0" + s + "False" + s + "False" + s + "True" + s + "16777215" + s + "0");
}

TEST_F(LabelTest, DefaultRecordIs94BytesAsLaidOut) {
    const int16_t slot = Place("label", 10, 20, 100, 30);
    const QByteArray rec = Compile(slot);
    // The widths add up to 1 + 2 + 4 + 4 + 2 + 2 + 1 + 2 + 65 + 1 + 1 + 1 + 4 + 4 = 94, with
    // numbers stored low byte first. This puts the option word at offset 16 and the caption at
    // offset 18, the offsets that later cases use to cut out one field.
    const QByteArray expected = Bytes()
                                    .h("01")          // FRM type byte
                                    .h("01 00")       // ControlID 1
                                    .h("0A 00 14 00")  // left 10, top 20
                                    .h("64 00 1E 00")  // width 100, height 30
                                    .h("00 00")       // font index: first font of the deck
                                    .h("0A 00")       // size 10
                                    .h("00")          // no attributes
                                    .h("03 00")       // visible 1 + border 2
                                    .text("Label1", 65)
                                    .h("01")            // border visible
                                    .h("00")            // justification left
                                    .h("00")            // auto size off
                                    .h("FF FF FF 00")   // white
                                    .h("00 00 00 00")   // black
                                    .bytes();
    EXPECT_EQ(rec.size(), 94);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    // The name has 11 characters and is followed by 22 blanks, so the ID begins 33 characters
    // after the start of the name.
    EXPECT_EQ(ids.text(), "#define FORM1_LBL_1" + QString(22, ' ') + "1\r\n");
    // A label has no callback, so compiling it adds neither a prototype nor a table entry.
    EXPECT_TRUE(cbH.text().isEmpty());
    EXPECT_TRUE(cbC.text().isEmpty());
}

TEST_F(LabelTest, EveryOptionSetReachesTheRecord) {
    const int16_t slot = Place("label", 0, 0, 50, 20);
    TLabelProps& r = g().LabelProps[1];
    r.strCaption = "A&B";
    r.bBold = r.bItalic = r.bUnderline = kTrue;
    r.bAutoSize = r.bTransparent = kTrue;
    r.lJustification = 1;
    r.lBackColor = 0x00123456;
    r.lForeColor = 0x00ABCDEF;
    // The override is registered under 3 while the record's attribute byte becomes 7. Underline
    // (4) therefore plays no part in choosing the font file; italic 1 + bold 2 is enough to find
    // fb.ttf.
    SetOverrideFontFile("F", 3, "fb.ttf");
    const QByteArray rec = Compile(slot);
    // The ampersand stays single in the record (41 26 42), and 3 caption bytes + 62 zeros fill the
    // 65-byte field. Colours are written low byte first, so 0x00123456 becomes 56 34 12 00.
    const QByteArray expected = Bytes()
                                    .h("01 01 00 00 00 00 00 32 00 14 00")
                                    .h("00 00 0A 00")
                                    .h("07")     // italic 1 + bold 2 + underline 4
                                    .h("03 84")  // 1 + 2 + 0x400 + 0x8000
                                    .h("41 26 42").zeros(62)
                                    .h("01 01 01")
                                    .h("56 34 12 00")
                                    .h("EF CD AB 00")
                                    .bytes();
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(g().gdicFontIndex.Keys(), QStringList{"fb.ttf"});
    // The options are a signed 16-bit value and 0x8403 has the top bit set, so the expected
    // constant needs the cast to compare equal.
    EXPECT_EQ(CLabel::GetLabelOptions(r), int16_t(0x8403));
}

TEST_F(LabelTest, CaptionEncodingFollowsTheUtf8Setting) {
    const int16_t slot = Place("label", 0, 0, 50, 20);
    g().LabelProps[1].strCaption = QString(QChar(0xE9));
    // U+00E9 takes one byte here and two in UTF-8, and the zero padding shrinks from 64 to 63 to
    // keep the field at 65 bytes. The setting is consulted at compile time, so the label need not
    // be placed again after switching it.
    EXPECT_EQ(Compile(slot).mid(18, 65), Bytes().h("E9").zeros(64).bytes());
    g().settings.SetGenerateUTF8Text(true);
    EXPECT_EQ(Compile(slot).mid(18, 65), Bytes().h("C3 A9").zeros(63).bytes());
    // 64 characters fill the field but its last byte.
    g().LabelProps[1].strCaption = QString(64, 'x');
    const QByteArray rec = Compile(slot);
    EXPECT_EQ(rec.size(), 94);
    // 64 bytes of text + 1 NUL = 65, so the longest caption that fits still ends in a terminator
    // and the fields behind it do not move.
    EXPECT_EQ(rec.mid(18, 65), QByteArray(64, 'x') + QByteArray(1, '\0'));
}

TEST_F(LabelTest, UpdateControlDrawsTheRecordAndKeepsTheHiddenList) {
    const int16_t slot = Place("label", 5, 6, 70, 20);
    TLabelProps& r = g().LabelProps[1];
    r.strCaption = "A&B";
    r.lJustification = 1;
    r.bBorderVisible = kFalse;
    r.bVisible = kFalse;
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    const CanvasElement* el = g().ControlArray[1].ctlCanvas;
    // Drawing doubles the ampersand for the canvas caption, while the record itself keeps "A&B".
    EXPECT_EQ(el->caption, "A&&B");
    // The two numberings differ: justification 1 in the record is alignment 2 on the canvas
    // element.
    EXPECT_EQ(el->alignment, 2);  // centred
    EXPECT_EQ(el->borderStyle, 0);
    EXPECT_FALSE(el->visible);
    EXPECT_EQ(g().win.lstHiddenCtls(), QStringList{"ID=1,NAME=FORM1_LBL_1"});
    EXPECT_FALSE(H(slot).bVisible(i, k));
    r.bVisible = kTrue;
    // Drawing the label again as visible also takes its entry out of the hidden list, so the list
    // follows the record in both directions.
    H(slot).UpdateControl(i, k);
    EXPECT_TRUE(el->visible);
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
    // The hidden label's record clears option bit 1.
    r.bVisible = kFalse;
    // Offset 16 is the low byte of the option word, where visible has the value 1. The cast keeps
    // a possibly signed char from being extended before the mask.
    EXPECT_EQ(static_cast<uint8_t>(Compile(slot)[16]) & 1, 0);
}

TEST_F(LabelTest, SourceLineRoundTrip) {
    const int16_t slot = Place("label", 3, 4, 60, 22);
    TLabelProps& r = g().LabelProps[1];
    r.strCaption = "Total: 5";
    r.strFontName = "Bitstream Vera Sans";
    r.iFontSize = 14;
    r.bBold = kTrue;
    r.lJustification = 2;
    r.bTransparent = kTrue;
    r.lBackColor = 255;
    r.lForeColor = 65280;
    // A full copy is needed because ResetFormInfo discards the form's records, after which the
    // reference r can no longer serve as the expected value.
    const TLabelProps before = r;
    const QStringList line = SourceLine(slot);
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    const TLabelProps& a = g().LabelProps[K(back)];
    EXPECT_EQ(a.strCaption, before.strCaption);
    EXPECT_EQ(a.strFontName, before.strFontName);
    EXPECT_EQ(a.iFontSize, 14);
    EXPECT_EQ(a.bBold, kTrue);
    EXPECT_EQ(a.bItalic, kFalse);
    EXPECT_EQ(a.lJustification, 2);
    EXPECT_EQ(a.bTransparent, kTrue);
    EXPECT_EQ(a.lBackColor, 255);
    EXPECT_EQ(a.lForeColor, 65280);
    EXPECT_EQ(Scr(back), Scr(slot));
    // Drawn by LoadSCRRecord.
    EXPECT_TRUE(g().ControlArray[size_t(back)].ctlCanvas->visible);
    EXPECT_EQ(g().ControlArray[size_t(back)].ctlCanvas->caption, "Total: 5");
}

TEST_F(LabelTest, ABadFieldStopsTheReadAndIsReported) {
    const int16_t slot = Place("label", 3, 4, 60, 22);
    g().LabelProps[1].strFontName = "G";
    g().LabelProps[1].bBold = kTrue;
    QStringList line = SourceLine(slot);
    // The label's own fields start at index 7 with the caption, so 8 is the face, 9 the size and
    // 10 the bold flag.
    line[9] = "big";  // font size
    ResetFormInfo();
    // The answer has to be queued before the read, as the error prompt comes up while ReadLine is
    // running.
    pwtest::messages().queueAnswer(platform::vbYes);
    const int16_t back = ReadLine(line);
    const TLabelProps& a = g().LabelProps[K(back)];
    EXPECT_EQ(a.strFontName, "G");  // stored before the bad field
    EXPECT_EQ(a.bBold, kFalse);     // not reached
    EXPECT_FALSE(g().ControlArray[size_t(back)].ctlCanvas->visible);  // no UpdateControl
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_TRUE(pwtest::messages().shown().back().text.contains(
        "CLabel.iBrevoControl_LoadSCRRecord(iControlIndex=1, arrRetVal={Array})"));
}

TEST_F(LabelTest, CopyKeepsTheOwnCaptionOnly) {
    const int16_t a = Place("label", 0, 0, 50, 20);
    TLabelProps& src = g().LabelProps[1];
    src.strCaption = "Total";
    src.lJustification = 1;
    src.lForeColor = 0xFF;
    src.bBorderVisible = kFalse;
    const int16_t b = Place("label", 0, 30, 50, 20);
    int16_t srcK = 1, dest = b;
    H(b).CopyRecord(srcK, dest);
    const TLabelProps& d = g().LabelProps[2];
    // The caption given at placement survives the copy, and so does the control index below;
    // taking over the source's index would tie record 2 to the wrong slot.
    EXPECT_EQ(d.strCaption, "Label2");
    EXPECT_EQ(d.iControlIndex, b);
    EXPECT_EQ(d.lJustification, 1);
    EXPECT_EQ(d.lForeColor, 0xFF);
    EXPECT_EQ(d.bBorderVisible, kFalse);
    // The copied justification is already visible on the element, so CopyRecord redraws the target
    // without a separate UpdateControl call.
    EXPECT_EQ(g().ControlArray[size_t(b)].ctlCanvas->alignment, 2);
    (void)a;
}

TEST_F(LabelTest, FreedRecordIsReusedCleared) {
    Place("label", 0, 0, 50, 20);
    const int16_t b = Place("label", 0, 30, 50, 20);
    Place("label", 0, 60, 50, 20);
    // These values differ from the defaults, so finding them again after reuse would reveal a
    // record that was not cleared.
    g().LabelProps[2].lForeColor = 0x123;
    g().LabelProps[2].bTransparent = kTrue;
    int16_t k = 2;
    H(b).DeleteArraySlot(k);
    // The element is unloaded before the slot is overwritten, because the slot holds the pointer
    // needed to reach it.
    g().doc.Unload(g().ControlArray[size_t(b)].ctlCanvas);
    g().ControlArray[size_t(b)] = ControlSlot{};
    const int16_t n = Place("label", 100, 0, 50, 20);
    EXPECT_EQ(n, b);
    EXPECT_EQ(K(n), 2);
    EXPECT_EQ(g().ControlArray[size_t(n)].strName, "FORM1_LBL_2");
    EXPECT_EQ(g().LabelProps[2].lForeColor, 0);
    EXPECT_EQ(g().LabelProps[2].bTransparent, kFalse);
    // Three labels were placed and the fourth took over record 2, so the array did not grow. The
    // name follows the reused record number and becomes FORM1_LBL_2 again.
    EXPECT_EQ(g().LabelProps.UBound(), 3);
}

TEST_F(LabelTest, DisplayPropsFillsTheLabelDialog) {
    const int16_t slot = Place("label", 7, 8, 90, 25);
    g().LabelProps[1].lJustification = 1;
    g().LabelProps[1].bAutoSize = kTrue;
    int16_t index = 1;
    H(slot).DisplayProps(index);
    ASSERT_EQ(dialogs->edits.size(), 1u);
    // A cast to a reference throws if the dialog data is of another type, so a wrong edit class
    // fails here before any field is compared.
    const auto& e = dynamic_cast<const LabelEdit&>(*dialogs->edits[0]);
    EXPECT_EQ(ControlType(e.ctlType).DialogName(), "frmLabelProps");
    EXPECT_EQ(e.controlID, "1");
    EXPECT_EQ(e.name, "FORM1_LBL_1");
    EXPECT_EQ(e.left, "7");
    EXPECT_EQ(e.height, "25");
    EXPECT_EQ(e.caption, "Label1");
    EXPECT_EQ(e.justification, "Center");
    EXPECT_TRUE(e.autoSize);
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.backColor, 0xFFFFFF);
    EXPECT_EQ(e.font.name, "F"); // the default font in place of one not installed
    EXPECT_EQ(e.propIndex, 1);
    EXPECT_EQ(g().giCurrControlIndex, slot);
}

} // namespace
