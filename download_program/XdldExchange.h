#pragma once
// The XDLD exchange that wraps a serial download by the external tool: the
// XDLD request before the tool runs (answered by Screen Runner's ACK), and
// after it the download response, our ACK and an optional restart command.
//
// The state and the labels of the XDLD window live here, without widgets:
// the window (download_program/gui) mirrors them. In command-line use (the
// main window hidden or the run silent) nothing is shown and the exchange
// ends the process where it ends the exchange.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSerialPort;

namespace fieldcast {

class MainModel;

class XdldExchange : public QObject {
    Q_OBJECT
public:
    explicit XdldExchange(MainModel& main);
    ~XdldExchange() override;

    // Public state.
    bool waiting = false;  // from load to unload
    qint16 mode = 0;       // 0 request sent, 1 waiting for the response

    // What the window shows.
    QString caption;
    static inline const QString kSentText = QStringLiteral("XDLD command sent on COM Port ");
    static inline const QString kWaitText = QStringLiteral("Waiting for response");
    QString lblSent = kSentText;
    QString lblPort;
    QString lblWait = kWaitText;
    QString lblRestart;
    bool lblSentVisible = false, lblPortVisible = false, lblWaitVisible = false, lblRestartVisible = false;
    int pbTimeout = 0;
    bool pbTimeoutVisible = true;
    QString cmdCancelCaption = QStringLiteral("Cancel");
    bool visible = false;  // the window is shown (window mode only)
    // Seconds that each half waits when no time-out was set up.
    int requestTimeoutDefault = 5, responseTimeoutDefault = 240;

    // The window is loaded: resets the state; with the main window visible
    // it runs the half that the main window's xdldMode names.
    void load();
    // Port text, baud text and time-out in seconds (empty: keep).
    void setup(const QString& port, const QString& baud, const QString& timeoutSeconds);
    void doSend();
    void doGetResponse();
    void cmdCancel_Click();
    void unload();

    // The outcome of the last download response: true for result "1".
    bool responseOk() const { return responseOk_; }

signals:
    void changed();
    // The window must close (the exchange unloaded it).
    void unloaded();

private:
    bool commandLineUse() const;
    bool openPort();
    bool portError(const QString& error, int half);
    void send(const QByteArray& message);
    void onReadyRead();
    void tmrTimeout_Timer();
    void tmrUnload_Timer();
    void sendRestart(const QByteArray& command);
    void closePort();
    int endCode() const;

    MainModel& main_;
    QSerialPort* port_;
    QTimer tmrTimeout_, tmrUnload_;
    int ticks_ = 0;
    QString portText_, baudText_;
    qint16 timeoutSeconds_ = 0;
    bool responseHandled_ = false, restartSent_ = false, responseOk_ = false;
    QByteArray buffer_;
};

} // namespace fieldcast
