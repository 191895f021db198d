#pragma once
// Running a child program and waiting for it (module modGeneral).
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pw {

// Default time-out of ShellAndWait: ten minutes.
constexpr int kShellAndWaitTimeoutMs = 10 * 60 * 1000;
// Runs a program with an argument list (never through a shell) and waits for
// it up to timeoutMs. Returns 1 when the child was started, ran to its end and
// its exit code could be read, else 0 (not found, crashed, killed at the
// time-out). The child's exit code goes to *plExitCode (-1 when there is none).
int32_t ShellAndWait(const QString& strProgram, const QStringList& arguments,
                     int timeoutMs = kShellAndWaitTimeoutMs, int32_t* plExitCode = nullptr);

} // namespace pw
