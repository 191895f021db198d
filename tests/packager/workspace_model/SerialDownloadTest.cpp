// The serial download's saved choices, the tool's place and arguments, and a
// run of a stand-in tool whose output reaches the log.
#include "packager/workspace_model/modSerialDownload.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace crateon;

namespace {

// Reads settings files in good and damaged forms, then writes one and checks its exact bytes, and
// last checks how the choices become tool arguments.
TEST(SerialDownload, SavedChoices) {
    struct Case { QByteArray file; int port; const char* rate; bool keepOpen; };
    // A port line that is not accepted, such as COM4 or an empty one, discards the whole file and
    // gives the defaults 1, 115200 and closed. With an accepted port, a rate that is unknown or
    // absent becomes empty and does not fall back to 115200.
    const Case cases[] = {
        {"COM2\r\n19200\r\nopen\r\n", 2, "19200", true},
        {"COM4\r\n9600\r\nopen\r\n", 1, "115200", false},
        {"\r\n9600\r\nopen\r\n", 1, "115200", false},
        {"COM3\r\n57600\r\nclose\r\n", 3, "", false},
        {"COM1", 1, "", false},
    };
    const QString dir = pwtest::freshDir("serial");
    for (const Case& c : cases) {
        pwtest::writeFile(dir + "/savedsettings.kxd", c.file);
        const SerialChoices s = readSavedSettings(dir + "/savedsettings.kxd");
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(s.comPort, c.port);
        EXPECT_EQ(s.baudRate, QString::fromLatin1(c.rate));
        EXPECT_EQ(s.keepOpen, c.keepOpen);
    }
    // A file that does not exist gives the same defaults as a bad port line.
    const SerialChoices missing = readSavedSettings(dir + "/none.kxd");
    EXPECT_EQ(missing.comPort, 1);
    EXPECT_EQ(missing.baudRate, "115200");
    EXPECT_EQ(missing.cmdSwitch(), "/c");

    SerialChoices c;
    c.comPort = 3;
    c.baudRate = "";
    c.keepOpen = false;
    ASSERT_TRUE(writeSavedSettings(dir + "/out.kxd", c));
    // The empty rate keeps its own line, so the open or close word stays on the third line, where
    // reading expects it.
    EXPECT_EQ(pwtest::readFile(dir + "/out.kxd"), QByteArray("COM3\r\n\r\nclose\r\n"));
    c.keepOpen = true;
    EXPECT_EQ(c.cmdSwitch(), "/k");
    // The empty rate is still passed as an argument of its own. Left out, "-i" would be taken as
    // the value of "-b".
    EXPECT_EQ(serialToolArguments(c, "my pkg.tgz"),
              (QStringList{"-p", "3", "-b", "", "-i", "my pkg.tgz"}));
}

// The folder is looked at three times: empty, with the name in capitals, and with the exact name.
// The result is empty until the exact name is there.
TEST(SerialDownload, ToolOnlyUnderItsExactName) {
    const QString dir = pwtest::freshDir("tooldir");
    EXPECT_EQ(locateSerialTool(dir), "");
    pwtest::writeFile(dir + "/PEXLO", "x");
    EXPECT_EQ(locateSerialTool(dir), "");
    pwtest::writeFile(dir + "/pexlo", "x");
    EXPECT_EQ(locateSerialTool(dir), dir + "/pexlo");
}

TEST(SerialDownload, PortDevices) {
    // The variable takes precedence over the built-in device. Without it the number drops by one,
    // so port 3 is /dev/ttyS2.
    qputenv("FIELDCAST_COM2", "/dev/pts/77");
    EXPECT_EQ(serialDevicePath(2), "/dev/pts/77");
    qunsetenv("FIELDCAST_COM2");
    EXPECT_EQ(serialDevicePath(3), "/dev/ttyS2");
    QString err;
    qputenv("FIELDCAST_COM1", "/nonexistent/port");
    EXPECT_FALSE(testSerialPort(1, &err));
    EXPECT_FALSE(err.isEmpty());
    // The environment belongs to the whole process, so a value left behind would reach later
    // tests.
    qunsetenv("FIELDCAST_COM1");
}

// A shell script plays the tool and prints its folder and arguments, so the test sees exactly what
// the tool was given.
TEST(SerialDownload, ToolRunsInTheFilesFolderAndReportsItsEnd) {
    const QString dir = pwtest::freshDir("toolrun");
    const QString tool = dir + "/pexlo";
    // The script writes to both output streams, ends its last line without a newline and exits
    // with 3, so each of these has to come through to the signals.
    pwtest::writeFile(tool, "#!/bin/sh\necho \"cwd=$(pwd)\"\nfor a in \"$@\"; do echo \"arg=$a\"; done\n"
                            "echo partial-line-no-newline >&2\nprintf tail\nexit 3\n");
    ::chmod(QFile::encodeName(tool).constData(), 0755);
    pwtest::writeFile(dir + "/files/my pkg.tgz", "x");

    SerialToolRun run;
    QStringList lines;
    // A value the script does not return, used to tell that finished has not come yet.
    int code = -99;
    QObject::connect(&run, &SerialToolRun::outputLine, [&](const QString& l) { lines << l; });
    QObject::connect(&run, &SerialToolRun::finished, [&](int c, bool) { code = c; });
    SerialChoices c;
    c.comPort = 2;
    c.baudRate = "19200";
    ASSERT_TRUE(run.start(tool, c, dir + "/files/my pkg.tgz"));
    QTest::qWaitFor([&] { return code != -99; }, 5000);
    EXPECT_EQ(code, 3);
    // The tool starts in the file's folder and gets the bare file name, although start was given
    // the full path. The error line sits in its place among the rest, and the unfinished "tail" is
    // delivered too.
    EXPECT_EQ(lines, (QStringList{"cwd=" + dir + "/files", "arg=-p", "arg=2", "arg=-b", "arg=19200", "arg=-i",
                                  "arg=my pkg.tgz", "partial-line-no-newline", "tail"}));

    SerialToolRun missing;
    // A tool that cannot be started is reported by the return value at once, so there is no end to
    // wait for.
    EXPECT_FALSE(missing.start(dir + "/nothere", c, dir + "/files/my pkg.tgz"));
}

} // namespace
