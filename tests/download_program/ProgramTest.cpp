// The fieldcast program itself: exit statuses and standard output.
#include "DownloadFixture.h"
#include "download_program/CommandLineScan.h"

#include <QProcess>
#include <cerrno>
#include <cstring>

using namespace fctest;

namespace {

struct ProgramRun {
    int status = -1;
    QByteArray out, err;
};

// Runs build/bin/fieldcast while this process's event loop serves the peers.
ProgramRun runProgram(const QStringList& args, const QMap<QString, QString>& env = {}, int limitMs = 30000) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    p.start(QStringLiteral(PW_BINARY_DIR "/bin/fieldcast"), args);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    ProgramRun r;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

TEST_F(DownloadTest, ProgramExitStatuses) {
    peers::QuaylinkdPeer peer;
    const QMap<QString, QString> env{{"FIELDCAST_NET_PORT", QString::number(peer.port())}};
    const QByteArray content = randomBytes(9000);
    const QString path = file("pkg one.tgz", content);
    EXPECT_EQ(runProgram({"-n", path, "-ip", "127.0.0.1", "-silent"}, env).status, 0);
    ASSERT_EQ(peer.connections().size(), 1);
    EXPECT_EQ(peer.connections()[0].data, content);
    EXPECT_EQ(peer.connections()[0].commands.value(1).left(17), QByteArray("DLD:pkg_one.tgz\0" "9", 17));
    EXPECT_EQ(runProgram({"-n", path, "-ip", "127.0.0.1", "-silent", "-reboot"}, env).status, 2);
    peer.script.dld = "NOSPACE";
    EXPECT_EQ(runProgram({"-n", path, "-ip", "127.0.0.1", "-silent"}, env).status, 251);  // -5
    EXPECT_EQ(runProgram({"-n", path, "-ip", "10.0.0", "-silent"}, env).status, 253);     // -3
    EXPECT_EQ(runProgram({"-n", dir + "/none.tgz", "-ip", "127.0.0.1", "-silent"}, env).status, 254);  // -2
    EXPECT_EQ(peer.connections().size(), 3);
}

TEST_F(DownloadTest, ProgramFailsATransferTheTerminalResetWhileInstalling) {
    peers::QuaylinkdPeer peer;
    peer.keepData = false;
    peer.script.stopReadingAfterDataBytes = 64 * 1024;
    peer.script.endAfterStop = peers::PeerEnd::Reset;
    const QMap<QString, QString> env{{"FIELDCAST_NET_PORT", QString::number(peer.port())}};
    const QString path = file("pkg.tgz", randomBytes(600 * 1024));
    EXPECT_EQ(runProgram({"-n", path, "-ip", "127.0.0.1", "-silent"}, env).status, 250); // -6
    EXPECT_EQ(peer.connections().value(0).dataBytes, 64 * 1024);
}

// The simulated terminal as jqsim runs it, sent one file after another by the
// program: it holds the last file and a few records, however many came.
TEST_F(DownloadTest, SimulatedTerminalHoldsTheLastFileOnly) {
    peers::QuaylinkdPeer quaylinkd;
    quaylinkd.keep = peers::Keep::Recent;
    peers::ScreenRunnerTcpPeer tcpRunner;
    tcpRunner.logic.keep = peers::Keep::Recent;
    peers::ScreenRunnerSerialPeer serialRunner;
    serialRunner.logic.keep = peers::Keep::Recent;
    ASSERT_TRUE(serialRunner.ok());
    const QMap<QString, QString> env{{"FIELDCAST_NET_PORT", QString::number(quaylinkd.port())},
                                     {"FIELDCAST_COM1", serialRunner.devicePath()}};
    auto listBytes = [](const QList<QByteArray>& list) {
        qint64 n = 0;
        for (const QByteArray& b : list) n += b.size();
        return n;
    };
    auto quaylinkdHolds = [&] {
        qint64 n = 0;
        for (const peers::QuaylinkdConnection& c : quaylinkd.connections()) n += c.received.size() + c.data.size();
        return n;
    };
    auto runnerHolds = [&](const auto& peer) {
        return peer.received.size() + listBytes(peer.logic.messages) + listBytes(peer.logic.xdatBlocks) +
               peer.logic.file.size();
    };
    const int blockSize = 4096; // also above the serial road's 480
    // Beyond one file: the last few Screen Runner messages and blocks.
    const qint64 recentBlocks = 2 * peers::kRecentRecords * (blockSize + 32);
    struct Case {
        const char* name;
        QStringList args; // the file's path goes after the first
        int size;
        bool oldLoader; // one connection per command, three per send
    };
    for (const Case& c :
         {Case{"quaylinkd", {"-n", "-ip", "127.0.0.1", "-silent"}, 300 * 1024, false},
          Case{"old quaylinkd", {"-n", "-ip", "127.0.0.1", "-silent"}, 300 * 1024, true},
          Case{"Screen Runner over TCP",
               {"-n", "-ip", "127.0.0.1", "-sfl", "-sflport", QString::number(tcpRunner.port()), "-blocksize",
                QString::number(blockSize), "-silent"},
               300 * 1024,
               false},
          Case{"Screen Runner over the serial line", {"-s", "-port", "1", "-sfl", "-silent"}, 100 * 1024, false}}) {
        SCOPED_TRACE(c.name);
        if (c.oldLoader) {
            quaylinkd.script.version = "BADARGS";
            quaylinkd.script.closeAfterEachCommand = true;
        }
        QByteArray content;
        for (quint32 send = 1; send <= 3; ++send) {
            content = randomBytes(c.size, send);
            QStringList args = c.args;
            args.insert(1, file("pkg.tgz", content));
            ASSERT_EQ(runProgram(args, env).status, 0) << "send " << send;
        }
        if (c.args.contains("-s")) {
            EXPECT_EQ(serialRunner.logic.file, content);
            EXPECT_LE(runnerHolds(serialRunner), c.size + recentBlocks);
        } else if (c.args.contains("-sfl")) {
            EXPECT_EQ(tcpRunner.logic.file, content);
            EXPECT_LE(runnerHolds(tcpRunner), c.size + recentBlocks);
        } else {
            // Once the connections are closed, the records of the last few.
            settle([&] { return quaylinkd.connections().size() <= peers::kRecentRecords; }, 20000);
            EXPECT_LE(quaylinkd.connections().size(), peers::kRecentRecords);
            EXPECT_EQ(quaylinkdHolds(), c.size);
            const auto last = std::find_if(quaylinkd.connections().rbegin(), quaylinkd.connections().rend(),
                                           [](const peers::QuaylinkdConnection& r) { return r.dataBytes > 0; });
            ASSERT_NE(last, quaylinkd.connections().rend());
            EXPECT_EQ(last->data, content);
        }
    }
}

// jqsim itself, left running as a person runs it, sent files by the program:
// each file it takes whole gets one line on its standard output at once,
// with the service, the name the terminal was given and the size in bytes.
TEST_F(DownloadTest, SimulatedTerminalPrintsEachFileItReceives) {
    QProcess jqsim;
    jqsim.start(QStringLiteral(PW_BINARY_DIR "/tests/jqsim"), {});
    ASSERT_TRUE(jqsim.waitForStarted());
    // Its lines so far, read while it runs (nothing waits for it to end).
    QByteArray printed;
    auto linesAfter = [&](qsizetype from, int count, int limitMs = 10000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < limitMs) {
            printed += jqsim.readAllStandardOutput();
            const QList<QByteArray> all = printed.split('\n');
            if (all.size() - 1 >= from + count) return all.mid(from, all.size() - 1 - from);
            jqsim.waitForReadyRead(100);
        }
        QList<QByteArray> all = printed.split('\n');
        all.removeLast(); // not ended yet
        return all.mid(from);
    };
    const QList<QByteArray> where = linesAfter(0, 3);
    ASSERT_EQ(where.size(), 3) << printed.constData();
    auto after = [&](const QByteArray& line, const QByteArray& word) {
        const qsizetype at = line.indexOf(word);
        return at < 0 ? QByteArray() : line.mid(at + word.size()).split(' ').value(0);
    };
    const QByteArray quaylinkdPort = after(where[0], "port ");
    const QByteArray runnerPort = after(where[1], "port ");
    const QByteArray serialLine = after(where[2], "line: ");
    ASSERT_FALSE(quaylinkdPort.isEmpty() || runnerPort.isEmpty() || serialLine.isEmpty()) << printed.constData();
    const QMap<QString, QString> env{{"FIELDCAST_NET_PORT", QString::fromLatin1(quaylinkdPort)},
                                     {"FIELDCAST_COM1", QString::fromLatin1(serialLine)}};
    struct Case {
        QStringList args; // the file's path goes after the first
        const char* file;
        int size;
        const char* line; // worked out by hand
    };
    qsizetype seen = 3;
    for (const Case& c :
         {Case{{"-n", "-ip", "127.0.0.1", "-silent"}, "pkg one.tgz", 9000,
               "quaylinkd: received pkg_one.tgz (9000 bytes)"},
          Case{{"-n", "-ip", "127.0.0.1", "-silent"}, "run.sh", 1, "quaylinkd: received run.sh (1 byte)"},
          Case{{"-n", "-ip", "127.0.0.1", "-sfl", "-sflport", QString::fromLatin1(runnerPort), "-blocksize", "1024",
                "-silent"},
               "app.tgz", 5000, "Screen Runner over TCP: received app.tgz (5000 bytes)"},
          Case{{"-s", "-port", "1", "-sfl", "-silent"}, "forms.dat", 1000,
               "Screen Runner serial line: received forms.dat (1000 bytes)"}}) {
        SCOPED_TRACE(c.line);
        QStringList args = c.args;
        args.insert(1, file(c.file, randomBytes(c.size)));
        ASSERT_EQ(runProgram(args, env).status, 0);
        const QList<QByteArray> lines = linesAfter(seen, 1);
        ASSERT_EQ(lines.size(), 1) << printed.constData();
        EXPECT_EQ(lines[0], QByteArray(c.line));
        seen += lines.size();
    }
    EXPECT_EQ(linesAfter(seen, 1, 300), QList<QByteArray>()); // nothing twice
    EXPECT_EQ(jqsim.state(), QProcess::Running);
    jqsim.kill();
    jqsim.waitForFinished();
}

