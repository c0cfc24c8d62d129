// Tests of the camera system's rectangular-mask requests and of clearing the hosts' circular masks, against simulated hosts.
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/ProgressLog.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/camerasystem/MaskTestSupport.h"
#include "tests/support/HostScripts.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

// Adds the frame counters of both modes, so that a test can wait for progress without knowing
// which mode its case runs in. Compare it with an earlier reading, not with a fixed number, since
// both counters keep growing.
int frames(const RecordingCameraSystem& system) { return system.globFrames + system.liveFrames; }

BtDArray<BhRectangularMask> rectangleList(const std::vector<BhRectangularMask>& masks) {
    BtDArray<BhRectangularMask> list;
    for (const BhRectangularMask& mask : masks)
        list.append(mask);
    return list;
}

// The reported rectangular masks of camera (from 1); "<unknown>" while none was reported.
std::string reported(const RecordingCameraSystem& system, int camera) {
    // Cameras count from 1 and the list from 0, so camera 3 reads entry 2. There is no range
    // check: the camera must be one that the system has an entry for.
    const BtNullable<BtDArray<BhRectangularMask> >& list = system.reportedRectangularMasks()[camera - 1];
    return list.isNull ? "<unknown>" : rectanglesText(list.value);
}

}  // namespace

// Formatting is tested with fixed times through progressLine, where the whole line can be
// compared. logProgress supplies the time itself, so for it only the text and the closing line
// break are checked.
TEST(ProgressLogTest, ALineCarriesTheLocalTimeToTheMillisecondThenTheText) {
    struct Case {
        const char* label;
        int hour, minute, second, milliseconds;
        const char* text;
        const char* line;
    };
    // In the first case hour 9, minute 5 and second 3 are padded to two digits and 42 milliseconds
    // to three, which gives 09:05:03.042. A null text is allowed and leaves the line with its
    // time, colon and space.
    const Case cases[] = {
        {"small values are zero-padded", 9, 5, 3, 42, "Closing connection.", "09:05:03.042: Closing connection.\n"},
        {"the largest values", 23, 59, 59, 999, "x", "23:59:59.999: x\n"},
        {"midnight without text", 0, 0, 0, 0, nullptr, "00:00:00.000: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::tm time = {};
        time.tm_hour = c.hour;
        time.tm_min = c.minute;
        time.tm_sec = c.second;
        EXPECT_EQ(c.line, progressLine(time, c.milliseconds, c.text));
    }
    testing::internal::CaptureStderr();
    logProgress("Stopping auto mask.");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::vector<std::string>{"Stopping auto mask."}, progressTexts(written)) << written;
    EXPECT_EQ('\n', written.back());
}

