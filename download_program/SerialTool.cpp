// The serial download by the external tool: its command line, its run, the
// map of its exit codes, the restart of the terminal's application that its
// code 10 asks for, and the XDLD exchange around it.
#include "download_program/MainModel.h"

#include "download_program/XdldExchange.h"
#include "download_program/modLog.h"
#include "platform/MessageService.h"

#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>

using platform::MsgBox;

namespace fieldcast {

// The exchange is made on first use and kept for later downloads. Its constructor makes this model
// its parent; clearing that leaves the unique_ptr as the single owner.
XdldExchange& MainModel::xdld() {
    if (!xdld_) {
        xdld_ = std::make_unique<XdldExchange>(*this);
        xdld_->setParent(nullptr);  // owned here
        // unload() clears waiting before it emits unloaded, so the wake here lets a waitUntil on
        // !waiting test its condition again and go on.
        connect(xdld_.get(), &XdldExchange::unloaded, this, [this] { wake(); });
    }
    return *xdld_;
}

// Each switch and its value form one argument, so a file name with spaces needs no quotes. Port 3,
// rate 115200 and file a.bin give -p3 -b115200 -ia.bin. The -w value is cut to a whole number, so
// 30.5 becomes -w30.
QStringList MainModel::pexloArguments(const QString& fileName) const {
    QStringList args;
    args << QStringLiteral("-t") + st.pexloComTimeout;
    if (st.silent) args << QStringLiteral("-w") + QString::number(static_cast<qint64>(st.timeout));
    args << QStringLiteral("-p") + QString::number(st.port) << QStringLiteral("-b") + st.baud
         << QStringLiteral("-i") + fileName;
    return args;
}

int MainModel::pexloExitCode(int toolCode) {
    switch (toolCode) {
    case 0: return kExitComplete;
    case 1: return kExitBadArgs;
    case 2: return kExitNoSpace;
    case 3: return kExitPort;
    case 7:
    case 8: return kExitBadFile;
    case 10: return kExitTimeout;  // once the restarts are used up
    // This also takes the -1 that ExecuteAndWait returns for a tool that did not start or that
    // crashed.
    default: return kExitTransfer;
    }
}

// Returns the tool's own exit code, or -1 when it could not be started or did not end normally. A
// cancelled run returns 0 as well, so the caller must look at st.cancelled before it takes 0 for
// success.
int MainModel::ExecuteAndWait(const QString& program, const QStringList& arguments, const QString& workingDir,
                              bool show) {
    Q_UNUSED(show);  // the tool has no window of its own here
    // Only an existing executable file is run, and only by its own path.
    const QFileInfo info(program);
    // An empty path ends here with -1. A relative one is refused too, since QProcess would
    // otherwise look for the name along the search path.
    if (program.isEmpty() || !info.isAbsolute() || !info.isFile() || !info.isExecutable()) return -1;
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    bool ended = false;
    connect(&process, &QProcess::finished, this, [&] {
        ended = true;
        wake();
    });
    // QProcess emits no finished signal for a program that failed to start, so that error has to
    // end the wait itself. After a crash finished does follow, so the other errors are left to it.
    connect(&process, &QProcess::errorOccurred, this, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            ended = true;
            wake();
        }
    });
    process.start();
    if (!process.waitForStarted(5000)) return -1;
    try {
        // The wait ends on either signal or on a cancel. A ProcessExit thrown through it must
        // first kill the tool, or the tool would outlive the run and keep the port.
        waitUntil([&] { return ended || st.cancelled; });
    } catch (const ProcessExit&) {
        process.kill();
        process.waitForFinished(2000);
        throw;
    }
    if (!ended) {  // cancelled: the tool is ended
        process.kill();
        process.waitForFinished(2000);
        return 0;
    }
    // exitCode() has a meaning only after a normal exit.
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

