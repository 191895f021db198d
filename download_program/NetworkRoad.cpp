// The network road: the quaylinkd client, and the Screen Runner road over TCP.
#include "download_program/MainModel.h"
#include "download_program/modShared.h"

#include "download_program/modLog.h"
#include "platform/ExactNames.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

using platform::vbCritical;
using platform::vbExclamation;
using platform::vbQuestion;
using platform::vbYes;
using platform::vbYesNo;

namespace fieldcast {
namespace {

// Breaks lines in the box texts below; commands such as "VER:" and "ASP:" go out without it.
const QString kCRLF = QStringLiteral("\r\n");

// Surrounding blanks are trimmed, and toInt's ok flag turns away empty text, letters and values
// too large for an int. Both bounds are inclusive: for 1 to 65535, " 80 " passes while "", "80x"
// and "65536" fail.
bool isWholeNumber(const QString& text, int min, int max) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= min && v <= max;
}

} // namespace

// A socket still looking up a host, connecting or closing counts as not connected. Code that must
// tell those states apart, such as connectHost, asks the socket's state itself.
bool MainModel::tcpConnected() const { return tcpClient_->state() == QAbstractSocket::ConnectedState; }

// Takes the place of MsgBox on this road, so that an automatic send doesn't stop at a box nobody
// will answer. Callers get a button value either way and need not know which case they are in.
int MainModel::roadBox(const QString& text, int flags, const QString& title) {
    if (!lastSendAutomatic_) return platform::MsgBox(text, flags, title);
    // The automatic download runs without input: its outcome goes to the
    // row and the device log, the box's text to the log; a question takes
    // the answer the command line takes.
    writeLog(title + QStringLiteral(": ") + QString(text).replace(kCR, QStringLiteral(" ")));
    // The low four bits choose the buttons and the icon lies above them, so vbYesNo | vbQuestion
    // still compares equal to vbYesNo and is answered yes; a plain vbCritical box gets vbOK.
    return (flags & 0xF) == platform::vbYesNo ? vbYes : platform::vbOK;
}

// --- time-outs and pauses ------------------------------------------------------

void MainModel::startTimeout(double limitMs, bool showProgress) {
    // The flag is cleared with each start, so a time-out left over from an earlier wait can't end
    // the next one at once. A caller that needs the old outcome must read st.gotTimeout before it
    // starts another wait.
    tmrTimeout_.stop();
    st.gotTimeout = false;
    timeoutLimit_ = limitMs;
    showProgress_ = showProgress;
    timeoutClock_.start();
    tmrTimeout_.start();
}

// Leaves st.gotTimeout as it is, so a caller can stop the clock first and ask afterwards whether
// the time had run out.
void MainModel::stopTimeout() { tmrTimeout_.stop(); }

// The timer is just the tick; the limit is judged against timeoutClock_. A tick that comes late
// can end a wait late, but not early.
void MainModel::tmrTimeout_Timer() {
    const double elapsed = static_cast<double>(timeoutClock_.elapsed());
    if (elapsed >= timeoutLimit_) {
        if (showProgress_) ui.ProgBar = 100;
        tmrTimeout_.stop();
        st.gotTimeout = true;
        writeLog(QStringLiteral("Got timeout"));
        // The flag is set before this call, so the waiting loop finds it when it tests its
        // condition again.
        wake();
    } else if (showProgress_ && timeoutLimit_ > 0) {
        // The elapsed time is a double, so the division keeps its fraction: 1250 ms of a 5000 ms
        // limit sets the bar to 25.
        ui.ProgBar = static_cast<int>(elapsed / timeoutLimit_ * 100);
    }
    emit changed();
}

// Events keep running during the pause, which is how its timer can fire. Replies, a cancel or a
// close may therefore change st before this returns, and callers must not rely on state they read
// before the call. Zero or less just lets waiting events run once.
void MainModel::delayMs(int ms) {
    if (ms <= 0) {
        letEventsRun();
        return;
    }
    // The pause is measured, not left to a coarse timer that may fire a few
    // per cent early: it ends once more than `ms` have passed.
    QElapsedTimer clock;
    clock.start();
    QTimer t;
    t.setSingleShot(true);
    t.setTimerType(Qt::PreciseTimer);
    connect(&t, &QTimer::timeout, this, [this] { wake(); });
    t.start(ms + 1);
    waitUntil([&] {
        // Something else may wake the loop early, and the single-shot timer may have fired with
        // time still left. For ms = 200, a look at 199 finds left = 1 and starts the timer again
        // for 2 ms; the pause ends when elapsed reaches 201 and left is -1.
        const qint64 left = ms - clock.elapsed();
        if (left < 0) return true;
        if (!t.isActive()) t.start(static_cast<int>(left) + 1);
        return false;
    });
}

// --- sending -------------------------------------------------------------------------

bool MainModel::sendCommand(const QByteArray& text, bool quiet) {
    // The debug trace gets the text in both cases; quiet keeps it out of the log alone, which the
    // block frames and the ACK and NAK answers use.
    doDebug(text, false);
    if (!quiet) writeLog(QStringLiteral("Sending command: ") + showControlChars(text));
    return sendDataBytes(text);
}

