#pragma once
// The download program's main window without its widgets: the state record
// that every road shares, the controls' values, start-up, settings and exit,
// and the roads themselves (network send over quaylinkd or Screen Runner,
// Screen Runner exchanges and block transfer over a serial line, the serial
// download, the command line).
//
// A road is sequential code; its waits run the event loop until one of the
// state record's flags changes, so socket, serial and timer events (and a
// window's buttons) run inside them. Nothing here needs a display.
#include "download_program/ConnectionWitness.h"
#include "download_program/Quaylink.h"
#include "download_program/SrFrame.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class QFile;
class QTcpSocket;
class QSerialPort;
class QEventLoop;

namespace fieldcast {

class XdldExchange;

// Process exit codes of a command-line run.
enum ExitCode : int {
    kExitComplete = 0,
    kExitAppRestarted = 1,
    kExitRebooting = 2,
    kExitBadArgs = -1,
    kExitBadFile = -2,
    kExitBadAddress = -3,
    kExitTimeout = -4,
    kExitNoSpace = -5,
    kExitTransfer = -6,
    kExitPort = -7,
};

// Loader session state: which command the terminal's next reply over TCP
// belongs to.
enum LoaderState : int {
    kConnecting = 1, kVerSent = 2, kAspSent = 3, kDldSent = 4, kTransferring = 5, kInstalling = 6,
    kComplete = 7, kFailed = 8, kArtSent = 9, kRstSent = 10, kRtcSent = 11, kXsetvarSent = 12,
};

// Download result code shared with the broadcast listener's automatic download.
enum DownloadResult : int { kResultIdle = 0, kResultStarted = 1, kResultComplete = 2, kResultFailed = 3,
                            kResultCancelled = 4, kResultBooked = 9 };

inline constexpr const char* kProgramTitle = "Fieldcast";
inline constexpr const char* kSettingsApp = "Talvoren";

// The program's per-user values (section kProgramTitle of kSettingsApp).
QString GetFieldcastSetting(const QString& key);
void SaveFieldcastSetting(const QString& key, const QString& value);

// The controls of the two tabs, as values. A window mirrors them; the
// handlers below keep them consistent the way the controls' own handlers do.
struct Controls {
    int STab = 0;  // 0 Serial, 1 Network
    bool visible = false;
    QString lblStatus = QStringLiteral("Disconnected");
    int ProgBar = 0;
    bool lbletlVisible = false, lblTimeVisible = false;
    QString lblTime = QStringLiteral("0 s");

    // Serial tab
    bool optCom1 = false, optCom2 = false, optComOther = false;
    int comboComIndex = 0;  // item 0 is "COM3"
    bool b115200 = false, b19200 = false, b9600 = false, bOther = false;
    QString comboBaud = QStringLiteral("300");
    bool checkSendXDLD = false, chkSFLS = false;
    bool frameModeVisible = false, frameSFLSOptionsVisible = false;
    bool xdldBaudVisible = false, sflBlockSizeSVisible = true;
    QString comboXDLDBaud;
    bool optSerialFull = false, optSerialPartial = true;
    bool checkSerialRestartApp = false, checkSerialRestartDevice = false;
    bool chkSFLStreamS = true, chkSFLXDATS = false;
    QString comboSFLBlockSizeS = QStringLiteral("480");
    QString txtfile;

    // Network tab
    QString comboIP;
    QStringList comboIPList;
    QString txtfilen;
    bool optNetworkFull = false, optNetworkPartial = true;
    bool chkSFLN = false;
    QString txtSFLPort = QStringLiteral("9001");
    bool chkSFLStreamN = true, chkSFLXDATN = false;
    QString comboSFLBlockSizeN = QStringLiteral("2048");
    bool chkSetRTC = false, chkKillApps = false, chkReboot = false, chkRunApp = false;
    QString txtPort = QStringLiteral("5142");
    int listNetPTop[3] = {0, 2, 2};  // owner list "7".."4"; group and others "7".."0"
    bool listNetPEnabled = true;
    QStringList listNetO = {QStringLiteral("usr8"), QStringLiteral("usr7"), QStringLiteral("usr6"),
                            QStringLiteral("usr5"), QStringLiteral("usr4"), QStringLiteral("usr3"),
                            QStringLiteral("usr2"), QStringLiteral("usr1")};
    int listNetOTop = 7;
    bool chkAuto = false;  // the broadcast listener's Auto Download

