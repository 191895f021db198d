#pragma once
// The packager's machine-wide values under "SOFTWARE\Talvoren Inc\Crateon".
// Each value has one reader, used by every part of the packager; absent
// values read as the Options dialog shows them.
#include "packager/engine/ToolEnvironment.h"

#include <QString>
#include <QStringList>

namespace crateon {

// The stored text, "" when absent.
QString readCrateonValue(const QString& name);
// Stores one value; false when the machine-wide store is not writable.
bool writeCrateonValue(const QString& name, const QString& text);

// "ContextOptions": seven "1"/"0" characters; "" when absent.
QString contextOptions();
// "DPermissionMode": true for Automatic (exactly the number 1); absent,
// negative or any other number is Manual.
bool permissionModeAutomatic();
// "PermissionOptions": true to preset with the defaults by file type
// (absent, negative or 1); false to preset from the current permissions.
bool permissionPresetByType();
// "usr8": absent means on; a stored number means on when it is above 0.
bool usr8Support();
// "FirstRun": the first-run notices show only when it is exactly "1".
bool firstRunNotices();
// "InstallPath": the folder, only when it is absolute and holds `program`.
QString installPath(const QString& program = QStringLiteral("crateon"));

// The Options dialog's settings.
struct OptionsState {
    bool useExt = false;
    bool menuItems[6] = {false, false, false, false, false, false};
    int permMode = 0;   // 0 Manual, 1 Automatic
    int perms = 1;      // 0 current permissions, 1 defaults by file type
    bool usr8 = true;

    static OptionsState load();
    QString contextOptionsText() const;
    // Writes the four values; returns the names that could not be written.
    QStringList save() const;
};

} // namespace crateon
