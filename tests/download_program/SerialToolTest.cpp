// The serial download by the external tool (a stand-in that records its
// arguments) and the XDLD exchange around it, over a pseudo-terminal.
#include "DownloadFixture.h"

#include "download_program/XdldExchange.h"
#include "platform/FileDialogService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

using namespace fctest;

namespace {
const char kToolFS = 0x1c;

} // namespace

class SerialToolTest : public DownloadTest {
protected:
    void SetUp() override {
        DownloadTest::SetUp();
        ASSERT_TRUE(peer.ok());
        qputenv("FIELDCAST_COM1", peer.devicePath().toLocal8Bit());
        toolLog = dir + "/tool.log";
        qputenv("FAKE_PEXLO_LOG", toolLog.toLocal8Bit());
        // Without these two variables the tool has neither a set exit code nor a delay; a test
        // that needs one sets it itself.
        qunsetenv("FAKE_PEXLO_EXIT");
        qunsetenv("FAKE_PEXLO_SLEEP_MS");
        // The tool, found through pexlopath.kxd; its folder name holds a comma.
        const QString toolDir = dir + "/tools, v2";
        // The folder must exist before the link is made in it, since linking does not create
        // folders.
        QDir().mkpath(toolDir);
        tool = toolDir + "/pexlo.exe";
        ASSERT_TRUE(QFile::link(QString(PW_BINARY_DIR) + "/tests/fake_pexlo", tool));
        pwtest::writeFile(fieldcast::getAppDataDir() + "/pexlopath.kxd", tool.toUtf8() + "\r\n");
        pkg = file("sub dir/app.tgz", "package bytes");
    }
    // Environment variables belong to the whole test process and would otherwise reach the tests
    // that run later.
    void TearDown() override {
        qunsetenv("FAKE_PEXLO_LOG");
        qunsetenv("FAKE_PEXLO_EXIT");
        qunsetenv("FAKE_PEXLO_SLEEP_MS");
        DownloadTest::TearDown();
    }
    // The tool's runs: each its working folder and arguments.
    QList<QStringList> toolRuns() const {
        // A line starting with "cwd=" opens a new run and the lines after it are added to that
        // run. "cwd=/d", "-t4", "-p1" becomes the one entry {"/d", "-t4", "-p1"}. The log grows
        // over several runs, so a test that wants a fresh count removes the file first.
        QList<QStringList> runs;
        for (const QString& line : QString::fromUtf8(pwtest::readFile(toolLog)).split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith("cwd=")) runs << QStringList{line.mid(4)};
            else if (!runs.isEmpty()) runs.last() << line;
        }
        return runs;
    }
    QList<QByteArray> peerMessages() {
        // Takes in what the program sent last, which the peer may not have read yet when the run
        // ended.
        peer.poll();
        return peer.logic.messages;
    }
    peers::ScreenRunnerSerialPeer peer;
    QString toolLog, tool, pkg;
};

TEST_F(SerialToolTest, ToolArgumentsAndWorkingFolder) {
    const QString processFolder = QDir::currentPath();
    EXPECT_EQ(run("-s \"" + pkg + "\" -port 1 -baud 19200 -timeout 7 -silent"), 0);
    ASSERT_EQ(toolRuns().size(), 1);
    // The timeout of 7 seconds reaches the tool as 7000 milliseconds. The tool gets the bare file
    // name, which it can only find because it runs in the file's folder.
    EXPECT_EQ(toolRuns()[0], (QStringList{QFileInfo(pkg).absolutePath(), "-t4", "-w7000", "-p1", "-b19200", "-iapp.tgz"}));
    // The tool alone runs in the file's folder; the program's own current
    // folder stays where it was.
    EXPECT_EQ(QDir::currentPath().toStdString(), processFolder.toStdString());
    EXPECT_EQ(model->st.pexloPath, tool);  // the whole line, comma included
}

