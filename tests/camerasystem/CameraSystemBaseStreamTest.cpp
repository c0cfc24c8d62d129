// Tests of how much of the hosts' streams one update tick takes, and of hosts that fall silent.
#include <string>

#include <gtest/gtest.h>

#include "tests/camerasystem/CameraSystemTestSupport.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

TEST(CameraSystemBaseStreamTest, ATickReadsAtMostTheFrameLimitAndLeavesTheRestForTheNextTick) {
    // Every frame time the host sends 50 frames back to back, more than a tick takes.
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--flood", "50"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    BhIPHost& hosts = system.realtimeClient.ipHost;
    awaitAnyHost(hosts, kWaitSeconds);
    ASSERT_TRUE(hosts.allHostsHaveInput());
    // The client counts the frames it reads up to its timed frames, more than two ticks take.
    static_assert(2 * CameraSystemBase::kMaxFramesPerTick < BhAbstractDovraRealtimeClient::kTimedFrames, "");

    RecordingChanges changes;
    system.update(changes, status);
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    EXPECT_EQ(CameraSystemBase::kMaxFramesPerTick, system.realtimeClient.receiptGapFrames);
    EXPECT_EQ(1, system.globFrames) << "only the newest frame is shown";
    EXPECT_TRUE(hosts.allHostsHaveInput()) << "the rest waits for the next tick";

    system.update(changes, status);
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    EXPECT_EQ(2 * CameraSystemBase::kMaxFramesPerTick, system.realtimeClient.receiptGapFrames);
    EXPECT_EQ(2, system.globFrames);
}
