// Tests of BtWallClock and BtSystemClock.
#include "toolkit/BtSystemClock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

TEST(BtSystemClockTest, WallClockIsTheTimeSinceTheEpoch) {
    const std::time_t before = std::time(nullptr);
    const BtWallTime now = BtWallClock();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now.seconds, before - 1);
    EXPECT_LE(now.seconds, after);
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
