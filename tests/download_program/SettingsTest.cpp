// Per-user settings, machine-wide values, the address history, the file
// list of the command line; the broadcast peer.
#include "DownloadFixture.h"

#include <QUdpSocket>

using namespace fctest;
using fieldcast::MainModel;

namespace {
// Reads the stored text directly, past any model, so a test can check the exact form that
// saveSettings() and saveLastIP() leave behind. store() below writes under the same names.
QString setting(const char* key) { return platform::GetSetting("Talvoren", "Fieldcast", key); }
void store(const char* key, const QString& v) { platform::SaveSetting("Talvoren", "Fieldcast", key, v); }
} // namespace

TEST_F(DownloadTest, SettingsAreWrittenInTheirStoredForm) {
    MainModel m;
    m.startUp();
    m.setTxtfile(dir + "/pkg.tgz");
    pwtest::writeFile(dir + "/pkg.tgz", "x");
    m.selectComboCom(4);  // COM7
    m.selectBaudOption("57600");
    m.setCheckSendXDLD(true);
    // The two serial modes are plain fields here, so the test sets both itself to keep them
    // exclusive.
    m.ui.optSerialFull = true;
    m.ui.optSerialPartial = false;
    m.setCheckSerialRestartDevice(true);
    m.ui.chkSFLN = true;
    m.ui.chkSFLXDATN = false;
    m.ui.STab = 1;
    m.saveSettings();
    EXPECT_EQ(setting("lastTab"), "1");
    EXPECT_EQ(setting("lastDir"), dir + "/");
    EXPECT_EQ(setting("portSetting"), "COM7");
    EXPECT_EQ(setting("baudSetting"), "57600");
    EXPECT_EQ(setting("nldSetting"), "5142");
    // The last field returns below as comboXDLDBaud, although the test chose 57600 only through
    // selectBaudOption().
    EXPECT_EQ(setting("xdldSetting"), "xdld|1|f|dev|57600");
    EXPECT_EQ(setting("sflSettingS"), "0|1|0|480");
    EXPECT_EQ(setting("sflSettingN"), "1|1|0|9001|2048");

    // A second model has none of the first one's state, so what it shows after loadSettings() came
    // from the store.
    MainModel restored;
    restored.startUp();
    restored.loadSettings();
    // COM7 and 57600 each come back as the "other" choice plus the value itself.
    EXPECT_TRUE(restored.ui.optComOther);
    EXPECT_EQ(restored.st.port, 7);
    EXPECT_TRUE(restored.ui.bOther);
    EXPECT_EQ(restored.st.baud, "57600");
    EXPECT_TRUE(restored.ui.checkSendXDLD);
    EXPECT_TRUE(restored.ui.optSerialFull);
    EXPECT_TRUE(restored.ui.checkSerialRestartDevice);
    EXPECT_EQ(restored.ui.comboXDLDBaud, "57600");
    EXPECT_EQ(restored.ui.STab, 1);
}

TEST_F(DownloadTest, StoredPortsAndBaudRates) {
    struct Case { const char* port; const char* baud; int expectedPort; const char* expectedBaud; };
    // Unusable text falls back to a default: LPT1 gives port 1 and 12345 gives 115200, while
    // COM255 and 300 are accepted as they are.
    for (const Case& c : {Case{"COM1", "9600", 1, "9600"}, Case{"LPT1", "12345", 1, "115200"},
                          Case{"COM2", "19200", 2, "19200"}, Case{"COM255", "300", 255, "300"}}) {
        store("portSetting", c.port);
        store("baudSetting", c.baud);
        // A new model for each case, so the 1 expected for LPT1 cannot be left over from COM1.
        MainModel m;
        m.startUp();
        m.loadSettings();
        EXPECT_EQ(m.st.port, c.expectedPort) << c.port;
        EXPECT_EQ(m.st.baud, c.expectedBaud) << c.baud;
    }
}

