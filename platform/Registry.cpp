/*
 * Registry keys and values are kept as folders and INI files. A key's subkeys lie in a folder of
 * its name, and its values in an INI file of the same name beside that folder; either one alone
 * makes the key exist. The key and value functions use locate to turn a root and path into these
 * two places, then work on the disk directly, with no key data held between calls. Names match
 * without regard to case but keep the spelling they were stored with.
 */
#include "platform/Registry.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace platform {

std::uint32_t RegValue::size() const {
    // String values count characters, not bytes, plus one for a terminator: "abc" gives 4.
    if (isString()) return std::uint32_t(text.size()) + 1;
    return std::uint32_t(data.size());
}

std::uint32_t RegValue::dwordData() const {
    // Data shorter than four bytes reads as 0, and bytes after the fourth are ignored.
    if (data.size() < 4) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(data.constData());
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
           (std::uint32_t(b[3]) << 24);
}

RegValue RegValue::string(const QString& text, std::uint32_t type) {
    RegValue v;
    v.type = type;
    v.text = text;
    return v;
}

RegValue RegValue::multiString(const QStringList& strings) {
    RegValue v;
    v.type = REG_MULTI_SZ;
    // A NUL follows each string, so "a" and "bc" give five characters, and an empty list gives
    // empty text.
    for (const QString& s : strings) v.text += s + QChar(0);
    return v;
}

RegValue RegValue::dword(std::uint32_t value) {
    RegValue v;
    v.type = REG_DWORD;
    // Lowest byte first, as dwordData reads it: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) v.data.append(char((value >> (8 * i)) & 0xFF));
    return v;
}

RegValue RegValue::dwordBigEndian(std::uint32_t value) {
    RegValue v;
    v.type = REG_DWORD_BIG_ENDIAN;
    // Highest byte first: 0x12345678 is stored as 12 34 56 78.
    for (int i = 3; i >= 0; --i) v.data.append(char((value >> (8 * i)) & 0xFF));
    return v;
}

RegValue RegValue::binary(const QByteArray& bytes, std::uint32_t type) {
    RegValue v;
    v.type = type;
    v.data = bytes;
    return v;
}

namespace registry {
namespace {

const QLatin1String kValues("Values");
const QLatin1String kTypes("Types");
// Name under which a key's default value ("") is kept; a real name never
// encodes to it because '%' itself is always escaped.
const QLatin1String kDefaultName("%Default");
// Values file of a hive's top folder (never listed as a subkey).
const QLatin1String kTopValues("/.values.ini");

bool keptInName(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char('_') ||
           c == QLatin1Char('-') || c == QLatin1Char('{') || c == QLatin1Char('}');
}

// Reversible file name of a key: kept characters as they are, every other
// one as %XX of its UTF-8 bytes, and a leading '.' escaped too.
QString encodeKeyName(const QString& name) {
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A leading dot is escaped because storedEntries skips dot names, and because a key called
        // ".." must not name the parent folder: ".net" becomes "%2Enet".
        if (keptInName(c) && !(i == 0 && c == QLatin1Char('.')) && !c.isSurrogate()) {
            out.append(c);
            continue;
        }
        // Both halves of a surrogate pair are converted together, since half a pair has no UTF-8
        // form of its own.
        int len = c.isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QByteArray utf8 = name.mid(i, len).toUtf8();
        for (unsigned char b : utf8) out += QStringLiteral("%%1").arg(uint(b), 2, 16, QLatin1Char('0')).toUpper();
        i += len - 1;
    }
    return out;
}

// Undoes the % escapes of key and value names. Bytes are gathered first and decoded as UTF-8 at
// the end, because one character may be spread over several escapes. A '%' without two hex digits
// after it stays as it is.
QString decodeName(const QString& encoded) {
    QByteArray raw = encoded.toUtf8();
    QByteArray out;
    for (int i = 0; i < raw.size(); ++i) {
        if (raw[i] == '%' && i + 2 < raw.size()) {
            bool ok = false;
            const int b = raw.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(b));
                i += 2;
                continue;
            }
        }
        out.append(raw[i]);
    }
    return QString::fromUtf8(out);
}

