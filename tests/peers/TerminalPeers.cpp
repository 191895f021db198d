/*
 * Plays the terminal's end of a TCP loader dialogue and of a framed message dialogue over TCP or a
 * pseudo-terminal, and sends UDP records. Received bytes collect in a buffer; the handlers take
 * whole requests off its front and leave a partial one for the next read. The loader peer ties a
 * Session per socket, by index, to a connection record that can outlive it, and `script` decides
 * the answers and how a connection ends. The two Screen Runner peers find and check frames,
 * ScreenRunnerLogic picks the replies, and lineUnit frames those again. Timers and socket signals
 * drive the TCP peers, so they need a running Qt event loop.
 */
#include "peers/TerminalPeers.h"

#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <fcntl.h>
#include <memory>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace peers {
namespace {

constexpr char STX = 2, ETX = 3, ACK = 6, NAK = 21, FS = 28;

char xorOf(const QByteArray& bytes, qsizetype from, qsizetype to) {  // [from, to)
    unsigned char x = 0;
    for (qsizetype i = from; i < to; ++i) x ^= static_cast<unsigned char>(bytes[i]);
    return static_cast<char>(x);
}

// The line form of one outgoing unit: a lone byte, or STX message ETX check.
QByteArray lineUnit(const QByteArray& unit, bool corrupt) {
    // ACK and NAK travel bare, without STX, ETX or check.
    if (unit.size() <= 1) return unit;
    QByteArray f;
    f.append(STX).append(unit).append(ETX);
    // The check covers the message and its ETX but not the STX. For the message "A" it is 0x41 ^
    // 0x03 = 0x42, and 0x17 when corrupted.
    char check = xorOf(f, 1, f.size());
    if (corrupt) check = static_cast<char>(check ^ 0x55);
    f.append(check);
    return f;
}

} // namespace

// --- quaylinkd ---------------------------------------------------------------------

struct QuaylinkdPeer::Session {
    QTcpSocket* socket = nullptr;
    // Position of this session's record in connections_. forgetSession rewrites it when older
    // records are dropped, so look the record up through it and do not store a copy.
    int index = 0;
    QByteArray buffer;
    bool inData = false;
    // File bytes of the current download still to come; meaningful while inData is set.
    qint64 remaining = 0;
    // Set as soon as an end is decided, before the socket actually closes. It stops the process
    // loop and makes reply drop its text.
    bool closing = false;
    bool stopped = false; // reads nothing more
    QByteArray fileName;  // of the download in progress
    // A "DLD:" request that ended with its group field: whether a type
    // field is still on its way is decided by a moment without more bytes.
    bool typeWaitPending = false, typeWaitOver = false;
};

QuaylinkdPeer::QuaylinkdPeer(QObject* parent, quint16 port) : QObject(parent), server_(new QTcpServer(this)) {
    server_->listen(QHostAddress::LocalHost, port);
    // All time stamps are nanoseconds since this start, so they can be compared across
    // connections.
    clock_.start();
    connect(server_, &QTcpServer::newConnection, this, &QuaylinkdPeer::onConnection);
}

// The server goes first, and with it the connections, while the sessions
// they refer to are still here.
QuaylinkdPeer::~QuaylinkdPeer() { delete server_; }

quint16 QuaylinkdPeer::port() const { return server_->serverPort(); }

QString QuaylinkdPeer::listenError() const { return server_->isListening() ? QString() : server_->errorString(); }

// The order is connection by connection, not by arrival across connections; commandNs tells the
// latter. Records dropped under Keep::Recent take their commands with them.
QList<QByteArray> QuaylinkdPeer::commands() const {
    QList<QByteArray> all;
    for (const auto& c : connections_) all += c.commands;
    return all;
}