TEST_F(SerialToolTest, ToolExitCodesMapToProcessExitCodes) {
    // Several tool codes share one exit code, and a code outside the known ones, such as 42, ends
    // as the general transfer error -6.
    const struct { const char* tool; int exit; } cases[] = {
        {"0", 0}, {"1", -1}, {"2", -5}, {"3", -7}, {"7", -2}, {"8", -2}, {"4", -6}, {"5", -6}, {"6", -6}, {"9", -6}, {"42", -6},
    };
    for (const auto& c : cases) {
        qputenv("FAKE_PEXLO_EXIT", c.tool);
        EXPECT_EQ(run("-s " + pkg + " -silent"), c.exit) << "tool code " << c.tool;
    }
}

TEST_F(SerialToolTest, MissingOrUnusableToolIsATransferError) {
    // The path file is removed after SetUp wrote it, so the run has no tool to start.
    QFile::remove(fieldcast::getAppDataDir() + "/pexlopath.kxd");
    EXPECT_EQ(run("-s " + pkg + " -silent"), -6);
    EXPECT_TRUE(toolRuns().isEmpty());
    // A file that is not executable is never run.
    const QString plain = file("other/pexlo.exe", "#!/bin/sh\nexit 0\n");
    pwtest::writeFile(fieldcast::getAppDataDir() + "/pexlopath.kxd", plain.toUtf8() + "\r\n");
    EXPECT_EQ(run("-s " + pkg + " -silent"), -6);
    // An unusable path is not kept: the model's path stays empty, just as if none had been found.
    EXPECT_TRUE(model->st.pexloPath.isEmpty());
}

TEST_F(SerialToolTest, CodeTenRestartsTheApplicationThreeTimes) {
    // Shortens the pause after each restart, which would otherwise make up most of the test's
    // time.
    auto fastRestart = [](fieldcast::MainModel& m) { m.srRestartPauseMs = 20; };
    // The list holds one code per run of the tool: three times 10, then success on the fourth run.
    qputenv("FAKE_PEXLO_EXIT", "10,10,10,0");
    EXPECT_EQ(run("-s " + pkg + " -silent", 20000, fastRestart), 0);
    EXPECT_EQ(toolRuns().size(), 4);
    // Each restart: probe, XRSTAPP, probe again.
    const QList<QByteArray> cycle{"72", "XRSTAPP", "72"};
    EXPECT_EQ(peerMessages(), cycle + cycle + cycle);

    // The log and the peer's messages still hold the first half of the test and would spoil the
    // count below.
    QFile::remove(toolLog);
    peer.logic.messages.clear();
    // A single code applies to every run. The first run and three repeats make four, after which
    // the program gives up with -4.
    qputenv("FAKE_PEXLO_EXIT", "10");
    EXPECT_EQ(run("-s " + pkg + " -silent", 20000, fastRestart), -4);
    EXPECT_EQ(toolRuns().size(), 4);
}

TEST_F(SerialToolTest, CodeTenWithoutAnAnsweringTerminalGivesUp) {
    // A silent peer still records what it receives, so the probes can be counted below.
    peer.logic.script.silent = true;
    qputenv("FAKE_PEXLO_EXIT", "10");
    // 13 probes, each given a short answer time here.
    EXPECT_EQ(run("-s " + pkg + " -silent", 30000,
                  [](fieldcast::MainModel& m) {
                      m.srRestartPauseMs = 0;
                      m.srProbeTimeoutMs = 50;
                  }),
              -4);
    // The tool is not started again while the terminal leaves the probe unanswered. At 50 ms each,
    // the 13 probes wait about 650 ms in all.
    EXPECT_EQ(toolRuns().size(), 1);
    EXPECT_EQ(peerMessages().count("72"), 13);
}