// Returns once the bytes have been passed on or the wait for that has ended; true says nothing
// about their arrival at the terminal. False means no connection, a time-out or a cancel. The
// first two have been reported through connectionLost by then, while a cancel is left for the
// caller to clean up.
bool MainModel::sendDataBytes(const QByteArray& bytes) {
    st.sendComplete = false;
    if (!tcpConnected()) {
        connectionLost(QStringLiteral("The connection was closed unexpectedly"));
        return false;
    }
    st.gotTimeout = false;
    // Hand the bytes to the system at once; what it cannot take now goes
    // through the socket's buffer and is waited for.
    qsizetype handed = 0;
    // Writing straight to the descriptor is right only while the socket's own buffer is empty.
    // Otherwise these bytes would overtake the ones still queued there and the terminal would get
    // them out of order.
    if (tcpClient_->bytesToWrite() == 0) {
        // MSG_DONTWAIT makes the call return instead of blocking the event loop, and MSG_NOSIGNAL
        // turns a broken connection into an error result instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(static_cast<int>(tcpClient_->socketDescriptor()), bytes.constData(),
                                 static_cast<size_t>(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        // An error gives -1 and leaves handed at 0, so the whole buffer takes the socket's way
        // below. If the system takes 1000 of 4096 bytes, the remaining 3096 are written from
        // offset 1000.
        if (n > 0) handed = n;
    }
    if (handed == bytes.size()) {
        st.sendComplete = true;
    } else {
        tcpClient_->write(bytes.constData() + handed, bytes.size() - handed);
        tcpClient_->flush();
        // flush() may have emptied the buffer already, in which case there is nothing to wait for.
        if (tcpClient_->bytesToWrite() == 0) st.sendComplete = true;
    }
    if (!st.sendComplete) {
        tmrNetSendTimeout_.start();
        waitUntil([this] {
            return tcpClient_->state() == QAbstractSocket::UnconnectedState || st.cancelled || st.sendComplete ||
                   st.gotTimeout;
        });
        tmrNetSendTimeout_.stop();
    }
    if (!st.gotTimeout) return !st.cancelled;
    connectionLost(QStringLiteral("Send request timed out"));
    return false;
}

// Ends the send after a lost connection. A cancel that is already under way suppresses the box,
// because the user knows why the transfer stopped or another report has been made.
void MainModel::connectionLost(const QString& reason) {
    if (st.silent) doExitProcess(kExitTimeout);
    if (!st.cancelled)
        roadBox(QStringLiteral("Unable to complete file transfer") + kCR + reason, vbCritical,
                QStringLiteral("Connection to Jq Lost"));
    // The reset comes first, so that the status text, the state and the result code set after it
    // are what remains. With kFailed, both dispatchers drop whatever still arrives.
    resetAll(true);
    status(QStringLiteral("Download FAILED"));
    st.loaderState = kFailed;
    downloadResultCode = kResultFailed;
}

// --- connection -------------------------------------------------------------------------

bool MainModel::connectHost() {
    // Waiting events run first, so a close that has already happened shows in the state tested
    // next.
    letEventsRun();
    // An open connection is reused, which lets commandExchange call this before each command
    // without caring whether the last step closed it.
    if (tcpClient_->state() != QAbstractSocket::UnconnectedState) return true;
    ui.cmdSendEnabled = false;
    status(QStringLiteral("Connecting.."));
    ui.cmdExitNCaption = QStringLiteral("Cancel");
    ui.frameSFLNEnabled = false;
    st.replyReceived = false;
    const QString address = isValidIP(ui.comboIP);
    const quint16 port = static_cast<quint16>((srRoad_ ? ui.txtSFLPort : ui.txtPort).trimmed().toUInt());
    // Bytes or a running quiet timer left from an earlier connection would otherwise be taken for
    // the start of the first reply on this one.
    quaylinkReader_.clear();
    srReader_.clear();
    quietTimer_.stop();
    tcpClient_->connectToHost(address, port);
    // In this state both dispatchers ignore what arrives; the next command sets a state of its
    // own, which says how to read the answer.
    st.loaderState = kConnecting;
    // The limit is st.timeout, which cmdSend_Click sets to 5000 ms. The progress bar serves as a
    // clock while connecting.
    startTimeout(st.timeout, true);
    waitUntil([this] {
        // The wait ends as soon as lookup and connecting are over, whichever way they went, so a
        // refused connection is reported at once and not after the full limit.
        const auto s = tcpClient_->state();
        return (s != QAbstractSocket::ConnectingState && s != QAbstractSocket::HostLookupState) || st.cancelled ||
               st.gotTimeout;
    });
    stopTimeout();
    letEventsRun();
    if (tcpConnected() && !st.cancelled && !st.gotTimeout) {
        writeLog(QStringLiteral("Connected to ") + address);
        status(QStringLiteral("Connected"));
        delayMs(200);
        return true;
    }
    if (st.silent) doExitProcess(kExitTimeout);
    if (!st.cancelled) {
        QString reason, box;
        const auto s = tcpClient_->state();
        // A socket that is still trying has simply run out of time. In other states it has given
        // up, and error() says why. The refusal must be tested before the general branch, which it
        // would also satisfy.
        if (s == QAbstractSocket::ConnectingState || s == QAbstractSocket::HostLookupState) {
            reason = QStringLiteral(" (timeout occurred)");
            box = QStringLiteral("Timeout occurred trying to connect to remote server.");
        } else if (tcpClient_->error() == QAbstractSocket::ConnectionRefusedError) {
            reason = QStringLiteral(" (connection rejected)");
            box = QStringLiteral("Unable to connect to remote server.") + kCR +
                  QStringLiteral("The connection attempt has been rejected.");
        } else if (tcpClient_->error() != QAbstractSocket::UnknownSocketError) {
            reason = QStringLiteral(" (host not ready)");
            box = QStringLiteral("Unable to connect to remote server.") + kCR +
                  QStringLiteral("Verify Network Download is enabled on the device.");
        } else {
            reason = QStringLiteral(" (host unavailable)");
            box = QStringLiteral("Unable to connect to remote server.");
        }
        writeLog(QStringLiteral("ERROR connecting to ") + address + reason);
        roadBox(box, vbCritical, QStringLiteral("Connection Error"));
    }
    // The failure has been reported and the model reset by the time false is returned, so callers
    // just leave. Clearing the cancel flag keeps it from ending the next send.
    resetAll(true);
    st.cancelled = false;
    downloadResultCode = kResultFailed;
    return false;
}


// --- the send ----------------------------------------------------------------------------

bool MainModel::commandExchange(int state, const QString& statusText, const QByteArray& bytes, double limitMs) {
    // The pattern for one command: connect if needed, send, then wait until a dispatcher sets
    // replyReceived. False tells the caller to stop. True says merely that the wait is over: a
    // time-out and a close by the terminal give true as well, so callers check st.gotTimeout, the
    // state or the connection where it matters.
    if (!connectHost()) return false;
    // Flag and state must be set before the bytes go out. Events can run while sendCommand waits,
    // and a quick reply handled there needs the right state to be understood and must not have its
    // flag wiped afterwards.
    st.replyReceived = false;
    st.loaderState = state;
    status(statusText);
    if (!sendCommand(bytes, false)) return false;
    startTimeout(limitMs, false);
    waitUntil([this] {
        return tcpClient_->state() == QAbstractSocket::UnconnectedState || st.gotTimeout || st.replyReceived ||
               st.cancelled;
    });
    stopTimeout();
    // Besides the user's cancel, a "no" to the question about unsupported commands in
    // dispatchQuaylink ends here, because it sets the same flag.
    if (st.cancelled) {
        resetAll(true);
        st.cancelled = false;
        return false;
    }
    return true;
}

// Runs a send from start to finish: input checks, version, clock, running applications, the
// request, then the block loop. The checks come before the first connection, so bad input causes
// no traffic. In silent mode an exit code takes the place of each box. Steps after the version
// query depend on st.hostVersion, where an empty text means an older quaylinkd.
void MainModel::cmdSend_Click() {
    st.timeout = 5000;
    st.cancelled = false;
    // A version kept from the last device would decide the steps for this one.
    st.hostVersion.clear();
    // The choice is kept in a member because connectHost, onReadyRead and postDownload ask for it
    // later; changing the check box during a send doesn't switch roads halfway.
    srRoad_ = ui.chkSFLN;
    const QString path = ui.txtfilen;
    // A host below 01.02.01 gets a new connection for each command: the old one is closed here,
    // and the next commandExchange opens another through connectHost.
    auto closeIfOldHost = [this] {
        if (versionBelow(st.hostVersion, QStringLiteral("01.02.01")) && tcpConnected())
            closeConnection();
    };
    auto endCancelled = [this] {
        resetAll(true);
        st.cancelled = false;
    };

    // A name that is not valid UTF-8 is never sent by its text: that text
    // names another file (or none).
    if (platform::pathIsNotText(path)) {
        if (st.silent) doExitProcess(kExitBadFile);
        roadBox(fileToSendRefusal(path, QStringLiteral("Please select a valid file to send.")), vbCritical,
                QStringLiteral("Unable to Send"));
        return;
    }
    // isFile() is false for a directory as well as for a missing path, so both are turned away
    // here.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        if (st.silent) doExitProcess(kExitBadFile);
        roadBox(QStringLiteral("The selected file does not exist.") + kCR +
                    QStringLiteral("Please select a valid file to send."),
                vbCritical, QStringLiteral("Unable to Send"));
        return;
    }
    // Without bytes the block loops below would have nothing to send.
    if (info.size() == 0) {
        if (st.silent) doExitProcess(kExitBadFile);
        roadBox(QStringLiteral("The selected file is empty (zero bytes in size).") + kCR +
                    QStringLiteral("Please select a valid file to send."),
                vbCritical, QStringLiteral("Unable to Send"));
        return;
    }
    const QString address = isValidIP(ui.comboIP);
    if (address.isEmpty()) {
        if (st.silent) doExitProcess(kExitBadAddress);
        roadBox(QStringLiteral("Please Enter A Valid Destination IP Address"), vbCritical,
                QStringLiteral("Unable to Send"));
        return;
    }
    // connectHost reads the address from this field again, so writing the checked form back makes
    // sure that the address tested is the one used.
    ui.comboIP = address;
    // Within 1 to 65535 the cast to quint16 in connectHost loses nothing.
    if (!isWholeNumber(srRoad_ ? ui.txtSFLPort : ui.txtPort, 1, 65535)) {
        if (st.silent) doExitProcess(kExitBadArgs);
        roadBox(QStringLiteral("Please Enter A Valid Destination Port"), vbCritical, QStringLiteral("Unable to Send"));
        return;
    }
    // A block must carry data, and its frame must fit the two length bytes.
    if (srRoad_ && !isWholeNumber(ui.comboSFLBlockSizeN, 1, 65518)) {
        if (st.silent) doExitProcess(kExitBadArgs);
        roadBox(QStringLiteral("Please Enter A Valid Block Size"), vbCritical, QStringLiteral("Unable to Send"));
        return;
    }
    // Set when the terminal refuses "ASP:". From then on the pause after killing applications is
    // skipped, further boxes about unsupported commands are held back and, if the host gave no
    // version, downloadSucceeded sends no restart command.
    st.commandsUnsupported = false;

    if (!srRoad_) {
        if (!commandExchange(kVerSent, QStringLiteral("Checking Version.."), "VER:", 2500)) return;
        // Silence is not an error here: the version stays empty and the send goes on as for an
        // older quaylinkd. Closing the connection keeps a late answer from being read as the reply
        // to the next command.
        if (st.gotTimeout) {
            if (tcpConnected()) closeConnection();
        } else {
            closeIfOldHost();
        }
        writeLog(st.hostVersion.isEmpty() ? QStringLiteral("Host is running an older quaylinkd version")
                                          : QStringLiteral("Host quaylinkd version: ") + st.hostVersion);
        // A host without a version gets a partial download. Silent mode switches without asking,
        // and in an automatic send roadBox answers yes, so only an interactive "no" ends the send.
        if (st.hostVersion.isEmpty() && ui.optNetworkFull) {
            if (!st.silent &&
                roadBox(QStringLiteral("The destination device does not support a 'Full' download type.") + kCRLF +
                            QStringLiteral("Continue sending file as a 'Partial' download?"),
                        vbYesNo | vbQuestion, QStringLiteral("Unsupported Commmand")) != vbYes) {
                endCancelled();
                return;
            }
            ui.optNetworkFull = false;
            ui.optNetworkPartial = true;
        }
    } else {
        // This road sends no version query. The high number stands in for an answer: it lies above
        // the limits tested here, such as 01.02.01, and isn't empty, so no step takes the device
        // for an old one.
        st.hostVersion = QStringLiteral("99.99.99");
    }

    // A quaylinkd host below 01.02.00 skips this step. An unanswered command doesn't stop the
    // transfer either; the file is then sent without the clock being confirmed.
    if (ui.chkSetRTC && !versionBelow(st.hostVersion, QStringLiteral("01.02.00"))) {
        const QDateTime now = QDateTime::currentDateTime();
        if (!commandExchange(kRtcSent, QStringLiteral("Setting Time / Date"),
                             srRoad_ ? sr::tcpFrame(sr::xclockMessage(now)) : rtcCommand(now), 5000))
            return;
        closeIfOldHost();
        if (st.replyReceived) writeLog(QStringLiteral("Date & Time set"));
    }

    if (!srRoad_ && ui.chkKillApps) {
        if (!commandExchange(kAspSent, QStringLiteral("Killing Apps.."), "ASP:", 10000)) return;
        closeIfOldHost();
        // After a refusal nothing was stopped on the device, so there is nothing to wait for.
        if (!st.commandsUnsupported) delayMs(4000);
        writeLog(QStringLiteral("Killed running applications on host device"));
    }

    if (!connectHost()) return;
    QByteArray request;
    if (!srRoad_) {
        DldRequest r;
        r.name = GetFileName(path);
        r.size = info.size();
        r.mode = ui.permissionMode();
        r.owner = ui.owner();
        // Without a version the type keeps the default from DldRequest; 'P' or 'F' is sent just to
        // hosts that reported one.
        if (!st.hostVersion.isEmpty()) r.type = ui.optNetworkPartial ? 'P' : 'F';
        request = buildDldPacket(r);
    } else {
        if (!commandExchange(kXsetvarSent, QStringLiteral("Configuring device.."),
                             sr::tcpFrame(sr::xsetvarSfl(ui.chkSFLXDATN, ui.chkSFLStreamN)), 5000))
            return;
        // Outside silent mode this time-out is reported and the send goes on: the file request
        // below gets its own chance.
        if (st.gotTimeout) {
            if (st.silent) doExitProcess(kExitTimeout);
            roadBox(QStringLiteral("Timeout during device configuration"), 0, QLatin1String(kProgramTitle));
        }
        request = sr::tcpFrame(sr::sflMessage(GetFileName(path), info.size(), ui.comboSFLBlockSizeN.trimmed()));
    }
    // Reached after connectHost has succeeded, so an address that could not be connected to isn't
    // remembered.
    saveLastIP();

    ui.ProgBar = 0;
    // The dispatchers set this when they have shown a refusal themselves. It keeps the check for a
    // closed connection below from reporting the same failure a second time.
    requestRefused_ = false;
    if (!commandExchange(kDldSent, QStringLiteral("Initializing transfer.."), request, 5000)) return;
    if (st.gotTimeout) {
        requestTimedOut();
        return;
    }
    if (st.loaderState == kDldSent && !requestRefused_ && !tcpConnected()) {
        // The terminal closed the connection instead of accepting.
        connectionLost(QStringLiteral("The connection was closed unexpectedly"));
        return;
    }
    if (st.loaderState != kTransferring) return;  // the dispatcher has handled the refusal
    // kTransferring is set by a dispatcher when the terminal accepts the request, so no file data
    // goes out before that.
    if (!srRoad_) SendFile(path, kFileBlockSize);
    else SendFileSFL(path, ui.comboSFLBlockSizeN.trimmed().toInt());
}