void QuaylinkdPeer::onConnection() {
    while (QTcpSocket* sock = server_->nextPendingConnection()) {
        auto s = std::make_unique<Session>();
        s->socket = sock;
        // Taken before the append, so it is the position the new record is about to get.
        s->index = connections_.size();
        connections_.append(QuaylinkdConnection());
        Session* raw = s.get();
        sessions_.push_back(std::move(s));
        // A closed connection's socket and session are freed; its record stays.
        connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
        // The session is freed on destroyed rather than on disconnected because the handlers hold
        // a raw pointer to it for as long as the socket object lives.
        connect(sock, &QObject::destroyed, this, [this, raw] { forgetSession(raw); });
        connect(sock, &QTcpSocket::readyRead, this, [this, raw] {
            if (raw->stopped) return;
            const QByteArray bytes = raw->socket->readAll();
            if (recordReceived && keep == Keep::All) connections_[raw->index].received += bytes;
            raw->buffer += bytes;
            process(*raw);
            // A terminal that stops reading takes no more from the system
            // than the bytes it reads.
            if (script.stopReadingAfterDataBytes >= 0 && !raw->stopped)
                raw->socket->setReadBufferSize(
                    std::max<qint64>(1, script.stopReadingAfterDataBytes - connections_[raw->index].dataBytes));
        });
    }
}

void QuaylinkdPeer::reply(Session& s, const QByteArray& text) {
    if (text.isEmpty() || s.closing) return;
    if (!script.splitReplies || text.size() < 2) {
        s.socket->write(text);
        return;
    }
    // "DNLD_DONE" goes out as 4 and then 5 bytes. The flush hands the first part to the system
    // now, so that the two are separate writes on the connection.
    const qsizetype half = text.size() / 2;
    s.socket->write(text.left(half));
    s.socket->flush();
    // The socket may be freed within the 30 ms; the QPointer is then null and the second half is
    // dropped.
    QPointer<QTcpSocket> sock = s.socket;
    const QByteArray rest = text.mid(half);
    QTimer::singleShot(30, this, [sock, rest] {
        if (sock) sock->write(rest);
    });
}

