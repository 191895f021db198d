// The broadcast listener's status queries while terminals broadcast, through
// the real windows: the main window's "Bcast Listener" box, the listener's
// Refresh button and Escape key, the main window's close. A terminal whose
// datagram arrives while a query waits is queried after it, never from inside
// its wait; every wait ends on Escape and on closing.
#include "download_program/BcastListener.h"
#include "download_program/MainModel.h"
#include "download_program/gui/frmBcastListener.h"
#include "download_program/gui/frmmain.h"
#include "download_program/modShared.h"
#include "peers/TerminalPeers.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"
#include "FieldcastWindow.h"
#include "ListenerWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>

using namespace fieldcast;
using listenertest::indicator;
using listenertest::querying;
using listenertest::refreshing;
using listenertest::when;

namespace {

// A terminal's loader on 127.0.0.1 that takes the connection and never
// answers "WHO:" (its status query waits the whole reply time), on a port
// whose next one is free for the listener's UDP socket.
std::unique_ptr<peers::QuaylinkdPeer> silentLoader() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        QUdpSocket probe;
        if (!probe.bind(QHostAddress::AnyIPv4, 0)) break;
        const quint16 udp = probe.localPort();
        probe.close();
        if (udp < 2) continue;
        auto peer = std::make_unique<peers::QuaylinkdPeer>(nullptr, static_cast<quint16>(udp - 1));
        if (peer->port() == udp - 1) {
            peer->script.who.clear();
            return peer;
        }
    }
    return nullptr;
}

// Terminal n's broadcast record, sent from 127.0.0.n.
QByteArray terminalRecord(int n) { return peers::broadcastRecord({"JQBC", "S" + QString::number(n), "430", "rfs1"}); }
bool broadcastFrom(int n, quint16 udpPort) {
    return peers::sendBroadcast(udpPort, terminalRecord(n), "127.0.0." + QString::number(n));
}

// The status column of the listener window's row of a serial number.
QString shownStatus(frmBcastListener* l, const QString& serial) {
    if (!l) return "(no window)";
    for (int i = 0; i < l->lvBcast->topLevelItemCount(); ++i)
        if (l->lvBcast->topLevelItem(i)->text(0) == serial) return l->lvBcast->topLevelItem(i)->text(2);
    return "(no row)";
}

bool refreshEnded(frmBcastListener* l) {
    return l && l->cmdRefresh->text() == "Refresh" && l->cmdRefresh->isEnabled() && l->panel1->text() == "Listening";
}

// Ends the test program with a message when the event loop has not
// returned in time: a loop that runs no events any more cannot be left
// from inside.
class Watchdog {
public:
    explicit Watchdog(int seconds)
        : thread_([this, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; })) {
                  std::fprintf(stderr, "the event loop did not return within %d s\n", seconds);
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

} // namespace

class ListenerQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        listenertest::forgetListenerSettings();
        QFile::remove(getAppDataDir() + "/bcastlist.kxd");
        terminal = silentLoader();
        ASSERT_TRUE(terminal);
        OpenFieldcastWindow(model, window);
        if (HasFatalFailure()) return;
        model->ui.txtPort = QString::number(terminal->port());
        window->syncFromModel();
        window->STab->setCurrentIndex(1);
        QCoreApplication::processEvents();
        sendFromTheTerminals(broadcasts);
    }
    void TearDown() override {
        broadcasts.stop();
        if (window && window->listener()) window->listener()->close();
        QTest::qWait(20);
        window.reset();
        model.reset();
        held.clear();
        loaders.clear();
        QFile::remove(getAppDataDir() + "/bcastlist.kxd");
    }

    quint16 udpPort() const { return static_cast<quint16>(terminal->port() + 1); }

    // Terminals 1 to 3 broadcast every 0.5 s while the timer runs.
    void sendFromTheTerminals(QTimer& timer) {
        timer.setInterval(500);
        QObject::connect(&timer, &QTimer::timeout, window.get(), [this] {
            for (int n = 1; n <= 3; ++n) broadcastFrom(n, udpPort());
        });
    }

    // The list stored at the last exit: terminal 1 at 127.0.0.1.
    void storeTerminalOne() {
        platform::SaveSetting("Talvoren", "Fieldcast", "saveBcastList", "1");
        // Serial number, address, last broadcast, discretionary text, record.
        const QByteArrayList fields{"S1", "127.0.0.1", "01/02/26 10:00:00", "", terminalRecord(1)};
        pwtest::writeFile(getAppDataDir() + "/bcastlist.kxd", '"' + fields.join('\x1e') + "\"\r\n");
    }

    // Terminals 2 and 3 get loaders like terminal 1's: each of their
    // queries waits too, so their broadcasts keep the arrival queue full.
    void silentLoadersForTwoAndThree() {
        for (const char* address : {"127.0.0.2", "127.0.0.3"}) {
            auto server = std::make_unique<QTcpServer>();
            ASSERT_TRUE(server->listen(QHostAddress(address), terminal->port())) << address;
            QTcpServer* raw = server.get();
            QObject::connect(raw, &QTcpServer::newConnection, raw, [this, raw] {
                while (QTcpSocket* c = raw->nextPendingConnection()) held.emplace_back(c);
            });
            loaders.push_back(std::move(server));
        }
    }

    void clickBox() {
        QCoreApplication::processEvents();
        QTest::mouseClick(window->chkListener, Qt::LeftButton, {}, indicator(window->chkListener));
    }

    // Unless `done` holds after `ms`, the listener window is closed from the
    // main window's box (which unwinds every wait of the listener) and
    // `stuck` is set: a hang fails the test instead of stopping it.
    void rescueAfter(int ms, const std::function<bool()>& done) {
        QTimer::singleShot(ms, window.get(), [this, done] {
            if (done() || !window->listener()) return;
            stuck = true;
            if (window->chkListener->isChecked()) clickBox();
        });
    }

    std::unique_ptr<peers::QuaylinkdPeer> terminal;
    std::vector<std::unique_ptr<QTcpServer>> loaders;
    std::vector<std::unique_ptr<QTcpSocket>> held;
    std::unique_ptr<MainModel> model;
    std::unique_ptr<frmmain> window;
    QTimer broadcasts;
    bool stuck = false;
};

// A stored terminal that answers slowly, and three terminals, slow as well,
// that start broadcasting every 0.5 s while the start's refresh waits for
// it: the window shows before the refresh, and the refresh ends while they
// broadcast; they are queried after it.
TEST_F(ListenerQueryTest, StartShowsTheWindowAndEndsWhileTerminalsBroadcastDuringItsQuery) {
    storeTerminalOne();
    silentLoadersForTwoAndThree();
    bool shownDuringQuery = false, broadcastDuringQuery = false, clickReturned = false;
    when(window.get(), querying, [&] {
        shownDuringQuery = window->listener()->isVisible();
        broadcastDuringQuery = broadcastFrom(2, udpPort());
        broadcasts.start();
    });
    rescueAfter(40000, [&] { return clickReturned; });
    clickBox();
    clickReturned = true;
    EXPECT_FALSE(stuck) << "the start of the listener did not end";
    EXPECT_TRUE(broadcastDuringQuery);
    EXPECT_TRUE(shownDuringQuery) << "the window showed only after its first refresh";
    QPointer<frmBcastListener> l = window->listener();
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(window->chkListener->isChecked());
    EXPECT_TRUE(refreshEnded(l));

    // The terminals fall silent and the list settles: each took the
    // connection but never answered.
    l->model().whoRoundMs = 40;
    broadcasts.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return l && !l->model().queryBusy && !l->model().addingBcast; }, 60000));
    for (const char* serial : {"S1", "S2", "S3"}) EXPECT_EQ(shownStatus(l, serial), "Busy") << serial;
    EXPECT_TRUE(refreshEnded(l));
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

