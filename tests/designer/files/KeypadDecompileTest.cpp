// Keypad records back into source lines and keypad hotspot files (.MHS).
#include "DecompileTestSupport.h"

#include "designer/files/modKeypadDecompile.h"
#include "platform/WinCodec.h"

#include <QImage>

namespace pwtest {
namespace {

using pw::DecompiledForm;
using pw::DecompileFormBytes;

// A keypad record up to offset 200: entry box (10,10,100,20), font 0/10/0,
// option 0x4053 (= 16467), minimum 0, the type, callback 0, hotspot 34,
// keypad at (20,40), display "____", format "NNNN", image, colour 0, reserved.
Bytes KeypadHead(int type, const QByteArray& image) {
    Bytes b;
    b.head(0, 99, 10, 10, 100, 20).i16(0).i16(10).u8(0).i16(0x4053).i16(0).i16(type).i16(0).i16(34).i16(20).i16(40)
        .str("____", 65).str("NNNN", 65).str(image, 33).i32(0).i32(0);
    return b;
}

class KeypadDecompileTest : public DecompileTest {
protected:
    void SetUp() override {
        DecompileTest::SetUp();
        dir_ = freshDir(QStringLiteral("keypad"));
        // The keypad picture in the folder of the compiled forms: 60 x 80.
        QImage img(60, 80, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(dir_ + QStringLiteral("/kp.png")));
    }
    QString dir_;
};

TEST_F(KeypadDecompileTest, CustomKeypadWithBasicHotspots) {
    // Two basic entries (10 bytes: X1 Y1 X2 Y2, return value, kind). The
    // first entry's kind 0 decides the layout; the second's kind 2 does not.
    Bytes b = KeypadHead(3, "kp.png");
    b.str("kpp.png", 33).i16(2);
    b.i16(0).i16(0).i16(10).i16(10).u8(49).u8(0);
    b.i16(10).i16(0).i16(20).i16(10).u8(13).u8(2);
    ASSERT_EQ(b.size(), 236 + 2 * 10);
    const DecompiledForm f = DecompileFormBytes(FrmOf({b.bytes()}), QStringLiteral("PAD"), dir_);
    ASSERT_EQ(f.scrLines.size(), 5);
    EXPECT_EQ(f.scrLines[4], Line("1|KBD_1|8|20|40|0|0|PAD_KBD_1.MHS|Vera|10|False|False|False|16467|0|3|KBD_1_cbfunc|1|34|"
                                  "____|NNNN|True|True|10|10|100|20|0"));
    ASSERT_EQ(f.mhsFiles.size(), 1u);
    EXPECT_EQ(f.mhsFiles[0].fileName, QStringLiteral("PAD_KBD_1.MHS"));
    const QStringList want = {
        QStringLiteral(";"), QStringLiteral("; Multi-HotSpot (MHS) file"), QStringLiteral(";"),
        QStringLiteral("ImageFile=kp.png"), QStringLiteral("PressedImageFile=kpp.png"),
        QStringLiteral(";Position=Left,Top,Width,Height"),
        QStringLiteral("Position=20,40,60,80"),   // keypad left and top, the picture's size
        QStringLiteral("NumHotSpots=2"), QStringLiteral(";HotSpot record format: HotSpot#,X1,Y1,X2,Y2,RetVal"),
        QStringLiteral("01,000,000,010,010,049 ; 1"),
        // ENTER (13) would end the line: no character after " ; ".
        QStringLiteral("02,010,000,020,010,013 ; "),
    };
    EXPECT_EQ(f.mhsFiles[0].lines, want);
    EXPECT_TRUE(log_.contains(QStringLiteral("KeyPad - shNumHotSpots = 2")));
    EXPECT_TRUE(log_.contains(QStringLiteral("Touch_Spot MHS table: HotSpot#,X1,Y1,X2,Y2,RetVal")));
    EXPECT_TRUE(log_.contains(QStringLiteral("01,000,000,010,010,049 ; 1")));
}

TEST_F(KeypadDecompileTest, CustomKeypadWithExtendedHotspots) {
    // Three extended entries (46 bytes): X1 Y1 X2 Y2, return value, kind 2,
    // shifted value, two 17-byte texts, modifier.
    Bytes b = KeypadHead(3, "kp.png");
    b.str("kpp.png", 33).i16(3);
    b.i16(0).i16(0).i16(10).i16(10).u8(65).u8(2).u8(97).str("A", 17).str("a", 17).u8(0);
    b.i16(10).i16(0).i16(20).i16(10).u8(66).u8(2).u8(98).str("B", 17).str("b", 17).u8(3);
    b.i16(-5).i16(0).i16(30).i16(10).u8(200).u8(2).u8(201).str(QByteArray::fromHex("E282AC"), 17).str("", 17).u8(255);
    ASSERT_EQ(b.size(), 236 + 3 * 46);
    const DecompiledForm f = DecompileFormBytes(FrmOf({b.bytes()}), QStringLiteral("PAD"), dir_);
    ASSERT_EQ(f.mhsFiles.size(), 1u);
    const QStringList& l = f.mhsFiles[0].lines;
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[7], QStringLiteral("NumHotSpots=3"));
    EXPECT_EQ(l[8], QStringLiteral(";HotSpot record format: HotSpot#,X1,Y1,X2,Y2,RetVal,ShiftedDecimalRetVal,"
                                   "UTF8String,ShiftUTF8String,Modifier"));
    EXPECT_EQ(l[9], QStringLiteral("01,000,000,010,010,065,097,A,a,0 ; A,a"));
    EXPECT_EQ(l[10], QStringLiteral("02,010,000,020,010,066,098,B,b,3 ; B,b"));
    // The UTF-8 bytes E2 82 AC stay as they are; 200 and 201 are È and É;
    // a negative X1 keeps its sign before three digits.
    EXPECT_EQ(platform::toWindows1252(l[11]), QByteArray("03,-005,000,030,010,200,201,\xE2\x82\xAC,,255 ; \xC8,\xC9"));
    EXPECT_TRUE(log_.contains(QStringLiteral(
        "Touch_Spot MHS table: HotSpot#,X1,Y1,X2,Y2,RetVal,ShiftRetval,UTF8String,ShiftUTF8String,Modifier")));
}

TEST_F(KeypadDecompileTest, CustomKeypadWithoutHotspotsOrPicture) {
    Bytes b = KeypadHead(3, "missing.png");
    b.str("kpp.png", 33).i16(0);
    const DecompiledForm f = DecompileFormBytes(FrmOf({b.bytes()}), QStringLiteral("PAD"), dir_);
    ASSERT_EQ(f.mhsFiles.size(), 1u);
    const QStringList& l = f.mhsFiles[0].lines;
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l[3], QStringLiteral("ImageFile=missing.png"));
    EXPECT_EQ(l[6], QStringLiteral("Position=20,40,0,0"));
    EXPECT_EQ(l[7], QStringLiteral("NumHotSpots=0"));
    EXPECT_EQ(l[8], QStringLiteral(";HotSpot record format: HotSpot#,X1,Y1,X2,Y2,RetVal"));
}