    // Idle and busy
    bool cmdSendEnabled = true, frameSFLNEnabled = true, cmdBrowseEnabled = true, cmdDownloadEnabled = true;
    bool checkSendXDLDEnabled = true, chkSFLSEnabled = true, frame1Enabled = true, frame2Enabled = true;
    bool frameSFLSOptionsEnabled = true, cmdfileEnabled = true, lblTalvorenEnabled = true;
    QString cmdExitCaption = QStringLiteral("Exit"), cmdExitNCaption = QStringLiteral("Exit");

    // The permission digit at the top of list i.
    QChar permissionDigit(int i) const;
    // The mode field of the DLD: request.
    QString permissionMode() const;
    QString owner() const { return listNetO.value(listNetOTop); }
};

// The state record of the roads.
struct MainState {
    qint16 port = 0;
    QString baud;
    double timeout = 0;  // milliseconds
    bool gotTimeout = false, retry = false, cancelled = false, silent = false, doSend = false;
    qint16 xdldMode = 0;
    QString pexloPath;
    QByteArray srReplyBuffer;
    QString pexloComTimeout = QStringLiteral("4");
    int sflDelaySerial = 1, sflDelayNetwork = 60;
    qint16 hiddenOptions = 0;
    bool replyReceived = false, sflComplete = false;
    qint64 bytesSent = 0, prevBytesSent = 0, fileLength = 0;
    bool sendComplete = false, commandsUnsupported = false;
    qint16 toolRetryCount = 0, srReplyMode = 0;
    bool noWait = false;
    int loaderState = 0;
    QString hostVersion;
};

// Thrown by doExitProcess and carried out of every wait; it never crosses an
// event loop (the handlers catch it and re-raise it after their wait).
struct ProcessExit {
    int code;
};

class MainModel : public QObject {
    Q_OBJECT
public:
    explicit MainModel(QObject* parent = nullptr);
    ~MainModel() override;

    MainState st;
    Controls ui;
    int downloadResultCode = kResultIdle;

    // How the process ends; by default the process ends at once.
    void setExitHandler(std::function<void(int)> handler) { exitHandler_ = std::move(handler); }
    // Standard output of the query results; by default the process's.
    void setOutputHandler(std::function<void(const QByteArray&)> handler) { outputHandler_ = std::move(handler); }

    // Start-up (without a window) and the command line.
    void startUp();
    // A window run asks for the serial tool when it is not found.
    bool toolPromptAllowed = false;
    static QString readPexloPathFile();
    QString findPexlo(const QString& programDir);
    // Dispatches the command line; false when there is nothing to run
    // without the main window (an empty command line or a file list).
    bool runCommandLine(const QString& commandLine);
    static bool isCommandLineMode(const QString& commandLine);
    // True when the command line runs unattended, without the main window
    // (a silent transfer, the XDLD mode, a query without "-d", a silent file
    // list that names no file).
    static bool runsWithoutWindow(const QString& commandLine);
    // True when the command line names "-silent" (in any letter case, after a
    // blank or at its start): such a run asks nothing, not even for the
    // serial tool at start-up, also where it opens the main window.
    static bool asksNothing(const QString& commandLine);
    static bool isHelpRequest(const QString& commandLine);
    // A list of quoted paths (as the shell's menu passes it): the first one
    // goes into the file fields; nothing is sent.
    void cmdLineInputFile(const QString& commandLine);

    // Per-user settings.
    void loadSettings();
    void saveSettings();
    void loadLastIP();
    void saveLastIP();

    // Procedures of the main window.
    [[noreturn]] void doExitProcess(int exitCode);
    void status(const QString& update);
    void resetAll(bool setStatus);
    void cmdExitN_Click();
    // Closes the connection from this side and logs "Connection closed".
    void closeConnection();
    void cmdExit_Click();

