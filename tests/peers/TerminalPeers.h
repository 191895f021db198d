#pragma once
// A simulated terminal for tests and for trying the download program without
// one: the loader service quaylinkd on TCP, the forms application Screen
// Runner over TCP and over a pseudo-terminal, and the terminals' UDP
// broadcast records. Everything listens on loopback only, on a port the
// system chooses unless one is asked for.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;
class QSocketNotifier;

namespace peers {

// How much a peer keeps of what it receives. Tests read all of it afterwards
// (All). A simulated terminal left running for hours (jqsim) keeps only the
// last file it was sent and a few recent records (Recent): no byte-by-byte
// record of the line, the records of the last kRecentRecords closed
// connections, the last kRecentRecords Screen Runner messages and blocks.
enum class Keep { All, Recent };
constexpr int kRecentRecords = 8;

// --- quaylinkd ---------------------------------------------------------------

// How a peer ends a connection instead of answering.
enum class PeerEnd { Answer, Close, Reset };

struct QuaylinkdScript {
    // Reply to "VER:" (version text and one extra character); "BADARGS" for
    // an old loader; empty: no reply.
    QByteArray version = QByteArray("01.02.05", 8) + '\0';
    // Old loaders close the connection after each command's reply and after
    // the result.
    bool closeAfterEachCommand = false;
    QByteArray dld = "OK";       // reply to "DLD:"
    QByteArray result = "DNLD_DONE";  // after the last data byte; empty: silence
    bool closeInsteadOfResult = false;  // close the connection after the data
    int closeAfterResultMs = -1;        // close this long after the result
    int closeAfterDataBytes = -1;       // close once this many data bytes came
    // The terminal stops reading once this many data bytes came (-1: never)
    // and, once the rest has stopped arriving and bytes wait unread on its
    // socket, ends the connection as `endAfterStop` says: Close, an ordinary
    // close over the unread bytes (which the system answers with a reset),
    // or Reset, an abortive close.
    qint64 stopReadingAfterDataBytes = -1;
    PeerEnd endAfterStop = PeerEnd::Close;
    PeerEnd afterRequest = PeerEnd::Answer; // DLD: answered, or the connection closed or reset
    QByteArray rtc = "OK", asp = "OK", rst = "OK", art = "OK";
    QByteArray who;              // reply to "WHO:" (a broadcast record)
    bool splitReplies = false;   // each reply in two writes, 30 ms apart
};

struct QuaylinkdConnection {
    QByteArray received;         // every byte, in order
    QList<QByteArray> commands;  // each command as received (DLD: with its fields)
    QList<qint64> commandNs;     // arrival of each command
    QList<qint64> replyNs;       // when each command's reply was written (-1: none)
    QByteArray data;             // file bytes after an accepted DLD: (unless keepData is off)
    qint64 dataBytes = 0;        // how many file bytes came
    qint64 dataFirstNs = -1, dataLastNs = -1;  // arrival of the first and last data bytes
};

class QuaylinkdPeer : public QObject {
    Q_OBJECT
public:
    // port 0: one the system chooses.
    explicit QuaylinkdPeer(QObject* parent = nullptr, quint16 port = 0);
    ~QuaylinkdPeer() override;
    quint16 port() const;  // 0 when it could not listen
    QString listenError() const;
    QuaylinkdScript script;
    bool recordReceived = true;  // keep every received byte in `received`
    bool keepData = true;        // keep the file bytes in `data` (else only count them)
    // Recent: no `received`, the file bytes of the last download only, and
    // besides the open connections the records of the last kRecentRecords
    // closed ones (older records leave connections()).
    Keep keep = Keep::All;
    // Called once a file's last byte came, with the name from its "DLD:"
    // request and the number of bytes that came.
    std::function<void(const QByteArray& name, qint64 size)> fileReceived;
    const QList<QuaylinkdConnection>& connections() const { return connections_; }
    // All commands of all connections, in order.
    QList<QByteArray> commands() const;

private:
    struct Session;
    void onConnection();
    void process(Session& s);
    void reply(Session& s, const QByteArray& text);
    void stopReading(Session& s);
    void forgetSession(const Session* gone);
    QTcpServer* server_;
    QElapsedTimer clock_;
    QList<QuaylinkdConnection> connections_;
    std::vector<std::unique_ptr<Session>> sessions_;
};

// --- Screen Runner -------------------------------------------------------------

struct ScreenRunnerScript {
    QByteArray sflReply = QByteArray("SFL") + '\x1c' + "1" + '\x1c' + "READY";  // reply to SFL
    QByteArray finalReply = QByteArray("SFL") + '\x1c' + "1" + '\x1c' + "INSTALLED";
    QSet<int> nakOnce;            // block numbers answered once with NAK
    bool nakAlways = false;       // every block answered with NAK
    bool corruptFirstReply = false;  // the first reply frame goes with a wrong check byte
    bool silent = false;          // answer nothing at all
    PeerEnd afterSfl = PeerEnd::Answer; // SFL answered, or the connection closed or reset
    QByteArray xver = QByteArray("XVER") + '\x1c' + "2.8.3" + '\x1c' + "B1234";
    QByteArray xgks = QByteArray("XGKS") + '\x1c' + "0";
    std::function<QByteArray(const QStringList&)> xgetvar;  // default: name=value1 per name
};

// The terminal's side of the Screen Runner dialogue, independent of the line.
class ScreenRunnerLogic {
public:
    ScreenRunnerScript script;
    // Recent: `messages` and `xdatBlocks` hold the last kRecentRecords
    // entries, and the peer records no `received`.
    Keep keep = Keep::All;
    QList<QByteArray> messages;     // every frame's message received, in order
    QList<QByteArray> xdatBlocks;   // the XDAT messages
    QByteArray file;                // the data of the XDAT blocks of the last SFL
    // Called once the last block of an SFL's file (flagged "N") came, with
    // the name from the SFL message and the number of bytes its blocks
    // carried.
    std::function<void(const QByteArray& name, qint64 size)> fileReceived;
    int acksReceived = 0, naksReceived = 0;
    int badFramesReceived = 0;
    bool stream = false, xdat = false;
    // Handles one unit from the client; returns the units to send back
    // (each an ACK/NAK byte or a message to frame).
    QList<QByteArray> handle(const QByteArray& unit, bool isFrame, bool checkOk);
private:
    QList<QByteArray> answer(const QByteArray& unit, bool isFrame, bool checkOk);
    void record(QList<QByteArray>& list, const QByteArray& unit);
    bool corrupted_ = false;
    QByteArray lastReply_;
    QByteArray fileName_;  // of the last SFL
    QSet<int> nakked_;
public:
    bool consumeCorruption() {
        if (script.corruptFirstReply && !corrupted_) { corrupted_ = true; return true; }
        return false;
    }
};

class ScreenRunnerTcpPeer : public QObject {
    Q_OBJECT
public:
    // port 0: one the system chooses.
    explicit ScreenRunnerTcpPeer(QObject* parent = nullptr, quint16 port = 0);
    ~ScreenRunnerTcpPeer() override;
    quint16 port() const;  // 0 when it could not listen
    QString listenError() const;
    ScreenRunnerLogic logic;
    QByteArray received; // every byte from the client (unless logic.keep is Recent)
private:
    QTcpServer* server_;
    QTcpSocket* client_ = nullptr;
    QByteArray buffer_;
};

class ScreenRunnerSerialPeer : public QObject {
    Q_OBJECT
public:
    explicit ScreenRunnerSerialPeer(QObject* parent = nullptr);
    ~ScreenRunnerSerialPeer() override;
    bool ok() const { return master_ >= 0; }
    QString devicePath() const { return slavePath_; }
    // Reads what the client has written so far.
    void poll();
    // Writes bytes to the line as they are, or one message framed.
    void sendRaw(const QByteArray& bytes) { send(bytes); }
    void sendFrame(const QByteArray& message);
    ScreenRunnerLogic logic;
    QByteArray received; // every byte from the client (unless logic.keep is Recent)
private:
    void onReadable();
    void send(const QByteArray& bytes);
    int master_ = -1, slave_ = -1;
    QString slavePath_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray buffer_;
};

// --- broadcasts ----------------------------------------------------------------

// A broadcast record: the fields joined by FS.
QByteArray broadcastRecord(const QStringList& fields);
// Sends one record as a UDP datagram to 127.0.0.1:port, from the loopback
// address `from`.
bool sendBroadcast(quint16 port, const QByteArray& record, const QString& from = QStringLiteral("127.0.0.1"));

} // namespace peers
