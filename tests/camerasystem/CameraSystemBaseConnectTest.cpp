// Tests of connecting the camera system to simulated hosts and streaming in scan and live-feature mode.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SocketTestSupport.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

// Counts the cameras no host has reported on yet. A null entry means unknown, which is different
// from a reported offline state, where isNull is false and value is false.
int nullEntries(const BhDovraProtocol::OnlineStates& states) {
    int count = 0;
    for (int i = 0; i < states.size; ++i)
        count += states[i].isNull ? 1 : 0;
    return count;
}

// The size check keeps an empty array from passing: with no entries there are also no null ones,
// and a wait on this would end at once.
bool allReported(const BhDovraProtocol::OnlineStates& states) { return states.size > 0 && nullEntries(states) == 0; }

}  // namespace

// Runs the whole scan-mode cycle per case: connect, start, all-cameras view, single view,
// disconnect. The checks between the steps pin down which data is there after the start and which
// needs a tick.
TEST(CameraSystemBaseConnectTest, ScanModeStreamsTheGlobFramesAndReportsOfOneHostAndOfThree) {
    // One entry per host, holding that host's camera count, so the vector's size is the number of
    // hosts.
    struct Case {
        const char* label;
        std::vector<int> cameras;
    };
    // The first host needs at least two cameras, because its first and its last are given opposite
    // roles below: one is online with a region, the other offline with a circle.
    const Case cases[] = {
        {"one host", {3}},
        {"three hosts", {2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int hostCount = static_cast<int>(c.cameras.size());
        int total = 0;
        // The first host's first camera has a region, a rectangular mask and a threshold of its
        // own, its last camera a circular mask and no light at all.
        std::vector<std::string> options = {"--markers", "6"};
        // Each --port begins the options of another host, so the extra options for h == 0 must
        // follow directly after the first host's own. Port 0 lets the system choose a free port,
        // which is why the address text is taken from the running process later.
        for (int h = 0; h < hostCount; ++h) {
            const std::string last = std::to_string(c.cameras[size_t(h)]);
            options.insert(options.end(), {"--port", "0", "--cameras", last});
            if (h == 0)
                options.insert(options.end(), {"--region", "1:100,300,50,250", "--rect", "1:110,60,130,80",
                                               "--thresholds", "90", "--circle", last + ":10,20,5", "--offline", last});
            // Sums the cameras over the hosts: {2, 1, 3} gives 6, the number of records, masks and
            // states expected everywhere below.
            total += c.cameras[size_t(h)];
        }
        SimHostProcess process(simhostProgram(), options, hostCount);
        RecordingCameraSystem system;
        BtExceptionHandler status;
        // The mode is chosen before the connect, so that startConnection opens the realtime stream
        // rather than the live-feature one.
        ASSERT_TRUE(system.setScanMode(true, status));
        EXPECT_TRUE(system.calls.empty()) << "a mode change while not connected touched the display";

        const std::string text = hostText(process, hostCount);
        ASSERT_TRUE(system.connect(text.c_str(), status)) << errorsOf(status);
        EXPECT_EQ(total, system.cameraCount());
        EXPECT_EQ(text, hostSetText(system.hostSet()));
        // connect settles the host set and the camera count but does not count as connected; that
        // takes startConnection as well.
        EXPECT_FALSE(system.isConnected());
        ASSERT_TRUE(system.startConnection(status, 1)) << errorsOf(status) << process.errors();
        // A true result alone is not enough here, as a start also succeeds with warnings when
        // masks could not be read.
        EXPECT_FALSE(status.hasMessages()) << "a host's masks were not read: " << errorsOf(status);
        EXPECT_TRUE(system.isConnected());
        EXPECT_EQ(1, system.count("startRealtime"));
        EXPECT_EQ(1.0f, system.aspectX);
        EXPECT_EQ(1.0f, system.aspectY);
        EXPECT_EQ(total, system.drawInfos);
        // The 90 passed to the first host has already arrived without a tick. Thresholds and glob
        // counts take camera numbers from 1, while cameraName and the arrays take indexes from 0.
        EXPECT_EQ(90, system.cameraThreshold(1));

        // One record per camera, the hosts' in host order.
        for (int i = 0; i < total; ++i)
            EXPECT_EQ("cam" + std::to_string(i + 1), system.cameraName(i).cStr());
        // The index just past the last record yields a null name, which is how a caller can find
        // the end of the records.
        EXPECT_TRUE(system.cameraName(total).isNull());

        // The last camera of the first host, as a number from 1. The first host's cameras come
        // first, so its count is also the overall number: 3 in the first case, 2 in the second.
        // Array accesses subtract 1.
        const int circled = c.cameras[0];
        ASSERT_EQ(total, system.cameraCircularMasks().size);
        for (int i = 0; i < total; ++i)
            EXPECT_EQ(i + 1 == circled ? 1 : 0, system.cameraCircularMasks()[i].size) << "camera " << i + 1;
        ASSERT_EQ(total, system.reportedRectangularMasks().size);
        ASSERT_EQ(total, system.cameraOnlineStates().size);
        // Circular masks are read during the start, but rectangular masks and online states come
        // with the stream. Until the first tick their arrays have full size and hold only null
        // entries.
        for (int i = 0; i < total; ++i) {
            EXPECT_TRUE(system.reportedRectangularMasks()[i].isNull);
            EXPECT_TRUE(system.cameraOnlineStates()[i].isNull);
            EXPECT_EQ(0, system.globCount(i + 1));
        }

        // Switching the view hands the display the known circles and regions at once, with no tick
        // in between.
        system.setShowAllCameras(true);
        EXPECT_TRUE(system.displayedCamera.isNull);
        ASSERT_EQ(total, system.allCircles.size);
        EXPECT_EQ(1, system.allCircles[circled - 1].size);
        EXPECT_TRUE(system.circlesScan);
        ASSERT_EQ(total, system.allRegions.size);
        EXPECT_EQ(BtGlobImageRegion(100, 300, 50, 250), system.allRegions[0]);

        RecordingChanges changes;
        int frameTicks = 0;
        // The frame count, the online states and the rectangular mask need not become complete on
        // the same tick, so the wait asks for all of them together before anything is compared.
        ASSERT_TRUE(updateUntil(system, changes, status, [&] {
            frameTicks = system.globFrames;
            return frameTicks >= 10 && allReported(system.cameraOnlineStates()) &&
                   !system.reportedRectangularMasks()[0].isNull;
        })) << errorsOf(status) << process.errors();
        // The all-cameras view gets one glob list and one region per camera, including the camera
        // that sees nothing.
        EXPECT_EQ(static_cast<size_t>(total), system.shownGlobs.size());
        EXPECT_EQ(static_cast<size_t>(total), system.globRegions.size());
        for (int i = 0; i < total; ++i)
            EXPECT_EQ(system.shownGlobs[size_t(i)], system.globCount(i + 1)) << "camera " << i + 1;
        // The camera without light is still part of the stream: it has no globs and a reported
        // online state of false, not a null one.
        EXPECT_EQ(0, system.globCount(circled));
        EXPECT_FALSE(system.cameraOnlineStates()[circled - 1].value);
        EXPECT_TRUE(system.cameraOnlineStates()[0].value);
        ASSERT_EQ(1, system.reportedRectangularMasks()[0].value.size);
        // The option 1:110,60,130,80 is camera 1 with x1, y1, x2, y2, so x1 is 110 and y2 is 80;
        // x2, 130, is checked in the single view.
        EXPECT_EQ(110.0f, system.reportedRectangularMasks()[0].value[0].x1);
        EXPECT_EQ(80.0f, system.reportedRectangularMasks()[0].value[0].y2);
        EXPECT_EQ(total, system.allRectangles.size);
        // An offline camera is not a disabled one: even the circled camera has false here.
        EXPECT_EQ(std::vector<bool>(size_t(total), false), system.frameDisabledStates);
        EXPECT_GE(system.lastTimecode().hour, 0);
        EXPECT_EQ(0, system.lastTimecode().rate);
        EXPECT_EQ(total, system.autoMaskCameras);
        // Streaming unchanged settings must not be announced as changes, neither for the settings
        // nor for the thresholds.
        EXPECT_TRUE(changes.settings.empty());
        EXPECT_TRUE(changes.thresholds.empty());

        // The single view of camera 1: its region, its glob list and, after the next tick, its
        // rectangular mask.
        system.setShowAllCameras(false);
        EXPECT_TRUE(system.selectCamera(1));
        EXPECT_EQ(1, system.displayCamera);
        // The region is already known and is shown on selection. Camera 1 has no circle, so the
        // circles of the previous view must be gone too.
        EXPECT_EQ(BtGlobImageRegion(100, 300, 50, 250), system.currentRegion);
        EXPECT_EQ(0, system.circles.size);
        // In scan mode the selection only changes the view; the hosts stream all their cameras and
        // are not told.
        EXPECT_EQ(0, system.count("sendSelectedCamera"));
        // Remembering the count makes the wait end on a frame drawn after the selection, not on
        // one left over from the all-cameras view.
        const int before = system.globFrames;
        ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames > before; }))
            << errorsOf(status);
        // The single view draws one list only, that of camera 1, so the recorded sizes have one
        // element.
        EXPECT_EQ(std::vector<int>{system.globCount(1)}, system.shownGlobs);
        ASSERT_EQ(1, system.rectangles.size);
        EXPECT_EQ(130.0f, system.rectangles[0].x2);
        EXPECT_FALSE(system.frameDisabled);
        // No tick is needed for circles: the mask 10,20,5 read at the start is shown directly,
        // with 5 as its radius.
        system.selectCamera(circled);
        EXPECT_EQ(1, system.circles.size);
        EXPECT_EQ(5.0f, system.circles[0].radius);

        // Taken before the disconnect, as the counts are compared with the state that remains
        // after it.
        std::vector<int> counts;
        for (int i = 1; i <= total; ++i)
            counts.push_back(system.globCount(i));
        system.disconnect();
        EXPECT_FALSE(system.isConnected());
        EXPECT_EQ(1, system.count("stopAutoMaskers"));
        // A descriptor of -1 marks a closed socket; each host's must be reset, not just the first
        // one's.
        for (int h = 0; h < hostCount; ++h)
            EXPECT_EQ(-1, system.realtimeStream().ipHost.hosts[h].fd);
        for (int i = 1; i <= total; ++i)
            EXPECT_EQ(counts[size_t(i - 1)], system.globCount(i)) << "the per-camera state stays after a disconnect";
    }
}

