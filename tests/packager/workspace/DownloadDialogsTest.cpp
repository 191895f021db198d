// The two download dialogs with real widgets: the network dialog against the
// simulated quaylinkd, the serial dialog with the stand-in tool on a
// pseudo-terminal.
#include "packager/workspace_model/HeadlessWorkspace.h"
#include "packager/workspace/frmMain.h"
#include "packager/workspace/frmPEXLOOptions.h"
#include "packager/workspace/frmQuaylink.h"
#include "peers/TerminalPeers.h"
#include "platform/SettingsStore.h"
#include "platform/gui/GuiMessageService.h"
#include "support/TestEnvironment.h"
#include "packager/workspace/ModalHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace crateon;

namespace {

using crateontest::onModal;

// The workspace is declared before the main window built on it, so it is destroyed after it. Each
// test gets its own window and a fresh folder.
class DownloadDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        pwtest::resetMessages();
        dialogs_.logSink = nullptr;
        main = std::make_unique<frmMain>(dialogs_);
        dir = pwtest::freshDir("dl");
        // The last address is kept in the settings store, outside the fixture. Without this a test
        // would start with the address an earlier one left there.
        platform::DeleteSetting("Talvoren", "Crateon", "lastIP");
    }
    void TearDown() override {
        main.reset();
        // The override is a static member, so a value set by one test would still hold in the
        // next.
        frmPEXLOOptions::toolFolderOverride.clear();
    }
    QString file(const QString& name, int size, mode_t mode = 0644) {
        const QString p = dir + "/" + name;
        // The mode is set in a step of its own after writing, so the umask has no say in it; the
        // dialogs read their first permissions from the file.
        pwtest::writeFile(p, QByteArray(size, 'k'));
        ::chmod(QFile::encodeName(p).constData(), mode);
        return p;
    }
    HeadlessWorkspace dialogs_;
    std::unique_ptr<frmMain> main;
    QString dir;
};

TEST_F(DownloadDialogs, NetworkDialogOpensShortForAPackage) {
    // The file is set in the model before each dialog is built, because the dialog takes its
    // layout, mode and owner from it then.
    main->model().setDownloadFile(file("my pkg.tgz", 100));
    frmQuaylink pkg(main->model());
    EXPECT_TRUE(pkg.isPackage());
    EXPECT_EQ(pkg.heightTw(), 3210);
    // These dialogs are never shown, and isVisible() would be false for every child. isHidden()
    // tells whether the frame was hidden on purpose.
    EXPECT_TRUE(pkg.framePerms->isHidden());
    EXPECT_EQ(pkg.windowTitle(), "Download to Jq400 (Network)");
    EXPECT_EQ(pkg.lblStatus->text(), "Disconnected");

    main->model().setDownloadFile(file("tool.bin", 10, 0754));
    frmQuaylink other(main->model());
    EXPECT_FALSE(other.isPackage());
    EXPECT_EQ(other.heightTw(), 5355);
    EXPECT_EQ(other.modeText(), "754");
    EXPECT_TRUE(other.checkOR->isChecked());
    EXPECT_FALSE(other.checkOR->isEnabled());
    EXPECT_EQ(other.owner(), "usr1");
    main->model().setDownloadFile(file("noread.bin", 10, 0200));
    frmQuaylink noRead(main->model());
    // The file has mode 0200, without owner read. That box is always checked and cannot be
    // changed, so it adds 400: 200 + 400 = 600.
    EXPECT_EQ(noRead.modeText(), "600");  // owner read stays checked
}

