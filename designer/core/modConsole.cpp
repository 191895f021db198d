#include "designer/core/modConsole.h"

#include "designer/shared/ErrorReport.h"
#include "platform/MessageService.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace pw {
namespace {
std::function<void(const QByteArray&)>& sink() {
    static std::function<void(const QByteArray&)> s;
    return s;
}

bool handleValid(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

void emitBytes(const QByteArray& bytes) {
    if (sink()) {
        sink()(bytes);
        return;
    }
    ConsoleState& c = consoleState();
    if (c.ghStdOut < 0) return;  // no console: output has no effect
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // A terminal sees every line at once. A file or a pipe gets its lines
    // at least every 100 ms (and at CloseConsole, at exit and before
    // anything goes to stderr), which spares a system call per log line.
    static const bool terminal = ::isatty(STDOUT_FILENO) != 0;
    static std::chrono::steady_clock::time_point lastFlush;
    const auto now = std::chrono::steady_clock::now();
    if (terminal || now - lastFlush >= std::chrono::milliseconds(100)) {
        std::fflush(stdout);
        lastFlush = now;
    }
}

// The console's colour attribute as ANSI escape codes (console colour order:
// bit 0 blue, bit 1 green, bit 2 red, bit 3 intensity).
QByteArray attributeEscape(int32_t lAttr) {
    static const int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int fg = lAttr & 0x0F, bg = (lAttr >> 4) & 0x0F;
    QByteArray e = "\x1b[0;";
    e += QByteArray::number((fg & 8 ? 90 : 30) + ansi[fg & 7]) + ';';
    e += QByteArray::number((bg & 8 ? 100 : 40) + ansi[bg & 7]) + 'm';
    return e;
}
} // namespace

ConsoleState& consoleState() {
    static ConsoleState s;
    return s;
}

void SetConsoleSink(std::function<void(const QByteArray&)> s) { sink() = std::move(s); }

void InitConsole() {
    ConsoleState& c = consoleState();
    c.gbConsoleAttached = -1;
    c.gbConsoleAllocated = 0;
    struct H { int fd; int32_t* slot; const char* msg; } handles[] = {
        {STDIN_FILENO, &c.ghStdIn, "Unable to get STDIN"},
        {STDOUT_FILENO, &c.ghStdOut, "Unable to get STDOUT"},
        {STDERR_FILENO, &c.ghStdErr, "Unable to get STDERR"},
    };
    for (const H& h : handles) {
        if (handleValid(h.fd)) {
            *h.slot = h.fd;
        } else {
            *h.slot = -1;
            platform::MsgBox(QString::fromLatin1(h.msg), platform::vbOKOnly, kProgramTitle);
        }
    }
}

void CloseConsole() {
    ConsoleState& c = consoleState();
    std::fflush(stdout);
    std::fflush(stderr);
    c.ghStdIn = c.ghStdOut = c.ghStdErr = -1;
    c.gbConsoleAttached = 0;
    c.gbConsoleAllocated = 0;
}

namespace {
// The console takes the local 8-bit text with LF line ends. CR and LF are
// single bytes in it, so the line ends are changed on the bytes.
QByteArray consoleBytes(const QString& strText) {
    QByteArray bytes = strText.toLocal8Bit();
    if (bytes.contains('\r')) bytes.replace("\r\n", "\n");
    return bytes;
}
} // namespace

void ConsoleWrite(const QString& strText, int32_t lAttr) {
    if (lAttr != -1) emitBytes(attributeEscape(lAttr));
    emitBytes(consoleBytes(strText));
}

void ConsoleWriteLine(const QString& strText, int32_t lAttr) {
    if (lAttr != -1) emitBytes(attributeEscape(lAttr));
    // A CR that ends the text meets the line's own CR LF: "\r" "\r\n" gives
    // "\r\n", as the bytes of the text with a LF after them do.
    QByteArray bytes = consoleBytes(strText);
    bytes += '\n';
    emitBytes(bytes);
}

} // namespace pw
