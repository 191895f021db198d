#include "packager/workspace_model/modNetDownload.h"

#include "packager/engine/ToolEnvironment.h"
#include "packager/workspace_model/modPaths.h"
#include "platform/ExactNames.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"

#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>

#include <unistd.h>

namespace crateon {

QString modeDigits(const bool bits[9]) {
    QString s;
    for (int row = 0; row < 3; ++row)
        s += QChar(u'0' + (bits[row * 3] ? 4 : 0) + (bits[row * 3 + 1] ? 2 : 0) + (bits[row * 3 + 2] ? 1 : 0));
    return s;
}

QuaylinkSender::QuaylinkSender(QObject* parent) : QObject(parent) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &QuaylinkSender::onDeadline);
    connect(&tick_, &QTimer::timeout, this, &QuaylinkSender::onTick);
    clock_.setInterval(1000);
    connect(&clock_, &QTimer::timeout, this, [this] {
        const qint64 delta = bytesSent_ - bytesAtLastTick_;
        if (delta > 0) emit timeLeft(QString::number((fileLength_ - bytesSent_) / delta) + QStringLiteral(" s"));
        bytesAtLastTick_ = bytesSent_;
    });
}

QuaylinkSender::~QuaylinkSender() {
    if (QTcpSocket* s = socket_.data()) {
        s->disconnect(this);
        s->abort();
    }
}

void QuaylinkSender::start(const QString& host, quint16 port, const QString& path, const QString& mode,
                           const QString& owner) {
    cancelled_ = false;
    replyReceived_ = false;
    confirmed_ = false;
    replies_.clear();
    pieces_.clear();
    host_ = host;
    path_ = path;
    name_ = fieldcast::GetFileName(path);
    // A name that is not valid UTF-8 is never sent by its text: that text
    // names another file (or none).
    if (platform::pathIsNotText(path)) {
        platform::MsgBox(platform::notTextMessage(path), platform::vbCritical, QStringLiteral("Unable to Send"));
        emit finished(false, false);
        return;
    }
    // Only a regular file is sent: the open of a FIFO would wait for a writer.
    const int fd = openRegularFile(QFile::encodeName(path));
    if (fd < 0 || !file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) ::close(fd);
        platform::MsgBox(QStringLiteral("Please Select A Valid File to Send"), platform::vbCritical,
                         QStringLiteral("Unable to Send"));
        emit finished(false, false);
        return;
    }
    fileLength_ = file_.size();
    bytesSent_ = bytesAtLastTick_ = 0;

    fieldcast::DldRequest dld;
    dld.name = name_;
    dld.size = fileLength_;
    dld.mode = mode;
    dld.owner = owner;
    const QByteArray request = fieldcast::buildDldPacket(dld);  // no type field

    socket_ = new QTcpSocket(this);
    // The socket's signals are handled from the event loop, never inside the
    // socket's own code: a handler may show a message box (a nested loop)
    // and end the exchange, which deletes the socket.
    const auto queued = Qt::QueuedConnection;
    connect(socket_, &QTcpSocket::connected, this, [this, request] {
        if (state_ != State::Connecting) return;
        deadline_.stop();
        emit statusChanged(QStringLiteral("Connected"));
        state_ = State::Requesting;
        // A moment for the service before the request goes out.
        QTimer::singleShot(200, this, [this, request] {
            if (state_ != State::Requesting || !socket_) return;
            emit statusChanged(QStringLiteral("Checking.."));
            ticks_ = 0;
            tick_.start(timings_.tickMs);
            socket_->write(request);
        });
    }, queued);
    connect(socket_, &QTcpSocket::readyRead, this, &QuaylinkSender::onReadyRead, queued);
    connect(socket_, &QTcpSocket::disconnected, this, &QuaylinkSender::onDisconnected, queued);
    connect(socket_, &QTcpSocket::bytesWritten, this, &QuaylinkSender::onBytesWritten, queued);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError err) {
        if (!socket_) return;
        if (state_ == State::Connecting) {
            onDeadline();  // the connection cannot be made
        } else if (state_ == State::Sending && err != QAbstractSocket::RemoteHostClosedError) {
            fail(socket_->errorString(), QStringLiteral("Error #") + QString::number(int(err)), true);
        }
    }, queued);

    state_ = State::Connecting;
    emit statusChanged(QStringLiteral("Connecting.."));
    ticks_ = 0;
    tick_.start(timings_.tickMs);
    deadline_.start(timings_.connectMs);
    socket_->connectToHost(host, port);
}

