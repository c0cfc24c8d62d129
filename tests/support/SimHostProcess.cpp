// SimHostProcess: the simulated acquisition host run as a child process, and a plain TCP client to talk to it.
#include "tests/support/SimHostProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program as a child process and talks to it over loopback TCP. SimHostProcess spawns it,
// learns its ports from its standard output and keeps its standard error in a temporary file that
// can be searched while the child runs. runProgram instead collects the streams and exit status of
// a program that ends by itself. HostClient connects to one port; its command and message calls
// build on u32 and receive, which share one socket time-out.
extern char** environ;

namespace simhosttest {

namespace {

// Uses the steady clock, so that a change of the system time cannot stretch or cut short a
// deadline computed from it.
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pointers refer into program and options, so both must outlive the spawn call. The null at
// the end marks the end of the argument list.
std::vector<char*> argumentsOf(const std::string& program, const std::vector<std::string>& options) {
    std::vector<char*> arguments;
    arguments.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& option : options)
        arguments.push_back(const_cast<char*>(option.c_str()));
    arguments.push_back(nullptr);
    return arguments;
}

/// Reads from fd until it ends or seconds pass.
std::string drain(int fd, double seconds) {
    std::string text;
    const double end = now() + seconds;
    for (;;) {
        const double left = end - now();
        pollfd entry{fd, POLLIN, 0};
        // The cast drops fractions of a millisecond; adding 1 lets a remainder of 0.4 ms wait in
        // poll instead of spinning with a time-out of 0.
        if (left <= 0 || poll(&entry, 1, static_cast<int>(left * 1000) + 1) <= 0)
            break;
        char piece[4096];
        const ssize_t got = read(fd, piece, sizeof piece);
        if (got <= 0)
            break;
        text.append(piece, static_cast<size_t>(got));
    }
    return text;
}

}  // namespace

SimHostProcess::SimHostProcess(const std::string& program, const std::vector<std::string>& options, int hosts) {
    char name[] = "/tmp/simhost-errors-XXXXXX";
    const int errorFd = mkstemp(name);
    // mkstemp has replaced the X characters in name by now, so this is the path of the real file.
    errorFile = name;
    int output[2];
    EXPECT_EQ(0, pipe(output));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorFd, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::vector<char*> arguments = argumentsOf(program, options);
    EXPECT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), environ));
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the read end would not report its end when
    // the child exits.
    close(output[1]);
    close(errorFd);

    std::string lines;
    const std::string listening = "listening on 127.0.0.1:";
    const double end = now() + kStartSeconds;
    while (static_cast<int>(ports.size()) < hosts && now() < end) {
        pollfd entry{output[0], POLLIN, 0};
        // The short wait brings the loop back to its deadline check even when the child stays
        // silent.
        if (poll(&entry, 1, 100) <= 0)
            continue;
        char piece[256];
        const ssize_t got = read(output[0], piece, sizeof piece);
        if (got <= 0)
            break;
        lines.append(piece, static_cast<size_t>(got));
        ports.clear();
        // Output can arrive split anywhere, so the ports are parsed afresh from all the text so
        // far, and only up to the last newline: a piece ending in ":50" whose next piece is
        // "123\n" must give 50123, not 50. Without a newline, rfind gives npos and npos + 1 is 0,
        // so nothing is parsed.
        const std::string complete = lines.substr(0, lines.rfind('\n') + 1);
        for (size_t at = complete.find(listening); at != std::string::npos; at = complete.find(listening, at + 1))
            ports.push_back(std::atoi(complete.c_str() + at + listening.size()));
    }
    close(output[0]);
    EXPECT_EQ(hosts, static_cast<int>(ports.size())) << "standard output: " << lines << "\nerrors: " << errors();
}

SimHostProcess::~SimHostProcess() {
    stop();
    unlink(errorFile.c_str());
}

int SimHostProcess::port(int n) const { return n < static_cast<int>(ports.size()) ? ports[static_cast<size_t>(n)] : 0; }

std::string hostText(const SimHostProcess& process, int count, int first) {
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += (text.empty() ? "" : ",") + std::string("127.0.0.1:") + std::to_string(process.port(i));
    return text;
}

