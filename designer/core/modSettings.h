#pragma once
// The designer's settings (21 values of section "Settings" in the per-user
// store under the application name "Panelwright") and its log.
#include "designer/shared/Dictionary.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>

namespace pw {

// Application name under which the designer's settings are stored.
inline const QString kSettingsAppName = QStringLiteral("Panelwright");
inline const QString kSettingsSection = QStringLiteral("Settings");

// The window whose position AppSettings saves or loads: its name ("frmMain")
// and its geometry as the window reports it.
struct WindowInfo {
    QString name;
    double left = 0, top = 0, width = 0, height = 0;
    bool minimized = false;
};

// The store behind AppSettings (the per-user settings store by default).
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;
    virtual QString get(const QString& appName, const QString& section, const QString& key,
                        const QString& defaultValue) = 0;
    virtual void save(const QString& appName, const QString& section, const QString& key,
                      const QString& value) = 0;
};
// Installs a store and returns the previous one; nullptr restores the default.
std::unique_ptr<SettingsBackend> SetSettingsBackend(std::unique_ptr<SettingsBackend> backend);

// The keys of the 17 values that follow the window keys, in save order.
QStringList SettingsKeyOrder();

// Saves ("SAVE") or loads ("LOAD") all settings; the operation is compared
// without regard to case and any other operation does nothing. A stored value
// that does not convert to its type is replaced by its default (and logged);
// the others load as usual.
void AppSettings(const QString& szOperation, const QString& szRegistryKeyName, const WindowInfo& frm);

// Log file.
void OpenLogFile(int16_t bDeleteFirst);
void CloseLogFile();
void ReopenLogFile();
// Appends the log line of strText to the log file (when logging is on and a
// file is open) and shows it on the console in batch mode, else in the
// main window's progress box.
void WriteLog(const QString& strText, int16_t bBold = 0, int32_t iConsoleAttr = -1, int32_t lColor = 0);
// Lines that a worker thread logs while a capture is installed on it are kept
// there instead of being written; the owner writes them afterwards on its
// own thread with ReplayLog.
struct LogCapture {
    struct Line {
        QString text;
        int16_t bBold;
        int32_t lColor;
    };
    std::vector<Line> lines;
};
void SetThreadLogCapture(LogCapture* capture);
void ReplayLog(const LogCapture& capture);
// The log line of a text at a time: "MM/dd/yyyy hh:mm:ss:zzz text" (no line end).
QString FormatLogLine(const QDateTime& when, const QString& strText);
// Path of the designer's own log: the per-user data folder and "PANELWRIGHT.LOG".
QString DefaultLogFilePath();

// The main window's progress box: receives each log line outside batch mode.
using ProgressSink = std::function<void(const QString& line, bool bold, int32_t color)>;
void SetProgressSink(ProgressSink sink);

} // namespace pw
