// ChildProcess: test code run in child processes, for process-wide state and without root's rights.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "toolkit/BtDescriptorIO.h"

namespace {

// Runs test code in a child process and gathers its output and end state in a ChildOutcome.
// ForkChild and ForkUnprivileged go through forkRunning, which calls the body in a forked copy of
// this process; RunTestFresh executes the same binary again instead, so statics start anew. Both
// routes end in collect, which drains the pipes before it waits for the child, since a child
// blocked on a full pipe could not exit. The marker variable that RunTestFresh sets is what makes
// RegisterFreshTest add its tests in the new process.
const char kFreshMarker[] = "RIGVISTA_FRESH_TEST_PROCESS";
constexpr uid_t kNobody = 65534;

double nowSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Reads both pipes to their ends, then reaps the child; kills it when the deadline passes first.
ChildOutcome collect(pid_t pid, int firstFd, std::string* first, int secondFd, std::string* second,
                     int timeoutSeconds) {
    ChildOutcome outcome;
    const double deadline = nowSeconds() + timeoutSeconds;
    // poll skips negative descriptors, so -1 stands both for an absent second pipe and for one
    // already closed.
    pollfd fds[2] = {{firstFd, POLLIN, 0}, {secondFd, POLLIN, 0}};
    std::string* sinks[2] = {first, second};
    int openCount = secondFd >= 0 ? 2 : 1;
    while (openCount > 0) {
        const double left = deadline - nowSeconds();
        if (left <= 0) {
            outcome.timedOut = true;
            break;
        }
        // Rounded up so that a short remainder still sleeps: 0.0004 s gives 0 + 1 = 1 ms, where a
        // timeout of 0 would make the loop spin.
        const int ready = poll(fds, secondFd >= 0 ? 2 : 1, static_cast<int>(left * 1000) + 1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --openCount;
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    if (outcome.timedOut) {
        kill(pid, SIGKILL);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A timeout overrides a normal exit: exited stays false even if the child finished just before
    // the signal, and code then holds its exit status.
    outcome.exited = !outcome.timedOut && WIFEXITED(status);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
    return outcome;
}

ChildOutcome forkRunning(const std::function<std::string()>& body, bool unprivileged, bool* dropped,
                         int timeoutSeconds) {
    int result[2];
    int errors[2];
    if (pipe(result) != 0 || pipe(errors) != 0) {
        return ChildOutcome();
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(result[0]);
        close(errors[0]);
        dup2(errors[1], STDERR_FILENO);
        if (unprivileged && geteuid() == 0) {
            // The order matters: setgroups and setgid need root's rights, which setuid gives up.
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) {
                const std::string refusal = "cannot drop privileges";
                BtWriteAll(result[1], refusal.data(), refusal.size());
                _exit(99);
            }
        }
        const std::string text = body();
        BtWriteAll(result[1], text.data(), text.size());
        // _exit skips the exit handlers and the unflushed stdio buffers copied from the parent,
        // which would otherwise run or be written a second time.
        _exit(0);
    }
    // The parent's write ends must be closed before collect reads: while one is open, read reports
    // no end of file and the wait would last until the deadline.
    close(result[1]);
    close(errors[1]);
    ChildOutcome outcome;
    std::string output;
    std::string errorText;
    outcome = collect(pid, result[0], &output, errors[0], &errorText, timeoutSeconds);
    outcome.output = output;
    outcome.errors = errorText;
    // Status 99 could also come from the body, so the refusal text has to match too.
    if (dropped != nullptr) {
        *dropped = !(outcome.exited && outcome.code == 99 && output == "cannot drop privileges");
    }
    return outcome;
}

// A registered fresh-process scenario.
class FreshTest : public testing::Test {
public:
    explicit FreshTest(void (*body)()) : body(body) {}
    void TestBody() override { body(); }

private:
    void (*body)();
};

std::string selfPath() {
    char buffer[4096];
    // readlink adds no terminating NUL, so the returned length bounds the string; a failure gives
    // an empty path.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

ChildOutcome ForkChild(const std::function<std::string()>& body, int timeoutSeconds) {
    return forkRunning(body, false, nullptr, timeoutSeconds);
}

ChildOutcome ForkUnprivileged(const std::function<std::string()>& body, bool* dropped, int timeoutSeconds) {
    return forkRunning(body, true, dropped, timeoutSeconds);
}

ChildOutcome RunTestFresh(const std::string& testName, const std::vector<std::string>& environment,
                          int timeoutSeconds) {
    const std::string program = selfPath();
    const std::string filter = "--gtest_filter=" + testName;
    std::vector<std::string> variables = environment;
    variables.push_back(std::string(kFreshMarker) + "=1");
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) {
            variables.push_back(std::string(name) + "=" + value);
        }
    }
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    // These pointers lead into the strings of variables, which must be complete by now: a later
    // push_back could move them.
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(&variable[0]);
    }
    envp.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) {
        return ChildOutcome();
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails; the nonzero status makes FreshTestPassed return false.
        _exit(127);
    }
    close(out[1]);
    std::string output;
    ChildOutcome outcome = collect(pid, out[0], &output, -1, nullptr, timeoutSeconds);
    outcome.output = output;
    return outcome;
}

bool InFreshProcess() { return std::getenv(kFreshMarker) != nullptr; }

// Status 0 is not enough: googletest can also exit with 0 when the filter matches no test or the
// test is skipped, so the OK line is required.
bool FreshTestPassed(const ChildOutcome& outcome, const std::string& testName) {
    return outcome.exited && outcome.code == 0 && outcome.output.find("[       OK ] " + testName) != std::string::npos;
}

bool RegisterFreshTest(const char* suite, const char* name, const char* file, int line, void (*body)()) {
    if (!InFreshProcess()) {
        return false;
    }
    testing::RegisterTest(suite, name, nullptr, nullptr, file, line,
                          [body]() -> testing::Test* { return new FreshTest(body); });
    return true;
}
