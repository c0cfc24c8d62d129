// Tests of the simulated host against the camera-server client of this system: the host set talks to it.
#include <gtest/gtest.h>

#include "hostclient/BhIPHost.h"
#include "toolkit/BtSystemClock.h"
#include "tests/support/SimHostProcess.h"
#include "tests/support/StatusText.h"

using namespace simhosttest;

namespace {

const char* const kProgram = SIMHOST_PROGRAM;

}  // namespace

TEST(SimHostClientTest, TheHostSetInitialisesAndReadsSettingsAndMasksOfTwoSimulatedHosts) {
    SimHostProcess process(kProgram, {"--port", "0", "--cameras", "2", "--thresholds", "80,90", "--circle",
                                      "2:100,50,8", "--port", "0", "--cameras", "3", "--setting", "gain=1,0,4"},
                           2);
    BhIPHost hosts;
    hosts.setHosts(hostText(process, 2).c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(hosts.initialise(handler)) << errorsOf(handler);
    EXPECT_EQ(5, hosts.totalCameraCount());
    EXPECT_EQ(80, hosts.cameraThreshold(1));
    EXPECT_EQ(90, hosts.cameraThreshold(2));
    EXPECT_EQ(100, hosts.cameraThreshold(5));
    EXPECT_EQ(7, hosts.hosts[1].capabilityFlags);

    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > settings = hosts.getCameraSettings(handler);
    ASSERT_FALSE(settings.isNull) << errorsOf(handler);
    ASSERT_EQ(2, settings.value.size);
    ASSERT_EQ(3u, settings.value[1].size());
    EXPECT_EQ(BtStr("cam5"), settings.value[1][2].name);
    ASSERT_EQ(1u, settings.value[1][0].numberSettings.size());
    EXPECT_EQ("gain", settings.value[1][0].numberSettings[0].name);

    BtDArray<BtDArray<BhCircularMask> > masks;
    ASSERT_TRUE(hosts.getCircularMasks(masks, handler)) << errorsOf(handler);
    ASSERT_EQ(5, masks.size);
    ASSERT_EQ(1, masks[1].size);
    EXPECT_EQ(8.0f, masks[1][0].radius);
    masks[4].append(BhCircularMask{1, 2, 3});
    masks[1].setSize(0);
    ASSERT_TRUE(hosts.setCircularMasks(masks));
    BtDArray<BtDArray<BhCircularMask> > again;
    ASSERT_TRUE(hosts.getCircularMasks(again, handler));
    EXPECT_EQ(0, again[1].size);
    ASSERT_EQ(1, again[4].size);
    EXPECT_EQ(3.0f, again[4][0].radius);

    float first = 0;
    float second = 0;
    EXPECT_TRUE(hosts.getAspect(first, second, &handler, 2));
    EXPECT_EQ(1.0f, first);
    EXPECT_EQ(1.0f, second);
}

TEST(SimHostClientTest, TheCameraFinderAndTheDefaultCamerasWorkAgainstASimulatedHost) {
    SimHostProcess process(kProgram, {"--port", "0", "--cameras", "3", "--search-seconds", "0.2"});
    BhIPHost hosts;
    hosts.setHosts(hostText(process, 1).c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(hosts.initialise(handler)) << errorsOf(handler);

    BhAvailableCameraFinder& finder = hosts.availableCameraFinder();
    BtSystemClock clock;
    finder.start();
    const double end = clock.now().seconds + 5.0;
    while (finder.isRunning() && clock.now().seconds < end)
        finder.step(clock);
    EXPECT_FALSE(finder.isRunning());
    EXPECT_TRUE(finder.errorMessage().isNull()) << finder.errorMessage().cStr();
    const BtDArray<BtStr> found = finder.cameraNames();
    ASSERT_EQ(3, found.size);
    EXPECT_EQ(BtStr("cam3"), found[2]);

    BtDArray<BtStr> chosen;
    chosen.append("cam3");
    chosen.append("cam1");
    ASSERT_TRUE(hosts.changeDefaultCameras(chosen, handler)) << errorsOf(handler);
    BhIPHost later;
    later.setHosts(hostText(process, 1).c_str(), 4000);
    ASSERT_TRUE(later.initialise(handler));
    EXPECT_EQ(2, later.totalCameraCount());
}

TEST(SimHostClientTest, WantedCamerasAreSentAndTheirThresholdsAskedFor) {
    SimHostProcess process(kProgram, {"--port", "0", "--cameras", "3", "--thresholds", "10,20,30"});
    BhIPHost hosts;
    hosts.setHosts(hostText(process, 1).c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(hosts.initialise(handler));
    BtDArray<BtNullable<BtDArray<BtStr> > > lists;
    BtDArray<BtStr> names;
    names.append("cam3");
    names.append("cam2");
    lists.append(names);
    ASSERT_TRUE(hosts.applyHostCameraLists(lists, handler));
    ASSERT_TRUE(hosts.connectSockets(handler)) << errorsOf(handler);
    ASSERT_TRUE(hosts.setupWantedCameras(handler)) << errorsOf(handler);
    EXPECT_EQ(2, hosts.totalCameraCount());
    EXPECT_EQ(30, hosts.cameraThreshold(1));
    EXPECT_EQ(20, hosts.cameraThreshold(2));
    hosts.closeSockets();
}

namespace {

// Bytes four seconds apart: each comes well within a receive's wait of ten seconds, yet four of
// them take twelve seconds from the first to the last.
const std::vector<std::string> kTrickled = {"--port", "0", "--cameras", "1", "--trickle", "4000"};

/// hosts holds the one host of process with one camera and the given capabilities, as
/// initialising would leave it (the trickled camera count would take too long to come).
void useOneCameraHost(BhIPHost& hosts, const SimHostProcess& process, int capabilities) {
    hosts.setHosts(hostText(process, 1).c_str(), 4000);
    hosts.hosts[0].numCameras = 1;
    hosts.hosts[0].capabilityFlags = capabilities;
}

}  // namespace

TEST(SimHostClientTest, AnAspectReplyTrickledPastItsWaitFailsTheQuery) {
    SimHostProcess process(kProgram, kTrickled);
    BhIPHost hosts;
    useOneCameraHost(hosts, process, BhIPHost::Host::kAnswersSettings);
    BtExceptionHandler handler;
    float first = 0;
    float second = 0;
    EXPECT_FALSE(hosts.getAspect(first, second, &handler, 10));
    EXPECT_EQ("Received nothing for aspect from " + hostText(process, 1) + "\n", errorsOf(handler));
}

TEST(SimHostClientTest, AThresholdsReplyTrickledPastItsWaitFailsTheHost) {
    SimHostProcess process(kProgram, kTrickled);
    BhIPHost hosts;
    useOneCameraHost(hosts, process, BhIPHost::Host::kAnswersSettings);
    hosts.hosts[0].thresholds.append(9);
    BtExceptionHandler handler;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(hosts.retrieveThresholds(handler));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("Unable to init host.\n", errorsOf(handler));
    ASSERT_EQ(1, hosts.hosts[0].thresholds.size);
    EXPECT_EQ(9, hosts.hosts[0].thresholds[0]);
}

TEST(SimHostClientTest, AMasksReplyTrickledPastItsWaitFailsTheRead) {
    SimHostProcess process(kProgram, kTrickled);
    BhIPHost hosts;
    useOneCameraHost(hosts, process, BhIPHost::Host::kSupportsCircularMasks);
    BtExceptionHandler handler;
    BtDArray<BtDArray<BhCircularMask> > masks;
    EXPECT_FALSE(hosts.getCircularMasks(masks, handler));
    ASSERT_TRUE(handler.top() != nullptr);
    EXPECT_EQ("Could not read the circular masks of host " + hostText(process, 1) + ".",
              std::string(handler.top()->text().cStr()));
}

TEST(SimHostClientTest, TheLegacySettingsReplyFailsWhenTheHostTricklesOrStaysSilent) {
    struct Case {
        const char* label;
        std::vector<std::string> options;
    } cases[] = {
        {"trickled", kTrickled},
        {"silent", {"--port", "0", "--cameras", "1", "--slow-replies", "600000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostProcess process(kProgram, c.options);
        BhIPHost hosts;
        useOneCameraHost(hosts, process, BhIPHost::Host::kAnswersSettings);
        BtExceptionHandler handler;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(hosts.getCameraSettings(handler).isNull);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ("Could not get settings from host " + hostText(process, 1) + "\n", errorsOf(handler));
    }
}
