/*
 * Moves the designer's settings between the shared DesignerState and a replaceable key/value
 * store, and writes the designer's log. AppSettings walks the kSettings table in both directions:
 * storedText turns a value into text for saving, while storeLoaded converts loaded text and calls
 * the setter, with the table's default as fallback. WriteLog stamps a line, appends it to the open
 * log file and passes it on to the console or the progress sink, unless the calling thread has a
 * capture installed. A rejected setting is itself logged, so the log file has to be open before a
 * load for that line to reach it.
 */
#include "designer/core/modSettings.h"

#include "designer/core/DesignerTables.h"
#include "designer/shared/HuntERR31.h"
#include "designer/core/modConsole.h"
#include "platform/SettingsStore.h"
#include "platform/WinCodec.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pw {
namespace {

// Default backend, a plain pass-through to the platform store. SetSettingsBackend falls back to a
// new one when it is given nullptr, so AppSettings can use backend() without a null test.
class StoreBackend : public SettingsBackend {
public:
    QString get(const QString& a, const QString& s, const QString& k, const QString& d) override {
        return platform::GetSetting(a, s, k, d);
    }
    void save(const QString& a, const QString& s, const QString& k, const QString& v) override {
        platform::SaveSetting(a, s, k, v);
    }
};

// Holds the one installed store. It is created on first use, so it does not depend on the
// initialization order of other globals.
std::unique_ptr<SettingsBackend>& backend() {
    static std::unique_ptr<SettingsBackend> b = std::make_unique<StoreBackend>();
    return b;
}

// Owner of the open log file; null means closed. OpenLogFile and CloseLogFile keep it in step with
// giLogFileNum, and WriteLog tests both before it writes.
std::unique_ptr<QFile>& logFile() {
    static std::unique_ptr<QFile> f;
    return f;
}

ProgressSink& progressSink() {
    static ProgressSink s;
    return s;
}

// "True"/"False" in any case, or a number (0 is False).
bool parseBoolean(const QString& text, int16_t& out) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) { out = kTrue; return true; }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) { out = kFalse; return true; }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return false;
    // Any nonzero number is true, fractions included: "0.4" gives kTrue.
    out = d != 0 ? kTrue : kFalse;
    return true;
}

// Decimal text to a whole number, rounding half to even, within [lo, hi].
bool parseWhole(const QString& text, long long lo, long long hi, long long& out) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d)) return false;
    // "2.5" becomes 2 and "3.5" becomes 4.
    const double r = std::nearbyint(d);  // default rounding mode: half to even
    // The range is tested after rounding: with hi = 32767, "32767.4" is accepted as 32767, but
    // "32767.5" rounds to 32768 and is refused. Testing before the cast also keeps the conversion
    // to long long within its range.
    if (r < double(lo) || r > double(hi)) return false;
    out = static_cast<long long>(r);
    return true;
}

