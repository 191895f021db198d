// Command-line scan, log lines and rotation, the shared procedures.
#include "download_program/CommandLineScan.h"
#include "download_program/modLog.h"
#include "download_program/modShared.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace fieldcast;

namespace {
// Renders each scanned option as name=value, so that a whole scan, order included, can be compared
// as one string list. The index of an option counts within the list it was scanned with, so the
// same list must be passed here. An option without a value ends in a bare "=".
QStringList values(const std::vector<ScannedOption>& opts, const QStringList& list) {
    QStringList out;
    for (const auto& o : opts) out << list[o.index].trimmed() + QLatin1Char('=') + o.value;
    return out;
}
} // namespace

// Only the argument that holds a blank gets quotes. Without them the later scan could not tell
// where the path ends.
TEST(CommandLineScan, JoinQuotesArgumentsWithBlanks) {
    EXPECT_EQ(joinArguments({"-n", "/tmp/my app.tgz", "-ip", "10.0.0.1"}), "-n \"/tmp/my app.tgz\" -ip 10.0.0.1");
}

TEST(CommandLineScan, OptionsAndValues) {
    const QStringList net = optionList(kNetworkOptions);
    struct Case { const char* text; QStringList expected; };
    // The path comes first in each text and must not show up among the options. In the last case
    // the dot after -kill is the one character skipped, which leaves "txt" as the value.
    const Case cases[] = {
        {" \"/x/a b.tgz\" -ip 10.0.0.1 -silent -reboot", {"-ip=10.0.0.1", "-silent=", "-reboot="}},
        // -sflport is tried before -sfl
        {" f -sflport 9001 -sfl", {"-sflport=9001", "-sfl="}},
        // option names in any case; a value keeps its case and its blanks
        {" f -LOG \"/tmp/my log.txt\" -IP 1.2.3.4", {"-log=\"/tmp/my log.txt\"", "-ip=1.2.3.4"}},
        // a value is cut at the next option name, and starts one character after its option
        {" f -log /tmp/a -kill.txt", {"-log=/tmp/a", "-kill=txt"}},
    };
    for (const Case& c : cases) {
        const PathAndOptions po = splitPathAndOptions(QString::fromUtf8(c.text), net);
        EXPECT_EQ(values(po.options, net), c.expected) << c.text;
    }
    // The quotes belong to the command line and not to the path, so they are gone from the result.
    // An unquoted path ends at the blank before the next option.
    EXPECT_EQ(splitPathAndOptions(" \"/x/a b.tgz\" -ip 1", net).path, "/x/a b.tgz");
    EXPECT_EQ(splitPathAndOptions(" /x/plain.bin -ip 1", net).path, "/x/plain.bin");
    // The query mode scans a blank followed by the command line.
    const QStringList q = optionList(kQueryOptions);
    // A repeated option is kept each time, in the order given, so several variables can be asked
    // for in one command.
    EXPECT_EQ(values(scanOptions(" -xgetvar A -xgetvar B -port 2", 0, q), q),
              (QStringList{"-xgetvar=A", "-xgetvar=B", "-port=2"}));
    // A blank alone does not end a value. With no further option name in the text, "A B" stays one
    // value.
    EXPECT_EQ(values(scanOptions(" -xgetvar A B", 0, q), q), (QStringList{"-xgetvar=A B"}));
}

// Seconds are multiplied by 1000 and must still fit a signed 32-bit integer, whose largest value
// is 2147483647. 2147483 s gives 2147483000 and passes, while 2147484 s gives 2147484000 and is
// refused, as are text and negative numbers.
TEST(CommandLineScan, TimeoutsAre32BitMilliseconds) {
    int ms = 0;
    EXPECT_TRUE(timeoutMilliseconds("30", &ms));
    EXPECT_EQ(ms, 30000);
    EXPECT_TRUE(timeoutMilliseconds("40", &ms));
    EXPECT_EQ(ms, 40000);
    EXPECT_TRUE(timeoutMilliseconds("2147483", &ms));
    EXPECT_FALSE(timeoutMilliseconds("2147484", &ms));
    EXPECT_FALSE(timeoutMilliseconds("abc", &ms));
    EXPECT_FALSE(timeoutMilliseconds("-3", &ms));
}

TEST(Log, ControlCharactersAreNamed) {
    // The explicit length of 5 keeps the NUL in the array; a plain literal would end before it.
    EXPECT_EQ(showControlChars(QByteArray("VER:\0", 5)), "VER:<NUL>");
    // Codes below 32 are named. DEL (0x7f) lies above that range and passes through unchanged.
    EXPECT_EQ(showControlChars(QStringLiteral("a\r\nb\tc\x1f\x7f")), QStringLiteral("a<CR><LF>b<TAB>c<US>\x7f"));
    QString all;
    for (int i = 0; i < 32; ++i) all += QChar(i);
    EXPECT_EQ(showControlChars(all),
              "<NUL><SOH><STX><ETX><EOT><ENQ><ACK><BEL><BS><TAB><LF><VT><FF><CR><SO><SI>"
              "<DLE><DC1><DC2><DC3><DC4><NAK><SYN><ETB><CAN><EM><SUB><ESC><FS><GS><RS><US>");
}