// Alternates between two states, reading a command and reading file bytes, until the buffer holds
// nothing complete. Returning early leaves the partial request in place, and the next readyRead
// parses it again from its start.
void QuaylinkdPeer::process(Session& s) {
    // A reference into the list, so nothing called from the loop may append or drop records;
    // onConnection and forgetSession do so from socket signals.
    QuaylinkdConnection& conn = connections_[s.index];
    auto closeSoon = [this, &s] {
        s.closing = true;
        QPointer<QTcpSocket> sock = s.socket;
        // With split replies the second half is written after 30 ms, so the close waits 80 ms to
        // let it out first.
        QTimer::singleShot(script.splitReplies ? 80 : 0, this, [sock] {
            if (sock) sock->disconnectFromHost();
        });
    };
    while (!s.closing) {
        if (s.inData) {
            // An announced size of 0 passes this test, so an empty file completes at once without
            // waiting for bytes.
            if (s.buffer.isEmpty() && s.remaining > 0) return;
            qint64 n = std::min<qint64>(s.remaining, s.buffer.size());
            // Takes no more than is left before the stop: with a stop at 100, 90 bytes counted and
            // 50 buffered, n is 10 and 40 stay in the buffer.
            if (script.stopReadingAfterDataBytes >= 0)
                n = std::min<qint64>(n, std::max<qint64>(0, script.stopReadingAfterDataBytes - conn.dataBytes));
            if (conn.dataFirstNs < 0) conn.dataFirstNs = clock_.nsecsElapsed();
            if (keepData) conn.data += s.buffer.left(n);
            // The count runs on over all downloads of the connection, so the close and stop limits
            // apply to the connection's total and not to one file.
            conn.dataBytes += n;
            conn.dataLastNs = clock_.nsecsElapsed();
            s.buffer.remove(0, n);
            s.remaining -= n;
            // Tested after the whole chunk is counted, so dataBytes can end up above the limit.
            if (script.closeAfterDataBytes >= 0 && conn.dataBytes >= script.closeAfterDataBytes) {
                s.socket->abort();
                s.closing = true;
                return;
            }
            // With nothing remaining the file is complete, and a stop limit equal to its size does
            // not prevent the result.
            if (s.remaining > 0 && script.stopReadingAfterDataBytes >= 0 &&
                conn.dataBytes >= script.stopReadingAfterDataBytes) {
                stopReading(s);
                return;
            }
            if (s.remaining > 0) return;
            s.inData = false;
            if (fileReceived) fileReceived(s.fileName, conn.dataBytes);
            if (script.closeInsteadOfResult) {
                closeSoon();
                return;
            }
            reply(s, script.result);
            // An empty result means silence, and then the connection is left open as well.
            if (script.closeAfterEachCommand && !script.result.isEmpty()) closeSoon();
            if (script.closeAfterResultMs >= 0) {
                QPointer<QTcpSocket> sock = s.socket;
                QTimer::singleShot(script.closeAfterResultMs, this, [sock] {
                    if (sock) sock->disconnectFromHost();
                });
            }
            // Bytes behind the file's last one are already the next command.
            continue;
        }
        if (s.buffer.size() < 4) return;
        const QByteArray cmd = s.buffer.left(4);
        const qsizetype before = conn.commands.size();
        QByteArray answer;
        bool closeAfter = script.closeAfterEachCommand;
        if (cmd == "RTC:") {
            // The command has no terminator. It is complete at 19 bytes, the 4 of its name and 15
            // more.
            if (s.buffer.size() < 4 + 15) return;
            conn.commands << s.buffer.left(19);
            s.buffer.remove(0, 19);
            answer = script.rtc;
        } else if (cmd == "DLD:") {
            const bool oldLoader = script.version.isEmpty() || script.version.startsWith("BADARGS");
            // Finds the end of five NUL-terminated fields; pos ends up just behind the fifth NUL,
            // that of the group field. The scan starts over on each call, so fields may arrive in
            // any number of pieces.
            qsizetype pos = 4;
            for (int i = 0; i < 5; ++i) {
                pos = s.buffer.indexOf('\0', pos);
                if (pos < 0) return;  // the request is still on its way
                ++pos;
            }
            // A current loader takes a type field after the group; a client
            // that sends none (the packager's download) sends nothing more
            // before the reply, so a moment without more bytes decides.
            if (!oldLoader) {
                if (pos < s.buffer.size()) {
                    const qsizetype end = s.buffer.indexOf('\0', pos);
                    if (end < 0) return;  // the type field is still on its way
                    pos = end + 1;
                } else if (!s.typeWaitOver) {
                    if (!s.typeWaitPending) {
                        s.typeWaitPending = true;
                        Session* raw = &s;
                        // The socket as context cancels the timer when the socket is destroyed,
                        // which is also when the session is freed, so raw is still valid when this
                        // runs.
                        QTimer::singleShot(50, s.socket, [this, raw] {
                            // The flag is already cleared if the type field came in time and the
                            // request was handled.
                            if (!raw->typeWaitPending) return;
                            raw->typeWaitPending = false;
                            raw->typeWaitOver = true;
                            process(*raw);
                        });
                    }
                    return;
                }
            }
            s.typeWaitPending = s.typeWaitOver = false;
            const QByteArray request = s.buffer.left(pos);
            s.buffer.remove(0, pos);
            conn.commands << request;
            answer = script.dld;
            // The first field is the file name and the second its size: "app", NUL, "5", NUL and
            // so on sets remaining to 5. A size that is not a number reads as 0, an empty file.
            const QList<QByteArray> f = request.mid(4).split('\0');
            if (script.afterRequest != PeerEnd::Answer) {
                // This path leaves before the common bookkeeping below, so it adds its own entries
                // to keep both time lists in step with commands.
                conn.commandNs << clock_.nsecsElapsed();
                conn.replyNs << -1;
                s.closing = true;
                if (script.afterRequest == PeerEnd::Reset) s.socket->abort();
                else s.socket->disconnectFromHost();
                return;
            }
            // Without a reply starting with "OK" the state stays on commands, and whatever follows
            // is parsed as one.
            if (answer.startsWith("OK")) {
                s.inData = true;
                s.remaining = f.value(1).toLongLong();
                s.fileName = f.value(0);
                // The connection has to stay open for the file; the close, if scripted, comes
                // after the result instead.
                closeAfter = false;
                if (keep == Keep::Recent) { // the file before this one is let go
                    for (qsizetype i = 0; i < connections_.size(); ++i)
                        if (i != s.index) connections_[i].data.clear();
                }
            }
        } else if (cmd == "VER:" || cmd == "ASP:" || cmd == "RST:" || cmd == "ART:" || cmd == "WHO:") {
            conn.commands << cmd;
            s.buffer.remove(0, 4);
            answer = cmd == "VER:" ? script.version
                   : cmd == "ASP:" ? script.asp
                   : cmd == "RST:" ? script.rst
                   : cmd == "ART:" ? script.art
                                   : script.who;
        } else {
            // An unknown command has no known length, so all that is buffered counts as one
            // command.
            conn.commands << s.buffer;
            s.buffer.clear();
            answer = "BADARGS";
        }
        if (conn.commands.size() > before) {
            conn.commandNs << clock_.nsecsElapsed();
            conn.replyNs << (answer.isEmpty() ? -1 : clock_.nsecsElapsed());
        }
        // The reply must come before closeSoon, which sets closing and would make reply discard
        // the text.
        reply(s, answer);
        if (closeAfter) closeSoon();
    }
}

