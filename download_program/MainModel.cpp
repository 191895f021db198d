/*
 * Builds the socket, the serial ports and the timers, and connects their events to the code that
 * waits for them. An event handler changes a flag in st and calls wake(), which stops the running
 * wait loops so that waitUntil() tests its condition again. The end of the process travels as a
 * ProcessExit exception: doExitProcess() throws it, guarded() stops it at the edge of an event
 * handler, and waits still running throw it again further out. The rest keeps the controls
 * consistent with one another and moves their values to and from the per-user settings.
 */
#include "download_program/MainModel.h"

#include "download_program/XdldExchange.h"
#include "download_program/modLog.h"
#include "download_program/modShared.h"
#include "platform/FileDialogService.h"
#include "platform/FileWrite.h"
#include "platform/MessageService.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTextStream>
#include <cstdio>
#include <sys/socket.h>
#include <utility>

namespace fieldcast {
using platform::MsgBox;

QChar Controls::permissionDigit(int i) const {
    static const char kOwner[] = "7654";
    static const char kOther[] = "76543210";
    // The position is clamped to the list, so one out of range gives the nearest end's digit. The
    // tops {0, 2, 2} give 7, 5 and 5, hence the mode "755".
    const int top = listNetPTop[i];
    if (i == 0) return QLatin1Char(kOwner[qBound(0, top, 3)]);
    return QLatin1Char(kOther[qBound(0, top, 7)]);
}

QString Controls::permissionMode() const {
    // The list is disabled for package names (see setTxtfilen()); its positions are then ignored
    // in favour of a fixed mode.
    if (!listNetPEnabled) return QStringLiteral("644");
    return QString(permissionDigit(0)) + permissionDigit(1) + permissionDigit(2);
}

MainModel::MainModel(QObject* parent) : QObject(parent) {
    exitHandler_ = [](int code) { platform::terminateProgram(code); };
    outputHandler_ = [](const QByteArray& bytes) {
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
        std::fflush(stdout);
    };
    // The socket and both serial ports are children of the model, so Qt deletes them with it.
    tcpClient_ = new QTcpSocket(this);
    MSComm_ = new QSerialPort(this);
    MSCommSFL_ = new QSerialPort(this);

    tmrTimeout_.setInterval(20);
    // The handler runs inside guarded() because a ProcessExit must not leave a slot and pass
    // through Qt's event loop.
    connect(&tmrTimeout_, &QTimer::timeout, this, [this] { guarded([this] { tmrTimeout_Timer(); }); });
    tmrNetSendTimeout_.setInterval(5000);
    tmrNetSendTimeout_.setSingleShot(true);
    connect(&tmrNetSendTimeout_, &QTimer::timeout, this, [this] {
        st.gotTimeout = true;
        wake();
    });
    tmrTime_.setInterval(1000);
    connect(&tmrTime_, &QTimer::timeout, this, [this] {
        // One tick is a second, so growth is the current rate in bytes per second. With 10000
        // bytes in total, 4000 sent and 1000 since the last tick, the label shows "6 s". Without
        // growth the last estimate stays, which also avoids a division by zero.
        const qint64 growth = st.bytesSent - st.prevBytesSent;
        if (growth > 0) {
            ui.lblTime = QString::number((st.fileLength - st.bytesSent) / growth) + QStringLiteral(" s");
            emit changed();
        }
        st.prevBytesSent = st.bytesSent;
    });
    tmrCmdSendNetwork_.setInterval(200);
    tmrCmdSendNetwork_.setSingleShot(true);
    // The flag is cleared as it is read; a later firing counts as a button press unless the flag
    // has been set again.
    connect(&tmrCmdSendNetwork_, &QTimer::timeout, this, [this] { runNetworkSend(std::exchange(autoSendPending_, false)); });
    tmrCmdSendSerial_.setInterval(200);
    tmrCmdSendSerial_.setSingleShot(true);
    connect(&tmrCmdSendSerial_, &QTimer::timeout, this, [this] { guarded([this] { cmdDownload_Click(); }); });
    // The wait for the terminal's result after the last block is bounded.
    resultTimer_.setInterval(10 * 60 * 1000);
    resultTimer_.setSingleShot(true);
    connect(&resultTimer_, &QTimer::timeout, this, [this] {
        guarded([this] {
            // The timer can fire after the session has left the installing state; the time-out
            // then no longer applies.
            if (st.loaderState != kInstalling) return;
            failDownload(kExitTimeout, QStringLiteral("Timeout waiting for response"), QStringLiteral("Timeout Error"),
                         QStringLiteral("ERROR: Timeout waiting for response"));
        });
    });
    quietTimer_.setInterval(150);
    quietTimer_.setSingleShot(true);
    connect(&quietTimer_, &QTimer::timeout, this, [this] {
        guarded([this] {
            // A reply the reader still holds as pending when the line has gone quiet is dispatched
            // as it stands. Screen Runner sends are left out because their units go through a
            // reader of their own.
            if (!srRoad_ && quaylinkReader_.hasPending()) dispatchQuaylink(quaylinkReader_.takePending());
        });
    });

    connect(tcpClient_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    connect(tcpClient_, &QTcpSocket::bytesWritten, this, [this] {
        // bytesWritten also arrives after part of the data, so the send counts as complete only
        // when Qt's buffer is empty. That means the system has taken the bytes, not that the
        // terminal has received them.
        if (tcpClient_->bytesToWrite() == 0) st.sendComplete = true;
        wake();
    });
    connect(tcpClient_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // The peer's close is no time-out: the disconnected signal leads to onDisconnected(),
        // which deals with it. Other socket errors set gotTimeout, so a wait on that flag ends as
        // it would on a time-out.
        if (e == QAbstractSocket::RemoteHostClosedError) {
            wake();
            return;
        }
        st.gotTimeout = true;
        wake();
    });
    connect(tcpClient_, &QTcpSocket::connected, this, [this] { wake(); });
    connect(tcpClient_, &QTcpSocket::disconnected, this, [this] { guarded([this] { onDisconnected(); }); });
    connect(MSComm_, &QSerialPort::readyRead, this, [this] { guarded([this] { MSComm_OnComm(); }); });
    connect(MSCommSFL_, &QSerialPort::readyRead, this, [this] { guarded([this] { MSCommSFL_OnComm(); }); });
}

MainModel::~MainModel() = default;

// --- waits and the end of the process -------------------------------------

void MainModel::guarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const ProcessExit& e) {
        // An end that is already recorded keeps its code, whatever code this exception carries.
        if (!exitRequested_) {
            exitRequested_ = true;
            exitCode_ = e.code;
        }
        // With waits still running the process cannot end here, since their callers are still on
        // the stack. wake() stops the loops, each waitUntil() throws again, and the guarded() call
        // that finds no loop left calls the exit handler.
        if (loops_.isEmpty()) finishExit(exitCode_);
        else wake();
    }
}

