/*
 * Keeps nine permission boxes and converts them to and from octal digits. Box numbers run three to
 * a class, so class * 3 plus 0, 1 or 2 finds read, write or execute. Presets and clearing go
 * through setChecked, which guards owner read, clears mixed marks and follows the Ctrl links.
 */
#include "packager/engine/PermissionsModel.h"

#include <vector>

namespace crateon {

const char* const PermissionsModel::kExecutableExtensions[7] = {".exe", ".jql", ".bin", ".com",
                                                                ".bat", ".cmd", ".sh"};

// Set directly, because setChecked refuses OR.
PermissionsModel::PermissionsModel() { checked_[OR] = true; }

static std::vector<int> linkedBoxes(int box) {
    using M = PermissionsModel;
    switch (box) {
    case M::OW: return {M::UW, M::EW};
    case M::UW: return {M::OW, M::EW};
    case M::EW: return {M::OW, M::UW};
    case M::OE: return {M::UE, M::EE};
    case M::UE: return {M::OE, M::EE};
    case M::EE: return {M::OE, M::UE};
    // Owner read is fixed, so group and everyone read link only to each other.
    case M::UR: return {M::ER};
    case M::ER: return {M::UR};
    default: return {};
    }
}

void PermissionsModel::setChecked(int box, bool value) {
    if (box == OR || box < 0 || box >= BoxCount) return;
    const bool changed = checked_[box] != value;
    // Stored before the links are followed: a linked box then finds this one equal already, and
    // the recursion ends.
    checked_[box] = value;
    mixed_[box] = false;
    if (!changed || !ctrl_) return;
    for (int other : linkedBoxes(box))
        if (checked_[other] != value) setChecked(other, value);
}

void PermissionsModel::uncheckAll() {
    for (int b = OW; b < BoxCount; ++b) setChecked(b, false);
}

void PermissionsModel::presetMode(const QString& digits) {
    for (int cls = 0; cls < 3 && cls < digits.size(); ++cls) {
        const int d = digits[cls].digitValue();
        if (d < 0) continue;
        if (d & 4) setChecked(cls * 3 + 0, true);
        if (d & 2) setChecked(cls * 3 + 1, true);
        if (d & 1) setChecked(cls * 3 + 2, true);
    }
}

void PermissionsModel::setAutomatic(bool automatic) {
    automatic_ = automatic;
    boxesEnabled_ = !automatic;
}

QString PermissionsModel::modeDigits() const {
    QString s;
    for (int cls = 0; cls < 3; ++cls) {
        // Owner r w with group and everyone r gives 4+2, 4 and 4: "644".
        const int d = (checked_[cls * 3] ? 4 : 0) + (checked_[cls * 3 + 1] ? 2 : 0) +
                      (checked_[cls * 3 + 2] ? 1 : 0);
        s += QChar(u'0' + d);
    }
    return s;
}

QString PermissionsModel::directoryDigits(const QString& mode) {
    QString s;
    // Setting the lowest bit adds execute: "644" becomes "755".
    for (QChar c : mode) s += QChar(u'0' + (c.digitValue() | 1));
    return s;
}

} // namespace crateon
