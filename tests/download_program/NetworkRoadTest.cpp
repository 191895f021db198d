// The network road against the simulated quaylinkd and Screen Runner.
#include "DownloadFixture.h"

#include "download_program/SrFrame.h"

#include <QFile>

using namespace fctest;
using fieldcast::MainModel;

namespace {

// Builds the expected request by hand so the tests don't lean on the model's own encoder. Each
// field ends in a NUL, added as a char because a "\0" literal would append nothing. dld("a.tgz",
// 3, "644", "usr1", "P") gives DLD:a.tgz<NUL>3<NUL>644<NUL>usr1<NUL>users<NUL>P<NUL>.
QByteArray dld(const char* name, qint64 size, const char* mode, const char* owner, const char* type) {
    QByteArray p = QByteArray("DLD:") + name + '\0' + QByteArray::number(size) + '\0' + mode + '\0' + owner + '\0' +
                   "users" + '\0';
    // A null type leaves out the field together with its NUL, which is the form expected when the
    // loader refused or ignored VER:.
    if (type) p += QByteArray(type) + '\0';
    return p;
}

// A frame as the Screen Runner road puts it on TCP, framed here by hand.
QByteArray tcpFramed(const QByteArray& message) {
    QByteArray f;
    // A message of one byte, such as ACK, goes without STX, ETX and check byte; it still gets the
    // length in front, so ACK becomes 00 01 06.
    if (message.size() <= 1) {
        f = message;
    } else {
        f.append('\x02').append(message).append('\x03');
        char x = 0;
        // Starting at 1 keeps STX out of the check byte while ETX counts. For "AB" that is 41 ^ 42
        // ^ 03 = 00, so the frame is 02 41 42 03 00.
        for (int i = 1; i < f.size(); ++i) x = static_cast<char>(x ^ f[i]);
        f.append(x);
    }
    // The length is two bytes, high byte first, and counts the frame but not itself. A 480-byte
    // block has a 14-byte header and 3 framing bytes, 497 in all, sent as 01 F1.
    return QByteArray(1, static_cast<char>(f.size() >> 8)) + QByteArray(1, static_cast<char>(f.size() & 0xFF)) + f;
}

} // namespace

