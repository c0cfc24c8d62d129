// Tests of BtWallClock and BtSystemClock.
#include "toolkit/BtSystemClock.h"

#include <gtest/gtest.h>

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

TEST(BtSystemClockTest, SystemClockThroughTheInterfaceFollowsTheWallClock) {
    BtSystemClock systemClock;
    BtClockInterface& clock = systemClock;
    const BtWallTime first = clock.now();
    const BtWallTime wall = BtWallClock();
    const BtWallTime second = clock.now();
    const auto micros = [](const BtWallTime& t) { return t.seconds * 1000000 + t.microseconds; };
    EXPECT_LE(micros(first), micros(wall));
    EXPECT_LE(micros(wall), micros(second));
    EXPECT_LT(micros(second) - micros(first), 1000000);
}

} // namespace
