// Settings (the 21 values, their defaults, save order and per-key fallback)
// and the log (line format, file, console, progress box).
#include "designer/core/DesignerTables.h"
#include "designer/core/modConsole.h"
#include "designer/core/modSettings.h"
#include "designer/core/modStartup.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

using namespace pw;

namespace {

// Holds what the fake backend was asked and told. It lives in the fixture because the backend
// object is handed over by unique_ptr, so a test could not read these lists from it afterwards.
// The two vectors keep call order; the map holds the latest value of a key and answers later
// reads.
struct Recorded {
    std::vector<std::pair<QString, QString>> saves;  // key, value in call order
    std::vector<QString> gets;
    std::map<QString, QString> stored;
};

// Keeps the settings in memory. With an empty map it acts like a first start, since a key that is
// not found gives back the caller's default. Both methods also check the application and section
// names they are passed.
class RecordingBackend : public SettingsBackend {
public:
    explicit RecordingBackend(Recorded* r) : r_(r) {}
    QString get(const QString& app, const QString& section, const QString& key, const QString& def) override {
        EXPECT_EQ(app, QStringLiteral("Panelwright"));
        EXPECT_EQ(section, QStringLiteral("Settings"));
        // The key is noted before the lookup, so a read counts even when nothing is stored for it.
        r_->gets.push_back(key);
        auto it = r_->stored.find(key);
        // A stored empty string counts as found and is returned as it is. Replacing it with a
        // default is left to the code that loads the settings.
        return it == r_->stored.end() ? def : it->second;
    }
    void save(const QString& app, const QString& section, const QString& key, const QString& value) override {
        EXPECT_EQ(app, QStringLiteral("Panelwright"));
        EXPECT_EQ(section, QStringLiteral("Settings"));
        r_->saves.emplace_back(key, value);
        r_->stored[key] = value;
    }
private:
    // Not owned: it points into the fixture, which has to outlive the backend.
    Recorded* r_;
};

// The arguments run left, top, width, height, whereas a save writes height before width:
// window(120, 45, 800.5, 600) is saved as 120, 45, 600, 800.5.
WindowInfo window(double l, double t, double w, double h, bool minimized = false) {
    WindowInfo f;
    // The name becomes the front part of the window keys, as in "frmMain-WindowLeft".
    f.name = QStringLiteral("frmMain");
    f.left = l; f.top = t; f.width = w; f.height = h; f.minimized = minimized;
    return f;
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        pwtest::resetMessages();
        SetSettingsBackend(std::make_unique<RecordingBackend>(&rec));
    }
    void TearDown() override {
        // Drops the recording backend while rec still exists, since the backend writes through a
        // bare pointer to it. With no backend set, settings go to the per-user store again.
        SetSettingsBackend(nullptr);
        // A test that runs LoadDesignerCore leaves a log open, which must not carry over into the
        // next test.
        CloseLogFile();
    }
    Recorded rec;
};

// The 21 keys and the values a first start saves, in save order.
const std::vector<std::pair<QString, QString>> kFirstSave = {
    {"frmMain-WindowLeft", "120"}, {"frmMain-WindowTop", "45"}, {"frmMain-WindowHeight", "600"},
    {"frmMain-WindowWidth", "800.5"},
    {"GridSize", "4"}, {"ShowGrid", "False"}, {"SnapToGrid", "True"}, {"GenerateLog", "True"},
    {"GenerateZipFile", "True"}, {"ShowFormType", "True"}, {"GenerateUTF8Text", "True"},
    {"ShowAnimControlBorders", "False"}, {"LogLevel", "2"}, {"DefFontName", "Bitstream Vera Sans Mono"},
    {"DefFontSize", "10"}, {"DefFontAttribs", "0"}, {"GenerateJq4xxFormDeck", "True"},
    {"GenerateJq6xxFormDeck", "True"}, {"Jq6xxFormDeckPackageName", ""}, {"Jq6xxFormDeckPackageVersion", ""},
    {"Jq6xxFormDeckPackageUser", ""},
};

} // namespace