// Used for an unanswered request and for an unanswered Screen Runner block. Events run while the
// box is open, and the raised cancel flag keeps connectionLost and failDownload from opening a
// second one; it is dropped afterwards so the next send starts clean.
void MainModel::requestTimedOut() {
    if (st.silent) doExitProcess(kExitTimeout);
    st.cancelled = true;  // one report only
    roadBox(QStringLiteral("Unable to complete file transfer") + kCR + QStringLiteral("Send Request Timed Out"),
            vbCritical, QStringLiteral("Connection to Jq Lost"));
    resetAll(true);
    st.cancelled = false;
    downloadResultCode = kResultFailed;
}

// Ends the send when the local file can't be opened or read, with the file's own error text below
// the fixed line. The cancel flag is raised around the box as in requestTimedOut.
void MainModel::sendRuntimeError(const QString& description) {
    if (st.silent) doExitProcess(kExitTransfer);
    st.cancelled = true;
    roadBox(QStringLiteral("Error: Timeout occurred while waiting for response from device") + kCR + description,
            vbCritical, QStringLiteral("Unable to send file"));
    resetAll(true);
    st.cancelled = false;
    downloadResultCode = kResultFailed;
}

// The common start of both block loops. On false the failure has been reported and the caller just
// returns. The file is opened last, with the counters already set.
bool MainModel::beginTransfer(QFile& file, const QString& logLine) {
    // From here on a close by the terminal is read from the connection
    // itself: only a terminal that took every byte may end it.
    connectionEnding_ = {};
    if (tcpConnected()) witness_.watch(tcpClient_->socketDescriptor());
    st.bytesSent = st.prevBytesSent = 0;
    // Both loops measure their progress against this length, and the dispatchers accept a result
    // only when bytesSent equals it.
    st.fileLength = QFileInfo(file.fileName()).size();
    status(QStringLiteral("Sending.."));
    writeLog(logLine);
    letEventsRun();
    delayMs(200);
    tmrTime_.start();
    if (file.open(QIODevice::ReadOnly)) return true;
    sendRuntimeError(file.errorString());
    return false;
}