    // Control handlers used by the command line and the settings.
    void optCom1_Click();
    void optCom2_Click();
    void optComOther_Click();
    void selectComboCom(int index);
    void selectBaudOption(const QString& baud);  // "115200", "19200", "9600" or other
    void setCheckSendXDLD(bool on);
    void setChkSFLS(bool on);
    void setCheckSerialRestartApp(bool on);
    void setCheckSerialRestartDevice(bool on);
    void setChkReboot(bool on);
    void setChkRunApp(bool on);
    void setTxtfile(const QString& text);
    void setTxtfilen(const QString& text);
    void setDefaultPermissions(bool executable);

    // Network road.
    void cmdSend_Click();
    bool connectHost();
    // Connects when needed, sends one command (or framed Screen Runner
    // message) for `state` and waits for its reply, a time-out, the close or
    // a cancel; false when the road ends here (send failed or cancelled).
    bool commandExchange(int state, const QString& statusText, const QByteArray& bytes, double limitMs);
    bool sendCommand(const QByteArray& text, bool quiet);
    bool sendDataBytes(const QByteArray& bytes);
    void SendFile(const QString& fname, int chunkSize);
    void postDownload();
    void startTimeout(double limitMs, bool showProgress);
    void stopTimeout();
    void delayMs(int ms);
    bool tcpConnected() const;

    // Screen Runner.
    bool frameSRMsg(const QByteArray& message, bool quiet);
    QByteArray sendSRCmd_serial(const QByteArray& command, const QString& baud);
    void SendFileSFL(const QString& fname, int chunkSize);
    void SendFileSFL_serial(const QString& fname, int chunkSize);

    // Serial download.
    void cmdDownload_Click();

    // The serial download tool (SerialTool.cpp): its arguments for the file
    // name `fileName` (no folder), the run in `workingDir` with a cancel
    // check (-1 when it cannot be started), the map of its exit codes for a
    // command-line run, and the restart of the terminal's application.
    QStringList pexloArguments(const QString& fileName) const;
    int ExecuteAndWait(const QString& program, const QStringList& arguments, const QString& workingDir, bool show);
    static int pexloExitCode(int toolCode);
    bool resetSRApp(bool wait);
    int srRestartPauseMs = 5000;  // the pause while the application restarts
    int srProbeTimeoutMs = 5000;  // the answer time of each restart exchange

    // The XDLD exchange that wraps the serial tool (created on first use).
    XdldExchange& xdld();
    // Window mode: shows the XDLD window modally; it runs the half that
    // st.xdldMode names and returns when the window unloads. Without it the
    // half runs hidden and the road waits for its end.
    std::function<void()> showXdldModal;
    // Window mode: the port-busy dialog; true when the user chose Retry.
    std::function<bool()> portBusyDialog;
    // Command-line use: the main window is hidden or the run is silent.
    bool commandLineUse() const { return st.silent || !ui.visible; }
    // Runs f the way every event handler of the model runs (an end of the
    // process inside it is carried out).
    void runGuarded(const std::function<void()>& f) { guarded(f); }

    // The network send as a button press or as the automatic download's
    // (which the broadcast listener asks for with startAutoSend).
    void runNetworkSend(bool automatic);
    void startAutoSend();
    bool lastSendAutomatic() const { return lastSendAutomatic_; }
    // A network send is running or waits for the terminal's result.
    bool networkBusy() const;
    QString tcpPeerAddress() const;
    // The usage window (window builds); without it the usage text goes to
    // the standard output.
    std::function<void(const QString& caption, const QString& text)> usageWindow;
    // The query mode's "-d": shows the main window and opens the debug console.
    std::function<void()> debugConsoleRequested;

    // How long the terminal may take to give its result after the last
    // block (ten minutes).
    void setResultTimeout(int ms) { resultTimer_.setInterval(ms); }

    // Serial port number to device path.
    static QString serialDevicePath(int port);
    // The quaylinkd port of the "-n " mode (FIELDCAST_NET_PORT moves it for tests).
    static QString networkPortOverride();