class XdldTest : public SerialToolTest {
protected:
    // Sends the download response once the tool has run.
    void answerAfterTool(const QByteArray& response) {
        // The run blocks the test until it ends, so the answer has to come from a timer that fires
        // in the event loop meanwhile. The first entry in the tool's log is the sign that the tool
        // has been started.
        poller = std::make_unique<QTimer>();
        poller->setInterval(20);
        // The response is captured by value because the timer fires after this function has
        // returned.
        QObject::connect(poller.get(), &QTimer::timeout, [this, response] {
            if (toolRuns().isEmpty()) return;
            // Stopped before sending, so the response goes out just once.
            poller->stop();
            peer.sendRaw(serialFramed(response));
        });
        poller->start();
    }
    // Held by the fixture so that the timer outlives the call that starts it.
    std::unique_ptr<QTimer> poller;
};

TEST_F(XdldTest, RequestToolAndResponse) {
    // The first field of the response is the result, 1 for success and 0 for failure. The second
    // is the text shown to the user.
    answerAfterTool(QByteArray("XDLD") + kToolFS + "1" + kToolFS + "Installed");
    EXPECT_EQ(run("-s " + pkg + " -xdld -type f -silent"), 0);
    peer.poll();
    // The request frame as it goes on the line, then our ACK of the response.
    const QByteArray request = serialFramed(QByteArray("XDLD") + kToolFS + "app.tgz" + kToolFS + "F");
    // Only the start and the end of the traffic are compared, as the test makes no claim about the
    // bytes in between. The lower-case -type f goes out as F.
    EXPECT_TRUE(peer.received.startsWith(request)) << peer.received.toHex().constData();
    EXPECT_TRUE(peer.received.endsWith(QByteArray(1, '\x06')));
    EXPECT_EQ(toolRuns().size(), 1);
    EXPECT_EQ(model->xdld().lblSent, "Download finished:");
    EXPECT_EQ(model->xdld().lblWait, "Installed");
}

TEST_F(XdldTest, RequestNamesTheFileInTheTerminalsSingleByteText) {
    // The same single-byte text as every other frame: the euro sign is 0x80.
    const QString euro = file(QString::fromUtf8("prix\u20ac.tgz"), "package bytes");
    answerAfterTool(QByteArray("XDLD") + kToolFS + "1" + kToolFS + "Installed");
    EXPECT_EQ(run("-s " + euro + " -xdld -type f -silent"), 0);
    // In UTF-8 the euro sign would take three bytes (E2 82 AC); here it must be the single byte
    // 0x80.
    EXPECT_EQ(peerMessages().value(0), QByteArray("XDLD") + kToolFS + "prix\x80.tgz" + kToolFS + "F");
}

TEST_F(XdldTest, RestartAfterTheResponse) {
    answerAfterTool(QByteArray("XDLD") + kToolFS + "1" + kToolFS + "Installed");
    EXPECT_EQ(run("-s " + pkg + " -xdld -restart 1 -silent"), 0);
    // Without -type the request carries P. XRSTAPP comes after the response, and the exit code
    // stays 0, unlike the SFL transfer, where -restart 1 ends with 1.
    EXPECT_EQ(peerMessages(), (QList<QByteArray>{QByteArray("XDLD") + kToolFS + "app.tgz" + kToolFS + "P", "XRSTAPP"}));
}

TEST_F(XdldTest, FailedOrMissingResponse) {
    answerAfterTool(QByteArray("XDLD") + kToolFS + "0" + kToolFS + "No room");
    EXPECT_EQ(run("-s " + pkg + " -xdld -silent"), -6);
    EXPECT_EQ(model->xdld().lblSent, "Download failed:");
    EXPECT_EQ(model->xdld().lblWait, "No room");

    // With no timer left to answer, the tool runs but no response follows it, and the shortened
    // wait ends in -4.
    poller.reset();
    EXPECT_EQ(run("-s " + pkg + " -xdld -silent", 20000,
                  [](fieldcast::MainModel& m) { m.xdld().responseTimeoutDefault = 1; }),
              -4);
}

