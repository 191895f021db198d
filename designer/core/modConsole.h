#pragma once
// The console services of the start-up and the log: the program's standard
// handles, and lines written to standard output.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace pw {

struct ConsoleState {
    int32_t ghStdIn = -1;
    int32_t ghStdOut = -1;
    int32_t ghStdErr = -1;
    int16_t gbConsoleAttached = 0;
    int16_t gbConsoleAllocated = 0;
};
ConsoleState& consoleState();

// Takes the standard handles. A Linux program always runs with the console
// (or pipe) of whoever started it, so it "attaches" to that; a handle that is
// closed is reported with "Unable to get STDIN" / "STDOUT" / "STDERR".
void InitConsole();
// Releases the handles (the descriptors themselves stay with the process).
void CloseConsole();
// Writes strText followed by a line end.
void ConsoleWriteLine(const QString& strText, int32_t lAttr = -1);
// Writes strText in the locale's encoding to standard output. An attribute
// other than -1 sets the text colours first (foreground bits 0-3, background
// bits 4-7), which stay in force. CR LF is written as the platform's line end.
void ConsoleWrite(const QString& strText, int32_t lAttr = -1);

// Tests take the console's bytes here instead of standard output; an empty
// function restores standard output.
void SetConsoleSink(std::function<void(const QByteArray&)> sink);

} // namespace pw
