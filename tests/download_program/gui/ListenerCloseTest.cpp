// The broadcast listener's window closed while one of its waits runs: the
// refresh's pause, a status query, the start's own refresh. The window is
// deleted on close, and the waits let that deletion run under them; nothing
// may touch the window or its listener after that. Run under the sanitizers
// in CI, where a use after the deletion is a report.
#include "download_program/BcastListener.h"
#include "download_program/MainModel.h"
#include "download_program/gui/frmBcastListener.h"
#include "download_program/gui/frmmain.h"
#include "support/TestEnvironment.h"
#include "FieldcastWindow.h"
#include "ListenerWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace fieldcast;
using listenertest::indicator;
using listenertest::querying;
using listenertest::refreshing;
using listenertest::requestClose;

namespace {

// A terminal's loader that takes the connection and never answers "WHO:",
// on a port whose next one (the listener's UDP port) is free.
struct SilentTerminal {
    QTcpServer server;
    std::vector<std::unique_ptr<QTcpSocket>> held;
    quint16 port = 0;
    SilentTerminal() {
        for (int attempt = 0; attempt < 20 && port == 0; ++attempt) {
            if (!server.listen(QHostAddress::LocalHost, 0)) return;
            QUdpSocket probe;
            if (server.serverPort() < 65535 && probe.bind(QHostAddress::AnyIPv4, server.serverPort() + 1)) {
                port = server.serverPort();
                break;
            }
            server.close();
        }
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) held.emplace_back(s);
        });
    }
};

// A quaylinkd port whose next port is free for the listener's UDP socket.
quint16 portBelowFreeUdpPort() {
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::AnyIPv4, 0)) return 0;
    return static_cast<quint16>(probe.localPort() - 1);
}

} // namespace

class ListenerCloseTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        listenertest::forgetListenerSettings();
        OpenFieldcastWindow(model, window);
        if (HasFatalFailure()) return;
        window->STab->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        if (window->listener()) window->listener()->close();
        QTest::qWait(20);
        window.reset();
        model.reset();
    }

    void usePort(quint16 port) {
        model->ui.txtPort = QString::number(port);
        window->syncFromModel();
    }

    // Ticks "Bcast Listener" and waits for the start (its refresh included).
    frmBcastListener* openListener() {
        QCoreApplication::processEvents();
        QTest::mouseClick(window->chkListener, Qt::LeftButton, {}, indicator(window->chkListener));
        frmBcastListener* l = window->listener();
        if (!l || !l->isVisible() || l->model().panel1 != QLatin1String("Listening")) return nullptr;
        return l;
    }

    void when(const std::function<bool(BcastListener&)>& now, const std::function<void()>& action) {
        listenertest::when(window.get(), now, action);
    }
    void untick() { QTest::mouseClick(window->chkListener, Qt::LeftButton, {}, indicator(window->chkListener)); }

    // The window is gone, the box is clear, the UDP port is free again, no
    // box was shown; and the listener opens and refreshes again.
    void expectClosedAndReopens(quint16 port) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->listener() == nullptr; }, 2000));
        EXPECT_FALSE(window->chkListener->isChecked());
        QUdpSocket again;
        EXPECT_TRUE(again.bind(QHostAddress::AnyIPv4, port + 1));
        again.close();
        EXPECT_TRUE(pwtest::messages().shown().empty());
        frmBcastListener* l = openListener();
        ASSERT_NE(l, nullptr);
        l->model().refreshPauseMs = 0;
        QTest::mouseClick(l->cmdRefresh, Qt::LeftButton);
        EXPECT_EQ(l->cmdRefresh->text(), "Refresh");
        EXPECT_TRUE(l->cmdRefresh->isEnabled());
        EXPECT_EQ(l->panel1->text(), "Listening");
    }

    std::unique_ptr<MainModel> model;
    std::unique_ptr<frmmain> window;
};

// How the listener's window is closed while its refresh waits.
enum class CloseBy { WindowSystem, Untick };
struct RefreshCase {
    const char* name;
    CloseBy by;
    bool withSilentTerminal; // the refresh waits in a status query, else in its pause
};

class ListenerClosedDuringRefresh : public ListenerCloseTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(ListenerClosedDuringRefresh, WindowGoesAndNothingOfItIsUsed) {
    const RefreshCase c = GetParam();
    SilentTerminal terminal;
    quint16 port = 0;
    if (c.withSilentTerminal) {
        ASSERT_NE(terminal.port, 0);
        port = terminal.port;
    } else {
        port = portBelowFreeUdpPort();
        ASSERT_NE(port, 0);
    }
    usePort(port);
    QPointer<frmBcastListener> l = openListener();
    ASSERT_TRUE(l);
    if (c.withSilentTerminal) {
        BcastRow row;
        row.key = row.serial = "S1";
        row.ip = "127.0.0.1";
        l->model().rows << row;
        l->sync();
    }

