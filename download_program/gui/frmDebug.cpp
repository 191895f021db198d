/*
 * Sends one typed command and shows the traced traffic in colour. cmdSend_Click() picks the way by
 * the main window's tab: on tab 1 it opens a TCP connection, whose connected handler writes the
 * command and whose readyRead handler takes the reply; otherwise the main model sends it over the
 * serial line. Trace lines arrive through a sink shared by the program, which the constructor and
 * init() install and closing or destruction removes. Socket failures end in showError(), which
 * drops the connection.
 */
#include "download_program/gui/frmDebug.h"

#include "download_program/MainModel.h"
#include "download_program/gui/frmmain.h"
#include "download_program/modLog.h"
#include "platform/MessageService.h"
#include "platform/WinCodec.h"

#include <QColor>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTextEdit>
#include <QVBoxLayout>

namespace fieldcast {

frmDebug::frmDebug(frmmain& main) : QWidget(&main, Qt::Window), main_(main), tcpClient_(new QTcpSocket(this)) {
    setWindowTitle(QStringLiteral("Debug"));
    auto* l = new QVBoxLayout(this);
    frameError = new QGroupBox(this);
    auto* el = new QHBoxLayout(frameError);
    txtError = new QPlainTextEdit(QStringLiteral("Error!\r\n"), frameError);
    txtError->setReadOnly(true);
    txtError->setStyleSheet(QStringLiteral("color: red;"));
    txtError->setMaximumHeight(60);
    cmdRetry = new QPushButton(QStringLiteral("OK"), frameError);
    el->addWidget(txtError, 1);
    el->addWidget(cmdRetry);
    frameError->hide();
    l->addWidget(frameError);

    frameMessage = new QGroupBox(QStringLiteral("Send Message"), this);
    auto* ml = new QHBoxLayout(frameMessage);
    frameIP = new QGroupBox(frameMessage);
    frameIP->setFlat(true);
    auto* il = new QHBoxLayout(frameIP);
    il->setContentsMargins(0, 0, 0, 0);
    il->addWidget(new QLabel(QStringLiteral("IP:"), frameIP));
    txtIP = new QLineEdit(frameIP);
    il->addWidget(txtIP);
    ml->addWidget(frameIP);
    ml->addWidget(new QLabel(QStringLiteral("Cmd:"), frameMessage));
    txtMsg = new QLineEdit(frameMessage);
    txtMsg->installEventFilter(this);
    ml->addWidget(txtMsg, 1);
    cmdSend = new QPushButton(QStringLiteral("Send"), frameMessage);
    ml->addWidget(cmdSend);
    l->addWidget(frameMessage);

    txtDebug = new QTextEdit(this);
    txtDebug->setReadOnly(true);
    txtDebug->setPlainText(QStringLiteral("Capturing Messages...\n"));
    l->addWidget(txtDebug, 1);
    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    auto* cl = new QHBoxLayout;
    cl->addStretch();
    cl->addWidget(cmdClear);
    l->addLayout(cl);
    resize(560, 400);

    if (main_.model().ui.STab == 0) frameIP->hide();
    // Limits the connection attempt to two seconds. cmdSend_Click() starts it; a connection or
    // showError() stops it.
    tmrTimeout_.setInterval(2000);
    tmrTimeout_.setSingleShot(true);
    connect(&tmrTimeout_, &QTimer::timeout, this, [this] {
        showError(QStringLiteral("Error!\r\nUnable to connect to device: ") + txtIP->text());
    });
    connect(cmdClear, &QPushButton::clicked, this, [this] { txtDebug->clear(); });
    connect(cmdSend, &QPushButton::clicked, this, [this] { cmdSend_Click(); });
    connect(cmdRetry, &QPushButton::clicked, this, [this] {
        frameError->hide();
        // After an error Send stays disabled until the message is acknowledged here.
        cmdSend->setEnabled(true);
    });
    connect(tcpClient_, &QTcpSocket::connected, this, [this] {
        tmrTimeout_.stop();
        // The text is read when the connection stands, not when Send was clicked, so an edit made
        // in between is what goes out.
        const QByteArray msg = platform::toWindows1252(txtMsg->text());
        doDebug(msg, false);
        tcpClient_->write(msg);
    });
    connect(tcpClient_, &QTcpSocket::bytesWritten, this, [this] {
        // The signal can come several times for one message; Send is released when nothing is left
        // in the buffer.
        if (tcpClient_->bytesToWrite() == 0) cmdSend->setEnabled(true);
    });
    connect(tcpClient_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray data = tcpClient_->readAll();
        doDebug(data, true);
        if (data.startsWith("BADARGS"))
            showError(QStringLiteral("Command not supported.\r\nThe command you sent was not recognized, try again."));
    });
    connect(tcpClient_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A terminal that closes the connection from its side is a normal end of the exchange, not
        // an error to show.
        if (tcpClient_->error() == QAbstractSocket::RemoteHostClosedError) return;
        showError(QStringLiteral("Error: ") + tcpClient_->errorString());
    });
    setTraceSink([this](const QString& line, bool isReceived) { trace(line, isReceived); });
}

