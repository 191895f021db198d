// Sending a file to a simulated quaylinkd on the loopback address.
#include "packager/workspace_model/modNetDownload.h"
#include "peers/TerminalPeers.h"
#include "support/FifoReaders.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

using namespace crateon;

namespace {

// Times are in milliseconds and lie below the 10000 ms that runDownload allows a whole run, so a
// single stalled step ends through the sender's own timeout before the test gives up waiting.
QuaylinkTimings fastTimings() {
    QuaylinkTimings t;
    t.connectMs = 3000;
    t.requestMs = 3000;
    t.tickMs = 20;
    t.pieceMs = 3000;
    t.resultMs = 2000;
    return t;
}

// What one send reported. The flags start as false, so a run that never finishes reads as a
// failure and not as a success.
struct DownloadRun {
    bool success = false;
    bool close = false;
    QStringList log;
    QStringList statuses;
};

// Runs one send to its end and returns what its signals said. The sender lives only inside this
// call, so whatever a test wants to know about it has to be copied into the result before the
// return.
DownloadRun runDownload(peers::QuaylinkdPeer& peer, const QString& path, const QString& mode = "400",
                const QString& owner = "usr1", std::function<void(QuaylinkSender&)> during = {}) {
    QuaylinkSender s;
    s.setTimings(fastTimings());
    DownloadRun r;
    bool done = false;
    QObject::connect(&s, &QuaylinkSender::logLine, [&](const QString& l) { r.log << l; });
    QObject::connect(&s, &QuaylinkSender::statusChanged, [&](const QString& l) { r.statuses << l; });
    QObject::connect(&s, &QuaylinkSender::finished, [&](bool ok, bool close) {
        r.success = ok;
        r.close = close;
        done = true;
    });
    s.start("127.0.0.1", peer.port(), path, mode, owner);
    // The hook runs after start and before the wait for the end, so it can act on a transfer that
    // is under way. It must run the event loop itself if it needs the transfer to advance.
    if (during) during(s);
    // Waiting this way keeps the event loop turning, which the sockets need to make progress. It
    // returns as soon as done is set, also when the hook has already brought the run to its end.
    QTest::qWaitFor([&] { return done; }, 10000);
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a DownloadRun.
    EXPECT_TRUE(done);
    // The piece sizes travel as one extra status entry, such as "pieces:1000,1000,500", or
    // "pieces:" when nothing was sent. Runs with a hook do not get this entry.
    if (!during) {
        // Pieces as handed to the network.
        r.statuses << "pieces:" + [&] {
            QStringList p;
            for (int n : s.pieces()) p << QString::number(n);
            return p.join(',');
        }();
    }
    return r;
}

// The message record is shared between tests, so it is emptied before each one. Without that, the
// checks for exactly one message would count those of earlier tests.
class NetDownload : public ::testing::Test {
protected:
    void SetUp() override { pwtest::resetMessages(); }
};

// This needs no fixture, and it has a suite name of its own because googletest does not let TEST
// and TEST_F share one.
TEST(NetDownloadModel, ModeDigits) {
    // Three flags make one digit, weighing 4, 2 and 1: 110 gives 6, 101 gives 5 and 001 gives 1.
    const bool bits[9] = {true, true, false, true, false, true, false, false, true};
    EXPECT_EQ(modeDigits(bits), "651");
    const bool owner[9] = {true, false, false, false, false, false, false, false, false};
    EXPECT_EQ(modeDigits(owner), "400");
}

// A loader that takes the packager's request (no type field after the group).
void packagerPeer(peers::QuaylinkdPeer& peer) { peer.script.version = "BADARGS"; }

TEST_F(NetDownload, PackageGoesOutInPiecesAndIsConfirmed) {
    const QString dir = pwtest::freshDir("net");
    QByteArray bytes(2500, '\0');
    // The pattern repeats after 256 bytes, which does not divide the piece size of 1000, so a
    // piece lost, doubled or out of place shows in the comparison. It also puts NUL bytes into the
    // data, which must not end it early.
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7);
    pwtest::writeFile(dir + "/my pkg.tgz", bytes);
    peers::QuaylinkdPeer peer;
    packagerPeer(peer);
    DownloadRun r = runDownload(peer, dir + "/my pkg.tgz");
    EXPECT_TRUE(r.success);
    EXPECT_TRUE(r.close);
    // Worked out by hand: "DLD:" name NUL size NUL mode NUL owner NUL "users" NUL.
    EXPECT_EQ(peer.connections().value(0).commands.value(0), QByteArray("DLD:my_pkg.tgz\0" "2500\0" "400\0" "usr1\0" "users\0", 35));
    // Taking value(0) yields an empty record when no connection was made, so this check then fails
    // instead of reading past the end.
    EXPECT_EQ(peer.connections().value(0).data, bytes);
    EXPECT_TRUE(r.statuses.contains("pieces:1000,1000,500"));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "File Successfully Sent!");
    EXPECT_EQ(pwtest::messages().shown()[0].title, "Send Complete");
    // The success line keeps the name as it is on disk, with its space, unlike the name in the
    // request.
    EXPECT_EQ(r.log, QStringList{" Successfully sent my pkg.tgz to 127.0.0.1"});
}