std::string SimHostProcess::errors() const { return readAll(errorFile); }

// Reads the whole file again each round, so text that the child writes in several pieces is still
// found.
bool SimHostProcess::awaitError(const std::string& text, double seconds) const {
    const double end = now() + seconds;
    while (errors().find(text) == std::string::npos) {
        if (now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Sends SIGTERM, polls for the exit until the deadline, then kills and reaps the child. pid is -1
// afterwards, so a later call, such as the destructor's, returns at once and cannot signal a
// process that has since received the same number. A child ended by a signal also gives -1.
int SimHostProcess::stop(double seconds) {
    if (pid <= 0)
        return -1;
    kill(pid, SIGTERM);
    int status = 0;
    const double end = now() + seconds;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            pid = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& options) {
    ProgramRun run;
    int output[2];
    int errors[2];
    EXPECT_EQ(0, pipe(output));
    EXPECT_EQ(0, pipe(errors));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, errors[0]);
    std::vector<char*> arguments = argumentsOf(program, options);
    pid_t pid = -1;
    EXPECT_EQ(0, posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments.data(), environ));
    posix_spawn_file_actions_destroy(&actions);
    // Leaves the write ends to the child, so that drain sees each pipe end when the child exits
    // instead of waiting out its time.
    close(output[1]);
    close(errors[1]);
    run.output = drain(output[0], 10.0);
    run.errors = drain(errors[0], 1.0);
    close(output[0]);
    close(errors[0]);
    int status = 0;
    // A program ended by a signal has no exit code, so status keeps its initial -1.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

HostClient::HostClient(int port) {
    socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(socket);
        socket = -1;
        ADD_FAILURE() << "cannot connect to port " << port;
        return;
    }
    // The limit applies to each recv, not to a whole message, so a reply that trickles in may take
    // longer in total.
    timeval timeout{kReplySeconds, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // Turns off Nagle's algorithm, so that a small command goes out at once instead of waiting for
    // earlier data to be acknowledged.
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

HostClient::~HostClient() {
    if (socket >= 0)
        close(socket);
}

void HostClient::send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // With MSG_NOSIGNAL, sending on a connection the host has closed returns an error;
        // otherwise SIGPIPE could end the test process.
        const ssize_t count = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return;
        sent += static_cast<size_t>(count);
    }
}

std::string HostClient::receive(size_t n) {
    std::string bytes;
    while (bytes.size() < n) {
        char piece[65536];
        // Asks for no more than is still missing, so that the bytes of a following message stay in
        // the socket for the next call.
        const size_t want = std::min(sizeof piece, n - bytes.size());
        const ssize_t got = recv(socket, piece, want, 0);
        if (got <= 0)
            break;
        bytes.append(piece, static_cast<size_t>(got));
    }
    return bytes;
}

std::string HostClient::receiveFor(double seconds) { return drain(socket, seconds); }

int HostClient::u16() {
    const std::string bytes = receive(2);
    if (bytes.size() < 2)
        return -1;
    return static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
}

long HostClient::u32() {
    const std::string bytes = receive(4);
    if (bytes.size() < 4)
        return -1;
    long value = 0;
    // The most significant byte comes first: 00 00 01 02 gives 1 * 256 + 2 = 258. The cast keeps
    // bytes from 0x80 up from being sign-extended.
    for (char byte : bytes)
        value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

std::string HostClient::command(const std::string& text) {
    send("C" + framed(text));
    return message();
}

std::string HostClient::message() {
    const long length = u32();
    // A length above 16 MiB counts as no message, so that misread bytes do not make receive wait
    // for data that will not come.
    if (length < 0 || length > (1 << 24))
        return "<no message>";
    return receive(static_cast<size_t>(length));
}

// Discards pending data until the stream ends, so that bytes sent before the close do not hide it.
// A reset counts as closed too; a time-out sets another errno and gives false.
bool HostClient::closedByHost() {
    char byte;
    for (;;) {
        const ssize_t got = recv(socket, &byte, 1, 0);
        if (got == 0)
            return true;
        if (got < 0)
            return errno == ECONNRESET;
    }
}

}  // namespace simhosttest
