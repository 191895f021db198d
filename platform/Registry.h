#pragma once
// The registry, in place of the Windows one: keys and typed values kept in INI
// files, one file per key.
//
// HKEY_LOCAL_MACHINE lives in the machine-wide settings folder (see
// SettingsStore.h); a leading "SOFTWARE" component is implied, so the key
// "SOFTWARE\Talvoren Inc\Crateon" is the file "<machine>/Talvoren Inc/Crateon.ini",
// the same one GetMachineValue/SetMachineValue use. HKEY_CLASSES_ROOT is
// HKEY_LOCAL_MACHINE "SOFTWARE\Classes" (the "Classes" folder beside it).
// HKEY_CURRENT_USER lives in the per-user settings folder, below "registry".
//
// A key is a folder (its subkeys) and/or an INI file (its values); either one
// makes the key exist. Key names are found without regard to letter case,
// like the registry's; names are stored reversibly ('%XX' for characters a
// file name should not hold), so no name ever leaves its folder. Writes go
// through QSettings, which writes the whole file and renames it into place.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace platform {

// Predefined root keys, with the platform's handle values.
enum RegRoot : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
};

// Value types, with the platform's numbers.
enum RegType : std::uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_DWORD_BIG_ENDIAN = 5,
    REG_MULTI_SZ = 7,
};

// One typed value. The string types keep their characters in `text` (a
// multi-string holds a NUL between its strings and after the last one); the
// terminating NUL is always part of the stored value and counted by size().
// Every other type keeps its bytes in `data`, with their true length.
struct RegValue {
    std::uint32_t type = REG_NONE;
    QString text;
    QByteArray data;

    bool isString() const { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }
    // Size in the platform's terms: characters with the terminating NUL for
    // the string types, bytes otherwise.
    std::uint32_t size() const;
    // The four bytes as a little-endian number (0 when shorter).
    std::uint32_t dwordData() const;

    static RegValue string(const QString& text, std::uint32_t type = REG_SZ);
    static RegValue multiString(const QStringList& strings);
    // REG_DWORD: the number's bytes in little-endian order.
    static RegValue dword(std::uint32_t value);
    // REG_DWORD_BIG_ENDIAN: the number's bytes in big-endian order.
    static RegValue dwordBigEndian(std::uint32_t value);
    static RegValue binary(const QByteArray& bytes, std::uint32_t type = REG_BINARY);
    friend bool operator==(const RegValue&, const RegValue&) = default;
};

namespace registry {

// True for the three roots above.
bool isKnownRoot(std::uint32_t root);

bool keyExists(std::uint32_t root, const QString& path);
// Creates the key and every missing key above it; true when it exists after.
bool createKey(std::uint32_t root, const QString& path);
// Deletes a key without subkeys (and its values); false when it is missing,
// has subkeys or cannot be removed.
bool deleteKey(std::uint32_t root, const QString& path);

// The value, or nothing when the key or the value is missing. name "" is the
// key's default value.
std::optional<RegValue> queryValue(std::uint32_t root, const QString& path, const QString& name);
// Creates the key when missing and stores the value; false on failure.
bool setValue(std::uint32_t root, const QString& path, const QString& name, const RegValue& value);
// False when the key or the value is missing or the file cannot be written.
bool deleteValue(std::uint32_t root, const QString& path, const QString& name);

// Subkey names, in the registry's order (without regard to letter case);
// nothing when the key does not exist.
std::optional<QStringList> enumKeys(std::uint32_t root, const QString& path);
// Value names of a key, sorted the same way ("" for the default value).
std::optional<QStringList> enumValues(std::uint32_t root, const QString& path);

// The INI file that holds a key's values (it need not exist yet).
QString keyValuesFile(std::uint32_t root, const QString& path);

} // namespace registry
} // namespace platform
