// Tests of the watch over the hosts of a stream that finds the one silent for too long.
#include "camerasystem/StreamSilence.h"

#include <gtest/gtest.h>

#include "tests/support/Arrays.h"

// Checks when a watch with a limit of five seconds calls a host silent. Each case starts a fresh
// watch at 1000.5 seconds, may report one host as heard, and then asks for the silent host.
// Reaching the limit counts as silent, so 1005.5 is the first such time, and -1 means none. When
// several watched hosts are overdue, the lowest index is returned.
TEST(StreamSilenceTest, AWatchedHostIsSilentFromTheLimitOnSinceItWasLastHeard) {
    const BtWallTime start = {1000, 500000};
    struct Case {
        const char* label;
        int heardHost;
        BtWallTime heardAt;
        BtWallTime now;
        int silent;
    };
    // Hosts 0 and 2 are watched, host 1 is not.
    const Case cases[] = {
        {"just below the limit", -1, {0, 0}, {1005, 499999}, -1},
        {"at the limit the first watched host", -1, {0, 0}, {1005, 500000}, 0},
        {"host 0 heard later: host 2 is silent first", 0, {1004, 0}, {1005, 500000}, 2},
        {"host 2 heard later: host 0", 2, {1004, 0}, {1005, 500000}, 0},
        {"long after, the first watched host", 2, {1004, 0}, {1009, 0}, 0},
        {"a host index beyond the hosts is ignored", 3, {1010, 0}, {1005, 500000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StreamSilence silence(5);
        silence.restart(arrayOf({true, false, true}), start);
        // A negative index marks a case in which no host is heard after the restart.
        if (c.heardHost >= 0)
            silence.heard(c.heardHost, c.heardAt);
        EXPECT_EQ(c.silent, silence.silentHost(c.now));
    }
}

TEST(StreamSilenceTest, ARestartForgetsTheHostsWatchedBefore) {
    StreamSilence silence(5);
    EXPECT_EQ(-1, silence.silentHost({2000, 0})) << "nothing is watched before the first restart";
    silence.restart(arrayOf({true, true}), {1000, 0});
    silence.restart(arrayOf({false, true}), {1003, 0});
    // Time counts from the second restart: host 1 has waited four seconds here and exactly five at
    // 1008. Host 0 would be overdue since 1005 if the first restart still held.
    EXPECT_EQ(-1, silence.silentHost({1007, 0}));
    EXPECT_EQ(1, silence.silentHost({1008, 0}));
}
