#pragma once
// Per-user and machine-wide settings, in place of the registry.
//
// Per-user values (GetSetting/SaveSetting, under an application name and a
// section) live in INI files under $XDG_CONFIG_HOME (overridable by
// PW_USER_CONFIG_DIR). Machine-wide values (HKEY_LOCAL_MACHINE keys such as
// "SOFTWARE\Talvoren Inc\Fieldcast") live in INI files under a
// system folder, /etc/xdg by default, overridable by PW_MACHINE_CONFIG_DIR.
// Tests point both variables (and XDG_DATA_HOME) at private folders.
#include <QString>
#include <QStringList>

namespace platform {

QString userConfigDir();
QString machineConfigDir();
// Per-user data folder of a program: $XDG_DATA_HOME/<program> (created).
// PW_USER_DATA_DIR overrides the base folder.
QString userDataDir(const QString& program);

// Per-user store: one INI file per application name, one group per section.
QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value);
// Deletes one key, or the whole section when key is empty.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
// Keys of a section (sorted).
QStringList GetAllSettingKeys(const QString& appName, const QString& section);
// Path of the INI file behind an application name.
QString userSettingsFile(const QString& appName);

// Machine-wide store: HKEY_LOCAL_MACHINE of the registry layer (Registry.h).
// keyPath is the key as the programs name it ("SOFTWARE\Talvoren Inc\Crateon");
// values are REG_SZ texts, and a value of another type reads as absent.
QString GetMachineValue(const QString& keyPath, const QString& name,
                        const QString& defaultValue = QString(), bool* found = nullptr);
bool SetMachineValue(const QString& keyPath, const QString& name, const QString& value);
QString machineSettingsFile(const QString& keyPath);

} // namespace platform