// Follows one selection through live-feature mode: the host log shows what was sent, the recorded
// display calls show what came back, and a reconnect shows that the selection is sent afresh.
TEST(CameraSystemBaseConnectTest, LiveFeatureModeStreamsTheSelectedCameraWithImagesOnRequest) {
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    ScratchDir dir;
    const std::string log = dir / "hosts.log";
    // One camera on the first host and two on the second give the overall numbers 1, then 2 and 3.
    SimHostProcess process(simhostProgram(),
                           {"--log", log, "--markers", "8", "--image",
                            std::to_string(kWidth) + "x" + std::to_string(kHeight), "--port", "0", "--cameras", "1",
                            "--port", "0", "--cameras", "2"},
                           2);
    RecordingCameraSystem system;
    BtExceptionHandler status;
    // Live-feature mode is what a new camera system starts in; this test never sets a mode.
    ASSERT_FALSE(system.inScanMode());
    ASSERT_TRUE(connectAndStart(system, hostText(process, 2), status)) << errorsOf(status) << process.errors();
    EXPECT_EQ(1, system.count("startLiveFeat"));
    EXPECT_EQ(0, system.count("startRealtime"));
    EXPECT_TRUE(system.isConnected());
    // An hour of -1 stands for no timecode received yet. Once frames arrive the hour is 0 or more.
    EXPECT_EQ(-1, system.lastTimecode().hour);
    EXPECT_FALSE(system.circlesScan);

    // Camera 3 is the second camera of the second host.
    system.selectCamera(3);
    // The host logs the camera by name, and camera 3 is record index 2.
    const std::string selected = "live camera " + std::string(system.cameraName(2).cStr());
    // The selection travels over a socket, so the log is polled rather than read once. The host
    // that does not own the camera is told none, which leaves a single host streaming.
    EXPECT_TRUE(awaitLogged(log, process.port(1), selected)) << ReadFileText(log);
    EXPECT_TRUE(awaitLogged(log, process.port(0), "live camera none")) << ReadFileText(log);
    RecordingChanges changes;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] {
        return system.liveFrames > 0 && system.liveSegments > 0 && allReported(system.cameraOnlineStates()) &&
               system.globCount(3) > 0 && !system.reportedRectangularMasks()[2].isNull;
    })) << errorsOf(status) << process.errors();
    // Frames and segments arrive without an image until one is asked for, so the recorded width is
    // still 0.
    EXPECT_FALSE(system.liveImage);
    EXPECT_EQ(0, system.liveWidth);
    EXPECT_GE(system.lastTimecode().hour, 0);
    EXPECT_EQ(0, system.lastTimecode().rate);
    EXPECT_FALSE(system.frameDisabled);

    system.setDisplayImages(true);
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.liveImage; })) << errorsOf(status);
    EXPECT_EQ(kWidth, system.liveWidth);
    EXPECT_EQ(kHeight, system.liveHeight);
    system.setDisplayImages(false);
    // A frame already on its way may still carry an image after the request is withdrawn, hence a
    // wait instead of a check on the very next tick.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.liveFrames > 0 && !system.liveImage; }))
        << errorsOf(status);

    // Selecting the selected camera again sends nothing; the hosts keep streaming it. The
    // threshold sent after it on the same connection shows the host has read what came before.
    system.selectCamera(3);
    system.setCameraThreshold(3, 77);
    ASSERT_TRUE(awaitLogged(log, process.port(1), "threshold " + std::string(system.cameraName(2).cStr()) + " 77"))
        << ReadFileText(log);
    // The threshold line is in the log by now, so a second selection line would be there as well;
    // a count of 1 proves none was sent.
    EXPECT_EQ(1, loggedCount(log, process.port(1), selected)) << ReadFileText(log);
    const int frames = system.liveFrames;
    // Takes at least four more frames, so that a few already buffered before the repeated
    // selection are less likely to satisfy the wait.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.liveFrames > frames + 3; }))
        << errorsOf(status);

    system.clearLiveImage();
    EXPECT_EQ(0, system.liveSegments);
    // The segment list ends at an entry with this column. Having it in the first entry makes the
    // list empty.
    EXPECT_EQ(BhAbstractDovraLiveFeatClient::kSegmentEndColumn, system.liveFeatStream().segments[0].column);
    system.disconnect();
    EXPECT_FALSE(system.isConnected());
    EXPECT_EQ(0, system.count("stopAutoMaskers"));
    // A tick while disconnected polls nothing.
    system.forgetCalls();
    system.update(changes, status);
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    EXPECT_TRUE(system.calls.empty());

    // After the disconnect no camera counts as sent: the next connection is sent the selection.
    ASSERT_TRUE(system.startConnection(status, 1)) << errorsOf(status);
    system.selectCamera(3);
    // The log still holds the line from the first connection, so two occurrences are needed to
    // show that the new connection was sent the selection.
    EXPECT_TRUE(awaitLogged(log, process.port(1), selected, 2)) << ReadFileText(log);
}

