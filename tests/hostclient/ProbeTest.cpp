/*
 * A single test that passes as soon as the test program is built and runs.
 */
#include <gtest/gtest.h>
TEST(HostclientProbe, Runs) { EXPECT_TRUE(true); }