// Frees the session of a destroyed socket. Under Keep::Recent it then drops the oldest closed
// records beyond the limit and renumbers the sessions that are left. After the erase, `gone` no
// longer points to anything.
void QuaylinkdPeer::forgetSession(const Session* gone) {
    std::erase_if(sessions_, [gone](const std::unique_ptr<Session>& s) { return s.get() == gone; });
    if (keep != Keep::Recent) return;
    // Besides the open connections, the last kRecentRecords closed ones keep
    // their records.
    std::vector<bool> open(static_cast<size_t>(connections_.size()), false);
    for (const auto& s : sessions_) open[static_cast<size_t>(s->index)] = true;
    qsizetype closed = std::count(open.begin(), open.end(), false);
    if (closed <= kRecentRecords) return;
    // Maps old positions to new ones. With ten records of which only number 2 is open, nine are
    // closed: record 0 is dropped, 1 becomes 0, and the open session's index goes from 2 to 1.
    std::vector<int> newIndex(open.size(), -1);
    QList<QuaylinkdConnection> kept;
    for (qsizetype i = 0; i < connections_.size(); ++i) {
        if (!open[static_cast<size_t>(i)] && closed > kRecentRecords) {
            --closed;
            continue;
        }
        newIndex[static_cast<size_t>(i)] = static_cast<int>(kept.size());
        kept.append(std::move(connections_[i]));
    }
    connections_ = std::move(kept);
    for (const auto& s : sessions_) s->index = newIndex[static_cast<size_t>(s->index)];
}