TEST(CameraSystemBaseConnectTest, APlaceholderHostCountsItsCamerasAsDisabledWhileStreaming) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    // The entry 2#standby reserves two cameras without an address to connect to. They take numbers
    // 1 and 2, and the real host's two cameras follow as 3 and 4.
    ASSERT_TRUE(connectAndStart(system, "2#standby," + hostText(process, 1), status)) << errorsOf(status)
                                                                                       << process.errors();
    ASSERT_EQ(4, system.cameraCount());
    EXPECT_FALSE(system.cameraName(3).isNull());
    EXPECT_TRUE(system.cameraName(4).isNull());
    EXPECT_EQ("cam1", std::string(system.cameraName(2).cStr())) << "the records of the second host come second";
    // A placeholder has no connection of its own and must not keep the system from counting as
    // connected.
    EXPECT_TRUE(system.isConnected());
    EXPECT_TRUE(system.isCameraDisabled(1));
    EXPECT_TRUE(system.isCameraDisabled(2));
    EXPECT_FALSE(system.isCameraDisabled(3));

    system.setShowAllCameras(true);
    RecordingChanges changes;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames >= 5; })) << errorsOf(status);
    // One flag per camera in overall order: two for the placeholder, two for the streaming host.
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), system.frameDisabledStates);
    EXPECT_EQ(0, system.globCount(1));
    EXPECT_EQ(0, system.globCount(2));

    system.setShowAllCameras(false);
    system.selectCamera(2);
    // The all-cameras view reports its flags as a list; waiting for this call makes sure the
    // single view has reported its own.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.count("setFrameDisabled") > 0; }))
        << errorsOf(status);
    EXPECT_TRUE(system.frameDisabled);
    // Selecting -1 means no current camera: the region falls back to the default one, and the next
    // frame is drawn as disabled.
    system.selectCamera(-1);
    EXPECT_EQ(BtGlobImageRegion(), system.currentRegion);
    const int before = system.globFrames;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames > before; })) << errorsOf(status);
    EXPECT_EQ(std::vector<int>{-1}, system.shownGlobs) << "no current camera: an empty glob list";
    EXPECT_TRUE(system.frameDisabled);
}

