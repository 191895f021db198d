/*
 * Reads, writes, deletes and enumerates registry data at the place named by ClassKey, SectionKey
 * and ValueKey, all of it through platform::registry. The caller sets these properties first and
 * then calls a method. ValueType is shared both ways: Value stores the type it found there and
 * SetValue picks its branch by it, so a read can change what the next write does. Failures of
 * CreateKey, DeleteKey and SetValue leave through raise as cRegistryError. The two association
 * methods work by repeated SetValue calls and leave the properties at the last key they wrote.
 */
#include "shell/keyplant/cRegistry.h"

#include "platform/Registry.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace shell {

namespace reg = platform::registry;
using platform::RegValue;

// Scans left to right for pairs of '%'; an inserted value is not scanned again. With only B set,
// "%A%B%" gives "%A" and then the value of B.
QString ExpandEnvironmentStrings(const QString& text) {
    QString out;
    int i = 0;
    while (i < text.size()) {
        const int open = int(text.indexOf(QLatin1Char('%'), i));
        if (open < 0) break;
        const int close = int(text.indexOf(QLatin1Char('%'), open + 1));
        if (close < 0) break;
        const QString name = text.mid(open + 1, close - open - 1);
        out += text.mid(i, open - i);
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            out += qEnvironmentVariable(name.toLocal8Bit().constData());
            i = close + 1;
        } else {
            // Only the opening '%' is passed over, so the '%' that ended the unknown name can
            // still open the next one.
            out += QLatin1Char('%');
            i = open + 1;
        }
    }
    out += text.mid(i);
    return out;
}

// Never returns, which is why callers such as CreateKey have no return statement after it.
void cRegistry::raise(std::int64_t number, const QString& description) const {
    QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (exe.isEmpty()) exe = QStringLiteral("keyplant");
    throw cRegistryError(number, exe + QStringLiteral(".cRegistry"), description);
}

bool cRegistry::KeyExists() const { return reg::keyExists(ClassKey, SectionKey); }

bool cRegistry::CreateKey() {
    if (reg::createKey(ClassKey, SectionKey)) return true;
    raise(kErrGeneral, QStringLiteral("Failed to create registry Key: '") + SectionKey);
}

bool cRegistry::DeleteKey() {
    if (reg::deleteKey(ClassKey, SectionKey)) return true;
    raise(kErrGeneral, QStringLiteral("Failed to delete registry Key: '%1',Section: '%2").arg(ClassKey).arg(SectionKey));
}

bool cRegistry::DeleteValue() {
    // A missing key throws, whereas a failed deletion of the value itself comes back as false.
    if (!reg::keyExists(ClassKey, SectionKey))
        raise(kErrGeneral,
              QStringLiteral("Failed to open key '%1',Section: '%2' for delete access").arg(ClassKey).arg(SectionKey));
    return reg::deleteValue(ClassKey, SectionKey, ValueKey);
}

QVariant cRegistry::Value() {
    const auto v = reg::queryValue(ClassKey, SectionKey, ValueKey);
    // Without a value to read, ValueType keeps what the caller had set.
    if (!v) return Default;
    ValueType = v->type;
    switch (v->type) {
    case platform::REG_SZ:
    case platform::REG_MULTI_SZ:
        return v->text;
    case platform::REG_EXPAND_SZ:
        return ExpandEnvironmentStrings(v->text);
    case platform::REG_DWORD:
        return QVariant(qint32(v->dwordData()));
    case platform::REG_DWORD_BIG_ENDIAN:
        // The four bytes taken as a Long: the stored number with its bytes
        // in reverse order (0x01020304 reads as 0x04030201).
        return QVariant(qint32(v->dwordData()));
    default:
        return v->data;
    }
}

void cRegistry::SetValue(const QVariant& value) {
    // The three texts go into one arg call so that a "%1" or "%3" inside a key path is not taken
    // for a place marker.
    const QString failure = QStringLiteral("Failed to set registry value Key: '%1',Section: '%2',Key: '%3' to value: '%4'")
                                .arg(ClassKey)
                                .arg(SectionKey, ValueKey, lastValueWritten_.toString());
    // The key is made before the value is looked at, so it exists even when a later branch refuses
    // the value.
    if (!reg::createKey(ClassKey, SectionKey)) raise(kErrGeneral, failure);
    bool ok = false;
    switch (ValueType) {
    case platform::REG_SZ:
    case platform::REG_EXPAND_SZ: {
        const QString text = value.toString();
        const int first = int(text.indexOf(QLatin1Char('%')));
        // The search starts two characters on, so at least one character must stand between the
        // signs: "%A%" is expandable, "%%" and "100%" are plain. Whether ValueType was 1 or 2
        // plays no part.
        const bool expandable = first >= 0 && text.indexOf(QLatin1Char('%'), first + 2) >= 0;
        ok = reg::setValue(ClassKey, SectionKey, ValueKey,
                           RegValue::string(text, expandable ? platform::REG_EXPAND_SZ : platform::REG_SZ));
        break;
    }
    case platform::REG_BINARY:
        if (value.typeId() != QMetaType::QByteArray) raise(kErrGeneral, failure);
        // The bytes with their true length.
        ok = reg::setValue(ClassKey, SectionKey, ValueKey, RegValue::binary(value.toByteArray()));
        break;
    case platform::REG_DWORD:
    case platform::REG_DWORD_BIG_ENDIAN:
        if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Short)
            ok = reg::setValue(ClassKey, SectionKey, ValueKey, RegValue::dword(std::uint32_t(value.toInt())));
        else
            ok = true;  // a value of another kind writes nothing
        break;
    // Types that Value can read but this method cannot write, such as REG_MULTI_SZ, end here and
    // raise kErrSetValue.
    default:
        ok = false;
        break;
    }
    if (!ok) raise(kErrSetValue, failure);
    lastValueWritten_ = value;
}

