#pragma once
// Test isolation: every test program points the settings and data folders at
// a private temporary folder and answers message boxes from a script, so no
// test touches a real user's settings or waits for a person.
#include "platform/MessageService.h"

#include <QString>
#include <QTemporaryDir>
#include <stdexcept>

namespace pwtest {

// Thrown by the terminate hook instead of ending the test process.
struct TerminateRequested : std::runtime_error {
    explicit TerminateRequested(int code) : std::runtime_error("terminate"), exitCode(code) {}
    int exitCode;
};

// The scripted message service installed for the current test.
platform::ScriptedMessageService& messages();
// A fresh scripted service (call in SetUp).
platform::ScriptedMessageService& resetMessages();
// Root of this test program's private folders.
QString sandboxRoot();
// A new empty folder below the sandbox.
QString freshDir(const QString& name);

// Reads a whole file; writes bytes to a file (creating folders).
QByteArray readFile(const QString& path);

// The state letter of a process in /proc ('\0' when there is none).
char processState(qint64 pid);
void writeFile(const QString& path, const QByteArray& bytes);
// A PCM WAV file of the given length (8000 samples a second, 8-bit mono): a
// small clip that the media player reads.
QByteArray wavOfMs(int ms);
// "41 42 0A" -> bytes.
QByteArray hex(const char* spaced);

void installTestEnvironment();

} // namespace pwtest