TEST_F(XdldTest, ResponseInPiecesAndRebootingDevice) {
    poller = std::make_unique<QTimer>();
    poller->setInterval(20);
    int step = 0;
    // With STX in front, the first 5 bytes are STX and "XDLD". Bytes 5 to 11 hold the separator,
    // "1", another separator and "DEVI"; the rest follows in the third piece.
    const QByteArray whole = serialFramed(QByteArray("XDLD") + kToolFS + "1" + kToolFS + "DEVICE REBOOTING");
    QObject::connect(poller.get(), &QTimer::timeout, [&] {
        // The pieces go out only while the model waits for the response in mode 1. Sent earlier,
        // they could be taken for a part of another exchange.
        if (toolRuns().isEmpty() || !model || !model->xdld().waiting || model->xdld().mode != 1) return;
        const int cut1 = 5, cut2 = 12;
        // The timer ticks every 20 ms, so steps 0, 3 and 6 lie about 60 ms apart, which lets the
        // program read each piece on its own.
        if (step == 0) peer.sendRaw(whole.left(cut1));
        if (step == 3) peer.sendRaw(whole.mid(cut1, cut2 - cut1));
        if (step == 6) {
            peer.sendRaw(whole.mid(cut2));
            poller->stop();
        }
        ++step;
    });
    poller->start();
    // Restart Device is ticked, but a rebooting terminal gets no XRST.
    const QString logPath = dir + "/fc.log";
    EXPECT_EQ(run("-s " + pkg + " -xdld -restart 2 -log " + logPath + " -silent"), 0);
    // The single message is the XDLD request itself.
    EXPECT_EQ(peerMessages().size(), 1);
    const QString log = QString::fromLatin1(pwtest::readFile(logPath));
    // The first two pieces leave the frame incomplete and are logged as partial; the third
    // completes it.
    EXPECT_EQ(log.count("Received partial message: "), 2);
}

TEST_F(XdldTest, CommandLineXdldModeSendsOnlyTheRequest) {
    EXPECT_EQ(run("-x \"" + pkg + "\" -port 1 -baud 9600 -timeout 2"), 0);
    // This mode leaves the file transfer out, so the tool must not be started at all.
    EXPECT_EQ(peerMessages(), (QList<QByteArray>{QByteArray("XDLD") + kToolFS + "app.tgz" + kToolFS + "P"}));
    EXPECT_TRUE(toolRuns().isEmpty());

    peer.logic.script.silent = true;
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(run("-x " + pkg + " -timeout 1"), -4);
    // The generous limit shows that the one-second timeout from the command line ended the wait,
    // without depending on exact timing.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(run("-x " + pkg + " -port 999"), -1);
    EXPECT_EQ(run("-x "), -2);
}

// The window's road without a window: no exit codes, the final report.
TEST_F(SerialToolTest, WindowModeReportsTheToolCodeAndCancels) {
    qputenv("FAKE_PEXLO_EXIT", "5");
    // The empty command line only sets up the model; the window's methods are then called on it
    // directly.
    run("", 10);
    model->ui.visible = true;
    model->setTxtfile(pkg);
    model->cmdDownload_Click();
    EXPECT_EQ(model->ui.lblStatus, "Download ERROR (pexlo 5)");
    EXPECT_EQ(model->ui.cmdExitCaption, "Exit");
    ASSERT_FALSE(toolRuns().isEmpty());
    // The first entry is the working folder and is skipped. With no timeout given, the -w argument
    // is left out.
    EXPECT_EQ(toolRuns()[0].mid(1), (QStringList{"-t4", "-p1", "-b115200", "-iapp.tgz"}));  // no -w

    qputenv("FAKE_PEXLO_EXIT", "0");
    qputenv("FAKE_PEXLO_SLEEP_MS", "8000");
    // Must be set before the click below, which does not return until the download is over. The
    // tool would sleep for 8000 ms; the cancel comes after 300 ms, and a return within 4000 ms
    // shows that the tool's end was not waited for.
    QTimer::singleShot(300, model.get(), [this] {
        EXPECT_EQ(model->ui.cmdExitCaption, "Cancel");
        model->cmdExit_Click();
    });
    QElapsedTimer t;
    t.start();
    model->cmdDownload_Click();
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_EQ(model->ui.lblStatus, "Download CANCELLED");
}