// sendDataBytes returns false for a cancel and for a lost connection, and st.cancelled tells them
// apart. For a lost connection connectionLost has already shown the box, so just the status and
// result code are set here.
void MainModel::endTransferSendFailed() {
    resetAll(true);
    if (st.cancelled) {
        status(QStringLiteral("Download CANCELLED"));
        downloadResultCode = kResultCancelled;
        st.cancelled = false;
    } else {
        status(QStringLiteral("Download FAILED"));
        downloadResultCode = kResultFailed;
    }
}

// Doesn't wait for the result itself: it sets the state, starts the timer and returns. The outcome
// arrives later through a dispatcher or through installConnectionClosed when the terminal closes
// the connection.
void MainModel::awaitResult() {
    if (st.silent && st.noWait) doExitProcess(kExitComplete);
    // The terminal's result decides; it has ten minutes to give it.
    st.replyReceived = false;
    // With this state a close is no longer simply a failure: onDisconnected hands it to
    // installConnectionClosed, which may count it as success.
    st.loaderState = kInstalling;
    resultTimer_.start();
    writeLog(QStringLiteral("Send complete, installing files..."));
    status(QStringLiteral("Installing Files.."));
    ui.cmdExitNCaption = QStringLiteral("Exit");
    ui.lbletlVisible = ui.lblTimeVisible = false;
    emit changed();
    // The terminal may have closed the connection with the last byte.
    if (!tcpConnected()) installConnectionClosed();
}