QString boolText(int16_t b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// A window value as the decimal text of a single-precision number.
QString singleText(double v) { return QString::number(static_cast<float>(v), 'g', 7); }

// Selects the conversion and which function pointers of a SettingDef are set: Text uses text and
// setText, the other three use number and setNumber. The unused pair is null and must not be
// called.
enum class Kind { Boolean, Int16, Int32, Text };

// One stored value: its key, kind and default, how its text is read from the
// settings object and where a loaded value goes (one setter).
struct SettingDef {
    const char* key;
    Kind kind;
    const char* defaultText;
    int32_t (*number)(const DesignerSettings&);                // Boolean, Int16, Int32
    const QString& (*text)(const DesignerSettings&);           // Text
    void (*setNumber)(DesignerSettings&, int32_t);
    void (*setText)(DesignerSettings&, const QString&);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table needs no
// allocation for them. The getter's value is widened to int32_t; storeLoaded has already checked
// the range of a loaded number before the setter gets it.
#define PW_NUMBER(key, kind, def, getter, setter)                                              \
    {key, kind, def, [](const DesignerSettings& s) -> int32_t { return s.getter(); }, nullptr, \
     [](DesignerSettings& s, int32_t v) { s.setter(v); }, nullptr}
// Differs from PW_NUMBER in the setter, which receives v != 0 rather than the raw number.
#define PW_FLAG(key, def, getter, setter)                                                              \
    {key, Kind::Boolean, def, [](const DesignerSettings& s) -> int32_t { return s.getter(); }, nullptr, \
     [](DesignerSettings& s, int32_t v) { s.setter(v != 0); }, nullptr}
#define PW_TEXT(key, def, getter, setter)                                                                    \
    {key, Kind::Text, def, nullptr, [](const DesignerSettings& s) -> const QString& { return s.getter(); }, \
     nullptr, [](DesignerSettings& s, const QString& v) { s.setter(v); }}

// The 17 values after the window keys, in save order. "GridSize" is saved
// from the grid step in use and loaded into the saved grid size.
const SettingDef kSettings[] = {
    PW_NUMBER("GridSize", Kind::Int16, "4", giGridSize, SetSavedGridSize),
    PW_FLAG("ShowGrid", "False", gbShowGrid, SetShowGrid),
    PW_FLAG("SnapToGrid", "True", gbSnapToGrid, SetSnapToGrid),
    PW_FLAG("GenerateLog", "True", gbGenerateLog, SetGenerateLog),
    PW_FLAG("GenerateZipFile", "True", gbGenerateZipFile, SetGenerateZipFile),
    PW_FLAG("ShowFormType", "True", gbShowFormType, SetShowFormType),
    PW_FLAG("GenerateUTF8Text", "True", gbGenerateUTF8Text, SetGenerateUTF8Text),
    PW_FLAG("ShowAnimControlBorders", "False", gbShowAnimControlBorders, SetShowAnimControlBorders),
    PW_NUMBER("LogLevel", Kind::Int32, "2", glLogLevel, SetLogLevel),
    PW_TEXT("DefFontName", "Bitstream Vera Sans Mono", gstrDefFontName, SetDefFontName),
    PW_NUMBER("DefFontSize", Kind::Int16, "10", giDefFontSize, SetDefFontSize),
    PW_NUMBER("DefFontAttribs", Kind::Int32, "0", glDefFontAttribs, SetDefFontAttribs),
    PW_FLAG("GenerateJq4xxFormDeck", "True", gbGenerateJq4xxFormDeck, SetGenerateJq4xxFormDeck),
    PW_FLAG("GenerateJq6xxFormDeck", "True", gbGenerateJq6xxFormDeck, SetGenerateJq6xxFormDeck),
    PW_TEXT("Jq6xxFormDeckPackageName", "", gstrJq6xxFormDeckPackageName, SetJq6xxFormDeckPackageName),
    PW_TEXT("Jq6xxFormDeckPackageVersion", "", gstrJq6xxFormDeckPackageVersion, SetJq6xxFormDeckPackageVersion),
    PW_TEXT("Jq6xxFormDeckPackageUser", "", gstrJq6xxFormDeckPackageUser, SetJq6xxFormDeckPackageUser),
};
#undef PW_NUMBER
#undef PW_FLAG
#undef PW_TEXT

// Reverse of storeLoaded: the text made here has to be readable there, or the next load would drop
// the value for its default.
QString storedText(const SettingDef& d, const DesignerSettings& s) {
    switch (d.kind) {
    case Kind::Boolean: return boolText(int16_t(d.number(s)));
    case Kind::Int16:
    case Kind::Int32: return QString::number(d.number(s));
    case Kind::Text: return d.text(s);
    }
    return QString();
}

// Converts a loaded text and hands it to the setting's setter; false when it
// does not convert.
bool storeLoaded(const SettingDef& d, DesignerSettings& s, const QString& text) {
    switch (d.kind) {
    case Kind::Boolean: {
        int16_t b = 0;
        if (!parseBoolean(text, b)) return false;
        d.setNumber(s, b);
        return true;
    }
    case Kind::Int16: {
        long long v = 0;
        // A number outside 16 bits is refused, not wrapped: a stored DefFontSize of "40000" fails
        // here and AppSettings uses "10".
        if (!parseWhole(text, -32768, 32767, v)) return false;
        d.setNumber(s, int32_t(v));
        return true;
    }
    case Kind::Int32: {
        long long v = 0;
        if (!parseWhole(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
            return false;
        d.setNumber(s, int32_t(v));
        return true;
    }
    // Text is taken as it is, empty or not, so a text setting never falls back to its default
    // through a failed conversion.
    case Kind::Text: d.setText(s, text); return true;
    }
    return false;
}

// Same order as windowValues in AppSettings, height before width; the two arrays are paired by
// index.
const char* const kWindowSuffixes[4] = {"-WindowLeft", "-WindowTop", "-WindowHeight", "-WindowWidth"};

} // namespace

// Ownership passes both ways: the caller receives the previous store and can reinstall it later by
// passing it back in.
std::unique_ptr<SettingsBackend> SetSettingsBackend(std::unique_ptr<SettingsBackend> b) {
    auto old = std::move(backend());
    backend() = b ? std::move(b) : std::make_unique<StoreBackend>();
    return old;
}

QStringList SettingsKeyOrder() {
    QStringList keys;
    for (const SettingDef& d : kSettings) keys << QString::fromLatin1(d.key);
    return keys;
}

void AppSettings(const QString& szOperation, const QString& szRegistryKeyName, const WindowInfo& frm) {
    try {
        DesignerState& s = g();
        SettingsBackend& store = *backend();
        const QString op = szOperation.toUpper();
        // Left and top must stay at indexes 0 and 1, because the clamp below applies to i < 2
        // only.
        const double windowValues[4] = {frm.left, frm.top, frm.height, frm.width};
        if (op == QLatin1String("SAVE")) {
            // A minimized window leaves the four stored window values as they were; the 17 other
            // settings are saved in either case.
            if (!frm.minimized) {
                for (int i = 0; i < 4; ++i) {
                    double v = windowValues[i];
                    // A window at left = -8 is stored as "0". Width and height are not clamped.
                    if (i < 2 && v < 0) v = 0;
                    store.save(kSettingsAppName, szRegistryKeyName,
                               frm.name + QLatin1String(kWindowSuffixes[i]), singleText(v));
                }
            }
            for (const SettingDef& d : kSettings)
                store.save(kSettingsAppName, szRegistryKeyName, QLatin1String(d.key), storedText(d, s.settings));
        } else if (op == QLatin1String("LOAD")) {
            // The window's saved place and size are saved for the next start
            // but not read: the window manager places the window.
            for (const SettingDef& d : kSettings) {
                const QString key = QLatin1String(d.key);
                const QString def = QLatin1String(d.defaultText);
                // A key that is absent yields def from the store, which then takes the same
                // conversion path as a stored value.
                const QString v = store.get(kSettingsAppName, szRegistryKeyName, key, def);
                if (!storeLoaded(d, s.settings, v)) {
                    // Relies on each default in kSettings converting to its own kind, since this
                    // result is not checked. A new table row must keep to that.
                    storeLoaded(d, s.settings, def);
                    WriteLog(QStringLiteral("Settings - invalid value [") + v + QStringLiteral("] for ") + key +
                             QStringLiteral(", default [") + def + QStringLiteral("] used"));
                }
            }
        }
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.AppSettings(szOperation,szRegistryKeyName,frm)"),
                {szOperation, szRegistryKeyName, ErrValue::object(QStringLiteral("Form"))}, ERR_RERAISE);
    }
}

QString DefaultLogFilePath() {
    return platform::userDataDir(QStringLiteral("panelwright")) + QStringLiteral("/PANELWRIGHT.LOG");
}

// Opens the file named by gstrLogFile, which must be set beforehand. With bDeleteFirst an existing
// file is removed first; otherwise new lines are appended to it.
void OpenLogFile(int16_t bDeleteFirst) {
    DesignerState& s = g();
    if (logFile()) CloseLogFile();
    const QString path = s.gstrLogFile;
    if (bDeleteFirst && QFile::exists(path) && !QFile::remove(path))
        RaiseError(errPermissionDenied, QString(), QStringLiteral("OpenLogFile"));
    auto f = std::make_unique<QFile>(path);
    // An empty path is refused explicitly. The file is still held by the local pointer, so a
    // failed open does not leave it installed as the log.
    if (path.isEmpty() || !f->open(QIODevice::WriteOnly | QIODevice::Append))
        RaiseError(errPathFileAccess, QString(), QStringLiteral("OpenLogFile"));
    logFile() = std::move(f);
    // Serves as an open flag: WriteLog needs it above 0, and CloseLogFile sets it back to 0.
    s.giLogFileNum = 1;
}

// May be called repeatedly or with no log open; it then does nothing.
void CloseLogFile() {
    DesignerState& s = g();
    if (s.giLogFileNum != 0 || logFile()) {
        if (logFile()) logFile()->close();
        logFile().reset();
        s.giLogFileNum = 0;
    }
}

// Starts the log afresh: the old handle is closed before OpenLogFile removes the file and creates
// it again.
void ReopenLogFile() {
    CloseLogFile();
    OpenLogFile(kTrue);
}

// Uses the C locale so that the user's regional settings do not alter the text. LogTimestampNow
// builds the same layout by hand, so a change of format has to be made in both.
QString FormatLogLine(const QDateTime& when, const QString& strText) {
    return QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy HH:mm:ss:zzz")) + QLatin1Char(' ') + strText;
}

namespace {
// Now in local time as FormatLogLine writes it. The offset from UTC is asked
// once a minute only (zones change their offset on whole minutes), which
// spares a time zone look-up per log line.
QString LogTimestampNow() {
    constexpr qint64 kMinute = 60000, kDay = 86400000;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // A generation writes many lines in one millisecond: they share its text.
    thread_local qint64 stampedMs = std::numeric_limits<qint64>::min();
    thread_local QString stamp;
    if (ms == stampedMs) return stamp;
    thread_local qint64 cachedMinute = std::numeric_limits<qint64>::min();
    thread_local qint64 offsetMs = 0;
    // Floor division, also for times before the epoch: ms = -1 gives minute -1, where plain
    // division would give 0.
    const qint64 minute = ms >= 0 ? ms / kMinute : (ms - (kMinute - 1)) / kMinute;
    // Tests for a different minute, not a later one, so a clock set back also refreshes the
    // offset.
    if (minute != cachedMinute) {
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(ms).offsetFromUtc()) * 1000;
        cachedMinute = minute;
    }
    // With an offset of one hour, ms = 86399999 becomes local = 89999999, hence days = 1 and inDay
    // = 3599999, printed as 00:59:59:999 of the next day.
    const qint64 local = ms + offsetMs;
    const qint64 days = local >= 0 ? local / kDay : (local - (kDay - 1)) / kDay;
    const qint64 inDay = local - days * kDay;
    const QDate date = QDate(1970, 1, 1).addDays(days);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d:%03d", date.month(), date.day(), date.year(),
                  int(inDay / 3600000), int(inDay / 60000 % 60), int(inDay / 1000 % 60), int(inDay % 1000));
    stamp = QString::fromLatin1(buf);
    stampedMs = ms;
    return stamp;
}
} // namespace

