// The packager's machine-wide values: one reading of each, the Options
// dialog's settings, and a store that cannot be written.
#include "packager/engine/CrateonValues.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace crateon;

namespace {

// Keeps each test's stored values in a folder of its own: SetUp points PW_MACHINE_CONFIG_DIR at a
// fresh folder and TearDown puts the old value back, so neither the machine's real settings nor
// another test's values are read or changed.
class MachineValues : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = pwtest::freshDir(QStringLiteral("machine"));
        old_ = qgetenv("PW_MACHINE_CONFIG_DIR");
        qputenv("PW_MACHINE_CONFIG_DIR", dir_.toLocal8Bit());
    }
    void TearDown() override { qputenv("PW_MACHINE_CONFIG_DIR", old_); }
    // ASSERT_TRUE in a helper leaves only the helper. A failed write marks the test as failed, but
    // the test body still runs on to its next line.
    void put(const char* name, const char* value) {
        ASSERT_TRUE(writeCrateonValue(QString::fromLatin1(name), QString::fromLatin1(value)));
    }
    QString dir_;
    QByteArray old_;
};

TEST_F(MachineValues, OptionsWithNoStoredValues) {
    OptionsState s = OptionsState::load();
    EXPECT_FALSE(s.useExt);
    for (bool b : s.menuItems) EXPECT_FALSE(b);
    EXPECT_EQ(s.permMode, 0);
    EXPECT_EQ(s.perms, 1);
    EXPECT_TRUE(s.usr8);
    // save() returns the names it could not write, so an empty list means that all four values
    // were stored. The defaults can then be read back as text.
    EXPECT_TRUE(s.save().isEmpty());
    EXPECT_EQ(readCrateonValue("ContextOptions"), "0000000");
    EXPECT_EQ(readCrateonValue("DPermissionMode"), "0");
    EXPECT_EQ(readCrateonValue("PermissionOptions"), "1");
    EXPECT_EQ(readCrateonValue("usr8"), "1");
    EXPECT_FALSE(firstRunNotices());
}

// Every row checks all three readings, so a value that disturbs a setting other than its own is
// caught as well.
TEST_F(MachineValues, EachValueHasOneReading) {
    struct Case { const char* name; const char* value; bool automatic, byType, usr8; };
    const Case cases[] = {
        {"DPermissionMode", "1", true, true, true},   {"DPermissionMode", "-1", false, true, true},
        {"DPermissionMode", "2", false, true, true},  {"DPermissionMode", "x", false, true, true},
        {"PermissionOptions", "0", false, false, true}, {"PermissionOptions", "-3", false, true, true},
        {"PermissionOptions", "2", false, false, true}, {"usr8", "0", false, true, false},
        {"usr8", "2", false, true, true},             {"usr8", "abc", false, true, false},
    };
    for (const Case& c : cases) {
        // Without this the value of the previous row would still be stored. After it, the two
        // settings the row does not name must show their defaults: "usr8" = "0" still expects a
        // non-automatic mode and the preset by type.
        QDir(dir_).removeRecursively();
        put(c.name, c.value);
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        EXPECT_EQ(permissionModeAutomatic(), c.automatic);
        EXPECT_EQ(permissionPresetByType(), c.byType);
        EXPECT_EQ(usr8Support(), c.usr8);
    }
}

TEST_F(MachineValues, ContextOptionsRoundTrip) {
    // The first digit is useExt and the six after it are the menu items, so "0111111" means useExt
    // off and every menu item on.
    put("ContextOptions", "0111111");
    OptionsState s = OptionsState::load();
    EXPECT_FALSE(s.useExt);
    for (bool b : s.menuItems) EXPECT_TRUE(b);
    s.save();
    EXPECT_EQ(readCrateonValue("ContextOptions"), "0111111");
    // A text shorter than seven digits is accepted. The missing digits read as off, and
    // contextOptionsText() gives back the full length: "1" becomes "1000000".
    put("ContextOptions", "1");
    s = OptionsState::load();
    EXPECT_TRUE(s.useExt);
    for (bool b : s.menuItems) EXPECT_FALSE(b);
    EXPECT_EQ(s.contextOptionsText(), "1000000");
}

TEST_F(MachineValues, FirstRunAndInstallPath) {
    put("FirstRun", "1");
    EXPECT_TRUE(firstRunNotices());
    // Only the text "1" turns the notices on here; "01" has the same numeric value and still does
    // not count.
    put("FirstRun", "01");
    EXPECT_FALSE(firstRunNotices());
    const QString inst = pwtest::freshDir(QStringLiteral("inst"));
    put("InstallPath", QFile::encodeName(inst).constData());
    EXPECT_EQ(installPath(), "");  // no program there
    pwtest::writeFile(inst + "/crateon", "#!/bin/sh\n");
    ::chmod(QFile::encodeName(inst + "/crateon").constData(), 0755);
    EXPECT_EQ(installPath(), inst);
    // A relative folder yields an empty path, just as a folder without the program does.
    put("InstallPath", "relative/dir");
    EXPECT_EQ(installPath(), "");
}

TEST_F(MachineValues, UnwritableStoreIsReported) {
    // No folder can be made below a plain file, whatever rights the user has, so the writes fail
    // even when the tests run as root.
    const QString file = dir_ + "/plainfile";
    pwtest::writeFile(file, "x");
    qputenv("PW_MACHINE_CONFIG_DIR", (file + "/below").toLocal8Bit());
    OptionsState s;
    // All four names come back in this order, which shows that save() goes on after the first
    // failure.
    EXPECT_EQ(s.save(), (QStringList{"ContextOptions", "DPermissionMode", "PermissionOptions", "usr8"}));
}

} // namespace
