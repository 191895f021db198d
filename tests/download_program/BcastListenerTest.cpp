// The broadcast listener and the automatic download, without a window,
// against the simulated terminal's broadcasts and its quaylinkd.
#include "DownloadFixture.h"

#include "download_program/BcastListener.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

using namespace fctest;
using fieldcast::BcastListener;
using fieldcast::BcastRow;

namespace {
const QChar FS(0x1c), GS(0x1d), RS(0x1e);

bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QString record(const QString& serial, const QString& discretionary = QString()) {
    QStringList keys(26, "0");
    keys[0] = "1";     // MK#0 non TKX
    keys[3] = "2";     // MK#3 TKX
    keys[10] = "5";    // DUKPT0 1DES
    keys[12] = "7";    // DUKPT2 3DES
    keys[13] = "3";    // both RKL keys
    keys[14] = "1";    // root key0
    keys[16] = "5";    // usr2 key0 and key2
    keys[23] = "KSN0";
    keys[24] = "";
    keys[25] = "KSN2";
    return QStringList{"JQBC", serial, "430", "rfs 1.2", "2.6.30", "app;1.0" + QString(GS) + "lib;2.1", discretionary,
                       keys.join(GS), "end"}
        .join(FS);
}
} // namespace

class BcastTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        model = std::make_unique<fieldcast::MainModel>();
        model->setExitHandler([](int) {});
        model->startUp();
        model->ui.txtPort = QString::number(quaylinkd.port());
        listener = std::make_unique<BcastListener>(*model);
        listener->udpPortOverride = 0;
        listener->whoRoundMs = 20;
        listener->connectAttemptMs = 200;
        listener->refreshPauseMs = 0;
        listener->tickMs = 50;
        listener->autoStartGraceMs = 1500;
    }
    void TearDown() override {
        listener.reset();
        DownloadTest::TearDown();
    }
    bool settled() {
        for (const BcastRow& r : listener->rows)
            if (r.status == fieldcast::kStatusRefreshing) return false;
        return !listener->queryBusy;
    }
    int dldCount() const {
        int n = 0;
        for (const QByteArray& c : quaylinkd.commands())
            if (c.startsWith("DLD:")) ++n;
        return n;
    }
    peers::QuaylinkdPeer quaylinkd;
    std::unique_ptr<BcastListener> listener;
};

TEST_F(BcastTest, BroadcastRowAndItsDetails) {
    quaylinkd.script.who = record("S123", "line one\r\nline two\r\n").toLatin1();
    ASSERT_TRUE(listener->startBcastListener());
    ASSERT_TRUE(peers::sendBroadcast(listener->boundPort(), record("S123", "not from a broadcast").toLatin1()));
    ASSERT_TRUE(waitUntil([&] { return listener->rows.size() == 1 && settled(); }));
    const BcastRow& r = listener->rows[0];
    EXPECT_EQ(r.serial, "S123");
    EXPECT_EQ(r.ip, "127.0.0.1");
    EXPECT_EQ(r.status, "Waiting for download");
    EXPECT_EQ(r.discretionary, "line one\nline two");  // only from the reply to WHO:
    EXPECT_EQ(listener->panel3, "Total Devices: 1");
    EXPECT_EQ(quaylinkd.commands(), QList<QByteArray>{"WHO:"});
    EXPECT_EQ(fieldcast::bcastDetails(r),
              "S/N: S123\nIP Address: 127.0.0.1\nModel: JQ 430\nRoot File System: rfs 1.2\nKernel: 2.6.30\n"
              "Packages: \n   app [1.0]\n   lib [2.1]\n"
              "IPP Key Status:\n   MK#0: non TKX\n   MK#3: TKX\n   DUKPT0 -1DES- KSN: KSN0\n   DUKPT2 -3DES- KSN: KSN2\n"
              "RKL Key Status: \n   private: installed\n   public: installed\n"
              "Injected User Key Status:\n   root: key0,\n   usr2: key0,key2,\n"
              "\nStatus: Waiting for download\nLast Bcast: " +
                  r.lastBcast + "\nDiscretionary: line one\nline two\n");
}