void SetProgressSink(ProgressSink sink) { progressSink() = std::move(sink); }

namespace {
// One pointer per thread, so a capture on a worker does not divert lines logged by other threads.
thread_local LogCapture* tlLogCapture = nullptr;
} // namespace

// The capture is not owned: it must outlive its installation, and nullptr ends it.
void SetThreadLogCapture(LogCapture* capture) { tlLogCapture = capture; }

// Call it on a thread without a capture, or the lines are captured again instead of written. They
// get the time of the replay, as a captured line holds no time of its own.
void ReplayLog(const LogCapture& capture) {
    for (const LogCapture::Line& l : capture.lines) WriteLog(l.text, l.bBold, -1, l.lColor);
}

void WriteLog(const QString& strText, int16_t bBold, int32_t iConsoleAttr, int32_t lColor) {
    // Comes before any access to the shared state, file or sink, so a captured line touches only
    // the capture.
    if (tlLogCapture) {
        tlLogCapture->lines.push_back({strText, bBold, lColor});
        return;
    }
    try {
        DesignerState& s = g();
        const QString stamp = LogTimestampNow();
        QString line;
        line.reserve(stamp.size() + 1 + strText.size());
        line.append(stamp).append(QLatin1Char(' ')).append(strText);
        if (s.settings.gbGenerateLog() && s.giLogFileNum > 0 && logFile()) {
            const QByteArray bytes = platform::toWindows1252(line);
            // A short write counts as a failure as well. The file is opened without text mode, so
            // the line end is written explicitly.
            if (logFile()->write(bytes) != bytes.size() || logFile()->write("\r\n", 2) != 2) RaiseError(errDeviceIO);
            // A generation logs a line per control: there the file is flushed
            // at most every 100 ms (and when it is closed); otherwise at once.
            static QElapsedTimer sinceFlush;
            // The first line is flushed at once because the timer is not yet valid; restarting it
            // after each flush measures the 100 ms from the last one.
            if (s.glProcessingMode != 3 || !sinceFlush.isValid() || sinceFlush.elapsed() >= 100) {
                if (!logFile()->flush()) RaiseError(errDeviceIO);
                sinceFlush.restart();
            }
        }
        // Outside the file test, so the line is shown even when file logging is off.
        if (s.gbBatchMode) {
            ConsoleWriteLine(line, -1);
            return;
        }
        if (progressSink()) progressSink()(line, bBold != 0, lColor);
    } catch (...) {
        ErrorIn(QStringLiteral("modGeneral.WriteLog(strText)"), {strText}, ERR_RERAISE);
    }
}

} // namespace pw