void QuaylinkdPeer::stopReading(Session& s) {
    // `stopped` makes the readyRead handler leave bytes alone, while `closing` ends the process
    // loop and mutes replies.
    s.stopped = true;
    s.closing = true;
    // Nothing more is taken off the system's buffer: what the client still
    // sends stays unread there.
    s.socket->setReadBufferSize(1);
    QPointer<QTcpSocket> sock = s.socket;
    const PeerEnd end = script.endAfterStop;
    auto* poll = new QTimer(this);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    // The counters are shared pointers so that their values last from one tick to the next.
    auto last = std::make_shared<int>(-1);
    auto steady = std::make_shared<int>(0);
    connect(poll, &QTimer::timeout, this, [poll, sock, end, waited, last, steady] {
        if (!sock || sock->state() != QAbstractSocket::ConnectedState) {
            poll->deleteLater();
            return;
        }
        // The end comes once unread bytes wait and no more arrive (the
        // client has handed over all it could), or after two seconds.
        const int fd = static_cast<int>(sock->socketDescriptor());
        // Stays 0 if the ioctl fails, which counts as nothing waiting, and the two-second limit
        // then ends the wait.
        int unread = 0;
        ::ioctl(fd, FIONREAD, &unread);
        *steady = (unread > 0 && unread == *last) ? *steady + 1 : 0;
        *last = unread;
        // Three repeats of the same nonzero count are needed. If 5000 bytes already wait at the
        // first tick, the fourth one ends the connection, about 40 ms after the start.
        if (*steady < 3 && waited->elapsed() < 2000) return;
        poll->stop();
        poll->deleteLater();
        if (end == PeerEnd::Reset) {
            // Lingering on with a time of zero makes closing a TCP socket send a reset instead of
            // an orderly end.
            const linger abortive{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
            sock->abort();
        } else {
            sock->disconnectFromHost();
        }
    });
    poll->start(10);
}

// --- Screen Runner ---------------------------------------------------------------

QList<QByteArray> ScreenRunnerLogic::handle(const QByteArray& unit, bool isFrame, bool checkOk) {
    // Messages longer than a byte are remembered so that a NAK from the client can have the last
    // one repeated. ACK and NAK are single bytes and do not replace it.
    QList<QByteArray> out = answer(unit, isFrame, checkOk);
    for (const QByteArray& u : out)
        if (u.size() > 1) lastReply_ = u;
    return out;
}

void ScreenRunnerLogic::record(QList<QByteArray>& list, const QByteArray& unit) {
    list << unit;
    // One entry goes for each one added, which holds the length at kRecentRecords if `keep` is set
    // before the first message.
    if (keep == Keep::Recent && list.size() > kRecentRecords) list.removeFirst();
}

QList<QByteArray> ScreenRunnerLogic::answer(const QByteArray& unit, bool isFrame, bool checkOk) {
    if (!isFrame) {
        if (unit == QByteArray(1, ACK)) ++acksReceived;
        if (unit == QByteArray(1, NAK)) {  // the client asks for the last reply again
            ++naksReceived;
            if (!lastReply_.isEmpty()) return {lastReply_};
        }
        return {};
    }
    // A damaged frame is counted and refused before it is recorded, so `messages` holds intact
    // ones only.
    if (!checkOk) {
        ++badFramesReceived;
        return {QByteArray(1, NAK)};
    }
    // Recorded before the silent test, so a test can still see what a silent terminal was sent.
    record(messages, unit);
    if (script.silent) return {};
    const QByteArray ack(1, ACK);
    const QList<QByteArray> f = unit.split(FS);
    const QByteArray& word = f.value(0);
    if (word == "XSETVAR") {
        // Only the value "1" switches an option on. An option the message does not name keeps its
        // setting.
        for (const QByteArray& item : f.mid(1)) {
            if (item.startsWith("SFLXDAT=")) xdat = item.mid(8) == "1";
            if (item.startsWith("SFLSTREAM=")) stream = item.mid(10) == "1";
        }
        return {ack, QByteArray("XSETVAR") + FS + "0"};
    }
    if (word == "XCLOCK") return {ack, QByteArray("XCLOCK") + FS + "0"};
    if (word == "SFL") {
        // A new file starts from nothing. Clearing nakked_ lets the blocks in nakOnce be refused
        // once again for this file.
        file.clear();
        xdatBlocks.clear();
        nakked_.clear();
        fileName_ = f.value(1);
        return {ack, script.sflReply};
    }
    // Matched by prefix because the data is binary and may contain FS. Behind "XDAT" and FS come a
    // flag at offset 5, four digits of data length at 6, four of block number at 10, and the data
    // from 14 on.
    if (unit.startsWith(QByteArray("XDAT") + FS)) {
        const int number = unit.mid(10, 4).toInt();
        // A refused block is neither recorded nor added to the file, so its repeat does not put
        // the data in twice.
        if (script.nakAlways || (script.nakOnce.contains(number) && !nakked_.contains(number))) {
            nakked_.insert(number);
            return {QByteArray(1, NAK)};
        }
        record(xdatBlocks, unit);
        file += unit.mid(14);
        QList<QByteArray> out;
        // By default a block gets an ACK. With `stream` alone it gets nothing, and with `xdat` it
        // gets an ACK and an "OK" message, whether or not `stream` is set.
        if (!stream || xdat) out << ack;
        if (xdat) out << QByteArray("XDAT") + FS + "OK";
        if (unit[5] == 'N') {
            if (fileReceived) fileReceived(fileName_, file.size());
            out << script.finalReply;
        }
        return out;
    }
    if (word == "XVER") return {ack, script.xver};
    if (word == "XGKS") return {ack, script.xgks};
    if (word == "XGETVAR") {
        QStringList names;
        for (const QByteArray& n : f.mid(1))
            if (!n.isEmpty()) names << QString::fromLatin1(n);
        if (script.xgetvar) return {ack, script.xgetvar(names)};
        QByteArray r("XGETVAR");
        int i = 1;
        // The names A and B give "A=value1" and "B=value2", each behind an FS. Empty names were
        // left out above and use up no number.
        for (const QString& n : names) r += FS + n.toLatin1() + "=value" + QByteArray::number(i++);
        return {ack, r};
    }
    return {ack};
}

ScreenRunnerTcpPeer::ScreenRunnerTcpPeer(QObject* parent, quint16 port)
    : QObject(parent), server_(new QTcpServer(this)) {
    server_->listen(QHostAddress::LocalHost, port);
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* sock = server_->nextPendingConnection()) {
            client_ = sock;
            // The buffer belongs to the peer, not to the connection, so a partial packet left by
            // an earlier client must not become the start of this one's.
            buffer_.clear();
            connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
            connect(sock, &QObject::destroyed, this, [this, sock] {
                // A newer connection may have taken client_ over by now, and then it must stay.
                if (client_ == sock) client_ = nullptr;
            });
            connect(sock, &QTcpSocket::readyRead, this, [this, sock] {
                const QByteArray bytes = sock->readAll();
                if (logic.keep == Keep::All) received += bytes;
                buffer_ += bytes;
                while (buffer_.size() >= 2) {
                    // A two-byte length, high byte first, precedes each unit: 0x01 0x2C is 300.
                    // The unsigned casts keep bytes from 0x80 up from turning negative.
                    const int len = (static_cast<unsigned char>(buffer_[0]) << 8) | static_cast<unsigned char>(buffer_[1]);
                    if (buffer_.size() < 2 + len) return;
                    const QByteArray body = buffer_.mid(2, len);
                    buffer_.remove(0, 2 + len);
                    QList<QByteArray> out;
                    if (len <= 1) {
                        out = logic.handle(body, false, true);
                    } else {
                        // With a length of 2 both tests look at the same byte and cannot both
                        // hold, so a shaped body has at least 3 bytes and the message length below
                        // is not negative.
                        const bool shaped = body[0] == STX && body[len - 2] == ETX;
                        const bool ok = shaped && xorOf(body, 1, len - 1) == body[len - 1];
                        out = logic.handle(shaped ? body.mid(1, len - 3) : body, true, ok);
                    }
                    // The message has been handled and recorded by now, but its replies in `out`
                    // are discarded.
                    if (logic.script.afterSfl != PeerEnd::Answer && !logic.messages.isEmpty() &&
                        logic.messages.last().startsWith(QByteArray("SFL") + FS)) {
                        if (logic.script.afterSfl == PeerEnd::Reset) sock->abort();
                        else sock->disconnectFromHost();
                        return;
                    }
                    for (const QByteArray& u : out) {
                        // The size test comes first so that an ACK or NAK does not use up the
                        // single corruption.
                        const QByteArray line = lineUnit(u, u.size() > 1 && logic.consumeCorruption());
                        QByteArray framed;
                        // The message "A" makes a 4-byte line, so it is preceded by 0x00 0x04.
                        framed.append(static_cast<char>(line.size() >> 8)).append(static_cast<char>(line.size() & 0xFF));
                        sock->write(framed + line);
                    }
                }
            });
        }
    });
}