// Refresh clicked while the query of a terminal that has just broadcast
// waits, with three terminals broadcasting every 0.5 s: the refresh runs
// when that query has ended and ends itself; Escape ends it at once. The
// next refresh works normally.
struct QueryRefreshCase {
    const char* name;
    bool escape; // Escape pressed in the listener window during the refresh
};
void PrintTo(const QueryRefreshCase& c, std::ostream* os) { *os << c.name; }

class RefreshDuringAnArrivalsQuery : public ListenerQueryTest,
                                     public ::testing::WithParamInterface<QueryRefreshCase> {};

TEST_P(RefreshDuringAnArrivalsQuery, RefreshEnds) {
    clickBox();
    QPointer<frmBcastListener> l = window->listener();
    ASSERT_TRUE(l);
    ASSERT_TRUE(refreshEnded(l));
    l->model().whoRoundMs = 40; // a silent terminal's query waits 1 s
    l->model().refreshPauseMs = 0;

    bool clickedDuringQuery = false, escapePressed = false, refreshReturned = false;
    when(window.get(), querying, [&] {
        clickedDuringQuery = true;
        if (GetParam().escape)
            when(window.get(), refreshing, [&] {
                escapePressed = true;
                QTest::keyClick(l->lvBcast, Qt::Key_Escape);
            });
        QTest::mouseClick(l->cmdRefresh, Qt::LeftButton);
        refreshReturned = true;
    });
    rescueAfter(60000, [&] { return refreshReturned && refreshEnded(l); });
    broadcasts.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return clickedDuringQuery && refreshReturned && refreshEnded(l); }, 70000));
    EXPECT_FALSE(stuck) << "the refresh did not end";
    EXPECT_EQ(escapePressed, GetParam().escape);
    ASSERT_TRUE(l);

    // The terminals fall silent; the list settles, and a refresh ends with
    // every row's status.
    broadcasts.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l->model().queryBusy && !l->model().addingBcast; }, 20000));
    QTest::mouseClick(l->cmdRefresh, Qt::LeftButton);
    EXPECT_TRUE(refreshEnded(l));
    EXPECT_EQ(shownStatus(l, "S1"), "Busy");
    EXPECT_EQ(shownStatus(l, "S2"), "Disconnected");
    EXPECT_EQ(shownStatus(l, "S3"), "Disconnected");
    EXPECT_EQ(l->lvBcast->topLevelItemCount(), 3);
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RefreshDuringAnArrivalsQuery,
                         ::testing::Values(QueryRefreshCase{"RunsWhenTheQueryHasEnded", false},
                                           QueryRefreshCase{"EscapeStopsIt", true}),
                         [](const ::testing::TestParamInfo<QueryRefreshCase>& info) {
                             return std::string(info.param.name);
                         });

// The program as it runs: the application's event loop, the start's query
// waiting for the stored terminal, a terminal broadcasting meanwhile, and
// the main window closed: the event loop returns.
TEST_F(ListenerQueryTest, ClosingTheMainWindowDuringAQueryEndsTheEventLoop) {
    ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
    storeTerminalOne();
    bool closedDuringQuery = false;
    when(window.get(), querying, [&] {
        ASSERT_TRUE(broadcastFrom(2, udpPort()));
        // Once the datagram's arrival has been taken, during the same query.
        when(
            window.get(), [](BcastListener& m) { return m.addingBcast; },
            [&] {
                QTimer::singleShot(300, window.get(), [&] {
                    closedDuringQuery = window->listener() && window->listener()->model().queryBusy;
                    window->close();
                });
            });
    });
    QTimer::singleShot(0, window.get(), [&] { clickBox(); });
    int code = -1;
    {
        const Watchdog watchdog(120);
        code = QApplication::exec();
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(closedDuringQuery);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->listener() == nullptr; }, 5000));
}
