// HostPeer: a scripted acquisition host on 127.0.0.1 for the host-set tests.
#include "tests/support/HostPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace hosttest {

namespace {

// Slice of every wait, so that a stopping peer notices soon.
constexpr int kPollSliceMs = 20;

// Plays scripted conversations over loopback TCP on a thread of its own while the test thread
// drives the client. Scripts queued with onConnection go to serve after start, which accepts one
// connection per script and walks its steps in serveConnection; finish waits for done and joins
// the thread. The scripts are read without a lock, so none may be added after start. Failure texts
// and logged events cross the threads under mutexes, and stopping, done and accepted are atomics.
double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits until fd is readable; false when the peer stops or the bounded wait ends first.
bool awaitReadable(int fd, const std::atomic<bool>& stopping, double seconds) {
    const double end = monotonicSeconds() + seconds;
    while (!stopping.load() && monotonicSeconds() < end) {
        pollfd entry = {fd, POLLIN, 0};
        const int ready = poll(&entry, 1, kPollSliceMs);
        // Hang-up and error conditions count as ready too, so the caller's accept4 or recv reports
        // them at once.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

std::string printable(const std::string& data) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : data) {
        if (!out.empty())
            out += ' ';
        // The unsigned loop variable keeps both indexes within 0..15; 'C' (0x43) comes out as
        // "43".
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

std::string command(const std::string& text) { return "C" + framed(text); }

void EventLog::add(const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex);
    log.push_back(event);
}

std::vector<std::string> EventLog::events() const {
    std::lock_guard<std::mutex> lock(mutex);
    return log;
}

Step expect(const std::string& data) { return {Step::kExpect, data}; }
Step send(const std::string& data) { return {Step::kSend, data}; }
Step staySilent() { return {Step::kStaySilent, ""}; }
Step hangUp() { return {Step::kHangUp, ""}; }

HostPeer::HostPeer(const std::string& name, EventLog* log) : name(name), log(log) {
    listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname below reads back. Since listening
    // starts here, a client can already connect before start().
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listenFd < 0 || bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd, 8) != 0 || getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "cannot listen on 127.0.0.1";
        return;
    }
    listenPort = ntohs(address.sin_port);
}

HostPeer::~HostPeer() {
    // Set before the join, so that the thread leaves its current wait after one poll slice instead
    // of up to 30 seconds.
    stopping = true;
    if (thread.joinable())
        thread.join();
    if (listenFd >= 0)
        close(listenFd);
}

HostPeer& HostPeer::onConnection(std::vector<Step> steps) {
    scripts.push_back(std::move(steps));
    return *this;
}

void HostPeer::start() {
    thread = std::thread([this] { serve(); });
}

int HostPeer::finish() {
    const double end = monotonicSeconds() + kPeerWaitSeconds;
    // done is set once serve leaves its loop. Without a start() it stays false and this waits the
    // full 30 seconds.
    while (!done.load() && monotonicSeconds() < end)
        usleep(kPollSliceMs * 1000);
    stopping = true;
    if (thread.joinable())
        thread.join();
    return accepted.load();
}

std::string HostPeer::hostText() const { return "127.0.0.1:" + std::to_string(listenPort); }

std::string HostPeer::failures() const {
    std::lock_guard<std::mutex> lock(mutex);
    return failureText;
}

void HostPeer::fail(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex);
    failureText += name + ": " + text + "\n";
}

void HostPeer::note(const std::string& event) {
    if (log)
        log->add(name + " " + event);
}

void HostPeer::serve() {
    for (size_t i = 0; i < scripts.size(); ++i) {
        if (!awaitReadable(listenFd, stopping, kPeerWaitSeconds))
            break;
        const int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        // Counted before the script runs, so a connection whose script fails is included in
        // finish()'s result.
        ++accepted;
        note("connected");
        serveConnection(fd, static_cast<int>(i), scripts[i]);
        close(fd);
    }
    done = true;
}

void HostPeer::serveConnection(int fd, int index, const std::vector<Step>& steps) {
    const std::string where = "connection " + std::to_string(index) + ": ";
    bool silent = false;
    for (const Step& step : steps) {
        if (step.kind == Step::kSend) {
            // MSG_NOSIGNAL turns a send to a closed client into an error instead of a SIGPIPE that
            // would end the test process.
            if (::send(fd, step.data.data(), step.data.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(step.data.size()))
                fail(where + "send failed");
            continue;
        }
        if (step.kind == Step::kHangUp) {
            note("hung up");
            // Returning here skips the surplus check below; serve then closes the descriptor.
            return;
        }
        if (step.kind == Step::kStaySilent) {
            silent = true;
            break;
        }
        std::string got;
        while (got.size() < step.data.size()) {
            if (!awaitReadable(fd, stopping, kPeerWaitSeconds))
                break;
            char buffer[256];
            // Reads no further than this step's bytes, leaving the rest in the socket for the next
            // step. An expected 300 bytes are read as at most 256, then the remainder.
            const size_t want = std::min(sizeof buffer, step.data.size() - got.size());
            const ssize_t n = recv(fd, buffer, want, 0);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
        }
        // A timeout, a stop or an early close leaves got short and so ends up here as well.
        if (got != step.data) {
            fail(where + "expected [" + printable(step.data) + "] got [" + printable(got) + "]");
            return;
        }
        note("got " + step.data);
    }
    std::string surplus;
    // Each arrival starts a new 30-second wait; the loop ends when the client closes, the peer
    // stops or nothing more comes.
    while (awaitReadable(fd, stopping, kPeerWaitSeconds)) {
        char buffer[256];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        surplus.append(buffer, static_cast<size_t>(n));
    }
    note("closed");
    if (!surplus.empty() && !silent)
        fail(where + "surplus bytes [" + printable(surplus) + "]");
}

} // namespace hosttest