// Probes the terminal, sends XRSTAPP and, with wait set, probes again until the restarted
// application answers. True means that the steps asked for went through; false means that the
// tries ran out or the user cancelled.
bool MainModel::resetSRApp(bool wait) {
    // exchange() overwrites st.timeout, so the value is kept here and put back before a return of
    // true. The bounds come before the cast because a double outside the range of qint16 cannot be
    // converted: 40000 becomes 32767.
    const qint16 keptTimeout = static_cast<qint16>(qBound<double>(-32768, st.timeout, 32767));
    // The count runs on through both probes. If 5 tries fail before the restart, the eighth
    // failure after it is the 13th and gives up.
    int failures = 0;
    writeLog(QStringLiteral("Waiting for device..."));
    auto exchange = [this](const QByteArray& message) {
        st.srReplyMode = 1;
        st.timeout = srProbeTimeoutMs;
        sendSRCmd_serial(message, ui.comboXDLDBaud);
    };
    // The cancel is used up here: the flag is cleared and the caller sees a plain false, the same
    // as for a terminal that did not answer.
    auto cancel = [this] {
        resetAll(true);
        st.cancelled = false;
        return false;
    };
    // The presence probe until the terminal answers, 13 tries in all.
    auto probe = [&]() -> int {  // 1 answered, 0 gave up, -1 cancelled
        for (;;) {
            exchange("72");
            if (st.cancelled) return -1;
            if (!st.gotTimeout) return 1;
            if (++failures > 12) {
                writeLog(QStringLiteral("Device failed to respond, aborting..."));
                return 0;
            }
        }
    };
    int r = probe();
    if (r < 0) return cancel();
    if (r == 0) return false;
    writeLog(QStringLiteral("Sending msg: XRSTAPP"));
    // A missing answer to this command is not counted as a failure; the probe after the pause
    // shows whether the application is back.
    exchange("XRSTAPP");
    if (st.cancelled) return cancel();
    if (!wait) {
        st.timeout = keptTimeout;
        return true;
    }
    writeLog(QStringLiteral("Waiting for device..."));
    delayMs(srRestartPauseMs);
    if (st.cancelled) return cancel();
    r = probe();
    if (r < 0) return cancel();
    if (r == 0) return false;
    st.timeout = keptTimeout;
    return true;
}

// The order is XDLD request, tool, XDLD response. The exchange and the tool use the same serial
// port, so the tool may start only after unload() has closed it, which is what the wait on waiting
// ensures.
void MainModel::serialToolRoad(const QString& folder, const QString& name) {
    const bool cmd = st.silent;
    if (ui.checkSendXDLD) {
        if (cmd || !ui.visible || !showXdldModal) {
            XdldExchange& x = xdld();
            if (!x.waiting) {
                st.xdldMode = 0;
                x.load();
            }
            x.doSend();
            waitUntil([&x] { return !x.waiting; });
        } else {
            status(QStringLiteral("Sending XDLD..."));
            st.xdldMode = 0;
            showXdldModal();
        }
        letEventsRun();
    }
    // The tool is skipped here, so 0 stands in for its code; the final report looks at the cancel
    // and time-out flags before it uses that 0.
    if (ui.chkSFLS || st.cancelled || st.gotTimeout) {
        serialFinalReport(0);
        return;
    }

    if (!cmd) status(QStringLiteral("Downloading file..."));
    const QStringList args = pexloArguments(name);
    // This text is for the log alone. The quotes make a name with spaces readable, as in -i"my
    // file.bin", while the tool receives args without them.
    QString commandText = QLatin1Char('"') + st.pexloPath + QLatin1Char('"');
    for (const QString& a : args)
        commandText += QLatin1Char(' ') + (a.startsWith(QLatin1String("-i")) ? QStringLiteral("-i\"") + a.mid(2) + QLatin1Char('"') : a);
    writeLog(QStringLiteral("Starting download: ") + commandText);
    if (st.pexloPath.isEmpty()) writeLog(QStringLiteral("ERROR: pexlo.exe was not found"));
    const int toolExit = ExecuteAndWait(st.pexloPath, args, folder, !cmd);
    writeLog(QStringLiteral("pexlo returned: ") + QString::number(toolExit));

    if (cmd && toolExit != 0) {
        if (toolExit == 10) {
            // The count is kept in st and not in a local variable, because serialPress begins the
            // download afresh and this call then returns.
            if (st.toolRetryCount < 3 && resetSRApp(true)) {
                ++st.toolRetryCount;
                serialPress();
                return;
            }
            doExitProcess(kExitTimeout);
        }
        doExitProcess(pexloExitCode(toolExit));
    }
    letEventsRun();
    if (ui.checkSendXDLD && !st.cancelled) {
        writeLog(QStringLiteral("Download done, waiting for XDLD response..."));
        if (cmd || !ui.visible || !showXdldModal) {
            XdldExchange& x = xdld();
            // The mode must be set before load(), which copies it into the exchange.
            st.xdldMode = 1;
            x.load();
            x.doGetResponse();
            waitUntil([&x] { return !x.waiting; });
            // The exchange ended the run itself unless it was cancelled.
            if (cmd) doExitProcess(st.cancelled ? kExitTimeout : (x.responseOk() ? kExitComplete : kExitTransfer));
        } else {
            st.xdldMode = 1;
            showXdldModal();
        }
        // The terminal reported a failure, or the window closed before
        // its response: the download is not complete.
        if (!st.cancelled && !xdld().responseOk()) {
            serialFinalReport(toolExit, true);
            return;
        }
    }
    serialFinalReport(toolExit);
}

