// The keypad hotspot file reader.
#include "designer/core/DesignerTables.h"
#include "designer/core/modMediaFiles.h"
#include "designer/core/MhsFile.h"
#include "designer/core/modSettings.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace pw;

namespace {

// Checks the reading of keypad hotspot files from text to the designer's global state. Each test
// writes its own file bytes into a fresh application folder and runs LoadMHSInfo on keypad record
// 1. It then looks at that record's hotspot tables, the size of control 5, the messages shown, the
// error count and the captured log lines. All of this except the log lines lives outside the
// fixture, so SetUp resets it before it prepares the record.
class MhsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        pwtest::resetMessages();
        logLines.clear();
        // Keeps only bold lines in colour 255, so logLines leaves out ordinary progress output.
        // The lambda holds the fixture's this pointer, which is why TearDown must take the sink
        // away before the fixture is destroyed.
        SetProgressSink([this](const QString& line, bool bold, int32_t color) {
            if (bold && color == 255) logLines.append(line);
        });
        dir = pwtest::freshDir(QStringLiteral("mhs"));
        // Names in the file are files of the application folder.
        g().gApp.strAppFile = dir + QStringLiteral("/KP.APP");
        pwtest::writeFile(dir + "/kp.png", "png");
        pwtest::writeFile(dir + "/kp_p.png", "png");
        g().KeyPadProps.TakeFreeRecord();
        // Ties record 1 to control 5. The size 11 x 12 differs from every Position used here, so
        // finding it unchanged proves that no Position line was applied.
        g().KeyPadProps[1].iControlIndex = 5;
        g().KeyPadProps[1].bInUse = -1;
        g().ControlArray[5].iWidth = 11;
        g().ControlArray[5].iHeight = 12;
    }
    void TearDown() override { SetProgressSink(nullptr); }
    QStringList logLines;
    TKeyPadProps& rec() { return g().KeyPadProps[1]; }
    // Passes the bare file name; the folder comes from strAppFile, set in SetUp. Nothing is reset
    // between calls, so a second load in one test meets the state the first one left.
    void load(const QByteArray& text, const QString& name = "pad.mhs") {
        pwtest::writeFile(dir + "/" + name, text);
        QString n = name;
        int16_t k = 1;
        LoadMHSInfo(n, k);
    }
    QString dir;
};

// Stops before NumHotSpots so that each test can append its own count and records.
const QByteArray kHead =
    ";\r\n; Multi-HotSpot (MHS) file\r\n;\r\n"
    "ImageFile=kp.png\r\nPressedImageFile=kp_p.png\r\n"
    ";Position=Left,Top,Width,Height\r\n"
    "Position=10,20,240,120\r\n";

