// SimHostProcess: the simulated acquisition host run as a child process, and a plain TCP client to talk to it.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/support/WireBytes.h"

namespace simhosttest {

/// How long the program may take to start listening, and a reply or stream data to come: generous,
/// for a loaded machine and sanitizer builds; only a failing test waits that long.
constexpr int kStartSeconds = 30;
constexpr int kReplySeconds = 10;

/// The simulated host program started with the given options; its standard error goes to a file
/// that errors() reads. The program is ended (SIGTERM, then SIGKILL) on destruction.
class SimHostProcess {
public:
    /// Starts program with options and waits up to kStartSeconds for one listening line per host.
    SimHostProcess(const std::string& program, const std::vector<std::string>& options, int hosts = 1);
    ~SimHostProcess();
    SimHostProcess(const SimHostProcess&) = delete;
    SimHostProcess& operator=(const SimHostProcess&) = delete;

    /// The port of host n (from 0); 0 when it did not start.
    int port(int n = 0) const;
    /// Everything the program wrote to standard error so far.
    std::string errors() const;
    /// Waits up to seconds for text to appear on standard error.
    bool awaitError(const std::string& text, double seconds = kReplySeconds) const;
    /// Ends the program; its exit status, or -1 when it did not exit by itself within seconds.
    int stop(double seconds = 5.0);

private:
    pid_t pid = -1;
    std::vector<int> ports;
    std::string errorFile;
};

/// "127.0.0.1:<port>" of hosts first .. first + count - 1 of process, separated by ",".
std::string hostText(const SimHostProcess& process, int count, int first = 0);

/// Runs program with options to its end (at most 10 seconds): its exit status, standard output
/// and standard error.
struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& options);

/// A blocking TCP client of 127.0.0.1 whose reads give up after kReplySeconds without data.
class HostClient {
public:
    explicit HostClient(int port);
    ~HostClient();
    HostClient(const HostClient&) = delete;
    HostClient& operator=(const HostClient&) = delete;

    int fd() const { return socket; }
    bool connected() const { return socket >= 0; }
    void send(const std::string& bytes);
    /// Exactly n bytes, or fewer when the connection ends or kReplySeconds pass without data.
    std::string receive(size_t n);
    /// What arrives within seconds.
    std::string receiveFor(double seconds);
    /// A 16- or 32-bit big-endian value; -1 when it does not come.
    int u16();
    long u32();
    /// Sends 'C' and the framed text; the text of the framed reply, "<no reply>" when none comes.
    std::string command(const std::string& text);
    /// Reads a framed message: its text, "<no message>" when none comes.
    std::string message();
    /// True when the host has closed the connection (end of stream within kReplySeconds).
    bool closedByHost();

private:
    int socket = -1;
};

using wirebytes::framed;
using wirebytes::u16;
using wirebytes::u32;

}  // namespace simhosttest
