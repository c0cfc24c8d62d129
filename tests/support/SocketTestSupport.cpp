// SocketTestSupport: loopback TCP connections, socketpairs and small helpers for the socket tests.
#include "tests/support/SocketTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace sockettest {

namespace {

// Gives the socket tests connected descriptor pairs, transfers that cope with partial results, and
// a way to interrupt blocking calls. Descriptors are handed around in ScopedFd, which passes
// ownership by move. connectOverLoopback uses a listener that lasts only until the pair is made.
// InterruptingSignal and its handler share one process-wide counter, which a new instance sets
// back to 0.
constexpr int kDescriptorSetSize = 1024;
constexpr int kUnusedDescriptorFloor = 900;

std::atomic<int> interruptions{0};

// Runs in signal context, where little is allowed, so it does no more than increment an atomic.
void countInterruption(int) { ++interruptions; }

sockaddr_in loopbackAddress(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// After a bind to port 0, this is how the port chosen by the system is learned; 0 means that the
// query failed.
int boundPort(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return 0;
    return ntohs(address.sin_port);
}

} // namespace

// Closes the descriptor held so far and takes over the one from other, which is left with -1, so
// that a single owner remains to close it.
ScopedFd& ScopedFd::operator=(ScopedFd&& other) noexcept {
    if (this != &other)
        reset(other.release());
    return *this;
}

int ScopedFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void ScopedFd::reset(int fd) {
    if (fd_ >= 0)
        close(fd_);
    fd_ = fd;
}

LoopbackListener listenOnLoopback() {
    LoopbackListener listener;
    listener.fd.reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    EXPECT_GE(listener.fd.get(), 0);
    const sockaddr_in address = loopbackAddress(0);
    EXPECT_EQ(0, bind(listener.fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address));
    EXPECT_EQ(0, listen(listener.fd.get(), 8));
    listener.port = boundPort(listener.fd.get());
    EXPECT_GT(listener.port, 0);
    return listener;
}

int closedLoopbackPort() {
    // The socket stays bound, never listening, for the rest of the process: a released port could
    // be handed to a listener of a test running at the same time.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopbackAddress(0);
    EXPECT_EQ(0, bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address));
    return boundPort(fd);
}

Connection connectOverLoopback() {
    LoopbackListener listener = listenOnLoopback();
    Connection connection;
    connection.client.reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = loopbackAddress(listener.port);
    // The kernel completes the handshake through the listener's backlog, so this blocking connect
    // returns before accept4 is called and one thread can make both ends.
    EXPECT_EQ(0, connect(connection.client.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address));
    connection.server.reset(accept4(listener.fd.get(), nullptr, nullptr, SOCK_CLOEXEC));
    EXPECT_GE(connection.server.get(), 0);
    return connection;
}

Connection makeSocketPair() {
    int fds[2] = {-1, -1};
    EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds));
    Connection connection;
    connection.client.reset(fds[0]);
    connection.server.reset(fds[1]);
    return connection;
}

// Duplicates descriptor 0 to the lowest free number from 900 up, then closes the copy and returns
// its number. Descriptor 0 must therefore be open. Staying below 1024 keeps the number within what
// an fd_set can hold.
int unusedDescriptor() {
    // High enough that files the test opens meanwhile take lower numbers.
    const int fd = fcntl(0, F_DUPFD_CLOEXEC, kUnusedDescriptorFloor);
    EXPECT_GE(fd, 0);
    EXPECT_LT(fd, kDescriptorSetSize);
    close(fd);
    return fd;
}

bool isOpenDescriptor(int fd) { return fcntl(fd, F_GETFD) != -1; }

void boundReads(int fd, double seconds) {
    timeval timeout;
    timeout.tv_sec = static_cast<time_t>(seconds);
    // The fraction becomes microseconds: 2.5 seconds gives tv_sec 2 and tv_usec 500000. If both
    // come out as 0, the socket has no time-out at all.
    timeout.tv_usec = static_cast<suseconds_t>((seconds - std::floor(seconds)) * 1e6);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

std::string receiveBytes(int fd, size_t n) {
    std::string bytes;
    char piece[4096];
    while (bytes.size() < n) {
        const size_t want = n - bytes.size() < sizeof piece ? n - bytes.size() : sizeof piece;
        const ssize_t got = recv(fd, piece, want, 0);
        // An interrupted recv is retried, because a signal says nothing about the stream. A
        // time-out also gives a negative result, but with another errno, and ends the loop with
        // what has arrived.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.append(piece, static_cast<size_t>(got));
    }
    return bytes;
}

bool sendBytes(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // A send may take only part of the data, so the next one starts after the bytes already
        // accepted.
        const ssize_t result = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        sent += static_cast<size_t>(result);
    }
    return true;
}

double nowSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void sleepSeconds(double seconds) {
    timespec duration;
    duration.tv_sec = static_cast<time_t>(seconds);
    duration.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    // nanosleep writes the time still left back into duration, so an interrupted sleep goes on
    // with the remainder instead of starting over.
    while (nanosleep(&duration, &duration) != 0 && errno == EINTR) {
    }
}

InterruptingSignal::InterruptingSignal() {
    struct sigaction action {};
    action.sa_handler = countInterruption;
    sigemptyset(&action.sa_mask);
    // Leaving out SA_RESTART is what makes a blocked recv or similar call return with EINTR
    // instead of being resumed by the kernel.
    action.sa_flags = 0;
    sigaction(SIGUSR1, &action, &saved_);
    interruptions = 0;
}

InterruptingSignal::~InterruptingSignal() { sigaction(SIGUSR1, &saved_, nullptr); }

int InterruptingSignal::count() { return interruptions; }

} // namespace sockettest