void MainModel::wake() {
    // Nested waits are all stopped, the outer ones too. One whose condition does not hold yet
    // simply enters its loop again in waitUntil().
    for (QEventLoop* l : std::as_const(loops_)) l->quit();
}

// The condition is tested before the loop first runs, so one that already holds costs no wait.
// After that it is tested only when the loop is stopped: code that changes something a predicate
// reads must call wake(), or the wait goes on although its condition is met.
void MainModel::waitUntil(const std::function<bool()>& pred) {
    QEventLoop loop;
    loops_.append(&loop);
    while (!exitRequested_ && !pred()) loop.exec();
    // The loop is a local object and must leave the list before the throw; otherwise wake() would
    // reach a dead loop and guarded() would still count a running wait.
    loops_.removeOne(&loop);
    if (exitRequested_) throw ProcessExit{exitCode_};
}

void MainModel::letEventsRun() {
    QCoreApplication::processEvents();
    // Events run here have no entry in loops_, so wake() cannot interrupt them; an end requested
    // meanwhile is noticed afterwards and thrown on to the caller.
    if (exitRequested_) throw ProcessExit{exitCode_};
}

void MainModel::finishExit(int code) { exitHandler_(code); }

void MainModel::doExitProcess(int exitCode) {
    // The first end is the one that counts; closing the connection below
    // must not start another.
    if (!exitRequested_) {
        exitRequested_ = true;
        exitCode_ = exitCode;
    }
    // Stays set from here on, unlike in closeConnection(), because the process is ending.
    closingOurselves_ = true;
    // Close the connection; what was handed to it still goes out.
    if (tcpClient_->state() == QAbstractSocket::ConnectedState) {
        // The wait is bounded to five seconds, so a terminal that has stopped reading cannot hold
        // up the end of the process for long.
        if (tcpClient_->bytesToWrite() > 0) tcpClient_->waitForBytesWritten(5000);
        tcpClient_->disconnectFromHost();
    } else if (tcpClient_->state() != QAbstractSocket::UnconnectedState) {
        tcpClient_->abort();
    }
    // The witness owns a second descriptor of the connection, which would keep it open after the
    // socket has closed its own.
    witness_.drop();
    // Throws the recorded code, not the argument: if the run already ended with -4, a later call
    // with 0 still throws -4.
    throw ProcessExit{exitCode_};
}

