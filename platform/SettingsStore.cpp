/*
 * Resolves where settings live and reads or writes them in two stores. Per-user values go straight
 * to an INI file through QSettings, with the section as group, while machine-wide values pass
 * through the registry layer, which picks the file from the key path. No state is kept between
 * calls: the environment is read and the file opened anew each time, so a changed variable takes
 * effect at the next call.
 */
#include "platform/SettingsStore.h"

#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace platform {
namespace {

// A variable that is set but empty counts as unset, so callers test only for an empty result.
QString envDir(const char* var) {
    QByteArray v = qgetenv(var);
    return v.isEmpty() ? QString() : QString::fromLocal8Bit(v);
}

// File names keep letters, digits, blank, '.', '_' and '-'; anything else
// (separators included) becomes '_', so a name never leaves its folder.
QString safeFileName(const QString& name) {
    QString out;
    for (QChar c : name) {
        bool ok = c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('.') ||
                  c == QLatin1Char('_') || c == QLatin1Char('-');
        // The mapping is one-way: "a/b" and "a_b" lead to the same file name.
        out.append(ok ? c : QLatin1Char('_'));
    }
    while (out.startsWith(QLatin1Char('.'))) out[0] = QLatin1Char('_');
    // At most the first dot is replaced, which is enough to turn ".." into "_." and keep the file
    // from being hidden. An empty name still gets a usable file name.
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString sectionKey(const QString& section, const QString& key) {
    // QSettings treats '/' and '\' in keys as group separators; the names
    // in use have none, but keep them from nesting if one ever does.
    QString s = section, k = key;
    // After this the '/' added below is the only separator, so a value lies exactly one group
    // deep: section "Main" with key "a/b" gives "Main/a_b". Reading, saving and deleting share
    // this mapping and must keep doing so to find the same entry.
    s.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    k.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return s + QLatin1Char('/') + k;
}

} // namespace

QString userConfigDir() {
    // The override is taken as the complete folder; "/talvoren" is added only to the XDG or home
    // location.
    QString d = envDir("PW_USER_CONFIG_DIR");
    if (d.isEmpty()) {
        d = envDir("XDG_CONFIG_HOME");
        if (d.isEmpty()) d = QDir::homePath() + QStringLiteral("/.config");
        d += QStringLiteral("/talvoren");
    }
    return d;
}

QString machineConfigDir() {
    QString d = envDir("PW_MACHINE_CONFIG_DIR");
    return d.isEmpty() ? QStringLiteral("/etc/xdg/talvoren") : d;
}

QString userDataDir(const QString& program) {
    QString base = envDir("PW_USER_DATA_DIR");
    if (base.isEmpty()) {
        base = envDir("XDG_DATA_HOME");
        if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    // Lower case makes spellings such as "Crateon" and "crateon" share one folder.
    QString d = base + QLatin1Char('/') + safeFileName(program.toLower());
    QDir().mkpath(d);
    return d;
}

QString userSettingsFile(const QString& appName) {
    return userConfigDir() + QLatin1Char('/') + safeFileName(appName) + QStringLiteral(".ini");
}

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings s(userSettingsFile(appName), QSettings::IniFormat);
    QVariant v = s.value(sectionKey(section, key));
    // The default stands in only for a missing key; a stored empty text is returned as it is.
    return v.isValid() ? v.toString() : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key,
                 const QString& value) {
    QDir().mkpath(userConfigDir());
    QSettings s(userSettingsFile(appName), QSettings::IniFormat);
    s.setValue(sectionKey(section, key), value);
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
    QSettings s(userSettingsFile(appName), QSettings::IniFormat);
    // With an empty key the result is "Main/", and chopping the slash leaves the group name, whose
    // removal takes all its keys along.
    if (key.isEmpty()) s.remove(sectionKey(section, QString()).chopped(1));
    else s.remove(sectionKey(section, key));
    s.sync();
}

QStringList GetAllSettingKeys(const QString& appName, const QString& section) {
    QSettings s(userSettingsFile(appName), QSettings::IniFormat);
    // Names come back as stored, so a key saved as "a/b" is listed as "a_b".
    s.beginGroup(sectionKey(section, QString()).chopped(1));
    return s.childKeys();
}

QString machineSettingsFile(const QString& keyPath) {
    return registry::keyValuesFile(HKEY_LOCAL_MACHINE, keyPath);
}

QString GetMachineValue(const QString& keyPath, const QString& name, const QString& defaultValue,
                        bool* found) {
    // Only a REG_SZ value counts as a text; any other type reads as absent.
    const std::optional<RegValue> v = registry::queryValue(HKEY_LOCAL_MACHINE, keyPath, name);
    const bool ok = v && v->type == REG_SZ;
    // Lets the caller tell a stored text equal to the default from an absent value.
    if (found) *found = ok;
    return ok ? v->text : defaultValue;
}

bool SetMachineValue(const QString& keyPath, const QString& name, const QString& value) {
    // Stored as REG_SZ, the one type GetMachineValue accepts.
    return registry::setValue(HKEY_LOCAL_MACHINE, keyPath, name, RegValue::string(value));
}

} // namespace platform
