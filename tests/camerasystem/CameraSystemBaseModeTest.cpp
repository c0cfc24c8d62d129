// Tests of switching the camera system between scan and live-feature mode, and of the camera selection each mode sends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/support/ScratchDir.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

// Camera 3 is the only camera of the second host, after left and right on the first; far is camera
// 4. Selecting it shows that a live-feature switch names the camera to its own host and tells the
// other two that they have none.
TEST(CameraSystemBaseModeTest, SwitchingModesRestartsTheStreamsAndSendsTheSelectionOnlyInLiveFeatureMode) {
    // The first and the third host speak the client-config protocol, the second does not.
    ScratchDir dir;
    const std::string log = dir / "hosts.log";
    SimHostProcess process(simhostProgram(),
                           {"--log", log, "--markers", "8", "--port", "0", "--cameras", "2", "--names", "left,right",
                            "--port", "0", "--cameras", "1", "--flags", "3", "--port", "0", "--cameras", "1",
                            "--names", "far"},
                           3);
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 3), status)) << errorsOf(status) << process.errors();
    // Asking for the mode that is already running succeeds without a restart, so the count of
    // starts stays at one.
    EXPECT_TRUE(system.setScanMode(true, status));
    EXPECT_EQ(1, system.count("startRealtime"));

    // In scan mode the selection stays in the camera system.
    system.selectCamera(3);
    EXPECT_EQ(0, system.count("sendSelectedCamera"));
    // The host log holds the camera by name. Entry 2 of the names, counted from 0, is camera 3.
    const std::string selected = "live camera " + std::string(system.cameraName(2).cStr());
    RecordingChanges changes;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames >= 3; })) << errorsOf(status);
    // Images are asked for while scan mode runs and must still be wanted after the switch, so the
    // setting has to be passed to the live-feature stream when it starts.
    system.setDisplayImages(true);

    // The second round shows that a switch back and forth leaves nothing behind. The hosts' log is
    // not emptied in between, so each line is expected once in round 0 and twice in round 1.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        system.forgetCalls();
        ASSERT_TRUE(system.setScanMode(false, status)) << errorsOf(status) << process.errors();
        EXPECT_FALSE(system.inScanMode());
        EXPECT_TRUE(system.isConnected());
        EXPECT_FALSE(system.realtimeStream().ipHost.allSocketsOpen());
        // The whole sequence is compared, so the order counts: auto-maskers stop first, names and
        // the image setting are applied before the stream starts, and the selection goes out last,
        // once there is a stream to send it on.
        EXPECT_EQ((std::vector<std::string>{"stopAutoMaskers", "applyHostCameraNames", "setLiveImage", "startLiveFeat",
                                            "setCircularMasks", "sendSelectedCamera"}),
                  system.calls);
        EXPECT_EQ(0, system.liveSegments);
        // Every switch sends the selection again: to its host, and none to the others.
        EXPECT_TRUE(awaitLogged(log, process.port(1), selected, round + 1)) << ReadFileText(log);
        EXPECT_TRUE(awaitLogged(log, process.port(0), "live camera none", round + 1)) << ReadFileText(log);
        EXPECT_TRUE(awaitLogged(log, process.port(2), "live camera none", round + 1)) << ReadFileText(log);
        // There is one entry per host, not per camera. The entry is null for a host that was not
        // asked, and keeping that null entry is what leaves the third host's names in third place.
        ASSERT_EQ(3, system.appliedNames.size);
        ASSERT_FALSE(system.appliedNames[0].isNull);
        ASSERT_EQ(2, system.appliedNames[0].value.size);
        EXPECT_EQ("left", std::string(system.appliedNames[0].value[0].cStr()));
        EXPECT_EQ("right", std::string(system.appliedNames[0].value[1].cStr()));
        EXPECT_TRUE(system.appliedNames[1].isNull) << "a host without the client-config protocol was asked for names";
        ASSERT_FALSE(system.appliedNames[2].isNull);
        ASSERT_EQ(1, system.appliedNames[2].value.size);
        EXPECT_EQ("far", std::string(system.appliedNames[2].value[0].cStr())) << "the third host's own cameras";
        // No update has run since the switch, so no camera may be shown as online or offline yet;
        // states from the earlier stream must not linger.
        for (int i = 0; i < system.cameraOnlineStates().size; ++i)
            EXPECT_TRUE(system.cameraOnlineStates()[i].isNull);

        // The selected camera's frames arrive, with images since they were asked for in scan mode.
        const int frames = system.liveFrames;
        ASSERT_TRUE(updateUntil(system, changes, status, [&] {
            return system.liveFrames > frames && system.liveImage;
        })) << errorsOf(status) << process.errors();

        system.forgetCalls();
        // A repeated request for live-feature mode must not make a single recorded call, or the
        // running stream would be disturbed.
        ASSERT_TRUE(system.setScanMode(false, status));
        EXPECT_TRUE(system.calls.empty());

        ASSERT_TRUE(system.setScanMode(true, status)) << errorsOf(status) << process.errors();
        EXPECT_FALSE(system.liveFeatStream().hosts.allSocketsOpen());
        EXPECT_TRUE(system.isConnected());
        EXPECT_EQ(1, system.count("startRealtime"));
        // Going back to scan mode restarts the glob stream but sends no selection; the camera
        // system itself picks out the globs of camera 3, as the last check of the round shows.
        EXPECT_EQ(0, system.count("sendSelectedCamera"));
        const int ticks = system.globFrames;
        ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames >= ticks + 3; }))
            << errorsOf(status);
        EXPECT_EQ(std::vector<int>{system.globCount(3)}, system.shownGlobs) << "the single view of camera 3";
    }
}

TEST(CameraSystemBaseModeTest, TheModeChosenWhileDisconnectedStartsWithTheNextConnection) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    system.disconnect();
    // The first connection started in live-feature mode, the mode of a system that was told
    // nothing else. Forgetting its calls is what makes the later count of zero live-feature starts
    // meaningful.
    system.forgetCalls();
    // Without a connection the mode is only remembered: the call succeeds, records no calls and
    // does not connect.
    ASSERT_TRUE(system.setScanMode(true, status));
    EXPECT_TRUE(system.inScanMode());
    EXPECT_TRUE(system.calls.empty());
    EXPECT_FALSE(system.isConnected());

    // A restart with fewer cameras: the current camera past the count becomes camera 1.
    system.selectCamera(5);
    ASSERT_TRUE(system.startConnection(status, 1)) << errorsOf(status);
    EXPECT_EQ(1, system.count("startRealtime"));
    EXPECT_EQ(0, system.count("startLiveFeat"));
    EXPECT_EQ(1, system.currentCameraNumber());
    EXPECT_TRUE(system.isConnected());
}
