// Tests of BtWallClock, BtMonotonicClock and BtSystemClock.
#include "toolkit/BtSystemClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

// The bounds come from the fine real-time clock: time() reads a coarse copy that can lag it by a
// clock tick, and so be a second behind just after a second begins.
TEST(BtSystemClockTest, WallClockIsTheTimeSinceTheEpoch) {
    timespec before;
    timespec after;
    clock_gettime(CLOCK_REALTIME, &before);
    const BtWallTime now = BtWallClock();
    clock_gettime(CLOCK_REALTIME, &after);
    EXPECT_GE(now.seconds, before.tv_sec);
    EXPECT_LE(now.seconds, after.tv_sec);
    EXPECT_GE(now.microseconds, 0);
    EXPECT_LE(now.microseconds, 999999);
}

TEST(BtSystemClockTest, SystemClockThroughTheInterfaceIsTheMonotonicClock) {
    BtSystemClock systemClock;
    BtClockInterface& clock = systemClock;
    const auto micros = [](const BtWallTime& t) { return t.seconds * 1000000 + t.microseconds; };
    const auto monotonic = [] {
        timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
    };
    const int64_t before = monotonic();
    const BtWallTime first = clock.now();
    const BtWallTime same = BtMonotonicClock();
    const int64_t after = monotonic();
    EXPECT_LE(before, micros(first));
    EXPECT_LE(micros(first), micros(same));
    EXPECT_LE(micros(same), after);
    EXPECT_GE(first.microseconds, 0);
    EXPECT_LE(first.microseconds, 999999);
}

} // namespace
