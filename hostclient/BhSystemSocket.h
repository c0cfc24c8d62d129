// BhSystemSocket: BhSocketInterface over a plain socket descriptor, which it closes only when told.
#pragma once

#include "hostclient/BhSocketInterface.h"

/// Code that holds a descriptor elsewhere (a host record) borrows it for one exchange: it builds a
/// BhSystemSocket over the descriptor on the stack, optionally sets a receive time-out, performs the
/// exchange and sets fd to -1 before the object goes out of scope, so the descriptor stays open.
class BhSystemSocket : public BhSocketInterface {
public:
    /// Takes the descriptor (-1 for none); nonBlocking is read from its status flags (false for -1).
    explicit BhSystemSocket(int descriptor);

    /// Never closes the descriptor; while fd is still 0 or more it writes "Socket <address> is still
    /// open!\n" to the error stream.
    ~BhSystemSocket() override;

    BhSystemSocket(const BhSystemSocket&) = delete;
    BhSystemSocket& operator=(const BhSystemSocket&) = delete;

    /// Receive time-out of read in seconds; 0 (the start value) reads without one.
    float recvTimeout() const;
    void setRecvTimeout(float seconds);

    /// True at once when aborted; else whether the descriptor is readable now.
    bool readableNow() override;

    /// Aborted: -1 with readError set. With a receive time-out above 0: socketRecvWithTimeout's result
    /// (a time-out gives -1; readError untouched). Otherwise socketRecv's result; -1 sets readError.
    int read(void* buffer, size_t n) override;

    /// As read, with a receive time-out of seconds, or of the socket's own receive time-out when that
    /// is shorter: a time-out gives -1 (readError untouched).
    int readWithin(void* buffer, size_t n, float seconds) override;

    /// Aborted: -1 with writeError set. Otherwise one BtSocketSend; -1 sets writeError.
    int write(const void* data, size_t n) override;

    /// Closes the descriptor unless abort has already released it; fd becomes -1 in both cases.
    void close() override;

    /// Writes "Aborting socket\n" to the error stream, closes the descriptor so that the connection is
    /// reset at once (only the first time, and only when there is one), and sets aborted; fd keeps its
    /// value until close.
    void abort() override;

    /// fd is 0 or more (also while aborted, until close).
    bool isOpen() override;

    /// TCP_NODELAY on; setsockopt's result. -1 without touching the descriptor when aborted.
    int setNoDelay() override;

    /// Records on in nonBlocking, then, unless aborted, sets or clears O_NONBLOCK on the descriptor.
    void setNonBlocking(bool on) override;

    /// The recorded nonBlocking; the descriptor is not asked again.
    bool isNonBlocking() override;

    /// The peer's dotted IPv4 address; empty when aborted or when it can't be had.
    std::string peerName() override;

    /// The local port; 0 when aborted or when it can't be had.
    int localPort() override;

    /// The socket descriptor; -1 = none. Borrowers set it to -1 before the object is destroyed.
    int fd;
    /// Set when a write fails; never cleared.
    bool writeError;
    /// Set when a read without receive time-out fails; never cleared.
    bool readError;
    /// Set by abort: from then on no operation touches the descriptor.
    bool aborted;
    /// The blocking mode as last set through setNonBlocking, or as found at construction.
    bool nonBlocking;

private:
    float recvTimeoutSeconds;
};