TEST_F(BcastTest, DetailsOfShortAndKeylessRecords) {
    BcastRow r;
    r.serial = "S9";
    r.record = QStringList{"x", "S9", "410", "r", "k", "", "", "", ""}.join(FS);
    r.status = "Busy";
    r.lastBcast = "t";
    EXPECT_EQ(fieldcast::bcastDetails(r), "S/N: S9\nIP Address: \nModel: JQ 410\nRoot File System: r\nKernel: k\n"
                                          "Packages: none\nKeys Loaded: unknown\n\nStatus: Busy\nLast Bcast: t\n");
    // 25 key entries: the DUKPT slot still counts, but its line needs 26.
    QStringList keys(25, "0");
    keys[11] = "5";
    r.record = QStringList{"x", "S9", "410", "r", "k", "", "", keys.join(GS), ""}.join(FS);
    EXPECT_TRUE(fieldcast::bcastDetails(r).contains("IPP Key Status:\nRKL Key Status: none\nInjected User Key Status: none\n"));
    r.record = QStringList{"x", "S9", "410", "r"}.join(FS);
    EXPECT_EQ(fieldcast::bcastDetails(r), r.record);
}

TEST_F(BcastTest, StatusQueries) {
    quaylinkd.script.who = record("S1").toLatin1();
    EXPECT_EQ(listener->queryDeviceStatus("127.0.0.1", "S1"), "Waiting for download");
    // Another terminal answers at that address: not the row's terminal.
    EXPECT_EQ(listener->queryDeviceStatus("127.0.0.1", "S2"), "Busy");
    quaylinkd.script.who.clear();  // accepts, never answers
    EXPECT_EQ(listener->queryDeviceStatus("127.0.0.1", "S1"), "Busy");
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    model->ui.txtPort = QString::number(closed.serverPort());
    closed.close();
    EXPECT_EQ(listener->queryDeviceStatus("127.0.0.1", "S1"), "Disconnected");
}

TEST_F(BcastTest, SecondDatagramOfAQueuedSenderIsDropped) {
    quaylinkd.script.who = record("S1").toLatin1();
    ASSERT_TRUE(listener->startBcastListener());
    peers::sendBroadcast(listener->boundPort(), record("S1").toLatin1());
    peers::sendBroadcast(listener->boundPort(), record("S2").toLatin1());
    ASSERT_TRUE(waitUntil([&] { return !listener->rows.isEmpty() && settled(); }));
    waitUntil([] { return false; }, 300);
    ASSERT_EQ(listener->rows.size(), 1);
    EXPECT_EQ(listener->rows[0].serial, "S1");
    // A record of fewer than four fields is no terminal.
    listener->addBcast("127.0.0.1", QStringList{"a", "b", "c"}.join(FS));
    EXPECT_EQ(listener->rows.size(), 1);
}

namespace {
// Terminals at several loopback addresses on one quaylinkd port, each
// answering "WHO:" with its own record after a delay, or flooding its reply.
class WhoResponders : public QObject {
public:
    int delayMs = 1000;
    bool flood = false;
    qint64 flooded = 0;      // bytes written by the flooding terminal
    bool floodEnded = false; // its connection was closed by the other side
    quint16 port = 0;

    bool listen(const QStringList& addresses) {
        for (const QString& a : addresses) {
            auto* server = new QTcpServer(this);
            if (!server->listen(QHostAddress(a), port)) return false;
            port = server->serverPort();
            connect(server, &QTcpServer::newConnection, this, [this, server, a] {
                while (QTcpSocket* sock = server->nextPendingConnection()) {
                    connect(sock, &QTcpSocket::readyRead, this, [this, sock, a] {
                        if (!sock->readAll().contains("WHO:")) return;
                        if (flood) {
                            floodOn(sock);
                            return;
                        }
                        const QByteArray reply = record("S" + a.section('.', 3)).toLatin1();
                        QPointer<QTcpSocket> p = sock;
                        QTimer::singleShot(delayMs, this, [p, reply] {
                            if (p) p->write(reply);
                        });
                    });
                }
            });
        }
        return true;
    }

private:
    void floodOn(QTcpSocket* sock) {
        const QByteArray chunk(64 * 1024, 'x');
        auto more = [this, sock, chunk] {
            // Keep a little ahead of the socket, up to 64 MB in all.
            while (sock->state() == QAbstractSocket::ConnectedState && sock->bytesToWrite() < 4 * chunk.size() &&
                   flooded < (64 << 20)) {
                sock->write(chunk);
                flooded += chunk.size();
            }
        };
        connect(sock, &QTcpSocket::bytesWritten, this, more);
        connect(sock, &QTcpSocket::disconnected, this, [this] { floodEnded = true; });
        connect(sock, &QAbstractSocket::errorOccurred, this, [this] { floodEnded = true; });
        sock->write(record("SFLOOD").toLatin1());
        more();
    }
};
} // namespace

