// Frames, requests and replies, checked against bytes worked out by hand.
#include "download_program/Quaylink.h"
#include "download_program/SrFrame.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace fieldcast;
using pwtest::hex;

TEST(SrFrame, SerialAndTcpFramesOfKnownMessages) {
    EXPECT_EQ(sr::serialFrame("XVER"), hex("02 58 56 45 52 03 1A"));
    EXPECT_EQ(sr::tcpFrame("XVER"), hex("00 07 02 58 56 45 52 03 1A"));
    // The presence probe's check byte happens to be ACK.
    EXPECT_EQ(sr::serialFrame("72"), hex("02 37 32 03 06"));
    // A lone acknowledgement goes without STX, ETX and check byte.
    EXPECT_EQ(sr::tcpFrame(QByteArray(1, '\x06')), hex("00 01 06"));
    EXPECT_EQ(sr::tcpFrame(QByteArray()), hex("00 00"));
}

TEST(SrFrame, TcpLengthBytes) {
    struct Case { int frameLength; const char* lengthBytes; };
    for (const Case& c : {Case{255, "00 FF"}, Case{256, "01 00"}, Case{511, "01 FF"}}) {
        const QByteArray message(c.frameLength - 3, 'A');  // STX, ETX and check byte make up the rest
        EXPECT_EQ(sr::tcpFrame(message).left(2), hex(c.lengthBytes)) << c.frameLength;
        EXPECT_EQ(sr::tcpFrame(message).size(), c.frameLength + 2);
    }
}

TEST(SrFrame, Messages) {
    EXPECT_EQ(sr::xsetvarSfl(false, true), QByteArray("XSETVAR\x1cSFLXDAT=0\x1cSFLSTREAM=1"));
    EXPECT_EQ(sr::xgetvar({"A", "B"}), QByteArray("XGETVAR\x1c" "A\x1c" "B\x1c"));
    EXPECT_EQ(sr::xsetvarItems({"X=1"}), QByteArray("XSETVAR\x1cX=1\x1c"));
    EXPECT_EQ(sr::sflMessage("app.tgz", 1000, "480"), QByteArray("SFL\x1c" "app.tgz\x1c" "1000\x1c" "480\x1c" "1"));
    EXPECT_EQ(sr::xdatMessage(true, "abc", 7), QByteArray("XDAT\x1cY00030007abc"));
    EXPECT_EQ(sr::xdatMessage(false, QByteArray(12000, 'z'), 1).left(18), QByteArray("XDAT\x1cN120000001zzz"));
    EXPECT_EQ(sr::xclockMessage(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), QByteArray("XCLOCK\x1c" "20260304050607"));
    EXPECT_EQ(sr::nextBlockNumber(0), 1);
    EXPECT_EQ(sr::nextBlockNumber(9999), 1);
}

TEST(SrFrame, TcpUnitReaderSplitsJoinedAndPiecedUnits) {
    sr::TcpUnitReader r;
    // An ACK and a reply frame in one read, then a frame in two pieces.
    r.append(hex("00 01 06 00 07 02 58 56 45 52 03 1A 00 07 02 58"));
    auto u = r.next();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, sr::Unit::Ack);
    u = r.next();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, sr::Unit::Frame);
    EXPECT_EQ(u->message, QByteArray("XVER"));
    EXPECT_FALSE(r.next());
    r.append(hex("56 45 52 03 1B"));  // wrong check byte
    u = r.next();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->kind, sr::Unit::BadFrame);
}

TEST(Quaylink, DldPacketBytes) {
    DldRequest r;
    r.name = "app.bin";
    r.size = 4097;
    r.mode = "755";
    r.owner = "usr3";
    r.type = 'F';
    EXPECT_EQ(buildDldPacket(r), QByteArray("DLD:app.bin\0" "4097\0" "755\0" "usr3\0" "users\0" "F\0", 34));
    r.type.reset();  // an old loader gets no type field
    EXPECT_EQ(buildDldPacket(r), QByteArray("DLD:app.bin\0" "4097\0" "755\0" "usr3\0" "users\0", 32));
}

