#pragma once
// Ends a program through its own clean-up when it is asked to stop by SIGTERM
// or SIGINT (Ctrl+C), instead of the signals' default action, which would
// end it at once and leave its temporary files behind.
//
// The signal handler does nothing but write the signal's number into a pipe
// (write() is safe in a handler); the program's event loop reads the pipe
// through a QSocketNotifier and emits `terminationRequested` on the thread
// that made the object, where the program stops its work and quits its
// loop. After its clean-up the program calls `endIfRequested`, which ends the
// process by the same signal, so that its caller sees how it ended.
//
// One object at a time; make it after the application object (the notifier
// needs the thread's event dispatcher).
#include <QObject>

class QSocketNotifier;

namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts the previous actions back.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The first signal received (SIGTERM or SIGINT), 0 while none came. It
    // also reads a signal that arrived while no event loop ran, and emits
    // `terminationRequested` for it then.
    int requested();
    // When a signal was received: ends the process by it, with the signal's
    // default action. Returns when none was.
    void endIfRequested();

signals:
    // A stop was asked for; emitted once, for the first signal.
    void terminationRequested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
    int signal_ = 0;
};

} // namespace platform