    bool closedDuringRefresh = false;
    when(refreshing, [&] {
        closedDuringRefresh = true;
        if (c.by == CloseBy::WindowSystem) requestClose(l);
        else untick();
    });
    QTest::mouseClick(l->cmdRefresh, Qt::LeftButton);
    EXPECT_TRUE(closedDuringRefresh);
    expectClosedAndReopens(port);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListenerClosedDuringRefresh,
                         ::testing::Values(RefreshCase{"CloseRequestInThePause", CloseBy::WindowSystem, false},
                                           RefreshCase{"UntickInThePause", CloseBy::Untick, false},
                                           RefreshCase{"CloseRequestInAStatusQuery", CloseBy::WindowSystem, true},
                                           RefreshCase{"UntickInAStatusQuery", CloseBy::Untick, true}),
                         [](const ::testing::TestParamInfo<RefreshCase>& info) {
                             return std::string(info.param.name);
                         });

// A double-click on "Bcast Listener": the first click opens the listener,
// whose start refreshes the list and waits; the second click arrives in that
// wait and closes it again.
TEST_F(ListenerCloseTest, DoubleClickOnTheBoxOpensAndClosesDuringTheStart) {
    const quint16 port = portBelowFreeUdpPort();
    ASSERT_NE(port, 0);
    usePort(port);
    QCheckBox* box = window->chkListener;
    bool secondClickDuringStart = false, firstClickReturned = false;
    when(refreshing, [&] {
        secondClickDuringStart = !firstClickReturned;
        // The second half of a double-click as the box receives it.
        QTest::mousePress(box, Qt::LeftButton, {}, indicator(box));
        QTest::mouseDClick(box, Qt::LeftButton, {}, indicator(box));
        QTest::mouseRelease(box, Qt::LeftButton, {}, indicator(box));
    });
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator(box));
    firstClickReturned = true;
    EXPECT_TRUE(secondClickDuringStart);
    expectClosedAndReopens(port);
}

// The other waits of the listener: the status query of a terminal that has
// just broadcast, and the one the automatic download makes before it sends.
TEST_F(ListenerCloseTest, ClosedDuringTheQueryOfAnArrival) {
    SilentTerminal terminal;
    ASSERT_NE(terminal.port, 0);
    usePort(terminal.port);
    QPointer<frmBcastListener> l = openListener();
    ASSERT_TRUE(l);
    bool closedDuringQuery = false;
    when(querying, [&] {
        closedDuringQuery = true;
        requestClose(l);
    });
    QUdpSocket terminalBroadcast;
    const QByteArray record =
        QByteArray("B") + char(kRecordFS) + "S7" + char(kRecordFS) + "43" + char(kRecordFS) + "rfs1";
    ASSERT_EQ(terminalBroadcast.writeDatagram(record, QHostAddress::LocalHost, terminal.port + 1), record.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return closedDuringQuery; }, 5000));
    expectClosedAndReopens(terminal.port);
}

TEST_F(ListenerCloseTest, ClosedDuringTheAutomaticDownloadsQuery) {
    SilentTerminal terminal;
    ASSERT_NE(terminal.port, 0);
    usePort(terminal.port);
    const QString dir = pwtest::freshDir("listener-close-auto");
    pwtest::writeFile(dir + "/app.tgz", "package");
    model->ui.txtfilen = dir + "/app.tgz";
    window->syncFromModel();
    QPointer<frmBcastListener> l = openListener();
    ASSERT_TRUE(l);
    BcastRow row;
    row.id = 99;
    row.key = row.serial = "S1";
    row.ip = "127.0.0.1";
    row.status = kStatusWaiting;
    l->model().rows << row;
    l->model().tickMs = 10;
    l->sync();
    bool closedDuringQuery = false;
    when(querying, [&] {
        closedDuringQuery = true;
        untick();
    });
    QTest::mouseClick(l->chkAuto, Qt::LeftButton);
    ASSERT_TRUE(l->chkAuto->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return closedDuringQuery; }, 5000));
    expectClosedAndReopens(terminal.port);
    EXPECT_FALSE(model->ui.chkAuto);
}
