#pragma once
// The debug console: one command typed by hand goes to the terminal (raw
// over TCP on the Network tab, framed over the serial line on the Serial
// tab), and every message of the program is traced while it is shown.
#include <QTimer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTcpSocket;
class QTextEdit;

namespace fieldcast {

class frmmain;

class frmDebug : public QWidget {
    Q_OBJECT
public:
    explicit frmDebug(frmmain& main);
    ~frmDebug() override;
    void init(const QString& remoteHostIP, const QString& msg, bool send);
    void showIPFrame(bool on);
    void cmdSend_Click();
    void showError(const QString& text);

    QTextEdit* txtDebug;
    QPushButton *cmdClear, *cmdSend, *cmdRetry;
    QGroupBox *frameMessage, *frameIP, *frameError;
    QLineEdit *txtIP, *txtMsg;
    QPlainTextEdit* txtError;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trace(const QString& line, bool isReceived);
    frmmain& main_;
    QTcpSocket* tcpClient_;
    QTimer tmrTimeout_;
};

} // namespace fieldcast
