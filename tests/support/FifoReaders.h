#pragma once
// Counts how often a FIFO is opened for reading while a test runs. A thread
// keeps an open for writing pending; each open for reading completes it (so
// the reader is not held either), and the thread counts it and waits again.
#include <QByteArray>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace pwtest {

class FifoReaders {
public:
    // Makes the FIFO at `path` with `mode` and starts counting.
    FifoReaders(const QByteArray& path, mode_t mode) : path_(path) {
        made_ = ::mkfifo(path_.constData(), mode) == 0 && ::chmod(path_.constData(), mode) == 0;
        if (made_) thread_ = std::thread([this] { watch(); });
    }
    ~FifoReaders() { stop(); }
    FifoReaders(const FifoReaders&) = delete;
    FifoReaders& operator=(const FifoReaders&) = delete;

    bool made() const { return made_; }
    // Stops counting and gives the number of opens for reading seen.
    int stop() {
        if (thread_.joinable()) {
            stopping_ = true;
            // Completes the pending open (or lets the next one pass).
            const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            thread_.join();
            if (fd >= 0) ::close(fd);
        }
        return opens_;
    }

private:
    void watch() {
        for (;;) {
            const int fd = ::open(path_.constData(), O_WRONLY | O_CLOEXEC);
            if (stopping_ || fd < 0) {
                if (fd >= 0) ::close(fd);
                return;
            }
            ++opens_;
            ::close(fd);
            // Until the reader has seen the end and closed it, a new open
            // for writing would pass at once and count the same reader again.
            while (!stopping_) {
                const int probe = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (probe < 0) break; // no reader left
                ::close(probe);
                ::usleep(1000);
            }
        }
    }

    QByteArray path_;
    bool made_ = false;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> opens_{0};
};

} // namespace pwtest
