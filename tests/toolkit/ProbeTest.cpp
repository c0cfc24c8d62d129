/*
 * A check that cannot fail: it shows that the test program builds and runs.
 */
#include <gtest/gtest.h>
TEST(Probe, Runs) { EXPECT_TRUE(true); }
