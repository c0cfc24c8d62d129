// Tests of BtTiming: clock ticks, microsecond counts and elapsed-time prints.
#include "toolkit/BtTiming.h"

#include "toolkit/BtOS.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <iostream>
#include <sstream>

namespace {

// nanosleep writes the time still to sleep back into duration when a signal interrupts it, so the
// loop sleeps the rest instead of starting over.
void sleepMilliseconds(long milliseconds) {
    timespec duration{milliseconds / 1000, (milliseconds % 1000) * 1000000};
    while (nanosleep(&duration, &duration) != 0) {
    }
}

TEST(BtTimingTest, ElapsedSecondsIsTheUnsignedDifference) {
    const struct {
        const char* label;
        unsigned a;
        unsigned b;
        float seconds;
    } cases[] = {
        {"two and a half seconds", 1000000, 3500000, 2.5f},
        {"nothing", 42, 42, 0.0f},
        {"across the wrap of the count", UINT_MAX - 499999, 500000, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FLOAT_EQ(BtElapsedSeconds(c.a, c.b), c.seconds);
    }
}

TEST(BtTimingTest, PrintElapsedWritesNameTimeAndUnit) {
    std::ostringstream out;
    EXPECT_EQ(&BtPrintElapsed(out, "load", 1000000, 3500000), &out);
    EXPECT_EQ(out.str(), "load time: 2.5s\n");
}

// A null name sets the stream's bad bit, and whatever is written afterwards is lost until the
// caller clears it.
TEST(BtTimingTest, PrintElapsedWithoutANameSilencesTheStream) {
    std::ostringstream out;
    BtPrintElapsed(out, nullptr, 0, 1000000);
    EXPECT_TRUE(out.bad());
    out << "more";
    EXPECT_EQ(out.str(), "");
}

TEST(BtTimingTest, PrintElapsedToErrKeepsTheErrorStreamUsable) {
    testing::internal::CaptureStderr();
    BtPrintElapsedToErr("draw", 0, 250000);
    // Unlike the call that takes a stream, this one must leave cerr good after a null name; the
    // "after" written next proves that it still prints.
    BtPrintElapsedToErr(nullptr, 0, 250000);
    const bool good = std::cerr.good();
    std::cerr << "after";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "draw time: 0.25s\nafter");
    EXPECT_TRUE(good);
}

TEST(BtTimingTest, MicrosecondsSinceStartBeginsBelowOneSecondAndFollowsTheClock) {
    const int first = BtMicrosecondsSinceStart();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1000000);
    sleepMilliseconds(200);
    const int second = BtMicrosecondsSinceStart();
    // The sleep is 200000 microseconds; 1000 are allowed for rounding, and the wide upper bound
    // allows for a busy machine.
    EXPECT_GE(second - first, 199000);
    EXPECT_LT(second - first, 2000000);
}

TEST(BtTimingTest, CpuTicksCountElapsedRealTime) {
    const long ticksPerSecond = BtClockTicksPerSecond();
    const long before = BtCpuTicks();
    sleepMilliseconds(200);
    // At 100 ticks per second, the 200 ms sleep must count at least 18 ticks and fewer than 200.
    const long elapsed = BtCpuTicks() - before;
    // The process sleeps, so CPU time would not advance; real time does.
    EXPECT_GE(elapsed, ticksPerSecond / 5 - 2);
    EXPECT_LT(elapsed, 2 * ticksPerSecond);
}

} // namespace