// A key that cannot be listed gives an empty list, a count of 0 and still true, just like a key
// without values.
bool cRegistry::EnumerateValues(QStringList& names, int& count) const {
    names.clear();
    count = 0;
    if (const auto list = reg::enumValues(ClassKey, SectionKey)) {
        names = *list;
        count = int(names.size());
    }
    return true;
}

bool cRegistry::EnumerateSections(QStringList& names, int& count) const {
    names.clear();
    count = 0;
    if (const auto list = reg::enumKeys(ClassKey, SectionKey)) {
        names = *list;
        count = int(names.size());
    }
    return true;
}

// Links the extension (given without its dot) to the class, then writes the class's menu texts and
// commands. A failing write throws and leaves the keys already written in place.
void cRegistry::CreateEXEAssociation(const QString& sExePath, const QString& sClassName,
                                     const QString& sClassDescription, const QString& sAssociation,
                                     const QString& sOpenMenuText, bool bSupportPrint, const QString& sPrintMenuText,
                                     bool bSupportNew, const QString& sNewMenuText, bool bSupportInstall,
                                     const QString& sInstallMenuText, long lDefaultIconIndex) {
    QString exe = sExePath.trimmed();
    if (!exe.startsWith(QLatin1Char('"'))) exe.prepend(QLatin1Char('"'));
    // A lone quote both starts and ends the text, hence the size test: an empty path becomes two
    // quotes.
    if (!exe.endsWith(QLatin1Char('"')) || exe.size() == 1) exe.append(QLatin1Char('"'));
    ClassKey = platform::HKEY_CLASSES_ROOT;
    ValueType = platform::REG_SZ;
    // With no value name, the texts go to the default value of each key, where the shell looks for
    // them.
    ValueKey.clear();
    auto put = [&](const QString& key, const QString& text) {
        SectionKey = key;
        ValueType = platform::REG_SZ;
        SetValue(text);
    };
    auto orDefault = [](const QString& s, const QString& d) { return s.isEmpty() ? d : s; };
    // This "%1" is for the shell, which puts the clicked file there; it must stay literal, so the
    // commands are joined with + and not with arg.
    const QString arg1 = QStringLiteral("\"%1\"");
    put(QLatin1Char('.') + sAssociation, sClassName);
    put(sClassName, sClassDescription);
    put(sClassName + QStringLiteral("\\shell\\open"), orDefault(sOpenMenuText, QStringLiteral("&Open")));
    put(sClassName + QStringLiteral("\\shell\\open\\command"), exe + QLatin1Char(' ') + arg1);
    if (bSupportPrint) {
        put(sClassName + QStringLiteral("\\shell\\print"), orDefault(sPrintMenuText, QStringLiteral("&Print")));
        put(sClassName + QStringLiteral("\\shell\\print\\command"), exe + QStringLiteral(" /p ") + arg1);
    }
    if (bSupportInstall) {
        put(sClassName + QStringLiteral("\\shell\\add"),
            orDefault(sInstallMenuText, QStringLiteral("&Install ") + sAssociation));
        put(sClassName + QStringLiteral("\\shell\\add\\command"), exe + QStringLiteral(" /a ") + arg1);
    }
    if (bSupportNew) {
        put(sClassName + QStringLiteral("\\shell\\new"), orDefault(sNewMenuText, QStringLiteral("&New")));
        put(sClassName + QStringLiteral("\\shell\\new\\command"), exe + QStringLiteral(" /n ") + arg1);
    }
    // Index 0 is a real icon; only a negative index leaves DefaultIcon out.
    if (lDefaultIconIndex >= 0)
        put(sClassName + QStringLiteral("\\DefaultIcon"), exe + QLatin1Char(',') + QString::number(lDefaultIconIndex));
}

// Takes triples of verb, menu text and command. Errors from SetValue are caught and kept in the
// LastError fields, which are cleared first so that an old error cannot be mistaken for a new one.
void cRegistry::CreateAdditionalEXEAssociations(const QString& sClassName, const QStringList& items) {
    LastErrorNumber = 0;
    LastErrorDescription.clear();
    // An empty list passes this test and writes nothing.
    if (items.size() % 3 != 0) {
        LastErrorNumber = kErrParameterList;
        LastErrorDescription =
            QStringLiteral("Invalid parameter list passed to CreateAdditionalEXEAssociations - expected Name/Text/Command");
        return;
    }
    if (!reg::keyExists(platform::HKEY_CLASSES_ROOT, sClassName)) {
        LastErrorNumber = kErrClassMissing;
        LastErrorDescription = QStringLiteral("Error - attempt to create additional associations before class defined.");
        return;
    }
    // Triples written before a failure stay in the registry.
    try {
        ClassKey = platform::HKEY_CLASSES_ROOT;
        ValueKey.clear();
        for (qsizetype i = 0; i + 2 < items.size(); i += 3) {
            const QString key = sClassName + QStringLiteral("\\shell\\") + items[i];
            SectionKey = key;
            ValueType = platform::REG_SZ;
            SetValue(items[i + 1]);
            SectionKey = key + QStringLiteral("\\command");
            ValueType = platform::REG_SZ;
            SetValue(items[i + 2]);
        }
    } catch (const cRegistryError& e) {
        LastErrorNumber = e.number;
        LastErrorDescription = e.description;
    }
}

} // namespace shell
