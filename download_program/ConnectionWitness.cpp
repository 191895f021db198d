/*
 * Duplicates a TCP socket's descriptor and later asks the kernel through that duplicate how the
 * connection stands; fd_ is -1 whenever nothing is held, which makes repeated drops harmless.
 */
#include "download_program/ConnectionWitness.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fieldcast {

ConnectionWitness::~ConnectionWitness() { drop(); }

bool ConnectionWitness::watch(qintptr descriptor) {
    drop();
    if (descriptor < 0) return false;
    // The close-on-exec duplicate is not inherited by programs this process starts, which would
    // otherwise keep the connection open.
    fd_ = ::fcntl(static_cast<int>(descriptor), F_DUPFD_CLOEXEC, 0);
    return fd_ >= 0;
}

ConnectionEnding ConnectionWitness::release() {
    ConnectionEnding e;
    if (fd_ < 0) return e;
    tcp_info info{};
    socklen_t length = sizeof info;
    int unacknowledged = 0;
    // Both queries must succeed; otherwise known stays false and the zero count says nothing.
    if (::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 && ::ioctl(fd_, SIOCOUTQ, &unacknowledged) == 0) {
        e.known = true;
        // The peer's FIN leaves the connection waiting for our close; a
        // reset or an error closes it outright.
        e.orderly = info.tcpi_state == TCP_CLOSE_WAIT;
        e.unacknowledged = unacknowledged;
    }
    drop();
    return e;
}

void ConnectionWitness::drop() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

} // namespace fieldcast
