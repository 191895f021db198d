#pragma once
// Fieldcast's log and trace.
//
// The log: time-stamped lines appended to the log file while logging is on,
// mirrored into the log window while one is attached; the file is moved to
// "<path>.bak" once it reaches the size limit. The trace: every text sent to
// or received from a terminal, handed to the debug console while one is
// attached. Both name control characters ("<NUL>" ... "<US>").
#include <QDateTime>
#include <QString>
#include <functional>

namespace fieldcast {

// Module-wide log values: the logging-on flag, the log file path and the log
// size limit (the machine value logSizeMax as read at start-up).
struct LogSettings {
    bool loggingOn = false;
    QString logFilePath;
    QString logSizeMax = QStringLiteral("10485760");
};
LogSettings& logSettings();

// Codes 0..31 replaced by their names ("<NUL>", "<TAB>", "<US>" ...).
QString showControlChars(const QString& text);
QString showControlChars(const QByteArray& bytes);

// "YYYYMMDD HH:mm:ss:zzz <text>" with control characters named.
QString formatLogLine(const QDateTime& when, const QString& text);
// "hh:mm:ss Rcvd: <data>" or "hh:mm:ss Sent: <data>" (without CR LF).
QString formatTraceLine(const QDateTime& when, const QString& data, bool isReceived);

// Appends one line to the log file (rotating it first when it has reached
// the limit) and hands it to the log window. Does nothing while logging is
// off; never reports a failure to its caller. A log file that cannot be
// written is named on standard error, with the reason, once for its path.
void writeLog(const QString& text);

// The log window's addLog, while a log window is shown (empty to detach).
void setLogWindowSink(std::function<void(const QString& line)> sink);

// The debug console's trace box, while the console is shown (empty to
// detach). doDebug does nothing without it.
using TraceSink = std::function<void(const QString& line, bool isReceived)>;
void setTraceSink(TraceSink sink);
bool traceAttached();
void doDebug(const QByteArray& msgIn, bool isReceived);

} // namespace fieldcast
