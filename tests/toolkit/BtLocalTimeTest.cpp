// Tests of BtLocalTimeNow.
#include "toolkit/BtLocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Brackets the call between two clock readings: the filled fields, turned back into seconds by
// mktime, must lie between them, ends included.
TEST(BtLocalTimeTest, FillsTheLocalTimeNow) {
    const std::time_t before = std::time(nullptr);
    std::tm local{};
    ASSERT_TRUE(BtLocalTimeNow(local));
    const std::time_t after = std::time(nullptr);
    const std::time_t back = std::mktime(&local);
    EXPECT_GE(back, before);
    EXPECT_LE(back, after);
    EXPECT_GE(local.tm_year, 120);
}

} // namespace