// Decides what a close after the last block means. It is called from awaitResult when the close
// came early, and from onDisconnected when it comes during the installation.
void MainModel::installConnectionClosed() {
    // onDisconnected may have released the witness already. Then connectionEnding_ holds its
    // finding and must not be overwritten.
    if (witness_.watching()) connectionEnding_ = witness_.release();
    if (!connectionEnding_.tookEverything()) {
        // The data went no further than the system's buffers: the terminal
        // reset the connection or left bytes unacknowledged.
        const QString how = !connectionEnding_.known     ? QStringLiteral("connection state unknown")
                            : !connectionEnding_.orderly ? QStringLiteral("connection reset")
                                                         : QString::number(connectionEnding_.unacknowledged) +
                                                               QStringLiteral(" bytes not acknowledged");
        // The box gets the plain reason and the log the detail as well: an orderly close with 512
        // bytes outstanding is logged with "512 bytes not acknowledged".
        failDownload(kExitTransfer,
                     QStringLiteral("Unable to complete file transfer") + kCR +
                         QStringLiteral("The terminal ended the connection before it had taken the whole file"),
                     QStringLiteral("Connection to Jq Lost"),
                     QStringLiteral("ERROR: the terminal ended the connection before it had taken the whole file (") +
                         how + QStringLiteral(")"));
        return;
    }
    // A terminal that takes every byte and closes the connection while
    // installing restarts to finish the installation.
    resultTimer_.stop();
    downloadComplete(kExitRebooting, QStringLiteral("Install Complete (Terminal Rebooting)"),
                     QStringLiteral("Install complete (terminal rebooting)"));
    wake();
}

// The common end of a successful download. In silent mode the exit code is the whole report and
// comes before the rest.
void MainModel::downloadComplete(int exitCode, const QString& statusText, const QString& logText) {
    if (st.silent) doExitProcess(exitCode);
    resetAll(true);
    // Set after the reset so that it stays. A result the terminal repeats is then recognised by
    // the dispatchers and dropped, instead of finishing the download twice.
    st.loaderState = kComplete;
    status(statusText);
    writeLog(logText);
    downloadResultCode = kResultComplete;
}

// Sends the file as a plain stream of blocks with no answer between them; the pace comes from
// sendDataBytes, which returns once a block has been taken. Afterwards an old host is finished at
// once and a newer one is left to awaitResult.
void MainModel::SendFile(const QString& fname, int chunkSize) {
    QFile file(fname);
    if (!beginTransfer(file, QStringLiteral("Sending file: ") + GetFileName(fname) +
                                 (ui.optNetworkPartial ? QStringLiteral(" (partial)") : QStringLiteral(" (full)"))))
        return;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    int lastProgress = -1;
    // The file is read ahead in large pieces; each block still goes out on
    // its own, the next one only once the system has taken it.
    QByteArray readAhead;
    qsizetype readPos = 0;
    while (st.bytesSent < st.fileLength && !st.cancelled) {
        if (readPos >= readAhead.size()) {
            // Reading no further than fileLength keeps a file that grows meanwhile from sending
            // extra bytes. A file of 600000 bytes is read in pieces of 262144, 262144 and 75712.
            readAhead = file.read(std::min<qint64>(256 * 1024, st.fileLength - st.bytesSent));
            readPos = 0;
            if (readAhead.isEmpty()) {
                // An empty read can mean an error or the end of the file, and error() separates
                // the two.
                if (file.error() != QFileDevice::NoError) {
                    sendRuntimeError(file.errorString());
                    return;
                }
                break;  // the file ended early
            }
        }
        // The block is the smallest of the chunk size, what is left of the file and what is left
        // in memory. With a chunk size of 100000, a full piece of 262144 goes out as 100000,
        // 100000 and 62144 before the next read.
        const qint64 n = std::min<qint64>({static_cast<qint64>(chunkSize), st.fileLength - st.bytesSent,
                                           static_cast<qint64>(readAhead.size() - readPos)});
        // fromRawData copies nothing, so the block is valid only while readAhead stays unchanged.
        // That holds because readAhead is replaced on a later pass, after sendDataBytes has
        // returned.
        const QByteArray block = QByteArray::fromRawData(readAhead.constData() + readPos, n);
        readPos += n;
        // Building the trace text copies the whole block, which is spared when no trace is
        // attached.
        if (traceAttached())
            doDebug("Len=" + QByteArray::number(n) + ", Data=" + block, false);
        if (!sendDataBytes(block)) {
            endTransferSendFailed();
            return;
        }
        // Counted after the block was passed on. The dispatchers compare this number with the file
        // length before they believe a result.
        st.bytesSent += n;
        // Events run a few hundred times a second, not after every block.
        if (sinceEvents.elapsed() >= 5 || st.bytesSent == st.fileLength) {
            // The loop condition guarantees a length above zero. 150000 of 600000 bytes gives 25,
            // and the display is told only when the whole percentage changes.
            const int progress = static_cast<int>(st.bytesSent * 100 / st.fileLength);
            if (progress != lastProgress) {
                ui.ProgBar = lastProgress = progress;
                emit changed();
            }
            letEventsRun();
            sinceEvents.restart();
        }
    }
    file.close();
    letEventsRun();
    if (st.loaderState != kTransferring) return;  // failed or answered meanwhile
    if (st.bytesSent != st.fileLength) {
        // The file ended early (it shrank while it was sent).
        if (st.silent && !st.cancelled) doExitProcess(kExitTransfer);
        if (ui.chkAuto && !st.cancelled) {
            downloadResultCode = kResultIdle;
            return;
        }
        resetAll(true);
        // A cancel ends the loop with bytes still unsent, so it arrives here like a file that
        // shrank; the flag tells them apart.
        if (st.cancelled) {
            status(QStringLiteral("Download CANCELLED"));
            downloadResultCode = kResultCancelled;
            st.cancelled = false;
        }
        return;
    }
    if (st.hostVersion.isEmpty()) {
        // An old loader sends no result: the connection ends here and the
        // download is complete.
        if (tcpConnected()) closeConnection();
        downloadSucceeded();
        return;
    }
    awaitResult();
}

void MainModel::postDownload() {
    // Sends the restart command in the form of the current road: "RST:" as it stands for
    // quaylinkd, "XRST" inside a frame for Screen Runner. On false the download is not marked
    // complete here.
    auto restart = [this](const QByteArray& command, const QByteArray& srMessage, int state, int exitCode,
                          const QString& statusText, const QString& logText) {
        // A time-out or a closed connection counts as done: the terminal restarts.
        if (!commandExchange(state, QStringLiteral("Installing Files.."), srRoad_ ? sr::tcpFrame(srMessage) : command,
                             10000))
            return;
        downloadComplete(exitCode, statusText, logText);
    };
    // If both boxes are ticked, the reboot wins and no separate command to start the application
    // is sent.
    if (ui.chkReboot) {
        restart("RST:", "XRST", kRstSent, kExitRebooting, QStringLiteral("Download Complete (device rebooting)"),
                QStringLiteral("Download complete (device rebooted)"));
    } else if (ui.chkRunApp) {
        restart("ART:", "XRSTAPP", kArtSent, kExitAppRestarted, QStringLiteral("Download Complete (Running App)"),
                QStringLiteral("Download complete (application started)"));
    } else {
        downloadComplete(kExitComplete, QStringLiteral("Download Complete"), QStringLiteral("Download complete"));
    }
}

