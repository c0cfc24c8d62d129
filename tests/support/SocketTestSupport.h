// SocketTestSupport: loopback TCP connections, socketpairs and small helpers for the socket tests.
#pragma once

#include <csignal>
#include <string>

namespace sockettest {

/// Owns one descriptor and closes it on destruction; -1 holds none.
class ScopedFd {
public:
    explicit ScopedFd(int fd = -1) : fd_(fd) {}
    ~ScopedFd() { reset(); }
    ScopedFd(ScopedFd&& other) noexcept : fd_(other.release()) {}
    ScopedFd& operator=(ScopedFd&& other) noexcept;
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;

    int get() const { return fd_; }
    /// Gives the descriptor up without closing it.
    int release();
    /// Closes the held descriptor (if any) and holds fd instead.
    void reset(int fd = -1);

private:
    int fd_;
};

/// A TCP socket listening on 127.0.0.1 on an ephemeral port.
struct LoopbackListener {
    ScopedFd fd;
    int port = 0;
};

/// Listens on 127.0.0.1, port chosen by the system; fails the current test when it can't.
LoopbackListener listenOnLoopback();

/// A port of 127.0.0.1 on which nothing listens: bound and kept, so that no other socket takes it.
int closedLoopbackPort();

/// Two ends of one connection.
struct Connection {
    ScopedFd client;
    ScopedFd server;
};

/// A connected TCP pair over 127.0.0.1 (both ends blocking).
Connection connectOverLoopback();

/// A connected AF_UNIX stream socketpair (both ends blocking).
Connection makeSocketPair();

/// The number of a descriptor just closed, 900 or more and below 1024: not open now, within the
/// process's descriptor table (select ignores numbers beyond the table instead of rejecting them), and
/// above the numbers that files opened meanwhile take.
int unusedDescriptor();

/// Whether fd is an open descriptor.
bool isOpenDescriptor(int fd);

/// Sets a receive time-out on fd so that a test's blocking reads end even when the code under test
/// misbehaves.
void boundReads(int fd, double seconds);

/// Receives until n bytes have arrived, the stream ends or a receive times out; the bytes received.
std::string receiveBytes(int fd, size_t n);

/// Sends all of bytes with blocking sends; false when a send fails.
bool sendBytes(int fd, const std::string& bytes);

/// Seconds on the monotonic clock.
double nowSeconds();

/// Sleeps for the given seconds.
void sleepSeconds(double seconds);

/// Installs a SIGUSR1 handler that does nothing and does not restart interrupted calls, so that
/// pthread_kill(thread, SIGUSR1) makes a blocked call in that thread fail with EINTR; the previous
/// action comes back on destruction.
class InterruptingSignal {
public:
    InterruptingSignal();
    ~InterruptingSignal();
    InterruptingSignal(const InterruptingSignal&) = delete;
    InterruptingSignal& operator=(const InterruptingSignal&) = delete;

    /// How many times the handler ran.
    static int count();

private:
    struct sigaction saved_;
};

} // namespace sockettest
