// ProtocolPeer: connections and a scripted peer thread for the camera-server protocol tests.
#include "tests/support/ProtocolPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace protocoltest {

namespace {

// No test peer waits longer than this for bytes that should come.
constexpr int kPeerReadTimeoutSeconds = 5;

// Supplies connected socket pairs, byte-string helpers and a peer that plays a script against the
// code under test. The script is queued with expect, send, pause and hangUp, start runs it on a
// second thread, and finish joins that thread and hands back the outcome. Steps must all be queued
// before start, because run reads them without a lock; the join likewise makes reading outcome
// sound. This helper gathers up to n bytes and returns fewer on end of stream, error or time-out.
std::string receiveUpTo(int fd, size_t n) {
    std::string data;
    char buffer[4096];
    while (data.size() < n) {
        // Asking for no more than is still missing leaves later bytes in the socket for the next
        // Expect step.
        const size_t want = std::min(sizeof buffer, n - data.size());
        const ssize_t got = ::recv(fd, buffer, want, 0);
        if (got <= 0)
            break;
        data.append(buffer, static_cast<size_t>(got));
    }
    return data;
}

}  // namespace

Fd::~Fd() {
    if (fd_ >= 0)
        ::close(fd_);
}

// Closes the descriptor held so far, then takes the other's and leaves -1 there, so one destructor
// closes it. The self check keeps a self-move from closing its own descriptor.
Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

Connection socketPair() {
    int fds[2] = {-1, -1};
    EXPECT_EQ(0, ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds));
    Connection connection;
    connection.client = Fd(fds[0]);
    connection.peer = Fd(fds[1]);
    return connection;
}

Connection loopbackPair() {
    Fd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads it back into address for
    // connect.
    address.sin_port = 0;
    EXPECT_EQ(0, ::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address));
    EXPECT_EQ(0, ::listen(listener.get(), 1));
    socklen_t size = sizeof address;
    EXPECT_EQ(0, ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &size));
    Connection connection;
    connection.client = Fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The listen backlog completes the connection before accept is called, so one thread can do
    // both ends in turn.
    EXPECT_EQ(0, ::connect(connection.client.get(), reinterpret_cast<sockaddr*>(&address), sizeof address));
    connection.peer = Fd(::accept(listener.get(), nullptr, nullptr));
    EXPECT_GE(connection.peer.get(), 0);
    return connection;
}

std::string bytes(std::initializer_list<int> values) {
    std::string data;
    for (int value : values)
        data.push_back(static_cast<char>(value));
    return data;
}

// Puts the most significant length byte first: 300 characters give 00 00 01 2c, then the text.
std::string framed(const std::string& text) {
    const uint32_t n = static_cast<uint32_t>(text.size());
    return bytes({static_cast<int>(n >> 24), static_cast<int>((n >> 16) & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                  static_cast<int>(n & 0xFF)}) +
           text;
}

std::string hex(const std::string& data) {
    std::string text;
    // Two digits, a space and the terminating null fill the four bytes. The space after the last
    // pair also separates it from the words that follow in run's message.
    char pair[4];
    for (unsigned char c : data) {
        std::snprintf(pair, sizeof pair, "%02x ", c);
        text += pair;
    }
    return text;
}

ScriptedPeer::ScriptedPeer(int fd) : fd(fd) {}

// Joins first, since destroying a joinable std::thread terminates the program and run still uses
// the members.
ScriptedPeer::~ScriptedPeer() {
    if (thread.joinable())
        thread.join();
}

ScriptedPeer& ScriptedPeer::expect(const std::string& data) {
    steps.push_back({Step::Expect, data, 0});
    return *this;
}

ScriptedPeer& ScriptedPeer::send(const std::string& data) {
    steps.push_back({Step::Send, data, 0});
    return *this;
}

ScriptedPeer& ScriptedPeer::pause(double seconds) {
    steps.push_back({Step::Pause, std::string(), seconds});
    return *this;
}

ScriptedPeer& ScriptedPeer::hangUp() {
    steps.push_back({Step::HangUp, std::string(), 0});
    return *this;
}

void ScriptedPeer::start() {
    // The limit applies to each recv, not to a whole step, so bytes that trickle in can stretch an
    // Expect beyond it.
    timeval timeout{kPeerReadTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    thread = std::thread(&ScriptedPeer::run, this);
}

std::string ScriptedPeer::finish() {
    if (thread.joinable())
        thread.join();
    return outcome;
}

// Plays the steps in order and stops at the first failure, leaving its zero-based index in
// outcome; an untouched outcome means success.
void ScriptedPeer::run() {
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        switch (step.kind) {
        case Step::Expect: {
            const std::string got = receiveUpTo(fd, step.data.size());
            if (got != step.data) {
                outcome = "step " + std::to_string(i) + ": expected " + hex(step.data) + "but received " + hex(got);
                return;
            }
            break;
        }
        case Step::Send:
            // MSG_NOSIGNAL turns a closed connection into a failed send instead of a SIGPIPE that
            // would end the test process. A partial send counts as failure too.
            if (::send(fd, step.data.data(), step.data.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(step.data.size())) {
                outcome = "step " + std::to_string(i) + ": send failed";
                return;
            }
            break;
        case Step::Pause:
            std::this_thread::sleep_for(std::chrono::duration<double>(step.seconds));
            break;
        case Step::HangUp:
            ::shutdown(fd, SHUT_RDWR);
            break;
        }
    }
}

}  // namespace protocoltest