void QuaylinkSender::onTick() {
    ++ticks_;
    if (state_ == State::Connecting) {
        emit progress(qMin(100, ticks_ * timings_.tickMs * 100 / qMax(1, timings_.connectMs)));
        return;
    }
    if (state_ != State::Requesting || replyReceived_) {
        tick_.stop();
        return;
    }
    const int limit = qMax(1, timings_.requestMs / timings_.tickMs);
    emit progress(qMin(100, ticks_ * 100 / limit));
    if (ticks_ < limit) return;
    tick_.stop();
    fail(QStringLiteral("Send file request failed"), QStringLiteral("Unable to send file"), cancelled_);
}

void QuaylinkSender::onReadyRead() {
    if (!socket_) return;
    replies_.append(socket_->readAll());
    while (std::optional<QByteArray> r = replies_.next())
        if (!handleReply(*r)) return;
}

// One reply word; false when the exchange has ended.
bool QuaylinkSender::handleReply(const QByteArray& reply) {
    if (state_ == State::Requesting && !replyReceived_) {
        if (reply.startsWith("OK")) {
            replyReceived_ = true;
            // The rest of that arrival belongs to the reply ("OKAY"), up to
            // a report of the terminal that may already follow it.
            const QByteArray rest = replies_.takePending();
            const qsizetype report = rest.indexOf("DNLD_");
            if (report >= 0) replies_.append(rest.mid(report));
            tick_.stop();
            emit statusChanged(QStringLiteral("Connected"));
            emit transferStarted();
            state_ = State::Sending;
            emit statusChanged(QStringLiteral("Sending.."));
            clock_.start();
            QTimer::singleShot(200, this, [this] {
                if (state_ == State::Sending) sendNextPiece();
            });
            return true;
        }
        if (reply.startsWith("NOSPACE")) {
            replyReceived_ = true;
            fail(QStringLiteral("There is not enough free flash space on the Jq400 series unit"),
                 QStringLiteral("Unable to send file"), false);
            return false;
        }
        if (reply.startsWith("BADARGS")) {
            replyReceived_ = true;
            fail(QStringLiteral("Bad arguments in the command packet"), QStringLiteral("Unable to send file"), false);
            return false;
        }
        // Anything else: the request clock reports the failure when it runs out.
        return true;
    }
    if (state_ != State::Sending && state_ != State::Confirming) return true;
    if (reply.startsWith("DNLD_DONE") || reply.startsWith("DNLD_EXP")) {
        if (state_ == State::Sending) {
            confirmed_ = true;  // counted once every byte is out
            return true;
        }
        // The exchange is over before the message shows: the terminal closing
        // the connection meanwhile is no failure.
        finish(true, true, QStringLiteral("File Successfully Sent!"), platform::vbExclamation,
               QStringLiteral("Send Complete"),
               QStringLiteral(" Successfully sent ") + GetFileName(path_) + QStringLiteral(" to ") + host_);
        return false;
    }
    if (reply.startsWith("DNLD_FAIL")) {
        fail(QStringLiteral("The download failed on the terminal side"), QStringLiteral("File transfer failed"), true);
        return false;
    }
    return true;
}

void QuaylinkSender::onDisconnected() {
    switch (state_) {
    case State::Connecting: onDeadline(); break;
    case State::Requesting:
        // The request clock reports when it runs out.
        if (QTcpSocket* s = socket_.data()) {
            socket_ = nullptr;
            s->disconnect(this);
            s->deleteLater();
        }
        emit statusChanged(QStringLiteral("Disconnected"));
        break;
    case State::Sending:
    case State::Confirming:
        fail(QStringLiteral("Unable to complete file transfer\rThe connection was closed unexpectedly"),
             QStringLiteral("Connection to Jq Lost"), true);
        break;
    case State::Idle: break;
    }
}

