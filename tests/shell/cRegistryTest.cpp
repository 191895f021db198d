// Keyplant's registry class.
#include "ShellFixture.h"
#include "shell/keyplant/cRegistry.h"

using namespace shelltest;
using shell::cRegistry;
using shell::cRegistryError;
namespace reg = platform::registry;

namespace {

// Tests a registry class that is steered through its fields: a test sets ClassKey, SectionKey,
// ValueKey and ValueType, then reads, writes, enumerates or deletes. The fields keep their values
// between calls, so each step changes just what differs from the one before. Reads are prepared
// and writes are checked through the platform functions, so that a mistake made alike in both
// directions can't cancel out. Depending on the call, failure shows as an exception, a false
// result or LastErrorNumber.
class cRegistryTest : public ShellFixture {};

TEST_F(cRegistryTest, ReadsEachType) {
    const QString key = QStringLiteral("SOFTWARE\\Talvoren Inc\\Test");
    reg::setValue(platform::HKEY_LOCAL_MACHINE, key, QStringLiteral("Big"), platform::RegValue::dwordBigEndian(0x01020304));
    reg::setValue(platform::HKEY_LOCAL_MACHINE, key, QStringLiteral("Dword"), platform::RegValue::dword(0xFFFFFFFE));
    reg::setValue(platform::HKEY_LOCAL_MACHINE, key, QStringLiteral("Multi"),
                  platform::RegValue::multiString({QStringLiteral("a"), QStringLiteral("b")}));
    reg::setValue(platform::HKEY_LOCAL_MACHINE, key, QStringLiteral("Bytes"), platform::RegValue::binary(pwtest::hex("01 00 02")));
    qputenv("PW_REG_TEST", "/opt/x");
    reg::setValue(platform::HKEY_LOCAL_MACHINE, key, QStringLiteral("Expand"),
                  platform::RegValue::string(QStringLiteral("%PW_REG_TEST%\\bin;%NOT_SET_ANYWHERE%;100%"), platform::REG_EXPAND_SZ));
    cRegistry r;
    r.ClassKey = platform::HKEY_LOCAL_MACHINE;
    r.SectionKey = key;
    r.Default = QStringLiteral("dflt");
    struct Case {
        const char* name;
        QVariant value;
        std::uint32_t type;
    };
    // Numbers come back signed, so 0xFFFFFFFE is -2. The big-endian number is held as the bytes 01
    // 02 03 04 and comes back unswapped, as 0x04030201. A multi-string keeps a NUL after each
    // part, the last one included. In the expandable text just the variable that is set gets
    // replaced, while the unset name and the lone percent sign stay as written.
    const Case cases[] = {
        {"Big", QVariant(qint32(0x04030201)), platform::REG_DWORD_BIG_ENDIAN},
        {"Dword", QVariant(qint32(-2)), platform::REG_DWORD},
        {"Multi", QVariant(QStringLiteral("a") + QChar(0) + QStringLiteral("b") + QChar(0)), platform::REG_MULTI_SZ},
        {"Bytes", QVariant(pwtest::hex("01 00 02")), platform::REG_BINARY},
        {"Expand", QVariant(QStringLiteral("/opt/x\\bin;%NOT_SET_ANYWHERE%;100%")), platform::REG_EXPAND_SZ},
    };
    for (const Case& c : cases) {
        r.ValueKey = QLatin1String(c.name);
        // Reading puts the type it found into ValueType. Clearing the field first proves that the
        // type comes from this read and not from the previous case.
        r.ValueType = 0;
        EXPECT_EQ(r.Value(), c.value) << c.name;
        EXPECT_EQ(r.ValueType, c.type) << c.name;
    }
    r.ValueKey = QStringLiteral("Missing");
    EXPECT_EQ(r.Value(), QVariant(QStringLiteral("dflt")));
}

TEST_F(cRegistryTest, WritesTextsNumbersAndBytes) {
    cRegistry r;
    r.ClassKey = platform::HKEY_CURRENT_USER;
    r.SectionKey = QStringLiteral("Software\\Test");
    // The lookup result is dereferenced unchecked, so this is for values known to exist. The check
    // that nothing was written therefore calls queryValue itself.
    auto stored = [&](const char* name) { return *reg::queryValue(platform::HKEY_CURRENT_USER, r.SectionKey, QLatin1String(name)); };
    struct Case {
        const char* name;
        std::uint32_t valueType;
        QVariant value;
        platform::RegValue expected;
    };
    // For texts the content decides the stored type, not ValueType: a name between two percent
    // signs becomes expandable even under type 1, while "100%" stays plain under type 2, and so
    // does "%%" with nothing between the signs. Both integer widths are stored as a 32-bit number,
    // -1 as 0xFFFFFFFF.
    const Case cases[] = {
        {"Path", 1, QStringLiteral("%PATH%\\x"), platform::RegValue::string(QStringLiteral("%PATH%\\x"), platform::REG_EXPAND_SZ)},
        {"Percent", 2, QStringLiteral("100%"), platform::RegValue::string(QStringLiteral("100%"))},
        {"Close", 1, QStringLiteral("%%"), platform::RegValue::string(QStringLiteral("%%"))},
        {"Long", 4, QVariant(qint32(-1)), platform::RegValue::dword(0xFFFFFFFF)},
        {"Integer", 5, QVariant::fromValue(qint16(7)), platform::RegValue::dword(7)},
        {"Bytes", 3, QVariant(pwtest::hex("00 01 02 03")), platform::RegValue::binary(pwtest::hex("00 01 02 03"))},
        {"One", 3, QVariant(pwtest::hex("09")), platform::RegValue::binary(pwtest::hex("09"))},
    };
    for (const Case& c : cases) {
        r.ValueKey = QLatin1String(c.name);
        r.ValueType = c.valueType;
        r.SetValue(c.value);
        EXPECT_EQ(stored(c.name), c.expected) << c.name;
    }
    // The text %PATH%\x has 8 characters, and the NUL makes 9.
    EXPECT_EQ(stored("Path").size(), 9u);  // the terminating NUL is stored
    r.ValueKey = QStringLiteral("Text");
    r.ValueType = 4;
    r.SetValue(QStringLiteral("not a number"));  // writes nothing
    EXPECT_FALSE(reg::queryValue(platform::HKEY_CURRENT_USER, r.SectionKey, r.ValueKey).has_value());
    // Under the byte type a text raises an error, whereas under the number type above it is
    // skipped silently.
    r.ValueType = 3;
    try {
        r.SetValue(QStringLiteral("text"));
        FAIL() << "no error";
    } catch (const cRegistryError& e) {
        EXPECT_EQ(e.number, 26001);
        EXPECT_EQ(e.source, QStringLiteral("test_shell.cRegistry"));
        // 2147483649 is 0x80000001, the HKEY_CURRENT_USER handle written as an unsigned decimal.
        EXPECT_TRUE(e.description.startsWith(QStringLiteral("Failed to set registry value Key: '2147483649',Section: 'Software\\Test',Key: 'Text' to value: '")))
            << qPrintable(e.description);
    }
    r.ValueType = 11;
    // The try block below would also pass if nothing were thrown, so this line is what proves the
    // exception. The number checked there differs from the 26001 of the mismatched text.
    EXPECT_THROW(r.SetValue(QVariant(qint32(1))), cRegistryError);
    try {
        r.SetValue(QVariant(qint32(1)));
    } catch (const cRegistryError& e) {
        EXPECT_EQ(e.number, 0x800469A9);
    }
}

TEST_F(cRegistryTest, KeysAndEnumeration) {
    cRegistry r;
    r.ClassKey = platform::HKEY_CLASSES_ROOT;
    r.SectionKey = QStringLiteral("CLSID");
    EXPECT_FALSE(r.KeyExists());
    // The stale name and count show that both outputs are overwritten. Enumerating a key that
    // doesn't exist succeeds and gives an empty list.
    QStringList names{QStringLiteral("stale")};
    int count = 9;
    EXPECT_TRUE(r.EnumerateSections(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(names.isEmpty());
    // The ids are created in the order F, 1, 4 but expected back as 1, 4, F, so the enumeration
    // has to be sorted. The values b and a below test the same.
    for (const char* id : {"{F4D66B3E-2F14-47A3-965D-384678678832}", "{1D3CC729-E57A-4E11-AF8D-EE17728EC741}",
                           "{4AAB6DFD-7E1A-41D5-BCA7-57F2B338B55F}"}) {
        r.SectionKey = QStringLiteral("CLSID\\") + QLatin1String(id);
        EXPECT_TRUE(r.CreateKey());
    }
    r.SectionKey = QStringLiteral("CLSID");
    EXPECT_TRUE(r.KeyExists());
    EXPECT_TRUE(r.EnumerateSections(names, count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(names, (QStringList{"{1D3CC729-E57A-4E11-AF8D-EE17728EC741}", "{4AAB6DFD-7E1A-41D5-BCA7-57F2B338B55F}",
                                  "{F4D66B3E-2F14-47A3-965D-384678678832}"}));
    r.SectionKey = QStringLiteral("CLSID\\{1D3CC729-E57A-4E11-AF8D-EE17728EC741}");
    r.ValueKey = QStringLiteral("b");
    r.SetValue(QStringLiteral("2"));
    r.ValueKey = QStringLiteral("a");
    r.SetValue(QStringLiteral("1"));
    EXPECT_TRUE(r.EnumerateValues(names, count));
    EXPECT_EQ(names, (QStringList{"a", "b"}));
    // ValueKey is still "a", so the first call removes it and the second finds nothing. A missing
    // value in an existing key gives false, while a missing key throws, as the last DeleteValue
    // shows.
    EXPECT_TRUE(r.DeleteValue());
    EXPECT_FALSE(r.DeleteValue());
    // The key still holds the value b, which must not stop the deletion.
    EXPECT_TRUE(r.DeleteKey());
    try {
        r.DeleteKey();
        FAIL() << "no error";
    } catch (const cRegistryError& e) {
        EXPECT_EQ(e.number, 26001);
        EXPECT_EQ(e.description, QStringLiteral("Failed to delete registry Key: '2147483648',Section: 'CLSID\\{1D3CC729-E57A-4E11-AF8D-EE17728EC741}"));
    }
    EXPECT_THROW(r.DeleteValue(), cRegistryError);
    r.ClassKey = 0;  // no root
    EXPECT_THROW(r.CreateKey(), cRegistryError);
}

TEST_F(cRegistryTest, FileAssociations) {
    cRegistry r;
    // The one false flag leaves out the print verb, and the two true ones give new and add. The
    // texts passed with them are empty, so the class supplies its own, such as the /n command for
    // new.
    r.CreateEXEAssociation(QStringLiteral("C:\\App\\a.exe"), QStringLiteral("AppFile"), QStringLiteral("App document"),
                           QStringLiteral("app"), QString(), false, QString(), true, QString(), true, QString(), 0);
    using platform::HKEY_CLASSES_ROOT;
    auto sz = [](const char* key) { return shell::GetRegValue(HKEY_CLASSES_ROOT, QLatin1String(key), QString()); };
    EXPECT_EQ(sz(".app"), QStringLiteral("AppFile"));
    EXPECT_EQ(sz("AppFile"), QStringLiteral("App document"));
    EXPECT_EQ(sz("AppFile\\shell\\open"), QStringLiteral("&Open"));
    EXPECT_EQ(sz("AppFile\\shell\\open\\command"), QStringLiteral("\"C:\\App\\a.exe\" \"%1\""));
    EXPECT_EQ(sz("AppFile\\shell\\new\\command"), QStringLiteral("\"C:\\App\\a.exe\" /n \"%1\""));
    EXPECT_EQ(sz("AppFile\\shell\\add"), QStringLiteral("&Install app"));
    EXPECT_EQ(sz("AppFile\\DefaultIcon"), QStringLiteral("\"C:\\App\\a.exe\",0"));
    EXPECT_FALSE(platform::registry::keyExists(HKEY_CLASSES_ROOT, QStringLiteral("AppFile\\shell\\print")));

    // Verbs come in threes: name, caption and command. Two entries are refused, and the error is
    // left in LastErrorNumber instead of being thrown. The complete triple further down sets it
    // back to 0.
    r.CreateAdditionalEXEAssociations(QStringLiteral("AppFile"), {QStringLiteral("edit"), QStringLiteral("&Edit")});
    EXPECT_EQ(r.LastErrorNumber, 0x800469AC);
    r.CreateAdditionalEXEAssociations(QStringLiteral("NoClass"), {});
    EXPECT_EQ(r.LastErrorNumber, 0x800469AD);
    r.CreateAdditionalEXEAssociations(QStringLiteral("AppFile"),
                                      {QStringLiteral("edit"), QStringLiteral("&Edit"), QStringLiteral("ed \"%1\"")});
    EXPECT_EQ(r.LastErrorNumber, 0);
    EXPECT_EQ(sz("AppFile\\shell\\edit"), QStringLiteral("&Edit"));
    EXPECT_EQ(sz("AppFile\\shell\\edit\\command"), QStringLiteral("ed \"%1\""));
}

} // namespace