// The space in the file name must arrive as an underscore, and 10000 bytes must split into 4096 +
// 4096 + 1808.
TEST_F(DownloadTest, PlainDownloadSendsTheExactRequestAndTheFileIn4096ByteBlocks) {
    peers::QuaylinkdPeer peer;
    useQuaylinkd(peer);
    const QByteArray content = randomBytes(10000);
    const QString path = file("my app.tgz", content);
    QStringList trace;
    // The sink refers to the local list, so it must not outlive this test; TearDown puts an empty
    // one back.
    fieldcast::setTraceSink([&](const QString& line, bool received) {
        const int at = line.indexOf("Len=");
        // Keeps the text from "Len=" up to the next comma, and skips received lines so that
        // replies don't count as blocks.
        if (!received && at >= 0) trace << line.mid(at, line.indexOf(',', at) - at);
    });
    EXPECT_EQ(run("-n \"" + path + "\" -ip 127.0.0.1 -silent"), 0);
    ASSERT_EQ(peer.connections().size(), 1);  // a current loader: one connection
    EXPECT_EQ(peer.commands(), (QList<QByteArray>{"VER:", dld("my_app.tgz", 10000, "644", "usr1", "P")}));
    // Comparing the whole stream also proves that nothing stands between the request's last NUL
    // and the first byte of the file.
    EXPECT_EQ(peer.connections()[0].received, QByteArray("VER:") + dld("my_app.tgz", 10000, "644", "usr1", "P") + content);
    EXPECT_EQ(trace, (QStringList{"Len=4096", "Len=4096", "Len=1808"}));
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

TEST_F(DownloadTest, PermissionsOwnerAndTypeReachTheRequest) {
    peers::QuaylinkdPeer peer;
    useQuaylinkd(peer);
    const QString path = file("tool.bin", randomBytes(4096));
    EXPECT_EQ(run("-n " + path + " -ip 127.0.0.1 -permissions 750 -owner USR3 -type f -silent"), 0);
    // Each run adds VER: and DLD: to the same peer's list, so the three requests stand at 1, 3 and
    // 5. value() gives an empty array when a command never came, which fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(peer.commands().value(1), dld("tool.bin", 4096, "750", "usr3", "F"));
    // Without -permissions an executable gets 755, other files 644.
    const QString text = file("notes.txt", "hello");
    EXPECT_EQ(run("-n " + text + " -ip 127.0.0.1 -silent"), 0);
    EXPECT_EQ(peer.commands().value(3), dld("notes.txt", 5, "644", "usr1", "P"));
    EXPECT_EQ(run("-n " + file("run.sh", "#!/bin/sh\n") + " -ip 127.0.0.1 -silent"), 0);
    EXPECT_EQ(peer.commands().value(5), dld("run.sh", 10, "755", "usr1", "P"));
}

// One row of the table below: how the terminal behaves, the extra options, and the exit status
// that must follow.
struct Outcome {
    const char* name;
    std::function<void(peers::QuaylinkdScript&)> script;
    const char* options;
    int exitCode;
    // Left empty, it means that the exchange must end with the DLD: request, with no restart
    // command after it.
    QList<QByteArray> lastCommands;  // the commands that end the exchange
    int fileSize = 20000;            // more than the system's socket buffers hold where a close must stop the sender
};

// Success gives 0, 1 after -run or 2 after -reboot; failures are negative. A refused RST: still
// gives 2, while a failed download must end before any restart is sent.
TEST_F(DownloadTest, OutcomesAndExitCodes) {
    const Outcome cases[] = {
        {"reboot", {}, " -reboot", 2, {"RST:"}},
        {"run", {}, " -run", 1, {"ART:"}},
        {"reboot refused still completes", [](auto& s) { s.rst = "BADARGS"; }, " -reboot", 2, {"RST:"}},
        {"NOSPACE", [](auto& s) { s.dld = "NOSPACE"; }, "", -5, {}},
        {"BADARGS", [](auto& s) { s.dld = "BADARGS"; }, "", -1, {}},
        {"DNLD_FAIL", [](auto& s) { s.result = "DNLD_FAIL"; }, " -reboot", -6, {}},
        {"DNLD_EXP", [](auto& s) { s.result = "DNLD_EXP"; }, "", 0, {}},
        {"replies in pieces", [](auto& s) { s.splitReplies = true; }, " -run", 1, {"ART:"}},
        // The terminal restarts to finish installing.
        {"closed instead of a result", [](auto& s) { s.closeInsteadOfResult = true; }, "", 2, {}},
        {"closed during the transfer", [](auto& s) { s.closeAfterDataBytes = 5000; }, "", -4, {}, 16 << 20},
        {"-nowait ends after the data", [](auto& s) { s.result.clear(); }, " -nowait", 0, {}},
        {"version without a terminator", [](auto& s) { s.version = "01.02.05x"; }, " -run", 1, {"ART:"}},
        {"old loader without ASP: restarts nothing",
         [](auto& s) {
             // With both VER: and ASP: refused, -reboot has no effect: the status is 0 rather than
             // 2 and DLD: stays the last command.
             s.version = "BADARGS";
             s.asp = "BADARGS";
         },
         " -kill -reboot",
         0,
         {}},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.name);
        peers::QuaylinkdPeer peer;
        // Rows without a script keep the peer's default replies; calling an empty std::function
        // would throw.
        if (c.script) c.script(peer.script);
        useQuaylinkd(peer);
        const QString path = file("pkg.tgz", randomBytes(c.fileSize));
        EXPECT_EQ(run("-n " + path + " -ip 127.0.0.1 -silent" + c.options), c.exitCode);
        const QList<QByteArray> cmds = peer.commands();
        // Lines the expected commands up with the end of the list: for VER:, DLD:, RST: and one
        // expected command, the index is 3 - 1 + 0 = 2.
        for (int i = 0; i < c.lastCommands.size(); ++i)
            EXPECT_EQ(cmds.value(cmds.size() - c.lastCommands.size() + i), c.lastCommands[i]);
        if (c.lastCommands.isEmpty()) {
            ASSERT_FALSE(cmds.isEmpty());
            EXPECT_TRUE(cmds.last().startsWith("DLD:"));
        }
    }
}