// Value names are keys inside the INI file: QSettings reads '/' and '\' as
// group separators, so those (and '%') are escaped.
QString encodeValueName(const QString& name) {
    if (name.isEmpty()) return kDefaultName;
    QString out;
    for (QChar c : name) {
        if (c == QLatin1Char('%')) out += QLatin1String("%25");
        else if (c == QLatin1Char('/')) out += QLatin1String("%2F");
        else if (c == QLatin1Char('\\')) out += QLatin1String("%5C");
        else out.append(c);
    }
    return out;
}

QString decodeValueName(const QString& stored) {
    // Tested before decoding, because decodeName would take the "%De" of "%Default" for an escaped
    // byte.
    if (stored == kDefaultName) return QString();
    return decodeName(stored);
}

QStringList splitPath(const QString& path) {
    // Leading, trailing and doubled backslashes do not matter: "\A\\B\" gives A and B.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Where a key is kept, worked out from its name whether or not anything is there yet.
struct Location {
    QString dir;   // folder of the subkeys
    QString file;  // INI file of the values
    // True when the path names no key below the hive's base folder; the values file then lies
    // inside dir, not beside it.
    bool top = false;
};

// Names of the entries of a key folder that stand for subkeys: folders and
// INI files (without ".ini"), skipping hidden files.
QStringList storedEntries(const QString& dir) {
    QStringList out;
    const QFileInfoList list = QDir(dir).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& fi : list) {
        const QString n = fi.fileName();
        if (n.startsWith(QLatin1Char('.'))) continue;
        // A key with both a folder and an INI file is listed twice, so enumKeys has to drop
        // duplicates.
        if (fi.isDir()) out << n;
        else if (n.endsWith(QLatin1String(".ini")) && n.size() > 4) out << n.chopped(4);
    }
    return out;
}

Location locate(std::uint32_t root, const QString& path) {
    QString base;
    QStringList parts = splitPath(path);
    switch (root) {
    case HKEY_LOCAL_MACHINE:
        base = machineConfigDir();
        // "SOFTWARE" has no folder of its own: "SOFTWARE\Acme" and "Acme" both lead to "Acme" in
        // the machine folder.
        if (!parts.isEmpty() && parts.first().compare(QLatin1String("SOFTWARE"), Qt::CaseInsensitive) == 0)
            parts.removeFirst();
        break;
    case HKEY_CLASSES_ROOT:
        base = machineConfigDir();
        // Classes are a branch of the machine folder, so "X" here is the same key as
        // "SOFTWARE\Classes\X" under HKEY_LOCAL_MACHINE.
        parts.prepend(QStringLiteral("Classes"));
        break;
    // Any other root lands in the user's folder, so callers that must refuse unknown roots test
    // isKnownRoot first.
    default:
        base = userConfigDir() + QStringLiteral("/registry");
        break;
    }
    Location loc;
    QString dir = base;
    for (const QString& part : parts) {
        const QString enc = encodeKeyName(part);
        QString used = enc;
        // The exact spelling wins; the folder is searched for a differently cased name just when
        // neither form of the key is there. With no match the caller's spelling stays, and
        // createKey then stores the key under it.
        if (!QFileInfo::exists(dir + QLatin1Char('/') + enc) &&
            !QFileInfo::exists(dir + QLatin1Char('/') + enc + QLatin1String(".ini"))) {
            for (const QString& e : storedEntries(dir)) {
                if (decodeName(e).compare(part, Qt::CaseInsensitive) == 0) {
                    used = e;
                    break;
                }
            }
        }
        dir += QLatin1Char('/') + used;
    }
    loc.dir = dir;
    loc.top = parts.isEmpty();
    loc.file = loc.top ? dir + kTopValues : dir + QLatin1String(".ini");
    return loc;
}

