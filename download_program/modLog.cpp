#include "download_program/modLog.h"

#include "platform/WinCodec.h"

#include <QFile>
#include <QFileInfo>

namespace fieldcast {
namespace {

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

} // namespace

LogSettings& logSettings() {
    static LogSettings s;
    return s;
}

QString showControlChars(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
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
    if (logWindowSink()) logWindowSink()(line);
    if (s.logFilePath.isEmpty()) return;

    bool ok = false;
    qint64 limit = s.logSizeMax.trimmed().toLongLong(&ok);
    if (!ok || limit <= 0) limit = 10485760;  // a limit that is no number: the default
    QFileInfo info(s.logFilePath);
    if (info.exists() && info.isFile() && info.size() >= limit) {
        const QString backup = s.logFilePath + QStringLiteral(".bak");
        QFile::remove(backup);
        QFile::rename(s.logFilePath, backup);
    }
    QFile f(s.logFilePath);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    f.write(platform::toWindows1252(line));
    f.write("\r\n", 2);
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
