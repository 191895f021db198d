// Screen Runner over a pseudo-terminal: the queries and the SFL block transfer.
#include "DownloadFixture.h"

#include <QSerialPort>

using namespace fctest;

namespace {
// Added as a separate char because a hex escape in a literal takes in every hex digit that
// follows: "\x1cA" would be read as one escape of three digits.
const char kSerialFS = 0x1c;

} // namespace

// Gives each test its own terminal peer on a pseudo-terminal. The peer is a member, so it exists
// before SetUp asks for its device path.
class SerialTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        platform::SetMachineValue(fieldcast::kFieldcastKey, "sflDelaySerial", "0");
        // A fatal failure here keeps the test body from running, so no test starts without a
        // working pseudo-terminal.
        ASSERT_TRUE(peer.ok());
        // Maps port 1 to the pseudo-terminal. This has to be in place before a run opens the port.
        qputenv("FIELDCAST_COM1", peer.devicePath().toLocal8Bit());
    }
    peers::ScreenRunnerSerialPeer peer;
};

TEST_F(SerialTest, XverToStandardOutput) {
    EXPECT_EQ(run("-xver"), 0);
    EXPECT_EQ(output, QByteArray("XVER<FS>2.8.3<FS>B1234\r\n"));
    // The acknowledgement is the last thing the program sends, so the peer is polled once more
    // before its bytes are compared.
    peer.poll();
    // The request frame, then the acknowledgement of the reply.
    EXPECT_EQ(peer.received, pwtest::hex("02 58 56 45 52 03 1A 06"));
}

TEST_F(SerialTest, XverToAFile) {
    const QString out = dir + "/out put.txt";
    EXPECT_EQ(run("-xver -f \"" + out + "\""), 0);
    EXPECT_TRUE(output.isEmpty());
    // A file gets a section heading, one field per line and an empty line at the end, where
    // standard output shows the separators as <FS> on a single line.
    EXPECT_EQ(pwtest::readFile(out), QByteArray("[XVER]\r\n2.8.3\r\nB1234\r\n\r\n"));
}

TEST_F(SerialTest, GetAndSetVariables) {
    const QString out = dir + "/vars.txt";
    EXPECT_EQ(run("-xgetvar A -xgetvar B -xsetvar X=1 -port 1 -timeout 40 -f " + out), 0);
    EXPECT_EQ(model->st.timeout, 40000);  // 32-bit milliseconds
    // Both -xgetvar options travel in one XGETVAR message, and the XSETVAR message follows as a
    // second exchange with its own section in the file.
    EXPECT_EQ(peer.logic.messages,
              (QList<QByteArray>{QByteArray("XGETVAR") + kSerialFS + "A" + kSerialFS + "B" + kSerialFS,
                                 QByteArray("XSETVAR") + kSerialFS + "X=1" + kSerialFS}));
    EXPECT_EQ(pwtest::readFile(out), QByteArray("[XGETVAR]\r\nA=value1\r\nB=value2\r\n\r\n[XSETVAR]\r\nRetVal=0\r\n\r\n"));
}

TEST_F(SerialTest, QueryErrors) {
    peer.logic.script.silent = true;
    // The exit code tells the causes apart: -4 for a terminal that does not answer, -1 for a bad
    // argument, -7 for a port that cannot be opened.
    EXPECT_EQ(run("-xver -timeout 1"), -4);
    EXPECT_EQ(run("-xver -timeout abc"), -1);
    EXPECT_EQ(run("-xver -port 300"), -1);
    qputenv("FIELDCAST_COM2", QByteArray("/nonexistent/tty"));
    EXPECT_EQ(run("-xver -port 2"), -7);
    qunsetenv("FIELDCAST_COM2");
    // This check comes last because holder keeps the port open until the test ends.
    QSerialPort holder(peer.devicePath());  // another program has the port
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    EXPECT_EQ(run("-xver -timeout 1"), -7);
}

