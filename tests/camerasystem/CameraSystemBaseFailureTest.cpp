// Tests of hosts that fail while the camera system streams: closing mid-frame, stalling, and restarting.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/camerasystem/CameraSystemTestSupport.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

/// Ticks until one leaves an error on status; false when none does within kWaitSeconds.
bool updateUntilError(RecordingCameraSystem& system, CameraSettingChangedHandlerInterface& changes,
                      BtExceptionHandler& status) {
    // The deadline is tested between ticks, so a slow tick can run past it.
    BtSystemClock clock;
    const double end = clock.now().seconds + kWaitSeconds;
    while (clock.now().seconds < end) {
        // In live-feature mode, waits briefly for a host to have data, so the loop does not spin
        // through empty ticks.
        if (!system.inScanMode())
            awaitAnyHost(system.liveFeatStream().hosts, 0.1);
        // Remembers the newest message before the tick. Only an error added after it counts, so
        // messages already on status do not end the loop.
        const BtExceptionHandler::Message* before = status.top();
        system.update(changes, status);
        if (status.errorAddedSince(before))
            return true;
    }
    return false;
}

}  // namespace

TEST(CameraSystemBaseFailureTest, AHostClosingMidFrameIsReportedAndAReconnectStreamsAgain) {
    // The two flags differ because the modes react differently to the same failure, so the
    // expected state is part of each case.
    struct Case {
        const char* label;
        bool scan;
        bool connectedAfterwards;
    };
    // A failed frame disconnects scan mode; a failed poll leaves the live-feature client connected.
    const Case cases[] = {
        {"scan mode", true, false},
        {"live-feature mode", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Five whole frames come before the broken sixth, so the failure hits a stream that was
        // working.
        SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--close-mid-frame", "6"});
        RecordingCameraSystem system;
        BtExceptionHandler status;
        ASSERT_TRUE(system.setScanMode(c.scan, status));
        ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
        system.selectCamera(1);
        RecordingChanges changes;
        ASSERT_TRUE(updateUntilError(system, changes, status)) << process.errors();
        // The host's own output confirms that the error came from the planned close and not from
        // something else.
        EXPECT_TRUE(process.awaitError("closing in the middle of frame 6")) << process.errors();
        EXPECT_EQ(c.connectedAfterwards, system.isConnected());
        // Scan mode has already disconnected itself and stopped the auto maskers; the live-feature
        // client has done neither.
        EXPECT_EQ(c.scan ? 1 : 0, system.count("stopAutoMaskers"));
        status.clear();

        // Needed for live-feature mode, which is still connected. In scan mode it is called on a
        // system that is already disconnected and must do no harm.
        system.disconnect();
        ASSERT_TRUE(system.startConnection(status, 1)) << errorsOf(status) << process.errors();
        system.selectCamera(1);
        // Only one of the counters grows in each mode, so their sum lets one condition serve both.
        const int frames = system.globFrames + system.liveFrames;
        ASSERT_TRUE(updateUntil(system, changes, status, [&] {
            return system.globFrames + system.liveFrames >= frames + 2;
        })) << errorsOf(status) << process.errors();
    }
}

TEST(CameraSystemBaseFailureTest, AStalledHostHoldsNoTickAndAReconnectStreamsAgain) {
    // The host sends two frames on each stream connection, then nothing while it stays connected.
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--stall", "2"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    RecordingChanges changes;
    constexpr int kTicks = 60;
    // Sixty ticks against a silent host must all return without a message; the assertion sits
    // inside the loop to stop at the first tick that leaves one.
    for (int tick = 0; tick < kTicks; ++tick) {
        system.update(changes, status);
        ASSERT_FALSE(status.hasMessages()) << errorsOf(status);
    }
    EXPECT_LE(system.globFrames, 2);
    // Silence is not a failure: the connection stays up until it is closed explicitly.
    EXPECT_TRUE(system.isConnected());

    system.disconnect();
    ASSERT_TRUE(system.startConnection(status, 1)) << errorsOf(status);
    // The count carries on over the reconnect, so only a frame from the new connection can exceed
    // this value.
    const int frames = system.globFrames;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames > frames; })) << errorsOf(status);
}

TEST(CameraSystemBaseFailureTest, ATickWithoutDataChangesNothingAndATickAfterADisconnectReadsNothing) {
    // The host sends a single frame and stalls. Waiting for that frame below uses it up, so the
    // later ticks find nothing to read.
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--stall", "1"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    RecordingChanges changes;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames == 1; })) << errorsOf(status);
    const BtTimecode timecode = system.lastTimecode();
    // Reads the counts anew on each call, so the same function gives both the reference and the
    // later values.
    const auto globCounts = [&] {
        std::vector<int> counts;
        for (int i = 1; i <= system.cameraCount(); ++i)
            counts.push_back(system.globCount(i));
        return counts;
    };
    const std::vector<int> counts = globCounts();
    // The first round ticks while connected to the stalled host; the disconnect at its end sets up
    // the second.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "stalled" : "disconnected");
        // Drops the calls made by the wait or by the previous round's disconnect, which would
        // otherwise be taken for calls of these ticks.
        system.forgetCalls();
        for (int tick = 0; tick < 5; ++tick)
            system.update(changes, status);
        // The message is evaluated only when the check fails, and then there is a first call to
        // show.
        EXPECT_TRUE(system.calls.empty()) << system.calls.front();
        EXPECT_FALSE(status.hasMessages()) << errorsOf(status) << process.errors();
        EXPECT_EQ(timecode.pack(), system.lastTimecode().pack());
        EXPECT_EQ(counts, globCounts());
        system.disconnect();
    }
}

TEST(CameraSystemBaseFailureTest, AfterTheHostsRestartTheCameraSystemConnectsAgain) {
    auto process = std::make_unique<SimHostProcess>(simhostProgram(), std::vector<std::string>{"--port", "0"});
    // Address and port are kept as text because they must outlive the first process: the restarted
    // host has to be found under the same address.
    const std::string text = hostText(*process, 1);
    const std::string port = std::to_string(process->port());
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, text, status)) << errorsOf(status);
    RecordingChanges changes;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames >= 2; })) << errorsOf(status);

    process->stop();
    // With the host gone, the ticks go on until one reports the loss, and in scan mode that also
    // disconnects.
    ASSERT_TRUE(updateUntilError(system, changes, status));
    EXPECT_FALSE(system.isConnected());
    status.clear();
    EXPECT_FALSE(system.startConnection(status, 1)) << "the hosts are gone";
    status.clear();

    // The new process is created before the old object is destroyed, so the port is free only
    // because stop was called earlier.
    process = std::make_unique<SimHostProcess>(simhostProgram(),
                                               std::vector<std::string>{"--port", port, "--cameras", "3"});
    ASSERT_EQ(std::stoi(port), process->port());
    ASSERT_TRUE(connectAndStart(system, text, status)) << errorsOf(status) << process->errors();
    // The address is unchanged, so the count of 3 shows that connecting again asks the host afresh
    // instead of keeping old records.
    EXPECT_EQ(3, system.cameraCount());
    system.setShowAllCameras(true);
    const int frames = system.globFrames;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames >= frames + 2; }))
        << errorsOf(status);
    ASSERT_EQ(3u, system.shownGlobs.size());
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(system.shownGlobs[size_t(i - 1)], system.globCount(i)) << "camera " << i;
}
