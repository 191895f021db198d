#pragma once
// The edits of the key-entry control dialogs: the on-screen keypad
// (frmKeyPadProps), the edit field (frmEditFieldProps) and the hardware
// keypad (frmHardKeyPadProps), on the common part of ControlEdit.h. The
// pieces they share (format string grammar, option words, active keys) are
// in KeyEntryEdits.h.
//
// The callback fields of these dialogs are locked: the callback checks run
// only on a value that is no longer the stored one, so a control whose
// stored callback is empty or equals its name can still be edited.
#include "designer/core/KeyEntryEdits.h"
#include "designer/core/PropsEdits.h"

#include <QString>
#include <memory>
#include <vector>

namespace pw {

// frmEditFieldProps.
struct EditFieldEdit final : EditClone<EditFieldEdit> {
    int16_t keyPadType = 2;  // optNumKeyPad 2, optAlphaNumKeyPad 1
    QString displayString;   // txtDisplayString
    QString formatString;    // txtFormatString
    QString minEntries;      // txtMinEntries
    KeyEntryOptions options; // the option boxes (no wink); chkVisible is the common visible
    QString storedCallback;  // the callback as stored

    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeEditFieldEdit(int16_t iControlIndex);

// frmHardKeyPadProps. The active keys live in the first hardware keypad
// record, the form's one hardware keypad.
struct HardKeyPadEdit final : EditClone<HardKeyPadEdit> {
    bool enabled = true;          // chkEnabled
    bool beepOnPress = false;     // chkBeepOnPress
    std::vector<bool> activeKeys; // lstActiveKeys, one per HardKeyNames() entry
    QString storedCallback;

    DialogOutcome Validate() const override;
    std::vector<int16_t> WriteRecord() const override;
};
std::unique_ptr<ControlEdit> MakeHardKeyPadEdit(int16_t iControlIndex);

} // namespace pw