TEST_F(KeypadDecompileTest, NumericKeypadAsThirdRecordWritesNoHotspotFile) {
    const QByteArray box = Bytes().head(5, 1, 0, 0, 5, 5).i16(0).i16(1).i32(0).bytes();
    const DecompiledForm f =
        DecompileFormBytes(FrmOf({box, box, KeypadHead(2, "").bytes()}), QStringLiteral("PAD"), dir_);
    EXPECT_TRUE(f.mhsFiles.empty());
    EXPECT_TRUE(f.scrLines[6].startsWith(Line("3|KBD_3|8|20|40|0|0||Vera|")));
    // The entry box counts for the extent, not the keypad's picture.
    EXPECT_EQ(f.maxX, 110);
    EXPECT_EQ(f.maxY, 30);
}

TEST_F(KeypadDecompileTest, HotspotFileNamesCarryTheFormName) {
    EXPECT_EQ(pw::KeypadMhsFileName(QStringLiteral("MAIN"), 3), QStringLiteral("MAIN_KBD_3.MHS"));
    EXPECT_NE(pw::KeypadMhsFileName(QStringLiteral("MAIN"), 1), pw::KeypadMhsFileName(QStringLiteral("SUB"), 1));
}

TEST_F(KeypadDecompileTest, DigitsFormat) {
    struct Case { long long v; int digits; const char* text; } cases[] = {
        {0, 3, "000"}, {7, 2, "07"}, {49, 3, "049"}, {255, 3, "255"}, {1234, 3, "1234"}, {-5, 3, "-005"}};
    for (const Case& c : cases) EXPECT_EQ(pw::FormatDigits(c.v, c.digits), QString::fromLatin1(c.text));
}

TEST_F(KeypadDecompileTest, PicturesAreOnlyLookedUpInTheFormsFolder) {
    EXPECT_EQ(pw::KeypadImageSize(dir_, QStringLiteral("kp.png")), QSize(60, 80));
    EXPECT_EQ(pw::KeypadImageSize(dir_, QStringLiteral("KP.PNG")), QSize(60, 80));
    // A folder in the name is dropped: only kp.png of the forms' folder.
    EXPECT_EQ(pw::KeypadImageSize(dir_, QStringLiteral("../elsewhere/kp.png")), QSize(60, 80));
    EXPECT_EQ(pw::KeypadImageSize(dir_, QStringLiteral("..")), QSize(0, 0));
    EXPECT_EQ(pw::KeypadImageSize(dir_, QString()), QSize(0, 0));
}

} // namespace
} // namespace pwtest