// The simulated terminal as jqsim runs it (a current loader, which also
// takes Fieldcast's type field) answers the packager's request, which has
// none, and takes the file.
TEST_F(NetDownload, ACurrentLoaderTakesTheRequestWithoutATypeField) {
    const QString dir = pwtest::freshDir("netcur");
    const QByteArray bytes(2100, 'k');
    pwtest::writeFile(dir + "/app.tgz", bytes);
    peers::QuaylinkdPeer peer;
    DownloadRun r = runDownload(peer, dir + "/app.tgz");
    EXPECT_TRUE(r.success);
    // Comparing the whole list also proves that a single request was enough, with no second
    // attempt in another form. The length is 12 + 5 + 4 + 5 + 6 = 32.
    EXPECT_EQ(peer.connections().value(0).commands,
              QList<QByteArray>{QByteArray("DLD:app.tgz\0" "2100\0" "400\0" "usr1\0" "users\0", 32)});
    EXPECT_EQ(peer.connections().value(0).data, bytes);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "File Successfully Sent!");
}

// A size of zero is a valid send: it is announced as "0", no data follows, and the terminal's
// confirmation still leads to the usual success message.
TEST_F(NetDownload, EmptyFileSendsNoPiece) {
    const QString dir = pwtest::freshDir("net0");
    pwtest::writeFile(dir + "/empty.txt", QByteArray());
    peers::QuaylinkdPeer peer;
    packagerPeer(peer);
    DownloadRun r = runDownload(peer, dir + "/empty.txt", "644", "usr3");
    EXPECT_TRUE(r.success);
    // The length is 14 + 2 + 4 + 5 + 6 = 31, and mode and owner are the ones passed in, not the
    // helper's defaults.
    EXPECT_EQ(peer.connections().value(0).commands.value(0), QByteArray("DLD:empty.txt\0" "0\0" "644\0" "usr3\0" "users\0", 31));
    EXPECT_TRUE(r.statuses.contains("pieces:"));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "File Successfully Sent!");
}

// A FIFO chosen as the file to send is never opened (the open would wait
// for a writer): the choice is refused and nothing reaches the terminal.
TEST_F(NetDownload, AFifoIsRefusedUnopened) {
    const QString dir = pwtest::freshDir("netfifo");
    pwtest::FifoReaders readers(QFile::encodeName(dir + "/fifo.tgz"), 0644);
    ASSERT_TRUE(readers.made());
    peers::QuaylinkdPeer peer;
    packagerPeer(peer);
    DownloadRun r = runDownload(peer, dir + "/fifo.tgz");
    // This must come before the other checks in meaning as well as in place: it shows that no open
    // of the FIFO took place during the run.
    EXPECT_EQ(readers.stop(), 0);
    EXPECT_FALSE(r.success);
    // The file is judged before the connection is made, so the peer has not even seen a connect.
    EXPECT_TRUE(peer.connections().isEmpty());
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Please Select A Valid File to Send");
    EXPECT_EQ(pwtest::messages().shown()[0].title, "Unable to Send");
}

// One reply may arrive in several reads, so the sender has to gather the parts. Judged alone,
// "NOSP" would match no known answer and give the wrong message.
TEST_F(NetDownload, RepliesAreJudgedAcrossReads) {
    const QString dir = pwtest::freshDir("net1");
    pwtest::writeFile(dir + "/a.tgz", "abc");
    peers::QuaylinkdPeer peer;
    packagerPeer(peer);
    peer.script.dld = "NOSPACE";
    peer.script.splitReplies = true;  // "NOSP", then "ACE"
    DownloadRun r = runDownload(peer, dir + "/a.tgz");
    EXPECT_FALSE(r.success);
    // The close flag stays false when the request itself is refused, before any file data has gone
    // out.
    EXPECT_FALSE(r.close);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "There is not enough free flash space on the Jq400 series unit");
    EXPECT_EQ(pwtest::messages().shown()[0].title, "Unable to send file");
}

