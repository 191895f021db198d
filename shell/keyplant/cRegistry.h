#pragma once
// A general registry object: its properties name one place (root key, key
// path, value name) and its members read, write, delete and enumerate there,
// plus two that register a program's file association.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <stdexcept>

namespace shell {

// An error raised by cRegistry: number, source (the program's name and
// ".cRegistry") and description.
struct cRegistryError : std::runtime_error {
    cRegistryError(std::int64_t number, const QString& source, const QString& description)
        : std::runtime_error(description.toStdString()), number(number), source(source), description(description) {}
    std::int64_t number;
    QString source;
    QString description;
};

class cRegistry {
public:
    static constexpr std::int64_t kErrGeneral = 26001;
    static constexpr std::int64_t kErrSetValue = 0x800469A9;
    static constexpr std::int64_t kErrEnumerate = 0x800469AA;
    static constexpr std::int64_t kErrParameterList = 0x800469AC;
    static constexpr std::int64_t kErrClassMissing = 0x800469AD;

    // Properties.
    std::uint32_t ClassKey = 0;
    QString SectionKey;
    QString ValueKey;
    std::uint32_t ValueType = 1;
    QVariant Default;

    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();
    // Read: texts as QString (an expandable one with its variables
    // expanded), REG_DWORD as a 32-bit number (int), REG_DWORD_BIG_ENDIAN as
    // the stored number with its four bytes reversed, other types as their
    // bytes (QByteArray); Default when the value cannot be read. Sets
    // ValueType to the type found.
    QVariant Value();
    // Write by ValueType: 1 or 2 a text (stored as REG_EXPAND_SZ when it
    // holds a '%' and another at least two characters later), 3 a byte
    // array, 4 or 5 a Long (int) or Integer (short) as REG_DWORD.
    void SetValue(const QVariant& value);
    bool EnumerateValues(QStringList& names, int& count) const;
    bool EnumerateSections(QStringList& names, int& count) const;
    void CreateEXEAssociation(const QString& sExePath, const QString& sClassName, const QString& sClassDescription,
                              const QString& sAssociation, const QString& sOpenMenuText = QString(),
                              bool bSupportPrint = false, const QString& sPrintMenuText = QString(),
                              bool bSupportNew = false, const QString& sNewMenuText = QString(),
                              bool bSupportInstall = false, const QString& sInstallMenuText = QString(),
                              long lDefaultIconIndex = -1);
    void CreateAdditionalEXEAssociations(const QString& sClassName, const QStringList& items);

    // The error CreateAdditionalEXEAssociations set (0 when none).
    std::int64_t LastErrorNumber = 0;
    QString LastErrorDescription;

private:
    [[noreturn]] void raise(std::int64_t number, const QString& description) const;
    QVariant lastValueWritten_;
};

// ExpandEnvironmentStrings: every %NAME% of a set variable is replaced by
// its value; anything else stays as it is.
QString ExpandEnvironmentStrings(const QString& text);

} // namespace shell
