#include "packager/engine/ToolRunner.h"

#include <QEventLoop>
#include <QStringDecoder>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

namespace crateon {

QString ToolResult::failureText() const {
    if (!started) return QStringLiteral("the tool could not be started");
    if (cancelled) return QStringLiteral("cancelled");
    if (timedOut) return QStringLiteral("timed out");
    if (!finished) return QStringLiteral("the tool crashed");
    return QStringLiteral("exit code %1").arg(exitCode);
}

ToolRunner::ToolRunner(QObject* parent) : QObject(parent) {}

QString ToolRunner::displayCommand(const QString& program, const QStringList& arguments) {
    QStringList words{program};
    for (const QString& a : arguments) {
        if (a.isEmpty() || a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('"'))) {
            QString q = a;
            q.replace(QLatin1Char('"'), QLatin1String("\\\""));
            words << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            words << a;
        }
    }
    return words.join(QLatin1Char(' '));
}

namespace {
// Each tool runs in a process group of its own, so that stopping it also
// stops what it started (find's chmod, a shell script's children).
void stopGroup(QProcess& p) {
    const qint64 pid = p.processId();
    if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
    p.kill();
}
} // namespace

void ToolRunner::cancel() {
    cancelRequested_ = true;
    if (process_) stopGroup(*process_);
}

void ToolRunner::closeDown() {
    closed_ = true;
    cancel();
}

ToolResult ToolRunner::run(const QString& program, const QStringList& arguments,
                           const QString& workingFolder,
                           const std::function<void(const QString&)>& onOutput, int timeoutMs) {
    ToolResult r;
    r.commandLine = displayCommand(program, arguments);
    if (closed_) {
        // Counted as started and cancelled before it ran: the program is
        // ending, not missing its tool.
        r.started = true;
        r.cancelled = true;
        return r;
    }
    cancelRequested_ = false;

    QProcess proc;
    proc.setProgram(program);
    proc.setArguments(arguments);
    if (!workingFolder.isEmpty()) proc.setWorkingDirectory(workingFolder);
    proc.setStandardInputFile(QProcess::nullDevice());
    // The tools speak English with UTF-8 names, so the texts the engine
    // reads (tar's listing, dos2unix's notes) do not depend on the user's
    // language.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    proc.setProcessEnvironment(env);
    proc.setChildProcessModifier([] { ::setpgid(0, 0); });
    process_ = &proc;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;

    // Names reach the tools as UTF-8 (QProcess arguments), so their output
    // is read as UTF-8 too; one decoder per channel keeps a character split
    // between two reads whole.
    QStringDecoder outDecoder(QStringDecoder::Utf8), errDecoder(QStringDecoder::Utf8);
    auto take = [&](QProcess::ProcessChannel ch) {
        proc.setReadChannel(ch);
        const QByteArray bytes = proc.readAll();
        if (bytes.isEmpty()) return;
        const QString text = (ch == QProcess::StandardOutput ? outDecoder : errDecoder)(bytes);
        r.output += text;
        (ch == QProcess::StandardOutput ? r.standardOutput : r.standardError) += text;
        if (onOutput) onOutput(text);
    };
    connect(&proc, &QProcess::readyReadStandardOutput, &loop,
            [&] { take(QProcess::StandardOutput); });
    connect(&proc, &QProcess::readyReadStandardError, &loop,
            [&] { take(QProcess::StandardError); });
    connect(&proc, &QProcess::finished, &loop, [&] { loop.quit(); });
    connect(&proc, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) loop.quit();
    });
    connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        stopGroup(proc);
    });

    proc.start();
    if (!proc.waitForStarted(-1) && proc.error() == QProcess::FailedToStart) {
        process_ = nullptr;
        return r;
    }
    r.started = true;
    const int limit = timeoutMs > 0 ? timeoutMs : timeoutMs_;
    if (limit > 0) timer.start(limit);
    if (cancelRequested_) stopGroup(proc);
    if (proc.state() != QProcess::NotRunning) loop.exec();
    timer.stop();
    if (proc.state() != QProcess::NotRunning) proc.waitForFinished(-1);
    take(QProcess::StandardOutput);
    take(QProcess::StandardError);
    process_ = nullptr;

    r.timedOut = timedOut;
    r.cancelled = cancelRequested_ && !timedOut;
    r.finished = !timedOut && !r.cancelled && proc.exitStatus() == QProcess::NormalExit;
    if (r.finished) r.exitCode = proc.exitCode();
    return r;
}

} // namespace crateon
