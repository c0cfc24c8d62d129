// StreamHostPeer: a fake acquisition host on 127.0.0.1 that speaks a test's byte script in a thread of its own.
#include "tests/support/StreamHostPeer.h"

#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace streamtest {

// Plays the server side of a socket test: one background thread accepts connections in turn and
// hands each to the test's script. The listener and its port are in place before the thread
// starts, so a client can connect as soon as the constructor returns. The destructor joins,
// because destroying a joinable std::thread ends the program. Signal lets threads order their
// steps, and the send and receive helpers serve scripts that work on the raw descriptor.
HostPeer::HostPeer(Script script, int connections) {
    sockettest::LoopbackListener listener = sockettest::listenOnLoopback();
    port_ = listener.port;
    listener_ = std::move(listener.fd);
    thread_ = std::thread(&HostPeer::run, this, std::move(script), connections);
}

HostPeer::~HostPeer() { join(); }

std::string HostPeer::hostText() const { return "127.0.0.1:" + std::to_string(port_); }

void HostPeer::join() {
    if (thread_.joinable())
        thread_.join();
}

void HostPeer::run(Script script, int connections) {
    for (int n = 0; n < connections; ++n) {
        pollfd waiting = {listener_.get(), POLLIN, 0};
        // A timeout gives 0 and a failure -1; either ends the thread and drops the remaining
        // connections.
        if (poll(&waiting, 1, static_cast<int>(kPeerWaitSeconds * 1000)) != 1)
            return;
        sockettest::ScopedFd connection(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection.get() < 0)
            return;
        sockettest::boundReads(connection.get(), kPeerWaitSeconds);
        // Small pieces of a script leave at once instead of waiting for the client's acknowledgement.
        const int on = 1;
        setsockopt(connection.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        script(connection.get(), n);
    }
}

void Signal::raise() {
    std::lock_guard<std::mutex> lock(mutex_);
    raised_ = true;
    changed_.notify_all();
}

bool Signal::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate makes a raise() before wait() count and ignores spurious wake-ups.
    return changed_.wait_for(lock, std::chrono::duration<double>(kPeerWaitSeconds), [this] { return raised_; });
}

std::string receive(int fd, size_t n) { return sockettest::receiveBytes(fd, n); }

bool sendInPieces(int fd, const std::string& bytes) {
    size_t at = 0;
    // Piece sizes run 1, 2, 3, 4, 5, 1 and so on; 12 bytes go out as 1, 2, 3, 4 and the last 2.
    for (size_t piece = 1; at < bytes.size(); piece = piece % 5 + 1) {
        const size_t n = piece < bytes.size() - at ? piece : bytes.size() - at;
        if (!sockettest::sendBytes(fd, bytes.substr(at, n)))
            return false;
        at += n;
    }
    return true;
}

}  // namespace streamtest