TEST_F(Settings, FirstStartLoadsDefaultsAndSavesAll21InOrder) {
    // Globals off their defaults, to see that the load sets them.
    DesignerState& s = g();
    s.settings.SetSnapToGrid(false); s.settings.SetGenerateLog(false); s.settings.SetLogLevel(7); s.settings.SetDefFontName("x");
    s.settings.SetDefFontSize(3); s.settings.SetShowGrid(true); s.settings.SetSavedGridSize(9);

    AppSettings(QStringLiteral("LOAD"), QStringLiteral("Settings"), window(120, 45, 800.5, 600));
    EXPECT_EQ(s.settings.giSavedGridSize(), 4);
    EXPECT_EQ(s.settings.gbShowGrid(), kFalse);
    EXPECT_EQ(s.settings.gbSnapToGrid(), kTrue);
    EXPECT_EQ(s.settings.gbGenerateLog(), kTrue);
    EXPECT_EQ(s.settings.glLogLevel(), 2);
    EXPECT_EQ(s.settings.gstrDefFontName(), QStringLiteral("Bitstream Vera Sans Mono"));
    EXPECT_EQ(s.settings.giDefFontSize(), 10);
    // Loading must not write. The list also has to be empty here for the comparison of the whole
    // save list below to hold.
    EXPECT_TRUE(rec.saves.empty());

    AppSettings(QStringLiteral("SAVE"), QStringLiteral("Settings"), window(120, 45, 800.5, 600));
    // Comparing the whole list checks the number of keys, their order and their text at once:
    // Booleans as True or False, 800.5 with its fraction, and empty strings saved rather than
    // skipped.
    EXPECT_EQ(rec.saves, kFirstSave);
}

TEST_F(Settings, MinimizedWindowSavesNoWindowKeysAndNegativeEdgesSaveAsZero) {
    AppSettings(QStringLiteral("Save"), QStringLiteral("Settings"), window(-10, -3, 500, 400, true));
    // The four window keys are left out, so 21 - 4 = 17 remain and GridSize comes first. The size
    // is asserted because front() on an empty vector is undefined.
    ASSERT_EQ(rec.saves.size(), 17u);
    EXPECT_EQ(rec.saves.front().first, QStringLiteral("GridSize"));

    rec.saves.clear();
    AppSettings(QStringLiteral("Save"), QStringLiteral("Settings"), window(-10, -3, 500, 400));
    // The same edges in a window that is not minimized: all 21 keys are saved, with -10 and -3
    // raised to 0.
    ASSERT_EQ(rec.saves.size(), 21u);
    EXPECT_EQ(rec.saves[0], std::make_pair(QStringLiteral("frmMain-WindowLeft"), QStringLiteral("0")));
    EXPECT_EQ(rec.saves[1], std::make_pair(QStringLiteral("frmMain-WindowTop"), QStringLiteral("0")));
}