bool exists(const Location& loc) {
    // The top of a hive counts as present even before its folder has been made.
    if (loc.top) return true;
    return QFileInfo(loc.dir).isDir() || QFileInfo(loc.file).isFile();
}

QString toHex(const QByteArray& b) { return QString::fromLatin1(b.toHex()); }

} // namespace

bool isKnownRoot(std::uint32_t root) {
    return root == HKEY_CLASSES_ROOT || root == HKEY_CURRENT_USER || root == HKEY_LOCAL_MACHINE;
}

QString keyValuesFile(std::uint32_t root, const QString& path) { return locate(root, path).file; }

bool keyExists(std::uint32_t root, const QString& path) {
    if (!isKnownRoot(root)) return false;
    return exists(locate(root, path));
}

bool createKey(std::uint32_t root, const QString& path) {
    if (!isKnownRoot(root)) return false;
    const Location loc = locate(root, path);
    if (exists(loc)) return true;
    // This makes the parent folders, not the key's own folder. Each parent key made this way
    // exists through its folder alone, without a values file.
    if (!QDir().mkpath(QFileInfo(loc.file).absolutePath())) return false;
    QFile f(loc.file);
    // Append mode creates the empty file but does not cut off values if the file has appeared
    // since the check.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    f.close();
    return true;
}

// Deletes a single key with its values; the top of a hive, a missing key and a key with subkeys
// are refused.
bool deleteKey(std::uint32_t root, const QString& path) {
    if (!isKnownRoot(root) || splitPath(path).isEmpty()) return false;
    const Location loc = locate(root, path);
    if (loc.top || !exists(loc)) return false;
    if (!storedEntries(loc.dir).isEmpty()) return false;
    if (QFileInfo(loc.file).isFile() && !QFile::remove(loc.file)) return false;
    // rmdir removes just an empty folder. If something keeps it there, the last test finds the key
    // still present and the result is false.
    if (QFileInfo(loc.dir).isDir()) QDir().rmdir(loc.dir);
    return !exists(loc);
}

std::optional<RegValue> queryValue(std::uint32_t root, const QString& path, const QString& name) {
    if (!isKnownRoot(root)) return std::nullopt;
    const Location loc = locate(root, path);
    // A key that exists as a folder alone has no values to find.
    if (!QFileInfo(loc.file).isFile()) return std::nullopt;
    QSettings s(loc.file, QSettings::IniFormat);
    s.beginGroup(kValues);
    QString key = encodeValueName(name);
    if (!s.contains(key)) {
        key.clear();
        for (const QString& k : s.childKeys()) {
            // Ignoring case, "PATH" finds a stored "Path". The last test lets the default value
            // answer to the empty name alone.
            if (decodeValueName(k).compare(name, Qt::CaseInsensitive) == 0 && (k == kDefaultName) == name.isEmpty()) {
                key = k;
                break;
            }
        }
        if (key.isEmpty()) return std::nullopt;
    }
    const QString stored = s.value(key).toString();
    // The group must be closed first, or the "Types" key would be looked up inside "Values".
    s.endGroup();
    bool ok = false;
    // setValue writes no type for REG_SZ, so a missing type means that one, and so does a type
    // that is not a number.
    const uint type = s.value(QString(kTypes) + QLatin1Char('/') + key, uint(REG_SZ)).toUInt(&ok);
    RegValue v;
    v.type = ok ? type : REG_SZ;
    if (v.isString()) v.text = stored;
    else v.data = QByteArray::fromHex(stored.toLatin1());
    return v;
}