// --- start-up ---------------------------------------------------------------

namespace {
// A usable tool: an existing executable file named exactly pexlo.exe.
bool isPexlo(const QString& path) {
    const QFileInfo info(path);
    // An empty path fails the name test, so callers can pass the result of readPexloPathFile()
    // without checking it.
    return info.fileName() == QLatin1String("pexlo.exe") && info.isAbsolute() && info.isFile() && info.isExecutable();
}
} // namespace

QString MainModel::readPexloPathFile() {
    QFile kxd(getAppDataDir() + QStringLiteral("/pexlopath.kxd"));
    // A file that cannot be opened gives an empty path, the same as one with an empty first line.
    if (!kxd.open(QIODevice::ReadOnly)) return QString();
    // The whole first line is the path (a path may hold commas).
    QString line = QString::fromUtf8(kxd.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Quotes are removed only as a pair. The length test keeps a line of one single quote from
    // counting as both the opening and the closing one.
    if (line.size() >= 2 && line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"'))) line = line.mid(1, line.size() - 2);
    return line;
}

// The places are tried in a fixed order: the program's folder, the stored path, then the user. The
// result is empty when no usable tool was found, and that is what st.pexloPath then holds.
QString MainModel::findPexlo(const QString& programDir) {
    const QString beside = programDir + QStringLiteral("/pexlo.exe");
    if (isPexlo(beside)) return beside;
    const QString stored = readPexloPathFile();
    if (isPexlo(stored)) return stored;
    if (!toolPromptAllowed) return QString();
    if (MsgBox(QStringLiteral("Unable to locate 'pexlo.exe', press OK to manually locate"), platform::vbOKCancel,
               QStringLiteral("Could Not Find pexlo.exe")) != platform::vbOK) {
        // guarded() catches the exception here, so with an exit handler that returns, the search
        // still ends normally with an empty path.
        guarded([this] { doExitProcess(0); });
        return QString();
    }
    for (;;) {
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Select pexlo.exe");
        request.fileName = QStringLiteral("pexlo.exe");
        request.filter = QStringLiteral("pexlo.exe|pexlo.exe");
        const QString chosen = platform::fileDialogService().showOpen(request);
        if (chosen.isEmpty()) return QString();
        // A wrong file opens the dialog again; the loop ends with a usable choice or a cancelled
        // dialog.
        if (!isPexlo(chosen)) continue;
        // Stored as one UTF-8 line, the form readPexloPathFile() reads, so the next start finds
        // the tool without asking.
        platform::writeFileWhole(getAppDataDir() + QStringLiteral("/pexlopath.kxd"), chosen.toUtf8() + "\r\n");
        return chosen;
    }
}


void MainModel::startUp() {
    // State files kept beside the program by older installations.
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString dataDir = getAppDataDir();
    for (const char* name : {"bcastlist.kxd", "savedsettings.kxd", "pexlopath.kxd"}) {
        const QString from = programDir + QLatin1Char('/') + QLatin1String(name);
        const QString to = dataDir + QLatin1Char('/') + QLatin1String(name);
        // A file already in the data folder wins, and the old one then stays where it is. This
        // also makes the step harmless on later starts and when both folders are the same.
        if (QFileInfo(from).isFile() && !QFileInfo::exists(to)) QFile::rename(from, to);
    }
    st.doSend = false;
    st.hiddenOptions = 0;
    st.silent = false;
    logSettings().loggingOn = false;
    st.noWait = false;
    ui.listNetPTop[0] = 0;
    ui.listNetPTop[1] = 2;
    ui.listNetPTop[2] = 2;
    // Looked up by name, so the default owner survives a change in the order of the list; at
    // present this is item 7.
    ui.listNetOTop = ui.listNetO.indexOf(QStringLiteral("usr1"));
    ui.comboBaud = QStringLiteral("300");
    ui.frameSFLSOptionsVisible = false;

    const QString key = QString::fromLatin1(kFieldcastKey);
    logSettings().logFilePath = regGetString(key, QStringLiteral("logFile"), dataDir + QStringLiteral("/fieldcast.log"));
    logSettings().logSizeMax = regGetString(key, QStringLiteral("logSizeMax"), QStringLiteral("10485760"));
    st.pexloComTimeout = regGetString(key, QStringLiteral("pexloComTimeout"), QStringLiteral("4"));
    bool ok = false;
    int v = regGetString(key, QStringLiteral("sflDelaySerial"), QStringLiteral("1")).trimmed().toInt(&ok);
    // A text that is no number, or a negative one, becomes 0: "abc" and "-5" both mean no delay.
    // The network delay below is read the same way.
    st.sflDelaySerial = ok && v >= 0 ? v : 0;
    v = regGetString(key, QStringLiteral("sflDelayNetwork"), QStringLiteral("60")).trimmed().toInt(&ok);
    st.sflDelayNetwork = ok && v >= 0 ? v : 0;

    loadLastIP();
    ui.comboComIndex = 0;

    // The serial tool: beside the program, else where pexlopath.kxd says;
    // a window run asks for it (a command-line run never asks).
    st.pexloPath = findPexlo(programDir);
    // Goes through the handlers so that the option buttons agree with the state record: st.port
    // becomes 1 and st.baud "115200". comboBaud keeps "300", since that field changes only for a
    // rate without a button of its own.
    optCom1_Click();
    selectBaudOption(QStringLiteral("115200"));
}

// --- status, reset, exit buttons -------------------------------------------

void MainModel::status(const QString& update) {
    ui.lblStatus = update;
    emit changed();
}

// Brings timers, connections and controls back to idle, whatever road was running. With setStatus
// false the status text stays, so a result or an error can remain visible.
void MainModel::resetAll(bool setStatus) {
    stopTimeout();
    resultTimer_.stop();
    // Tested first because closeConnection() writes its log line even when there is nothing to
    // close.
    if (tcpClient_->state() != QAbstractSocket::UnconnectedState) closeConnection();
    if (MSComm_->isOpen()) MSComm_->close();
    if (MSCommSFL_->isOpen()) MSCommSFL_->close();
    ui.lbletlVisible = false;
    ui.lblTimeVisible = false;
    tmrTime_.stop();
    if (setStatus) ui.lblStatus = QStringLiteral("Disconnected");
    ui.cmdSendEnabled = true;
    ui.ProgBar = 0;
    // The caption is also the busy mark: with "Exit" in it, cmdExitN_Click() no longer cancels
    // anything.
    ui.cmdExitNCaption = QStringLiteral("Exit");
    ui.frameSFLNEnabled = ui.cmdBrowseEnabled = ui.cmdDownloadEnabled = ui.checkSendXDLDEnabled = true;
    ui.chkSFLSEnabled = ui.frame1Enabled = ui.frame2Enabled = ui.frameSFLSOptionsEnabled = true;
    ui.cmdfileEnabled = true;
    ui.cmdExitCaption = QStringLiteral("Exit");
    ui.lblTalvorenEnabled = true;
    emit changed();
}

void MainModel::closeConnection() {
    // Closed from this side: not the terminal's close.
    const bool was = closingOurselves_;
    closingOurselves_ = true;
    // Whatever the terminal sent and nobody will read is taken off the
    // socket first: closing over unread bytes resets the connection, and a
    // reset may drop the last data still on its way to the terminal.
    const qintptr fd = tcpClient_->socketDescriptor();
    if (fd >= 0 && tcpClient_->state() == QAbstractSocket::ConnectedState) {
        char sink[4096];
        // MSG_DONTWAIT keeps this from blocking: the loop ends when nothing is waiting, at the
        // peer's end of data, or on an error.
        while (::recv(static_cast<int>(fd), sink, sizeof sink, MSG_DONTWAIT) > 0) {
        }
    }
    // abort() closes at once and discards what is still in Qt's write buffer. A disconnected
    // signal it raises is handled inside this call, while closingOurselves_ is still set.
    tcpClient_->abort();
    // Needed for the close to take effect, as the witness's duplicate would otherwise hold the
    // connection open.
    witness_.drop();
    closingOurselves_ = was;
    writeLog(QStringLiteral("Connection closed"));
}

void MainModel::cmdExitN_Click() {
    if (ui.cmdExitNCaption != QLatin1String("Exit")) {
        // Set before the connection is closed, so that code run by the close already sees the
        // cancel. wake() then lets the waiting road notice it.
        st.cancelled = true;
        if (tcpClient_->state() != QAbstractSocket::UnconnectedState) closeConnection();
        wake();
    }
}

void MainModel::cmdExit_Click() {
    if (ui.cmdExitCaption != QLatin1String("Exit")) {
        // The serial side closes nothing here; the road finds the flag at its next check and does
        // its own clean-up.
        st.cancelled = true;
        wake();
    }
}

// --- control handlers -------------------------------------------------------

void MainModel::optCom1_Click() {
    ui.optCom1 = true;
    ui.optCom2 = ui.optComOther = false;
    st.port = 1;
}

void MainModel::optCom2_Click() {
    ui.optCom2 = true;
    ui.optCom1 = ui.optComOther = false;
    st.port = 2;
}

void MainModel::optComOther_Click() {
    ui.optComOther = true;
    ui.optCom1 = ui.optCom2 = false;
    // Item 0 of the list is COM3, so index 4 gives port 7.
    st.port = static_cast<qint16>(ui.comboComIndex + 3);
}

void MainModel::selectComboCom(int index) {
    // The index must be stored first, because optComOther_Click() derives st.port from it.
    ui.comboComIndex = index;
    optComOther_Click();
}

static const QStringList& baudList() {
    static const QStringList l = {QStringLiteral("300"),   QStringLiteral("1200"),  QStringLiteral("2400"),
                                  QStringLiteral("4800"),  QStringLiteral("9600"),  QStringLiteral("19200"),
                                  QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")};
    return l;
}

void MainModel::selectBaudOption(const QString& baud) {
    ui.b115200 = baud == QLatin1String("115200");
    ui.b19200 = baud == QLatin1String("19200");
    ui.b9600 = baud == QLatin1String("9600");
    ui.bOther = !(ui.b115200 || ui.b19200 || ui.b9600);
    // The three rates with buttons of their own leave the list's choice alone; "57600" selects the
    // other button and goes into comboBaud. The text is not checked here, so st.baud takes
    // whatever the caller passes.
    if (ui.bOther) ui.comboBaud = baud;
    st.baud = baud;
}

void MainModel::setCheckSendXDLD(bool on) {
    ui.checkSendXDLD = on;
    if (on) {
        // Takes over the serial rate selected at this moment and overwrites an earlier XDLD rate;
        // later changes of the serial rate are not followed.
        ui.comboXDLDBaud = ui.b115200 ? QStringLiteral("115200")
                         : ui.b19200  ? QStringLiteral("19200")
                         : ui.b9600   ? QStringLiteral("9600")
                                      : ui.comboBaud;
        // Must come before the frames are shown, since switching the other box off hides the mode
        // frame. The two handlers call each other only with false, and that branch does not call
        // back, so the recursion ends.
        setChkSFLS(false);
        ui.sflBlockSizeSVisible = false;
        ui.frameModeVisible = ui.xdldBaudVisible = true;
    } else {
        ui.frameModeVisible = false;
    }
}

void MainModel::setChkSFLS(bool on) {
    ui.chkSFLS = on;
    if (on) {
        // As in setCheckSendXDLD(), the other box goes off first because doing so hides the mode
        // frame shown below.
        setCheckSendXDLD(false);
        ui.xdldBaudVisible = false;
        ui.frameSFLSOptionsVisible = ui.frameModeVisible = ui.sflBlockSizeSVisible = true;
    } else {
        ui.frameSFLSOptionsVisible = ui.frameModeVisible = false;
    }
}

void MainModel::setCheckSerialRestartApp(bool on) {
    ui.checkSerialRestartApp = on;
    // The two restart boxes exclude each other, but both may be off, which saveSettings() stores
    // as "none".
    if (on) ui.checkSerialRestartDevice = false;
}

void MainModel::setCheckSerialRestartDevice(bool on) {
    ui.checkSerialRestartDevice = on;
    if (on) ui.checkSerialRestartApp = false;
}

void MainModel::setChkReboot(bool on) {
    ui.chkReboot = on;
    // Rebooting and running the application exclude each other in the same way; clearing one box
    // does not tick the other.
    if (on) ui.chkRunApp = false;
}

void MainModel::setChkRunApp(bool on) {
    ui.chkRunApp = on;
    if (on) ui.chkReboot = false;
}

void MainModel::setTxtfile(const QString& text) { setTxtfilen(text); }

void MainModel::setTxtfilen(const QString& text) {
    ui.txtfile = text;
    ui.txtfilen = text;
    // Both tabs show the same file. A package name locks the permission list, after which
    // permissionMode() answers "644".
    ui.listNetPEnabled = !isPackageName(text);
}

void MainModel::setDefaultPermissions(bool executable) {
    // The positions give "755" for an executable and "644" for other files, as permissionDigit()
    // reads them.
    ui.listNetPTop[0] = executable ? 0 : 1;
    ui.listNetPTop[1] = executable ? 2 : 3;
    ui.listNetPTop[2] = executable ? 2 : 3;
}

// --- per-user settings --------------------------------------------------------

QString GetFieldcastSetting(const QString& key) {
    return platform::GetSetting(QLatin1String(kSettingsApp), QLatin1String(kProgramTitle), key);
}
void SaveFieldcastSetting(const QString& key, const QString& value) {
    platform::SaveSetting(QLatin1String(kSettingsApp), QLatin1String(kProgramTitle), key, value);
}

// An empty entry leaves its controls as they are, so startUp()'s defaults hold where nothing was
// saved. The XDLD entry is read before the serial SFL entry; if both boxes were stored as ticked,
// the later one wins.
void MainModel::loadSettings() {
    QString v = GetFieldcastSetting("lastTab");
    bool ok = false;
    if (!v.isEmpty()) {
        const int tab = v.toInt(&ok);
        if (ok && (tab == 0 || tab == 1)) ui.STab = tab;
    }
    // lastDir is the file dialogs' starting folder; read by the window.
    v = GetFieldcastSetting("portSetting");
    if (!v.isEmpty()) {
        if (v == QLatin1String("COM1")) optCom1_Click();
        else if (v == QLatin1String("COM2")) optCom2_Click();
        else if (v.startsWith(QLatin1String("COM"))) {
            // Selects the other button with the current index first, which remains if the number
            // is unreadable or outside 3 to 255. "COM12" then selects index 9.
            optComOther_Click();
            const int n = v.mid(3).toInt(&ok);
            if (ok && n >= 3 && n <= 255) selectComboCom(n - 3);
        } else optCom1_Click();
    }
    v = GetFieldcastSetting("baudSetting");
    if (!v.isEmpty()) {
        // A stored rate that is not in the list is ignored and the current one kept.
        if (v == QLatin1String("115200") || v == QLatin1String("19200") || v == QLatin1String("9600") ||
            baudList().contains(v))
            selectBaudOption(v);
    }
    v = GetFieldcastSetting("nldSetting");
    if (!v.isEmpty()) ui.txtPort = v.section(QLatin1Char('|'), 0, 0);
    v = GetFieldcastSetting("xdldSetting");
    if (!v.isEmpty()) {
        // The fields are a tag, the tick, partial or full, the restart and the rate, as in
        // "xdld|1|p|app|115200". value() gives an empty text for a missing field, so a shorter
        // entry changes less instead of failing.
        const QStringList f = v.split(QLatin1Char('|'));
        if (f.value(1) == QLatin1String("1")) setCheckSendXDLD(true);
        if (f.value(2) == QLatin1String("f")) {
            ui.optSerialFull = true;
            ui.optSerialPartial = false;
        }
        if (f.value(3) == QLatin1String("app")) setCheckSerialRestartApp(true);
        else if (f.value(3) == QLatin1String("dev")) setCheckSerialRestartDevice(true);
        // Has to follow setCheckSendXDLD(), which puts the current serial rate into this field.
        if (f.size() > 4) ui.comboXDLDBaud = f[4];
    }
    v = GetFieldcastSetting("sflSettingS");
    if (!v.isEmpty()) {
        const QStringList f = v.split(QLatin1Char('|'));
        // Restored as a value: an unticked box must not run the handler
        // that hides the XDLD options restored above.
        if (f.size() > 0 && f[0].toInt() != 0) setChkSFLS(true);
        // The size tests let a short entry keep the current values for its missing fields; a field
        // that is no number reads as 0, hence off.
        if (f.size() > 1) ui.chkSFLStreamS = f[1].toInt() != 0;
        if (f.size() > 2) ui.chkSFLXDATS = f[2].toInt() != 0;
        if (f.size() > 3) ui.comboSFLBlockSizeS = f[3];
    }
    v = GetFieldcastSetting("sflSettingN");
    if (!v.isEmpty()) {
        const QStringList f = v.split(QLatin1Char('|'));
        // Assigned directly, because this box has no handler and hides nothing. A full entry looks
        // like "0|1|0|9001|2048".
        if (f.size() > 0) ui.chkSFLN = f[0].toInt() != 0;
        if (f.size() > 1) ui.chkSFLStreamN = f[1].toInt() != 0;
        if (f.size() > 2) ui.chkSFLXDATN = f[2].toInt() != 0;
        if (f.size() > 3) ui.txtSFLPort = f[3];
        if (f.size() > 4) ui.comboSFLBlockSizeN = f[4];
    }
    emit changed();
}

// Writes the entries loadSettings() reads; the order of the fields and their separators must stay
// the same in both.
void MainModel::saveSettings() {
    SaveFieldcastSetting("lastTab", QString::number(ui.STab));
    if (!ui.txtfile.isEmpty() && QFileInfo::exists(ui.txtfile)) {
        // Either kind of slash may end the folder, so the later one counts. "/data/app.bin" has it
        // at 5 and stores "/data/", slash included; a bare file name stores an empty text.
        const int cut = std::max(ui.txtfile.lastIndexOf(QLatin1Char('/')), ui.txtfile.lastIndexOf(QLatin1Char('\\')));
        SaveFieldcastSetting("lastDir", cut < 0 ? QString() : ui.txtfile.left(cut + 1));
    }
    // Stores the port's name instead of the index, so index 4 is written as "COM7" and turned back
    // by subtracting 3.
    SaveFieldcastSetting("portSetting", ui.optCom1       ? QStringLiteral("COM1")
                                        : ui.optCom2     ? QStringLiteral("COM2")
                                        : ui.optComOther ? QStringLiteral("COM") + QString::number(ui.comboComIndex + 3)
                                                         : QString());
    SaveFieldcastSetting("baudSetting", st.baud);
    SaveFieldcastSetting("nldSetting", ui.txtPort);
    SaveFieldcastSetting("xdldSetting", QStringLiteral("xdld|") + (ui.checkSendXDLD ? "1|" : "0|") +
                                            (ui.optSerialPartial ? "p|" : "f|") +
                                            (ui.checkSerialRestartApp      ? "app|"
                                             : ui.checkSerialRestartDevice ? "dev|"
                                                                           : "none|") +
                                            ui.comboXDLDBaud);
    auto b = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    SaveFieldcastSetting("sflSettingS", b(ui.chkSFLS) + QLatin1Char('|') + b(ui.chkSFLStreamS) + QLatin1Char('|') +
                                            b(ui.chkSFLXDATS) + QLatin1Char('|') + ui.comboSFLBlockSizeS);
    SaveFieldcastSetting("sflSettingN", b(ui.chkSFLN) + QLatin1Char('|') + b(ui.chkSFLStreamN) + QLatin1Char('|') +
                                            b(ui.chkSFLXDATN) + QLatin1Char('|') + ui.txtSFLPort + QLatin1Char('|') +
                                            ui.comboSFLBlockSizeN);
}

void MainModel::loadLastIP() {
    ui.comboIPList.clear();
    QString v = GetFieldcastSetting("lastIP");
    // Closes up the gap an empty entry leaves, so that it does not become a blank line in the
    // list.
    v.replace(QStringLiteral("||"), QStringLiteral("|"));
    if (v.isEmpty()) return;
    ui.comboIPList = v.split(QLatin1Char('|'));
    if (!ui.comboIPList.isEmpty() && ui.comboIPList.first().split(QLatin1Char('.')).size() == 4)
        ui.comboIP = ui.comboIPList.first();
}

void MainModel::saveLastIP() {
    QStringList old = GetFieldcastSetting("lastIP").split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const QString address = ui.comboIP;
    QStringList out;
    // A new address goes to the front and keeps at most 11 older ones, so the list holds up to 12.
    // A known address moves to the front instead, and the list does not grow.
    if (!old.contains(address)) {
        out << address;
        out << old.mid(0, 11);
    } else {
        old.removeAll(address);
        out << address << old;
    }
    // An empty address field would otherwise be stored as an entry of its own.
    out.removeAll(QString());
    SaveFieldcastSetting("lastIP", out.join(QLatin1Char('|')));
    // Reads the list back, so the control shows exactly what was stored.
    loadLastIP();
}

// --- serial devices and the quaylinkd port of the command line -------------

QString MainModel::serialDevicePath(int port) {
    // The environment comes first, then the user's setting, then the usual device name, so one run
    // can be redirected without changing the settings.
    const QByteArray env = qgetenv(QStringLiteral("FIELDCAST_COM%1").arg(port).toLatin1().constData());
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    const QString setting = GetFieldcastSetting(QStringLiteral("COM%1").arg(port));
    if (!setting.isEmpty()) return setting;
    // Ports count from 1 and the devices from 0: port 3 is /dev/ttyS2.
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString MainModel::networkPortOverride() {
    const QByteArray env = qgetenv("FIELDCAST_NET_PORT");
    // An empty result means that no override is set.
    return env.isEmpty() ? QString() : QString::fromLatin1(env).trimmed();
}

void MainModel::printOut(const QByteArray& text) { outputHandler_(text); }

} // namespace fieldcast