// Six fields make a basic record of kind 0, stored from index 1. The text after the semicolon is
// no part of the value: "049 ; 1" gives RetVal 49. Of Position=10,20,240,120 the last two numbers
// become the control's width and height.
TEST_F(MhsFileTest, ShortRecordsFillTheBasicTableAndTheSlotSize) {
    load(kHead +
         "NumHotSpots=3\r\n"
         ";HotSpot record format: HotSpot#,X1,Y1,X2,Y2,RetVal\r\n"
         "01,10,20,30,40,049 ; 1\r\n"
         "; a comment between records is not counted\r\n"
         "02,31,20,50,40,050 ; 2\r\n"
         "03,51,20,70,40,255\r\n");
    EXPECT_EQ(rec().strImageFile, "kp.png");
    EXPECT_EQ(rec().strPressedImageFile, "kp_p.png");
    EXPECT_EQ(g().ControlArray[5].iWidth, 240);
    EXPECT_EQ(g().ControlArray[5].iHeight, 120);
    ASSERT_EQ(rec().HotSpots.iCount, 3);
    const THotSpot& e1 = rec().HotSpots.Entries[1];
    EXPECT_EQ(e1.X1, 10);
    EXPECT_EQ(e1.Y1, 20);
    EXPECT_EQ(e1.X2, 30);
    EXPECT_EQ(e1.Y2, 40);
    EXPECT_EQ(e1.RetVal, 49);
    EXPECT_EQ(e1.Kind, 0);
    EXPECT_EQ(rec().HotSpots.Entries[2].X1, 31);
    EXPECT_EQ(rec().HotSpots.Entries[3].RetVal, 255);
    EXPECT_EQ(rec().ExtHotSpots.iCount, 0);
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(MhsFileTest, TenFieldRecordsFillTheExtendedTableAndKeepTheBasicCount) {
    // A count that the file does not contain, so a write to the basic table's count would show.
    rec().HotSpots.iCount = 4;
    load(kHead +
         "NumHotSpots=2\r\n"
         "01,000,000,030,030,097,065,a,A,0 ; a,A\r\n"
         "02,030,000,060,030,008,008,\xC3\xA9,\xC3\x89,3\r\n");
    EXPECT_EQ(rec().HotSpots.iCount, 4);
    ASSERT_EQ(rec().ExtHotSpots.iCount, 2);
    const TExtHotSpot& e1 = rec().ExtHotSpots.Entries[1];
    EXPECT_EQ(e1.X2, 30);
    EXPECT_EQ(e1.RetVal, 97);
    EXPECT_EQ(e1.Kind, 2);
    EXPECT_EQ(e1.ShiftedRetVal, 65);
    EXPECT_EQ(e1.UTF8String, "a");
    EXPECT_EQ(e1.ShiftUTF8String, "A");
    EXPECT_EQ(e1.Modifier, 0);
    const TExtHotSpot& e2 = rec().ExtHotSpots.Entries[2];
    // UTF-8 bytes are kept one character per byte.
    EXPECT_EQ(e2.UTF8String, QString::fromLatin1("\xC3\xA9"));
    EXPECT_EQ(e2.ShiftUTF8String, QString::fromLatin1("\xC3\x89"));
    EXPECT_EQ(e2.Modifier, 3);
}

// These options are read although their lines start with a semicolon. The lower-case key comes
// last and still does not replace kp_one.png. The texts belong to no record, so a file without the
// options has to empty them, or the previous keypad's pictures would remain.
TEST_F(MhsFileTest, OptionCommentsSetTheDesignerWideTextsAndALaterFileClearsThem) {
    load("ImageFile=kp.png\r\nPressedImageFile=kp_p.png\r\n"
         ";ImageFileAfterOnePress=kp_one.png\r\n"
         ";PressedImageFileAfterOnePress=kp_one_p.png\r\n"
         ";imagefileafteronepress=ignored.png\r\n"
         "Position=0,0,100,50\r\nNumHotSpots=0\r\n");
    EXPECT_EQ(gstrImageFileAfterOnePress(), "kp_one.png");
    EXPECT_EQ(gstrPressedImageFileAfterOnePress(), "kp_one_p.png");
    load(kHead + "NumHotSpots=0\r\n", "other.mhs");
    EXPECT_EQ(gstrImageFileAfterOnePress(), "");
    EXPECT_EQ(gstrPressedImageFileAfterOnePress(), "");
}

// With an announced count of 0 the record line that follows is not read, and the counts 2 and 3
// set beforehand stay.
TEST_F(MhsFileTest, ZeroHotSpotsLeavesBothCountsUnchanged) {
    rec().HotSpots.iCount = 2;
    rec().ExtHotSpots.iCount = 3;
    load(kHead + "NumHotSpots=0\r\n01,1,2,3,4,5\r\n");
    EXPECT_EQ(rec().HotSpots.iCount, 2);
    EXPECT_EQ(rec().ExtHotSpots.iCount, 3);
}

TEST_F(MhsFileTest, BadFieldsAreSkippedOneByOne) {
    // The presets 77 and 99 reveal a skipped field: "wide" leaves the width at 77 while 60 still
    // reaches the height, and "abc" leaves Y1 at 99 while X2 still becomes 30. The short second
    // record counts too, with its Y1 of 2 stored.
    g().ControlArray[5].iWidth = 77;
    rec().HotSpots.Entries[1].Y1 = 99;
    load("ImageFile=kp.png\r\nPressedImageFile=kp_p.png\r\n"
         "Position=0,0,wide,60\r\n"
         "NumHotSpots=2\r\n"
         "01,10,abc,30,40,300\r\n"  // Y1 and RetVal do not convert
         "02,1,2\r\n");             // too few fields
    EXPECT_EQ(g().ControlArray[5].iWidth, 77);
    EXPECT_EQ(g().ControlArray[5].iHeight, 60);
    ASSERT_EQ(rec().HotSpots.iCount, 2);
    EXPECT_EQ(rec().HotSpots.Entries[1].X1, 10);
    EXPECT_EQ(rec().HotSpots.Entries[1].Y1, 99);
    EXPECT_EQ(rec().HotSpots.Entries[1].X2, 30);
    EXPECT_EQ(rec().HotSpots.Entries[1].RetVal, 0);
    EXPECT_EQ(rec().HotSpots.Entries[2].Y1, 2);
}

TEST_F(MhsFileTest, FewerRecordsThanAnnouncedAndMoreThanTheTableHolds) {
    // Five records are announced but two exist, and the count follows those actually read.
    load(kHead + "NumHotSpots=5\r\n01,1,2,3,4,5\r\n02,6,7,8,9,10\r\n");
    EXPECT_EQ(rec().HotSpots.iCount, 2);

    // The opposite case: 200 records are announced and present, but the count stops at the table's
    // limit.
    QByteArray many = kHead + "NumHotSpots=200\r\n";
    for (int i = 1; i <= 200; ++i) many += QByteArray::number(i) + ",1,2,3,4," + QByteArray::number(i % 256) + "\r\n";
    load(many, "many.mhs");
    EXPECT_EQ(rec().HotSpots.iCount, kMaxKeyPadHotSpots);
    EXPECT_EQ(rec().HotSpots.Entries[127].RetVal, 127);
}

TEST_F(MhsFileTest, MissingFilesAreReportedAndStopTheReading) {
    struct Case { QByteArray text; QString expected; QString image; } cases[] = {
        {"ImageFile=none.png\r\nPressedImageFile=kp_p.png\r\nPosition=0,0,1,1\r\nNumHotSpots=0\r\n",
         "ERROR: KeyPad image file [none.png] does not exist!", "none.png"},
        {"ImageFile=kp.png\r\nPressedImageFile=gone.png\r\nPosition=0,0,1,1\r\nNumHotSpots=0\r\n",
         "ERROR: KeyPad image file [gone.png] does not exist!", "kp.png"},
    };
    g().glProcessingMode = 3;
    for (const Case& c : cases) {
        pwtest::resetMessages();
        load(c.text);
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, c.expected);
        EXPECT_EQ(pwtest::messages().shown()[0].title, "Panelwright - (DESIGNER)");
        EXPECT_EQ(pwtest::messages().shown()[0].flags, platform::vbExclamation);
        EXPECT_EQ(rec().strImageFile, c.image);  // named in the record before the test
        // The old width shows that reading ended before the Position line.
        EXPECT_EQ(g().ControlArray[5].iWidth, 11);
    }
    // One error per failed load; resetMessages does not clear this count, so the missing file
    // below brings it to 3.
    EXPECT_EQ(g().giGenerateErrorCount, 2);

    pwtest::resetMessages();
    // Calls LoadMHSInfo directly because load() would create the file first.
    QString missing = "nothere.mhs";
    int16_t k = 1;
    LoadMHSInfo(missing, k);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "ERROR: MHS file nothere.mhs does not exist!");
    ASSERT_FALSE(logLines.isEmpty());
    // Compares only the end, since the log line carries other text before the message.
    EXPECT_TRUE(logLines.last().endsWith(" ERROR: MHS file nothere.mhs does not exist!"));
    EXPECT_EQ(g().giGenerateErrorCount, 3);
}

} // namespace