// Only the beginning of the reply decides, so "OKAY" starts the transfer just as "OK" does.
TEST_F(NetDownload, AReplyBeginningWithOkIsTaken) {
    const QString dir = pwtest::freshDir("netok");
    pwtest::writeFile(dir + "/a.bin", QByteArray(1200, 'o'));
    peers::QuaylinkdPeer peer;
    packagerPeer(peer);
    peer.script.dld = "OKAY";
    DownloadRun r = runDownload(peer, dir + "/a.bin", "644", "usr2");
    EXPECT_TRUE(r.success);
    EXPECT_EQ(peer.connections().value(0).data.size(), 1200);
    EXPECT_TRUE(r.statuses.contains("pieces:1000,200"));
}

// The first two cases fail at the request and leave close false; the last two fail after the data
// was sent and set it. The lower-case "ok" shows that letter case counts in the reply.
TEST_F(NetDownload, FailureAnswers) {
    struct Case { QByteArray dld; QByteArray result; const char* text; bool close; };
    const Case cases[] = {
        {"BADARGS", "", "Bad arguments in the command packet", false},
        {"ok", "", "Send file request failed", false},
        {"OK", "DNLD_FAIL", "The download failed on the terminal side", true},
        {"OK", "", "The terminal did not confirm the download", true},
    };
    const QString dir = pwtest::freshDir("net2");
    pwtest::writeFile(dir + "/a.bin", QByteArray(1500, 'z'));
    for (const Case& c : cases) {
        // The fixture resets only once per test, while this loop expects one message per case.
        pwtest::resetMessages();
        peers::QuaylinkdPeer peer;
    packagerPeer(peer);
        peer.script.dld = c.dld;
        peer.script.result = c.result;
        DownloadRun r = runDownload(peer, dir + "/a.bin");
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.close, c.close);
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, QString::fromLatin1(c.text));
        // A failure reported by the terminal appears as a message only. A failed connection, in
        // contrast, is logged as well.
        EXPECT_TRUE(r.log.isEmpty());
    }
}

TEST_F(NetDownload, NoServiceListening) {
    const QString dir = pwtest::freshDir("net3");
    pwtest::writeFile(dir + "/a.bin", "x");
    quint16 port;
    {
        // Port 0 lets the system pick a free port. The server is destroyed at the end of this
        // block, which leaves a port number that nobody listens on.
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        port = s.serverPort();
    }
    // The sender is driven by hand here because runDownload takes its port from a running peer.
    QuaylinkSender s;
    s.setTimings(fastTimings());
    bool done = false;
    QStringList log;
    QObject::connect(&s, &QuaylinkSender::logLine, [&](const QString& l) { log << l; });
    QObject::connect(&s, &QuaylinkSender::finished, [&](bool, bool) { done = true; });
    s.start("127.0.0.1", port, dir + "/a.bin", "400", "usr1");
    QTest::qWaitFor([&] { return done; }, 5000);
    ASSERT_TRUE(done);
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Unable to connect to remote server");
    EXPECT_EQ(log, QStringList{" Unable to connect to 127.0.0.1"});
}

TEST_F(NetDownload, CancelDuringTransferLogsTheAnnouncedName) {
    const QString dir = pwtest::freshDir("net4");
    // At 1000 bytes a piece this makes 200 pieces, so the transfer is far from done when the hook
    // cancels it after a little more than 3000 bytes.
    pwtest::writeFile(dir + "/big pkg.tgz", QByteArray(200000, 'q'));
    peers::QuaylinkdPeer peer;
    packagerPeer(peer);
    DownloadRun r = runDownload(peer, dir + "/big pkg.tgz", "400", "usr1", [&](QuaylinkSender& s) {
        QTest::qWaitFor([&] { return peer.connections().value(0).data.size() > 3000; }, 5000);
        s.cancel();
    });
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.close);
    // An aborted send is logged under the name sent in the request, with the underscore, and it
    // shows no message.
    EXPECT_EQ(r.log, QStringList{" Aborted sending big_pkg.tgz to 127.0.0.1"});
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

} // namespace
