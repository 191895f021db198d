#pragma once
// The widgets the keypad and edit field dialogs share: the option boxes of
// KeyEntryOptions, the display and format strings that App control greys,
// and the locked OnKeyEntry fields.
#include "designer/core/KeyEntryEdits.h"

class QCheckBox;
class QLineEdit;

namespace pw {

// The option boxes of a key-entry dialog, by their control names.
struct KeyEntryBoxes {
    template <class Ui>
    explicit KeyEntryBoxes(Ui& u)
        : border(u.chkBorderVisible), password(u.chkPwdFlag), leadingZero(u.chkLZFlag), rightToLeft(u.chkRLFlag),
          skipLiterals(u.chkSkipLiterals), showCursor(u.chkShowCursor), beepOnPress(u.chkBeepOnPress),
          appControl(u.chkAppControl) {
        if constexpr (requires { u.chkWink; }) wink = u.chkWink;
    }
    void Fill(const KeyEntryOptions& o) const;
    void Collect(KeyEntryOptions& o) const;

    QCheckBox *border, *password, *leadingZero, *rightToLeft, *skipLiterals, *showCursor, *beepOnPress, *appControl;
    QCheckBox* wink = nullptr; // the keypad's only
};

// The strings are shown in a fixed-pitch font and greyed while App control
// is ticked (also when the dialog opens with it ticked).
void WireKeyEntryStrings(QCheckBox* chkAppControl, QLineEdit* txtDisplayString, QLineEdit* txtFormatString);
// Activation: the callback, hotspot and callback index fields are locked.
void LockKeyEntryCallback(QLineEdit* txtCallbackFunction, QLineEdit* txtHotSpotID, QLineEdit* txtCallbackIndex);

} // namespace pw
