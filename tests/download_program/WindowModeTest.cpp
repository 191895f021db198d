// The network road as the main window runs it: boxes, status and the
// download result code instead of exit codes; Cancel.
#include "DownloadFixture.h"

#include <QFile>
#include <cstdio>

using namespace fctest;
using fieldcast::MainModel;

namespace {

// Runs the event loop until done() holds, asked every 10 ms, or until limitMs has passed. It
// returns the same way in both cases, so the caller must check the outcome itself.
void runEventsUntil(const std::function<bool()>& done, int limitMs) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    // A condition that already holds returns without entering the loop.
    if (!done()) loop.exec();
}

} // namespace

TEST_F(DownloadTest, WindowModeReportsInBoxesAndStatus) {
    struct Case {
        const char* name;
        std::function<void(peers::QuaylinkdScript&)> script;
        const char* box;  // "" for none
        const char* status;
        int result;
        // Cases that leave this out send 6000 bytes.
        int fileSize = 6000;
    };
    // An empty script keeps the peer's default behaviour. A connection closed in place of the
    // result still counts as complete, whereas a reset partway through the file, or a close before
    // the request is accepted, counts as failed.
    const Case cases[] = {
        {"complete", {}, "", "Download Complete", fieldcast::kResultComplete},
        {"no space", [](auto& s) { s.dld = "NOSPACE"; }, "There is not enough free flash space on the unit",
         "Disconnected", fieldcast::kResultFailed},
        {"failed on the terminal", [](auto& s) { s.result = "DNLD_FAIL"; },
         "The download failed on the terminal side: timeout", "Download FAILED", fieldcast::kResultFailed},
        {"closed while installing", [](auto& s) { s.closeInsteadOfResult = true; }, "",
         "Install Complete (Terminal Rebooting)", fieldcast::kResultComplete},
        {"reset while installing, 64 KB of 600 KB read",
         [](auto& s) {
             // The peer stops after 65536 of 614400 bytes, so most of the file is still unread
             // when the reset comes.
             s.stopReadingAfterDataBytes = 64 * 1024;
             s.endAfterStop = peers::PeerEnd::Reset;
         },
         "Unable to complete file transfer\rThe terminal ended the connection before it had taken the whole file",
         "Download FAILED", fieldcast::kResultFailed, 600 * 1024},
        {"closed instead of accepting", [](auto& s) { s.afterRequest = peers::PeerEnd::Close; },
         "Unable to complete file transfer\rThe connection was closed unexpectedly", "Download FAILED",
         fieldcast::kResultFailed},
        {"old loader: no result awaited",
         [](auto& s) {
             s.version = "BADARGS";
             s.result.clear();
         },
         "", "Download Complete", fieldcast::kResultComplete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes from the previous case would otherwise be counted in this one.
        pwtest::resetMessages();
        peers::QuaylinkdPeer peer;
        // Calling an empty std::function throws, so the cases without a script skip this.
        if (c.script) c.script(peer.script);
        MainModel m;
        // Window mode reports through the result code and must not exit. A call here marks the
        // case as failed without ending the test program.
        m.setExitHandler([](int code) { ADD_FAILURE() << "the window mode ended the process with " << code; });
        m.startUp();
        m.setTxtfilen(file("pkg.tgz", randomBytes(c.fileSize)));
        m.ui.comboIP = "127.0.0.1";
        m.ui.txtPort = QString::number(peer.port());
        m.cmdSend_Click();
        // The transfer may still be running when the click returns. The result code leaving idle
        // marks its end, and after 10 s the checks below run on whatever state was reached.
        runEventsUntil([&] { return m.downloadResultCode != fieldcast::kResultIdle; }, 10000);
        EXPECT_EQ(m.downloadResultCode, c.result);
        EXPECT_EQ(m.ui.lblStatus, c.status);
        // The button reads "Cancel" while a send is waiting, so "Exit" shows that the window is
        // ready again.
        EXPECT_EQ(m.ui.cmdExitNCaption, "Exit");
        EXPECT_TRUE(m.ui.cmdSendEnabled);
        const auto& shown = pwtest::messages().shown();
        if (QString(c.box).isEmpty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            // A wrong count leaves the whole test, not just this case, because shown[0] would not
            // be valid.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, QString::fromLatin1(c.box));
        }
    }
}

TEST_F(DownloadTest, CancelWhileWaitingForTheTerminal) {
    peers::QuaylinkdPeer peer;
    peer.script.dld.clear();  // the terminal never answers DLD:
    MainModel m;
    m.setExitHandler([](int code) { ADD_FAILURE() << "ended with " << code; });
    m.startUp();
    m.setTxtfilen(file("pkg.tgz", "abc"));
    m.ui.comboIP = "127.0.0.1";
    m.ui.txtPort = QString::number(peer.port());
    // Scheduled before cmdSend_Click(), because that call runs the event loop while it waits and
    // returns only once the send is over. The timer therefore fires inside it.
    QTimer::singleShot(700, &m, [&] {
        EXPECT_EQ(m.ui.cmdExitNCaption, "Cancel");
        m.cmdExitN_Click();
    });
    QElapsedTimer t;
    t.start();
    m.cmdSend_Click();
    EXPECT_LT(t.elapsed(), 3000);  // well before the 5 s limit
    EXPECT_EQ(m.ui.lblStatus, "Disconnected");
    // The flag is cleared again once the cancel has taken effect, and cancelling by hand shows no
    // box.
    EXPECT_FALSE(m.st.cancelled);
    EXPECT_TRUE(pwtest::messages().shown().empty());
}

// A file chosen in the Network tab whose name is not valid UTF-8, beside the
// file whose name its text spells: Send says why and sends neither.
TEST_F(DownloadTest, WindowModeRefusesAChosenNameThatIsNotText) {
    peers::QuaylinkdPeer peer;
    const QByteArray folder = QFile::encodeName(dir);
    // The byte FF cannot occur in UTF-8, while EF BF BD is the encoding of U+FFFD. Both names read
    // the same as text, but only the second can be reached from that text. Raw fopen() is used
    // because a QString cannot carry the first name exactly.
    for (const QByteArray& name : {QByteArray("/s\xFF.tgz"), QByteArray("/s\xEF\xBF\xBD.tgz")}) {
        FILE* out = std::fopen((folder + name).constData(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("package", out);
        std::fclose(out);
    }
    // This text, encoded again, names the second file, so sending by it would deliver a file the
    // user may not have chosen.
    const QString shown = dir + "/s" + QChar(0xFFFD) + ".tgz";
    MainModel m;
    m.setExitHandler([](int code) { ADD_FAILURE() << "the window mode ended the process with " << code; });
    m.startUp();
    m.setTxtfilen(shown);
    m.ui.comboIP = "127.0.0.1";
    m.ui.txtPort = QString::number(peer.port());
    m.cmdSend_Click();
    // The condition never holds, so this simply runs events for 300 ms. A connection opened by
    // mistake gets time to reach the peer before the check that there is none.
    runEventsUntil([] { return false; }, 300);
    const auto& boxes = pwtest::messages().shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title.toStdString(), "Unable to Send");
    EXPECT_EQ(boxes[0].text.toStdString(), ("The name cannot be handed to the tool exactly (not UTF-8): " + shown +
                                            "\rPlease select a valid file to send.")
                                               .toStdString());
    EXPECT_TRUE(peer.connections().isEmpty());

    // The serial road gives the same reason before its own text.
    pwtest::messages().clear();
    // The serial road reads txtfile, not the txtfilen used above, so the name has to be set again.
    m.ui.txtfile = shown;
    m.cmdDownload_Click();
    ASSERT_EQ(pwtest::messages().shown().size(), 1u);
    EXPECT_EQ(pwtest::messages().shown()[0].text.toStdString(),
              ("The name cannot be handed to the tool exactly (not UTF-8): " + shown +
               "\rPlease Select A Valid File to Send")
                  .toStdString());
}