// --- replies ------------------------------------------------------------------------------

void MainModel::onReadyRead() {
    // Only collect here: a handler that waits must not run inside the
    // socket's own read notification.
    const QByteArray data = tcpClient_->readAll();
    if (data.isEmpty()) return;
    doDebug(data, true);
    // Each road has its own reader, because one command or frame may arrive in several pieces;
    // dispatchPending takes out what is complete.
    if (srRoad_) srReader_.append(data);
    else quaylinkReader_.append(data);
    // One queued call is enough however many reads come before it runs, since dispatchPending
    // empties the reader in a loop.
    if (!dispatchQueued_) {
        dispatchQueued_ = true;
        QTimer::singleShot(0, this, [this] { guarded([this] { dispatchPending(); }); });
    }
}

void MainModel::dispatchPending() {
    // Cleared before the handlers run. A handler may wait in delayMs or a box, and data arriving
    // meanwhile must be able to queue a new pass.
    dispatchQueued_ = false;
    if (srRoad_) {
        while (auto unit = srReader_.next()) dispatchScreenRunner(*unit);
        return;
    }
    while (auto reply = quaylinkReader_.next()) dispatchQuaylink(*reply);
    // A reply without a terminator (a version text) is taken once the
    // terminal has gone quiet.
    if (quaylinkReader_.hasPending()) quietTimer_.start();
}

// Reports a failure the terminal or the connection caused. st.cancelled stays set afterwards so
// that a block loop still running underneath stops, and kFailed tells that loop the report has
// been made. A second call finds the flag and shows nothing; cmdSend_Click clears it for the next
// send.
void MainModel::failDownload(int exitCode, const QString& box, const QString& title, const QString& logLine) {
    resultTimer_.stop();
    if (st.silent) doExitProcess(exitCode);
    if (!st.cancelled) {
        st.cancelled = true;
        roadBox(box, vbCritical, title);
        resetAll(true);
        status(QStringLiteral("Download FAILED"));
        st.loaderState = kFailed;
        writeLog(logLine);
        downloadResultCode = kResultFailed;
    }
    wake();
}

// Reached when the terminal confirms the file, or straight after the last byte for a host without
// a version. Unless one of the two cases below applies, postDownload decides about a restart.
void MainModel::downloadSucceeded() {
    resultTimer_.stop();
    if (ui.chkAuto) {  // the automatic download restarts nothing
        downloadComplete(kExitComplete, QStringLiteral("Download Complete"), QStringLiteral("Download complete"));
        return;
    }
    // A host that refused "ASP:" is taken to lack the restart commands as well; the question in
    // dispatchQuaylink names all three together. So none is sent and the download ends with a
    // message.
    if (st.hostVersion.isEmpty() && st.commandsUnsupported) {
        if (st.silent) doExitProcess(kExitComplete);
        roadBox(QStringLiteral("File Sucessfully Sent!"), vbExclamation, QStringLiteral("Send Complete"));
        resetAll(true);
        st.loaderState = kComplete;
        writeLog(QStringLiteral("Finished sending file"));
        downloadResultCode = kResultComplete;
        return;
    }
    postDownload();
}

