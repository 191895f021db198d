#pragma once
// Runs a child process and waits for it, in place of process creation with a
// command line. The program and its arguments are handed over as a list, so
// no shell ever reads them; the wait has a time-out after which the child is
// killed.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

struct ProcessResult {
    bool started = false;   // the program could be started
    bool finished = false;  // it ran to its end (not killed, not crashed)
    bool timedOut = false;  // it was killed at the time-out
    int exitCode = -1;      // valid when finished
    QByteArray standardOutput;
    QByteArray standardError;
};

// Time-out value meaning "wait until the child ends".
constexpr int kWaitForever = -1;

// Starts `program` with `arguments` in `workingDir` (the current folder when
// empty) and waits up to timeoutMs. A program without a folder is looked up
// on PATH; one that cannot be found is not started. The child's standard input
// is closed at once; its output is collected.
ProcessResult runProcess(const QString& program, const QStringList& arguments, int timeoutMs,
                         const QString& workingDir = QString());

} // namespace platform
