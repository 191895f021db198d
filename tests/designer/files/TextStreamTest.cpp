// CTextStream: exact bytes written, reading, and its self-reported errors.
#include "FilesTestSupport.h"

#include "designer/files/CTextStream.h"

using namespace pw;
using namespace pwtest;

namespace {

// Runs CTextStream against files in dir and checks the bytes on disk, the text read back and the
// error boxes shown. Mode 2 opens for writing and mode 1 for reading. What a stream does hangs on
// its file number: while it is -1 calls are silent, but a stream that holds a number without an
// open file reports its writes. Tests that expect a report queue the answer first, because the
// report asks its question during the failing call.
class TextStreamTest : public FilesTest {};

TEST_F(TextStreamTest, WritesLinesWithCrLfInWindows1252) {
    const QString path = dir + "/out.txt";
    {
        CTextStream ts;
        EXPECT_EQ(ts.FileNumber(), -1);
        const int16_t n = ts.FileOpen(path, 2);
        EXPECT_GT(n, 0);
        ts.WriteLine(QStringLiteral("TermType=JQ440"));
        ts.WriteLine(QString());                       // CR LF alone
        ts.CWrite(QString());                          // nothing
        // CWrite adds no line end, so this text, the euro sign and the "!" make one line, closed
        // by the CR LF of the last WriteLine.
        ts.CWrite(QStringLiteral("caf\u00e9"));        // 63 61 66 E9
        // The euro sign tells Windows-1252 from Latin-1, which has no code for it.
        ts.CWrite(QStringLiteral("\u20ac"));           // euro sign: 80
        ts.WriteLine(QStringLiteral("!"));
        ts.FileClose();
        EXPECT_EQ(ts.FileNumber(), -1);
        ts.FileClose();  // a second close does nothing
        ts.WriteLine(QStringLiteral("after close"));  // nothing, no report
    }
    EXPECT_EQ(readFile(path), hex("54 65 72 6D 54 79 70 65 3D 4A 51 34 34 30 0D 0A"
                                  "0D 0A"
                                  "63 61 66 E9 80 21 0D 0A"));
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(TextStreamTest, OpeningForWritingEmptiesAnExistingFile) {
    const QString path = dir + "/old.txt";
    writeFile(path, "old contents\r\n");
    CTextStream ts;
    ts.FileOpen(path, 2);
    // Nothing is written between open and close, so the empty file is the work of the open alone.
    ts.FileClose();
    EXPECT_EQ(readFile(path), QByteArray());
}

TEST_F(TextStreamTest, DestroyingAnOpenStreamKeepsWhatWasWritten) {
    const QString path = dir + "/kept.txt";
    {
        CTextStream ts;
        ts.FileOpen(path, 2);
        // There is no FileClose here: the end of the block destroys the stream, and that must
        // happen before the file is read back.
        ts.WriteLine(QStringLiteral("one"));
    }
    EXPECT_EQ(readFile(path), QByteArray("one\r\n"));
}

TEST_F(TextStreamTest, ReadsLinesAndGivesEmptyTextPastTheEnd) {
    const QString path = dir + "/in.txt";
    writeFile(path, hex("61 0D 0A 0D 0A E9 0A 6C 61 73 74"));  // a, "", é (LF only), last (no line end)
    CTextStream ts;
    ts.FileOpen(path, 1);
    EXPECT_EQ(ts.ReadLine(), QStringLiteral("a"));
    EXPECT_EQ(ts.ReadLine(), QString());
    EXPECT_EQ(ts.ReadLine(), QStringLiteral("\u00e9"));
    EXPECT_EQ(ts.ReadLine(), QStringLiteral("last"));
    // The end of the file gives the same empty text as the blank second line, so a caller can't
    // tell the two apart by the result.
    EXPECT_EQ(ts.ReadLine(), QString());
    ts.FileClose();
    EXPECT_EQ(ts.ReadLine(), QString());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(TextStreamTest, NeverOpenedStreamDoesNothing) {
    CTextStream ts;
    ts.WriteLine(QStringLiteral("x"));
    ts.CWrite(QStringLiteral("x"));
    ts.FileClose();
    EXPECT_EQ(ts.ReadLine(), QString());
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(TextStreamTest, EachOpenStreamHasItsOwnNumber) {
    CTextStream a, b;
    const int16_t na = a.FileOpen(dir + "/a.txt", 2);
    const int16_t nb = b.FileOpen(dir + "/b.txt", 2);
    EXPECT_NE(na, nb);
    a.FileClose();
    CTextStream c;
    // b is still open here, so its number stays taken and only a's can be handed out again.
    EXPECT_EQ(c.FileOpen(dir + "/c.txt", 2), na);  // a's number is free again
}

TEST_F(TextStreamTest, AFailedOpenIsReportedAndSoIsEveryLaterWrite) {
    CTextStream ts;
    // Each report asks whether to go on; yes keeps the test running.
    for (int i = 0; i < 3; ++i) messages().queueAnswer(platform::vbYes);
    EXPECT_EQ(ts.FileOpen(dir + "/no/such/folder/x.txt", 2), 0);
    // The failed open returns 0, yet the stream keeps a number. That is why the writes below are
    // reported instead of being ignored as on a closed stream.
    EXPECT_NE(ts.FileNumber(), -1);
    ts.WriteLine(QStringLiteral("one"));
    ts.WriteLine(QStringLiteral("two"));
    ASSERT_EQ(messages().shown().size(), 3u);
    EXPECT_TRUE(messages().shown()[0].text.contains("CTextStream.FileOpen(strFileName="));
    EXPECT_TRUE(messages().shown()[1].text.contains("CTextStream.WriteLine(iFileNum=1,  strBuffer='one')"));
    EXPECT_TRUE(messages().shown()[2].text.contains("strBuffer='two'"));
    // Closing gives the number up, so the third write is silent again and needs no fourth answer.
    ts.FileClose();
    EXPECT_EQ(ts.FileNumber(), -1);
    ts.WriteLine(QStringLiteral("three"));
    EXPECT_EQ(messages().shown().size(), 3u);
}

TEST_F(TextStreamTest, OtherModesOpenNothingButKeepTheNumber) {
    CTextStream ts;
    // Mode 3 neither reads nor writes a file, but the result is still positive, so a caller can't
    // take it as proof that a file is open.
    const int16_t n = ts.FileOpen(dir + "/none.txt", 3);
    EXPECT_GT(n, 0);
    EXPECT_EQ(ts.FileNumber(), n);
    EXPECT_FALSE(QFileInfo::exists(dir + "/none.txt"));
    messages().queueAnswer(platform::vbYes);
    ts.WriteLine(QStringLiteral("x"));
    EXPECT_EQ(messages().shown().size(), 1u);
}

TEST_F(TextStreamTest, ReadingAMissingFileIsReported) {
    CTextStream ts;
    messages().queueAnswer(platform::vbYes);
    EXPECT_EQ(ts.FileOpen(dir + "/missing.txt", 1), 0);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(ts.ReadLine(), QString());
}

} // namespace