TEST_F(BcastTest, DatagramsArrivingDuringAStatusQueryAreTakenByTheSamePass) {
    WhoResponders terminals;
    ASSERT_TRUE(terminals.listen({"127.0.0.1", "127.0.0.2", "127.0.0.3"}));
    model->ui.txtPort = QString::number(terminals.port);
    listener->whoRoundMs = 200; // 5 s for a reply
    ASSERT_TRUE(listener->startBcastListener());
    // Sent from timers: they fire inside the listener's waits.
    int sent = 0;
    for (int i = 1; i <= 3; ++i) {
        QTimer::singleShot(200 * (i - 1), listener.get(), [&, i] {
            const QString from = "127.0.0." + QString::number(i);
            if (peers::sendBroadcast(listener->boundPort(), record("S" + QString::number(i)).toLatin1(), from)) ++sent;
        });
    }
    ASSERT_TRUE(waitUntil([&] { return listener->rows.size() == 3 && settled(); }, 15000))
        << listener->rows.size() << " rows";
    EXPECT_EQ(sent, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(listener->rows[i].serial, "S" + QString::number(i + 1));
        EXPECT_EQ(listener->rows[i].ip, "127.0.0." + QString::number(i + 1));
        EXPECT_EQ(listener->rows[i].status, "Waiting for download");
    }
    // And it still hears the next one: S2 now broadcasts from the address
    // where S3 answers.
    ASSERT_TRUE(peers::sendBroadcast(listener->boundPort(), record("S2").toLatin1(), "127.0.0.3"));
    ASSERT_TRUE(waitUntil([&] { return listener->rows[1].ip == "127.0.0.3" && settled(); }, 5000));
    EXPECT_EQ(listener->rows[1].status, "Busy");
}

TEST_F(BcastTest, AFloodedWhoReplyIsRefusedAndItsConnectionClosed) {
    WhoResponders terminals;
    terminals.flood = true;
    ASSERT_TRUE(terminals.listen({"127.0.0.1"}));
    model->ui.txtPort = QString::number(terminals.port);
    listener->whoRoundMs = 200;
    EXPECT_EQ(listener->queryDeviceStatus("127.0.0.1", "SFLOOD"), "Busy"); // no answer taken
    EXPECT_TRUE(waitUntil([&] { return terminals.floodEnded; }, 5000));
    EXPECT_LT(terminals.flooded, 32 << 20); // what the system's buffers took, not the flood
    EXPECT_TRUE(listener->rows.isEmpty());  // nothing of it became a row
}

TEST_F(BcastTest, StoredListKeepsSeparatorsQuotesAndLineBreaks) {
    BcastRow a;
    a.serial = a.key = "S\"1";
    a.ip = "10.0.0.1";
    a.lastBcast = "17/12/2026 05:00:00";
    a.discretionary = "two\nlines with % and " + QString(RS) + " inside";
    a.record = record("S\"1", "x\r\ny");
    BcastRow b = a;
    b.serial = b.key = "S2";
    b.discretionary.clear();
    const QList<BcastRow> back = fieldcast::parseBcastList(fieldcast::formatBcastList({a, b}));
    ASSERT_EQ(back.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const BcastRow& want = i ? b : a;
        EXPECT_EQ(back[i].serial, want.serial);
        EXPECT_EQ(back[i].ip, want.ip);
        EXPECT_EQ(back[i].lastBcast, want.lastBcast);
        EXPECT_EQ(back[i].discretionary, want.discretionary);
        EXPECT_EQ(back[i].record, want.record);
    }
    // A file of the plain form: texts as they are; unusable lines skipped.
    const QByteArray old = "\"S7" + QString(RS).toLatin1() + "10.0.0.7" + QString(RS).toLatin1() + "t" +
                           QString(RS).toLatin1() + "50% off" + QString(RS).toLatin1() + "rec\"\r\n\"bad\"\r\n\r\n";
    const QList<BcastRow> plain = fieldcast::parseBcastList(old);
    ASSERT_EQ(plain.size(), 1);
    EXPECT_EQ(plain[0].discretionary, "50% off");
}