bool setValue(std::uint32_t root, const QString& path, const QString& name, const RegValue& value) {
    // Creating the key first also makes the folder that the INI file is written in.
    if (!isKnownRoot(root) || !createKey(root, path)) return false;
    const Location loc = locate(root, path);
    QSettings s(loc.file, QSettings::IniFormat);
    // Replace a differently cased name, as the registry would.
    const QString key = encodeValueName(name);
    s.beginGroup(kValues);
    QStringList stale;
    // Collects other spellings of the same name: storing "Path" drops an old "PATH" from both
    // groups, so one entry remains.
    for (const QString& k : s.childKeys()) {
        if (k != key && decodeValueName(k).compare(name, Qt::CaseInsensitive) == 0 &&
            (k == kDefaultName) == name.isEmpty())
            stale << k;
    }
    for (const QString& k : stale) s.remove(k);
    s.setValue(key, value.isString() ? value.text : toHex(value.data));
    s.endGroup();
    for (const QString& k : stale) s.remove(QString(kTypes) + QLatin1Char('/') + k);
    const QString typeKey = QString(kTypes) + QLatin1Char('/') + key;
    // An old type must go when a string replaces, say, a number, or queryValue would read the new
    // text as hex.
    if (value.type == REG_SZ) s.remove(typeKey);
    else s.setValue(typeKey, uint(value.type));
    // Writes to disk now, so that the status below tells whether the write failed.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool deleteValue(std::uint32_t root, const QString& path, const QString& name) {
    if (!isKnownRoot(root)) return false;
    const Location loc = locate(root, path);
    if (!QFileInfo(loc.file).isFile()) return false;
    QSettings s(loc.file, QSettings::IniFormat);
    s.beginGroup(kValues);
    QString key;
    for (const QString& k : s.childKeys()) {
        if (decodeValueName(k).compare(name, Qt::CaseInsensitive) == 0 && (k == kDefaultName) == name.isEmpty()) {
            key = k;
            break;
        }
    }
    if (key.isEmpty()) return false;
    s.remove(key);
    s.endGroup();
    // The type goes with its value, so none is left behind under a name without a value.
    s.remove(QString(kTypes) + QLatin1Char('/') + key);
    s.sync();
    return s.status() == QSettings::NoError;
}

namespace {
void sortRegistryOrder(QStringList& names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that differ just in case are ordered by an exact comparison, so the result does
        // not depend on the order they were read in.
        return c != 0 ? c < 0 : a < b;
    });
}
} // namespace

std::optional<QStringList> enumKeys(std::uint32_t root, const QString& path) {
    if (!isKnownRoot(root)) return std::nullopt;
    // locate drops "SOFTWARE" from a path, so the top of this root has to name it here; otherwise
    // the keys below it would be listed one level too high.
    if (root == HKEY_LOCAL_MACHINE && splitPath(path).isEmpty()) return QStringList{QStringLiteral("SOFTWARE")};
    const Location loc = locate(root, path);
    if (!exists(loc)) return std::nullopt;
    QStringList names;
    for (const QString& e : storedEntries(loc.dir)) {
        const QString n = decodeName(e);
        bool dup = false;
        // A folder "Acme" and a file "Acme.ini" are one key and give one name.
        for (const QString& have : names)
            if (have.compare(n, Qt::CaseInsensitive) == 0) dup = true;
        if (!dup) names << n;
    }
    sortRegistryOrder(names);
    return names;
}

std::optional<QStringList> enumValues(std::uint32_t root, const QString& path) {
    if (!isKnownRoot(root)) return std::nullopt;
    const Location loc = locate(root, path);
    if (!exists(loc)) return std::nullopt;
    QStringList names;
    // A key without a values file gives an empty list, while a missing key gives no list. The
    // default value, when set, appears as an empty name.
    if (QFileInfo(loc.file).isFile()) {
        QSettings s(loc.file, QSettings::IniFormat);
        s.beginGroup(kValues);
        for (const QString& k : s.childKeys()) names << decodeValueName(k);
    }
    sortRegistryOrder(names);
    return names;
}

} // namespace registry
} // namespace platform
