// Byte-record builders and text encodings of compiled forms.
#include "designer/core/DesignerTables.h"
#include "designer/core/RecordBuilders.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace pw;
using pwtest::hex;

namespace {

class RecordBuilders : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        ResetTraceState();
        pwtest::resetMessages();
    }
    QByteArray buf = QByteArray(4097, '\0');
};

TEST_F(RecordBuilders, IntegersAreLittleEndianAndReturnNextPosition) {
    EXPECT_EQ(AppendInteger(buf, -2, 16), 18);
    EXPECT_EQ(buf.mid(16, 2), hex("FE FF"));
    EXPECT_EQ(AppendLong(buf, 255, 0), 4);  // the colour red
    EXPECT_EQ(buf.left(4), hex("FF 00 00 00"));
    EXPECT_EQ(AppendLong(buf, -2147221504, 20), 24);  // 0x80040000
    EXPECT_EQ(buf.mid(20, 4), hex("00 00 04 80"));
    EXPECT_EQ(AppendByte(buf, 0xAB, 30), 31);
    EXPECT_EQ(uint8_t(buf[30]), 0xAB);
}

TEST_F(RecordBuilders, BooleanIsOneByteOneOrZero) {
    EXPECT_EQ(AppendBoolean(buf, -1, 5), 6);
    EXPECT_EQ(buf[5], char(1));
    buf[6] = 7;
    EXPECT_EQ(AppendBoolean(buf, 0, 6), 7);
    EXPECT_EQ(buf[6], char(0));
}

TEST_F(RecordBuilders, AppendStringPadsWithNul) {
    buf.fill('\x55');
    EXPECT_EQ(AppendString(buf, QStringLiteral("Label1"), 11, 65), 76);
    QByteArray expected = hex("4C 61 62 65 6C 31") + QByteArray(59, '\0');
    EXPECT_EQ(buf.mid(11, 65), expected);
    EXPECT_EQ(buf[10], '\x55');  // nothing before the field
    EXPECT_EQ(buf[76], '\x55');  // nothing after it
    EXPECT_EQ(AppendString(buf, QString(), 100, 33), 133);
    EXPECT_EQ(buf.mid(100, 33), QByteArray(33, '\0'));
}

TEST_F(RecordBuilders, AppendStringWritesLowByteOfEachUnit) {
    AppendString(buf, QString(QChar(0xE9)), 0, 4);     // é
    AppendString(buf, QString(QChar(0x20AC)), 4, 4);   // €
    EXPECT_EQ(buf.left(8), hex("E9 00 00 00 AC 00 00 00"));
}

TEST_F(RecordBuilders, AppendStringFieldNeverGrows) {
    buf.fill('\x55');
    // Exactly the width: no NUL; longer: cut so that the field ends in NUL.
    EXPECT_EQ(AppendString(buf, QStringLiteral("ABCD"), 0, 4), 4);
    EXPECT_EQ(buf.left(5), QByteArray("ABCD\x55"));
    EXPECT_EQ(AppendString(buf, QStringLiteral("ABCDEFG"), 10, 4), 14);
    EXPECT_EQ(buf.mid(10, 5), QByteArray("ABC\0\x55", 5));
}

TEST_F(RecordBuilders, AppendBytesCutsAtCharacterBoundaryAndKeepsNul) {
    EXPECT_EQ(AppendBytes(buf, QByteArray(), 0, 65), 65);
    EXPECT_EQ(buf.left(65), QByteArray(65, '\0'));

    buf.fill('\x55');
    QByteArray seventy(70, 'x');
    EXPECT_EQ(AppendBytes(buf, seventy, 0, 65), 65);
    EXPECT_EQ(buf.left(65), QByteArray(64, 'x') + QByteArray(1, '\0'));
    EXPECT_EQ(buf[65], '\x55');

    // 62 ASCII bytes then "€" (3 bytes) = 65 bytes: exactly the width.
    QByteArray exact = QByteArray(62, 'a') + hex("E2 82 AC");
    AppendBytes(buf, exact, 100, 65);
    EXPECT_EQ(buf.mid(100, 65), exact);

    // 63 bytes then "€": the € would straddle the last byte; it is dropped whole.
    QByteArray over = QByteArray(63, 'a') + hex("E2 82 AC");
    AppendBytes(buf, over, 200, 65);
    EXPECT_EQ(buf.mid(200, 65), QByteArray(63, 'a') + QByteArray(2, '\0'));
}