void QuaylinkSender::sendNextPiece() {
    if (!socket_ || state_ != State::Sending) return;
    const QByteArray piece = file_.read(timings_.pieceSize);
    if (piece.isEmpty()) {
        file_.close();
        if (bytesSent_ != fileLength_) {
            fail(QStringLiteral("Unable to read the file to send: ") + path_, QStringLiteral("Unable to send"), true);
            return;
        }
        // Every byte is out: wait for the terminal's report.
        clock_.stop();
        state_ = State::Confirming;
        emit statusChanged(QStringLiteral("Installing.."));
        deadline_.start(timings_.resultMs);
        if (confirmed_) handleReply("DNLD_DONE");  // the report came with the last piece
        return;
    }
    pendingWrite_ = piece.size();
    pieces_ << int(piece.size());
    deadline_.start(timings_.pieceMs);
    if (socket_->write(piece) != piece.size()) {
        fail(socket_->errorString(), QStringLiteral("Error #") + QString::number(int(socket_->error())), true);
    }
}

void QuaylinkSender::onBytesWritten(qint64 n) {
    if (state_ != State::Sending || pendingWrite_ <= 0) return;
    pendingWrite_ -= n;
    if (pendingWrite_ > 0) return;
    deadline_.stop();
    bytesSent_ += pieces_.last();
    emit progress(fileLength_ > 0 ? int(bytesSent_ * 100 / fileLength_) : 100);
    QTimer::singleShot(1, this, &QuaylinkSender::sendNextPiece);
}

void QuaylinkSender::onDeadline() {
    switch (state_) {
    case State::Connecting:
        if (cancelled_) finish(false, true);
        else
            finish(false, false, QStringLiteral("Unable to connect to remote server"), platform::vbCritical,
                   QStringLiteral("Connection Error"), QStringLiteral(" Unable to connect to ") + host_);
        break;
    case State::Sending:
        fail(QStringLiteral("Send Request Timed Out\rConnection to Unit Lost"), QStringLiteral("Unable to send"),
             true);
        break;
    case State::Confirming:
        fail(QStringLiteral("The terminal did not confirm the download"), QStringLiteral("Unable to send file"),
             true);
        break;
    default: break;
    }
}

void QuaylinkSender::cancel() {
    cancelled_ = true;
    if (state_ == State::Idle) return;
    if (socket_ && socket_->state() != QAbstractSocket::UnconnectedState)
        emit logLine(QStringLiteral(" Aborted sending ") + name_ + QStringLiteral(" to ") + host_);
    finish(false, true);
}

void QuaylinkSender::fail(const QString& text, const QString& title, bool closeDialog) {
    if (cancelled_) finish(false, closeDialog);
    else finish(false, closeDialog, text, platform::vbCritical, title);
}

void QuaylinkSender::finish(bool success, bool closeDialog, const QString& text, int flags, const QString& title,
                            const QString& log) {
    // Everything of this exchange ends first; the message box after it lets
    // events run, and nothing of the exchange may act on them any more.
    deadline_.stop();
    tick_.stop();
    clock_.stop();
    if (file_.isOpen()) file_.close();
    if (QTcpSocket* s = socket_.data()) {
        socket_ = nullptr;
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
    state_ = State::Idle;
    const int run = ++runs_;
    if (!text.isEmpty()) {
        QPointer<QuaylinkSender> self(this);
        platform::MsgBox(text, flags, title);
        // Gone, or a new exchange started while the box was up: nothing more
        // of this one is reported.
        if (!self || runs_ != run) return;
    }
    if (!log.isEmpty()) emit logLine(log);
    emit statusChanged(QStringLiteral("Disconnected"));
    emit progress(0);
    emit finished(success, closeDialog);
}

} // namespace crateon
