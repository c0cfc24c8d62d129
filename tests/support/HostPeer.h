// HostPeer: a scripted acquisition host on 127.0.0.1 for the host-set tests.
#pragma once

#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/WireBytes.h"

namespace hosttest {

/// The bytes given as numbers 0..255.
std::string bytes(std::initializer_list<int> values);
using wirebytes::framed;
using wirebytes::u16;
/// text framed as a command: 'C', then framed(text).
std::string command(const std::string& text);

/// What the peers of one test saw, in the order it happened across all of them.
class EventLog {
public:
    void add(const std::string& event);
    std::vector<std::string> events() const;

private:
    mutable std::mutex mutex;
    std::vector<std::string> log;
};

/// One step of a connection's script.
struct Step {
    enum Kind { kExpect, kSend, kStaySilent, kHangUp };
    Kind kind;
    std::string data;
};

/// Waits for exactly these bytes; a mismatch ends the connection and is reported by failures().
Step expect(const std::string& data);
/// Sends these bytes.
Step send(const std::string& data);
/// Reads whatever comes until the client closes, without answering.
Step staySilent();
/// Ends the connection from the peer's side at once.
Step hangUp();

/// Listens on 127.0.0.1 on an ephemeral port and serves the scripts added with onConnection, one
/// per accepted connection in order, on its own thread. After its script a connection is read
/// until the client closes it; anything the client sent beyond the expected bytes is a failure.
/// Every wait is bounded (kPeerWaitSeconds), so a misbehaving client ends the test instead of
/// hanging it. The destructor stops the thread.
class HostPeer {
public:
    static constexpr double kPeerWaitSeconds = 30.0;

    /// name prefixes the peer's events in log (when given).
    explicit HostPeer(const std::string& name = "peer", EventLog* log = nullptr);
    ~HostPeer();
    HostPeer(const HostPeer&) = delete;
    HostPeer& operator=(const HostPeer&) = delete;

    /// Adds the script of the next connection; call before start.
    HostPeer& onConnection(std::vector<Step> steps);
    /// Starts serving.
    void start();
    /// Waits until every scripted connection has ended (bounded); the number of connections served.
    int finish();

    int port() const { return listenPort; }
    /// "127.0.0.1:<port>".
    std::string hostText() const;
    /// Mismatches and surplus bytes, one line each; empty when every script went as expected.
    std::string failures() const;
    /// Connections accepted so far.
    int connections() const { return accepted.load(); }

private:
    void serve();
    void serveConnection(int fd, int index, const std::vector<Step>& steps);
    void fail(const std::string& text);
    void note(const std::string& event);

    std::string name;
    EventLog* log;
    int listenFd = -1;
    int listenPort = 0;
    std::vector<std::vector<Step> > scripts;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<int> accepted{0};
    std::atomic<bool> done{false};
    mutable std::mutex mutex;
    std::string failureText;
};

} // namespace hosttest
