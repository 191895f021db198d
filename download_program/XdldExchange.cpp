/*
 * Runs the XDLD exchange with the terminal over the serial port, in two halves around the
 * download. Mode 0 sends the request and waits for an ACK; mode 1 waits for the terminal's
 * response, acknowledges it and may send a restart command. load() resets the state and takes over
 * the mode, doSend() or doGetResponse() opens the port and starts the tick timer, and
 * onReadyRead() or tmrTimeout_Timer() settles the outcome. A command-line run mostly ends through
 * doExitProcess with a code. Otherwise unload() closes the port, clears waiting and emits
 * unloaded, which lets the waiting caller go on.
 */
#include "download_program/XdldExchange.h"

#include "download_program/MainModel.h"
#include "download_program/Quaylink.h"
#include "download_program/SrFrame.h"
#include "download_program/modLog.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSerialPort>

using platform::MsgBox;

namespace fieldcast {
namespace {
// These values equal those of mode, so openPort can hand mode to portError as the half to run
// again.
constexpr int kHalfSend = 0, kHalfResponse = 1;
}

XdldExchange::XdldExchange(MainModel& main) : QObject(&main), main_(main), port_(new QSerialPort(this)) {
    // Ten ticks make a second; tmrTimeout_Timer relies on this when it turns seconds into a tick
    // limit.
    tmrTimeout_.setInterval(100);
    tmrUnload_.setInterval(200);
    tmrUnload_.setSingleShot(true);
    // The handlers can throw ProcessExit, and an exception must not pass through Qt's event loop,
    // so each of them runs inside runGuarded.
    connect(&tmrTimeout_, &QTimer::timeout, this, [this] { main_.runGuarded([this] { tmrTimeout_Timer(); }); });
    connect(&tmrUnload_, &QTimer::timeout, this, [this] { main_.runGuarded([this] { tmrUnload_Timer(); }); });
    connect(port_, &QSerialPort::readyRead, this, [this] { main_.runGuarded([this] { onReadyRead(); }); });
}

XdldExchange::~XdldExchange() = default;

bool XdldExchange::commandLineUse() const { return main_.commandLineUse(); }

// Call this after st.xdldMode is set. With the main window visible it also starts the half itself;
// with a hidden one it opens no port, and the caller has to start the half.
void XdldExchange::load() {
    mode = main_.st.xdldMode;
    responseHandled_ = restartSent_ = responseOk_ = false;
    buffer_.clear();
    // Callers wait for this to become false, which unload() brings about.
    waiting = true;
    // A window loaded again shows nothing of the previous exchange.
    lblSent = kSentText;
    lblWait = kWaitText;
    lblRestart.clear();
    lblSentVisible = lblPortVisible = lblWaitVisible = lblRestartVisible = false;
    cmdCancelCaption = QStringLiteral("Cancel");
    pbTimeoutVisible = true;
    pbTimeout = 0;
    if (main_.ui.visible) {
        visible = true;
        if (mode == 1) {
            caption = QStringLiteral("Waiting For XDLD Response...");
            doGetResponse();
        } else {
            caption = QStringLiteral("Sending XDLD Command...");
            doSend();
        }
    }
    emit changed();
}

// An empty argument leaves its setting as it was. unload() clears all three, so they last for one
// exchange. A time of 0 is accepted and later replaced by the default of the half that runs.
void XdldExchange::setup(const QString& port, const QString& baud, const QString& timeoutSeconds) {
    if (!port.isEmpty()) portText_ = port;
    if (!baud.isEmpty()) baudText_ = baud;
    if (!timeoutSeconds.isEmpty()) {
        bool ok = false;
        const int t = timeoutSeconds.trimmed().toInt(&ok);
        // The upper bound is the largest value that the qint16 can hold.
        if (!ok || t < 0 || t > 32767) throw ProcessExit{kExitBadArgs};
        timeoutSeconds_ = static_cast<qint16>(t);
    }
}

// The port given to setup() goes before the one in st, and the rate falls back from setup() to the
// XDLD rate to the serial rate. Port text that is no number becomes 0, which the range test then
// refuses.
bool XdldExchange::openPort() {
    int number = main_.st.port;
    if (!portText_.isEmpty()) {
        bool ok = false;
        number = portText_.trimmed().toInt(&ok);
        if (!ok) number = 0;
        lblPort = portText_;
    } else {
        lblPort = QString::number(main_.st.port);
    }
    // Without an XDLD rate (a command line that named none) the serial
    // rate applies.
    QString baud = baudText_.isEmpty() ? main_.ui.comboXDLDBaud : baudText_;
    if (baud.isEmpty()) baud = main_.st.baud;
    bool ok = false;
    const int rate = baud.trimmed().toInt(&ok);
    if (!ok || rate <= 0 || number < 1 || number > 255) return portError(QStringLiteral("Invalid port settings"), mode);
    const QString device = MainModel::serialDevicePath(number);
    if (!QFileInfo::exists(device)) return portError(QStringLiteral("missing"), mode);
    // An earlier attempt may have left the port open, and QSerialPort cannot open twice.
    if (port_->isOpen()) port_->close();
    port_->setPortName(device);
    if (!port_->open(QIODevice::ReadWrite)) {
        return portError(port_->error() == QSerialPort::DeviceNotFoundError ? QStringLiteral("missing")
                                                                            : QStringLiteral("busy"),
                         mode);
    }
    // A port that refuses a setting is closed again, so that it is not held while the message is
    // shown.
    if (!port_->setBaudRate(rate) || !port_->setDataBits(QSerialPort::Data8) ||
        !port_->setParity(QSerialPort::NoParity) || !port_->setStopBits(QSerialPort::OneStop) ||
        !port_->setFlowControl(QSerialPort::NoFlowControl)) {
        port_->close();
        return portError(QStringLiteral("Invalid port settings"), mode);
    }
    return true;
}

// Reports a port that cannot be opened; runs the half again after Retry.
bool XdldExchange::portError(const QString& error, int half) {
    const bool cmd = commandLineUse();
    if (error == QLatin1String("busy")) {
        if (cmd) main_.doExitProcess(kExitPort);
        if (main_.portBusyDialog) main_.st.retry = main_.portBusyDialog();
        else
            main_.st.retry = MsgBox(QStringLiteral("Port already open: COM") + QString::number(main_.st.port),
                                    platform::vbRetryCancel | platform::vbCritical,
                                    QLatin1String(kProgramTitle)) == platform::vbRetry;
    } else if (error == QLatin1String("missing")) {
        if (cmd) main_.doExitProcess(kExitPort);
        MsgBox(QStringLiteral("The selected com port does not exist: COM") + QString::number(main_.st.port),
               platform::vbCritical, QLatin1String(kProgramTitle));
    } else {
        if (cmd) main_.doExitProcess(kExitTransfer);
        MsgBox(error, platform::vbCritical, QLatin1String(kProgramTitle));
    }
    // Both halves clear st.retry before they call openPort, and only the busy case sets it, so a
    // missing port or bad settings do not lead to another try.
    if (main_.st.retry) {
        if (half == kHalfSend) doSend();
        else doGetResponse();
    }
    // The result is false even when the retry worked: the nested call has then done the whole
    // half, and the outer one must return without sending the request a second time.
    return false;
}

void XdldExchange::send(const QByteArray& message) {
    QByteArray frame;
    frame.append(sr::STX).append(message).append(sr::ETX);
    // The frame is logged before the check byte is added, so the log shows the message between STX
    // and ETX; the debug output gets the full frame.
    writeLog(QStringLiteral("Sending message: ") + showControlChars(frame));
    frame.append(sr::calcLRC(frame));
    doDebug(frame, false);
    port_->write(frame);
    port_->flush();
}

void XdldExchange::doSend() {
    if (!main_.ui.visible) visible = false;
    mode = 0;
    ticks_ = 0;
    lblSentVisible = lblPortVisible = lblWaitVisible = lblRestartVisible = false;
    // Zero means that setup() gave no time.
    if (timeoutSeconds_ == 0) timeoutSeconds_ = static_cast<qint16>(requestTimeoutDefault);
    main_.st.retry = false;
    // A full download of app.bin asks with "XDLD", FS, "app.bin", FS, "F"; a partial one ends in
    // "P".
    const QByteArray request = QByteArray("XDLD") + sr::FS + platform::toWindows1252(GetFileName(main_.ui.txtfile)) + sr::FS +
                               (main_.ui.optSerialPartial ? "P" : "F");
    if (!openPort()) return;
    send(request);
    lblSentVisible = lblPortVisible = lblWaitVisible = true;
    // The timer starts after the send, so the time spent on opening the port, or in its error
    // dialogs, does not count towards the limit.
    tmrTimeout_.start();
    emit changed();
}

void XdldExchange::doGetResponse() {
    if (!main_.ui.visible) visible = false;
    mode = 1;
    ticks_ = 0;
    lblSentVisible = lblPortVisible = lblWaitVisible = lblRestartVisible = false;
    if (timeoutSeconds_ == 0) timeoutSeconds_ = static_cast<qint16>(responseTimeoutDefault);
    main_.st.retry = false;
    responseHandled_ = false;
    // Bytes left from the request half would otherwise be read as the start of the response.
    buffer_.clear();
    if (!openPort()) return;
    lblWaitVisible = true;
    tmrTimeout_.start();
    emit changed();
}

void XdldExchange::closePort() {
    if (port_->isOpen()) {
        // The last ACK or command may still be in the write buffer, and closing at once could lose
        // it; the wait is at most 200 ms.
        port_->flush();
        port_->waitForBytesWritten(200);
        port_->close();
    }
}

int XdldExchange::endCode() const { return responseOk_ ? kExitComplete : kExitTransfer; }

// From here on an ACK means that the restart was accepted, and a time-out is only a warning. The
// limit becomes 5 seconds, which is 50 ticks, whatever the response half was given.
void XdldExchange::sendRestart(const QByteArray& command) {
    send(command);
    restartSent_ = true;
    QCoreApplication::processEvents();
    ticks_ = 0;
    timeoutSeconds_ = 5;
    tmrTimeout_.start();
}

void XdldExchange::onReadyRead() {
    // One message may arrive over several signals, so the bytes are gathered until an ACK or an
    // ETX can be seen.
    buffer_.append(port_->readAll());
    if (buffer_.isEmpty()) return;
    const bool cmd = commandLineUse();
    try {
        if (mode == 0) {
            if (buffer_.startsWith(sr::ACK)) {
                doDebug(QByteArray(1, sr::ACK), true);
                tmrTimeout_.stop();
                // The unload is left to a short timer and does not happen inside the port's own
                // signal.
                tmrUnload_.start();
                buffer_.clear();
                writeLog(QStringLiteral("Received ACK"));
            }
            return;
        }
        if (buffer_.startsWith(sr::ACK)) {  // the restart command's acknowledgement
            doDebug(QByteArray(1, sr::ACK), true);
            tmrTimeout_.stop();
            closePort();
            buffer_.clear();
            QCoreApplication::processEvents();
            writeLog(QStringLiteral("Received ACK"));
            // The code comes from the response handled earlier; the acknowledgement of the restart
            // does not change it.
            if (cmd) main_.doExitProcess(endCode());
            if (main_.ui.checkSerialRestartApp) lblRestart = QStringLiteral("Application restarting...");
            else if (main_.ui.checkSerialRestartDevice) lblRestart = QStringLiteral("Device restarting...");
            lblRestartVisible = true;
            emit changed();
            return;
        }
        // Once the response has been handled, later bytes are not taken for a second one. The ACK
        // test stands above this line so that the restart can still be acknowledged.
        if (responseHandled_) return;
        if (!buffer_.contains(sr::ETX)) {
            writeLog(QStringLiteral("Received partial message: ") + showControlChars(buffer_));
            return;
        }
        tmrTimeout_.stop();
        cmdCancelCaption = QStringLiteral("OK");
        const QList<QByteArray> fields = buffer_.split(sr::FS);
        // A response with fewer than three fields has no result field to trust, so it counts as
        // not successful.
        if (fields.size() < 3) {
            lblSent = QStringLiteral("Download finished");
            responseOk_ = false;
        } else {
            responseOk_ = fields[1] == "1";
            lblSent = responseOk_ ? QStringLiteral("Download finished:") : QStringLiteral("Download failed:");
            QByteArray text = fields[2];
            // For "OK", ETX and a check byte the two cuts leave "OK". If the check byte has not
            // arrived yet, this cut removes the ETX and the next test finds none.
            text.chop(1);  // the check byte
            if (text.endsWith(sr::ETX)) text.chop(1);
            lblWait = QString::fromLatin1(text);
        }
        pbTimeoutVisible = false;
        lblSentVisible = lblWaitVisible = true;
        doDebug(buffer_, true);
        writeLog(QStringLiteral("Received message: ") + showControlChars(buffer_));
        buffer_.clear();
        // Set before events are processed below, since these may bring this handler in again.
        responseHandled_ = true;
        writeLog(QStringLiteral("Sending ACK"));
        port_->write(QByteArray(1, sr::ACK));
        port_->flush();
        doDebug(QByteArray(1, sr::ACK), false);
        emit changed();
        QCoreApplication::processEvents();
        // A terminal that says it is rebooting gets no restart command. Otherwise the application
        // restart goes before the device restart when both are ticked, and with neither the port
        // is closed at once.
        if (lblWait.contains(QLatin1String("DEVICE REBOOTING"))) {
            closePort();
            if (cmd) main_.doExitProcess(endCode());
        } else if (main_.ui.checkSerialRestartApp) {
            sendRestart("XRSTAPP");
        } else if (!main_.ui.checkSerialRestartDevice) {
            closePort();
            QCoreApplication::processEvents();
            if (cmd) main_.doExitProcess(endCode());
        } else {
            sendRestart("XRST");
        }
    } catch (const ProcessExit&) {
        // An exit request must reach runGuarded and not be shown as a response error.
        throw;
    } catch (const std::exception& e) {
        if (!cmd) MsgBox(QString::fromLocal8Bit(e.what()), platform::vbCritical, QStringLiteral("XDLD Response Error"));
    }
}

void XdldExchange::tmrTimeout_Timer() {
    ++ticks_;
    const int limit = timeoutSeconds_ * 10;
    if (ticks_ < limit) {
        if (visible) {
            // Below 60 seconds the bar shows the share of time used: tick 100 of a 20-second limit
            // gives 50. From 60 seconds on it refills every 20 ticks, which is 2 seconds. The
            // divisor is not zero here, because a limit of 0 ends on the first tick.
            pbTimeout = timeoutSeconds_ < 60 ? ticks_ * 10 / timeoutSeconds_ : (ticks_ * 5) % 100;
            emit changed();
        }
        return;
    }
    tmrTimeout_.stop();
    pbTimeout = 100;
    emit changed();
    const bool cmd = commandLineUse();
    if (restartSent_) writeLog(QStringLiteral("Warning: timeout while waiting for restart response"));
    else writeLog(QStringLiteral("ERROR: Timeout while waiting for response"));
    if (cmd) {
        // A missing restart acknowledgement only warns; a missing request
        // acknowledgement or download response is a time-out.
        main_.doExitProcess(restartSent_ ? endCode() : kExitTimeout);
    }
    if (mode == 0) {
        const int answer = MsgBox(QStringLiteral("Failed to receive a response from the device.\r"
                                                 "Attempt to send the file anyway?"),
                                  platform::vbYesNo | platform::vbQuestion,
                                  QLatin1String(kProgramTitle) + QStringLiteral(": Serial Download"));
        // Yes unloads without marking a cancel, so the download goes on without the ACK. No goes
        // through the button handler, which marks the cancel because the caption in this half is
        // still "Cancel".
        if (answer == platform::vbYes) unload();
        else cmdCancel_Click();
        return;
    }
    // With a window the response half just counts again, so the wait lasts until the response
    // comes or the user closes the window.
    ticks_ = 0;
    tmrTimeout_.start();
}

void XdldExchange::tmrUnload_Timer() {
    // Runs shortly after the request's ACK. If a download follows, or there is a window, unload()
    // hands control back to the caller; otherwise the request was the whole job and the run ends
    // as complete.
    if (main_.st.doSend || !commandLineUse()) unload();
    else main_.doExitProcess(kExitComplete);
}

void XdldExchange::cmdCancel_Click() {
    // The caption doubles as state: after the response it reads "OK", and closing the window then
    // is no cancel.
    if (cmdCancelCaption == QLatin1String("Cancel")) {
        main_.st.cancelled = true;
    }
    unload();
}

// The order matters. The timers stop first so that neither fires while events are processed, and
// the port is closed before waiting turns false, because the caller may then start the tool on the
// same port. unloaded comes last, when the state it announces is in place.
void XdldExchange::unload() {
    tmrTimeout_.stop();
    tmrUnload_.stop();
    closePort();
    portText_.clear();
    baudText_.clear();
    timeoutSeconds_ = 0;
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    waiting = false;
    visible = false;
    emit changed();
    emit unloaded();
}

} // namespace fieldcast
