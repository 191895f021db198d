#pragma once
// Runs the archive tools (tar, gzip, bzip2, ar, cp, chmod, chown, chgrp, find,
// ls, dos2unix) as child processes. Each tool is started by its absolute path
// under the tools folder with an argument list: no shell reads a name, and
// no search path is consulted. While a tool runs, window events keep running
// (a local event loop), so the window repaints and a Cancel button works; a
// run ends when the tool ends, at its time-out, or when it is cancelled.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

namespace crateon {

// The text that stands for "the tool could not be started".
inline const QString kToolError = QStringLiteral("*ERROR*");

struct ToolResult {
    bool started = false;    // the program could be started
    bool finished = false;   // it ended by itself (not killed, not crashed)
    bool timedOut = false;   // killed at the time-out
    bool cancelled = false;  // killed by cancel()
    int exitCode = -1;       // valid when finished
    QString output;          // standard output and standard error, in arrival order
    QString standardOutput;
    QString standardError;
    QString commandLine;     // program and arguments as one readable text
    // RunCommand's text: "*ERROR*" when the tool did not start, else output.
    QString runCommandText() const { return started ? output : kToolError; }
    bool succeeded() const { return started && finished && exitCode == 0; }
    // A short reason for a failed run ("not started", "timed out", "exit code 2").
    QString failureText() const;
};

class ToolRunner : public QObject {
    Q_OBJECT
public:
    explicit ToolRunner(QObject* parent = nullptr);

    // Default time-out of a run, in milliseconds (10 minutes).
    int timeoutMs() const { return timeoutMs_; }
    void setTimeoutMs(int ms) { timeoutMs_ = ms; }

    // Runs program (an absolute path) with arguments in workingFolder (the
    // current folder when empty). onOutput, when given, receives each piece
    // of output as it arrives (for the log pane). Output is read as UTF-8.
    ToolResult run(const QString& program, const QStringList& arguments,
                   const QString& workingFolder = QString(),
                   const std::function<void(const QString&)>& onOutput = {},
                   int timeoutMs = 0);

    bool running() const { return process_ != nullptr; }
    // Kills the running tool (if any); its run reports cancelled.
    void cancel();
    // The program is ending: kills the running tool (if any) and starts no
    // other; a later run reports cancelled at once without starting it.
    void closeDown();

    // Readable command line: arguments holding blanks or quotes are quoted.
    static QString displayCommand(const QString& program, const QStringList& arguments);

private:
    int timeoutMs_ = 10 * 60 * 1000;
    QPointer<QProcess> process_;
    bool cancelRequested_ = false;
    bool closed_ = false;
};

} // namespace crateon
