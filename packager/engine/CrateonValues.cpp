/*
 * Turns the text values of one machine-wide key into typed settings and back. Reads go through
 * readCrateonValue, and the typed readers then apply their own rules to absent or malformed text.
 * OptionsState::load fills its fields from those readers, and save writes them back as "1" and "0"
 * text. Nothing is kept here between calls, so a read asks the store again.
 */
#include "packager/engine/CrateonValues.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace crateon {

namespace {
// The number a text holds, as a signed 16-bit value; false when it is none.
bool numberOf(const QString& text, int* value) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // On failure *value stays untouched, so callers must test the result first; "40000" fails just
    // as "abc" does.
    if (!ok || v < -32768 || v > 32767) return false;
    *value = v;
    return true;
}
} // namespace

QString readCrateonValue(const QString& name) {
    QString v = platform::GetMachineValue(kCrateonKey, name);
    const int nul = v.indexOf(QChar(0));
    // Text after a NUL would break the exact comparisons and the number parsing below.
    if (nul >= 0) v.truncate(nul);
    return v;
}

bool writeCrateonValue(const QString& name, const QString& text) {
    return platform::SetMachineValue(kCrateonKey, name, text);
}

QString contextOptions() { return readCrateonValue(QStringLiteral("ContextOptions")); }

bool permissionModeAutomatic() {
    int n = 0;
    return numberOf(readCrateonValue(QStringLiteral("DPermissionMode")), &n) && n == 1;
}

bool permissionPresetByType() {
    int n = 0;
    // Malformed text counts as absent here, while 0 or 2 gives false.
    if (!numberOf(readCrateonValue(QStringLiteral("PermissionOptions")), &n)) return true;
    return n < 0 || n == 1;
}

bool usr8Support() {
    const QString v = readCrateonValue(QStringLiteral("usr8"));
    if (v.isEmpty()) return true;
    int n = 0;
    // Text that is present but no number, such as "on", reads as off, unlike absent text.
    return numberOf(v, &n) && n > 0;
}

bool firstRunNotices() { return readCrateonValue(QStringLiteral("FirstRun")) == QLatin1String("1"); }

QString installPath(const QString& program) {
    const QString dir = readCrateonValue(QStringLiteral("InstallPath"));
    if (dir.isEmpty() || !QDir::isAbsolutePath(dir)) return QString();
    const QFileInfo exe(QDir(dir).filePath(program));
    return exe.isFile() && exe.isExecutable() ? dir : QString();
}

OptionsState OptionsState::load() {
    OptionsState s;
    const QString ctx = contextOptions();
    if (!ctx.isEmpty()) {
        s.useExt = ctx.at(0) == QLatin1Char('1');
        // Short text leaves the remaining items false and extra characters are ignored: "101" sets
        // useExt and menuItems[1] only.
        for (int i = 1; i < ctx.size() && i <= 6; ++i) s.menuItems[i - 1] = ctx.at(i) == QLatin1Char('1');
    }
    s.permMode = permissionModeAutomatic() ? 1 : 0;
    s.perms = permissionPresetByType() ? 1 : 0;
    s.usr8 = usr8Support();
    return s;
}

QString OptionsState::contextOptionsText() const {
    QString t = useExt ? QStringLiteral("1") : QStringLiteral("0");
    for (bool b : menuItems) t += b ? QLatin1Char('1') : QLatin1Char('0');
    return t;
}

QStringList OptionsState::save() const {
    QStringList failed;
    auto put = [&](const char* name, const QString& text) {
        // A failed write does not stop the later ones, so the store can end up partly updated.
        if (!writeCrateonValue(QLatin1String(name), text)) failed << QLatin1String(name);
    };
    put("ContextOptions", contextOptionsText());
    put("DPermissionMode", permMode == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    put("PermissionOptions", perms == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    put("usr8", usr8 ? QStringLiteral("1") : QStringLiteral("0"));
    return failed;
}

} // namespace crateon