// The sink holds a pointer to this window, so it must be gone before the window is; a later trace
// would otherwise call into a deleted object.
frmDebug::~frmDebug() { setTraceSink({}); }

void frmDebug::trace(const QString& line, bool isReceived) {
    // Received red, sent blue.
    txtDebug->setTextColor(isReceived ? QColor(255, 0, 0) : QColor(0, 0, 255));
    // append() uses the current text colour, so the colour has to be set first; earlier lines keep
    // theirs.
    txtDebug->append(line);
}

void frmDebug::init(const QString& remoteHostIP, const QString& msg, bool send) {
    show();
    raise();
    // closeEvent() removed the sink, so it is installed again each time the window is brought up.
    // Empty arguments below leave the fields as the user last had them.
    setTraceSink([this](const QString& line, bool isReceived) { trace(line, isReceived); });
    if (!remoteHostIP.isEmpty()) txtIP->setText(remoteHostIP);
    if (!msg.isEmpty()) txtMsg->setText(msg);
    if (send) cmdSend_Click();
}

void frmDebug::showIPFrame(bool on) { frameIP->setVisible(on); }

void frmDebug::showError(const QString& text) {
    // The timer stops first, or its own message could replace this one moments later.
    tmrTimeout_.stop();
    if (tcpClient_->state() != QAbstractSocket::UnconnectedState) tcpClient_->abort();
    txtError->setPlainText(text);
    frameError->show();
}

void frmDebug::cmdSend_Click() {
    MainModel& m = main_.model();
    if (m.ui.STab == 1) {
        // Each command gets a new connection. A socket still connected or connecting is dropped,
        // because connectToHost() needs an unconnected one.
        if (tcpClient_->state() != QAbstractSocket::UnconnectedState) tcpClient_->abort();
        QHostAddress address;
        bool ok = false;
        const int port = m.ui.txtPort.trimmed().toInt(&ok);
        // setAddress() accepts numeric addresses only, so "localhost" is refused without a lookup.
        // The port must be a whole number from 1 to 65535: " 80 " passes after trimming, while an
        // empty text or 70000 does not. The range also keeps the cast to quint16 below exact.
        if (!address.setAddress(txtIP->text().trimmed()) || !ok || port < 1 || port > 65535) {
            platform::MsgBox(QStringLiteral("Error: Invalid address or port"), platform::vbInformation,
                             QLatin1String(kProgramTitle));
            cmdSend->setEnabled(true);
            return;
        }
        cmdSend->setEnabled(false);
        tmrTimeout_.start();
        tcpClient_->connectToHost(address, static_cast<quint16>(port));
        return;
    }
    // On the other tabs the time-out and reply mode are set in the shared model before the send.
    m.st.timeout = 5000;
    m.st.srReplyMode = 2;
    const QByteArray message = platform::toWindows1252(txtMsg->text());
    // The message is captured by copy and m refers to the main window's model, so the lambda
    // depends on no local of this function.
    m.runGuarded([&m, message] { m.sendSRCmd_serial(message, m.st.baud); });
}

bool frmDebug::eventFilter(QObject* watched, QEvent* event) {
    // Only the untouched prompt is selected whole, ready to be typed over; in any other text a
    // double-click selects a word as usual.
    if (watched == txtMsg && event->type() == QEvent::MouseButtonDblClick &&
        txtMsg->text() == QLatin1String("MSG:enter a message here")) {
        txtMsg->selectAll();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmDebug::closeEvent(QCloseEvent* event) {
    // Stops the tracing while the window is closed; init() turns it on again.
    setTraceSink({});
    tcpClient_->abort();
    event->accept();
}

} // namespace fieldcast
