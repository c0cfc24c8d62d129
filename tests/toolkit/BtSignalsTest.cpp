// Tests of the fatal-signal reporter, each in a child process that it ends.
#include "toolkit/BtSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/ChildProcess.h"

namespace {

// Calls the handler directly, without raising a signal. Whatever number it gets, the process ends
// by SIGABRT; a number without a description, like SIGTRAP, prints the heading alone.
TEST(BtSignalsTest, HandlerNamesTheSignalAndAborts) {
    struct Case {
        int signalNumber;
        const char* errors;
    };
    const Case cases[] = {
        {SIGSEGV, "signal caught: \nSegmentation Fault\n"},
        {SIGHUP, "signal caught: \nhangup\n"},
        {SIGTTOU, "signal caught: \nStopped\n"},
        {SIGTRAP, "signal caught: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signalNumber);
        // The returned string matters only if the handler comes back: the child would then end
        // normally and the check on exited would fail.
        const ChildOutcome outcome = ForkChild([&] {
            BtSignalHandler(c.signalNumber);
            return std::string("not reached");
        });
        EXPECT_FALSE(outcome.exited);
        EXPECT_EQ(outcome.code, SIGABRT);
        EXPECT_EQ(outcome.errors, c.errors);
    }
}

TEST(BtSignalsTest, InstalledHandlerReportsOnlyTheRequestedSignals) {
    const ChildOutcome all = ForkChild([] {
        BtInstallSignalHandlers(false);
        std::raise(SIGUSR1);
        return std::string("not reached");
    });
    EXPECT_EQ(all.code, SIGABRT);
    EXPECT_EQ(all.errors, "signal caught: \nUser Signal 1\n");

    // With true, SIGUSR1 keeps its default action. The child dies from that signal itself and
    // prints nothing, so the code is SIGUSR1 and not SIGABRT.
    const ChildOutcome fatalOnly = ForkChild([] {
        BtInstallSignalHandlers(true);
        std::raise(SIGUSR1);
        return std::string("not reached");
    });
    EXPECT_FALSE(fatalOnly.exited);
    EXPECT_EQ(fatalOnly.code, SIGUSR1);
    EXPECT_EQ(fatalOnly.errors, "");

    // Shows that the same setting does cover SIGFPE, so the silence above comes from the choice of
    // signals.
    const ChildOutcome fatal = ForkChild([] {
        BtInstallSignalHandlers(true);
        std::raise(SIGFPE);
        return std::string("not reached");
    });
    EXPECT_EQ(fatal.code, SIGABRT);
    EXPECT_EQ(fatal.errors, "signal caught: \nArithmetic Exception\n");
}

TEST(BtSignalsTest, HandlerForSigabrtReportsOnceAndEnds) {
    const ChildOutcome outcome = ForkChild([] {
        // The handler ends the process through SIGABRT, the very signal it is installed for here.
        // If it were still in place at that point it would be entered again, so one single report
        // is the thing to prove.
        BtInstallSignalHandlers(true);
        std::raise(SIGABRT);
        return std::string("not reached");
    });
    EXPECT_FALSE(outcome.exited);
    EXPECT_EQ(outcome.code, SIGABRT);
    // The cut to 200 characters keeps the failure output short should the report be repeated many
    // times; a second report would still show within it.
    EXPECT_EQ(outcome.errors.substr(0, 200), "signal caught: \nAbort\n");
}

}  // namespace