ScreenRunnerTcpPeer::~ScreenRunnerTcpPeer() = default;
quint16 ScreenRunnerTcpPeer::port() const { return server_->serverPort(); }

QString ScreenRunnerTcpPeer::listenError() const {
    return server_->isListening() ? QString() : server_->errorString();
}

ScreenRunnerSerialPeer::ScreenRunnerSerialPeer(QObject* parent) : QObject(parent) {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        // Both at -1 make ok() false and let the destructor skip the closes.
        master_ = slave_ = -1;
        return;
    }
    termios t{};
    tcgetattr(slave_, &t);
    // Raw mode passes bytes through unchanged and without echo. In the usual terminal mode ETX,
    // which is Ctrl-C, would be taken as an interrupt and not delivered.
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
    slavePath_ = QString::fromLocal8Bit(name);
    // Without this the read loop in onReadable would block once the line is drained.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { onReadable(); });
}

ScreenRunnerSerialPeer::~ScreenRunnerSerialPeer() {
    // The notifier goes first so that it does not watch a closed descriptor.
    delete notifier_;
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
}

void ScreenRunnerSerialPeer::send(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A write may take just part of the bytes, so the loop goes on from where it ended.
        const ssize_t n = ::write(master_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0) break;
        done += n;
    }
}

// Runs the same path as the notifier, for callers that do not return to the event loop.
void ScreenRunnerSerialPeer::poll() { onReadable(); }

