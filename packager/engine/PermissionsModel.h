#pragma once
// The state of the permission window frmPermissions: nine mode boxes (owner
// read is always set), their mixed marks, the Ctrl links, the manual and
// automatic mode, and "Include subdirectories & their contents".
#include <QString>
#include <array>

namespace crateon {

class PermissionsModel {
public:
    // Boxes in the order owner r w x, group r w x, everyone r w x.
    enum Box { OR = 0, OW, OE, UR, UW, UE, ER, EW, EE, BoxCount };

    PermissionsModel();

    bool checked(int box) const { return checked_[box]; }
    bool mixed(int box) const { return mixed_[box]; }
    bool boxEnabled(int box) const { return box != OR && boxesEnabled_; }
    bool boxesEnabled() const { return boxesEnabled_; }

    // A change of a box's value (the box's click): clears its mixed mark and,
    // while ctrl is held, copies the value to the linked boxes (each changed
    // box in its turn). Owner read cannot change.
    void setChecked(int box, bool value);
    // Sets a box as the preset does (a click too: clears the mixed mark and
    // follows the links while Ctrl is held).
    void setMixed(int box, bool mixed) { if (box != OR) mixed_[box] = mixed; }
    void uncheckAll();  // the eight changeable boxes
    // Checks the boxes of an octal mode ("755"), leaving the others as they are.
    void presetMode(const QString& digits);

    void setCtrl(bool held) { ctrl_ = held; }
    bool ctrl() const { return ctrl_; }

    bool automatic() const { return automatic_; }
    // optAuto / optManual: the eight boxes are enabled in manual mode only.
    void setAutomatic(bool automatic);

    bool subDirsVisible() const { return subDirsVisible_; }
    void setSubDirsVisible(bool v) { subDirsVisible_ = v; }
    bool subDirs() const { return subDirs_; }
    void setSubDirs(bool v) { subDirs_ = v; }

    QString itemsCaption() const { return itemsCaption_; }  // lblItems
    void setItemsCaption(const QString& s) { itemsCaption_ = s; }

    // The mode digits ("755") and the directory digits (execute bit added).
    QString modeDigits() const;
    static QString directoryDigits(const QString& modeDigits);

    // Executable extensions shown in listExecutables (no meaning for a run).
    static const char* const kExecutableExtensions[7];

private:
    std::array<bool, BoxCount> checked_{};
    std::array<bool, BoxCount> mixed_{};
    bool boxesEnabled_ = true;
    bool ctrl_ = false;
    bool automatic_ = false;
    bool subDirsVisible_ = false;
    bool subDirs_ = true;
    QString itemsCaption_ = QStringLiteral("Items");
};

} // namespace crateon
