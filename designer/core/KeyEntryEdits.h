#pragma once
// The key-entry controls' own dialog pieces: the format string grammar of the
// keypad and the edit field, their option words rebuilt from the ticked
// boxes, and the hardware keypad's option word and active-key string.
#include "designer/core/DialogEdit.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pw {

// bValidateFormatString: a numeric keypad (type 2) takes the letters "cCN",
// an alphanumeric one (type 1) "cCNAX", compared with their case; an empty
// format string is refused. Other types are not checked. The refusal names
// txtFormatString and lists the letters of the type.
FieldCheck ValidateFormatString(const QString& strFormat, int16_t iKeyPadType);
// The display and format strings must be of the same length (txtDisplayString).
FieldCheck ValidateDisplayFormatLengths(const QString& strDisplay, const QString& strFormat);

// The option boxes of the keypad and edit field dialogs.
struct KeyEntryOptions {
    bool borderVisible = false;  // chkBorderVisible   16
    bool password = false;       // chkPwdFlag         32
    bool leadingZero = false;    // chkLZFlag          64
    bool rightToLeft = false;    // chkRLFlag         128
    bool skipLiterals = false;   // chkSkipLiterals   256
    bool showCursor = false;     // chkShowCursor    1024
    bool wink = false;           // chkWink          8192 (keypad only)
    bool beepOnPress = false;    // chkBeepOnPress  16384
    bool appControl = false;     // chkAppControl  -32768

    bool operator==(const KeyEntryOptions&) const = default;
};

// The boxes as a stored option word shows them (App control: any bit from
// 15 up).
KeyEntryOptions KeyEntryOptionsFromFlags(int32_t lFlags);
// A keypad's option word, rebuilt from zero.
int32_t KeyPadOptionFlags(const KeyEntryOptions& o);
// An edit field's option word: as the keypad's without the wink, plus 512
// always and 1 for a visible field.
int32_t EditFieldOptionFlags(const KeyEntryOptions& o, bool bVisible);
constexpr int32_t kEditFieldVisibleBit = 1;
constexpr int32_t kEditFieldFixedBit = 512;

// ---- Hardware keypad ---------------------------------------------------------

constexpr int32_t kHardKeyPadEnabled = 1;
constexpr int32_t kHardKeyPadBeep = 2;
int32_t HardKeyPadOptionFlags(bool bEnabled, bool bBeepOnPress);
// The keys of lstActiveKeys in list order: "0" to "9", "F1" to "F4",
// "CANCEL", "BACKSPACE", "ENTER".
const QStringList& HardKeyNames();
// One "1" (selected) or "0" per key, in list order.
QString ActiveKeyString(const std::vector<bool>& selected);
// The keys a stored string selects (a short string leaves the rest clear).
std::vector<bool> ActiveKeysFromString(const QString& strActiveKeys);

} // namespace pw