// The first host has one camera and the second has two, so camera 3 of the system is camera 2 of
// the second host, the one that is started with a rectangular mask. Each change is sent first and
// shows in the system's list only when the host reports it, so every step waits for that report.
TEST(CameraSystemBaseMasksTest, RectangularMasksGoToTheCamerasHostInEitherModeAndChangeWhenItReports) {
    struct Case {
        const char* label;
        bool scan;
    };
    const Case cases[] = {{"scan mode", true}, {"live-feature mode", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "1", "--port", "0", "--cameras", "2",
                                                  "--rect", "2:10,20,30,40"},
                               2);
        RecordingCameraSystem system;
        BtExceptionHandler status;
        ASSERT_TRUE(system.setScanMode(c.scan, status));
        ASSERT_TRUE(connectAndStart(system, hostText(process, 2), status)) << errorsOf(status) << process.errors();
        // Camera 3 is the second camera of the second host.
        system.selectCamera(3);
        BtNullable<BtDArray<BhRectangularMask> > current;
        // No update has run since the start, so no report was taken in yet. The call returns false
        // and leaves the result null, which is different from a camera known to have no masks.
        EXPECT_FALSE(system.currentCameraMasks(&current));
        EXPECT_TRUE(current.isNull);

        // While the host has not reported the camera's masks, a replacement sends nothing, not
        // even its adds.
        system.replaceRectangularMasks(2, rectangleList({{50, 50, 60, 60}}));
        RecordingChanges changes;
        ASSERT_TRUE(updateUntil(system, changes, status, [&] { return !system.reportedRectangularMasks()[2].isNull; }))
            << errorsOf(status) << process.errors();
        // Ten more frames leave time for a wrongly sent add to come back as a report. Without this
        // wait the check could pass merely because the report had not arrived.
        const int seen = frames(system);
        ASSERT_TRUE(updateUntil(system, changes, status, [&] { return frames(system) >= seen + 10; }))
            << errorsOf(status);
        EXPECT_EQ("10,20,30,40", reported(system, 3));
        ASSERT_TRUE(system.currentCameraMasks(&current));
        ASSERT_FALSE(current.isNull);
        EXPECT_EQ("10,20,30,40", rectanglesText(current.value));

        system.addRectangularMask(3, BhRectangularMask{100, 110, 120, 130});
        EXPECT_EQ("10,20,30,40", reported(system, 3)) << "the list changed before the host reported it";
        ASSERT_TRUE(updateUntil(system, changes, status,
                                [&] { return system.reportedRectangularMasks()[2].value.size == 2; }))
            << errorsOf(status);
        EXPECT_EQ("10,20,30,40 100,110,120,130", reported(system, 3));

        // A delete names the mask by its four values.
        system.deleteRectangularMask(3, BhRectangularMask{10, 20, 30, 40});
        // The delete carries no position in the list, only the values, so the mask that was added
        // second is the one that has to remain.
        ASSERT_TRUE(updateUntil(system, changes, status,
                                [&] { return system.reportedRectangularMasks()[2].value.size == 1; }))
            << errorsOf(status);
        EXPECT_EQ("100,110,120,130", reported(system, 3));

        system.replaceRectangularMasks(2, rectangleList({{1, 2, 3, 4}, {5, 6, 7, 8}}));
        // Waits for the full text and not for a size of two, because the old mask together with
        // one new mask would also make two.
        ASSERT_TRUE(updateUntil(system, changes, status, [&] { return reported(system, 3) == "1,2,3,4 5,6,7,8"; }))
            << reported(system, 3) << errorsOf(status);
        // An empty text means that the camera was reported with no masks. It would read
        // "<unknown>" had no report come, so these checks also show that the other cameras were
        // reported.
        EXPECT_EQ("", reported(system, 2)) << "another camera of the host was changed";
        EXPECT_EQ("", reported(system, 1));
    }
}

