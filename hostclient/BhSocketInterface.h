// BhSocketInterface: one TCP connection as the camera-server protocol code reads and writes it.
#pragma once

#include <cstddef>
#include <string>

class BhSocketInterface {
public:
    virtual ~BhSocketInterface();

    /// Whether a read would find something (data, end of stream or an error) without waiting.
    virtual bool readableNow() = 0;

    /// At most one receive of up to n bytes: the byte count; 0 when nothing is there now (or the
    /// receive was interrupted); -1 at end of stream, on a time-out or an error. Callers that need
    /// exactly n bytes loop.
    virtual int read(void* buffer, size_t n) = 0;

    /// read, waiting no longer than seconds (above 0) for the bytes where the socket allows it to
    /// be told; -1 also when nothing came in time. The default is read itself.
    virtual int readWithin(void* buffer, size_t n, float seconds);

    /// At most one send of up to n bytes: the bytes sent; 0 when nothing could be sent now; -1 on an
    /// error. Callers loop until all bytes are sent.
    virtual int write(const void* data, size_t n) = 0;

    /// Releases the connection; afterwards the socket is not open.
    virtual void close() = 0;

    /// Resets the connection at once; reads and writes fail from then on.
    virtual void abort() = 0;

    /// Whether the socket has a connection that close has not released.
    virtual bool isOpen() = 0;

    /// Turns TCP_NODELAY on; 0 on success, -1 on failure.
    virtual int setNoDelay() = 0;

    /// Switches between non-blocking (on) and blocking mode.
    virtual void setNonBlocking(bool on) = 0;

    /// The blocking mode as last set.
    virtual bool isNonBlocking() = 0;

    /// The peer's dotted IPv4 address; empty when it can't be had.
    virtual std::string peerName() = 0;

    /// The local port; 0 when it can't be had.
    virtual int localPort() = 0;
};