TEST_F(DownloadDialogs, AddressBoxesAndTheLastAddress) {
    platform::SaveSetting("Talvoren", "Crateon", "lastIP", "10.0.0.5");
    main->model().setDownloadFile(file("a.tgz", 1));
    {
        frmQuaylink d(main->model());
        EXPECT_EQ(d.address(), "10.0.0.5");
        d.show();
        d.activateWindow();
        // A widget reports the focus only in an active window, so the hasFocus() check below would
        // fail without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.txtIP[0]->clear();
        d.txtIP[0]->setFocus();
        QTest::keyClicks(d.txtIP[0], "192");
        // The period is not entered as text. It moves on to the next box and selects what is
        // there, so typing the next number replaces it.
        QTest::keyClick(d.txtIP[0], Qt::Key_Period);
        EXPECT_EQ(d.txtIP[0]->text(), "192");
        EXPECT_TRUE(d.txtIP[1]->hasFocus());
        EXPECT_EQ(d.txtIP[1]->selectedText(), "0");
        d.txtIP[1]->clear();
        // Leaving an empty box with the period fills in "0", so the address keeps a number in that
        // place.
        QTest::keyClick(d.txtIP[1], Qt::Key_Period);
        EXPECT_EQ(d.txtIP[1]->text(), "0");
        // Ctrl+Shift+F10 shows and hides the port box.
        EXPECT_TRUE(d.txtPort->isHidden());
        QTest::keyClick(d.txtIP[2], Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_FALSE(d.txtPort->isHidden());
        EXPECT_EQ(d.txtPort->text(), "5142");
        // The same keys now go to a button, not an address box: the shortcut works wherever in the
        // dialog the focus is.
        QTest::keyClick(d.cmdSend, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(d.txtPort->isHidden());
        // Two empty boxes make the address incomplete, so Send stops with a message and the dialog
        // stays open for the click on Exit.
        d.txtIP[2]->setText("");
        d.txtIP[3]->setText("");
        QTest::mouseClick(d.cmdSend, Qt::LeftButton);
        ASSERT_EQ(pwtest::messages().shown().size(), 1u);
        EXPECT_EQ(pwtest::messages().shown()[0].text, "Please Enter A Valid Destination IP Address");
        QTest::mouseClick(d.cmdExit, Qt::LeftButton);
    }
    // The boxes are joined with dots as they stand when the dialog closes, complete or not: "192",
    // "0" and two empty ones give "192.0..".
    EXPECT_EQ(platform::GetSetting("Talvoren", "Crateon", "lastIP"), "192.0..");
    {
        frmQuaylink d(main->model());
        // With all four boxes empty nothing is stored, so the address saved earlier survives.
        for (QLineEdit* e : d.txtIP) e->clear();
        d.reject();
    }
    EXPECT_EQ(platform::GetSetting("Talvoren", "Crateon", "lastIP"), "192.0..");
}

TEST_F(DownloadDialogs, NetworkDialogSendsAndLogs) {
    peers::QuaylinkdPeer peer;
    peer.script.version = "BADARGS";  // takes requests without a type field
    main->model().setDownloadFile(file("data file.txt", 2500, 0640));
    frmQuaylink d(main->model());
    d.show();
    const QStringList ip = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i) d.txtIP[i]->setText(ip[i]);
    d.txtPort->setText(QString::number(peer.port()));
    // Row 2 is the third owner in the list, which the request below carries as "usr3".
    d.listNetO->setCurrentRow(2);
    QTest::mouseClick(d.cmdSend, Qt::LeftButton);
    // The click only starts the exchange, which goes on in the event loop. Send is disabled for
    // that time, so a second click cannot start another one.
    EXPECT_FALSE(d.cmdSend->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 8000));
    ASSERT_EQ(peer.connections().size(), 1);
    // The fields end in zero bytes, so the length is given: 18 + 5 + 4 + 5 + 6 = 38. The literal
    // is split after each "\0" because digits following directly would be read as part of the
    // octal escape.
    EXPECT_EQ(peer.connections()[0].commands.value(0),
              QByteArray("DLD:data file.txt\0" "2500\0" "640\0" "usr3\0" "users\0", 38));
    EXPECT_EQ(peer.connections()[0].data.size(), 2500);
    EXPECT_TRUE(main->logText().contains(" Successfully sent data file.txt to 127.0.0.1"));
    EXPECT_EQ(platform::GetSetting("Talvoren", "Crateon", "lastIP"), "127.0.0.1");
}

TEST_F(DownloadDialogs, NetworkDialogComesBackAfterARefusal) {
    peers::QuaylinkdPeer peer;
    peer.script.version = "BADARGS";
    peer.script.dld = "NOSPACE";
    main->model().setDownloadFile(file("a.tgz", 10));
    frmQuaylink d(main->model());
    d.show();
    const QStringList ip = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i) d.txtIP[i]->setText(ip[i]);
    d.txtPort->setText(QString::number(peer.port()));
    QTest::mouseClick(d.cmdSend, Qt::LeftButton);
    // A refusal does not close the dialog, so the sign that the exchange is over is Send being
    // enabled again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.cmdSend->isEnabled(); }, 8000));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.lblStatus->text(), "Disconnected");
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "There is not enough free flash space on the Jq400 series unit");
}

// Real message boxes (nested loops) whose titles are kept.
class RecordedBoxes : public platform::GuiMessageService {
public:
    int show(const QString& text, int flags, const QString& title) override {
        // Recorded before the box opens, since the call below returns only after it has been
        // answered. A box that is still up is thus already in the list.
        titles->push_back(title);
        return GuiMessageService::show(text, flags, title);
    }
    // Shared with the test, because the service is handed over and later replaced, while the
    // titles are read after that.
    std::shared_ptr<QStringList> titles = std::make_shared<QStringList>();
};

