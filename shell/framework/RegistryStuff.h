#pragma once
// Registry procedures of the handlers and of Keyplant, over the platform's
// registry layer. Roots are the predefined handles (platform::HKEY_...).
#include <QString>
#include <cstdint>

namespace shell {

// The REG_SZ value as text up to its first NUL; "" for any other type, a
// missing key or value, or a failed read. valueName "" is the default value.
QString GetRegValue(std::uint32_t root, const QString& subKey, const QString& valueName);
// A non-empty value is stored as REG_SZ (with its terminating NUL), creating
// the key; an empty value deletes the value.
void SetRegValue(std::uint32_t root, const QString& subKey, const QString& valueName, const QString& value);
// Deletes the value; any failure ends it silently.
void DeleteRegValue(std::uint32_t root, const QString& subKey, const QString& valueName);

} // namespace shell
