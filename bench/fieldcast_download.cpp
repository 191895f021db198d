// What a user waits for when Fieldcast sends a file over the network.
//
// The terminal is a fast sink on its own thread that speaks the quaylinkd
// replies ("VER:", "DLD:" then the data, "DNLD_DONE") and reads the data in
// large pieces, counting it without keeping it. In the same run and to the
// same sink, a plain sender writes the same file in the same 4096-byte
// blocks after the same request. Reported, as medians of alternating rounds:
//   - the data phase (first to last data byte at the sink) of both, and
//     Fieldcast's share of the plain sender's rate;
//   - the whole command (start of the fieldcast process to its exit 0)
//     against the data phase plus the road's fixed pauses (200 ms before the
//     send starts, 200 ms after connecting, 200 ms before the first block,
//     500 ms after the result).
// A first round of each side checks the bytes that arrived (MD5).
//
//   bench_fieldcast_download [size-in-MB] [rounds]
#include "download_program/Quaylink.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace {

qint64 nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool sendAll(int fd, const char* p, qsizetype n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, p, static_cast<size_t>(n), MSG_NOSIGNAL);
        if (w <= 0) return false;
        p += w;
        n -= w;
    }
    return true;
}

// One data phase as the sink saw it.
struct Transfer {
    qint64 acceptNs = -1, firstNs = -1, lastNs = -1, resultNs = -1, bytes = 0;
    QByteArray md5; // only while the sink checks
    double seconds() const { return static_cast<double>(lastNs - firstNs) / 1e9; }
    double mbPerSecond() const { return static_cast<double>(bytes) / (1024.0 * 1024.0) / seconds(); }
};

// The terminal: one connection at a time, blocking sockets, 1 MB reads.
class FastSink {
public:
    std::atomic<bool> check{false};

    bool start() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 8) != 0)
            return false;
        socklen_t len = sizeof a;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
        return true;
    }
    void stop() {
        ::shutdown(listenFd_, SHUT_RDWR);
        ::close(listenFd_);
        thread_.join();
    }
    quint16 port() const { return port_; }
    // The transfers since the last call.
    std::vector<Transfer> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(done_, {});
    }

private:
    void run() {
        std::vector<char> buf(1 << 20);
        for (;;) {
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) return;
            acceptNs_ = nowNs();
            serve(fd, buf);
            ::close(fd);
        }
    }

    void serve(int fd, std::vector<char>& buf) {
        QByteArray pending;
        auto fill = [&]() {
            const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
            if (n <= 0) return false;
            pending.append(buf.data(), n);
            return true;
        };
        for (;;) {
            while (pending.size() < 4)
                if (!fill()) return;
            const QByteArray word = pending.left(4);
            if (word == "DLD:") {
                qsizetype pos = 4;
                int fields = 0;
                while (fields < 6) { // name, size, mode, owner, group, type
                    const qsizetype nul = pending.indexOf('\0', pos);
                    if (nul < 0) {
                        if (!fill()) return;
                        continue;
                    }
                    pos = nul + 1;
                    ++fields;
                }
                const qint64 size = pending.mid(4, pos - 4).split('\0').value(1).toLongLong();
                pending.remove(0, pos);
                if (!sendAll(fd, "OK", 2)) return;
                Transfer t;
                t.acceptNs = acceptNs_;
                QCryptographicHash md5(QCryptographicHash::Md5);
                const bool hashing = check.load();
                auto take = [&](const char* p, qint64 n) {
                    if (t.firstNs < 0) t.firstNs = nowNs();
                    if (hashing) md5.addData(QByteArrayView(p, n));
                    t.bytes += n;
                    t.lastNs = nowNs();
                };
                const qint64 first = std::min<qint64>(size, pending.size());
                if (first > 0) take(pending.constData(), first);
                pending.remove(0, first);
                while (t.bytes < size) {
                    const ssize_t n =
                        ::recv(fd, buf.data(), static_cast<size_t>(std::min<qint64>(buf.size(), size - t.bytes)), 0);
                    if (n <= 0) return;
                    take(buf.data(), n);
                }
                if (hashing) t.md5 = md5.result();
                t.resultNs = nowNs();
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    done_.push_back(t);
                }
                if (!sendAll(fd, "DNLD_DONE", 9)) return;
            } else if (word == "VER:") {
                pending.remove(0, 4);
                if (!sendAll(fd, "01.02.05\0", 9)) return;
            } else {
                // Anything else this bench does not send: refused.
                pending.clear();
                if (!sendAll(fd, "BADARGS", 7)) return;
            }
        }
    }

    int listenFd_ = -1;
    qint64 acceptNs_ = -1;
    quint16 port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Transfer> done_;
};