TEST(CameraSystemBaseConnectTest, MasksAHostCannotSendAreUnknownAndTheReasonIsReportedOnceToTheConnect) {
    // The circle belongs to camera 2 on the first host. The second host, with camera 3, refuses
    // the cgm request, so one start sees both a mask read and a failed one.
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "2", "--circle", "2:30,40,6", "--port", "0", "--cameras", "1",
                            "--refuse", "cgm"},
                           2);
    // This handler is shared by the whole process, so messages from earlier tests have to go
    // before the final check on it can mean anything.
    BtGlobalExceptionHandler.clear();
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.connect(hostText(process, 2).c_str(), status)) << errorsOf(status);
    testing::internal::CaptureStderr();
    const bool started = system.startConnection(status, 1);
    // The capture ends before the first assertion, because a failing ASSERT leaves the test at
    // once and would keep stderr redirected.
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << errorsOf(status) << process.errors();
    EXPECT_NE(std::string::npos, written.find("Unable to retrieve masks\n")) << written;
    ASSERT_EQ(3, system.cameraCircularMasks().size);
    // The failure stays with the host it concerns: the first host's circle is kept, and the unread
    // camera has an empty list in its place.
    EXPECT_EQ(1, system.cameraCircularMasks()[1].size);
    EXPECT_EQ(0, system.cameraCircularMasks()[2].size);
    // The connect goes on without the masks: the reasons are its warnings, and nothing is left
    // for the process-wide handler to show again later.
    EXPECT_EQ("W:Socket read error\nW:Could not read the circular masks of host " + hostText(process, 1, 1) + ".\n",
              StatusText(status));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << errorsOf(BtGlobalExceptionHandler);
    status.clear();

    RecordingChanges changes;
    system.selectCamera(1);
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.liveFrames > 0; })) << errorsOf(status);
}

