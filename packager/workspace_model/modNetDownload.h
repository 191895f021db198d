#pragma once
// Sending one file to a terminal's quaylinkd: the "DLD:" request, the reply
// words and the exchange itself over a TCP socket, driven by timers.
#include "download_program/Quaylink.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class QTcpSocket;

namespace crateon {

// The name the terminal stores the file under and the package test are the
// download program's (fieldcast::GetFileName, fieldcast::isPackageName), as
// is the request itself (fieldcast::buildDldPacket) and the reading of the
// reply words (fieldcast::QuaylinkReplyReader).

// Three octal digits from the nine boxes (owner, group, other; r w x each).
QString modeDigits(const bool bits[9]);

// Timings of the exchange, in milliseconds.
struct QuaylinkTimings {
    int connectMs = 10000;   // connection wait
    int requestMs = 5000;    // reply to the request (50 ticks of 100 ms)
    int tickMs = 100;
    int pieceMs = 10000;     // one piece handed to the network
    int resultMs = 120000;   // the terminal's report after the last piece
    int pieceSize = 1000;
};

// The exchange of one download. Shows its messages through the message
// service and reports progress through its signals; ends with finished().
class QuaylinkSender : public QObject {
    Q_OBJECT
public:
    explicit QuaylinkSender(QObject* parent = nullptr);
    ~QuaylinkSender() override;

    void setTimings(const QuaylinkTimings& t) { timings_ = t; }
    // Starts: connects, sends the request, streams the file on "OK" and
    // waits for the terminal's report.
    void start(const QString& host, quint16 port, const QString& path, const QString& mode,
               const QString& owner);
    void cancel();
    bool running() const { return state_ != State::Idle; }
    // Sizes of the pieces handed to the network, in order.
    const QList<int>& pieces() const { return pieces_; }
    QString address() const { return host_; }

signals:
    void statusChanged(const QString& text);
    void progress(int percent);
    void timeLeft(const QString& text);   // "12 s"
    void transferStarted();
    void logLine(const QString& text);    // text for a timed log entry
    // success: the terminal confirmed the file. closeDialog: the dialog is
    // done (a transfer ended, or a wait ended after Cancel).
    void finished(bool success, bool closeDialog);

private:
    enum class State { Idle, Connecting, Requesting, Sending, Confirming };
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onBytesWritten(qint64 n);
    void onTick();
    void onDeadline();
    void sendNextPiece();
    // Ends the exchange (timers, file, socket), then shows the message and
    // writes the log line when given, then reports finished().
    void finish(bool success, bool closeDialog, const QString& text = QString(), int flags = 0,
                const QString& title = QString(), const QString& log = QString());
    // finish() with a critical message, unless Cancel was pressed.
    void fail(const QString& text, const QString& title, bool closeDialog);

    QuaylinkTimings timings_;
    QPointer<QTcpSocket> socket_;
    int runs_ = 0;  // exchanges ended; a message box re-checks it
    QTimer deadline_;      // the wait under way
    QTimer tick_;          // request clock
    QTimer clock_;         // time-left clock
    State state_ = State::Idle;
    QString host_, path_, name_;
    QFile file_;
    fieldcast::QuaylinkReplyReader replies_;
    bool handleReply(const QByteArray& reply);
    bool confirmed_ = false;  // the report came before the last piece was out
    qint64 fileLength_ = 0, bytesSent_ = 0, bytesAtLastTick_ = 0, pendingWrite_ = 0;
    int ticks_ = 0;
    bool cancelled_ = false;
    bool replyReceived_ = false;
    QList<int> pieces_;
};

} // namespace crateon