// A NUL byte inside a text would end it there for the terminal ("PI" for
// "PI<NUL>N"): the text is refused with the character named and nothing is
// written, in both encodings; a unit whose low byte is 0 is such a byte too.
// A NUL beyond what the field holds of a cut text is never written.
TEST_F(RecordBuilders, ATextHoldingANulByteIsRefusedAndNothingIsWritten) {
    const QString nul(QChar(0));
    const QString why = QStringLiteral(
        ", which the designer's files cannot hold: it would end the text in the "
        "compiled form.)");
    struct Case {
        const char* what;
        std::function<int16_t()> append;
        QString refusal; // "" : taken
    };
    const std::vector<Case> cases = {
        {"one byte a character", [&] { return AppendString(buf, "PI" + nul + "N", 10, 65, "Caption"); },
         QStringLiteral("cannot write Caption into a compiled record (The text \"PI<NUL>N\" holds <NUL> (U+0000)") +
             why},
        {"a unit whose low byte is 0", [&] { return AppendString(buf, QStringLiteral("A\u0100"), 10, 17); },
         QStringLiteral("cannot write a text into a compiled record (The text \"A\u0100\" holds \"\u0100\" (U+0100)") +
             why},
        {"UTF-8", [&] { return AppendBytes(buf, QByteArray("PI\0N", 4), 10, 65, "Caption"); },
         QStringLiteral("cannot write Caption into a compiled record (The text \"PI<NUL>N\" holds <NUL> (U+0000)") +
             why},
        // In UTF-8 only U+0000 gives a NUL byte: U+0100 before it is no end.
        {"UTF-8 after a unit whose low byte is 0",
         [&] { return AppendBytes(buf, QByteArray("\xC4\x80\0", 3), 10, 65, "Caption"); },
         QStringLiteral("cannot write Caption into a compiled record (The text \"\u0100<NUL>\" holds <NUL> (U+0000)") +
             why},
        {"beyond the cut", [&] { return AppendString(buf, "ABCD" + nul, 10, 4, "Caption"); }, QString()},
        {"UTF-8 beyond the cut", [&] { return AppendBytes(buf, QByteArray("ABCD\0", 5), 10, 4); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        buf.fill('\x55');
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(c.append(), 14);
            EXPECT_EQ(buf.mid(9, 6), hex("55 41 42 43 00 55")); // "ABC" and the NUL that ends it
            continue;
        }
        try {
            c.append();
            ADD_FAILURE() << "taken";
        } catch (const UnwritableCompiledText& e) {
            EXPECT_EQ(e.err().description, QStringLiteral("Invalid procedure call or argument: ") + c.refusal);
        }
        EXPECT_EQ(buf, QByteArray(4097, '\x55'));
    }
}

// Each text cut to its field is noted on the innermost notes of the thread,
// with its field's name, its length and what the field holds of it; a text
// that fits (even one that fills the field) is not. The bytes are as above.
TEST_F(RecordBuilders, CutTextsAreNotedWhereNotesAreKept) {
    AppendString(buf, QStringLiteral("ABCDEFG"), 0, 4, "Caption"); // no notes: nothing to note on
    TextCutNotes outer;
    AppendString(buf, QStringLiteral("ABCDEFG"), 0, 4, "Caption");
    AppendString(buf, QStringLiteral("ABCD"), 10, 4, "Caption");
    AppendBytes(buf, QByteArray(63, 'a') + hex("E2 82 AC"), 20, 65, "Text");
    AppendString(buf, QStringLiteral("ABCDE"), 100, 4);
    {
        TextCutNotes inner;
        AppendBytes(buf, QByteArray(70, 'x'), 200, 65, "Inner");
        const std::vector<TextCut> cuts = inner.Take();
        ASSERT_EQ(cuts.size(), 1u);
        EXPECT_EQ(cuts[0].field, "Inner");
    }
    EXPECT_EQ(buf.left(4), QByteArray("ABC\0", 4));
    EXPECT_EQ(buf.mid(20, 65), QByteArray(63, 'a') + QByteArray(2, '\0'));
    const std::vector<TextCut> cuts = outer.Take();
    ASSERT_EQ(cuts.size(), 3u);
    EXPECT_EQ(cuts[0].field, "Caption");
    EXPECT_EQ(cuts[0].length, 7);
    EXPECT_EQ(cuts[0].limit, 3);
    EXPECT_FALSE(cuts[0].utf8);
    EXPECT_EQ(cuts[1].field, "Text");
    EXPECT_EQ(cuts[1].length, 66);
    EXPECT_EQ(cuts[1].limit, 64);
    EXPECT_TRUE(cuts[1].utf8);
    EXPECT_EQ(cuts[2].field, "");
    EXPECT_EQ(cuts[2].length, 5);
    EXPECT_TRUE(outer.Take().empty());
}

TEST_F(RecordBuilders, PositionOutsideBufferIsTracedAndRaised) {
    try {
        AppendInteger(buf, 1, 4096);
        FAIL() << "expected an error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.err().number, errSubscript);
        EXPECT_TRUE(e.err().description.contains(
            QStringLiteral("Call Stack: modGeneral.AppendInteger(byRecord={Array}, intValue=1, iStartPosn=4096)")));
    }
}

TEST_F(RecordBuilders, CodePointBoundaries) {
    struct Case { long u; const char* bytes; };
    const Case cases[] = {{0, "00"},       {127, "7F"},       {128, "C2 80"},
                          {2047, "DF BF"}, {2048, "E0 A0 80"}, {65535, "EF BF BF"}};
    for (const Case& c : cases) EXPECT_EQ(CodePointToUTF8Bytes(c.u), hex(c.bytes)) << c.u;
}

TEST_F(RecordBuilders, StringToUtf8EncodesEachUnitAlone) {
    EXPECT_EQ(StringToUTF8Bytes(QStringLiteral("A\u00E9\u20AC")), hex("41 C3 A9 E2 82 AC"));
    EXPECT_TRUE(StringToUTF8Bytes(QString()).isEmpty());
    // A character outside the basic plane: two surrogates, two 3-byte sequences.
    EXPECT_EQ(StringToUTF8Bytes(QString::fromUcs4(U"\U0001F600")), hex("ED A0 BD ED B8 80"));
}

TEST_F(RecordBuilders, Utf8LengthCheckShowsMessage) {
    EXPECT_TRUE(bValidateUTF8Length(QString(32, QChar(0xE9)), 64));
    EXPECT_TRUE(pwtest::messages().shown().empty());
    EXPECT_FALSE(bValidateUTF8Length(QString(64, QChar(0xE9)), 64));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    const auto& box = pwtest::messages().shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("Field can only be 64 UTF-8 bytes long!\r\nPlease try again."));
    EXPECT_EQ(box.title, QStringLiteral("Panelwright - (DESIGNER)"));
    EXPECT_EQ(box.flags, platform::vbExclamation);
    EXPECT_TRUE(bValidateUTF8Length(QString(), 0));
}

