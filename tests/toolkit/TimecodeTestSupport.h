// TimecodeTestSupport: timecodes written part by part and compared part by part in the timecode tests.
#pragma once

#include <gtest/gtest.h>

#include "toolkit/BtTimecode.h"

/// The timecode of the parts; rate 0 unless given.
inline BtTimecode tc(int hour, int minute, int second, int frame, int rate = 0) {
    return BtTimecode{hour, minute, second, frame, rate};
}

/// Every part of actual equals that of expected, each told apart on failure.
inline void expectTimecode(const BtTimecode& expected, const BtTimecode& actual) {
    EXPECT_EQ(expected.hour, actual.hour);
    EXPECT_EQ(expected.minute, actual.minute);
    EXPECT_EQ(expected.second, actual.second);
    EXPECT_EQ(expected.frame, actual.frame);
    EXPECT_EQ(expected.rate, actual.rate);
}
