// ProtocolPeer: connections and a scripted peer thread for the camera-server protocol tests.
#pragma once

#include <string>
#include <thread>
#include <vector>

namespace protocoltest {

/// Owns one descriptor and closes it on destruction; -1 holds none.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd();
    Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }

private:
    int fd_;
};

/// The two ends of one connection: the end the code under test uses and the peer's end.
struct Connection {
    Fd client;
    Fd peer;
};

/// A connected AF_UNIX stream socketpair.
Connection socketPair();
/// A connected TCP pair over 127.0.0.1 on an ephemeral port.
Connection loopbackPair();

/// The bytes given as numbers 0..255.
std::string bytes(std::initializer_list<int> values);
/// text framed as a message: its length as 32 bits big-endian, then text.
std::string framed(const std::string& text);
/// The bytes as spaced hex pairs, for failure messages.
std::string hex(const std::string& data);

/// A peer that follows a script on its own thread: it waits for exactly the bytes it expects (a
/// mismatch ends the script), sends exact bytes, pauses and ends the connection. Every read is
/// bounded by a receive time-out, so a misbehaving test ends. The descriptor is not owned.
class ScriptedPeer {
public:
    explicit ScriptedPeer(int fd);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    ScriptedPeer& expect(const std::string& data);
    ScriptedPeer& send(const std::string& data);
    ScriptedPeer& pause(double seconds);
    /// Shuts the connection down in both directions (the descriptor stays open).
    ScriptedPeer& hangUp();

    /// Runs the script on a new thread.
    void start();
    /// Waits for the script to end; "" when every expected byte came as expected, otherwise what
    /// differed.
    std::string finish();

private:
    struct Step {
        enum Kind { Expect, Send, Pause, HangUp } kind;
        std::string data;
        double seconds;
    };

    void run();

    int fd;
    std::vector<Step> steps;
    std::thread thread;
    std::string outcome;
};

}  // namespace protocoltest