// The first case that holds decides the message: a failed response, then a cancel, then a
// time-out, then the tool's code. A time-out writes nothing here. A silent run ends here only on
// success.
void MainModel::serialFinalReport(int toolExit, bool responseFailed) {
    resetAll(true);
    if (responseFailed) {
        status(QStringLiteral("Download FAILED"));
        writeLog(QStringLiteral("Download FAILED"));
    } else if (st.cancelled) {
        status(QStringLiteral("Download CANCELLED"));
        writeLog(QStringLiteral("Download CANCELLED"));
    } else if (st.gotTimeout) {
    } else if (toolExit == 0) {
        status(QStringLiteral("Download Complete"));
        writeLog(QStringLiteral("Download Complete"));
        if (st.silent) doExitProcess(kExitComplete);
    } else {
        const QString text = QStringLiteral("Download ERROR (pexlo ") + QString::number(toolExit) + QLatin1Char(')');
        status(text);
        writeLog(text);
    }
}

// --- the network send's two starters -------------------------------------------

void MainModel::runNetworkSend(bool automatic) {
    // A send started by hand is refused only while another send runs; an automatic one also gives
    // way to an installing loader or a socket in use.
    if (sendRunning_ || (automatic && (!ui.chkAuto || networkBusy()))) {
        // The automatic download never starts beside another send, nor once
        // it has been turned off.
        if (automatic) downloadResultCode = ui.chkAuto ? kResultFailed : kResultIdle;
        return;
    }
    lastSendAutomatic_ = automatic;
    // The flag covers the whole of cmdSend_Click, so a second start that arrives while it handles
    // events is turned away above.
    sendRunning_ = true;
    guarded([this] { cmdSend_Click(); });
    sendRunning_ = false;
}

// Nothing is sent during this call; the flag is set before the timer starts, so it already holds
// when the timer fires.
void MainModel::startAutoSend() {
    autoSendPending_ = true;
    tmrCmdSendNetwork_.start();
}

bool MainModel::networkBusy() const {
    // A socket that is still connecting or closing counts as busy too.
    return sendRunning_ || st.loaderState == kInstalling || tcpClient_->state() != QAbstractSocket::UnconnectedState;
}

QString MainModel::tcpPeerAddress() const {
    return tcpClient_->state() == QAbstractSocket::ConnectedState ? tcpClient_->peerAddress().toString() : QString();
}

} // namespace fieldcast
