// Registry layer: typed values, keys, names, and the machine-wide store that
// GetMachineValue/SetMachineValue share with HKEY_LOCAL_MACHINE.
#include "platform/Registry.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace platform;
namespace reg = platform::registry;

namespace {

// Gives each test its own fresh machine and user folder through the two environment variables, so
// that keys written by one test are not found by the next. They have to be set before the test's
// first registry call.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("PW_MACHINE_CONFIG_DIR", pwtest::freshDir(QStringLiteral("machine")).toLocal8Bit());
        qputenv("PW_USER_CONFIG_DIR", pwtest::freshDir(QStringLiteral("user")).toLocal8Bit());
    }
};

TEST_F(Registry, TypedValuesComeBackWithTypeAndSize) {
    struct Case {
        const char* name;
        RegValue value;
        // Size in bytes, with one byte a character and the terminating NULs counted. The expand
        // text has 8 characters and a NUL, so 9. The multi value is "a" and NUL (2), "bc" and NUL
        // (3) and a closing NUL (1), so 6. The unicode text has 7 characters and a NUL, so 8; in
        // UTF-8 it would be longer.
        std::uint32_t size;
    };
    const Case cases[] = {
        {"text", RegValue::string(QStringLiteral("abc")), 4},  // the terminating NUL counts
        {"empty", RegValue::string(QString()), 1},
        {"expand", RegValue::string(QStringLiteral("%PATH%\\x"), REG_EXPAND_SZ), 9},
        {"multi", RegValue::multiString({QStringLiteral("a"), QStringLiteral("bc")}), 6},
        {"dword", RegValue::dword(0x01020304), 4},
        {"bigendian", RegValue::dwordBigEndian(0x01020304), 4},
        {"binary", RegValue::binary(pwtest::hex("00 FF 10 00 00")), 5},  // trailing zero bytes kept
        {"nobytes", RegValue::binary(QByteArray()), 0},
        {"unicode", RegValue::string(QStringLiteral("Gr\u00FC\u00DFe \u20AC")), 8},
    };
    const QString key = QStringLiteral("SOFTWARE\\Talvoren Inc\\Typed");
    // All values are written before the first is read back, so they also have to live side by side
    // in one key without disturbing each other.
    for (const Case& c : cases)
        ASSERT_TRUE(reg::setValue(HKEY_LOCAL_MACHINE, key, QString::fromLatin1(c.name), c.value)) << c.name;
    for (const Case& c : cases) {
        const auto v = reg::queryValue(HKEY_LOCAL_MACHINE, key, QString::fromLatin1(c.name));
        ASSERT_TRUE(v.has_value()) << c.name;
        EXPECT_EQ(*v, c.value) << c.name;
        EXPECT_EQ(v->size(), c.size) << c.name;
    }
    // The same number, 0x01020304, is kept with its lowest byte first as a plain dword and with
    // its highest byte first as a big-endian one. The size is 4 in both cases, so the bytes
    // themselves are compared.
    EXPECT_EQ(reg::queryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("dword"))->data, pwtest::hex("04 03 02 01"));
    EXPECT_EQ(reg::queryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("bigendian"))->data, pwtest::hex("01 02 03 04"));
    // Rewriting with another type replaces the type too.
    ASSERT_TRUE(reg::setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("dword"), RegValue::string(QStringLiteral("7"))));
    EXPECT_EQ(reg::queryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("dword"))->type, REG_SZ);
}

// The registry calls and the machine setting calls work on one store, so a value written through
// either must be readable through the other, down to the same file on disk.
TEST_F(Registry, MachineHiveIsTheMachineSettingsStore) {
    const QString key = QStringLiteral("SOFTWARE\\Talvoren Inc\\Crateon");
    ASSERT_TRUE(reg::setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("ContextOptions"),
                              RegValue::string(QStringLiteral("1111111"))));
    bool found = false;
    EXPECT_EQ(GetMachineValue(key, QStringLiteral("ContextOptions"), QString(), &found), QStringLiteral("1111111"));
    EXPECT_TRUE(found);

    ASSERT_TRUE(SetMachineValue(QStringLiteral("SOFTWARE\\Talvoren Inc\\Fieldcast"), QStringLiteral("InstallPath"),
                                QStringLiteral("/opt/fieldcast")));
    // Key and value name are looked up in lower case on purpose: the match ignores case, and a
    // setting written by SetMachineValue appears as a REG_SZ value.
    const auto v = reg::queryValue(HKEY_LOCAL_MACHINE, QStringLiteral("software\\talvoren inc\\fieldcast"),
                                   QStringLiteral("installpath"));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->type, REG_SZ);
    EXPECT_EQ(v->text, QStringLiteral("/opt/fieldcast"));
    EXPECT_EQ(reg::keyValuesFile(HKEY_LOCAL_MACHINE, key), machineSettingsFile(key));

    // Only a text value is a machine setting.
    ASSERT_TRUE(reg::setValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Number"), RegValue::dword(5)));
    // The number exists in the key, but the settings call treats it as missing: it returns the
    // default and sets found to false.
    EXPECT_EQ(GetMachineValue(key, QStringLiteral("Number"), QStringLiteral("none"), &found), QStringLiteral("none"));
    EXPECT_FALSE(found);
}