TEST(CameraSystemBaseConnectTest, AFailedConnectLeavesTheConnectionAsItWas) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    const std::string text = hostText(process, 1);
    ASSERT_TRUE(connectAndStart(system, text, status)) << errorsOf(status);
    // A port on which nothing listens makes the connect fail while the existing connection is
    // streaming.
    const std::string closed = "127.0.0.1:" + std::to_string(sockettest::closedLoopbackPort());
    EXPECT_FALSE(system.connect(closed.c_str(), status));
    EXPECT_TRUE(status.newestIsError());
    // The old host set, camera count and connection all have to survive, so the new hosts may not
    // replace them before the connect has succeeded.
    EXPECT_EQ(text, hostSetText(system.hostSet()));
    EXPECT_EQ(2, system.cameraCount());
    EXPECT_TRUE(system.isConnected());
    status.clear();

    // Starting against hosts that went away fails on the aspect query, with the reason.
    RecordingCameraSystem other;
    // The host must still be running here and stop only afterwards; otherwise connect would fail
    // already and the start would never be reached.
    ASSERT_TRUE(other.connect(text.c_str(), status)) << errorsOf(status);
    process.stop();
    EXPECT_FALSE(other.startConnection(status, 1));
    EXPECT_TRUE(status.newestIsError());
    // The start gives up before it opens the stream.
    EXPECT_EQ(0, other.count("startLiveFeat"));
}