// Each request runs on a system that was never connected and has no cameras. It must push exactly
// one error and return before it stops the auto-maskers, starts a run or logs anything about the
// connection.
TEST(CameraSystemBaseMasksTest, RefusedRequestsPushTheirErrorAndTouchNothing) {
    struct Case {
        const char* label;
        std::function<void(RecordingCameraSystem&, BtExceptionHandler&)> run;
        const char* error;
    };
    // The flag that turns masking into pruning is the second argument of autoMaskCamera but the
    // first of autoMaskAllCameras. Mind the order when adding a case.
    const Case cases[] = {
        {"clearing all masks without cameras", [](RecordingCameraSystem& s, BtExceptionHandler& h) { s.clearAllMasks(h); },
         "No cameras are configured."},
        {"clearing camera masks without a current camera",
         [](RecordingCameraSystem& s, BtExceptionHandler& h) { s.clearCameraMasks(h); }, "No current camera."},
        {"auto-masking a camera without a current camera",
         [](RecordingCameraSystem& s, BtExceptionHandler& h) { s.autoMaskCamera(h, false); }, "No current camera."},
        {"pruning a camera without a current camera",
         [](RecordingCameraSystem& s, BtExceptionHandler& h) { s.autoMaskCamera(h, true); }, "No current camera."},
        {"pruning all cameras without cameras",
         [](RecordingCameraSystem& s, BtExceptionHandler& h) { s.autoMaskAllCameras(true, h); },
         "No cameras are configured."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case gets a new system, so the recorded calls and the auto-mask state belong to
        // that one request.
        RecordingCameraSystem system;
        EXPECT_TRUE(system.masksSupported()) << "without hosts masks count as supported";
        BtExceptionHandler status;
        testing::internal::CaptureStderr();
        c.run(system, status);
        const std::string written = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(status.newestIsError());
        EXPECT_EQ(c.error, std::string(status.top()->text().cStr()));
        // The newest message has no next one, so the expected error is the only message pushed.
        EXPECT_FALSE(status.top()->hasNext()) << errorsOf(status);
        EXPECT_EQ(0, system.count("stopAutoMaskers")) << "the connection was touched";
        EXPECT_FALSE(system.autoMaskRun().anyActive());
        // The first letter is left out of the search so that both "Connection" and "connection"
        // are found.
        for (const std::string& text : progressTexts(written))
            EXPECT_EQ(std::string::npos, text.find("onnection")) << text;
    }
}

// Clearing closes the connection, writes the circles to the hosts, then starts again and reads
// them back. The circles compared at the end are therefore what the hosts hold and not just what
// the system meant to send.
TEST(CameraSystemBaseMasksTest, ClearingWritesTheHostsWithTheConnectionClosedAndReadsTheCirclesBackAtTheRestart) {
    struct Case {
        const char* label;
        std::vector<std::string> options;
        int hosts;
        int camera;
        bool allCameras;
        std::vector<std::string> lines;
        const char* circles;
    };
    // The expected circles have one field per camera, separated by bars. Three cameras without
    // circles give " |  | ". In the second case camera 3 loses both of its circles, 30,30,6 and
    // 35,35,2, while the fields of cameras 1, 2 and 4 keep theirs.
    const Case cases[] = {
        // The second host has no circular-mask support: it is not written to.
        {"all masks",
         {"--port", "0", "--cameras", "2", "--circle", "1:10,10,4", "--circle", "2:20,20,5", "--circle", "2:30,30,6",
          "--port", "0", "--cameras", "1", "--flags", "5"},
         2,
         -1,
         true,
         {"Closing connection to clear all masks.", "Restarting connection after clearing all masks.",
          "Done restarting connection after clearing all masks."},
         " |  | "},
        {"the masks of camera 3 of 4",
         {"--port", "0", "--cameras", "4", "--circle", "1:10,10,4", "--circle", "2:20,20,5", "--circle", "3:30,30,6",
          "--circle", "3:35,35,2", "--circle", "4:40,40,7"},
         1,
         3,
         false,
         {"Closing connection to clear camera masks.", "Restarting connection after clearing camera masks.",
          "Done restarting connection after clearing camera masks."},
         "10,10,4 | 20,20,5 |  | 40,40,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostProcess process(simhostProgram(), c.options, c.hosts);
        RecordingCameraSystem system;
        BtExceptionHandler status;
        ASSERT_TRUE(system.setScanMode(true, status));
        ASSERT_TRUE(connectAndStart(system, hostText(process, c.hosts), status)) << errorsOf(status)
                                                                                 << process.errors();
        // One host without support is enough to make the answer false for the whole system. The
        // single-host case is the one in which every host takes circular masks, so the host count
        // can stand in for the expected answer.
        EXPECT_EQ(c.hosts == 1, system.masksSupported());
        system.selectCamera(c.camera);
        // The progress lines go to the error stream. The capture spans only the clearing call, so
        // lines of the first start do not get into the comparison.
        testing::internal::CaptureStderr();
        if (c.allCameras)
            system.clearAllMasks(status);
        else
            system.clearCameraMasks(status);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
        EXPECT_EQ(c.lines, progressTexts(written)) << written;
        EXPECT_EQ(c.circles, circlesText(system.cameraCircularMasks()));
        // One start comes from connectAndStart and the other from the restart after clearing.
        EXPECT_EQ(2, system.count("startRealtime"));
        EXPECT_TRUE(system.isConnected());
        if (!c.allCameras) {
            EXPECT_EQ("", circlesText(system.circles)) << "the display kept the cleared circles";
        }
        RecordingChanges changes;
        const int seen = frames(system);
        // Being connected does not show that data flows, so at least one new frame has to arrive
        // after the restart.
        ASSERT_TRUE(updateUntil(system, changes, status, [&] { return frames(system) > seen; })) << errorsOf(status);
        EXPECT_EQ(std::string::npos, process.errors().find("circular masks for")) << process.errors();
    }
}

// Refusing cgm makes reading the second host's circles fail, and refusing csm leaves a trace in
// the process's errors when circles are written to it. Writing an unknown list back as empty would
// wipe circles the system never saw, so clearing one camera has to skip that host.
TEST(CameraSystemBaseMasksTest, AHostWhoseCirclesAreUnknownIsNeverWrittenWhenOtherCirclesAreWrittenBack) {
    // The second host cannot send its circles, and shows on its error stream when it is sent some.
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "2", "--circle", "1:10,10,4", "--circle", "2:20,20,5", "--port",
                            "0", "--cameras", "1", "--refuse", "cgm", "--refuse", "csm"},
                           2);
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    testing::internal::CaptureStderr();
    // The result is kept in a variable so that the capture has ended before a failing ASSERT can
    // leave the test.
    const bool started = connectAndStart(system, hostText(process, 2), status);
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << errorsOf(status) << written << process.errors();
    ASSERT_NE(std::string::npos,
              StatusText(status).find("Could not read the circular masks of host " + hostText(process, 1, 1)))
        << StatusText(status);
    // The restart below warns about the same host again. Without emptying the handler, the exact
    // comparison would also see the messages of the first start.
    status.clear();

    system.selectCamera(1);
    testing::internal::CaptureStderr();
    system.clearCameraMasks(status);
    testing::internal::GetCapturedStderr();
    // Left alone by the write, then unread again by the restart.
    EXPECT_EQ("W:The circular masks of camera 3 (host " + hostText(process, 1, 1) +
                  ") are unknown and were left as they are.\nW:Socket read error\nW:Could not read the circular "
                  "masks of host " +
                  hostText(process, 1, 1) + ".\n",
              StatusText(status));
    // Camera 1 was cleared, camera 2 got its own circle back, and the unknown circles of camera 3
    // print as an empty field, just like a camera without circles.
    EXPECT_EQ(" | 20,20,5 | ", circlesText(system.cameraCircularMasks()));
    EXPECT_TRUE(system.isConnected());
    EXPECT_EQ(std::string::npos, process.errors().find("refusing csm")) << process.errors();

    // Clearing all masks is meant for every camera, known or not.
    status.clear();
    testing::internal::CaptureStderr();
    system.clearAllMasks(status);
    testing::internal::GetCapturedStderr();
    // The host is a separate process and its message may arrive after the call has returned, so
    // the test waits for it.
    EXPECT_TRUE(process.awaitError("refusing csm")) << process.errors();
    BtGlobalExceptionHandler.clear();
}

