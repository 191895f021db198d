// Platform layer: settings stores, message service, Windows-1252, paths.
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"
#include "platform/WinCodec.h"
#include "platform/WinPath.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Both settings folders and the data folder must lie under the sandbox root, so that tests cannot
// touch the real settings of whoever runs them. userDataDir also has to create its folder.
TEST(Settings, UserStoreIsIsolatedByEnvironment) {
    const QString root = pwtest::sandboxRoot();
    EXPECT_TRUE(userConfigDir().startsWith(root));
    EXPECT_TRUE(machineConfigDir().startsWith(root));
    EXPECT_TRUE(userDataDir(QStringLiteral("panelwright")).startsWith(root));
    EXPECT_TRUE(QDir(userDataDir(QStringLiteral("panelwright"))).exists());

    // Nothing is saved yet, so the caller's default comes back. After SaveSetting the stored "10"
    // is returned without a default, and after DeleteSetting the default counts again.
    EXPECT_EQ(GetSetting(QStringLiteral("Panelwright - (DESIGNER)"), QStringLiteral("Settings"),
                         QStringLiteral("GridSize"), QStringLiteral("8")),
              QStringLiteral("8"));
    SaveSetting(QStringLiteral("Panelwright - (DESIGNER)"), QStringLiteral("Settings"), QStringLiteral("GridSize"),
                QStringLiteral("10"));
    EXPECT_EQ(GetSetting(QStringLiteral("Panelwright - (DESIGNER)"), QStringLiteral("Settings"),
                         QStringLiteral("GridSize")),
              QStringLiteral("10"));
    EXPECT_TRUE(userSettingsFile(QStringLiteral("Panelwright - (DESIGNER)")).startsWith(userConfigDir()));
    DeleteSetting(QStringLiteral("Panelwright - (DESIGNER)"), QStringLiteral("Settings"), QStringLiteral("GridSize"));
    EXPECT_EQ(GetSetting(QStringLiteral("Panelwright - (DESIGNER)"), QStringLiteral("Settings"),
                         QStringLiteral("GridSize"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(Settings, NamesNeverLeaveTheFolder) {
    const QString f = userSettingsFile(QStringLiteral("../../etc/evil"));
    EXPECT_TRUE(f.startsWith(userConfigDir() + QLatin1Char('/')));
    // Skipping the folder and its slash leaves the file name, which must be a single path
    // component however many separators the application name had.
    EXPECT_FALSE(f.mid(userConfigDir().size() + 1).contains(QLatin1Char('/')));
    const QString m = machineSettingsFile(QStringLiteral("SOFTWARE\\Talvoren Inc\\..\\Fieldcast"));
    EXPECT_TRUE(m.startsWith(machineConfigDir() + QLatin1Char('/')));
    // Machine keys may turn into nested folders, so slashes are fine here; what must not survive
    // is a ".." level.
    EXPECT_FALSE(m.contains(QStringLiteral("/../")));
}

TEST(Settings, MachineStore) {
    const QString key = QStringLiteral("SOFTWARE\\Talvoren Inc\\Crateon");
    // Starts as true so that the check below proves the call itself writes false for a missing
    // value.
    bool found = true;
    EXPECT_EQ(GetMachineValue(key, QStringLiteral("InstallPath"), QStringLiteral("none"), &found), QStringLiteral("none"));
    EXPECT_FALSE(found);
    EXPECT_TRUE(SetMachineValue(key, QStringLiteral("InstallPath"), QStringLiteral("/opt/crateon")));
    EXPECT_EQ(GetMachineValue(key, QStringLiteral("InstallPath"), QString(), &found), QStringLiteral("/opt/crateon"));
    EXPECT_TRUE(found);
    // The leading SOFTWARE level is dropped, the middle levels become folders and the last one
    // names the .ini file.
    EXPECT_EQ(machineSettingsFile(key), machineConfigDir() + QStringLiteral("/Talvoren Inc/Crateon.ini"));
}

TEST(Messages, UnattendedAnswers) {
    struct Case { int flags; int answer; };
    // The answer follows from the button set, and an added icon flag such as vbExclamation does
    // not change it. Cancel is chosen wherever it is offered, otherwise No or Abort, and OK where
    // it is the sole button.
    const Case cases[] = {{vbOKOnly, vbOK},           {vbOKCancel, vbCancel}, {vbYesNo | vbExclamation, vbNo},
                          {vbYesNoCancel, vbCancel},  {vbRetryCancel, vbCancel}, {vbAbortRetryIgnore, vbAbort}};
    for (const Case& c : cases) EXPECT_EQ(unattendedAnswer(c.flags), c.answer) << c.flags;
}

TEST(Messages, ScriptedServiceRecordsAndAnswers) {
    auto& m = pwtest::resetMessages();
    m.queueAnswer(vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("Save?"), vbYesNo, QStringLiteral("T")), vbYes);
    // With the queue empty the scripted service falls back to the unattended answer, No for
    // vbYesNo. Both calls are recorded all the same.
    EXPECT_EQ(MsgBox(QStringLiteral("Again?"), vbYesNo, QStringLiteral("T")), vbNo);  // queue empty
    ASSERT_EQ(m.shown().size(), 2u);
    EXPECT_EQ(m.shown()[0].text, QStringLiteral("Save?"));
    EXPECT_FALSE(messageService().interactive());
}

TEST(Codec, Windows1252RoundTrip) {
    // U+00E9 keeps its number as byte E9, while U+20AC, U+2019 and U+0178 lie above one byte and
    // take 80, 92 and 9F.
    const QString text = QStringLiteral("A\u00E9\u20AC\u2019\u0178");
    EXPECT_EQ(toWindows1252(text), pwtest::hex("41 E9 80 92 9F"));
    EXPECT_EQ(fromWindows1252(pwtest::hex("41 E9 80 92 9F")), text);
    EXPECT_EQ(toWindows1252(QString(QChar(0x4E2D))), QByteArray("?"));
    // Windows-1252 assigns no character to byte 81, so it decodes to the control character of the
    // same number instead of being lost.
    EXPECT_EQ(fromWindows1252(pwtest::hex("81")), QString(QChar(0x81)));
}

// Every byte decodes to a character that encodes back to that byte, and every
// UTF-16 code unit encodes as its single byte (or '?' where it has none),
// whole strings as well as one character at a time.
TEST(Codec, Windows1252EveryByteAndEveryCodeUnit) {
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b) all[b] = char(b);
    const QString decoded = fromWindows1252(all);
    ASSERT_EQ(decoded.size(), 256);
    EXPECT_EQ(toWindows1252(decoded), all);
    EXPECT_EQ(decoded.at(0x80), QChar(0x20AC));
    EXPECT_EQ(decoded.at(0x9F), QChar(0x0178));
    // These are the five bytes without an assigned character; each must keep its own number, or
    // the round trip above would fail.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(decoded.at(b), QChar(b)) << b;

    // The string holds the surrogates too. In ascending order 0xDBFF stands right before 0xDC00,
    // which together form a valid pair, yet the size check still demands one byte for each unit.
    QString units(0x10000, Qt::Uninitialized);
    for (int u = 0; u < 0x10000; ++u) units[u] = QChar(char16_t(u));
    const QByteArray encoded = toWindows1252(units);
    ASSERT_EQ(encoded.size(), 0x10000);
    int mapped = 0;
    for (int u = 0; u < 0x10000; ++u) {
        const int b = windows1252Byte(char16_t(u));
        // A negative result means the unit has no byte. The real question mark maps to its own
        // byte, so it passes the same comparison.
        ASSERT_EQ(static_cast<unsigned char>(encoded[u]), b < 0 ? '?' : b) << u;
        if (b >= 0) {
            ++mapped;
            ASSERT_EQ(fromWindows1252(QByteArray(1, char(b))), QString(QChar(char16_t(u)))) << u;
        }
    }
    // Each mapped unit was also decoded back to itself, so no two units can share a byte, and 256
    // of them use up every byte.
    EXPECT_EQ(mapped, 256);  // one character a byte, no more
    EXPECT_TRUE(toWindows1252(QString()).isEmpty());
    EXPECT_TRUE(fromWindows1252(QByteArray()).isEmpty());
}

TEST(Paths, SeparatorsAndParts) {
    EXPECT_EQ(toSlashes(QStringLiteral("a\\b/c")), QStringLiteral("a/b/c"));
    EXPECT_EQ(toBackslashes(QStringLiteral("a\\b/c")), QStringLiteral("a\\b\\c"));
    EXPECT_EQ(baseName(QStringLiteral("C:\\x\\Form1.SCR")), QStringLiteral("Form1.SCR"));
    EXPECT_EQ(folderOf(QStringLiteral("forms/Form1.SCR")), QStringLiteral("forms"));
    // A drive letter counts as absolute although the test's own folders use Unix paths.
    EXPECT_TRUE(isAbsolutePath(QStringLiteral("C:\\x")));
    EXPECT_TRUE(isAbsolutePath(QStringLiteral("/x")));
    EXPECT_FALSE(isAbsolutePath(QStringLiteral("forms\\x")));
}

// Stored paths may use backslashes and another letter case than the disk. When the file exists,
// the result has the spelling found on disk.
TEST(Paths, StoredPathsResolveWithoutRegardToCase) {
    const QString dir = pwtest::freshDir(QStringLiteral("paths"));
    pwtest::writeFile(dir + QStringLiteral("/Forms/Form1.scr"), "x");
    EXPECT_EQ(resolveStoredPath(QStringLiteral("forms\\FORM1.SCR"), dir), dir + QStringLiteral("/Forms/Form1.scr"));
    EXPECT_EQ(resolveStoredPath(QStringLiteral("Forms/Form1.scr"), dir), dir + QStringLiteral("/Forms/Form1.scr"));
    // Nothing matches here, so the path is still joined to the folder with slashes, keeping the
    // stored letter case. findCaseInsensitive differs: it returns an empty string when it finds
    // nothing.
    EXPECT_EQ(resolveStoredPath(QStringLiteral("missing\\x.SCR"), dir), dir + QStringLiteral("/missing/x.SCR"));
    EXPECT_EQ(findCaseInsensitive(dir, QStringLiteral("FORMS")), dir + QStringLiteral("/Forms"));
    EXPECT_EQ(findCaseInsensitive(dir, QStringLiteral("nope")), QString());
}

} // namespace