// Three kinds of silence share the status -4: no reply to the request, no result after the data,
// and no listener at all.
TEST_F(DownloadTest, SilentTerminalTimesOut) {
    {
        peers::QuaylinkdPeer peer;  // no answer to DLD: within 5 s
        peer.script.dld.clear();
        useQuaylinkd(peer);
        EXPECT_EQ(run("-n " + file("a.tgz", "abc") + " -ip 127.0.0.1 -silent"), -4);
    }
    {
        peers::QuaylinkdPeer peer;  // no result after the data
        peer.script.result.clear();
        useQuaylinkd(peer);
        // The hook runs after startUp() and before the command line, so the shorter limit is in
        // place when the wait for the result begins.
        EXPECT_EQ(run("-n " + file("a.tgz", "abc") + " -ip 127.0.0.1 -silent", 20000,
                      [](MainModel& m) { m.setResultTimeout(300); }),
                  -4);
    }
    {
        peers::QuaylinkdPeer peer;  // nothing listens any more
        // The port is kept in the environment while the peer goes away at the end of this block.
        // The run therefore has to stand outside it, or it would find a listener.
        const quint16 port = peer.port();
        qputenv("FIELDCAST_NET_PORT", QByteArray::number(port));
    }
    EXPECT_EQ(run("-n " + file("a.tgz", "abc") + " -ip 127.0.0.1 -silent"), -4);
}

