/*
 * Reads, writes and deletes single registry values as text. The outcome of writes and deletions is
 * dropped, so callers learn of a failure only by reading the value back, and a missing value reads
 * the same as an empty one.
 */
#include "shell/framework/RegistryStuff.h"

#include "platform/Registry.h"

namespace shell {

QString GetRegValue(std::uint32_t root, const QString& subKey, const QString& valueName) {
    const auto v = platform::registry::queryValue(root, subKey, valueName);
    if (!v || v->type != platform::REG_SZ) return QString();
    const int nul = int(v->text.indexOf(QChar(0)));
    return nul < 0 ? v->text : v->text.left(nul);
}

void SetRegValue(std::uint32_t root, const QString& subKey, const QString& valueName, const QString& value) {
    if (value.isEmpty()) {
        DeleteRegValue(root, subKey, valueName);
        return;
    }
    platform::registry::setValue(root, subKey, valueName, platform::RegValue::string(value));
}

void DeleteRegValue(std::uint32_t root, const QString& subKey, const QString& valueName) {
    platform::registry::deleteValue(root, subKey, valueName);
}

} // namespace shell