TEST_F(RecordBuilders, LenientUtf8Decoding) {
    EXPECT_EQ(UTF8BytesToString(hex("E4 B8 AD")), QString(QChar(0x4E2D)));
    EXPECT_EQ(UTF8BytesToString(hex("E9 BE 8D")), QString(QChar(0x9F8D)));
    EXPECT_EQ(UTF8BytesToString(hex("41")), QStringLiteral("A"));
    // A continuation byte where a lead is expected starts a two-byte sequence:
    // 0x80 (bit 32 clear) + 0x41 -> ((0x80 & 31) * 64) + (0x41 & 63) = 1.
    EXPECT_EQ(UTF8BytesToString(hex("80 41")), QString(QChar(1)));
    // A four-byte lead is read as a three-byte lead.
    EXPECT_EQ(UTF8BytesToString(hex("F0 9F 98")), QString(QChar(((0xF0 & 15) * 4096) + ((0x9F & 63) * 64) + (0x98 & 63))));
    // Characters standing for Windows-1252 bytes: "Ã©" is C3 A9 -> é.
    EXPECT_EQ(UTF8BytesToString(QStringLiteral("\u00C3\u00A9")), QString(QChar(0xE9)));
    // Ending inside a sequence is an error for the caller.
    EXPECT_THROW(UTF8BytesToString(hex("E4 B8")), VbError);
}

TEST_F(RecordBuilders, ByteArrayToStringCutsAtNul) {
    EXPECT_EQ(ByteArrayToString(hex("41 42 00 43")), QStringLiteral("AB"));
    EXPECT_EQ(ByteArrayToString(hex("41 80")), QStringLiteral("A\u20AC"));
}

TEST_F(RecordBuilders, HexToLong) {
    struct Case { const char* text; int32_t value; };
    const Case cases[] = {{"FF", 255}, {"", 0}, {"1A2G", 418}, {"ff", 255},
                          {"FFFFFFFF", -1}, {"FFFF", 65535}, {"G1", 0}, {"FF8000", 16744448}};
    for (const Case& c : cases) EXPECT_EQ(HexToLong(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST_F(RecordBuilders, ColorToRgbTakesRedFromLowestByte) {
    int16_t r = -1, gr = -1, b = -1;
    ColorToRGB(16744448, r, gr, b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(gr, 128);
    EXPECT_EQ(b, 255);
}

TEST_F(RecordBuilders, JustificationCodes) {
    EXPECT_EQ(GetTextJustificationEnum(QStringLiteral("center")), 1);
    EXPECT_EQ(GetTextJustificationEnum(QStringLiteral("Right")), 2);
    EXPECT_EQ(GetTextJustificationEnum(QStringLiteral("Middle")), 0);
    EXPECT_EQ(LabelAlignment(0), 0);
    EXPECT_EQ(LabelAlignment(1), 2);
    EXPECT_EQ(LabelAlignment(2), 1);
    EXPECT_EQ(LabelAlignment(5), 0);
}

TEST_F(RecordBuilders, FontAttributeFlagsByType) {
    DesignerState& s = g();
    s.LabelProps.Create();
    s.LabelProps[1].bBold = kTrue;
    s.LabelProps[1].bUnderline = kTrue;
    EXPECT_EQ(GetFontAttribFlags(CTL_LABEL, 1), 6);
    s.EditFieldProps.Create();
    s.EditFieldProps[1].bItalic = kTrue;
    EXPECT_EQ(GetFontAttribFlags(CTL_EDITFIELD, 1), 1);
    EXPECT_EQ(GetFontAttribFlags(CTL_IMAGE, 99), 0);  // no font: no record read
    EXPECT_THROW(GetFontAttribFlags(CTL_LABEL, 5), VbError);
}

} // namespace