// 1000 bytes in blocks of 480 give 480 + 480 + 40. The block header holds Y while more follows or
// N for the last block, then four digits of length and four of block number. The peer refuses
// block 2 once, so that block goes out twice with the same number.
TEST_F(SerialTest, SflBlockTransferWithExactFramesAndANak) {
    peer.logic.script.nakOnce = {2};
    const QByteArray content = randomBytes(1000, 11);
    EXPECT_EQ(run("-s \"" + file("my app.tgz", content) + "\" -port 1 -baud 115200 -sfl -blocksize 480 -silent"), 0);
    const QByteArray ack(1, '\x06');
    const QByteArray b1 = QByteArray("XDAT") + kSerialFS + "Y04800001" + content.mid(0, 480);
    const QByteArray b2 = QByteArray("XDAT") + kSerialFS + "Y04800002" + content.mid(480, 480);
    const QByteArray b3 = QByteArray("XDAT") + kSerialFS + "N00400003" + content.mid(960);
    // An acknowledgement follows each reply of the terminal: to XSETVAR, to SFL and at the end of
    // the file. The confirmations between blocks get none.
    const QByteArray expected =
        serialFramed(QByteArray("XSETVAR") + kSerialFS + "SFLXDAT=0" + kSerialFS + "SFLSTREAM=0") + ack +
        serialFramed(QByteArray("SFL") + kSerialFS + "my_app.tgz" + kSerialFS + "1000" + kSerialFS + "480" + kSerialFS +
                     "1") +
        ack + serialFramed(b1) + serialFramed(b2) + serialFramed(b2) + serialFramed(b3) + ack;
    peer.poll();
    // Compared as hex so that a mismatch can be read in the test output.
    EXPECT_EQ(peer.received.toHex(), expected.toHex());
    EXPECT_EQ(peer.logic.file, content);
}

TEST_F(SerialTest, SflEnds) {
    struct Case {
        const char* name;
        std::function<void(peers::ScreenRunnerScript&)> script;
        const char* options;
        int exitCode;
        QByteArray lastMessage;
    };
    // A requested restart shows in the exit code, 1 for the application and 2 for the terminal. A
    // terminal that reboots by itself gives 2 even with -restart 1. An empty last message means
    // that it is not checked.
    const Case cases[] = {
        {"restart the application", {}, " -restart 1", 1, "XRSTAPP"},
        {"restart the terminal", {}, " -restart 2", 2, "XRST"},
        {"terminal reboots by itself", [](auto& s) { s.finalReply = QByteArray("SFL\x1c" "1\x1c" "DEVICE REBOOTING"); },
         " -restart 1", 2, ""},
        {"streaming", {}, " -stream", 0, ""},
        {"XDAT confirmations", {}, " -xdat", 0, ""},
        {"refused", [](auto& s) { s.sflReply = QByteArray("SFL\x1c" "0\x1c" "NO"); }, "", -6, ""},
        {"failed", [](auto& s) { s.finalReply = QByteArray("SFL\x1c" "0\x1c" "BAD"); }, "", -6, ""},
        {"a block refused again and again", [](auto& s) { s.nakAlways = true; }, "", -6, ""},
        {"a damaged reply is asked for again", [](auto& s) { s.corruptFirstReply = true; }, "", 0, ""},
        {"bad block size", {}, " -blocksize 0", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh logic clears the script and the recorded messages, so no case sees what the one
        // before it left. The port stays the same.
        peer.logic = peers::ScreenRunnerLogic();
        if (c.script) c.script(peer.logic.script);
        EXPECT_EQ(run("-s " + file("app.bin", randomBytes(2000)) + " -port 1 -baud 19200 -sfl -blocksize 512 -silent" +
                      c.options),
                  c.exitCode);
        peer.poll();
        if (!c.lastMessage.isEmpty()) {
            // value() gives an empty array when nothing was recorded, so the case fails the
            // comparison instead of reading outside the list.
            EXPECT_EQ(peer.logic.messages.value(peer.logic.messages.size() - 1), c.lastMessage);
        }
    }
}

TEST_F(SerialTest, SerialModeErrors) {
    const QString f = file("a.bin", "abc");
    EXPECT_EQ(run("-s " + f + " -port 1 -timeout 40 -sfl -silent"), 0);  // 40 s is no overflow
    EXPECT_EQ(run("-s " + f + " -port 256 -sfl -silent"), -1);
    EXPECT_EQ(run("-s " + f + " -baud 12345 -sfl -silent"), -1);
    EXPECT_EQ(run("-s " + dir + "/missing.bin -sfl -silent"), -2);
    // Port 1 points nowhere from here on, so this case must stay behind those that need the peer.
    qputenv("FIELDCAST_COM1", QByteArray("/nonexistent/tty"));
    EXPECT_EQ(run("-s " + f + " -sfl -silent"), -7);
}