TEST_F(DownloadTest, ProgramQueryWritesStandardOutput) {
    peers::ScreenRunnerSerialPeer peer;
    ASSERT_TRUE(peer.ok());
    const ProgramRun r = runProgram({"-xver", "-xgks", "-port", "3"}, {{"FIELDCAST_COM3", peer.devicePath()}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QByteArray("XVER<FS>2.8.3<FS>B1234\r\nXGKS<FS>0\r\n"));
    const ProgramRun busy = runProgram({"-xver", "-port", "4"}, {{"FIELDCAST_COM4", dir + "/no-such-tty"}});
    EXPECT_EQ(busy.status, 249);  // -7
    EXPECT_TRUE(busy.out.isEmpty());
}

TEST_F(DownloadTest, ProgramHelpAndWindowModes) {
    const ProgramRun help = runProgram({"-help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("fieldcast -n")) << help.out.constData();
    // Without -silent the network mode opens the main window and waits for
    // the user (still running when it is ended here).
    EXPECT_EQ(runProgram({"-n", file("a.tgz", "x"), "-ip", "127.0.0.1"}, {{"QT_QPA_PLATFORM", "offscreen"}}, 2500).status, -1);
}

// The usage text gives every option each mode's parser takes a line of its
// own, in the mode's part (from its "fieldcast -n" line to the blank line),
// and no option the parser does not take.
TEST_F(DownloadTest, ProgramHelpListsEveryOptionOfEachMode) {
    const ProgramRun help = runProgram({"-help"});
    ASSERT_EQ(help.status, 0);
    const QList<QByteArray> lines = help.out.split('\n');
    struct Mode {
        const char* start; // the mode's first line
        const char* options;
    };
    for (const Mode& m :
         {Mode{"fieldcast -n ", fieldcast::kNetworkOptions}, Mode{"fieldcast -s ", fieldcast::kSerialOptions},
          Mode{"fieldcast -x ", fieldcast::kXdldOptions}, Mode{"fieldcast -xver", fieldcast::kQueryOptions}}) {
        SCOPED_TRACE(m.start);
        QStringList listed; // the first word of each option line
        bool inMode = false;
        for (const QByteArray& raw : lines) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (!inMode) {
                inMode = line.startsWith(QLatin1String(m.start));
                continue;
            }
            if (line.isEmpty()) break;
            if (line.startsWith(QLatin1Char('-'))) listed << line.section(QLatin1Char(' '), 0, 0);
        }
        ASSERT_TRUE(inMode) << help.out.constData();
        QStringList taken;
        for (const QString& o : fieldcast::optionList(m.options)) taken << o.trimmed();
        for (const QString& o : taken) EXPECT_EQ(listed.count(o), 1) << o.toStdString();
        for (const QString& o : listed) EXPECT_TRUE(taken.contains(o)) << o.toStdString();
    }
}

// "-log" naming a file in a folder that does not exist: the download goes on
// as without a log and ends with its own exit status; standard error says
// once that the log cannot be written, naming the file and the reason.
TEST_F(DownloadTest, ProgramSaysOnceWhenItsLogCannotBeWritten) {
    peers::QuaylinkdPeer peer;
    const QMap<QString, QString> env{{"FIELDCAST_NET_PORT", QString::number(peer.port())}};
    const QByteArray content = randomBytes(9000);
    const QString path = file("app.tgz", content);
    struct Case {
        const char* name;
        QString log;
        int status;
    };
    const QString missing = dir + "/no such folder/x.log";
    for (const Case& c :
         {Case{"writable log", dir + "/fc.log", 0}, Case{"log in a missing folder", missing, 0},
          Case{"writable log, reboot", dir + "/fc.log", 2}, Case{"log in a missing folder, reboot", missing, 2}}) {
        SCOPED_TRACE(c.name);
        QStringList args{"-n", path, "-ip", "127.0.0.1", "-silent", "-log", c.log};
        if (c.status == 2) args << "-reboot";
        const qsizetype before = peer.connections().size();
        const ProgramRun r = runProgram(args, env);
        EXPECT_EQ(r.status, c.status);
        ASSERT_EQ(peer.connections().size(), before + 1);
        EXPECT_EQ(peer.connections().last().data, content);
        QList<QByteArray> logLines;
        for (const QByteArray& line : r.err.split('\n'))
            if (line.contains("log file")) logLines << line;
        if (c.log == missing) {
            ASSERT_EQ(logLines.size(), 1) << r.err.constData();
            EXPECT_EQ(logLines[0], "Fieldcast: cannot write the log file " + missing.toLocal8Bit() + ": " +
                                       QByteArray(std::strerror(ENOENT)));
            EXPECT_FALSE(QFileInfo::exists(dir + "/no such folder"));
        } else {
            EXPECT_TRUE(logLines.isEmpty()) << r.err.constData();
            EXPECT_TRUE(pwtest::readFile(c.log).contains("Sending command: "));
        }
    }
}