// A reply doesn't say which command it answers: "OK" can belong to a request, a clock setting or a
// restart. The state set by commandExchange gives it its meaning. Replies are matched by their
// beginning, so trailing text does no harm.
void MainModel::dispatchQuaylink(const QByteArray& reply) {
    // A copy, because the branches change st.loaderState while the later tests need the state in
    // which the reply arrived.
    const int state = st.loaderState;
    // Nothing is expected in these two states, so late replies from a failed send are dropped.
    if (state == kConnecting || state == kFailed) return;
    auto unsupported = [this](const QString& what, const QString& needs) {
        if (!st.silent && !st.commandsUnsupported)
            roadBox(what + kCRLF + needs, vbCritical, QStringLiteral("Unsupported Command"));
    };
    switch (state) {
    case kDldSent:
        if (reply.startsWith("OK")) {
            st.replyReceived = true;
            // If the connection has gone by now, the state stays kDldSent and cmdSend_Click
            // reports the close.
            if (tcpConnected()) {
                status(QStringLiteral("Connected"));
                st.loaderState = kTransferring;
                ui.lbletlVisible = ui.lblTimeVisible = true;
            }
        } else if (reply.startsWith("NOSPACE")) {
            st.replyReceived = true;
            requestRefused_ = true;
            if (st.silent) doExitProcess(kExitNoSpace);
            roadBox(QStringLiteral("There is not enough free flash space on the unit"), vbCritical,
                    QStringLiteral("Unable to send file"));
            resetAll(true);
            downloadResultCode = kResultFailed;
        } else if (reply.startsWith("BADARGS")) {
            st.replyReceived = true;
            requestRefused_ = true;
            if (st.silent) doExitProcess(kExitBadArgs);
            roadBox(QStringLiteral("Bad arguments in the command packet.") + kCR +
                        QStringLiteral("Are you trying to overwrite a directory on the device?"),
                    vbCritical, QStringLiteral("Unable to send file"));
            resetAll(true);
            downloadResultCode = kResultFailed;
        }
        break;
    case kVerSent:
        // A refusal means that the host doesn't know the version query, which leads to the same
        // empty version as no answer at all.
        if (reply.startsWith("BADARGS")) st.hostVersion.clear();
        else if (!reply.isEmpty()) st.hostVersion = hostVersionFromReply(reply);
        if (!reply.isEmpty()) st.replyReceived = true;
        break;
    case kTransferring:
    case kInstalling:
    case kComplete:
        if (reply.startsWith("DNLD_DONE") || reply.startsWith("DNLD_EXP")) {
            if (state == kComplete) break;  // answered already
            // A result can't be about this file while part of it is still unsent; accepting it
            // would mark an incomplete download as done.
            if (st.bytesSent != st.fileLength) {
                writeLog(QStringLiteral("Ignored a result before the whole file was sent: ") + QString::fromLatin1(reply));
                break;
            }
            resultTimer_.stop();
            // Must come before the pause, because events run during it. A repeated result then
            // finds kComplete and is dropped, and a close by the terminal isn't judged as an
            // interrupted installation.
            st.loaderState = kComplete;
            delayMs(500);
            if (versionBelow(st.hostVersion, QStringLiteral("01.02.01")) && tcpConnected())
                closeConnection();
            downloadSucceeded();
        } else if (reply.startsWith("DNLD_FAIL")) {
            failDownload(kExitTransfer, QStringLiteral("The download failed on the terminal side: timeout"),
                         QStringLiteral("File transfer failed"), QStringLiteral("ERROR: download timeout on the host"));
        }
        break;
    case kAspSent:
        if (reply.startsWith("OK")) {
            st.replyReceived = true;
        } else if (reply.startsWith("BADARGS")) {
            st.replyReceived = true;
            // Silent mode goes on without asking, and an automatic send gets yes from roadBox. A
            // "no" only raises the flag; commandExchange does the cleaning up when its wait ends.
            if (!st.silent) {
                QString q = QStringLiteral("The following commands are not supported by the connected device:") + kCRLF;
                for (const char* caption : {"Kill Running Apps", "Run App", "Reboot Jq"})
                    q += QStringLiteral("   - ") + QLatin1String(caption) + kCRLF;
                q += QStringLiteral("(Requires JQL00041 SP1 or later)") + kCRLF + kCRLF + QStringLiteral("\t\t      Continue download?");
                if (roadBox(q, vbYesNo | vbQuestion, QStringLiteral("Unsupported Command. Continue?")) != vbYes)
                    st.cancelled = true;
            }
            st.commandsUnsupported = true;
        }
        break;
    case kArtSent:
    case kRstSent:
        if (reply.startsWith("OK")) {
            st.replyReceived = true;
        } else if (reply.startsWith("BADARGS")) {
            // A refusal is still an answer: the wait ends and postDownload completes the download,
            // since the file itself has arrived.
            st.replyReceived = true;
            unsupported(QStringLiteral("Error: '") + (state == kArtSent ? "Run App" : "Reboot Jq") +
                            QStringLiteral("' not supported by the connected device"),
                        QStringLiteral("(Requires JQL00041 SP1 or later)"));
        }
        break;
    case kRtcSent:
        if (reply.startsWith("OK")) {
            st.replyReceived = true;
        } else if (reply.startsWith("BADARGS")) {
            st.replyReceived = true;
            unsupported(QStringLiteral("Error: Set Time/Date not supported by the connected device"),
                        QStringLiteral("(Requires JQL00043 or later)"));
        }
        break;
    default:
        break;
    }
    // The sender sits in a wait and tests its conditions again after this, whichever branch was
    // taken.
    wake();
}

// The Screen Runner counterpart of dispatchQuaylink: the state again gives a unit its meaning.
// Messages come in frames that are answered with an ACK when they are expected, while the
// terminal's own ACK and NAK arrive as units without a message.
void MainModel::dispatchScreenRunner(const sr::Unit& unit) {
    const int state = st.loaderState;
    if (state == kConnecting || state == kFailed) return;
    if (unit.kind == sr::Unit::BadFrame) {  // damaged: ask for it again
        frameSRMsg(QByteArray(1, sr::NAK), true);
        return;
    }
    const QByteArray& m = unit.message;
    const bool frame = unit.kind == sr::Unit::Frame;
    auto ack = [this] { frameSRMsg(QByteArray(1, sr::ACK), true); };
    // The result digit stands at index 4 and the text begins at index 6: in "SFL 0 Disk full" they
    // are "0" and "Disk full".
    auto deviceText = [&m] { return QString::fromLatin1(m.mid(6)); };
    switch (state) {
    case kXsetvarSent:
        if (frame && m.startsWith("XSETVAR")) {
            ack();
            st.replyReceived = true;
        }
        break;
    case kDldSent:
        if (frame && m.startsWith("SFL")) {
            ack();
            if (m.mid(4, 1) == "0") {
                st.replyReceived = true;
                // Tells cmdSend_Click that the refusal has been dealt with, so a close that
                // follows isn't reported again.
                requestRefused_ = true;
                if (st.silent) doExitProcess(kExitTransfer);
                roadBox(QStringLiteral("Error returned by the device application:") + kCR + deviceText(), vbCritical,
                        QStringLiteral("Unable to send file"));
                resetAll(true);
                downloadResultCode = kResultFailed;
            } else if (tcpConnected()) {
                status(QStringLiteral("Connected"));
                st.loaderState = kTransferring;
                ui.lbletlVisible = ui.lblTimeVisible = true;
            }
            st.replyReceived = true;
        }
        break;
    case kTransferring:
    case kInstalling:
    case kComplete:
        // In stream mode a bare ACK or NAK has no effect. Outside it an ACK releases the next
        // block, unless chkSFLXDATN is set: then the sender goes on waiting for the terminal's
        // "XDAT" frame.
        if (unit.kind == sr::Unit::Ack && !ui.chkSFLStreamN) {
            if (!ui.chkSFLXDATN) st.replyReceived = true;
        } else if (unit.kind == sr::Unit::Nak && !ui.chkSFLStreamN) {
            // Both flags together mean a refused block. SendFileSFL relies on the pair: gotTimeout
            // with replyReceived leads to a repeat, gotTimeout alone is a real time-out.
            st.replyReceived = true;
            st.gotTimeout = true;
        } else if (frame && m.startsWith("XDAT") && ui.chkSFLXDATN) {
            ack();
            st.replyReceived = true;
        } else if (frame && m.startsWith("SFL")) {
            // The ACK goes out before the result is judged, so a repeated or premature result is
            // acknowledged too, even though it is then ignored.
            ack();
            if (state == kComplete) break;
            if (m.mid(4, 1) == "1") {
                if (st.bytesSent != st.fileLength) {
                    writeLog(QStringLiteral("Ignored a result before the whole file was sent"));
                    break;
                }
                resultTimer_.stop();
                // Set before the pause for the same reason as on the quaylinkd road: events that
                // run meanwhile must find the download already answered.
                st.loaderState = kComplete;
                delayMs(500);
                downloadSucceeded();
            } else {
                failDownload(kExitTransfer, QStringLiteral("The download failed on the terminal side: ") + deviceText(),
                             QStringLiteral("File transfer failed"), QStringLiteral("ERROR: ") + deviceText());
            }
        }
        break;
    case kArtSent:
    case kRstSent:
        if (unit.kind == sr::Unit::Ack) st.replyReceived = true;
        break;
    case kRtcSent:
        if (frame && m.startsWith("XCLOCK")) {
            ack();
            st.replyReceived = true;
        }
        break;
    default:
        break;
    }
    wake();
}