// The terminal confirms and closes the connection while "Send Complete" is
// still up: the closing is no failure, and the dialog ends once.
TEST_F(DownloadDialogs, TerminalClosingWhileTheSuccessBoxIsUp) {
    peers::QuaylinkdPeer peer;
    peer.script.version = "BADARGS";  // takes requests without a type field
    // The peer closes 100 ms after its result, while each box is left up for at least 500 ms. The
    // closing therefore arrives while the success box is still waiting for its answer.
    peer.script.closeAfterResultMs = 100;
    auto boxes = std::make_unique<RecordedBoxes>();
    const std::shared_ptr<QStringList> titles = boxes->titles;
    // The service that was in place is kept and put back before the first assertion, so a failure
    // here does not leave real boxes to the later tests.
    auto previous = platform::setMessageService(std::move(boxes));
    main->model().setDownloadFile(file("app.tgz", 3000));
    auto d = std::make_unique<frmQuaylink>(main->model());
    d->show();
    const QStringList ip = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i) d->txtIP[i]->setText(ip[i]);
    d->txtPort->setText(QString::number(peer.port()));
    // Each box is answered with a click after it has been up for a while.
    QTimer answer;
    // Becomes null when the box is deleted, so a later box at the same address still counts as a
    // new one and gets its full time.
    QPointer<QWidget> shown;
    QElapsedTimer upFor;
    // Runs inside the nested loop of the box, because the click that leads to it does not return
    // before it is answered. The timer must be running before Send is clicked.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box != shown) {
            shown = box;
            upFor.start();
        }
        if (upFor.elapsed() >= 500) QTest::mouseClick(box->buttons().value(0), Qt::LeftButton);
    });
    answer.start(20);
    QTest::mouseClick(d->cmdSend, Qt::LeftButton);
    const bool closed = QTest::qWaitFor([&] { return !d->isVisible(); }, 10000);
    // A second box or log entry would come after the dialog has closed. Without this wait the
    // counts below could be taken too early.
    QTest::qWait(300);  // late events of the exchange, if any
    answer.stop();
    platform::setMessageService(std::move(previous));
    ASSERT_TRUE(closed) << titles->join("|").toStdString() << " " << d->lblStatus->text().toStdString();
    EXPECT_EQ(*titles, QStringList{"Send Complete"});
    EXPECT_EQ(main->logText().count(" Successfully sent app.tgz to 127.0.0.1"), 1);
    EXPECT_EQ(peer.connections().value(0).data.size(), 3000);
    d.reset();
}

TEST_F(DownloadDialogs, SerialToolNotFoundClosesOnlyTheDialog) {
    // An empty folder, so the tool is not found whatever is installed on the machine. The queued
    // Cancel declines to look for it by hand.
    frmPEXLOOptions::toolFolderOverride = pwtest::freshDir("notool");
    pwtest::messages().queueAnswer(platform::vbCancel);
    frmPEXLOOptions d(main->model());
    EXPECT_FALSE(d.loadSerialSettings());  // no terminate request either
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Unable to locate 'pexlo', press OK to manually locate");
    EXPECT_EQ(pwtest::messages().shown()[0].title, "Could Not Find pexlo");
    EXPECT_TRUE(main->isEnabled());
}

class SerialRun : public DownloadDialogs {
protected:
    void SetUp() override {
        // The base part comes first, because the path of the tool's log below is made from its
        // folder.
        DownloadDialogs::SetUp();
        tools = pwtest::freshDir("tools");
        ASSERT_TRUE(QFile::copy(QStringLiteral(PW_TESTS_BIN_DIR) + "/fake_pexlo", tools + "/pexlo"));
        ::chmod(QFile::encodeName(tools + "/pexlo").constData(), 0755);
        frmPEXLOOptions::toolFolderOverride = tools;
        // Writes the path of the slave end into `name`. The environment variable set next makes
        // that path stand for COM2.
        ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
        qputenv("FIELDCAST_COM2", name);
        toolLog = dir + "/tool.log";
        qputenv("FAKE_PEXLO_LOG", toolLog.toLocal8Bit());
    }
    void TearDown() override {
        // The environment belongs to the whole process, so what is set here or in a test would
        // otherwise reach the tests that follow.
        qunsetenv("FIELDCAST_COM2");
        qunsetenv("FAKE_PEXLO_LOG");
        qunsetenv("FAKE_PEXLO_EXIT");
        ::close(master);
        ::close(slave);
        DownloadDialogs::TearDown();
    }
    QString tools, toolLog;
    int master = -1, slave = -1;
    char name[256] = {};
};

