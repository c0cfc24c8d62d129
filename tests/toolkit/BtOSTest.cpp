// Tests of BtOS: temporary directory, clock ticks and sleeping in ticks, processors, error texts.
#include "toolkit/BtOS.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/time.h>

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock is not moved by changes to the system time, so differences are real elapsed
// time.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// An empty handler is needed: a signal set to be ignored would not interrupt a sleep, and the
// default action of SIGALRM would end the process.
void ignoreSignal(int) {}

TEST(BtOSTest, TempDirIsVarTmpWithoutTrailingSlash) { EXPECT_STREQ(BtTempDir(), "/var/tmp"); }

TEST(BtOSTest, SleepTicksSleepsAtLeastTheGivenTicks) {
    const long ticksPerSecond = BtClockTicksPerSecond();
    ASSERT_GT(ticksPerSecond, 0);
    const struct {
        const char* label;
        int ticks;
    } cases[] = {
        {"one tick", 1},
        {"a fifth of a second", static_cast<int>(ticksPerSecond / 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Clock::time_point start = Clock::now();
        BtSleepTicks(c.ticks);
        // One millisecond of tolerance: at 100 ticks per second, one tick must last at least 0.009
        // seconds and 20 ticks at least 0.199.
        EXPECT_GE(secondsSince(start), static_cast<double>(c.ticks) / ticksPerSecond - 0.001);
    }
}

TEST(BtOSTest, SleepOfManySecondsEndsEarlyAtASignalWithoutRetry) {
    struct sigaction action{};
    action.sa_handler = ignoreSignal;
    struct sigaction previous{};
    ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
    itimerval timer{};
    // Fires once after 0.1 seconds, since the repeat interval stays zero.
    timer.it_value.tv_usec = 100000;
    ASSERT_EQ(setitimer(ITIMER_REAL, &timer, nullptr), 0);

    const Clock::time_point start = Clock::now();
    // Three seconds and one tick, so the duration has both whole seconds and a remainder; at 100
    // ticks per second it is 301 ticks.
    BtSleepTicks(static_cast<int>(3 * BtClockTicksPerSecond() + 1));
    const double elapsed = secondsSince(start);
    // Puts the earlier handler back before the checks, so later tests do not inherit this one.
    sigaction(SIGALRM, &previous, nullptr);

    // Slept until the signal (a badly split duration would return at once), then stopped.
    EXPECT_GE(elapsed, 0.09);
    EXPECT_LT(elapsed, 2.0);
}

TEST(BtOSTest, SleepOfNoTicksReturnsAtOnce) {
    const Clock::time_point start = Clock::now();
    BtSleepTicks(0);
    BtSleepTicks(-5);
    EXPECT_LT(secondsSince(start), 1.0);
}

TEST(BtOSTest, ProcessorCountIsPositive) { EXPECT_GE(BtProcessorCount(), 1); }

TEST(BtOSTest, ErrorTextIsTheSystemMessageInACopy) {
    for (int errorNumber : {ENOENT, EBADF, 0, 99999}) {
        SCOPED_TRACE(errorNumber);
        // Copied at once, because strerror may reuse its storage on a later call.
        const std::string expected = strerror(errorNumber);
        char* text = BtErrorText(errorNumber);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text, expected);
        // The text belongs to the caller and is released with free, not delete.
        free(text);
    }
}

} // namespace
