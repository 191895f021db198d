// Sends a 64 MB file to the simulated terminal by the quaylinkd road (the
// fieldcast program, unattended) and, in the same run, copies the same file
// over a plain TCP connection to the same terminal. Both are timed at the
// terminal, from the first to the last data byte, and their throughputs are
// printed side by side.
//
//   bench_fieldcast_download [size-in-MB]
#include "download_program/Quaylink.h"
#include "peers/TerminalPeers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <atomic>
#include <vector>
#include <thread>

namespace {

// A plain client: the request, the file in 64 KB writes, the result.
void rawCopy(quint16 port, const QByteArray& request, const QByteArray& file) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    auto writeAll = [fd](const char* p, qsizetype n) {
        while (n > 0) {
            const ssize_t w = ::write(fd, p, static_cast<size_t>(std::min<qsizetype>(n, 65536)));
            if (w <= 0) return;
            p += w;
            n -= w;
        }
    };
    char reply[64];
    writeAll(request.constData(), request.size());
    (void)::read(fd, reply, sizeof reply);  // "OK"
    writeAll(file.constData(), file.size());
    (void)::read(fd, reply, sizeof reply);  // the result
    ::close(fd);
}

void waitFor(const std::function<bool()>& done, int limitMs) {
    QEventLoop loop;
    QTimer poll;
    poll.start(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

double mbPerSecond(const peers::QuaylinkdConnection& c) {
    const double seconds = static_cast<double>(c.dataLastNs - c.dataFirstNs) / 1e9;
    return static_cast<double>(c.data.size()) / (1024.0 * 1024.0) / seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int mb = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 64;
    QTemporaryDir dir;
    QByteArray content(mb * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator g(5);
    for (qsizetype i = 0; i < content.size(); i += 4)
        *reinterpret_cast<quint32*>(content.data() + i) = g.generate();
    const QString path = dir.path() + "/bench.tgz";
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) return 1;
    }
    qputenv("PW_USER_CONFIG_DIR", (dir.path() + "/config").toLocal8Bit());
    qputenv("PW_MACHINE_CONFIG_DIR", (dir.path() + "/machine").toLocal8Bit());
    qputenv("PW_USER_DATA_DIR", (dir.path() + "/data").toLocal8Bit());

    peers::QuaylinkdPeer terminal;
    terminal.recordReceived = false;
    const QString program = QCoreApplication::applicationDirPath() + "/../bin/fieldcast";
    fieldcast::DldRequest r;
    r.name = "bench.tgz";
    r.size = content.size();
    r.type = 'P';
    const QByteArray request = fieldcast::buildDldPacket(r);

    // The download program.
    auto programRun = [&]() -> double {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FIELDCAST_NET_PORT", QString::number(terminal.port()));
        p.setProcessEnvironment(env);
        p.start(program, {"-n", path, "-ip", "127.0.0.1", "-silent"});
        waitFor([&] { return p.state() == QProcess::NotRunning; }, 120000);
        if (terminal.connections().isEmpty() || terminal.connections().last().data != content || p.exitCode() != 0) {
            std::fprintf(stderr, "the download did not complete (exit %d)\n%s", p.exitCode(),
                         p.readAllStandardError().constData());
            return -1;
        }
        return mbPerSecond(terminal.connections().last());
    };
    // The raw copy of the same file to the same terminal.
    auto rawRun = [&]() -> double {
        std::atomic<bool> clientDone{false};
        std::thread client([&] {
            rawCopy(terminal.port(), request, content);
            clientDone = true;
        });
        const int before = terminal.connections().size();
        // The terminal answers from this thread's event loop: keep it running
        // until the client has its result.
        waitFor([&] { return clientDone.load(); }, 120000);
        client.join();
        if (terminal.connections().size() <= before || terminal.connections().last().data != content) {
            std::fprintf(stderr, "the raw copy did not complete\n");
            return -1;
        }
        return mbPerSecond(terminal.connections().last());
    };
    // Alternating rounds; the median of each side is reported.
    const int rounds = 5;
    std::vector<double> programRates, rawRates;
    for (int i = 0; i < rounds; ++i) {
        const double a = programRun(), b = rawRun();
        if (a < 0 || b < 0) return 1;
        programRates.push_back(a);
        rawRates.push_back(b);
    }
    std::sort(programRates.begin(), programRates.end());
    std::sort(rawRates.begin(), rawRates.end());
    const double fieldcastRate = programRates[rounds / 2], rawRate = rawRates[rounds / 2];

    std::printf("file: %d MB over loopback to the simulated terminal, median of %d alternating rounds\n", mb, rounds);
    std::printf("fieldcast (quaylinkd road, 4096-byte blocks): %8.1f MB/s\n", fieldcastRate);
    std::printf("raw TCP copy (64 KB writes):                  %8.1f MB/s\n", rawRate);
    std::printf("ratio: %.0f %%\n", 100.0 * fieldcastRate / rawRate);
    return 0;
}