TEST(Log, LineFormatAndTrace) {
    // The 42 milliseconds check the padding to three digits. A trace line carries neither date nor
    // milliseconds.
    const QDateTime t(QDate(2026, 1, 2), QTime(14, 5, 9, 42));
    EXPECT_EQ(formatLogLine(t, "Connection closed"), "20260102 14:05:09:042 Connection closed");
    EXPECT_EQ(formatTraceLine(t, QString("VER:") + QChar(0), false), "14:05:09 Sent: VER:<NUL>");
    EXPECT_EQ(formatTraceLine(t, "OK", true), "14:05:09 Rcvd: OK");
}

TEST(Log, WritesOnlyWhileOnAndRotatesAtTheLimit) {
    const QString dir = pwtest::freshDir("log");
    // The settings are shared by the whole process, so the test switches logging off again at its
    // end.
    LogSettings& s = logSettings();
    s.logFilePath = dir + "/fieldcast.log";
    s.logSizeMax = "60";
    s.loggingOn = false;
    // With logging off, a write must not even create the file.
    writeLog("nothing");
    EXPECT_FALSE(QFile::exists(s.logFilePath));
    s.loggingOn = true;
    writeLog(QString("DLD:a") + QChar(0) + "1");  // 22 + 12 + 2 = 36 bytes
    QByteArray log = pwtest::readFile(s.logFilePath);
    EXPECT_TRUE(QRegularExpression("^\\d{8} \\d\\d:\\d\\d:\\d\\d:\\d{3} DLD:a<NUL>1\r\n$").match(QString::fromLatin1(log)).hasMatch())
        << log.constData();
    // The size is checked before a write and not after it. This line takes 22 + 11 + 2 = 35 bytes
    // and carries the file past 60, yet it still goes into the old file.
    writeLog("second line");  // 36 < 60: appended
    EXPECT_EQ(pwtest::readFile(s.logFilePath).count('\n'), 2);
    writeLog("third line");  // the file has reached 60: rotated first
    EXPECT_EQ(pwtest::readFile(s.logFilePath + ".bak").count('\n'), 2);
    EXPECT_TRUE(pwtest::readFile(s.logFilePath).endsWith("third line\r\n"));
    EXPECT_EQ(pwtest::readFile(s.logFilePath).count('\n'), 1);
    // The file now holds only the third line, 22 + 10 + 2 = 34 bytes, which is over the new limit
    // of 10, so the next write rotates again.
    s.logSizeMax = "10";
    writeLog("fourth");  // a second rotation replaces the backup
    EXPECT_TRUE(pwtest::readFile(s.logFilePath + ".bak").endsWith("third line\r\n"));
    s.loggingOn = false;
}

TEST(Shared, ExecutableNames) {
    // The ending decides, in either case of letters. A name that is nothing but an ending does not
    // count, and neither does a dot in a folder name.
    struct Case { const char* name; bool exe; };
    for (const Case& c : {Case{"a.sh", true}, Case{"SETUP.EXE", true}, Case{"app.jql", true}, Case{".sh", false},
                          Case{"archive.tar", false}, Case{"readme", false}, Case{"C:\\dir.sh\\file", false}})
        EXPECT_EQ(isExecutableName(c.name), c.exe) << c.name;
}

// The first bytes decide for ordinary names: "#!" or the ELF mark. A missing file and a name with
// a leading dot count as executable whatever the content; .hidden holds the same text as the
// refused file.
TEST(Shared, ExecutableFiles) {
    const QString dir = pwtest::freshDir("exe");
    pwtest::writeFile(dir + "/script", "#!/bin/sh\necho\n");
    pwtest::writeFile(dir + "/elf", QByteArray("\x7f" "ELF\x02\x01", 6));
    pwtest::writeFile(dir + "/text", "hello");
    pwtest::writeFile(dir + "/empty", "");
    pwtest::writeFile(dir + "/.hidden", "hello");
    EXPECT_TRUE(isExecutableFile(dir + "/script"));
    EXPECT_TRUE(isExecutableFile(dir + "/elf"));
    EXPECT_FALSE(isExecutableFile(dir + "/text"));
    EXPECT_FALSE(isExecutableFile(dir + "/empty"));
    EXPECT_TRUE(isExecutableFile(dir + "/missing"));
    EXPECT_TRUE(isExecutableFile(dir + "/.hidden"));
}

// The default stands in only for a value that does not exist. A stored empty string is a value of
// its own and comes back empty.
TEST(Shared, MachineValuesWithDefaults) {
    const QString key = "SOFTWARE\\Talvoren Inc\\TestKey";
    EXPECT_EQ(regGetString(key, "missing", "dflt"), "dflt");
    EXPECT_EQ(regGetString(key, "missing"), "");
    platform::SetMachineValue(key, "abc", "abc");
    platform::SetMachineValue(key, "empty", "");
    EXPECT_EQ(regGetString(key, "abc", "x"), "abc");
    EXPECT_EQ(regGetString(key, "empty", "x"), "");
}
