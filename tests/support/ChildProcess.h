// ChildProcess: test code run in child processes, for process-wide state and without root's rights.
#pragma once

#include <functional>
#include <string>
#include <vector>

/// How a child process ended and what it wrote.
struct ChildOutcome {
    /// True when the child exited (rather than being killed by a signal or the time limit).
    bool exited = false;
    /// The exit status when exited; the terminating signal otherwise.
    int code = -1;
    /// True when the time limit ran out and the child was killed.
    bool timedOut = false;
    /// ForkChild: the body's result; RunTestFresh: standard output and standard error together.
    std::string output;
    /// ForkChild: what the child wrote to standard error.
    std::string errors;
};

/// Forks; the child runs body, hands its result back and exits with status 0 (or with whatever
/// status the body itself exits with). The parent waits at most timeoutSeconds, then kills it.
ChildOutcome ForkChild(const std::function<std::string()>& body, int timeoutSeconds = 20);

/// ForkChild with the body run as the unprivileged user nobody when the tests run as root, so
/// that file modes apply. *dropped tells whether that was possible (false: the caller skips).
ChildOutcome ForkUnprivileged(const std::function<std::string()>& body, bool* dropped, int timeoutSeconds = 20);

/// Starts this test program again, running only the named test, with exactly the given
/// "NAME=value" environment plus the sanitizer options of this process and the marker that
/// InFreshProcess tests. Waits at most timeoutSeconds.
ChildOutcome RunTestFresh(const std::string& testName, const std::vector<std::string>& environment,
                          int timeoutSeconds = 60);

/// True in a process started by RunTestFresh.
bool InFreshProcess();

/// True when a RunTestFresh outcome shows that its test ran and passed.
bool FreshTestPassed(const ChildOutcome& outcome, const std::string& testName);

/// Registers body as the test suite.name, but only in a process started by RunTestFresh: such a
/// scenario never runs, or shows, in an ordinary run. Used through FRESH_TEST.
bool RegisterFreshTest(const char* suite, const char* name, const char* file, int line, void (*body)());

/// Defines a test that exists only in a fresh process (see RunTestFresh); its body uses the
/// usual assertions.
#define FRESH_TEST(suite, name)                                                                          \
    static void suite##_##name##_FreshBody();                                                            \
    [[maybe_unused]] static const bool suite##_##name##_FreshRegistered =                                \
        RegisterFreshTest(#suite, #name, __FILE__, __LINE__, &suite##_##name##_FreshBody);               \
    static void suite##_##name##_FreshBody()
