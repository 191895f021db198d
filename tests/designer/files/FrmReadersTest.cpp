// The compiled record readers: a form holding a record of every type is read
// back into a form source, line by line, against lines worked out by hand from
// the record layouts.
//
// What a compiled form does not carry, and so comes back rebuilt rather than
// as it was (generating the rebuilt source again gives the same records
// except in these fields):
//  - the ControlIDs: the controls are numbered 1, 2, 3 ... in record order;
//  - control names: type prefix and a per-type counter ("LBL_1"), without the
//    form's name;
//  - callback function names ("BTN_1_cbfunc", a list box's three from three
//    counter values) and callback indices (a running counter from 1); a
//    control compiled without a callback comes back with one, so its callback
//    pair is no longer zero when generated again;
//  - the radio button's hotspot ID (its source line has none);
//  - the image's scaling flags come back as the option word, which holds
//    the same scaling bits;
//  - the on-screen keypad: its width and height (0: the picture gives them),
//    its images and hotspots (moved to its .MHS file);
//  - the hardware keypad's extra word (its source line has none);
//  - the font: the face installed for the file of the record's font index
//    (the default face when none claims it).
// The readers keep what a record holds: a text box as a text box, a group
// box, a video's callback, a marquee's bold/italic/underline, a radio
// button's transparent flag and a button's alignment flags.
#include "DecompileTestSupport.h"

#include "designer/files/modFrmReaders.h"

#include <QRegularExpression>

