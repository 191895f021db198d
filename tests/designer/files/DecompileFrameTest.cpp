// The compiled-form frame as the decompile command reads it: the terminal
// model chosen from the controls' extent, corrupt files, small helpers.
#include "DecompileTestSupport.h"

#include "designer/shared/HuntERR31.h"
#include "designer/files/modFrmFile.h"

namespace pwtest {
namespace {

using pw::DecompileFormBytes;

// The caption goes in raw, so a caller must pass exactly 65 bytes or the later fields shift. That
// also lets a test pass a field with no NUL in it. A whole label record is 94 bytes.
QByteArray LabelRecord(const QByteArray& caption65, int fontIndex = 0) {
    return Bytes().head(1, 1, 0, 0, 10, 10).i16(fontIndex).i16(10).u8(0).i16(1).raw(caption65).u8(0).u8(0).u8(0)
        .i32(0).i32(0).bytes();
}
// Pads with NULs to the fixed 65 bytes; a caption of at most 64 bytes keeps its terminator.
QByteArray Label(const QByteArray& caption = "L") { return LabelRecord(caption + QByteArray(65 - caption.size(), '\0')); }

// The smallest screen of the terminal type table that holds the extent:
// JQ440 320x234, JQ420 320x240, JQ610 480x272, JQ620 800x480 (and anything
// larger).
TEST(DecompileModel, SmallestScreenThatHoldsTheExtent) {
    // The limits are inclusive and either dimension can force a larger model: 320 x 234 stays
    // JQ440, 320 x 235 moves to JQ420, and 321 x 0 passes over both 320-wide screens. Negative
    // extents take the smallest model.
    struct Case { int x, y; const char* model; } cases[] = {
        {0, 0, "JQ440"},     {319, 233, "JQ440"}, {320, 234, "JQ440"}, {-10, -10, "JQ440"},
        {320, 235, "JQ420"}, {319, 239, "JQ420"}, {320, 239, "JQ420"}, {320, 240, "JQ420"},
        {100, 241, "JQ610"}, {321, 0, "JQ610"},   {480, 272, "JQ610"},
        {481, 0, "JQ620"},   {0, 273, "JQ620"},   {800, 480, "JQ620"}, {801, 481, "JQ620"}, {65534, 65534, "JQ620"}};
    for (const Case& c : cases)
        EXPECT_EQ(pw::ChooseTermTypeForExtent(c.x, c.y), QString::fromLatin1(c.model)) << c.x << " x " << c.y;
}

TEST_F(DecompileTest, ModelOfAFormFollowsItsControlsAndLinesCountToTheirEndPoint) {
    // A line from (400,10) back to (10,10): its end point is its right edge,
    // so the extent stays 400 wide... and a box at (0,0,320,240) makes 320 x 240.
    const QByteArray line = Bytes().head(4, 1, 400, 10, 10, 10).i16(0).i16(1).i32(0).bytes();
    const QByteArray box = Bytes().head(5, 2, 0, 0, 320, 240).i16(0).i16(1).i32(0).bytes();
    pw::DecompiledForm f = DecompileFormBytes(FrmOf({line}), QStringLiteral("F"), sandboxRoot());
    // For a line the second pair of numbers is a point, not a size: the edge is 10, neither 400 +
    // 10 = 410 nor the start at 400.
    EXPECT_EQ(f.maxX, 10);
    EXPECT_EQ(f.scrLines[0], QStringLiteral("TermType=JQ440"));
    f = DecompileFormBytes(FrmOf({box}), QStringLiteral("F"), sandboxRoot());
    // A box stores width and height, so its edges are 0 + 320 and 0 + 240; 240 exceeds the 234
    // rows of JQ440.
    EXPECT_EQ(f.scrLines[0], QStringLiteral("TermType=JQ420"));
    // Edges past the 16-bit range are summed without overflow.
    const QByteArray far = Bytes().head(5, 3, 32767, 32767, 32767, 32767).i16(0).i16(1).i32(0).bytes();
    f = DecompileFormBytes(FrmOf({far}), QStringLiteral("F"), sandboxRoot());
    // 32767 + 32767 = 65534. Held in 16 bits the sum would wrap to -2 and pick the smallest screen
    // instead of the largest.
    EXPECT_EQ(f.maxX, 65534);
    EXPECT_EQ(f.scrLines[0], QStringLiteral("TermType=JQ620"));
}

TEST_F(DecompileTest, FormWithoutControlsIsFourHeaderLines) {
    const pw::DecompiledForm f = DecompileFormBytes(FrmOf({}, false), QStringLiteral("F"), sandboxRoot());
    EXPECT_EQ(f.scrLines, QStringList({QStringLiteral("TermType=JQ440"), QStringLiteral("BackgroundType=1"),
                                       QStringLiteral("BackgroundValue=16777215"), QStringLiteral("NumControls=0")}));
}

// Every fault of a compiled form ends its reading with an error that names it.
TEST_F(DecompileTest, CorruptFormsGiveAClearError) {
    // 1 + 32 + 2 = 35 bytes. The count is set independently of the records that follow, so a case
    // can promise more records than it supplies.
    auto header = [](int count) {
        return Bytes().u8(1).raw(QByteArray("x").leftJustified(32, ' ')).i16(count).bytes();
    };
    // The record stops right after its hotspot count, with no hotspot data behind it. A count of
    // 128 must be refused for its value, a count of 2 for running out of bytes.
    auto keypadWithCount = [](int count) {
        Bytes b;
        b.head(0, 1, 0, 0, 10, 10).i16(0).i16(10).u8(0).i16(1).i16(0).i16(3).i16(0).i16(0).i16(0).i16(0)
            .str("", 65).str("", 65).str("kp.png", 33).i32(0).i32(0).str("p.png", 33).i16(count);
        return b.bytes();
    };
    // The form source is text lines whose fields are split by character 28 (hex 1C), so a line end
    // or that character inside a name or caption would break one record into several lines or
    // fields.
    QByteArray crCaption = QByteArray("A\rB");
    QByteArray noNul(65, 'A');
    QByteArray bigFile(int(pw::kMaxFrmFileSize) + 1, '\0');
    QByteArray lfBackground = Bytes().u8(1).raw(QByteArray("a\nb").leftJustified(32, ' ')).i16(0).raw(kTrailer).bytes();
    const QByteArray label = Label();
    // Each text in says is a fragment of the expected error. Some faults only surface later: a
    // label cut to 93 bytes takes the next record's type byte as its 94th, the next read starts
    // one byte late, sees the control number 1 as another label type, and runs one byte into the
    // trailer. The 20 zero bytes after the cut label keep that file above the 47 bytes of header
    // plus trailer, so it fails in the record and not as too short.
    struct Case { const char* name; QByteArray bytes; const char* says; } cases[] = {
        {"too short", FrmOf({}, false).left(46), "too short"},
        {"count above 101", header(102) + kTrailer, "control count 102"},
        {"negative count", header(-1) + kTrailer, "control count -1"},
        {"record cut short", header(1) + label.left(20) + QByteArray(20, '\0'), "ends inside control record 1 (label)"},
        {"unknown type byte", FrmOf({QByteArray(1, char(11)) + QByteArray(40, '\0')}), "unknown type byte 11"},
        {"caption without NUL", FrmOf({LabelRecord(noNul)}), "caption of control record 1 (label) has no terminating NUL"},
        {"line end in a caption", FrmOf({Label(crCaption)}), "line end or a field separator"},
        {"separator in a file name",
         FrmOf({Bytes().head(3, 1, 0, 0, 1, 1).i16(0).i16(0).i16(1).u8(0).str("a\x1C" "b", 33).bytes()}),
         "image file of control record 1 (image) holds a line end or a field separator"},
        {"line end in the background name", lfBackground, "background name"},
        {"negative font index", FrmOf({LabelRecord(QByteArray(65, '\0'), -2)}), "font index of -2"},
        {"no trailer", header(1) + label, "trailer"},
        {"bytes after the trailer", FrmOf({label}) + "x", "trailer"},
        {"record one byte short", header(2) + label.left(93) + label + kTrailer, "trailer"},
        {"damaged block", header(1) + label + Bytes().i16(1).u8(9).bytes() + kTrailer, "trailer"},
        {"128 hotspots", FrmOf({keypadWithCount(128)}), "128 hotspots"},
        {"hotspot table cut short", FrmOf({keypadWithCount(2)}, false), "ends inside control record 1 (keypad)"},
        {"larger than any form", bigFile, "larger than any compiled form"},
    };
    for (const Case& c : cases) {
        log_.clear();
        try {
            DecompileFormBytes(c.bytes, QStringLiteral("F"), sandboxRoot());
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const pw::VbError& e) {
            EXPECT_TRUE(e.err().description.contains(QString::fromLatin1(c.says)))
                << c.name << ": " << e.err().description.toStdString();
        }
    }
}

TEST_F(DecompileTest, UnknownTypeByteIsLoggedInRed) {
    EXPECT_THROW(DecompileFormBytes(FrmOf({QByteArray(1, char(13 + 1 + 1)) + QByteArray(40, '\0')}), QStringLiteral("F"),
                                    sandboxRoot()),
                 pw::VbError);
    // The log entry has to be written before the throw, since no form comes back to carry it.
    EXPECT_TRUE(log_.contains(QStringLiteral("B:R:Unknown control type: 15")));
}

TEST(DecompileHelpers, NullTerminatedFields) {
    // The explicit length keeps the bytes after the inner NUL; without it the array would end at
    // "abc" and the test would prove nothing.
    EXPECT_EQ(pw::NullTermBytesToString(QByteArray("abc\0def", 7)), QStringLiteral("abc"));
    EXPECT_EQ(pw::NullTermBytesToString(QByteArray("\0abc", 4)), QString());
    // No NUL: all characters but the last.
    EXPECT_EQ(pw::NullTermBytesToString(QByteArray(33, 'x')), QString(32, QLatin1Char('x')));
    // E9 alone is é in the single-byte Windows code page but is not valid UTF-8, so this pins the
    // decoding.
    EXPECT_EQ(pw::NullTermBytesToString(QByteArray::fromHex("E90000")), QString::fromUtf8("é"));
    // An empty field has no last character to drop, so the rule for a missing NUL must not be
    // applied to it.
    EXPECT_EQ(pw::NullTermBytesToString(QByteArray()), QString());
}

TEST(DecompileHelpers, FormFileNames) {
    // The message list is shared between tests, and the counts below need it empty.
    resetMessages();
    // An empty name is refused silently; only a name with the wrong extension shows a message.
    EXPECT_FALSE(pw::bValidFRMFileName(QString()));
    EXPECT_TRUE(pw::bValidFRMFileName(QStringLiteral("/a/MAIN.FRM")));
    EXPECT_TRUE(pw::bValidFRMFileName(QStringLiteral("main.frm")));
    EXPECT_TRUE(pw::bValidFRMFileName(QStringLiteral("x.fRm")));
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_FALSE(pw::bValidFRMFileName(QStringLiteral("/a/MAIN.SCR")));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, QStringLiteral("Filename [/a/MAIN.SCR] is invalid!"));
    EXPECT_EQ(messages().shown()[0].flags, platform::vbExclamation);
    EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Panelwright - (DESIGNER)"));
}

TEST(DecompileHelpers, TermTypeReplacesTheFirstLine) {
    QStringList lines{QStringLiteral("TermType=JQ430"), QStringLiteral("BackgroundType=1")};
    // Edits the list in place and leaves the lines after the first alone.
    pw::SetSCRTermType(lines, QStringLiteral("JQ620"));
    EXPECT_EQ(lines, QStringList({QStringLiteral("TermType=JQ620"), QStringLiteral("BackgroundType=1")}));
}

} // namespace
} // namespace pwtest