TEST_F(BcastTest, ListAndColumnLayoutSurviveARestart) {
    ASSERT_TRUE(listener->startBcastListener());
    listener->chkSaveList = true;
    BcastRow r;
    r.id = 99;
    r.key = r.serial = "S5";
    r.ip = "127.0.0.1";
    r.status = "Busy";
    r.discretionary = "d";
    r.record = record("S5");
    listener->rows << r;
    listener->columns[2] = {4, 2500};
    listener->unload();
    EXPECT_EQ(platform::GetSetting("Talvoren", "Fieldcast", "saveBcastList"), "1");

    BcastListener again(*model);
    again.udpPortOverride = 0;
    again.connectAttemptMs = 100;
    again.whoRoundMs = 10;
    again.refreshPauseMs = 0;
    ASSERT_TRUE(again.startBcastListener());
    ASSERT_EQ(again.rows.size(), 1);
    EXPECT_EQ(again.rows[0].discretionary, "d");
    EXPECT_EQ(again.columns[2].position, 4);
    EXPECT_EQ(again.columns[2].widthTwips, 2500);
}

TEST_F(BcastTest, SortingCyclesThroughAscendingDescendingAndOff) {
    int id = 1;
    for (const char* sn : {"B", "a", "C"}) {
        BcastRow r;
        r.id = id++;
        r.key = r.serial = sn;
        listener->rows << r;
    }
    listener->selectedRow = 1; // "a"
    auto order = [&] {
        QString s;
        for (const BcastRow& r : listener->rows) s += r.serial;
        return s;
    };
    listener->columnClick(0);
    EXPECT_EQ(listener->headerCaptions[0], "Serial Number >");
    EXPECT_EQ(order(), "aBC");
    EXPECT_EQ(listener->selectedRow, 0); // the selection stays on its terminal
    listener->columnClick(0);
    EXPECT_EQ(listener->headerCaptions[0], "Serial Number <");
    EXPECT_EQ(order(), "CBa");
    EXPECT_EQ(listener->selectedRow, 2);
    listener->columnClick(0);
    EXPECT_EQ(listener->headerCaptions[0], "Serial Number");
    listener->columnClick(1);
    listener->columnClick(2);
    EXPECT_EQ(listener->headerCaptions[1], "IP Address");
    EXPECT_EQ(listener->headerCaptions[2], "Status >");
}

class AutoDownloadTest : public BcastTest {
protected:
    void SetUp() override {
        BcastTest::SetUp();
        model->setTxtfilen(file("app.bin", randomBytes(5000)));
        quaylinkd.script.who = record("S1").toLatin1();
        QFile::remove(BcastListener::deviceLogPath());
    }
    void addRow(const QString& serial) {
        listener->addBcast("127.0.0.1", record(serial));
        ASSERT_TRUE(waitUntil([&] { return settled(); }));
    }
    QString deviceLog() const { return QString::fromUtf8(pwtest::readFile(BcastListener::deviceLogPath())); }
};

TEST_F(AutoDownloadTest, DownloadsOnceToTheMatchingTerminalAndBooksIt) {
    addRow("S1");
    addRow("S2");  // the terminal at the address answers as S1
    EXPECT_EQ(listener->rows[1].status, "Busy");
    listener->setAuto(true);
    ASSERT_TRUE(waitUntil([&] { return listener->rows[0].status == "Download Successful"; }, 15000));
    waitUntil([] { return false; }, 1200);  // S2 gets its five ticks and is passed over
    EXPECT_EQ(dldCount(), 1);
    EXPECT_GE(listener->autoIndex, 3);
    EXPECT_TRUE(QRegularExpression("^\\d{6} \\d\\d:\\d\\d:\\d\\d, S1, 127\\.0\\.0\\.1, app\\.bin, Download Successful\r\n$")
                    .match(deviceLog())
                    .hasMatch())
        << deviceLog().toStdString();
    EXPECT_EQ(quaylinkd.connections().last().data.size(), 5000);
}