// The block transfer cannot open its port after the SFL request was
// accepted: the error is shown and the window is idle again.
TEST_F(SerialToolTest, BlockTransferPortErrorResetsTheWindow) {
    run("", 10);
    model->ui.visible = true;
    model->setTxtfile(pkg);
    model->setChkSFLS(true);
    // Moves port 1 to a missing device as soon as the SFL reply is traced. The request has gone
    // through by then, and the next opening of the port fails.
    fieldcast::setTraceSink([](const QString& line, bool received) {
        if (received && line.contains("SFL")) qputenv("FIELDCAST_COM1", "/nonexistent/tty");
    });
    model->cmdDownload_Click();
    // Taken out before the assertions, because a failing ASSERT leaves the test at once and the
    // sink would stay in place for later tests.
    fieldcast::setTraceSink({});
    // Fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(pwtest::messages().shown().empty());
    EXPECT_EQ(pwtest::messages().shown().back().text, "The selected com port does not exist: COM1");
    EXPECT_EQ(model->ui.lblStatus, "Download FAILED");
    EXPECT_EQ(model->ui.cmdExitCaption, "Exit");
    EXPECT_TRUE(model->ui.cmdDownloadEnabled);
}

// A window run asks for the tool when it is not found and keeps the choice.
TEST_F(SerialToolTest, WindowStartAsksForTheTool) {
    QFile::remove(fieldcast::getAppDataDir() + "/pexlopath.kxd");
    auto dialogs = std::make_unique<platform::ScriptedFileDialogService>();
    // The service is handed over in the next line. This plain pointer stays valid until the
    // previous service is put back at the end.
    auto* script = dialogs.get();
    auto previous = platform::setFileDialogService(std::move(dialogs));
    const QString wrong = file("x/pexlo2.exe", "");
    // The answers are used in the order queued, so the wrong file is refused first and the second
    // request gets the real tool.
    script->queueAnswer(wrong);  // not named pexlo.exe: asked again
    script->queueAnswer(tool);
    pwtest::messages().queueAnswer(platform::vbOK);
    fieldcast::MainModel m;
    // Starts at the value for "no exit", so that the check after startUp proves the exit handler
    // was not called.
    int ended = kNoExit;
    m.setExitHandler([&](int c) { ended = c; });
    m.toolPromptAllowed = true;
    m.startUp();
    EXPECT_EQ(ended, kNoExit);
    EXPECT_EQ(m.st.pexloPath, tool);
    ASSERT_EQ(script->requests().size(), 2u);
    EXPECT_EQ(script->requests()[0].title, "Select pexlo.exe");
    EXPECT_EQ(pwtest::messages().shown().back().title, "Could Not Find pexlo.exe");
    // The accepted choice is written back in the form SetUp uses, path and CRLF, so that the next
    // start finds the tool without asking.
    EXPECT_EQ(pwtest::readFile(fieldcast::getAppDataDir() + "/pexlopath.kxd"), tool.toUtf8() + "\r\n");

    // Cancel at the question ends the program.
    QFile::remove(fieldcast::getAppDataDir() + "/pexlopath.kxd");
    // The path file was removed again because the first model had just written it; otherwise no
    // question would be asked. Cancel ends with exit code 0, not as an error.
    pwtest::messages().queueAnswer(platform::vbCancel);
    fieldcast::MainModel cancelled;
    cancelled.setExitHandler([&](int c) { ended = c; });
    cancelled.toolPromptAllowed = true;
    cancelled.startUp();
    EXPECT_EQ(ended, 0);
    platform::setFileDialogService(std::move(previous));
}