namespace pwtest {
namespace {

// A frame made by the generation's own frame writers (header, font block,
// callback block, trailer) around two records reads back.
TEST_F(DecompileTest, FramesOfTheGenerationReadBack) {
    const QByteArray label = Bytes().head(1, 1, 0, 0, 10, 10).i16(0).i16(10).u8(0).i16(1).str("L", 65).u8(0).u8(0)
                                 .u8(0).i32(0).i32(0).bytes();
    const QByteArray box = Bytes().head(5, 2, 0, 20, 10, 10).i16(0).i16(1).i32(0).bytes();
    // The writers fill a fixed-size zeroed buffer. Only the part up to the returned or advanced
    // position goes into the frame, because leftover zeros would stand where the trailer is
    // expected.
    QByteArray fonts(pw::kFrmBlockBufferSize, '\0');
    int16_t pos = pw::AppendFontRecord(fonts, 1, QStringLiteral("VeraMono"), 0);
    QByteArray callbacks(pw::kFrmBlockBufferSize, '\0');
    int16_t cbPos = 0, result = 0;
    pw::AppendCallbackRecord(callbacks, 1, QStringLiteral("MAIN_BTN_1_OnClick"), cbPos, 1, result);
    QByteArray trailer(12, '\0');
    pw::SetFormTrailerSignature(trailer);
    // The order is fixed: header, records, font block, callback block, trailer. The record count
    // given to the header must match the records appended.
    const QByteArray frm = pw::BuildFrmHeader(2, QStringLiteral("C:\\pics\\back.png"), 2) + label + box +
                           fonts.left(pos) + callbacks.left(cbPos) + trailer;
    const pw::DecompiledForm f = pw::DecompileFormBytes(frm, QStringLiteral("MAIN"), sandboxRoot());
    // Four header lines plus one line for each of the two controls.
    ASSERT_EQ(f.scrLines.size(), 6);
    EXPECT_EQ(f.scrLines[1], QStringLiteral("BackgroundType=2"));
    // The header was given a full Windows path; only the file name comes back.
    EXPECT_EQ(f.scrLines[2], QStringLiteral("BackgroundValue=back.png"));
    EXPECT_EQ(f.scrLines[3], QStringLiteral("NumControls=2"));
    // The fields start with number, name, type, left, top, width and height. The box is control 2
    // yet is named BOX_1, so the suffix is not the control number.
    EXPECT_EQ(f.scrLines[5], Line("2|BOX_1|5|0|20|10|10|0|True|0"));
}

} // namespace
} // namespace pwtest
