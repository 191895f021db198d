/*
 * Looks at files by path and hands out descriptors or leading bytes only for regular ones. The
 * type is checked by name before the open and on the descriptor after it, and the head reader goes
 * through that same open.
 */
#include "platform/RegularFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool isRegularFile(const QByteArray& path) {
    struct stat st;
    return !path.isEmpty() && ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

int openRegularFile(const QByteArray& path) {
    if (!isRegularFile(path)) {
        errno = EINVAL;
        return -1;
    }
    // Not waiting in the open, should the name have become a FIFO since.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Here errno keeps the reason given by open, while a path of the wrong type reports EINVAL.
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

QByteArray regularFileHead(const QByteArray& path, int count) {
    const int fd = openRegularFile(path);
    if (fd < 0) return QByteArray();
    QByteArray head(count, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < count) {
        const ssize_t n = ::read(fd, head.data() + got, size_t(count - got));
        // A read may return fewer bytes than asked or be interrupted, so the loop goes on until
        // count is reached, the file ends or a read fails; the bytes read so far are kept.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    head.truncate(got);
    return head;
}

} // namespace platform