// Handles a close by either side. What it means depends on the state: a verdict while installing,
// a stop for the block loop while sending, and otherwise an end to whatever wait is running.
void MainModel::onDisconnected() {
    // The socket's own descriptor is closed by now; how the connection ended
    // is read before the witness lets it go.
    if (witness_.watching()) connectionEnding_ = witness_.release();
    // A close of our own carries no result and needs no verdict.
    if (closingOurselves_) return;
    // Whatever came with the close is read first: a result followed at once
    // by the close is still a result.
    onReadyRead();
    // Called directly, without waiting for the queued pass, because the state tested next must
    // already reflect a result that came with the close. The queued pass then finds the reader
    // drained.
    dispatchPending();
    if (st.loaderState == kInstalling) {
        // Judged from the event loop: a failure shows a box, which must not
        // run inside the socket's own close notification.
        QTimer::singleShot(0, this, [this] {
            guarded([this] {
                // Asked again because events ran in between: a result may have settled the
                // download, or a new connection may be open.
                if (st.loaderState == kInstalling && !tcpConnected()) installConnectionClosed();
            });
        });
        return;
    }
    if (st.loaderState == kTransferring) {
        wake();  // the next block finds the connection gone
        return;
    }
    // connectHost sets the caption to "Cancel" while a send is under way, and then the waiting
    // code does its own cleaning up. With "Exit" nobody is waiting, so the reset is done here.
    if (ui.cmdExitNCaption == QLatin1String("Exit")) resetAll(true);
    wake();
}

// --- Screen Runner over TCP ------------------------------------------------------------

bool MainModel::frameSRMsg(const QByteArray& message, bool quiet) { return sendCommand(sr::tcpFrame(message), quiet); }

// Sends the file in numbered blocks and, unless it streams, waits for the terminal's answer before
// the next one. A refused block is repeated from memory, not read again.
void MainModel::SendFileSFL(const QString& fname, int chunkSize) {
    int blockNumber = 0;
    QFile file(fname);
    if (!beginTransfer(file, QStringLiteral("Sending file using SFL: ") + GetFileName(fname))) return;
    while (!file.atEnd() && !st.cancelled) {
        // A delay of zero still lets events run, so a cancel or a reply is noticed between blocks.
        delayMs(st.sflDelayNetwork);
        const QByteArray data = file.read(chunkSize);
        // atEnd() has just said there is more, so an empty read is treated as a file error.
        if (data.isEmpty()) {
            sendRuntimeError(file.errorString());
            return;
        }
        // Counted before the block is sent, unlike in SendFile, because the message must say
        // whether more follows. A file of 2500 bytes in blocks of 1000 gives totals of 1000, 2000
        // and 2500, so the first argument below is true, true, false.
        st.bytesSent += data.size();
        blockNumber = sr::nextBlockNumber(blockNumber);
        const QByteArray message = sr::xdatMessage(st.bytesSent < st.fileLength, data, blockNumber);
        int naks = 0;
        for (;;) {
            // Cleared for each attempt and before the frame goes out, so an old answer can't
            // release this block and a quick one isn't lost.
            st.replyReceived = false;
            if (!frameSRMsg(message, true)) {
                endTransferSendFailed();
                return;
            }
            // The lower bound of 1 keeps the divisor from being zero. After 1000 of 2500 bytes the
            // bar shows 40.
            ui.ProgBar = static_cast<int>(st.bytesSent * 100 / std::max<qint64>(st.fileLength, 1));
            emit changed();
            // Pure streaming goes on without an answer. With chkSFLXDATN set, the loop waits for
            // the "XDAT" frame even in stream mode.
            if (!ui.chkSFLXDATN && ui.chkSFLStreamN) break;
            startTimeout(5000, false);
            waitUntil([this] {
                return tcpClient_->state() == QAbstractSocket::UnconnectedState || st.replyReceived || st.gotTimeout ||
                       st.cancelled;
            });
            stopTimeout();
            if (st.cancelled) {
                // failDownload raises the cancel flag too, but has already reported and reset;
                // kFailed shows this, and the status must not be changed to a cancel.
                if (st.loaderState == kFailed) return;
                resetAll(true);
                status(QStringLiteral("Download CANCELLED"));
                st.cancelled = false;
                downloadResultCode = kResultCancelled;
                return;
            }
            // No time-out means the block was answered or the connection closed. A close shows up
            // at the next send, or in awaitResult after the last block.
            if (!st.gotTimeout) break;
            if (st.replyReceived) {  // NAK: the same block again, a few times
                // Refusals one to five send the block again and the sixth gives up, so a block
                // goes out at most six times.
                if (++naks <= 5) continue;
                if (st.silent) doExitProcess(kExitTransfer);
                roadBox(QStringLiteral("Unable to complete file transfer") + kCR +
                            QStringLiteral("The terminal refused a block repeatedly"),
                        vbCritical, QStringLiteral("Connection to Jq Lost"));
                resetAll(true);
                status(QStringLiteral("Download FAILED"));
                writeLog(QStringLiteral("ERROR: block ") + QString::number(blockNumber) + QStringLiteral(" refused 6 times"));
                downloadResultCode = kResultFailed;
                return;
            }
            requestTimedOut();
            return;
        }
    }
    file.close();
    // A result, a failure or a reset during the last block has already moved the state on; going
    // on to awaitResult would overwrite that outcome.
    if (st.loaderState != kTransferring) return;
    // The loop reads to the end of the file, so a file that grew or shrank after beginTransfer
    // gives a total that differs from the length taken there.
    if (st.bytesSent != st.fileLength) {
        if (st.silent) doExitProcess(kExitTransfer);
        if (ui.chkAuto) downloadResultCode = kResultIdle;
        else resetAll(true);
        return;
    }
    awaitResult();
}

} // namespace fieldcast