TEST_F(SerialRun, SavedChoicesAndAToolRunInTheFilesFolder) {
    // Three lines with CRLF ends: the port, the speed and whether to keep the window open. The
    // checks in the dialog below follow them one by one.
    pwtest::writeFile(savedSettingsPath(), "COM2\r\n19200\r\nopen\r\n");
    main->model().setDownloadFile(file("my pkg.tgz", 20));
    qputenv("FAKE_PEXLO_EXIT", "3");
    // Registered before the dialog is opened, as showfrmPEXLOOptions() does not return while it is
    // up. The function then runs from the dialog's own event loop.
    onModal([](QWidget* w) {
        auto* d = qobject_cast<frmPEXLOOptions*>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), "Download Options");
        // The buttons count from zero, so index 1 is COM2.
        EXPECT_TRUE(d->optCom[1]->isChecked());
        EXPECT_TRUE(d->b19200->isChecked());
        EXPECT_TRUE(d->checkKeepOpen->isChecked());
        EXPECT_EQ(d->txtfile->text().section('/', -1), "my pkg.tgz");
        QTest::mouseClick(d->cmdSend, Qt::LeftButton);
    });
    main->showfrmPEXLOOptions();
    // The tool runs on after the dialog has closed, and its exit code 3 reaches the log only when
    // it ends. That line is the last one expected.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->logText().contains("serial download tool failed"); }, 5000));
    EXPECT_TRUE(main->logText().contains(" Initiated my pkg.tgz download on COM port 2"));
    EXPECT_TRUE(main->logText().contains(" The serial download tool failed for my pkg.tgz (exit code 3)"));
    // The tool starts in the file's folder and gets the bare name. "my pkg.tgz" stays on one line,
    // so its space did not split it into two arguments.
    EXPECT_EQ(pwtest::readFile(toolLog),
              ("cwd=" + dir + "\n-p\n2\n-b\n19200\n-i\nmy pkg.tgz\n").toUtf8());
    EXPECT_EQ(pwtest::readFile(savedSettingsPath()), QByteArray("COM2\r\n19200\r\nopen\r\n"));
}

TEST_F(SerialRun, BusyPortOffersRetry) {
    pwtest::writeFile(savedSettingsPath(), "COM1\r\n9600\r\nclose\r\n");
    // The path cannot be opened, so the port check fails before any tool is started. The dialog
    // reports this as a port already open.
    qputenv("FIELDCAST_COM1", "/nonexistent/serial-port");
    main->model().setDownloadFile(file("a.bin", 5));
    onModal([](QWidget* w) {
        auto* d = qobject_cast<frmPEXLOOptions*>(w);
        ASSERT_TRUE(d);
        // Set up before the click on Send, which returns only after the notice has closed. It
        // takes whatever modal window is up at the next turn of the event loop, so nothing may run
        // the loop in between.
        onModal([](QWidget* n) {
            auto* notice = qobject_cast<frmPortErr*>(n);
            ASSERT_TRUE(notice);
            EXPECT_EQ(notice->windowTitle(), "Serial Download Failed");
            EXPECT_EQ(notice->lblerr->text(), "COM1 is already open.");
            QTest::mouseClick(notice->cmdCancel, Qt::LeftButton);
        });
        QTest::mouseClick(d->cmdSend, Qt::LeftButton);
    });
    main->showfrmPEXLOOptions();
    // The fixture clears only the COM2 variable, so this test removes its own.
    qunsetenv("FIELDCAST_COM1");
    EXPECT_FALSE(main->logText().contains("Initiated"));
    EXPECT_FALSE(QFile::exists(toolLog));
}

TEST_F(SerialRun, MissingFileIsReported) {
    main->model().setDownloadFile(dir + "/gone.bin");
    frmPEXLOOptions d(main->model());
    // Has to succeed first: it finds the tool, so the refusal that follows can only be about the
    // file. The dialog is never opened; DownloadFile() is called directly.
    ASSERT_TRUE(d.loadSerialSettings());
    EXPECT_FALSE(d.DownloadFile(main->model().downloadFile()));
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text, "Invalid file: " + dir + "/gone.bin");
    EXPECT_EQ(pwtest::messages().shown()[0].title, "Download Error");
}

} // namespace