TEST_F(AutoDownloadTest, FourFailuresGiveOneFailedLineAndNoBox) {
    // Refused at the start, or failed on the terminal after the data.
    for (const char* failure : {"NOSPACE", "DNLD_FAIL"}) {
        SCOPED_TRACE(failure);
        pwtest::resetMessages();
        const qsizetype linesBefore = deviceLog().count("\r\n");
        listener->setAuto(false);
        listener->rows.clear();
        quaylinkd.script = peers::QuaylinkdScript();
        quaylinkd.script.who = record("S1").toLatin1();
        (QByteArray(failure) == "NOSPACE" ? quaylinkd.script.dld : quaylinkd.script.result) = failure;
        const int before = dldCount();
        addRow("S1");
        listener->setAuto(true);
        ASSERT_TRUE(waitUntil([&] { return listener->rows[0].status == "Download FAILED"; }, 30000));
        EXPECT_EQ(dldCount() - before, 4);
        EXPECT_EQ(deviceLog().count("\r\n") - linesBefore, 1) << deviceLog().toStdString();
        EXPECT_TRUE(deviceLog().endsWith(", S1, 127.0.0.1, app.bin, Download FAILED\r\n"));
        EXPECT_TRUE(pwtest::messages().shown().empty()) << pwtest::messages().shown()[0].text.toStdString();
    }
}

TEST_F(AutoDownloadTest, ManualDownloadIsNotBookedToTheRow) {
    quaylinkd.script.who = record("OTHER").toLatin1();
    addRow("S1");  // Busy: the address answers as another terminal
    listener->setAuto(true);
    model->ui.comboIP = "127.0.0.1";
    model->runNetworkSend(false);
    EXPECT_EQ(dldCount(), 1);
    // The terminal's result arrives, and a tick takes it off the code.
    EXPECT_TRUE(waitUntil([&] { return !model->networkBusy() && model->downloadResultCode == fieldcast::kResultIdle; }));
    waitUntil([] { return false; }, 300);
    EXPECT_NE(listener->rows[0].status, "Download Successful") << listener->autoIndex << " " << listener->autoTries;
    EXPECT_FALSE(QFile::exists(BcastListener::deviceLogPath())) << deviceLog().toStdString();
    EXPECT_NE(model->downloadResultCode, fieldcast::kResultComplete);
}

TEST_F(AutoDownloadTest, NeedsAFileAndStopsWhenTurnedOff) {
    model->setTxtfilen(dir + "/missing.bin");
    listener->setAuto(true);
    EXPECT_FALSE(listener->chkAuto);
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_EQ(pwtest::messages().shown().back().text, "Please select a valid file to send first");

    model->setTxtfilen(file("b.bin", "x"));
    addRow("S1");
    listener->selectedRow = 0;
    listener->setAuto(true);
    EXPECT_TRUE(listener->chkAuto && listener->chkLogVisible && listener->cmdViewLogVisible);
    listener->setAuto(false);
    waitUntil([] { return false; }, 400);
    EXPECT_EQ(dldCount(), 0);
    EXPECT_FALSE(listener->chkLogVisible);
}

TEST_F(BcastTest, RowCommandsAskFirst) {
    for (const char* s : {"A", "B", "C"}) {
        BcastRow r;
        r.key = r.serial = s;
        r.status = QString(s) == "B" ? "Busy" : "Disconnected";
        listener->rows << r;
    }
    listener->chkAuto = true;  // as if turned on: the cursor follows the clearing
    pwtest::messages().queueAnswer(platform::vbYes);
    listener->clearDisconnected();
    ASSERT_EQ(listener->rows.size(), 1);
    EXPECT_EQ(listener->rows[0].serial, "B");
    EXPECT_EQ(listener->autoIndex, 2);
    EXPECT_EQ(listener->panel3, "Total Devices: 1");
    EXPECT_EQ(pwtest::messages().shown().back().title, "Confirm Clear Disconnected");
    listener->selectedRow = 0;
    pwtest::messages().queueAnswer(platform::vbNo);
    listener->removeSelected();
    EXPECT_EQ(pwtest::messages().shown().back().text, "Are you sure you want to remove S/N B from the list?");
    EXPECT_EQ(listener->rows.size(), 1);
    listener->selectedRow = 0;
    listener->setTargetIP();
    EXPECT_EQ(model->ui.comboIP, listener->rows[0].ip);
}

