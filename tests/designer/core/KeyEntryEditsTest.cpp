/*
 * Checks the rules behind a key entry dialog as plain function calls, with no window involved. A
 * validator hands back an empty result when the text is accepted, otherwise the name of the input
 * box at fault and the message to show. The option tests turn ticked boxes into a stored number
 * and back again, so a changed bit value shows up in both directions. The hard keypad tests do the
 * same for a string holding one character per key.
 */
#include "designer/core/KeyEntryEdits.h"
#include "designer/core/props/KeyPadProps.h"

#include <gtest/gtest.h>

using namespace pw;

namespace {

struct FormatCase {
    const char* format;
    int16_t type;
    bool accepted;
};

// The letter set depends on the keypad type, and case counts: NNCcN passes for a numeric pad
// because both C and c are letters of the grammar. Empty text fails for the two checked types but
// passes for a system keypad.
TEST(KeyEntryEdits, FormatStringGrammarPerKeypadType) {
    const FormatCase cases[] = {
        {"NNNNNNNNNN", KP_NUMERIC, true},
        {"NNCcN", KP_NUMERIC, true},
        {"NNCnn", KP_NUMERIC, false},  // lower-case n is no letter of the grammar
        {"AAXN", KP_NUMERIC, false},   // A and X only for alphanumeric keypads
        {"AAXN", KP_ALPHANUMERIC, true},
        {"aaxn", KP_ALPHANUMERIC, false},
        {"", KP_NUMERIC, false},
        {"", KP_ALPHANUMERIC, false},
        {"anything", KP_CUSTOM, true},  // custom and system keypads are not checked
        {"", KP_SYSTEM, true},
    };
    for (const auto& c : cases) {
        const FieldCheck r = ValidateFormatString(QString::fromLatin1(c.format), c.type);
        EXPECT_EQ(!r.has_value(), c.accepted) << c.format << " type " << c.type;
        // The box name can be read only when there is a result, so accepted rows skip this check.
        if (r) {
            EXPECT_EQ(r->field, "txtFormatString");
        }
    }
}

TEST(KeyEntryEdits, FormatStringMessageListsTheTypesLetters) {
    // The result is dereferenced at once, so the text must be one that is refused; NNCnn is
    // refused for a numeric pad in the table above.
    const QString numeric = ValidateFormatString(QStringLiteral("NNCnn"), KP_NUMERIC)->message;
    EXPECT_EQ(numeric,
              "Invalid Format String!\r\n"
              "Format String can only contain the following letters:\r\n"
              "c = Display literal only if data is present to its left, otherwise display space\r\n"
              "C = Corresponding character in Display String is literal which may not be changed\r\n"
              "N = Entered character must be numeric (0..9)");
    const QString alpha = ValidateFormatString(QStringLiteral("Z"), KP_ALPHANUMERIC)->message;
    // The alphanumeric message is the numeric one with two lines appended, so a change to the
    // shared part must keep both in step.
    EXPECT_EQ(alpha, numeric + "\r\nA = Entered character must be alpha (A..Z)\r\n"
                               "X = Entered character may be any character");
}

TEST(KeyEntryEdits, DisplayAndFormatLengthsMustMatch) {
    EXPECT_FALSE(ValidateDisplayFormatLengths(QStringLiteral("____"), QStringLiteral("AAXN")));
    const FieldCheck r = ValidateDisplayFormatLengths(QStringLiteral("___"), QStringLiteral("AAXN"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->field, "txtDisplayString");
    EXPECT_EQ(r->message, "Display String and Format String lengths MUST match!");
}

TEST(KeyEntryEdits, OptionWordsFromTheTickedBoxes) {
    KeyEntryOptions none;
    KeyEntryOptions app;
    app.appControl = app.rightToLeft = app.showCursor = true;
    KeyEntryOptions all;
    all.borderVisible = all.password = all.leadingZero = all.rightToLeft = all.skipLiterals = all.showCursor =
        all.wink = all.beepOnPress = true;
    struct {
        // The expected sums are written bit by bit. An edit field starts from 512 and adds 1 when
        // visible, so with no box ticked it gives 512 or 513, while a keypad gives 0.
        KeyEntryOptions o;
        bool visible;
        int32_t keypad, editField;
    } cases[] = {
        {none, false, 0, 512},
        {none, true, 0, 513},
        {app, false, -32768 + 128 + 1024, 512 - 32768 + 128 + 1024},
        // The edit field has no wink.
        {all, true, 16 + 32 + 64 + 128 + 256 + 1024 + 8192 + 16384, 16 + 32 + 64 + 128 + 256 + 1024 + 16384 + 513},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyPadOptionFlags(c.o), c.keypad);
        EXPECT_EQ(EditFieldOptionFlags(c.o, c.visible), c.editField);
    }
    // App control contributes -32768, not +32768, so the word turns negative: -32768 + 128 + 1024
    // = -31616.
    EXPECT_EQ(KeyPadOptionFlags(app), -31616);
}

TEST(KeyEntryEdits, StoredWordOpensWithItsBoxes) {
    // App control stored as a negative word or as the plain bit 0x8000.
    EXPECT_TRUE(KeyEntryOptionsFromFlags(-31616).appControl);
    EXPECT_TRUE(KeyEntryOptionsFromFlags(0x8000).appControl);
    KeyEntryOptions all;
    all.borderVisible = all.password = all.leadingZero = all.rightToLeft = all.skipLiterals = all.showCursor =
        all.wink = all.beepOnPress = all.appControl = true;
    // A full round trip: a box missing from either direction makes the two option sets differ.
    EXPECT_EQ(KeyEntryOptionsFromFlags(KeyPadOptionFlags(all)), all);
    // The base 512 and the visible bit 1 of an edit field belong to no box, so they leave the
    // options at their defaults.
    EXPECT_EQ(KeyEntryOptionsFromFlags(512 + 1), KeyEntryOptions{});
}

TEST(KeyEntryEdits, HardKeyPadWordAndActiveKeys) {
    // The first argument adds 1 and the second adds 2, independently of each other.
    EXPECT_EQ(HardKeyPadOptionFlags(false, true), 2);
    EXPECT_EQ(HardKeyPadOptionFlags(true, true), 3);
    EXPECT_EQ(HardKeyPadOptionFlags(true, false), 1);
    EXPECT_EQ(HardKeyPadOptionFlags(false, false), 0);

    ASSERT_EQ(HardKeyNames().size(), 17);
    EXPECT_EQ(HardKeyNames().at(10), "F1");
    EXPECT_EQ(HardKeyNames().at(16), "ENTER");
    // Character i stands for the key at index i of the name list: indexes 0 to 9 are on, 10 to 15
    // off and 16 on.
    const QString stored = QStringLiteral("11111111110000001");  // digits and ENTER
    const std::vector<bool> keys = ActiveKeysFromString(stored);
    ASSERT_EQ(keys.size(), 17u);
    EXPECT_TRUE(keys[0] && keys[9] && keys[16]);
    EXPECT_FALSE(keys[10] || keys[15]);
    EXPECT_EQ(ActiveKeyString(keys), stored);
    // A short or damaged string selects only its "1"s.
    EXPECT_EQ(ActiveKeyString(ActiveKeysFromString(QStringLiteral("1x1"))), "10100000000000000");
}

} // namespace
