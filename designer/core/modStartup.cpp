/*
 * Decides from the command line how the designer starts, and sets up and tears down the state it
 * shares. Startup picks a mode by the number of words, parses the options, refuses a faulty line
 * with an exit code and otherwise hands over to the window or batch callback it was given.
 * LoadDesignerCore and UnloadDesignerCore work on the global DesignerState and depend on their
 * order: the log opens before the settings load, and closes last.
 */
#include "designer/core/modStartup.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/ErrorReport.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/modConsole.h"
#include "designer/core/modFonts.h"
#include "designer/core/AppFiles.h"
#include "designer/core/OsVersion.h"
#include "designer/shared/cBitmap.h"
#include "designer/shared/cGdiPlus.h"
#include "designer/shared/cGraphics.h"
#include "platform/ExactNames.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>

namespace pw {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Empty until SetMainWindowLoader installs a function; LoadMainWindowHidden then calls that
// instead of loading the core itself.
std::function<void()>& mainWindowLoader() {
    static std::function<void()> l;
    return l;
}

// The word must already be in upper case, and name is written that way too; "-APP" and "/APP" both
// match.
bool isOption(const QString& upper, const char* name) {
    const QString n = QLatin1String(name);
    return upper == QLatin1Char('-') + n || upper == QLatin1Char('/') + n;
}

// Must list each option word that ReadCommandLineOptions knows, or its "/" form would be taken as
// the value of the option before it.
const char* const kOptionNames[] = {"APP", "JQ4XX", "JQ6XX", "PKGNAME", "PKGVER", "PKGUSER"};

// A value that is really the next option: one beginning with "-", or one of
// the option words written with "/". Any other value beginning with "/" is an
// absolute path on this platform and is kept.
bool beginsWithSwitch(const QString& v) {
    // "-Jq4xx" and "/app" count as switches, while "/home/TEST.APP" is kept as a path.
    if (v.startsWith(QLatin1Char('-'))) return true;
    const QString upper = v.toUpper();
    for (const char* name : kOptionNames)
        if (upper == QLatin1Char('/') + QLatin1String(name)) return true;
    return false;
}

// The refusal of an option value: box, console line, usage text.
void refuse(const QString& message) {
    const QString text = message + kCrLf;
    platform::MsgBox(text, platform::vbOKOnly, kProgramName);
    ConsoleWriteLine(text, -1);
    ShowUsage();
}

} // namespace

StartMode StartModeOf(const QStringList& words) {
    // Words that are empty or blank count as no command line at all.
    if (words.join(QLatin1Char(' ')).trimmed().isEmpty()) return StartMode::Window;
    // Only the number of words counts, not their meaning: "-APP TEST.APP" is Modal, and adding
    // "-Jq4xx" makes it Batch.
    return words.size() >= 3 ? StartMode::Batch : StartMode::Modal;
}

void ShowUsage() {
    ConsoleWriteLine(QStringLiteral("Usage: Panelwright.exe -APP <appname> -Jq4xx -Jq6xx -pkgname <pkgname> "
                                    "-pkgver <pkgver> -pkguser <pkguser>") +
                         kCrLf + QStringLiteral(" e.g. ") + kCrLf +
                         QStringLiteral("Panelwright.exe -APP TEST.APP -Jq4xx -Jq6xx -pkgname app-formdeck "
                                        "-pkgver 1.0.0 -pkguser usr1"),
                     -1);
}

bool IsValidPackageToken(const QString& value) {
    if (value.isEmpty()) return false;
    for (QChar c : value) {
        const ushort u = c.unicode();
        // Compares code units, so only ASCII letters and digits pass and an accented letter is
        // refused. A leading "-" would pass here; the caller catches it with beginsWithSwitch.
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' ||
                        u == '_' || u == '+' || u == '-';
        if (!ok) return false;
    }
    return true;
}

