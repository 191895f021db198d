// Screen Runner over a serial line: the single exchange, the block transfer,
// and the serial download's SFL road.
#include "download_program/MainModel.h"
#include "download_program/modShared.h"

#include "download_program/modLog.h"
#include "platform/ExactNames.h"
#include "platform/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

using platform::MsgBox;
using platform::vbCritical;

namespace fieldcast {
namespace {
// The sixth refusal of one block ends the transfer, so a frame is written at most six times: once,
// then five repeats.
constexpr int kMaxNaksPerBlock = 5;
} // namespace

// Opens the port named by st.port as 8N1 without flow control. On failure *error is either a
// keyword, "missing" or "busy", which serialPortError branches on, or a text it shows as it
// stands. Keep the keywords in step in both methods.
bool MainModel::openSerial(QSerialPort* serial, const QString& baud, QString* error) {
    bool ok = false;
    const int rate = baud.trimmed().toInt(&ok);
    if (!ok || rate <= 0) {
        *error = QStringLiteral("Invalid port settings");
        return false;
    }
    const QString device = serialDevicePath(st.port);
    // Looking for the device first lets a wrong port number be told apart from a port that cannot
    // be opened.
    if (!QFileInfo::exists(device)) {
        *error = QStringLiteral("missing");
        return false;
    }
    serial->setPortName(device);
    if (!serial->open(QIODevice::ReadWrite)) {
        *error = serial->error() == QSerialPort::DeviceNotFoundError ? QStringLiteral("missing") : QStringLiteral("busy");
        return false;
    }
    if (!serial->setBaudRate(rate) || !serial->setDataBits(QSerialPort::Data8) ||
        !serial->setParity(QSerialPort::NoParity) || !serial->setStopBits(QSerialPort::OneStop) ||
        !serial->setFlowControl(QSerialPort::NoFlowControl)) {
        // The port is already open here. It must be closed again, or a later attempt to open the
        // same device would fail.
        serial->close();
        *error = QStringLiteral("Invalid port settings");
        return false;
    }
    // Discards bytes left from before, so an old answer is not taken for the reply to the next
    // command.
    serial->clear();
    return true;
}

// Reports a port error and returns true only when the caller should try again. For a block
// transfer the result is false on each path, because that caller does not retry. In a silent run
// doExitProcess is called ahead of any dialog, with a code that depends on the kind of error.
bool MainModel::serialPortError(const QString& error, bool blockTransfer) {
    const QString com = QStringLiteral("COM") + QString::number(st.port);
    if (error == QLatin1String("busy")) {
        if (blockTransfer) writeLog(QStringLiteral("SFL Transfer FAILED: ") + com + QStringLiteral(" already open"));
        if (st.silent) doExitProcess(kExitPort);
        if (portBusyDialog && !blockTransfer) {
            st.retry = false;
            st.retry = portBusyDialog();
            return st.retry;
        }
        if (portBusyDialog) {
            // The dialog still informs the user, but its answer is ignored for a block transfer.
            portBusyDialog();
            return false;
        }
        const int answer = MsgBox(QStringLiteral("Port already open: ") + com, platform::vbRetryCancel | vbCritical,
                                  QLatin1String(kProgramTitle));
        st.retry = !blockTransfer && answer == platform::vbRetry;
        return st.retry;
    }
    if (error == QLatin1String("missing")) {
        if (blockTransfer) writeLog(QStringLiteral("SFL Transfer FAILED: ") + com + QStringLiteral(" does not exist"));
        if (st.silent) doExitProcess(kExitPort);
        MsgBox(QStringLiteral("The selected com port does not exist: ") + com, vbCritical, QLatin1String(kProgramTitle));
        return false;
    }
    if (blockTransfer) writeLog(QStringLiteral("SFL Transfer FAILED: ") + error);
    if (st.silent) doExitProcess(kExitTransfer);
    MsgBox(error, vbCritical, QLatin1String(kProgramTitle));
    return false;
}

void MainModel::writeSerial(QSerialPort* serial, const QByteArray& bytes) {
    serial->write(bytes);
    // write() may only queue the bytes; flush() pushes out as much as the port takes at once,
    // without waiting for the event loop.
    serial->flush();
}

QByteArray MainModel::sendSRCmd_serial(const QByteArray& command, const QString& baud) {
    st.retry = false;
    QByteArray frame;
    frame.append(sr::STX).append(command).append(sr::ETX);
    QString error;
    if (!openSerial(MSComm_, baud, &error)) {
        // A retry starts the whole exchange afresh, including a new attempt to open the port.
        if (serialPortError(error, false)) return sendSRCmd_serial(command, baud);
        return QByteArray();
    }
    // The flags and the buffer are cleared before the frame is written. Clearing them afterwards
    // could wipe out an answer that had already come in.
    st.cancelled = false;
    st.replyReceived = false;
    startTimeout(st.timeout, false);
    st.srReplyBuffer.clear();
    // The check byte is computed over the frame as built so far, so it has to be appended last.
    frame.append(sr::calcLRC(frame));
    doDebug(frame, false);
    writeSerial(MSComm_, frame);
    waitUntil([this] { return st.gotTimeout || st.cancelled || st.replyReceived; });
    if (!st.replyReceived || st.cancelled) {
        stopTimeout();
        // On success the handler has closed the port already; after a timeout or a cancel it is
        // still open and is released here.
        MSComm_->close();
        return QByteArray();
    }
    return st.srReplyBuffer;
}

// Collects the answer to sendSRCmd_serial. Data may arrive in pieces, so st.srReplyBuffer keeps an
// incomplete frame between calls and the loop starts again from its front each time. The exchange
// ends with the port closed and wake() called, after the buffer holds what the sender will return.
void MainModel::MSComm_OnComm() {
    if (!MSComm_->isOpen()) return;
    st.srReplyBuffer.append(MSComm_->readAll());
    QByteArray& buf = st.srReplyBuffer;
    while (!buf.isEmpty()) {
        if (buf[0] == sr::ACK) {
            doDebug(QByteArray(1, sr::ACK), true);
            // In mode 1 the ACK itself is the answer. It stays in the buffer, so sendSRCmd_serial
            // returns something other than empty. In other modes the ACK is dropped and the loop
            // goes on to the frame behind it.
            if (st.srReplyMode == 1) {
                stopTimeout();
                MSComm_->close();
                st.replyReceived = true;
                wake();
                return;
            }
            buf.remove(0, 1);
            continue;
        }
        // Bytes that begin with neither ACK nor STX cannot be aligned to a frame, so the whole
        // buffer is dropped.
        if (buf[0] != sr::STX) {
            buf.clear();
            return;
        }
        const auto frame = sr::takeSerialFrame(buf);
        if (!frame) return;  // the rest of the frame is still on its way
        const sr::Unit unit = sr::classifyFrame(*frame);
        doDebug(*frame, true);
        if (unit.kind != sr::Unit::Frame) {  // damaged: the terminal sends it again
            buf.clear();
            writeSerial(MSComm_, QByteArray(1, sr::NAK));
            doDebug(QByteArray(1, sr::NAK), false);
            return;
        }
        stopTimeout();
        // From here the buffer holds the bare message, without its framing; this is what
        // sendSRCmd_serial returns.
        buf = unit.message;
        writeSerial(MSComm_, QByteArray(1, sr::ACK));
        // Gives the ACK up to 100 ms to leave before the port is closed.
        MSComm_->waitForBytesWritten(100);
        MSComm_->close();
        doDebug(QByteArray(1, sr::ACK), false);
        st.replyReceived = true;
        wake();
        return;
    }
}

// The block transfer could not start: the error is reported and the window
// returns to idle.
void MainModel::failBlockTransfer(const QString& error) {
    serialPortError(error, true);
    resetAll(true);
    status(QStringLiteral("Download FAILED"));
}

// Sends the file in blocks, then waits for the terminal's final result. MSCommSFL_OnComm answers
// through flags: replyReceived alone means the block was accepted, replyReceived with gotTimeout
// means it was refused, gotTimeout alone is a real timeout, and sflComplete means the terminal
// reported success. MSCommSFL_ opens the same device as MSComm_, so the latter must be closed
// before this call.
void MainModel::SendFileSFL_serial(const QString& fname, int chunkSize) {
    QString error;
    if (!openSerial(MSCommSFL_, st.baud, &error)) {
        failBlockTransfer(error);
        return;
    }
    st.sflComplete = false;
    st.bytesSent = st.prevBytesSent = 0;
    st.fileLength = QFileInfo(fname).size();
    int blockNumber = 0;
    status(QStringLiteral("Sending.."));
    writeLog(QStringLiteral("Sending file (SFL): ") + GetFileName(fname));
    letEventsRun();
    delayMs(200);
    ui.lblTime.clear();
    ui.lbletlVisible = ui.lblTimeVisible = true;
    tmrTime_.start();
    QFile file(fname);
    if (!file.open(QIODevice::ReadOnly)) {
        failBlockTransfer(file.errorString());
        return;
    }
    while (!file.atEnd() && !st.cancelled) {
        delayMs(st.sflDelaySerial);
        const QByteArray data = file.read(chunkSize);
        if (data.isEmpty()) break;
        // Counted once per block, outside the resend loop, so repeats do not inflate it. The sum
        // also tells xdatMessage whether more follows: with 2500 bytes in chunks of 1024 it is
        // 1024, 2048 and 2500, and the comparison is false only for the last block.
        st.bytesSent += data.size();
        blockNumber = sr::nextBlockNumber(blockNumber);
        // Built once per block, so a resend carries the same data and the same block number.
        const QByteArray frame = sr::serialFrame(sr::xdatMessage(st.bytesSent < st.fileLength, data, blockNumber));
        int naks = 0;
        for (;;) {
            // Cleared before the write, so that the answer to this frame cannot be lost and an
            // earlier one cannot be mistaken for it.
            st.replyReceived = false;
            st.srReplyBuffer.clear();
            doDebug(frame.left(15) + "<data>", false);
            writeSerial(MSCommSFL_, frame);
            // A percentage: 1024 of 2500 bytes gives 40. The lower limit of 1 keeps the division
            // defined for a length of zero.
            ui.ProgBar = static_cast<int>(st.bytesSent * 100 / std::max<qint64>(st.fileLength, 1));
            emit changed();
            // When streaming without XDAT replies there is no answer per block, so the next block
            // follows at once.
            if (!ui.chkSFLXDATS && ui.chkSFLStreamS) break;
            startTimeout(st.timeout, false);
            waitUntil([this] { return st.replyReceived || st.gotTimeout || st.cancelled; });
            stopTimeout();
            if (st.cancelled) {
                file.close();
                resetAll(false);
                // A cancel that comes with a reply is the handler's sign for a failure it has
                // already reported; only a cancel without one is announced here.
                if (!st.replyReceived) {
                    status(QStringLiteral("Download CANCELLED"));
                    writeLog(QStringLiteral("Download CANCELLED"));
                }
                st.cancelled = false;
                return;
            }
            if (!st.gotTimeout) break;
            if (st.replyReceived) {  // NAK: the same frame again, a few times
                if (++naks <= kMaxNaksPerBlock) continue;
                file.close();
                writeLog(QStringLiteral("ERROR: block ") + QString::number(blockNumber) + QStringLiteral(" refused 6 times"));
                if (st.silent) doExitProcess(kExitTransfer);
                MsgBox(QStringLiteral("Unable to complete file transfer") + kCR +
                           QStringLiteral("The terminal refused a block repeatedly"),
                       vbCritical, QStringLiteral("Transfer Failed"));
                resetAll(true);
                status(QStringLiteral("Download FAILED"));
                return;
            }
            // No reply came with the timeout, so the terminal stayed silent; unlike a refusal,
            // this ends the transfer without a resend.
            file.close();
            if (st.silent) doExitProcess(kExitTimeout);
            MsgBox(QStringLiteral("Unable to complete file transfer") + kCR + QStringLiteral("Send Request Timed Out"),
                   vbCritical, QStringLiteral("Transfer Failed"));
            resetAll(true);
            st.cancelled = false;
            status(QStringLiteral("Timeout during file transfer"));
            return;
        }
    }
    file.close();
    letEventsRun();
    // The final result can arrive while blocks are still going out or during letEventsRun(); then
    // there is nothing left to wait for.
    if (st.sflComplete) {
        ui.lbletlVisible = ui.lblTimeVisible = false;
        resetAll(false);
        return;
    }
    // A count that differs from the file length here means the loop ended early, through a cancel
    // or a read that returned nothing.
    if (st.bytesSent != st.fileLength) {
        if (st.cancelled) {
            resetAll(true);
            status(QStringLiteral("Download CANCELLED"));
            writeLog(QStringLiteral("Download CANCELLED"));
            st.cancelled = false;
        } else {
            if (st.silent) doExitProcess(kExitTransfer);
            resetAll(true);
        }
        return;
    }
    writeLog(QStringLiteral("Send complete, installing files..."));
    status(QStringLiteral("Installing Files.."));
    ui.lbletlVisible = ui.lblTimeVisible = false;
    // Installation gets its own fixed limit instead of st.timeout, which applies to single
    // answers.
    startTimeout(240000, false);
    waitUntil([this] { return st.sflComplete || st.gotTimeout || st.cancelled; });
    stopTimeout();
    if (st.cancelled && st.replyReceived && !st.sflComplete) {  // the terminal reported failure
        st.cancelled = false;
        return;
    }
    if (st.cancelled) {
        resetAll(true);
        st.cancelled = false;
        status(QStringLiteral("Download Completed"));
        writeLog(QStringLiteral("Download Completed, but user cancelled while waiting for response"));
        return;
    }
    if (st.sflComplete) {
        resetAll(false);
        return;
    }
    if (st.silent) doExitProcess(kExitTimeout);
    MsgBox(QStringLiteral("Timeout waiting for response"), vbCritical, QStringLiteral("Timeout Error"));
    resetAll(true);
    status(QStringLiteral("Timeout waiting for response"));
    writeLog(QStringLiteral("ERROR: Timeout waiting for response"));
}

// Handles what the terminal sends during the block transfer and passes it to SendFileSFL_serial
// through flags and wake(). Which answer completes a block depends on the options: the ACK byte
// normally, or an XDAT message when chkSFLXDATS is set. An SFL message carries the final result.
// Unlike MSComm_OnComm, it leaves the port open after an answer, because more blocks may follow.
void MainModel::MSCommSFL_OnComm() {
    if (!MSCommSFL_->isOpen()) return;
    st.srReplyBuffer.append(MSCommSFL_->readAll());
    QByteArray& buf = st.srReplyBuffer;
    while (!buf.isEmpty()) {
        if (!ui.chkSFLStreamS && buf[0] == sr::ACK) {
            doDebug(QByteArray(1, sr::ACK), true);
            // With XDAT replies switched on, the ACK only confirms receipt; the block counts as
            // answered when the XDAT message arrives.
            if (!ui.chkSFLXDATS) st.replyReceived = true;
            buf.remove(0, 1);
            wake();
            continue;
        }
        if (!ui.chkSFLStreamS && buf[0] == sr::NAK) {
            doDebug(QByteArray(1, sr::NAK), true);
            buf.clear();
            st.replyReceived = true;
            // Set together with replyReceived, this marks a refused block rather than a timeout,
            // and the sender repeats the frame.
            st.gotTimeout = true;
            wake();
            return;
        }
        const qsizetype stx = buf.indexOf(sr::STX);
        if (stx < 0) return;
        // Drops whatever precedes the frame. While streaming, this is also how ACK and NAK bytes
        // in front of a frame are passed over.
        buf.remove(0, stx);
        const auto frame = sr::takeSerialFrame(buf);
        if (!frame) return;
        doDebug(*frame, true);
        const sr::Unit unit = sr::classifyFrame(*frame);
        if (unit.kind != sr::Unit::Frame) {  // damaged: ask for it again
            writeSerial(MSCommSFL_, QByteArray(1, sr::NAK));
            doDebug(QByteArray(1, sr::NAK), false);
            continue;
        }
        const QByteArray& m = unit.message;
        if (ui.chkSFLXDATS && m.startsWith("XDAT")) {
            writeSerial(MSCommSFL_, QByteArray(1, sr::ACK));
            doDebug(QByteArray(1, sr::ACK), false);
            st.replyReceived = true;
            wake();
            continue;
        }
        if (!m.startsWith("SFL")) continue;  // nothing to act upon
        writeLog(QStringLiteral("Received response: ") + showControlChars(*frame));
        writeSerial(MSCommSFL_, QByteArray(1, sr::ACK));
        doDebug(QByteArray(1, sr::ACK), false);
        const int fs = m.indexOf(sr::FS);
        // The result is the single character after the first FS: "SFL" FS "1" gives "1". A message
        // without an FS gives an empty result and is handled as a failure.
        const QByteArray result = fs < 0 ? QByteArray() : m.mid(fs + 1, 1);
        if (result == "1") {
            auto restart = [this](const QByteArray& message) {
                const QByteArray f = sr::serialFrame(message);
                writeLog(QStringLiteral("Sending message: ") + showControlChars(f.left(f.size() - 1)));
                doDebug(f, false);
                writeSerial(MSCommSFL_, f);
                // Lets the message leave the port first, since a silent run calls doExitProcess
                // soon afterwards.
                MSCommSFL_->waitForBytesWritten(200);
            };
            int code = kExitComplete;
            QString text = QStringLiteral("Download Complete");
            // A device that is already rebooting gets no restart message, whatever is ticked.
            // Otherwise restarting the application takes precedence over restarting the device.
            if (m.contains("DEVICE REBOOTING")) {
                code = kExitRebooting;
                text = QStringLiteral("Download Complete (device rebooting)");
            } else if (ui.checkSerialRestartApp) {
                restart("XRSTAPP");
                code = kExitAppRestarted;
                text = QStringLiteral("Download Complete (restarting application)");
            } else if (ui.checkSerialRestartDevice) {
                restart("XRST");
                code = kExitRebooting;
                text = QStringLiteral("Download Complete (restarting device)");
            }
            st.sflComplete = true;
            status(text);
            writeLog(text);
            wake();
            if (st.silent) doExitProcess(code);
            return;
        }
        // The terminal reports failure.
        const int fs2 = fs < 0 ? -1 : m.indexOf(sr::FS, fs + 1);
        // The text follows the second FS: in "SFL" FS "0" FS "No space" the separators are at 3
        // and 5, so it starts at 6. With fewer than two separators it is empty.
        const QString text = fs2 < 0 ? QString() : QString::fromLatin1(m.mid(fs2 + 1));
        if (st.silent) doExitProcess(kExitTransfer);
        // If a cancel is already under way, the failure is not reported on top of it; the sender
        // is only woken.
        if (!st.cancelled) {
            MsgBox(QStringLiteral("The download failed on the terminal side: ") + text, vbCritical,
                   QStringLiteral("File Transfer Failed"));
            resetAll(true);
            status(QStringLiteral("Download FAILED"));
            writeLog(QStringLiteral("Download FAILED: ") + text);
            // Both flags go up together, which stops the block loop and tells its wait that the
            // failure has been shown already.
            st.cancelled = true;
            st.replyReceived = true;
        }
        wake();
        return;
    }
}

void MainModel::cmdDownload_Click() {
    st.retry = false;
    // Reset here and not in serialPress(), so a restart that enters there keeps its count.
    st.toolRetryCount = 0;
    st.cancelled = false;
    st.gotTimeout = false;
    serialPress();
}

// The press from its file check on; the restart after the tool's code 10
// comes back here.
void MainModel::serialPress() {
    const QString path = ui.txtfile;
    if (!isFileToSend(path)) {
        writeLog(QStringLiteral("ERROR: Bad file selected: ") + path);
        if (st.silent) doExitProcess(kExitBadFile);
        MsgBox(fileToSendRefusal(path, QStringLiteral("Please Select A Valid File to Send")), vbCritical,
               QStringLiteral("Unable to Send"));
        return;
    }
    // The port is tried before anything is sent.
    QString error;
    // Only a probe: a bad port shows up before the controls are disabled. A retry goes back to the
    // beginning of the press and so checks the file again as well.
    if (!openSerial(MSComm_, st.baud, &error)) {
        if (serialPortError(error, false)) cmdDownload_Click();
        return;
    }
    // Must be closed again, because sendSRCmd_serial opens the same device itself.
    MSComm_->close();
    letEventsRun();

    // From here on the window is busy, so the failure paths below call resetAll() before they
    // return.
    ui.cmdDownloadEnabled = ui.checkSendXDLDEnabled = ui.chkSFLSEnabled = false;
    ui.frame1Enabled = ui.frame2Enabled = ui.frameSFLSOptionsEnabled = ui.cmdfileEnabled = false;
    ui.cmdExitCaption = QStringLiteral("Cancel");
    ui.cmdBrowseEnabled = ui.lblTalvorenEnabled = ui.cmdSendEnabled = false;
    emit changed();

    // The tool road wins when both options are ticked; SFL runs only with chkSFLS set and
    // checkSendXDLD clear.
    if (ui.checkSendXDLD || !ui.chkSFLS) {
        const QFileInfo info(path);
        serialToolRoad(info.absolutePath(), info.fileName());
        return;
    }

    // SFL road.
    bool ok = false;
    const int blockSize = ui.comboSFLBlockSizeS.trimmed().toInt(&ok);
    // Blank or non-numeric text fails the conversion; 1 and 32767 are the accepted limits.
    if (!ok || blockSize < 1 || blockSize > 32767) {
        if (st.silent) doExitProcess(kExitBadArgs);
        MsgBox(QStringLiteral("Please Enter A Valid Block Size"), vbCritical, QStringLiteral("Unable to Send"));
        resetAll(true);
        return;
    }
    // Replaced in st itself, so the waits for single blocks in SendFileSFL_serial use the same
    // value.
    if (st.timeout == 0) st.timeout = 5000;
    // Runs one command and its reply, and returns true only when there is a reply to look at. The
    // order of the checks matters: a cancel, a port failure and a timeout can each leave the reply
    // empty, so the cancel is tested first and st.gotTimeout then separates the other two.
    auto exchange = [this](const QString& statusText, const QByteArray& message, QByteArray* reply) {
        status(statusText);
        // Makes MSComm_OnComm skip the ACK and wait for the full message, which is needed for the
        // result check below.
        st.srReplyMode = 2;
        writeLog(QStringLiteral("Sending message: ") + showControlChars(message));
        *reply = sendSRCmd_serial(message, st.baud);
        if (st.cancelled) {
            resetAll(true);
            writeLog(QStringLiteral("Download CANCELLED"));
            status(QStringLiteral("Download CANCELLED"));
            return false;
        }
        if (reply->isEmpty() && !st.gotTimeout) {  // the port failed; reported already
            resetAll(true);
            return false;
        }
        if (st.gotTimeout) {
            writeLog(QStringLiteral("ERROR: Timeout waiting for response"));
            if (st.silent) doExitProcess(kExitTimeout);
            MsgBox(QStringLiteral("Timeout waiting for response"), vbCritical, QStringLiteral("Timeout Error"));
            resetAll(true);
            status(QStringLiteral("Timeout waiting for response"));
            return false;
        }
        return true;
    };
    QByteArray reply;
    // The terminal is given the same two options that later decide how SendFileSFL_serial waits
    // and how MSCommSFL_OnComm reads the answers, so they have to agree throughout the transfer.
    if (!exchange(QStringLiteral("Configuring Device..."), sr::xsetvarSfl(ui.chkSFLXDATS, ui.chkSFLStreamS), &reply))
        return;
    const qint64 size = QFileInfo(path).size();
    // The terminal is told the same trimmed block size that blockSize was parsed from, so both
    // sides work with one number.
    if (!exchange(QStringLiteral("Sending SFL..."), sr::sflMessage(GetFileName(path), size, ui.comboSFLBlockSizeS.trimmed()),
                  &reply))
        return;
    // Fixed positions: in "SFL" FS "0" FS text, index 4 is the result and the text starts at 6.
    // Here "0" means that the terminal refuses the file before any block is sent.
    if (reply.mid(4, 1) == "0") {
        const QString text = QString::fromLatin1(reply.mid(6));
        writeLog(QStringLiteral("ERROR: Device returned error: ") + text);
        if (st.silent) doExitProcess(kExitTransfer);
        MsgBox(QStringLiteral("Error returned by the device application:") + kCR + text, vbCritical,
               QStringLiteral("Unable to send file"));
        resetAll(true);
        status(QStringLiteral("Error returned by device"));
        return;
    }
    writeLog(QStringLiteral("Received response: ") + showControlChars(reply));
    status(QStringLiteral("Sending File..."));
    // MSComm_OnComm closed its port when the reply came, so the device is free for MSCommSFL_.
    SendFileSFL_serial(path, blockSize);
}

} // namespace fieldcast