TEST_F(Settings, StoredValuesConvertAndBadOnesFallBackOneByOne) {
    // Good and bad values are mixed so that one failed conversion can be seen not to stop the keys
    // after it. For instance 99999 is above 32767, the 16-bit limit, so the font size stays at 10
    // while the attributes stored next to it still load as 3.
    rec.stored = {{"GridSize", "abc"},       {"ShowGrid", "true"},       {"SnapToGrid", "0"},
                  {"GenerateLog", "-1"},     {"LogLevel", "12"},         {"DefFontName", "DejaVu Sans"},
                  {"DefFontSize", "99999"},  {"DefFontAttribs", "3"},    {"GenerateZipFile", "maybe"},
                  {"GenerateJq6xxFormDeck", "False"}, {"Jq6xxFormDeckPackageUser", "usr2"}};
    AppSettings(QStringLiteral("load"), QStringLiteral("Settings"), window(0, 0, 10, 10));
    const DesignerState& s = g();
    EXPECT_EQ(s.settings.giSavedGridSize(), 4);        // letters: default
    EXPECT_EQ(s.settings.gbShowGrid(), kTrue);         // loaded although an earlier key was bad
    EXPECT_EQ(s.settings.gbSnapToGrid(), kFalse);      // 0 is False
    EXPECT_EQ(s.settings.gbGenerateLog(), kTrue);
    EXPECT_EQ(s.settings.gbGenerateZipFile(), kTrue);  // not a Boolean: default
    EXPECT_EQ(s.settings.glLogLevel(), 12);
    EXPECT_EQ(s.settings.gstrDefFontName(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(s.settings.giDefFontSize(), 10);         // overflows 16 bits: default
    EXPECT_EQ(s.settings.glDefFontAttribs(), 3);
    EXPECT_EQ(s.settings.gbGenerateJq6xxFormDeck(), kFalse);
    EXPECT_EQ(s.settings.gstrJq6xxFormDeckPackageUser(), QStringLiteral("usr2"));
}

TEST_F(Settings, OtherOperationsDoNothing) {
    AppSettings(QStringLiteral("Delete"), QStringLiteral("Settings"), window(0, 0, 1, 1));
    EXPECT_TRUE(rec.saves.empty());
    EXPECT_TRUE(rec.gets.empty());
}

TEST_F(Settings, GridSizeZeroLoadsAsZeroAndIsUsedAsFour) {
    // Zero converts without error, so it is kept as the saved value, and giGridSize() turns it
    // into 4 when it is read. The empty font name is a stored value too, yet it loads as the
    // default font.
    rec.stored = {{"GridSize", "0"}, {"DefFontName", ""}};
    LoadDesignerCore(DefaultMainWindowInfo());
    EXPECT_EQ(g().settings.giSavedGridSize(), 0);
    EXPECT_EQ(g().settings.giGridSize(), 4);
    EXPECT_EQ(g().settings.gstrDefFontName(), QStringLiteral("Bitstream Vera Sans Mono"));
    EXPECT_EQ(g().gbFormSaved, kTrue);
}

TEST_F(Settings, RoundTripThroughTheUserStore) {
    // Removes the recorder that SetUp installed, so this test reads and writes the real per-user
    // store.
    SetSettingsBackend(nullptr);
    // Clears keys left by an earlier run, which would otherwise add to the count of 21 or be
    // loaded in place of the values saved here.
    platform::DeleteSetting(kSettingsAppName, kSettingsSection);
    g().settings.SetGridSize(8);
    g().settings.SetShowGrid(true);
    g().settings.SetJq6xxFormDeckPackageName(QStringLiteral("deck"));
    AppSettings(QStringLiteral("SAVE"), kSettingsSection, window(1, 2, 3, 4));
    EXPECT_EQ(platform::GetAllSettingKeys(kSettingsAppName, kSettingsSection).size(), 21);
    // Puts the globals back, so the values checked below can only have come from the store.
    ResetDesignerState();
    AppSettings(QStringLiteral("LOAD"), kSettingsSection, window(0, 0, 0, 0));
    EXPECT_EQ(g().settings.giSavedGridSize(), 8);
    EXPECT_EQ(g().settings.gbShowGrid(), kTrue);
    EXPECT_EQ(g().settings.gstrJq6xxFormDeckPackageName(), QStringLiteral("deck"));
    platform::DeleteSetting(kSettingsAppName, kSettingsSection);
}

// ---- Log ----

namespace {
// Catches both outputs of the log in members, box for the progress lines and console for the
// bytes. SetUp sets the path but opens no file: a test calls OpenLogFile itself, which leaves room
// to test a log that was never opened.
class Log : public ::testing::Test {
protected:
    void SetUp() override {
        ResetDesignerState();
        pwtest::resetMessages();
        path = pwtest::freshDir(QStringLiteral("log")) + QStringLiteral("/PANELWRIGHT.LOG");
        g().gstrLogFile = path;
        SetProgressSink([this](const QString& line, bool bold, int32_t color) {
            box.push_back({line, bold, color});
        });
        SetConsoleSink([this](const QByteArray& b) { console += b; });
    }
    void TearDown() override {
        CloseLogFile();
        // Both sinks capture this, so they must be cleared before the fixture is destroyed; a line
        // logged later would write into dead members.
        SetProgressSink({});
        SetConsoleSink({});
    }
    struct BoxLine { QString line; bool bold; int32_t color; };
    QString path;
    std::vector<BoxLine> box;
    QByteArray console;
};
} // namespace

TEST_F(Log, LineFormat) {
    const QDateTime t(QDate(2010, 6, 30), QTime(14, 3, 9, 27));
    // The milliseconds follow a colon and are padded to three digits, so 27 becomes 027.
    EXPECT_EQ(FormatLogLine(t, QStringLiteral("hello")), QStringLiteral("06/30/2010 14:03:09:027 hello"));
    const QDateTime early(QDate(2009, 1, 2), QTime(0, 0, 0, 0));
    // A null text still leaves the blank after the time.
    EXPECT_EQ(FormatLogLine(early, QString()), QStringLiteral("01/02/2009 00:00:00:000 "));
}

TEST_F(Log, LinesGoToFileAndProgressBox) {
    OpenLogFile(kFalse);
    WriteLog(QStringLiteral("first"));
    WriteLog(QStringLiteral("Generate - File x does not exist!"), kTrue, -1, 255);
    WriteLog(QStringLiteral("caf\u00e9"));
    // The file is read while the log is still open, so a line must have reached the disk by the
    // time WriteLog returns.
    const QByteArray bytes = pwtest::readFile(path);
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4);  // three lines and what follows the last LF
    EXPECT_TRUE(lines[0].endsWith(" first\r"));
    EXPECT_TRUE(lines[1].endsWith(" Generate - File x does not exist!\r"));
    EXPECT_TRUE(lines[2].endsWith(" caf\xe9\r"));  // Windows-1252
    // The stamp is the current time, so only the length is compared: 23 characters of date and
    // time, a blank, five letters and the CR make 30.
    EXPECT_EQ(lines[0].size(), int(strlen("06/30/2010 14:03:09:027 first\r")));
    ASSERT_EQ(box.size(), 3u);
    EXPECT_EQ(box[1].bold, true);
    EXPECT_EQ(box[1].color, 255);
    EXPECT_TRUE(box[0].line.endsWith(QStringLiteral(" first")));
    EXPECT_TRUE(console.isEmpty());
}

TEST_F(Log, GenerateLogOffWritesNoFileButTheBoxStillGetsEveryLine) {
    OpenLogFile(kFalse);
    // Switched off after the file was opened: the setting is looked at when a line is written, not
    // just on opening, and the file stays empty.
    g().settings.SetGenerateLog(false);
    WriteLog(QStringLiteral("quiet"));
    EXPECT_TRUE(pwtest::readFile(path).isEmpty());
    EXPECT_EQ(box.size(), 1u);
}

TEST_F(Log, ClosedLogStillReachesTheBox) {
    WriteLog(QStringLiteral("nowhere"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(box.size(), 1u);
}

TEST_F(Log, BatchModeWritesTheConsoleNotTheBox) {
    g().gbBatchMode = kTrue;
    OpenLogFile(kFalse);
    WriteLog(QStringLiteral("batch line"));
    EXPECT_TRUE(box.empty());
    const QByteArray file = pwtest::readFile(path);
    // The file's own line supplies the expected text, so the time need not be known. Its CR LF is
    // cut off and a single LF put in its place.
    EXPECT_EQ(console, file.chopped(2) + "\n");
}

// The console gets UTF-8 with every CR LF made a LF; a line ends in LF.
TEST_F(Log, ConsoleTextHasLfLineEnds) {
    struct Case { QString text; bool line; QByteArray bytes; };
    // The line end is added before the conversion, and a CR not followed directly by LF stays. So
    // "a\n\r" becomes "a\n\r\r\n" and goes out as "a\n\r\n".
    const Case cases[] = {
        {QStringLiteral("abc"), true, "abc\n"},
        {QStringLiteral("a\r\nb"), true, "a\nb\n"},
        {QStringLiteral("a\r"), true, "a\r\n"},  // its CR and the line's CR LF
        {QStringLiteral("a\n\r"), true, "a\n\r\n"},
        {QStringLiteral("\r\n\r\n"), true, "\n\n\n"},
        {QStringLiteral("caf\u00e9 \u20ac"), true, "caf\xc3\xa9 \xe2\x82\xac\n"},
        {QString(), true, "\n"},
        {QStringLiteral("x\r\ny\r"), false, "x\ny\r"},
        {QStringLiteral("\r\r\n"), false, "\r\n"},
    };
    for (const Case& c : cases) {
        console.clear();
        if (c.line) ConsoleWriteLine(c.text, -1);
        else ConsoleWrite(c.text, -1);
        EXPECT_EQ(console, c.bytes) << c.text.toStdString();
    }
    console.clear();
    ConsoleWriteLine(QStringLiteral("red"), 0x0C);  // bright red on black
    // Color 0x0C splits into foreground 12, which gives 91, and background 0, which gives 40. With
    // -1, as in the table above, no escape sequence is written.
    EXPECT_EQ(console, QByteArray("\x1b[0;91;40mred\n"));
}

TEST_F(Log, ReopenStartsEmptyAndOpenWithoutDeleteAppends) {
    OpenLogFile(kFalse);
    WriteLog(QStringLiteral("one"));
    CloseLogFile();
    // Zero means that no log is open; an open one has a number above zero.
    EXPECT_EQ(g().giLogFileNum, 0);
    OpenLogFile(kFalse);
    WriteLog(QStringLiteral("two"));
    EXPECT_EQ(pwtest::readFile(path).count('\n'), 2);
    // Called while the log is open: it empties the file and leaves it open, so the next line can
    // be written straight away.
    ReopenLogFile();
    EXPECT_GT(g().giLogFileNum, 0);
    EXPECT_TRUE(pwtest::readFile(path).isEmpty());
    WriteLog(QStringLiteral("three"));
    EXPECT_TRUE(pwtest::readFile(path).endsWith(" three\r\n"));
}

TEST_F(Log, GenerationLogAndBack) {
    // The generation switches to <app>_GEN.LOG beside the application; the
    // next start-up returns to PANELWRIGHT.LOG in the per-user data folder.
    const QString appDir = pwtest::freshDir(QStringLiteral("app"));
    g().gstrLogFile = appDir + QStringLiteral("/DECK_GEN.LOG");
    // Setting gstrLogFile alone moves nothing; the reopen is what starts the file at the new path.
    ReopenLogFile();
    WriteLog(QStringLiteral("Generate - begin ---"));
    CloseLogFile();
    EXPECT_TRUE(pwtest::readFile(appDir + QStringLiteral("/DECK_GEN.LOG")).endsWith(" Generate - begin ---\r\n"));

    LoadDesignerCore(DefaultMainWindowInfo());
    EXPECT_EQ(g().gstrLogFile, DefaultLogFilePath());
    EXPECT_TRUE(DefaultLogFilePath().endsWith(QStringLiteral("/panelwright/PANELWRIGHT.LOG")));
    EXPECT_TRUE(pwtest::readFile(DefaultLogFilePath()).contains(" Running on OS: "));
}

TEST_F(Log, StartupDeletesTheOldLog) {
    // Written to the default path, not to the fixture's, because start-up sets gstrLogFile to the
    // default path itself.
    pwtest::writeFile(DefaultLogFilePath(), "old contents\r\n");
    LoadDesignerCore(DefaultMainWindowInfo());
    WriteLog(QStringLiteral("new"));
    const QByteArray log = pwtest::readFile(DefaultLogFilePath());
    EXPECT_FALSE(log.contains("old contents"));
    EXPECT_TRUE(log.contains(" new\r\n"));
}
