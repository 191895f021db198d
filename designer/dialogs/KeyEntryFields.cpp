/*
 * Moves key-entry options between the edit and the check boxes, and sets up the text fields that
 * go with them. Fill and Collect mirror each other, so an option added to one needs its line in
 * the other.
 */
#include "designer/dialogs/KeyEntryFields.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>

namespace pw {

void KeyEntryBoxes::Fill(const KeyEntryOptions& o) const {
    border->setChecked(o.borderVisible);
    password->setChecked(o.password);
    leadingZero->setChecked(o.leadingZero);
    rightToLeft->setChecked(o.rightToLeft);
    skipLiterals->setChecked(o.skipLiterals);
    showCursor->setChecked(o.showCursor);
    beepOnPress->setChecked(o.beepOnPress);
    appControl->setChecked(o.appControl);
    if (wink) wink->setChecked(o.wink);
}

void KeyEntryBoxes::Collect(KeyEntryOptions& o) const {
    o.borderVisible = border->isChecked();
    o.password = password->isChecked();
    o.leadingZero = leadingZero->isChecked();
    o.rightToLeft = rightToLeft->isChecked();
    o.skipLiterals = skipLiterals->isChecked();
    o.showCursor = showCursor->isChecked();
    o.beepOnPress = beepOnPress->isChecked();
    o.appControl = appControl->isChecked();
    // Without a wink box the option is stored as false, whatever it held before.
    o.wink = wink && wink->isChecked();
}

void WireKeyEntryStrings(QCheckBox* chkAppControl, QLineEdit* txtDisplayString, QLineEdit* txtFormatString) {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    txtDisplayString->setFont(fixed);
    txtFormatString->setFont(fixed);
    const auto grey = [=](bool on) {
        txtDisplayString->setEnabled(!on);
        txtFormatString->setEnabled(!on);
    };
    // toggled fires only when the state changes, so the direct call below sets the fields for the
    // state the box already has.
    QObject::connect(chkAppControl, &QCheckBox::toggled, txtDisplayString, grey);
    grey(chkAppControl->isChecked());
}

// Read-only alone leaves the fields enabled and focusable, unlike PropsDialog::Lock, which also
// greys them.
void LockKeyEntryCallback(QLineEdit* txtCallbackFunction, QLineEdit* txtHotSpotID, QLineEdit* txtCallbackIndex) {
    for (QLineEdit* f : {txtCallbackFunction, txtHotSpotID, txtCallbackIndex}) f->setReadOnly(true);
}

} // namespace pw