// Accepts "usr" or "sys" in lower case followed by 1 to 16 without a leading zero: "usr16" passes,
// "usr01", "usr17" and "USR1" do not.
bool IsValidPackageUser(const QString& value) {
    if (value.size() < 3) return false;
    const QString prefix = value.left(3);
    if (prefix != QLatin1String("usr") && prefix != QLatin1String("sys")) return false;
    const QString number = value.mid(3);
    if (number.isEmpty() || number.size() > 2 || number.startsWith(QLatin1Char('0'))) return false;
    // With at most two characters, all of them digits, toInt below can neither fail nor overflow.
    for (QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    const int n = number.toInt();
    return n >= 1 && n <= 16;
}

// Fills c from scratch and returns false at the first faulty option. That option's field is then
// empty, while those read earlier keep their values. When an option is repeated, the last value
// wins.
bool ReadCommandLineOptions(const QStringList& words, CommandLineState& c) {
    c = CommandLineState{};
    const int n = int(words.size());
    for (int i = 0; i < n; ++i) {
        const QString w = words[i].toUpper();
        const bool app = isOption(w, "APP");
        const bool name = isOption(w, "PKGNAME");
        const bool ver = isOption(w, "PKGVER");
        const bool user = isOption(w, "PKGUSER");
        if (app || name || ver || user) {
            QString& target = app ? c.gstrCmdAppName : name ? c.gstrCmdPkgName : ver ? c.gstrCmdPkgVer : c.gstrCmdPkgUser;
            const QString message = app    ? QStringLiteral("Invalid APP option!")
                                    : name ? QStringLiteral("Invalid PKGNAME option!")
                                    : ver  ? QStringLiteral("Invalid PKGVER option!")
                                           : QStringLiteral("Invalid PKGUSER option!");
            // The option is the last word or is followed by an empty one. This case prints the
            // usage only, without the message box that refuse shows.
            if (i == n - 1 || words[i + 1].isEmpty()) {
                target.clear();
                if (app) c.gstrCmdAppPath.clear();
                ShowUsage();
                return false;
            }
            const QString v = words[i + 1];
            // For "-APP -Jq4xx" the value is "-Jq4xx", which is refused here instead of being
            // taken as a file name.
            bool bad = beginsWithSwitch(v);
            if (app) bad = bad || !v.toUpper().endsWith(QLatin1String(".APP"));
            if (name || ver) bad = bad || !IsValidPackageToken(v);
            if (user) bad = bad || !IsValidPackageUser(v);
            // An application whose name is not valid UTF-8 is refused: its
            // text names another file (or none).
            const bool notText = app && !bad && platform::pathIsNotText(v);
            if (bad || notText) {
                target.clear();
                if (app) c.gstrCmdAppPath.clear();
                refuse(notText ? platform::notTextMessage(v) : message);
                return false;
            }
            target = v;
            // A relative name is resolved against the current directory at this moment, so a later
            // change of directory does not affect it.
            if (app) c.gstrCmdAppPath = QFileInfo(v).absoluteFilePath();
            // Skips the value, which would otherwise be examined as an option of its own.
            ++i;
        } else if (isOption(w, "JQ4XX")) {
            c.gbCmdJq4xx = kTrue;
        } else if (isOption(w, "JQ6XX")) {
            c.gbCmdJq6xx = kTrue;
        } else {
            // An unknown word is reported but does not stop the parsing or make it fail.
            ConsoleWriteLine(QStringLiteral("Invalid argument: ") + words[i], -1);
        }
    }
    return true;
}

WindowInfo DefaultMainWindowInfo() {
    WindowInfo w;
    w.name = QStringLiteral("frmMain");
    w.left = 0;
    w.top = 0;
    w.width = 1024;
    w.height = 768;
    return w;
}

// Brings the shared state to its starting values. A failure part-way skips the remaining steps and
// is reported below.
void LoadDesignerCore(const WindowInfo& frm) {
    try {
        DesignerState& s = g();
        s.gstrLogFile = DefaultLogFilePath();
        // Each start begins with an empty log: the old file goes first, since OpenLogFile(kFalse)
        // would append to it.
        if (QFile::exists(s.gstrLogFile)) DeleteFile(s.gstrLogFile);
        OpenLogFile(kFalse);
        // Needs the log opened above, because a stored value that does not convert is logged
        // during the load.
        AppSettings(QStringLiteral("Load"), kSettingsSection, frm);
        GetWindowsVersion();  // names the system for the log line
        WriteLog(OsLogLine());
        s.glProcessingMode = 0;
        s.gstrSEP = QString(QChar(28));
        s.gdicMediaFiles.RemoveAll();
        s.gdicInstalledFonts.RemoveAll();
        s.gdicFixedPitchFonts.RemoveAll();
        // The dictionaries are emptied first so that no fonts from an earlier load remain in them.
        GetInstalledFonts(s.gdicInstalledFonts, s.gdicFixedPitchFonts);
        // Puts the loaded grid size into use. A stored "0" is a valid number for the loader and is
        // replaced by 4 only here; "8" stays 8.
        s.settings.SetGridSize(s.settings.giSavedGridSize() == 0 ? int16_t(4) : s.settings.giSavedGridSize());
        ChooseStartupDefaultFont();
        SetDefaultFont();
        s.gobjGdiPlus = std::make_shared<cGdiPlus>();
        s.gobjBitmap = std::make_shared<cBitmap>();
        // A plain pointer without ownership: gobjGdiPlus must live as long as the bitmap and
        // graphics objects that refer to it.
        s.gobjBitmap->gdip = s.gobjGdiPlus.get();
        s.gobjGraphics = std::make_shared<cGraphics>();
        s.gobjGraphics->gdip = s.gobjGdiPlus.get();
        s.gbFormSaved = kTrue;
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.Form_Load()"), {}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void UnloadDesignerCore(const WindowInfo& frm) {
    try {
        DesignerState& s = g();
        // Saves first, while the settings and the log are still in place.
        AppSettings(QStringLiteral("Save"), kSettingsSection, frm);
        s.gdicMediaFiles.RemoveAll();
        s.gdicInstalledFonts.RemoveAll();
        s.gdicFixedPitchFonts.RemoveAll();
        // Bitmap and graphics are released before the cGdiPlus object their gdip pointers refer
        // to.
        s.gobjBitmap.reset();
        s.gobjGraphics.reset();
        s.gobjGdiPlus.reset();
        // Last, so that lines logged during the steps above can still reach the file.
        CloseLogFile();
    } catch (...) {
        ErrorIn(QStringLiteral("frmMain.Form_Unload(Cancel)"), {ErrValue(0)}, ERR_REPORT);
        ShowErrorMessage();
    }
}

void SetMainWindowLoader(std::function<void()> loader) { mainWindowLoader() = std::move(loader); }

void LoadMainWindowHidden() {
    if (mainWindowLoader()) mainWindowLoader()();
    else LoadDesignerCore(DefaultMainWindowInfo());
}

// Returns the first missing option only, the name before the version, and an empty string when
// nothing is missing. The package user is not demanded.
QString MissingBatchPackageOption(const CommandLineState& c) {
    if (!c.gbCmdJq6xx) return QString();
    if (c.gstrCmdPkgName.isEmpty()) return QStringLiteral("PKGNAME");
    if (c.gstrCmdPkgVer.isEmpty()) return QStringLiteral("PKGVER");
    return QString();
}

int Startup(const QStringList& words,
            const std::function<int(bool modal, const CommandLineState& options)>& showMainWindow,
            const std::function<int(const CommandLineState&)>& runBatch) {
    DesignerState& s = g();
    s.gbBatchMode = kFalse;
    const StartMode mode = StartModeOf(words);
    // Returns before the console is set up and before any parsing.
    if (mode == StartMode::Window) return showMainWindow ? showMainWindow(false, CommandLineState{}) : kExitOk;

    try {
        // A console that cannot be set up does not stop the start.
        InitConsole();
    } catch (...) {
    }
    // Set before the options are read; from here on WriteLog sends its lines to the console
    // instead of the progress sink.
    if (mode == StartMode::Batch) s.gbBatchMode = kTrue;
    CommandLineState options;
    bool goOn = false;
    try {
        goOn = ReadCommandLineOptions(words, options);
    } catch (...) {
        goOn = false;
    }
    // A package control file without a name or a version is no package a
    // terminal takes: the batch line is refused before anything is made.
    if (goOn && mode == StartMode::Batch) {
        const QString missing = MissingBatchPackageOption(options);
        if (!missing.isEmpty()) {
            refuse(QStringLiteral("Missing ") + missing + QStringLiteral(" option: -Jq6xx needs -pkgname and -pkgver!"));
            goOn = false;
        }
    }
    // Reached for a faulty option, an exception while parsing or a missing package option; all
    // three end with the same exit code.
    if (!goOn) {
        CloseConsole();
        return kExitCommandLine;
    }
    if (mode == StartMode::Modal) return showMainWindow ? showMainWindow(true, options) : kExitOk;
    // The console is still open here, so the batch callback can write to it; this function does
    // not close it afterwards.
    if (runBatch) return runBatch(options);
    // Without a batch callback nothing was run, hence the failure code.
    ConsoleWriteLine(kCrLf + QStringLiteral("DONE. Please press ENTER to continue..."), -1);
    CloseConsole();
    return kExitFailed;
}

} // namespace pw
