/*
 * The program is resolved to an executable file, run with both output streams collected, and
 * judged at the end. An early return leaves started false, which tells a program that never ran
 * from one that failed.
 */
#include "platform/ProcessRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

ProcessResult runProcess(const QString& program, const QStringList& arguments, int timeoutMs,
                         const QString& workingDir) {
    ProcessResult r;
    if (program.isEmpty()) return r;
    QString exe = program;
    if (!program.contains(QLatin1Char('/'))) {
        exe = QStandardPaths::findExecutable(program);
        if (exe.isEmpty()) return r;
    } else {
        QFileInfo fi(program);
        if (!fi.isFile() || !fi.isExecutable()) return r;
        // A relative path is fixed against the caller's current folder here, before workingDir
        // applies to the child.
        exe = fi.absoluteFilePath();
    }

    QProcess p;
    p.setProgram(exe);
    p.setArguments(arguments);
    if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QIODevice::ReadWrite);
    if (!p.waitForStarted(30000)) return r;
    r.started = true;
    p.closeWriteChannel();

    // waitForFinished reads the pipes while it waits, so a child that writes
    // much never blocks on a full pipe.
    const bool ended = p.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs);
    // The wait can also return false for a child that has already ended, so the state decides
    // whether this was a time-out.
    if (!ended && p.state() != QProcess::NotRunning) {
        r.timedOut = true;
        p.kill();
        p.waitForFinished(5000);
    }
    r.standardOutput = p.readAllStandardOutput();
    r.standardError = p.readAllStandardError();
    // A killed or crashed child keeps exitCode at -1.
    if (!r.timedOut && p.exitStatus() == QProcess::NormalExit && p.error() != QProcess::Crashed) {
        r.finished = true;
        r.exitCode = p.exitCode();
    }
    return r;
}

} // namespace platform