// The plain sender: the same request, the file in 4096-byte writes, the result.
bool plainSend(quint16 port, const QByteArray& request, const QByteArray& file) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    char reply[64];
    ok = ok && sendAll(fd, request.constData(), request.size()) && ::recv(fd, reply, 2, MSG_WAITALL) == 2;
    for (qsizetype at = 0; ok && at < file.size(); at += fieldcast::kFileBlockSize)
        ok = sendAll(fd, file.constData() + at, std::min<qsizetype>(fieldcast::kFileBlockSize, file.size() - at));
    ok = ok && ::recv(fd, reply, 9, MSG_WAITALL) == 9;
    ::close(fd);
    return ok;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int mb = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 64;
    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;
    QTemporaryDir dir;
    QByteArray content(qsizetype(mb) * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator g(5);
    for (qsizetype i = 0; i < content.size(); i += 4)
        *reinterpret_cast<quint32*>(content.data() + i) = g.generate();
    const QByteArray contentMd5 = QCryptographicHash::hash(content, QCryptographicHash::Md5);
    const QString path = dir.path() + "/bench.tgz";
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size()) return 1;
    }

    FastSink sink;
    if (!sink.start()) return 1;
    const QString program = QCoreApplication::applicationDirPath() + "/../bin/fieldcast";
    fieldcast::DldRequest r;
    r.name = "bench.tgz";
    r.size = content.size();
    r.type = 'P';
    const QByteArray request = fieldcast::buildDldPacket(r);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIELDCAST_NET_PORT", QString::number(sink.port()));
    env.insert("PW_USER_CONFIG_DIR", dir.path() + "/config");
    env.insert("PW_MACHINE_CONFIG_DIR", dir.path() + "/machine");
    env.insert("PW_USER_DATA_DIR", dir.path() + "/data");
    env.insert("QT_QPA_PLATFORM", "offscreen");

    struct ProgramRun {
        double wallSeconds = -1;
        Transfer data;
        qint64 startedNs = 0, endedNs = 0;
    };
    auto programRun = [&]() -> ProgramRun {
        QProcess p;
        p.setProcessEnvironment(env);
        const qint64 started = nowNs();
        p.start(program, {"-n", path, "-ip", "127.0.0.1", "-silent"});
        const bool finished = p.waitForFinished(300000);
        const qint64 ended = nowNs();
        const std::vector<Transfer> t = sink.take();
        if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || t.size() != 1 ||
            t[0].bytes != content.size() || (sink.check && t[0].md5 != contentMd5)) {
            std::fprintf(stderr, "the download did not complete (exit %d)\n%s", p.exitCode(),
                         p.readAllStandardError().constData());
            return {};
        }
        return {static_cast<double>(ended - started) / 1e9, t[0], started, ended};
    };
    auto plainRun = [&]() -> Transfer {
        const bool ok = plainSend(sink.port(), request, content);
        const std::vector<Transfer> t = sink.take();
        if (!ok || t.size() != 1 || t[0].bytes != content.size() || (sink.check && t[0].md5 != contentMd5)) {
            std::fprintf(stderr, "the plain send did not complete\n");
            return {};
        }
        return t[0];
    };

    // The bytes are checked once on each side, then only counted.
    sink.check = true;
    if (programRun().wallSeconds < 0 || plainRun().bytes != content.size()) return 1;
    sink.check = false;

    std::vector<double> programRate, plainRate, wall, data, rest, toConnect, toData, toExit;
    const double pauses = 0.2 + 0.2 + 0.2 + 0.5;
    for (int i = 0; i < rounds; ++i) {
        const ProgramRun a = programRun();
        const Transfer b = plainRun();
        if (a.wallSeconds < 0 || b.bytes != content.size()) return 1;
        programRate.push_back(a.data.mbPerSecond());
        plainRate.push_back(b.mbPerSecond());
        wall.push_back(a.wallSeconds);
        data.push_back(a.data.seconds());
        rest.push_back(a.wallSeconds - a.data.seconds() - pauses);
        toConnect.push_back(static_cast<double>(a.data.acceptNs - a.startedNs) / 1e9);
        toData.push_back(static_cast<double>(a.data.firstNs - a.data.acceptNs) / 1e9);
        toExit.push_back(static_cast<double>(a.endedNs - a.data.resultNs) / 1e9);
    }
    sink.stop();

    const double fc = median(programRate), plain = median(plainRate);
    std::printf("file: %d MB over loopback to a fast quaylinkd sink, median of %d alternating rounds\n", mb, rounds);
    std::printf("data phase, fieldcast (4096-byte blocks):     %8.1f MB/s\n", fc);
    std::printf("data phase, plain sender (4096-byte writes):  %8.1f MB/s\n", plain);
    std::printf("data phase ratio: %.0f %% (goal: at least 80 %%)\n", 100.0 * fc / plain);
    std::printf(
        "whole command: %.0f ms = data %.0f ms + fixed pauses %.0f ms + the rest %.0f ms (goal: rest at most 100 ms)\n",
        median(wall) * 1000, median(data) * 1000, pauses * 1000, median(rest) * 1000);
    std::printf(
        "  process start to connection %.0f ms (start-up and the 200 ms pause), connection to first data byte "
        "%.0f ms (200 + 200 ms pauses, VER:, the address history saved, DLD:), result to exit %.0f ms (500 ms pause)\n",
        median(toConnect) * 1000, median(toData) * 1000, median(toExit) * 1000);
    return 0;
}
