// StreamHostPeer: a fake acquisition host on 127.0.0.1 that speaks a test's byte script in a thread of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/SocketTestSupport.h"
#include "tests/support/WireBytes.h"

namespace streamtest {

/// How long a peer waits for a connection and for each of its reads.
constexpr double kPeerWaitSeconds = 10.0;

/// Listens on an ephemeral port of 127.0.0.1 and runs script(fd, n) in its own thread for the n-th
/// connection accepted (from 0), connections times in turn. Every read of the script ends after
/// kPeerWaitSeconds at the latest, so a misbehaving client cannot hang the test; a connection that
/// does not come within that time ends the thread.
class HostPeer {
public:
    typedef std::function<void(int fd, int connection)> Script;

    explicit HostPeer(Script script, int connections = 1);
    /// Waits for the thread.
    ~HostPeer();
    HostPeer(const HostPeer&) = delete;
    HostPeer& operator=(const HostPeer&) = delete;

    int port() const { return port_; }
    /// "127.0.0.1:<port>".
    std::string hostText() const;
    /// Waits until the script of every connection has ended.
    void join();

private:
    void run(Script script, int connections);

    sockettest::ScopedFd listener_;
    int port_ = 0;
    std::thread thread_;
};

/// A flag that one thread raises and another waits for, at most kPeerWaitSeconds.
class Signal {
public:
    void raise();
    /// True when the flag was raised in time.
    bool wait();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool raised_ = false;
};

using wirebytes::f32;
using wirebytes::framed;
using wirebytes::u16;
using wirebytes::u32;
/// Exactly n bytes from fd, or fewer when the stream ended or a read timed out.
std::string receive(int fd, size_t n);
/// Sends bytes in pieces of 1 to 5 bytes, each its own send, so that the reader meets every split.
bool sendInPieces(int fd, const std::string& bytes);

}  // namespace streamtest
