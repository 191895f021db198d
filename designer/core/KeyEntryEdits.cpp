/*
 * Checks the format and display strings of key-entry controls and converts their options between
 * dialog form and the stored forms: flag words and strings of 0s and 1s. The validators return an
 * empty result when the input passes, otherwise the field to blame and the message.
 * KeyEntryOptionsFromFlags unpacks a flag word into options; the keypad and edit-field functions
 * pack them again over a shared set of bits. The active-key functions depend on the order of
 * HardKeyNames. Nothing here changes the form or shows a message itself.
 */
#include "designer/core/KeyEntryEdits.h"

#include "designer/core/modValidation.h"
#include "designer/core/props/KeyPadProps.h"

namespace pw {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// The letters listed must match the permitted sets in ValidateFormatString; A and X are added only
// for the alphanumeric keypad, which alone accepts them.
QString FormatStringMessage(int16_t iKeyPadType) {
    QString msg = QStringLiteral("Invalid Format String!") + kCRLF +
                  QStringLiteral("Format String can only contain the following letters:") + kCRLF +
                  QStringLiteral("c = Display literal only if data is present to its left, otherwise display space") +
                  kCRLF +
                  QStringLiteral("C = Corresponding character in Display String is literal which may not be changed") +
                  kCRLF + QStringLiteral("N = Entered character must be numeric (0..9)");
    if (iKeyPadType == KP_ALPHANUMERIC)
        msg += kCRLF + QStringLiteral("A = Entered character must be alpha (A..Z)") + kCRLF +
               QStringLiteral("X = Entered character may be any character");
    return msg;
}

} // namespace

FieldCheck ValidateFormatString(const QString& strFormat, int16_t iKeyPadType) {
    QString permitted;
    if (iKeyPadType == KP_NUMERIC) permitted = QStringLiteral("cCN");
    else if (iKeyPadType == KP_ALPHANUMERIC) permitted = QStringLiteral("cCNAX");
    else return std::nullopt;
    if (bCharsInString(strFormat, permitted)) return std::nullopt;
    return FieldError{QStringLiteral("txtFormatString"), FormatStringMessage(iKeyPadType)};
}

FieldCheck ValidateDisplayFormatLengths(const QString& strDisplay, const QString& strFormat) {
    // The two strings correspond position by position, so "(__)" fits "CNNC" with four characters
    // each. Two empty strings pass as well.
    if (strDisplay.size() == strFormat.size()) return std::nullopt;
    return FieldError{QStringLiteral("txtDisplayString"),
                      QStringLiteral("Display String and Format String lengths MUST match!")};
}

KeyEntryOptions KeyEntryOptionsFromFlags(int32_t f) {
    KeyEntryOptions o;
    o.borderVisible = f & KPF_BORDER;
    o.password = f & KPF_PASSWORD;
    o.leadingZero = f & KPF_LEADING_ZERO;
    o.rightToLeft = f & KPF_RIGHT_TO_LEFT;
    o.skipLiterals = f & KPF_SKIP_LITERALS;
    o.showCursor = f & KPF_SHOW_CURSOR;
    o.wink = f & KPF_WINK;
    o.beepOnPress = f & KPF_BEEP;
    // Tests everything above the low 15 bits, so App control is recognised both in a negative word
    // and in a positive one holding just 0x8000; 32767 does not count as App control.
    o.appControl = (f & ~int32_t(0x7FFF)) != 0;
    return o;
}

namespace {

// The bits both words share; App control subtracts 32768, so that the low
// 16 bits carry 0x8000 and the 32-bit word becomes negative.
int32_t SharedOptionFlags(const KeyEntryOptions& o) {
    // Each flag is added at most once, so the sums act like setting bits. If the others add up to
    // 3, App control makes the word -32765 (0xFFFF8003), from which KeyEntryOptionsFromFlags
    // recovers the same options.
    int32_t f = 0;
    if (o.borderVisible) f += KPF_BORDER;
    if (o.rightToLeft) f += KPF_RIGHT_TO_LEFT;
    if (o.leadingZero) f += KPF_LEADING_ZERO;
    if (o.password) f += KPF_PASSWORD;
    if (o.appControl) f -= 32768;
    if (o.skipLiterals) f += KPF_SKIP_LITERALS;
    if (o.beepOnPress) f += KPF_BEEP;
    if (o.showCursor) f += KPF_SHOW_CURSOR;
    return f;
}

} // namespace

int32_t KeyPadOptionFlags(const KeyEntryOptions& o) {
    // Wink is added here and not in the shared part because the edit-field word does not carry it.
    return SharedOptionFlags(o) + (o.wink ? int32_t(KPF_WINK) : 0);
}

int32_t EditFieldOptionFlags(const KeyEntryOptions& o, bool bVisible) {
    // The fixed bit is set whatever the options say, and o.wink is ignored.
    return SharedOptionFlags(o) + kEditFieldFixedBit + (bVisible ? kEditFieldVisibleBit : 0);
}

int32_t HardKeyPadOptionFlags(bool bEnabled, bool bBeepOnPress) {
    return (bEnabled ? kHardKeyPadEnabled : 0) | (bBeepOnPress ? kHardKeyPadBeep : 0);
}

const QStringList& HardKeyNames() {
    // The position is the meaning: digits are 0 to 9, F1 to F4 are 10 to 13, then CANCEL,
    // BACKSPACE and ENTER at 14 to 16. Reordering the names would make existing active-key strings
    // select other keys.
    static const QStringList keys = {
        QStringLiteral("0"),  QStringLiteral("1"),  QStringLiteral("2"),      QStringLiteral("3"),
        QStringLiteral("4"),  QStringLiteral("5"),  QStringLiteral("6"),      QStringLiteral("7"),
        QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("F1"),     QStringLiteral("F2"),
        QStringLiteral("F3"), QStringLiteral("F4"), QStringLiteral("CANCEL"), QStringLiteral("BACKSPACE"),
        QStringLiteral("ENTER")};
    return keys;
}

QString ActiveKeyString(const std::vector<bool>& selected) {
    QString s;
    s.reserve(qsizetype(selected.size()));
    // Writes one character per entry with no padding, so the caller supplies the flags in
    // HardKeyNames order; true, false, true gives "101".
    for (bool b : selected) s += b ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

std::vector<bool> ActiveKeysFromString(const QString& strActiveKeys) {
    // The result has one flag per hard key, 17 in all, whatever the length of the text. "101"
    // selects keys 0 and 2 and leaves the rest off; surplus characters are ignored, and a
    // character other than 1 means off.
    std::vector<bool> keys(size_t(HardKeyNames().size()), false);
    for (size_t i = 0; i < keys.size() && qsizetype(i) < strActiveKeys.size(); ++i)
        keys[i] = strActiveKeys.at(qsizetype(i)) == QLatin1Char('1');
    return keys;
}

} // namespace pw