// HKEY_CLASSES_ROOT is a second way into SOFTWARE\Classes of the machine hive, so a value set
// through one root is read through the other. The empty value name stands for the key's default
// value.
TEST_F(Registry, ClassesRootIsMachineSoftwareClasses) {
    ASSERT_TRUE(reg::setValue(HKEY_CLASSES_ROOT, QStringLiteral(".tgz"), QString(), RegValue::string(QStringLiteral("TgzFile"))));
    const auto v = reg::queryValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\.tgz"), QString());
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->text, QStringLiteral("TgzFile"));
    EXPECT_TRUE(reg::keyValuesFile(HKEY_CLASSES_ROOT, QStringLiteral(".tgz")).startsWith(machineConfigDir() + QLatin1Char('/')));
    ASSERT_TRUE(reg::createKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Talvoren")));
    EXPECT_TRUE(reg::keyValuesFile(HKEY_CURRENT_USER, QStringLiteral("Software\\Talvoren")).startsWith(userConfigDir() + QLatin1Char('/')));
    // The user hive is kept apart: the key just created there must not show up under the machine
    // hive.
    EXPECT_FALSE(reg::keyExists(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Talvoren")));
}

// These key names are awkward as file names: a wildcard, a parent folder step, a slash, a percent
// sign and accented letters. Each must be listed again exactly as given and be stored inside the
// Classes folder.
TEST_F(Registry, KeyNamesRoundTripAndStayInTheirFolder) {
    const QStringList names = {QStringLiteral("*"),      QStringLiteral("{1D3CC729-E57A-4E11-AF8D-EE17728EC741}"),
                               QStringLiteral(".."),     QStringLiteral("mounts v2/"),
                               QStringLiteral("100%"),   QStringLiteral("Folder"),
                               QStringLiteral("\u00E9t\u00E9")};
    for (const QString& n : names) ASSERT_TRUE(reg::createKey(HKEY_CLASSES_ROOT, QStringLiteral("Test\\") + n)) << qPrintable(n);
    const auto listed = reg::enumKeys(HKEY_CLASSES_ROOT, QStringLiteral("Test"));
    ASSERT_TRUE(listed.has_value());
    QStringList want = {QStringLiteral("*"), QStringLiteral(".."), QStringLiteral("100%"),
                        QStringLiteral("{1D3CC729-E57A-4E11-AF8D-EE17728EC741}"), QStringLiteral("\u00E9t\u00E9"),
                        QStringLiteral("Folder"), QStringLiteral("mounts v2/")};
    // Compared as sets, because the order of the listing is the subject of the next test.
    EXPECT_EQ(QSet<QString>(listed->begin(), listed->end()), QSet<QString>(want.begin(), want.end()));
    const QString root = machineConfigDir() + QLatin1Char('/');
    // Walks what was really written to disk, hidden entries included, to see that no name led to a
    // place outside Classes.
    QDirIterator it(machineConfigDir(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString p = it.next();
        EXPECT_TRUE(p.startsWith(root + QStringLiteral("Classes"))) << qPrintable(p);
        ++files;
    }
    // The lower bound keeps the loop above from passing merely because the folder was empty.
    EXPECT_GE(files, names.size());
}

TEST_F(Registry, KeysAreFoundWithoutRegardToCaseAndListedInOrder) {
    for (const char* n : {"beta", "Alpha", "gamma", "ALPHA2"})
        ASSERT_TRUE(reg::createKey(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\") + QLatin1String(n)));
    EXPECT_TRUE(reg::keyExists(HKEY_CLASSES_ROOT, QStringLiteral("clsid\\ALPHA")));
    // The order ignores case. A plain comparison of character codes would put "ALPHA2" before
    // "Alpha" and both before "beta".
    EXPECT_EQ(*reg::enumKeys(HKEY_CLASSES_ROOT, QStringLiteral("CLSID")),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("ALPHA2"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    // A value written under another spelling lands in the same key.
    ASSERT_TRUE(reg::setValue(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\BETA"), QString(), RegValue::string(QStringLiteral("x"))));
    // Still four keys: "BETA" was taken as the existing "beta" and did not become a fifth.
    EXPECT_EQ(reg::enumKeys(HKEY_CLASSES_ROOT, QStringLiteral("CLSID"))->size(), 4);
    EXPECT_EQ(reg::queryValue(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\beta"), QString())->text, QStringLiteral("x"));
    // A missing key gives no list at all, which callers can tell from a key without subkeys.
    EXPECT_FALSE(reg::enumKeys(HKEY_CLASSES_ROOT, QStringLiteral("NoSuchKey")).has_value());
}

TEST_F(Registry, DeletingValuesAndKeys) {
    const QString key = QStringLiteral("Parent\\Child");
    ASSERT_TRUE(reg::setValue(HKEY_CLASSES_ROOT, key, QString(), RegValue::string(QStringLiteral("default"))));
    ASSERT_TRUE(reg::setValue(HKEY_CLASSES_ROOT, key, QStringLiteral("Named"), RegValue::string(QStringLiteral("n"))));
    // The default value is listed too, under an empty name.
    EXPECT_EQ(*reg::enumValues(HKEY_CLASSES_ROOT, key), (QStringList{QString(), QStringLiteral("Named")}));
    EXPECT_TRUE(reg::deleteValue(HKEY_CLASSES_ROOT, key, QStringLiteral("named")));
    // The line before removed the value despite the other letter case, so a second removal finds
    // nothing and reports false. The default value stays untouched.
    EXPECT_FALSE(reg::deleteValue(HKEY_CLASSES_ROOT, key, QStringLiteral("Named")));
    EXPECT_EQ(reg::queryValue(HKEY_CLASSES_ROOT, key, QString())->text, QStringLiteral("default"));
    // A key with subkeys is refused, so a tree has to be removed from its leaves upwards. Values
    // are no obstacle: the child goes while it still holds its default value.
    EXPECT_FALSE(reg::deleteKey(HKEY_CLASSES_ROOT, QStringLiteral("Parent")));  // has a subkey
    EXPECT_TRUE(reg::deleteKey(HKEY_CLASSES_ROOT, key));
    EXPECT_FALSE(reg::keyExists(HKEY_CLASSES_ROOT, key));
    EXPECT_TRUE(reg::deleteKey(HKEY_CLASSES_ROOT, QStringLiteral("Parent")));
    EXPECT_FALSE(reg::keyExists(HKEY_CLASSES_ROOT, QStringLiteral("Parent")));
    EXPECT_FALSE(reg::deleteKey(HKEY_CLASSES_ROOT, QStringLiteral("Parent")));
    // A root that is not one of the known hives makes the write fail instead of landing in some
    // other hive.
    EXPECT_FALSE(reg::setValue(0x80000009u, key, QString(), RegValue::string(QStringLiteral("x"))));
}

TEST_F(Registry, ValueNamesWithSeparatorsAndPercentSigns) {
    const QString key = QStringLiteral("SOFTWARE\\Names");
    const QStringList names = {QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("%Default"), QStringLiteral("x y")};
    // Each value is its name's index, so a mix-up shows: if "a/b" and "a\b" shared an entry, the
    // first would read 1 instead of 0. Reading starts after all writes, since otherwise a later
    // overwrite would go unnoticed.
    for (int i = 0; i < names.size(); ++i)
        ASSERT_TRUE(reg::setValue(HKEY_LOCAL_MACHINE, key, names[i], RegValue::dword(std::uint32_t(i))));
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(reg::queryValue(HKEY_LOCAL_MACHINE, key, names[i])->dwordData(), std::uint32_t(i)) << qPrintable(names[i]);
    // The name "%Default" is an ordinary one and must not be taken for the key's unnamed default
    // value.
    EXPECT_FALSE(reg::queryValue(HKEY_LOCAL_MACHINE, key, QString()).has_value());
}

TEST_F(Registry, TextsAndNamesSurviveTheFileFormat) {
    const QString key = QStringLiteral("SOFTWARE\\Talvoren Inc\\Texts");
    // Each text holds something a settings file could take for its own syntax: outer spaces,
    // comment signs, an equals sign, a type marker, line breaks, quotes, a section heading, a
    // closing backslash or a comma list.
    const QStringList texts = {QStringLiteral("  padded  "), QStringLiteral("a;b=c"), QStringLiteral("@Variant(x)"),
                               QStringLiteral("line1\r\nline2"), QStringLiteral("\"quoted\""), QStringLiteral("[Values]"),
                               QStringLiteral("/opt/Talvoren Inc/bin"), QStringLiteral("C:\\Program Files\\Tar\\"),
                               QStringLiteral("#not a comment"), QStringLiteral("1,2,3")};
    for (int i = 0; i < texts.size(); ++i) {
        // The names carry such signs as well; the first one is "v0 =;[x]#".
        const QString name = QStringLiteral("v%1 =;[x]#").arg(i);
        ASSERT_TRUE(SetMachineValue(key, name, texts[i]));
        EXPECT_EQ(GetMachineValue(key, name), texts[i]) << qPrintable(texts[i]);
    }
    // Ten texts must give exactly ten values, so no line break or heading started an extra entry
    // and no name replaced another.
    EXPECT_EQ(reg::enumValues(HKEY_LOCAL_MACHINE, key)->size(), texts.size());
}

} // namespace
