/*
 * Passes a program to platform::runProcess and reduces the result to 1 or 0, with -1 as exit code
 * for an unfinished run.
 */
#include "designer/shared/ShellAndWait.h"

#include "platform/ProcessRunner.h"

namespace pw {

int32_t ShellAndWait(const QString& strProgram, const QStringList& arguments, int timeoutMs,
                     int32_t* plExitCode) {
    const platform::ProcessResult r = platform::runProcess(strProgram, arguments, timeoutMs);
    if (plExitCode) *plExitCode = r.finished ? r.exitCode : -1;
    return r.finished ? 1 : 0;
}

} // namespace pw