    // Runs events until pred() holds (or the process ends).
    void waitUntil(const std::function<bool()>& pred);
    void letEventsRun();

signals:
    void changed();

private:
    void serialPress();
    void failBlockTransfer(const QString& error);
    void serialToolRoad(const QString& folder, const QString& name);
    // The serial road's end; responseFailed: the XDLD response reported a
    // failure or never came.
    void serialFinalReport(int toolExit, bool responseFailed = false);
    bool autoSendPending_ = false, lastSendAutomatic_ = false, sendRunning_ = false;
    std::unique_ptr<XdldExchange> xdld_;
    // The command line's modes.
    void cmdLineNetwork(const QString& text);
    void cmdLineSerial(const QString& text);
    void cmdLineXDLD(const QString& text);
    bool applyTypeOrRestart(const QString& name, const QString& value);
    void cmdLineSRQuery(const QString& text);
    void showUsage();
    void printSRResponse(const QString& file, const QByteArray& results);
    void printOut(const QByteArray& text);
    void applyFilePath(const QString& path);

    // Network dispatch.
    void onReadyRead();
    void dispatchPending();
    void dispatchQuaylink(const QByteArray& reply);
    void dispatchScreenRunner(const sr::Unit& unit);
    void onDisconnected();
    void failDownload(int exitCode, const QString& box, const QString& title, const QString& logLine);
    void downloadSucceeded();
    // The start of a file transfer (counts, status, log, the pause before the
    // first block, the file opened); false when the file cannot be read.
    bool beginTransfer(QFile& file, const QString& logLine);
    void endTransferSendFailed();
    // The connection is gone (or a block timed out): reported once, the
    // download fails with the exit code of a lost connection.
    void connectionLost(const QString& reason);
    // The connection closed while the terminal installs: when the terminal
    // took every byte and closed in order it restarts and the download is
    // complete; a reset, or bytes it never acknowledged, fail the download.
    void installConnectionClosed();
    // A download ends complete: the exit code in command-line use, else the
    // window back to idle with the status and the log line.
    void downloadComplete(int exitCode, const QString& statusText, const QString& logText);
    bool requestRefused_ = false; // the terminal refused DLD: or SFL
    // A message box of the network road (none during an automatic download).
    int roadBox(const QString& text, int flags, const QString& title);
    // All data is out: the terminal's result is awaited.
    void awaitResult();
    void sendRuntimeError(const QString& description);
    // No answer to the request or to a block within its limit.
    void requestTimedOut();
    bool closingOurselves_ = false;

    // Serial receive handlers.
    void MSComm_OnComm();
    void MSCommSFL_OnComm();
    // Opens a port on `port`'s device; on failure *error is "busy", "missing"
    // or a description of invalid settings.
    bool openSerial(QSerialPort* serial, const QString& baud, QString* error);
    // Reports an open failure; true when the user asked to try again.
    bool serialPortError(const QString& error, bool blockTransfer);
    void writeSerial(QSerialPort* port, const QByteArray& bytes);

    void guarded(const std::function<void()>& f);
    void wake();
    void finishExit(int code);
    void tmrTimeout_Timer();

    std::function<void(int)> exitHandler_;
    std::function<void(const QByteArray&)> outputHandler_;
    QTcpSocket* tcpClient_ = nullptr;
    // Holds the connection from the start of a file transfer until it ends,
    // so that a close by the terminal can be told apart from a reset.
    ConnectionWitness witness_;
    ConnectionEnding connectionEnding_; // how the terminal last ended it
    QSerialPort* MSComm_ = nullptr;
    QSerialPort* MSCommSFL_ = nullptr;
    QTimer tmrTimeout_, tmrNetSendTimeout_, tmrTime_, tmrCmdSendNetwork_, tmrCmdSendSerial_, resultTimer_;
    QTimer quietTimer_;
    QElapsedTimer timeoutClock_;
    double timeoutLimit_ = 0;
    bool showProgress_ = false;
    bool srRoad_ = false;        // the current network send uses Screen Runner
    QuaylinkReplyReader quaylinkReader_;
    sr::TcpUnitReader srReader_;
    bool dispatchQueued_ = false;
    int nakCount_ = 0;
    QList<QEventLoop*> loops_;
    bool exitRequested_ = false;
    int exitCode_ = 0;
};

} // namespace fieldcast
