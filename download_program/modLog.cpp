/*
 * Turns text into time-stamped printable lines and hands them to two separate outputs. writeLog
 * passes a line to the log window's sink and then to the file, as logSettings directs; doDebug
 * passes a line to the trace sink, whatever the logging flag says. The settings and both sinks are
 * function-local statics, created on first use and shared by all callers. Since a sink is called
 * for each line, it has to be replaced by an empty one before the window it refers to goes away.
 */
#include "download_program/modLog.h"

#include "platform/WinCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace fieldcast {
namespace {

// The index is the character code, so the order must not change: code 9 gives "<TAB>", code 31
// "<US>".
const char* const kControlNames[32] = {
    "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>",
    "<BS>",  "<TAB>", "<LF>",  "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",
    "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>", "<SYN>", "<ETB>",
    "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

std::function<void(const QString&)>& logWindowSink() {
    static std::function<void(const QString&)> s;
    return s;
}
TraceSink& traceSink() {
    static TraceSink s;
    return s;
}

// A log file that cannot be written loses its lines without a word to the
// caller; standard error says so once for each log file path, so that an
// unattended run does not go without its log unnoticed.
void reportUnwritableLog(const QString& path, const QString& reason) {
    static QString reported;
    if (path == reported) return;
    reported = path;
    const QString text = QStringLiteral("Fieldcast: cannot write the log file ") + QDir::toNativeSeparators(path) +
                         QStringLiteral(": ") + reason + QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

LogSettings& logSettings() {
    static LogSettings s;
    return s;
}

QString showControlChars(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        // Codes from 32 up pass unchanged. "a" CR LF "b" becomes "a<CR><LF>b", so one entry stays
        // on one line.
        if (c.unicode() < 32) out += QLatin1String(kControlNames[c.unicode()]);
        else out += c;
    }
    return out;
}

QString showControlChars(const QByteArray& bytes) {
    return showControlChars(platform::fromWindows1252(bytes));
}

QString formatLogLine(const QDateTime& when, const QString& text) {
    return when.toString(QStringLiteral("yyyyMMdd HH:mm:ss:zzz ")) + showControlChars(text);
}

QString formatTraceLine(const QDateTime& when, const QString& data, bool isReceived) {
    return when.toString(QStringLiteral("HH:mm:ss")) +
           (isReceived ? QStringLiteral(" Rcvd: ") : QStringLiteral(" Sent: ")) +
           showControlChars(data);
}

void writeLog(const QString& text) {
    const LogSettings& s = logSettings();
    if (!s.loggingOn) return;
    const QString line = formatLogLine(QDateTime::currentDateTime(), text);
    // The window is served before the file path is looked at, so it still gets its lines when no
    // log file is set or the file cannot be opened.
    if (logWindowSink()) logWindowSink()(line);
    if (s.logFilePath.isEmpty()) return;

    bool ok = false;
    qint64 limit = s.logSizeMax.trimmed().toLongLong(&ok);
    // " 2048 " gives 2048; an empty text, "abc", "0" and "-5" all end here.
    if (!ok || limit <= 0) limit = 10485760;  // a limit that is no number: the default
    QFileInfo info(s.logFilePath);
    // The size is tested before the append, so the file may pass the limit by one line: with a
    // limit of 100, a file of 99 bytes still takes the whole line and is moved at the next call.
    if (info.exists() && info.isFile() && info.size() >= limit) {
        const QString backup = s.logFilePath + QStringLiteral(".bak");
        // QFile::rename does not overwrite, so the older backup has to go first; one earlier log
        // is kept.
        QFile::remove(backup);
        QFile::rename(s.logFilePath, backup);
    }
    QFile f(s.logFilePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        reportUnwritableLog(s.logFilePath, f.errorString());
        return;
    }
    // The flush brings a failure such as a full disk to light here, while it can still be
    // reported.
    if (f.write(platform::toWindows1252(line) + "\r\n") < 0 || !f.flush())
        reportUnwritableLog(s.logFilePath, f.errorString());
}

void setLogWindowSink(std::function<void(const QString&)> sink) { logWindowSink() = std::move(sink); }

void setTraceSink(TraceSink sink) { traceSink() = std::move(sink); }
bool traceAttached() { return static_cast<bool>(traceSink()); }

void doDebug(const QByteArray& msgIn, bool isReceived) {
    if (!traceSink()) return;
    traceSink()(formatTraceLine(QDateTime::currentDateTime(), platform::fromWindows1252(msgIn), isReceived),
                isReceived);
}

} // namespace fieldcast