// A package of a few hundred KB sits whole in the system's socket buffers,
// so the last block is "sent" before the terminal has read much of it; the
// terminal's end during the install wait then decides the outcome.
TEST_F(DownloadTest, AnEndWhileInstallingIsARestartOnlyWhenTheTerminalTookEveryByte) {
    using peers::PeerEnd;
    // 614400 bytes, well above the 65536 at which the first two cases stop reading, so most of the
    // file is still unread when the connection ends.
    constexpr int kSize = 600 * 1024;
    struct Case {
        const char* name;
        std::function<void(peers::QuaylinkdScript&)> script;
        int exitCode;
    };
    const Case cases[] = {
        {"reset after 64 KB",
         [](auto& s) {
             s.stopReadingAfterDataBytes = 64 * 1024;
             s.endAfterStop = PeerEnd::Reset;
         },
         -6},
        {"closed over unread bytes after 64 KB",
         [](auto& s) {
             s.stopReadingAfterDataBytes = 64 * 1024;
             s.endAfterStop = PeerEnd::Close;
         },
         -6},
        {"read whole, then closed", [](auto& s) { s.closeInsteadOfResult = true; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers::QuaylinkdPeer peer;
        // The checks here need only the count in dataBytes, not the contents.
        peer.keepData = false;
        c.script(peer.script);
        useQuaylinkd(peer);
        const QString log = dir + "/install.log";
        // The cases share one folder and one log name. A "Send complete" line left from the case
        // before could otherwise satisfy the check below.
        QFile::remove(log);
        EXPECT_EQ(run("-n " + file("pkg.tgz", randomBytes(kSize)) + " -ip 127.0.0.1 -silent -log " + log, 15000),
                  c.exitCode);
        ASSERT_EQ(peer.connections().size(), 1);
        // Status 2 is right only when the peer counted the full size; with 65536 of 614400 bytes
        // read, the same kind of ending must give -6.
        if (c.exitCode == 2) {
            EXPECT_EQ(peer.connections()[0].dataBytes, kSize);
        } else {
            EXPECT_EQ(peer.connections()[0].dataBytes, 64 * 1024);
            // The road had handed over every block and waited for the result.
            EXPECT_TRUE(pwtest::readFile(log).contains("Send complete, installing files..."));
        }
    }
}

// Covers both roads with an orderly close and with a reset. Each must give -4 promptly, since
// waiting out the reply limit would give the same status and hide a missed disconnect.
TEST_F(DownloadTest, ATerminalThatEndsTheConnectionInsteadOfAnsweringTheRequestEndsTheRun) {
    using peers::PeerEnd;
    for (const PeerEnd end : {PeerEnd::Close, PeerEnd::Reset}) {
        SCOPED_TRACE(end == PeerEnd::Close ? "closed" : "reset");
        {
            peers::QuaylinkdPeer peer;
            peer.script.afterRequest = end;
            useQuaylinkd(peer);
            QElapsedTimer t;
            t.start();
            EXPECT_EQ(run("-n " + file("a.tgz", "abc") + " -ip 127.0.0.1 -silent", 8000), -4);
            EXPECT_LT(t.elapsed(), 4000); // the connection's end, not the 5 s reply limit
            // Index 1 follows VER:, which shows that the connection got as far as the request.
            EXPECT_TRUE(peer.commands().value(1).startsWith("DLD:"));
        }
        {
            peers::ScreenRunnerTcpPeer peer;
            peer.logic.script.afterSfl = end;
            QElapsedTimer t;
            t.start();
            EXPECT_EQ(run("-n " + file("a.tgz", "abc") + " -ip 127.0.0.1 -sfl -sflport " +
                              QString::number(peer.port()) + " -silent",
                          8000),
                      -4);
            EXPECT_LT(t.elapsed(), 4000);
            // XSETVAR is message 0, so the peer ended the connection after it had received SFL.
            EXPECT_TRUE(peer.logic.messages.value(1).startsWith("SFL"));
        }
    }
}

// When VER: brings no version, the run must finish once the data is sent. The peer never sends a
// result here, so a model that waited for one would not end with 0 or 2.
TEST_F(DownloadTest, OldLoaderGetsNoResultWaitAfterTheLastBlock) {
    struct Case {
        const char* name;
        QByteArray version; // the reply to VER: ("" none: the 2.5 s limit passes)
        const char* options;
        int exitCode;
        // What the third connection must carry; empty means that there must be no third
        // connection.
        QList<QByteArray> lastConnection;
    };
    const Case cases[] = {
        {"VER: refused", "BADARGS", "", 0, {}},
        {"VER: unanswered, then a reboot", "", " -reboot", 2, {"RST:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers::QuaylinkdPeer peer;
        peer.script.version = c.version;
        peer.script.result.clear(); // an old loader sends no result and keeps the connection
        useQuaylinkd(peer);
        const QByteArray content = randomBytes(9000);
        EXPECT_EQ(run("-n " + file("pkg.tgz", content) + " -ip 127.0.0.1 -silent" + c.options, 10000), c.exitCode);
        // Stops the test before connection 1 is indexed, both here and inside the settle()
        // condition.
        ASSERT_GE(peer.connections().size(), 2);
        // The model may exit once its last block is handed over, while the peer still has bytes to
        // read. Without this wait the comparison of the contents could run too early.
        settle([&] { return peer.connections()[1].data.size() >= content.size(); });
        EXPECT_EQ(peer.connections()[1].commands, QList<QByteArray>{dld("pkg.tgz", 9000, "644", "usr1", nullptr)});
        EXPECT_EQ(peer.connections()[1].data, content);
        if (!c.lastConnection.isEmpty()) {
            ASSERT_EQ(peer.connections().size(), 3);
            EXPECT_EQ(peer.connections()[2].commands, c.lastConnection);
        } else {
            EXPECT_EQ(peer.connections().size(), 2);
        }
    }
}

// The commands are VER:, ASP:, DLD: in that order, so the pause runs from the reply at index 1 to
// the arrival of the command at index 2.
TEST_F(DownloadTest, KillingAppsPausesFourSecondsAfterTheReply) {
    peers::QuaylinkdPeer peer;
    useQuaylinkd(peer);
    EXPECT_EQ(run("-n " + file("a.tgz", "abc") + " -ip 127.0.0.1 -kill -silent"), 0);
    ASSERT_EQ(peer.connections().size(), 1);
    const peers::QuaylinkdConnection& c = peer.connections()[0];
    ASSERT_EQ(c.commands.size(), 3);
    EXPECT_EQ(c.commands[1], "ASP:");
    EXPECT_TRUE(c.commands[2].startsWith("DLD:"));
    // The peer's times are in nanoseconds. The upper bound leaves 600 ms for scheduling and still
    // catches a pause made twice.
    const qint64 pauseMs = (c.commandNs[2] - c.replyNs[1]) / 1000000;
    EXPECT_GE(pauseMs, 4000);
    EXPECT_LT(pauseMs, 4600);
}

TEST_F(DownloadTest, OldLoaderWithoutVersion) {
    peers::QuaylinkdPeer peer;
    peer.script.version = "BADARGS";
    // The peer hangs up after each command, so the model has to connect anew for the data and
    // again for the restart.
    peer.script.closeAfterEachCommand = true;
    useQuaylinkd(peer);
    const QByteArray content = randomBytes(5000);
    // -type f is turned into partial without asking: an old loader knows no type.
    EXPECT_EQ(run("-n " + file("pkg.tgz", content) + " -ip 127.0.0.1 -type f -reboot -silent"), 2);
    ASSERT_EQ(peer.connections().size(), 3);  // one connection per command
    EXPECT_EQ(peer.connections()[0].commands, QList<QByteArray>{"VER:"});
    EXPECT_EQ(peer.connections()[1].commands, QList<QByteArray>{dld("pkg.tgz", 5000, "644", "usr1", nullptr)});
    EXPECT_EQ(peer.connections()[1].data, content);
    EXPECT_EQ(peer.connections()[2].commands, QList<QByteArray>{"RST:"});
}

// Unlike a loader that refuses VER:, this one names a version: the request keeps its type field,
// yet each command still goes on a connection of its own.
TEST_F(DownloadTest, OlderVersionReconnectsAfterEachCommand) {
    peers::QuaylinkdPeer peer;
    // The NUL is added separately because it belongs to the reply as its terminator, and the
    // constructor stops at the end of the literal.
    peer.script.version = QByteArray("1.01.09") + '\0';
    useQuaylinkd(peer);
    EXPECT_EQ(run("-n " + file("pkg.tgz", "12345") + " -ip 127.0.0.1 -run -silent"), 1);
    ASSERT_EQ(peer.connections().size(), 3);
    EXPECT_EQ(peer.connections()[1].commands.value(0), dld("pkg.tgz", 5, "644", "usr1", "P"));
    EXPECT_EQ(peer.connections()[2].commands, QList<QByteArray>{"ART:"});
}

// The peer is listening on the port in use, so zero connections at the end shows that each of
// these runs failed before connecting.
TEST_F(DownloadTest, BadAddressesAndFilesMakeNoConnection) {
    peers::QuaylinkdPeer peer;
    useQuaylinkd(peer);
    const QString good = file("a.tgz", "abc");
    // The file is good in these runs, so the address alone causes -3. The list has too few and too
    // many parts, an empty part, one above 255, letters, and a hexadecimal part.
    for (const char* ip : {"192.168.1", "1..2.3", "256.0.0.1", "a.b.c.d", "1.2.3.4.5", "0x7f.0.0.1"})
        EXPECT_EQ(run("-n " + good + " -ip " + ip + " -silent"), -3) << ip;
    EXPECT_EQ(run("-n " + dir + "/missing.tgz -ip 127.0.0.1 -silent"), -2);
    // An empty file counts as unusable and gets the same status as a missing one.
    EXPECT_EQ(run("-n " + file("empty.tgz", "") + " -ip 127.0.0.1 -silent"), -2);
    EXPECT_EQ(peer.connections().size(), 0);
}

// The log's own name holds a space, so this also covers a quoted -log value.
TEST_F(DownloadTest, LogNamesControlCharacters) {
    peers::QuaylinkdPeer peer;
    useQuaylinkd(peer);
    const QString log = dir + "/my log.txt";
    EXPECT_EQ(run("-n " + file("a.tgz", "abc") + " -ip 127.0.0.1 -silent -log \"" + log + "\""), 0);
    const QString text = QString::fromLatin1(pwtest::readFile(log));
    // Each NUL must be spelled out as <NUL>, and the line must end in CR LF straight after the
    // last one.
    EXPECT_TRUE(text.contains(" Sending command: DLD:a.tgz<NUL>3<NUL>644<NUL>usr1<NUL>users<NUL>P<NUL>\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains(" Host quaylinkd version: 01.02.05\r\n"));
    EXPECT_TRUE(text.contains(" Send complete, installing files...\r\n"));
}

// Compares every byte the terminal received. 1000 bytes in blocks of 480 make 480 + 480 + 40, and
// the second block is refused once.
TEST_F(DownloadTest, ScreenRunnerRoadOverTcpWithExactFramesAndANak) {
    peers::ScreenRunnerTcpPeer peer;
    peer.logic.script.nakOnce = {2};
    const QByteArray content = randomBytes(1000, 3);
    const QString path = file("app.tgz", content);
    EXPECT_EQ(run("-n " + path + " -ip 127.0.0.1 -sfl -sflport " + QString::number(peer.port()) +
                  " -blocksize 480 -silent"),
              0);
    const char FS = 0x1c;
    const QByteArray ack = QByteArray::fromHex("000106");
    // After the separator come Y while more blocks follow or N on the last, four digits of length
    // and four of block number: Y 0480 0001, and for the last N 0040 0003.
    const QByteArray b1 = QByteArray("XDAT") + FS + "Y04800001" + content.mid(0, 480);
    const QByteArray b2 = QByteArray("XDAT") + FS + "Y04800002" + content.mid(480, 480);
    const QByteArray b3 = QByteArray("XDAT") + FS + "N00400003" + content.mid(960);
    // The model acknowledges the replies to XSETVAR and SFL and the final one, but sends nothing
    // of its own between blocks. The refused second block appears twice, with the same number.
    const QByteArray expected = tcpFramed(QByteArray("XSETVAR") + FS + "SFLXDAT=0" + FS + "SFLSTREAM=0") + ack +
                                tcpFramed(QByteArray("SFL") + FS + "app.tgz" + FS + "1000" + FS + "480" + FS + "1") + ack +
                                tcpFramed(b1) + tcpFramed(b2) + tcpFramed(b2) + tcpFramed(b3) + ack;
    // Hex keeps a mismatch readable, as the frames are mostly unprintable bytes.
    EXPECT_EQ(peer.received.toHex(), expected.toHex());
    // The repeated block must not end up in the file twice.
    EXPECT_EQ(peer.logic.file, content);
}

TEST_F(DownloadTest, ScreenRunnerRoadOverTcpEnds) {
    struct Case {
        const char* name;
        std::function<void(peers::ScreenRunnerScript&)> script;
        const char* options;
        int exitCode;
    };
    // The reply literals are split after \x1c because a hex escape takes in every hex digit that
    // follows: "\x1c0" would be read as one escape, and so would \x1c before the B of BAD.
    const Case cases[] = {
        {"stream without acknowledgements", {}, " -stream", 0},
        {"XDAT confirmations", {}, " -xdat", 0},
        {"restart the application", {}, " -run", 1},
        {"refused at the start", [](auto& s) { s.sflReply = QByteArray("SFL\x1c" "0\x1c" "NO ROOM"); }, "", -6},
        {"failed on the terminal", [](auto& s) { s.finalReply = QByteArray("SFL\x1c" "0\x1c" "BAD"); }, "", -6},
        {"a block refused again and again", [](auto& s) { s.nakAlways = true; }, "", -6},
        {"a damaged reply is asked for again", [](auto& s) { s.corruptFirstReply = true; }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers::ScreenRunnerTcpPeer peer;
        if (c.script) c.script(peer.logic.script);
        // 3000 bytes at this block size make three blocks: 1024, 1024 and 952.
        EXPECT_EQ(run("-n " + file("app.tgz", randomBytes(3000)) + " -ip 127.0.0.1 -sfl -sflport " +
                      QString::number(peer.port()) + " -blocksize 1024 -silent" + c.options),
                  c.exitCode);
        // The case's name selects the extra check, so a renamed case needs the same change here.
        if (QString(c.name).startsWith("a block refused")) {
            EXPECT_EQ(peer.logic.messages.size(), 2 + 6);  // XSETVAR, SFL, then block 1 six times
        }
        if (QString(c.name).startsWith("a damaged")) {
            // The model must answer the damaged reply with one NAK and then carry on, so the file
            // still arrives at its full size.
            EXPECT_EQ(peer.logic.naksReceived, 1);
            EXPECT_EQ(peer.logic.file.size(), 3000);
        }
    }
}