void ScreenRunnerSerialPeer::sendFrame(const QByteArray& message) { send(lineUnit(message, false)); }

void ScreenRunnerSerialPeer::onReadable() {
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::read(master_, chunk, sizeof chunk);
        if (n <= 0) break;
        if (logic.keep == Keep::All) received.append(chunk, n);
        buffer_.append(chunk, n);
    }
    // Unlike on TCP there is no length prefix, so the first byte tells what follows. A return
    // leaves an incomplete frame for the next read.
    while (!buffer_.isEmpty()) {
        QList<QByteArray> out;
        if (buffer_[0] == ACK || buffer_[0] == NAK) {
            out = logic.handle(buffer_.left(1), false, true);
            buffer_.remove(0, 1);
        } else if (buffer_[0] == STX) {
            // An XDAT frame carries binary data: its length field says where
            // it ends. Every other frame ends at its first ETX.
            qsizetype etx = -1;
            if (buffer_.mid(1, 5) == QByteArray("XDAT") + FS) {
                // The STX and the 14 bytes before the data must be there before the length can be
                // read.
                if (buffer_.size() < 15) return;
                // For a length of "0005" the ETX is at 20 and the check at 21, so 22 bytes are
                // needed. An ETX inside the data is not mistaken for the end.
                etx = 15 + buffer_.mid(7, 4).toInt();
                if (etx + 1 >= buffer_.size()) return;
            } else {
                // This branch also sees an XDAT frame whose first bytes are still arriving; no ETX
                // is found in them, so it waits.
                etx = buffer_.indexOf(ETX, 1);
                if (etx < 0 || etx + 1 >= buffer_.size()) return;
            }
            const QByteArray frame = buffer_.left(etx + 2);
            buffer_.remove(0, etx + 2);
            out = logic.handle(frame.mid(1, etx - 1), true, xorOf(frame, 1, etx + 1) == frame[etx + 1]);
        } else {
            // Bytes outside a frame are skipped one by one until a control byte or an STX appears.
            buffer_.remove(0, 1);
            continue;
        }
        for (const QByteArray& u : out) send(lineUnit(u, u.size() > 1 && logic.consumeCorruption()));
    }
}

// --- broadcasts ------------------------------------------------------------------

QByteArray broadcastRecord(const QStringList& fields) {
    QByteArray r;
    for (int i = 0; i < fields.size(); ++i) {
        // Separators go between fields only: "a" and "b" give a, FS, b, and an empty list gives an
        // empty record.
        if (i) r.append(FS);
        r.append(fields[i].toLatin1());
    }
    return r;
}

bool sendBroadcast(quint16 port, const QByteArray& record, const QString& from) {
    QUdpSocket s;
    // Binding sets the sender address the receiver sees; port 0 lets the system pick the source
    // port.
    if (!s.bind(QHostAddress(from), 0)) return false;
    // True means the system took the whole datagram, not that anyone received it.
    return s.writeDatagram(record, QHostAddress::LocalHost, port) == record.size();
}

} // namespace peers
