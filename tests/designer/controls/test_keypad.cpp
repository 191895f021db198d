// On-screen keypad handler: placing, drawing, source fields and the compiled
// record with its standard pictures or its custom hotspot table.
#include "HandlerFixture.h"
#include "designer/controls/MediaControlSupport.h"
#include "designer/core/KeyEntryPropsEdits.h"
#include "designer/core/MhsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

using namespace pw;
using pwtest::Bytes;

namespace {

// Follows the keypad from placing to the compiled record, both with the installed pictures and as
// a custom keypad described by an .MHS file. For a custom one, WriteMhs creates the files, Place
// the control, and MakeCustom switches record 1 over and draws it, which loads the size and the
// hotspots that Compile then writes. The picture and .MHS names are relative, so the fixture makes
// appDir the working directory during each test.
class KeyPadTest : public pwtest::HandlerTest {
protected:
    // The working directory belongs to the whole process. The old one is kept so that TearDown can
    // restore it and later tests are not affected.
    void SetUp() override {
        HandlerTest::SetUp();
        oldCwd = QDir::currentPath();
        QDir::setCurrent(appDir);
    }
    void TearDown() override { QDir::setCurrent(oldCwd); }

    // The custom keypad's files: a 60 x 40 picture, its pressed picture and
    // an .MHS file with the given record lines.
    void WriteMhs(const QByteArray& records, int count) {
        // This size differs from the 50 x 50 that the tests ask for, so a size taken from the
        // picture can be recognised.
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(Qt::gray);
        img.save(appDir + "/kp.png");
        img.save(appDir + "/kp_p.png");
        // The count is written as given and not derived from the records, so the caller must keep
        // the two in step. kp_one.png is only named here, not created.
        pwtest::writeFile(appDir + "/pad.mhs",
                          "ImageFile=kp.png\r\nPressedImageFile=kp_p.png\r\n"
                          ";ImageFileAfterOnePress=kp_one.png\r\n"
                          "Position=0,0,60,40\r\nNumHotSpots=" +
                              QByteArray::number(count) + "\r\n" + records);
    }
    // Makes keypad record 1 a custom keypad and draws it.
    void MakeCustom(int16_t slot) {
        TKeyPadProps& r = g().KeyPadProps[1];
        r.iKeyPadType = KP_CUSTOM;
        r.strMHSFile = "pad.mhs";
        int i = slot, k = 1;
        // Drawing is the step that reads the .MHS file, so it must come after the type and the
        // file name are set.
        H(slot).UpdateControl(i, k);
    }
    QString oldCwd;
};

// Each line has a number, left, top, right, bottom, two key codes, two texts and a modifier; 097
// and 065 are the codes of a and A. The third line has no texts and the modifier 5.
const QByteArray kThreeExtended =
    "01,000,000,030,030,097,065,a,A,0 ; a,A\r\n"
    "02,030,000,060,030,098,066,b,B,0 ; b,B\r\n"
    "03,000,030,060,040,013,013,,,5\r\n";
// The short form ends after one key code, such as 049 for the character 1. Such lines fill the
// basic table instead of the extended one.
const QByteArray kThreeBasic =
    "01,000,000,030,030,049 ; 1\r\n"
    "02,030,000,060,030,050 ; 2\r\n"
    "03,000,030,060,040,013\r\n";

TEST_F(KeyPadTest, NewKeyPadTakesTheNumericPictureSizeAndItsLabelSitsAbove) {
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    ASSERT_EQ(slot, 1);
    const ControlSlot& c = g().ControlArray[1];
    const QImage numeric(InstalledPicture("keypad_numeric_normal.png"));
    // A picture that fails to load has size 0 x 0, which would make the size checks below
    // meaningless.
    ASSERT_FALSE(numeric.isNull());
    EXPECT_EQ(c.strName, "FORM1_KBD_1");
    // The requested 50 x 50 gives way to the size of the numeric picture.
    EXPECT_EQ(c.iWidth, numeric.width());
    EXPECT_EQ(c.iHeight, numeric.height());
    EXPECT_TRUE(QFileInfo(appDir + "/keypad_numeric_normal.png").isFile());
    const TKeyPadProps& r = g().KeyPadProps[1];
    EXPECT_EQ(r.lFlags, 0x4040);
    EXPECT_EQ(r.iKeyPadType, KP_NUMERIC);
    EXPECT_EQ(r.strCallbackFunction, "FORM1_KBD_1_OnKeyEntry");
    EXPECT_EQ(r.strDisplayString, "__________");
    const CanvasElement* lbl = g().doc.Element("kbdTextTemplate", 1);
    ASSERT_NE(lbl, nullptr);
    EXPECT_EQ(lbl->tag, "CTL_KEYPAD_TEXTBOX");
    // The label ends 2 above the keypad's top. With its height of 20 it starts at 78, the value
    // that the source line and the record carry.
    EXPECT_EQ(lbl->top + lbl->height, 100 - 2);
    EXPECT_EQ(lbl->width, numeric.width());
    EXPECT_EQ(r.iTBTop, lbl->top);
    EXPECT_EQ(PaintedPicture(c.ctlCanvas).size(), numeric.size());
}

TEST_F(KeyPadTest, SavedAndReloadedNumericKeyPadCompilesTo201Bytes) {
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    const QString s = pwtest::Sep();
    const int16_t w = g().ControlArray[1].iWidth;
    // The flags 16448 are hex 4040, still without the border's 10. The entry box follows near the
    // end: left 10, top 78, the keypad's width and height 20.
    EXPECT_EQ(Scr(slot), QStringList({"", "F", "10", "False", "False", "False", "16448", "0", "2",
                                      "FORM1_KBD_1_OnKeyEntry", "0", "1", "__________", "NNNNNNNNNN", "True", "True",
                                      "10", "78", QString::number(w), "20", "0"})
                             .join(s));
    const QStringList line = SourceLine(slot);
    ResetFormInfo();
    const int16_t back = ReadLine(line);
    EXPECT_EQ(g().KeyPadProps[1].lFlags, 0x4050);  // the border adds 0x10
    // The record opens with the rectangle of the entry box; the keypad's own left and top come
    // later, without a size. The expected width is one byte and a zero, which holds for pictures
    // narrower than 256. The total is 26 + 4 + 2 * 65 + 33 + 8 = 201.
    const QByteArray expected = Bytes()
                                    .h("00 01 00")            // type 0, ControlID 1
                                    .h("0A 00 4E 00")         // entry box left 10, top 78
                                    .raw(QByteArray::fromHex(QByteArray::number(w, 16).rightJustified(2, '0')) +
                                         QByteArray(1, '\0'))  // entry box width
                                    .h("14 00")               // entry box height 20
                                    .h("00 00 0A 00 00")      // font
                                    .h("53 40")               // 0x4040 + 0x10 + border 2 + visible 1
                                    .h("00 00 02 00")         // minimum entries, numeric
                                    .h("00 00 01 00")         // callback counter 0, hotspot 1
                                    .h("0A 00 64 00")         // keypad left 10, top 100
                                    .text("__________", 65)
                                    .text("NNNNNNNNNN", 65)
                                    .zeros(33)                // no image name for a standard keypad
                                    .h("00 00 00 00")         // text colour
                                    .h("00 00 00 00")         // reserved
                                    .bytes();
    const QByteArray rec = Compile(back);
    EXPECT_EQ(rec.size(), 201);
    EXPECT_EQ(rec.toHex(' '), expected.toHex(' '));
    // Both pictures are registered as media although the record itself has no image name for a
    // standard keypad.
    EXPECT_EQ(g().gdicMediaFiles.Keys(), QStringList({"keypad_numeric_normal.png", "keypad_numeric_pressed.png"}));
    EXPECT_EQ(g().gdicHotSpotIDs.Keys(), QStringList{"1:1"});
    EXPECT_EQ(cbC.text(), "    FORM1_KBD_1_OnKeyEntry,\r\n");
}

TEST_F(KeyPadTest, StandardTypesNameTheirPicturesAndTypeZeroNone) {
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    TKeyPadProps& r = g().KeyPadProps[1];
    struct Case { int16_t type; QStringList media; } cases[] = {
        {KP_ALPHANUMERIC, {"keypad_alphanumeric_normal.png", "keypad_alphanumeric_pressed.png"}},
        {KP_SYSTEM, {}},
    };
    for (const Case& c : cases) {
        // Emptied for each type, so that the media found afterwards come from this compilation
        // alone.
        g().gdicMediaFiles.RemoveAll();
        r.iKeyPadType = c.type;
        const QByteArray rec = Compile(slot);
        EXPECT_EQ(rec.size(), 201);
        EXPECT_EQ(rec.mid(160, 33), QByteArray(33, '\0'));
        EXPECT_EQ(g().gdicMediaFiles.Keys(), c.media);
    }
}

TEST_F(KeyPadTest, OptionWordTable) {
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    TKeyPadProps& r = g().KeyPadProps[1];
    // Visible adds 1 and the border adds 2, so hex 4040 becomes 4043, stored as 43 40. The
    // border's hex 10 is added when a source line is read, not here, which is why the first row
    // does not give 53.
    struct Case { int32_t flags; int16_t visible, border; const char* bytes; } cases[] = {
        {0x4040, -1, -1, "43 40"},
        {0x4050, -1, -1, "53 40"},
        {0, 0, 0, "00 00"},
        // Every dialog flag: 0x20 0x40 0x80 0x100 0x400 0x2000 0x4000 0x8000.
        {0xE5E0, -1, 0, "E1 E5"},
        // A bit above the word sets bit 15.
        {0x10000 | 0x4000, -1, -1, "03 C0"},
    };
    for (const Case& c : cases) {
        r.lFlags = c.flags;
        r.bVisible = c.visible;
        r.bBorderVisible = c.border;
        // In the last row hex 14000 does not fit into 16 bits. It becomes 8000 + 4000 + 3 = C003,
        // stored as 03 C0.
        EXPECT_EQ(Compile(slot).mid(16, 2).toHex(' '), pwtest::hex(c.bytes).toHex(' ')) << std::hex << c.flags;
    }
}

TEST_F(KeyPadTest, EmptyCallbackWritesZerosAndNoLines) {
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    g().KeyPadProps[1].strCallbackFunction.clear();
    const QByteArray rec = Compile(slot);
    // Bytes 22 to 25 are the callback counter and the hotspot ID; without a name both are zero.
    EXPECT_EQ(rec.mid(22, 4), QByteArray(4, '\0'));
    EXPECT_TRUE(cbH.text().isEmpty());
    EXPECT_TRUE(cbC.text().isEmpty());
    EXPECT_EQ(g().giCallbackCounter, 0);
    // With a name, two compilations take consecutive counter values.
    g().KeyPadProps[1].strCallbackFunction = "Keys";
    EXPECT_EQ(Compile(slot).mid(22, 2).toHex(' '), "00 00");
    // Compile itself moves the counter on, so the same control compiled again does not give the
    // same bytes.
    EXPECT_EQ(Compile(slot).mid(22, 2).toHex(' '), "01 00");
}

TEST_F(KeyPadTest, CustomKeyPadWithThreeExtendedHotspots) {
    // The files must exist before MakeCustom draws the keypad.
    WriteMhs(kThreeExtended, 3);
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    MakeCustom(slot);
    EXPECT_EQ(g().ControlArray[1].iWidth, 60);
    EXPECT_EQ(g().ControlArray[1].iHeight, 40);
    EXPECT_TRUE(pwtest::messages().shown().empty());
    const QByteArray rec = Compile(slot);
    // A custom record adds 33 bytes for the pressed picture's name and 2 for the count to the
    // usual 201, so the hotspots start at 236. An extended one takes 8 + 3 + 2 * 17 + 1 = 46
    // bytes.
    ASSERT_EQ(rec.size(), 236 + 3 * 46);
    EXPECT_EQ(rec.mid(160, 33), Bytes().text("kp.png", 33).bytes());
    EXPECT_EQ(rec.mid(201, 33), Bytes().text("kp_p.png", 33).bytes());
    EXPECT_EQ(rec.mid(234, 2).toHex(' '), "03 00");
    const QByteArray first = Bytes()
                                 .h("00 00 00 00 1E 00 1E 00")  // 0,0 - 30,30
                                 .h("61 02 41")                 // 'a', kind 2, 'A'
                                 .text("a", 17)
                                 .text("A", 17)
                                 .h("00")                       // modifier
                                 .bytes();
    EXPECT_EQ(rec.mid(236, 46).toHex(' '), first.toHex(' '));
    // Byte 9 of an entry is its kind, after 8 bytes of rectangle and the first key code.
    for (int e = 0; e < 3; ++e) EXPECT_EQ(int(rec[236 + e * 46 + 9]), 2) << e;
    // Entry 2, counted from 0, is the third hotspot, and byte 45 is its last one, the modifier 5
    // from the file.
    EXPECT_EQ(int(rec[236 + 2 * 46 + 45]), 5);
    // kp_one.png is listed although its line in the .MHS file starts with a semicolon, so that
    // line must not be skipped as a remark.
    EXPECT_EQ(g().gdicMediaFiles.Keys(), QStringList({"kp.png", "kp_p.png", "kp_one.png"}));
}

TEST_F(KeyPadTest, CustomKeyPadWithThreeBasicHotspotsAndTableChoice) {
    WriteMhs(kThreeBasic, 3);
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    MakeCustom(slot);
    QByteArray rec = Compile(slot);
    // A basic hotspot takes 10 bytes: 8 for the rectangle, the key code and a zero. The first one
    // therefore ends in 31 00 for code 49.
    ASSERT_EQ(rec.size(), 236 + 3 * 10);
    EXPECT_EQ(rec.mid(234, 12).toHex(' '),
              Bytes().h("03 00").h("00 00 00 00 1E 00 1E 00 31 00").bytes().toHex(' '));
    EXPECT_EQ(int(rec[236 + 2 * 10 + 8]), 13);

    // When both tables hold hotspots the extended one is compiled.
    TKeyPadProps& r = g().KeyPadProps[1];
    // Entries count from 1. The three basic hotspots are still there and would give 236 + 30
    // bytes, so 236 + 46 shows that the extended table was chosen.
    r.ExtHotSpots.iCount = 1;
    r.ExtHotSpots.Entries[1].Kind = 2;
    EXPECT_EQ(Compile(slot).size(), 236 + 46);
    // Neither: the record ends with the count 0.
    r.ExtHotSpots.iCount = 0;
    r.HotSpots.iCount = 0;
    rec = Compile(slot);
    EXPECT_EQ(rec.size(), 236);
    EXPECT_EQ(rec.right(2).toHex(' '), "00 00");
}

TEST_F(KeyPadTest, CustomKeyPadWith127ExtendedHotspotsFitsItsBuffer) {
    QByteArray records;
    // The key code of each hotspot is its own number, so the last entry can be recognised by 127.
    for (int i = 1; i <= 127; ++i)
        records += QByteArray::number(i) + ",0,0,10,10," + QByteArray::number(i) + ",0,x,X,0\r\n";
    WriteMhs(records, 127);
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    MakeCustom(slot);
    ASSERT_EQ(g().KeyPadProps[1].ExtHotSpots.iCount, 127);
    const QByteArray rec = Compile(slot);  // handed the usual 4097-byte buffer
    // 236 + 127 * 46 is 6078 bytes, more than the 4097 handed in, so the handler has to provide
    // more room for the table.
    ASSERT_EQ(rec.size(), 236 + 127 * 46);
    EXPECT_EQ(int(uchar(rec[236 + 126 * 46 + 8])), 127);
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(KeyPadTest, DrawingFontSizeZeroAndHiding) {
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    TKeyPadProps& r = g().KeyPadProps[1];
    r.iFontSize = 0;
    r.bVisible = kFalse;
    r.lTextColor = 0xFF;
    int i = slot, k = 1;
    H(slot).UpdateControl(i, k);
    // Drawing a hidden keypad again must not list it a second time; the list is expected to hold
    // one entry.
    H(slot).UpdateControl(i, k);
    const CanvasElement* lbl = g().doc.Element("kbdTextTemplate", 1);
    // Size 0 is drawn as 10, but the record keeps its 0, so drawing does not change what would be
    // saved.
    EXPECT_EQ(lbl->fontSize, 10);
    EXPECT_EQ(r.iFontSize, 0);
    // The entry label and the keypad picture are separate canvas elements, and one visible switch
    // must reach both.
    EXPECT_FALSE(lbl->visible);
    EXPECT_FALSE(g().ControlArray[1].ctlCanvas->visible);
    EXPECT_EQ(lbl->foreColor, 0xFF);
    EXPECT_EQ(g().win.lstHiddenCtls().size(), 1);
    r.bVisible = kTrue;
    H(slot).UpdateControl(i, k);
    EXPECT_TRUE(lbl->visible);
    EXPECT_TRUE(g().win.lstHiddenCtls().isEmpty());
}

TEST_F(KeyPadTest, RightToLeftEntryAlignsTheTextBoxRight) {
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    TKeyPadProps& r = g().KeyPadProps[1];
    const CanvasElement* lbl = g().doc.Element("kbdTextTemplate", 1);
    int i = slot, k = 1;
    r.lFlags |= KPF_RIGHT_TO_LEFT;
    H(slot).UpdateControl(i, k);
    EXPECT_EQ(lbl->alignment, 1);
    // Clearing the flag must bring the alignment back to 0, so the drawing has to set it in both
    // cases and not only when the flag is on.
    r.lFlags &= ~int32_t(KPF_RIGHT_TO_LEFT);
    H(slot).UpdateControl(i, k);
    EXPECT_EQ(lbl->alignment, 0);
}

TEST_F(KeyPadTest, DialogShowsTheKeypadTypeAndFlags) {
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    int16_t index = 1;
    H(slot).DisplayProps(index);
    ASSERT_EQ(dialogs->edits.size(), 1u);
    const auto& e = static_cast<const KeyPadEdit&>(*dialogs->edits[0]);
    EXPECT_EQ(e.keyPadType, KP_NUMERIC);
    // The flags are hex 4040 without the border's 10, and the border still shows as on. The whole
    // set is compared, so an unexpected extra option fails too.
    KeyEntryOptions expected;
    expected.borderVisible = expected.leadingZero = expected.beepOnPress = true;
    EXPECT_EQ(e.options, expected);

    // A system keypad shows as custom; the record keeps its type until OK.
    g().KeyPadProps[1].iKeyPadType = KP_SYSTEM;
    g().KeyPadProps[1].strMHSFile = "pad.mhs";
    H(slot).DisplayProps(index);
    // Each call of DisplayProps adds an edit, so the second one is entry 1.
    const auto& e2 = static_cast<const KeyPadEdit&>(*dialogs->edits[1]);
    EXPECT_EQ(e2.keyPadType, KP_CUSTOM);
    EXPECT_EQ(e2.mhsFile, "pad.mhs");
    EXPECT_EQ(g().KeyPadProps[1].iKeyPadType, KP_SYSTEM);
    EXPECT_EQ(g().giCurrControlIndex, slot);
}

TEST_F(KeyPadTest, DeletingDropsTheHotspotKeyAndAReusedRecordIsCleared) {
    const int16_t slot = Place("keypad", 10, 100, 50, 50);
    // A new keypad has none of these values, so anything left over from the old record would show
    // in the last checks.
    g().KeyPadProps[1].HotSpots.iCount = 4;
    g().KeyPadProps[1].strMHSFile = "old.mhs";
    g().KeyPadProps[1].lTextColor = 77;
    EXPECT_TRUE(g().gdicHotSpotIDs.Exists("1:1"));
    int16_t k = 1;
    // The argument below is the record number; the slot, which the key 1:1 begins with, is set
    // here.
    g().giCurrControlIndex = slot;
    H(slot).DeleteArraySlot(k);
    EXPECT_FALSE(g().gdicHotSpotIDs.Exists("1:1"));
    // The element is unloaded while the slot still holds its pointer; clearing the slot first
    // would lose it. Both steps come before Place, which can then use the slot again.
    g().doc.Unload(g().ControlArray[1].ctlCanvas);
    g().ControlArray[1] = ControlSlot{};
    const int16_t again = Place("keypad", 10, 100, 50, 50);
    // Getting record 1 again is what gives the checks below their meaning: its old fields must
    // have been cleared on reuse.
    EXPECT_EQ(K(again), 1);
    EXPECT_EQ(g().KeyPadProps[1].HotSpots.iCount, 0);
    EXPECT_EQ(g().KeyPadProps[1].strMHSFile, "");
    EXPECT_EQ(g().KeyPadProps[1].lTextColor, 0);
}

} // namespace