TEST(CameraSystemBaseConnectTest, EveryCameraGetsExactlyOneRecordWhateverItsHostDescribes) {
    // Both hosts describe two cameras; the first counts three, the second one.
    const char described[] = "[{\"name\":\"a1\"},{\"name\":\"a2\"}]";
    hosttest::HostPeer three("three");
    hosttest::HostPeer one("one");
    three.onConnection({hosttest::expect("cgs"), hosttest::send(hosttest::legacySettings(described))});
    // Both peers answer with the same two-camera description, so the differing results come only
    // from the counts set below.
    one.onConnection({hosttest::expect("cgs"), hosttest::send(hosttest::legacySettings(described))});
    three.start();
    one.start();
    BhIPHost source;
    source.setHosts((three.hostText() + "," + one.hostText()).c_str(), 4000);
    // No connect runs in this test, so the counts and capabilities are filled in by hand before
    // the hosts are handed over.
    source.hosts[0].numCameras = 3;
    source.hosts[1].numCameras = 1;
    for (int h = 0; h < 2; ++h)
        source.hosts[h].capabilityFlags = BhIPHost::Host::kAnswersSettings;
    RecordingCameraSystem system;
    system._setUpHosts(source, "");
    BtExceptionHandler status;
    testing::internal::CaptureStderr();
    const bool read = system.readCameraSettings(status);
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(read) << errorsOf(status);
    EXPECT_EQ(1, three.finish());
    EXPECT_EQ(1, one.finish());
    std::vector<std::string> names;
    // Walks to the first null name, so a record too many would show up in the list as well as a
    // missing one.
    for (int i = 0; !system.cameraName(i).isNull(); ++i)
        names.push_back(system.cameraName(i).cStr());
    // The first host's two names are filled up to three with camera_3, and the second host's are
    // cut to one: 3 + 1 = 4. Without this, a1 of the second host would not be at index 3 and the
    // later cameras would shift.
    EXPECT_EQ((std::vector<std::string>{"a1", "a2", "camera_3", "a1"}), names);
    system.setShowAllCameras(true);
    EXPECT_EQ(4, system.allRegions.size) << "a region for every record";
    EXPECT_NE(std::string::npos, written.find("described 2 cameras instead of 3")) << written;
    EXPECT_NE(std::string::npos, written.find("described 2 cameras instead of 1")) << written;
}
