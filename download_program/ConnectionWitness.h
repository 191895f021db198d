#pragma once
// A second hold on a TCP connection, to tell how it ended.
//
// The socket layer closes its own descriptor as soon as the peer ends the
// connection and reports the end the same way whether the peer closed it in
// order or reset it. A witness keeps a descriptor of its own to the same
// connection, so the connection's last state can still be read after that:
// how the peer ended it, and how many of the bytes sent to it the peer had
// not acknowledged.
//
// While a witness holds the connection, the socket layer's close alone does
// not end it: the holder lets the witness go whenever the connection ends
// (the peer's end or its own close). Letting it go while the socket layer's
// descriptor is still open changes nothing on the connection.
#include <QtGlobal>

namespace fieldcast {

struct ConnectionEnding {
    bool known = false;        // read from the connection itself
    bool orderly = false;      // the peer closed its side in order (no reset, no error)
    qint64 unacknowledged = 0; // bytes sent that the peer had not acknowledged
    // The peer took every byte sent to it and then closed in order.
    bool tookEverything() const { return known && orderly && unacknowledged == 0; }
};

class ConnectionWitness {
public:
    ConnectionWitness() = default;
    ~ConnectionWitness();
    ConnectionWitness(const ConnectionWitness&) = delete;
    ConnectionWitness& operator=(const ConnectionWitness&) = delete;

    // Starts watching the connected TCP socket `descriptor` (any earlier
    // one is let go); false when no descriptor of its own could be had.
    bool watch(qintptr descriptor);
    bool watching() const { return fd_ >= 0; }
    // How the connection stands now; the witness then lets it go. Unknown
    // when nothing is watched.
    ConnectionEnding release();
    // Lets the connection go without reading it.
    void drop();

private:
    int fd_ = -1;
};

} // namespace fieldcast