TEST(Quaylink, FileNames) {
    struct Case { const char* path; const char* name; };
    for (const Case& c : {Case{"C:\\pkgs\\my app.tgz", "my_app.tgz"}, Case{"C:\\pkgs\\my app.TGZ", "my app.TGZ"},
                          Case{"/home/u/my app.ipk", "my_app.ipk"}, Case{"/home/u/read me.txt", "read me.txt"},
                          Case{"no separator.tgz", "no separator.tgz"}})
        EXPECT_EQ(GetFileName(c.path), QString::fromUtf8(c.name)) << c.path;
}

TEST(Quaylink, Addresses) {
    struct Case { const char* text; const char* result; };
    for (const Case& c : {Case{"010.001.000.005", "10.1.0.5"}, Case{"127.0.0.1", "127.0.0.1"},
                          Case{"255.255.255.255", "255.255.255.255"}, Case{"192.168.1", ""}, Case{"1..2.3", ""},
                          Case{"a.b.c.d", ""}, Case{"256.1.1.1", ""}, Case{"1.2.3.4.5", ""}, Case{"-1.2.3.4", ""},
                          Case{"1.2.3.4 ", ""}, Case{"", ""}, Case{"1.2.3.+4", ""}})
        EXPECT_EQ(isValidIP(c.text), QString::fromLatin1(c.result)) << c.text;
}

TEST(Quaylink, HostVersions) {
    EXPECT_EQ(hostVersionFromReply(QByteArray("1.02.01\0", 8)), "01.02.01");
    EXPECT_EQ(hostVersionFromReply("1.01.09x"), "01.01.09");
    EXPECT_EQ(hostVersionFromReply("x"), "");
    EXPECT_EQ(hostVersionFromReply("BADARGS"), "");
    EXPECT_TRUE(versionBelow("01.01.09", "01.02.01"));
    EXPECT_FALSE(versionBelow("01.02.01", "01.02.01"));
    EXPECT_TRUE(versionBelow("", "01.02.00"));
    EXPECT_EQ(rtcCommand(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 7))), QByteArray("RTC:123123592026.07"));
}

TEST(Quaylink, ReplyReaderTakesSplitAndJoinedReplies) {
    QuaylinkReplyReader r;
    r.append("DNLD_");
    EXPECT_FALSE(r.next());  // half a word waits for the rest
    r.append(QByteArray("DONE\0OK", 7));
    EXPECT_EQ(r.next(), QByteArray("DNLD_DONE"));
    EXPECT_EQ(r.next(), QByteArray("OK"));
    EXPECT_FALSE(r.next());
    r.append(QByteArray("01.02.05\0NOSPACE", 16));
    EXPECT_EQ(r.next(), QByteArray("01.02.05\0", 9));
    EXPECT_EQ(r.next(), QByteArray("NOSPACE"));
    r.append("1.0");  // a version without its terminator yet
    EXPECT_FALSE(r.next());
    EXPECT_EQ(r.takePending(), QByteArray("1.0"));
}

TEST(Quaylink, ReplyReaderBoundsAnUnterminatedFlood) {
    // 1 MiB of text that never ends: handed over in pieces of the largest
    // reply, every byte once, the reader keeping less than one such piece.
    QuaylinkReplyReader r;
    const QByteArray chunk(64 * 1024, 'x');
    qsizetype handed = 0;
    for (int i = 0; i < 16; ++i) {
        r.append(chunk);
        while (auto reply = r.next()) {
            EXPECT_EQ(reply->size(), QuaylinkReplyReader::kMaxReply);
            handed += reply->size();
        }
    }
    const qsizetype kept = r.takePending().size();
    EXPECT_LE(kept, QuaylinkReplyReader::kMaxReply);
    EXPECT_EQ(handed + kept, 16 * chunk.size());
    // A text just at the limit still waits for its terminator.
    r.append(QByteArray(QuaylinkReplyReader::kMaxReply, 'y'));
    EXPECT_FALSE(r.next());
    r.append(QByteArray("\r", 1));
    EXPECT_EQ(r.next()->size(), QuaylinkReplyReader::kMaxReply + 1);
}