namespace pwtest {
namespace {

using pw::DecompiledForm;
using pw::DecompileFormBytes;

QList<QByteArray> EveryType() {
    QList<QByteArray> r;
    // 1 label: font 0/10/bold, option visible + transparent (0x8001), border 1,
    //   justification 1, auto size 0, colours white and black. 94 bytes.
    r << Bytes().head(1, 41, 0, 0, 100, 20).i16(0).i16(10).u8(2).i16(0x8001).str("Label1", 65)
             .u8(1).u8(1).u8(0).i32(0xFFFFFF).i32(0).bytes();
    // 2 button: font 1/12/0, callback pair (0, hotspot 5), alignment 72, option
    //   0x4B (visible, border, centre, middle), beep 1, stay 0, border 1. 166 bytes.
    r << Bytes().head(2, 42, 10, 30, 80, 30).i16(1).i16(12).u8(0).i16(0).i16(5).i16(72).i16(0x4B)
             .str("OK", 65).str("b.png", 33).str("bp.png", 33).u8(1).u8(0).u8(1).i32(0xFFFFFF).i32(0).bytes();
    // 3 image: callback pair (1, 6), option 0x8003, border byte 1. 51 bytes.
    r << Bytes().head(3, 43, 0, 50, 40, 40).i16(1).i16(6).i16(0x8003).u8(1).str("pic.png", 33).bytes();
    // 4 line from (0,100) to (300,100): spare 0, option 1, colour 255. 19 bytes.
    r << Bytes().head(4, 44, 0, 100, 300, 100).i16(0).i16(1).i32(255).bytes();
    // 5 box: spare 7, hidden, green. 19 bytes.
    r << Bytes().head(5, 45, 5, 105, 50, 20).i16(7).i16(0).i32(0x00FF00).bytes();
    // 6 check box: callback pair (2, 8), font 0/10/0, option 3, flags 1 0 1. 160 bytes.
    r << Bytes().head(6, 46, 0, 130, 90, 20).i16(2).i16(8).i16(0).i16(10).u8(0).i16(3).str("Check", 65)
             .str("c.png", 33).str("u.png", 33).u8(1).u8(0).u8(1).i32(0).bytes();
    // 7 list box: font 0/10/underline, callbacks (3,9) (4,10) (5,11), option
    //   0xA003 (visible, border, transparent, hide scroll bar), border 1,
    //   beep 0, scroll jump 3. 41 bytes.
    r << Bytes().head(7, 47, 100, 0, 100, 80).i16(0).i16(10).u8(4).i16(3).i16(9).i16(4).i16(10).i16(5).i16(11)
             .i16(0xA003).u8(1).u8(0).u8(3).i32(0xFFFFFF).i32(0).bytes();
    // 8 text box (type byte 7, option 0x4003): no OnSelect pair, OnUp (6,12),
    //   OnDown (7,13), border 1, beep 1, scroll jump 2, fore colour 255.
    r << Bytes().head(7, 48, 100, 90, 100, 80).i16(0).i16(10).u8(0).i16(0).i16(0).i16(6).i16(12).i16(7).i16(13)
             .i16(0x4003).u8(1).u8(1).u8(2).i32(0xFFFFFF).i32(255).bytes();
    // 9 animation: callback pair (8, 14), delay 1000, loops -1, option 1,
    //   run 1, effect 2. 57 bytes.
    r << Bytes().head(8, 49, 200, 0, 50, 50).i16(8).i16(14).i16(1000).i16(-1).i16(1).i16(1).u8(2)
             .str("anim.eet", 33).bytes();
    // 10 marquee: font 0/12/bold+italic, option 3, border 1, timer 20. 286 bytes.
    r << Bytes().head(9, 50, 0, 200, 320, 20).i16(0).i16(12).u8(3).i16(3).str("Scrolling text", 257).u8(1)
             .i32(0xFFFFFF).i32(0).i16(20).bytes();
    // 11 group box: caption first, font 1/10/0, option 1. 83 bytes.
    r << Bytes().head(13, 51, 200, 100, 100, 60).str("Group", 65).i16(1).i16(10).u8(0).i16(1).bytes();
    // 12 radio button: callback pair (9, 0), font 0/10/0, option 1,
    //   transparent 1, selected 1, beep 0, group 2. 99 bytes.
    r << Bytes().head(14, 52, 200, 170, 80, 20).i16(9).i16(0).i16(0).i16(10).u8(0).i16(1).str("Option1", 65)
             .u8(1).u8(1).u8(0).i32(0xFFFFFF).i32(0).u8(2).bytes();
    // 13 video: callback pair (10, 15), option 0x8001, run 1, repeat 1. 52 bytes.
    r << Bytes().head(17, 53, 0, 0, 160, 112).i16(10).i16(15).i16(0x8001).u8(1).u8(1).str("movie.avi", 33).bytes();
    // 14 edit field: font 0/10/0, flags 16465, minimum 3, keypad type 2,
    //   callback pair (11, 16). 160 bytes.
    r << Bytes().head(18, 54, 100, 200, 100, 20).i16(0).i16(10).u8(0).i16(16465).i16(3).i16(2).i16(11).i16(16)
             .str("__________", 65).str("NNNNNNNNNN", 65).i32(0).bytes();
    // 15 function-key button: font index 5 (past the table: entry 0), callback
    //   pair (12, 17), alignment 72, option 0x804B (visual effect off), key F1. 169 bytes.
    r << Bytes().head(19, 55, 250, 200, 60, 30).i16(5).i16(10).u8(0).i16(12).i16(17).i16(72).i16(0x804B)
             .str("F1", 65).str("", 33).str("", 33).u8(1).u8(0).u8(1).i32(0xFFFFFF).i32(0).u8(1).i16(241).bytes();
    // 16 hardware keypad: no rectangle; callback pair (13, 0), option 3, extra
    //   word 0, seventeen active keys filling the field. 28 bytes.
    r << Bytes().u8(20).i16(56).i16(13).i16(0).i16(3).i16(0).raw("10000000001111001").bytes();
    // 17 numeric keypad: entry box (260,0,50,20), font 0/10/underline, option
    //   0x4053, minimum 1, type 2, callback 14, hotspot 20, keypad at (150,60). 201 bytes.
    r << Bytes().head(0, 57, 260, 0, 50, 20).i16(0).i16(10).u8(4).i16(0x4053).i16(1).i16(2).i16(14).i16(20)
             .i16(150).i16(60).str("___", 65).str("NNN", 65).str("", 33).i32(255).i32(0).bytes();
    return r;
}

TEST_F(DecompileTest, EveryRecordTypeComesBackAsItsSourceLine) {
    const QList<QByteArray> recs = EveryType();
    const int lengths[] = {94, 166, 51, 19, 19, 160, 41, 41, 57, 286, 83, 99, 52, 160, 169, 28, 201};
    ASSERT_EQ(recs.size(), 17);
    for (int i = 0; i < recs.size(); ++i) ASSERT_EQ(recs[i].size(), lengths[i]) << "record " << i + 1;

    const DecompiledForm f = DecompileFormBytes(FrmOf(recs), QStringLiteral("MAIN"), pwtest::sandboxRoot());
    const QStringList expected = {
        // Extent: the marquee reaches y 220 and x 320, the function-key button
        // y 230: 320 x 230 fits the JQ440's 320 x 234 screen.
        QStringLiteral("TermType=JQ440"), QStringLiteral("BackgroundType=1"), QStringLiteral("BackgroundValue=16777215"),
        QStringLiteral("NumControls=17"),
        Line("1|LBL_1|1|0|0|100|20|Label1|Vera|10|True|False|False|True|1|False|True|True|16777215|0"),
        Line("2|BTN_1|2|10|30|80|30|Arial|12|False|False|False|BTN_1_cbfunc|1|5|72|OK|b.png|bp.png|True|False|True|True|True|16777215|0"),
        Line("3|IMG_1|3|0|50|40|40|IMG_1_cbfunc|2|6|1|pic.png|True|-32765"),
        Line("4|LIN_1|4|0|100|300|100|0|True|255"),
        Line("5|BOX_1|5|5|105|50|20|7|False|65280"),
        // The check box's callback name carries the control number (6).
        Line("6|CHK_1|6|0|130|90|20|CHK_6_cbfunc|3|8|Vera|10|False|False|False|Check|c.png|u.png|1|0|True|1|0"),
        Line("7|LST_1|7|100|0|100|80|Vera|10|False|False|True|LST_1OnSelect_cbfunc|4|9|LST_2OnUp_cbfunc|5|10|"
             "LST_3OnDown_cbfunc|6|11|1|True|0|True|True|3|16777215|0"),
        // The text box in its own order: two callbacks, scroll jump before
        // hide scroll bar and transparent; code 10.
        Line("8|TXT_1|10|100|90|100|80|Vera|10|False|False|False|TXT_1OnUp_cbfunc|7|12|TXT_2OnDown_cbfunc|8|13|"
             "1|True|1|2|False|False|16777215|255"),
        Line("9|ANI_1|9|200|0|50|50|ANI_1_cbfunc|9|14|1000|-1|1|2|anim.eet|True"),
        // The marquee uses up callback index 10 without writing it.
        Line("10|MRQ_1|17|0|200|320|20|Scrolling text|Vera|12|True|True|False|1|False|True|16777215|0|20"),
        Line("11|GRP_1|13|200|100|100|60|Group|Arial|10|False|False|False|True"),
        Line("12|OPT_1|14|200|170|80|20|OPT_12_cbfunc|11|Vera|10|False|False|False|Option1|True|1|True|0|16777215|0|2"),
        Line("13|VID_1|18|0|0|160|112|VID_1_cbfunc|12|15|1|1|movie.avi|True"),
        Line("14|EDT_1|19|100|200|100|20|Vera|10|False|False|False|16465|3|2|EDT_1_cbfunc|13|16|__________|NNNNNNNNNN|0"),
        // 0x804B is -32693 as a signed word.
        Line("15|FK_1|20|250|200|60|30|Vera|10|False|False|False|FK_1_cbfunc|14|17|72|F1|||1|0|True|1|False|16777215|0|1|F1|-32693"),
        Line("16|HKP_1|21|0|0|0|0|HKP_1_cbfunc|15|0|3|10000000001111001"),
        // The keypad takes the counter's value (16) without raising it;
        // 0x4053 = 16467 carries border (2) and visible (1).
        Line("17|KBD_17|8|150|60|0|0||Vera|10|False|False|True|16467|1|2|KBD_17_cbfunc|16|20|___|NNN|True|True|260|0|50|20|255"),
    };
    ASSERT_EQ(f.scrLines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(f.scrLines[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(f.maxX, 320);
    EXPECT_EQ(f.maxY, 230);
    EXPECT_TRUE(f.mhsFiles.empty());
}

// Each rebuilt line has the seven common fields and as many type fields as
// the type's form-source reader takes.
TEST_F(DecompileTest, RebuiltLinesHaveTheFieldCountsOfTheirTypes) {
    const DecompiledForm f = DecompileFormBytes(FrmOf(EveryType()), QStringLiteral("MAIN"), pwtest::sandboxRoot());
    struct { int code; int typeFields; } kCounts[] = {
        {1, 13}, {2, 19}, {3, 7}, {4, 3}, {5, 3}, {6, 16}, {7, 22}, {10, 19}, {9, 9}, {17, 12},
        {13, 7}, {14, 15}, {18, 7}, {19, 14}, {20, 22}, {21, 5}, {8, 21}};
    for (int i = 4; i < f.scrLines.size(); ++i) {
        const QStringList fields = f.scrLines[i].split(QChar(28));
        const int code = fields.value(2).toInt();
        bool found = false;
        for (const auto& c : kCounts)
            if (c.code == code) {
                found = true;
                EXPECT_EQ(fields.size(), 7 + c.typeFields) << "type " << code;
            }
        EXPECT_TRUE(found) << "type " << code;
    }
}

TEST_F(DecompileTest, CountersRunAcrossRecordsOfOneType) {
    // Two list boxes and two labels: list boxes are named 1 and 4, their
    // callbacks take three indices each; labels take none.
    auto list = [](int id) {
        return Bytes().head(7, id, 0, 0, 10, 10).i16(0).i16(10).u8(0).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0)
            .i16(1).u8(0).u8(0).u8(1).i32(0).i32(0).bytes();
    };
    auto label = [](int id) {
        return Bytes().head(1, id, 0, 0, 10, 10).i16(0).i16(10).u8(0).i16(1).str("L", 65).u8(0).u8(0).u8(0)
            .i32(0).i32(0).bytes();
    };
    const DecompiledForm f = DecompileFormBytes(FrmOf({list(9), label(9), list(9), label(9)}),
                                                QStringLiteral("F"), pwtest::sandboxRoot());
    ASSERT_EQ(f.scrLines.size(), 8);
    EXPECT_TRUE(f.scrLines[4].startsWith(Line("1|LST_1|7|")));
    EXPECT_TRUE(f.scrLines[4].contains(Line("|LST_1OnSelect_cbfunc|1|0|LST_2OnUp_cbfunc|2|0|LST_3OnDown_cbfunc|3|0|")));
    EXPECT_TRUE(f.scrLines[5].startsWith(Line("2|LBL_1|1|")));
    EXPECT_TRUE(f.scrLines[6].startsWith(Line("3|LST_4|7|")));
    EXPECT_TRUE(f.scrLines[6].contains(Line("|LST_4OnSelect_cbfunc|4|0|LST_5OnUp_cbfunc|5|0|LST_6OnDown_cbfunc|6|0|")));
    EXPECT_TRUE(f.scrLines[7].startsWith(Line("4|LBL_2|1|")));
}

TEST_F(DecompileTest, FontIndexGivesTheInstalledFaceOfTheTableEntry) {
    struct Case { int index; const char* face; } cases[] = {
        {0, "Vera"},          // VeraMono.ttf: registered with a folder, compared without it
        {1, "Arial"},         // arial.ttf: the first of two faces that claim it
        {2, "Vera"},          // at or past the count: entry 0
        {300, "Vera"},
    };
    for (const Case& c : cases) EXPECT_EQ(pw::GetFontFromIndex(int16_t(c.index)), QString::fromLatin1(c.face)) << c.index;
    // A table entry no face claims (the comparison is case-sensitive).
    pw::decompileState().fontTable[1] = QStringLiteral("ARIAL.TTF");
    pw::decompileState().faceCacheBuilt = false;
    EXPECT_EQ(pw::GetFontFromIndex(1), QStringLiteral("DefaultFace"));
    EXPECT_THROW(pw::GetFontFromIndex(-1), pw::VbError);
}

TEST_F(DecompileTest, FunctionKeyNames) {
    struct Case { int code; const char* name; } cases[] = {
        {241, "F1"}, {248, "F8"}, {240, ""}, {249, ""}, {48, "0"}, {57, "9"}, {27, "CANCEL"},
        {8, "BACKSPACE"}, {13, "ENTER"}, {0, ""}, {-1, ""}};
    for (const Case& c : cases) EXPECT_EQ(pw::GetAssocFuncKeyString(int16_t(c.code)), QString::fromLatin1(c.name)) << c.code;
}

TEST_F(DecompileTest, CaptionsAreUtf8WhenTheyAreAndCodePageOtherwise) {
    auto label = [](const QByteArray& caption) {
        return Bytes().head(1, 1, 0, 0, 10, 10).i16(0).i16(10).u8(0).i16(1).str(caption, 65).u8(0).u8(0).u8(0)
            .i32(0).i32(0).bytes();
    };
    // C3 A9 E2 82 AC: "é€" in UTF-8; E9 alone: "é" written one byte per
    // character (a form generated without UTF-8 captions).
    const DecompiledForm f = DecompileFormBytes(
        FrmOf({label(QByteArray::fromHex("C3A9E282AC")), label(QByteArray::fromHex("E9"))}), QStringLiteral("F"),
        pwtest::sandboxRoot());
    EXPECT_EQ(f.scrLines[4].split(QChar(28))[7], QString::fromUtf8("é€"));
    EXPECT_EQ(f.scrLines[5].split(QChar(28))[7], QString::fromUtf8("é"));
}

TEST_F(DecompileTest, ReadersLogWhatTheyRead) {
    DecompileFormBytes(FrmOf(EveryType()), QStringLiteral("MAIN"), pwtest::sandboxRoot());
    const QStringList want = {
        QStringLiteral("Label - Caption = [Label1]"), QStringLiteral("Button - Caption = [OK]"),
        QStringLiteral("Button - options = 75"), QStringLiteral("imageFileName = pic.png"),
        QStringLiteral("Line = X1=0, Y1=100, X2=300, Y2=100"), QStringLiteral("Box = left=5, top=105, W=50, H=20"),
        QStringLiteral("CheckBox - Caption = [Check]"), QStringLiteral("ListBox - left=100, top=0, W=100, H=80"),
        QStringLiteral("TextBox - left=100, top=90, W=100, H=80"), QStringLiteral("Animate - eetFileName = anim.eet"),
        QStringLiteral("Marquee - Caption = [Scrolling text]"), QStringLiteral("GroupBox - Caption = [Group]"),
        QStringLiteral("RadioButton - Caption = [Option1]"), QStringLiteral("Video - FileName = movie.avi"),
        QStringLiteral("EditField - display_string = __________"),
        QStringLiteral("EditField - format_string = NNNNNNNNNN"), QStringLiteral("FnKeyBtn - Caption = [F1]"),
        QStringLiteral("HardKeyPad - ActiveKeys = 10000000001111001"), QStringLiteral("KeyPad - display_string = ___"),
        QStringLiteral("KeyPad - format_string = NNN")};
    EXPECT_EQ(log_, want);
}

} // namespace
} // namespace pwtest