TEST_F(DownloadTest, MachineValuesAndTheirDefaults) {
    // Machine values must be in place before startUp(), after which the model already holds them.
    platform::SetMachineValue(fieldcast::kFieldcastKey, "sflDelayNetwork", "abc");
    platform::SetMachineValue(fieldcast::kFieldcastKey, "pexloComTimeout", "9");
    MainModel m;
    m.startUp();
    EXPECT_EQ(m.st.sflDelayNetwork, 0);  // not a number
    EXPECT_EQ(m.st.sflDelaySerial, 1);
    EXPECT_EQ(m.st.pexloComTimeout, "9");
    EXPECT_EQ(fieldcast::logSettings().logSizeMax, "10485760");
    EXPECT_EQ(fieldcast::logSettings().logFilePath, fieldcast::getAppDataDir() + "/fieldcast.log");
    // loadSettings() is not called here, so port and baud rate are what startUp() alone gives.
    EXPECT_EQ(m.st.port, 1);
    EXPECT_EQ(m.st.baud, "115200");
}

TEST_F(DownloadTest, AddressHistory) {
    store("lastIP", "10.0.0.12|10.0.0.1");
    MainModel m;
    m.startUp();
    EXPECT_EQ(m.ui.comboIP, "10.0.0.12");
    // Choosing an address already in the history moves it to the front and adds no duplicate, so
    // two entries stay two.
    m.ui.comboIP = "10.0.0.1";
    m.saveLastIP();
    EXPECT_EQ(setting("lastIP"), "10.0.0.1|10.0.0.12");
    QStringList twelve;
    for (int i = 1; i <= 12; ++i) twelve << QString("10.0.1.%1").arg(i);
    store("lastIP", twelve.join('|'));
    m.ui.comboIP = "10.0.2.1";
    m.saveLastIP();
    const QStringList h = setting("lastIP").split('|');
    EXPECT_EQ(h.size(), 12);
    EXPECT_EQ(h.first(), "10.0.2.1");
    EXPECT_EQ(h.last(), "10.0.1.11");  // the oldest dropped
}

TEST_F(DownloadTest, FileListTakesTheFirstPath) {
    const QString first = file("first app.tgz", "x");
    const QString second = file("second.bin", "y");
    MainModel m;
    m.startUp();
    // The quotes keep the space in the first name from splitting it into two paths.
    EXPECT_FALSE(m.runCommandLine("\"" + first + "\" \"" + second + "\""));
    EXPECT_EQ(m.ui.txtfile, first);
    EXPECT_EQ(m.ui.txtfilen, first);
    EXPECT_FALSE(m.ui.listNetPEnabled);  // a package carries its own modes
    EXPECT_FALSE(m.st.doSend);
    EXPECT_TRUE(pwtest::messages().shown().empty());
    // No box has been shown up to here, so the single one counted below belongs to the missing
    // file.
    MainModel missing;
    missing.startUp();
    missing.runCommandLine("\"" + dir + "/gone.tgz\"");
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_TRUE(pwtest::messages().shown()[0].text.startsWith("Invalid input file in command line:\r\n"));
}

TEST(Peers, BroadcastRecordsReachALoopbackListener) {
    QUdpSocket listener;
    // Port 0 lets the system pick a free port. The bind comes before the send because a datagram
    // to an unbound port is lost.
    ASSERT_TRUE(listener.bind(QHostAddress::LocalHost, 0));
    const QByteArray record = peers::broadcastRecord({"", "SN123", "420", "rootfs", "kernel"});
    // The empty first field leaves a leading separator. The literal is split before 420 because
    // those digits would otherwise be read as part of the hex escape.
    EXPECT_EQ(record, QByteArray("\x1cSN123\x1c" "420\x1crootfs\x1ckernel"));
    ASSERT_TRUE(peers::sendBroadcast(listener.localPort(), record));
    ASSERT_TRUE(listener.waitForReadyRead(2000));
    // The buffer takes the datagram's full size, since readDatagram() discards what does not fit.
    QByteArray got(static_cast<int>(listener.pendingDatagramSize()), '\0');
    listener.readDatagram(got.data(), got.size());
    EXPECT_EQ(got, record);
}