TEST_F(BcastTest, APassedTerminalBroadcastingAgainGetsANewRow) {
    quaylinkd.script.who = record("S1").toLatin1();
    listener->addBcast("127.0.0.1", record("S1"));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    listener->rows[0].status = "Download Successful";
    listener->chkAuto = true;
    listener->autoIndex = 2;  // the cursor has passed row 1
    listener->addBcast("127.0.0.1", record("S1"));
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    ASSERT_EQ(listener->rows.size(), 2);
    EXPECT_TRUE(QRegularExpression("^v\\d+$").match(listener->rows[0].key).hasMatch());
    EXPECT_EQ(listener->rows[0].status, "Download Successful");
    EXPECT_EQ(listener->rows[1].key, "S1");
    EXPECT_EQ(listener->rows[1].status, "Waiting for download");
}

// The automatic download asks the terminal of its row; the terminal answers
// as one the list does not hold yet, whose new row the reply appends while
// the query still runs. The query keeps comparing with its own row's serial
// number (the list it came from has grown and moved meanwhile).
TEST_F(AutoDownloadTest, AnAnswerThatAddsARowLeavesTheQueriedRowBusy) {
    quaylinkd.script.who = record("NEW").toLatin1();
    BcastRow r;
    r.id = 7;
    r.key = r.serial = "S1";
    r.ip = "127.0.0.1";
    r.status = fieldcast::kStatusWaiting;
    listener->rows << r;
    listener->rows.squeeze(); // the next row moves the list
    listener->setAuto(true);
    ASSERT_TRUE(waitUntil([&] { return listener->rows.size() == 2 && listener->rows[0].status == "Busy"; }));
    EXPECT_EQ(listener->rows[1].serial, "NEW");
    EXPECT_EQ(dldCount(), 0);
    listener->setAuto(false);
}

// The automatic download's tick comes while a refresh's query waits for a
// silent terminal: the tick is put off (it queries nothing from inside that
// wait), the refresh goes on, and the download happens once the terminal
// waiting for it has been asked.
TEST_F(AutoDownloadTest, ATickDuringARefreshsQueryIsPutOff) {
    QTcpServer silent; // takes the connection and never answers "WHO:"
    ASSERT_TRUE(silent.listen(QHostAddress("127.0.0.2"), quaylinkd.port()));
    std::vector<std::unique_ptr<QTcpSocket>> held;
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] {
        while (QTcpSocket* s = silent.nextPendingConnection()) held.emplace_back(s);
    });
    int id = 1;
    for (const auto& [serial, ip] : {std::pair{"SLOW", "127.0.0.2"}, std::pair{"S1", "127.0.0.1"}}) {
        BcastRow r;
        r.id = id++;
        r.key = r.serial = serial;
        r.ip = ip;
        r.status = fieldcast::kStatusWaiting;
        listener->rows << r;
    }
    listener->whoRoundMs = 40; // the silent terminal's query waits 1 s
    listener->selectedRow = 1;
    listener->setAuto(true); // ticks every 50 ms from S1's row
    // Unless the refresh has returned by then, the listener goes (which
    // unwinds its waits) and the test fails instead of hanging. The timer
    // goes with the test (its context is the test's server), never firing
    // into a later test of the same program.
    bool returned = false, stuck = false;
    QTimer::singleShot(20000, &silent, [&] {
        if (returned) return;
        stuck = true;
        listener.reset();
    });
    listener->refreshAll();
    returned = true;
    ASSERT_FALSE(stuck) << "the refresh did not end";
    EXPECT_EQ(listener->rows[0].status, "Busy");
    EXPECT_EQ(listener->refreshCaption, "Refresh");
    ASSERT_TRUE(waitUntil([&] { return listener->rows[1].status == "Download Successful"; }, 15000))
        << listener->rows[1].status.toStdString();
    EXPECT_EQ(dldCount(), 1);
    listener->setAuto(false);
}