// The progress log must end with the failure line in both cases, whether the write or only the
// restart went wrong.
TEST(CameraSystemBaseMasksTest, AFailedWriteOrRestartIsReportedAndNeverLoggedAsDone) {
    struct Case {
        const char* label;
        const char* lostFlags;
        bool writeFails;
        const char* keptCircles;
    };
    // A lost host that takes circular masks fails the write before any host is written; one that
    // does not is not connected for it, so the write goes through and the restart fails.
    const Case cases[] = {
        {"the lost host takes circular masks", "7", true, "10,10,4 | "},
        {"the lost host takes none", "5", false, " | "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The hosts run in two processes so that one can be stopped while the other goes on and
        // can be asked afterwards what it holds.
        SimHostProcess kept(simhostProgram(), {"--port", "0", "--cameras", "1", "--circle", "1:10,10,4"});
        SimHostProcess lost(simhostProgram(), {"--port", "0", "--cameras", "1", "--flags", c.lostFlags});
        RecordingCameraSystem system;
        BtExceptionHandler status;
        ASSERT_TRUE(system.setScanMode(true, status));
        ASSERT_TRUE(connectAndStart(system, hostText(kept, 1) + "," + hostText(lost, 1), status)) << errorsOf(status);
        // The host is stopped only after the start, so the system still counts it among its hosts
        // when it begins to clear.
        lost.stop();

        testing::internal::CaptureStderr();
        system.clearAllMasks(status);
        const std::string written = testing::internal::GetCapturedStderr();
        // The restart is logged in both cases, even after a failed write. What tells a failure
        // from a success is the last line, which replaces the one beginning with "Done".
        EXPECT_EQ((std::vector<std::string>{"Closing connection to clear all masks.",
                                            "Restarting connection after clearing all masks.",
                                            "Clearing all masks failed."}),
                  progressTexts(written))
            << written;
        EXPECT_TRUE(status.newestIsError());
        // Only the failed write adds this message. In the other case the error comes from the
        // restart alone.
        EXPECT_EQ(c.writeFails ? 1 : 0,
                  hosttest::messageCount(status, "Unable to send the circular masks to the hosts."))
            << errorsOf(status);
        // The host that still runs does not keep the system connected: one lost host is enough to
        // fail the restart.
        EXPECT_FALSE(system.isConnected());

        testing::internal::CaptureStderr();
        BtExceptionHandler reasons;
        // Reads the circles anew to see whether the remaining host was written to. After the
        // failed write it still has 10,10,4; after the write that went through, its field is
        // empty. The lost host's field is empty either way.
        system.retrieveMasks(reasons);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.keptCircles, circlesText(system.cameraCircularMasks()));
    }
}
