// Tests of the auto-mask and prune runs of the camera system: started, fed by the update, ended and written to simulated hosts.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/camerasystem/MaskTestSupport.h"
#include "tests/support/HostScripts.h"
#include "toolkit/BtSystemClock.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

// Static scenes: no markers, only each camera's two reflections, so that every frame carries the
// same globs.
std::vector<std::string> staticScene(std::vector<std::string> hostOptions) {
    // The scene options go in ahead of the caller's. With no markers and two reflections each
    // camera sends the same two globs in every frame, which makes the number and size of the
    // circles a run ends with predictable.
    std::vector<std::string> options = {"--markers", "0", "--reflections", "2"};
    options.insert(options.end(), hostOptions.begin(), hostOptions.end());
    return options;
}

// Gathers the run's circles with one list per masker, indexed by camera from 0. It also works
// after a run has ended, and the tests rely on that to compare what was built with what the hosts
// then hold.
BtDArray<BtDArray<BhCircularMask> > maskerCircles(const RecordingCameraSystem& system) {
    BtDArray<BtDArray<BhCircularMask> > circles;
    circles.resize(system.autoMaskRun().count());
    for (int i = 0; i < circles.size; ++i)
        circles[i] = system.autoMaskRun().circles(i);
    return circles;
}

// Reads the hosts' circles again; the reasons of hosts that cannot send them are dropped.
std::string hostCircles(RecordingCameraSystem& system) {
    // GoogleTest allows one stderr capture at a time, so a caller has to end its own capture
    // before it calls this helper. The same holds for startScanning and runToTheEnd.
    testing::internal::CaptureStderr();
    BtExceptionHandler dropped;
    // This replaces what cameraCircularMasks() returns. A test that wants the circles the system
    // recorded by itself has to look at them before it calls this helper.
    system.retrieveMasks(dropped);
    testing::internal::GetCapturedStderr();
    return circlesText(system.cameraCircularMasks());
}

// Connects in scan mode with every camera shown and waits for a first frame.
void startScanning(RecordingCameraSystem& system, const std::string& text, BtExceptionHandler& status,
                   RecordingChanges& changes) {
    // Scan mode is set before the connection is made. An ASSERT that fails in this helper returns
    // from the helper only: the failure is recorded, but the calling test runs on.
    ASSERT_TRUE(system.setScanMode(true, status));
    testing::internal::CaptureStderr();
    const bool started = connectAndStart(system, text, status);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(started) << errorsOf(status);
    system.setShowAllCameras(true);
    // Once a first frame of globs has come, the callers can ask for glob counts and start a run on
    // a stream that is known to deliver.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.globFrames > 0; })) << errorsOf(status);
}

// Runs update ticks until the run has ended; its progress lines go to written.
bool runToTheEnd(RecordingCameraSystem& system, RecordingChanges& changes, BtExceptionHandler& status,
                 std::string& written) {
    testing::internal::CaptureStderr();
    // The result is false when updateUntil gives up before the last masker has gone inactive, for
    // instance at an error. The captured text is handed over in that case too.
    const bool ended = updateUntil(system, changes, status, [&] { return !system.autoMaskRun().anyActive(); });
    written = testing::internal::GetCapturedStderr();
    return ended;
}

// The progress lines of a run that ends by itself, in order: the run stops, and the connection is
// closed and started again to write the circles. Add and prune runs, of one camera or of all, are
// held to this same list, and an extra line fails the comparison as much as a missing one.
const std::vector<std::string> kStopLines = {"Stopping auto mask.", "Closing connection.", "Starting new connection.",
                                             "Done stopping auto masking."};

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

// Follows one add run from its start to the restart that writes its circles. The expected counts
// come from the scene: camera 1 starts with one circle and gains two for its two reflections, 1 +
// 2 = 3, while camera 2 starts with none and ends with 2.
TEST(CameraSystemBaseAutoMaskTest, AnAddRunGrowsCirclesOverSixtyTicksOfGlobsAndWritesThemToTheHosts) {
    SimHostProcess process(simhostProgram(), staticScene({"--port", "0", "--cameras", "2", "--circle", "1:5,5,3"}));
    RecordingCameraSystem system;
    BtExceptionHandler status;
    RecordingChanges changes;
    startScanning(system, hostText(process, 1), status, changes);
    // Two separate globs per camera are a precondition of the circle counts below. If the
    // reflections merged into one glob, the test would fail later for a reason that has nothing to
    // do with masking.
    ASSERT_EQ(2, system.globCount(1)) << "the scene's reflections are not apart";
    ASSERT_EQ(2, system.globCount(2));

    testing::internal::CaptureStderr();
    system.autoMaskAllCameras(false, status);
    const std::string started = testing::internal::GetCapturedStderr();
    EXPECT_EQ((std::vector<std::string>{"Starting auto mask camera all cameras.", "Activating auto masker.",
                                        "Finished activating auto masker.", "Done starting auto mask camera all cameras."}),
              progressTexts(started))
        << started;
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    ASSERT_EQ(2, system.autoMaskRun().count());
    EXPECT_TRUE(system.autoMaskRun().masker(0).isActive());
    EXPECT_TRUE(system.autoMaskRun().masker(1).isActive());
    EXPECT_EQ(2.5f, system.autoMaskRun().masker(0).growMargin());
    // The one start counted here is that of startScanning. An add run masks on the stream already
    // running, and the count goes to 2 only when the finished circles are written.
    EXPECT_EQ(1, system.count("startRealtime")) << "an add run restarted the stream at its start";

    // Calls made before the run are subtracted later, so that the difference counts the frames of
    // this run alone.
    const int fedBefore = system.count("autoMaskFrame");
    bool shownBright = false;
    testing::internal::CaptureStderr();
    const bool ended = updateUntil(system, changes, status, [&] {
        // The tick that ends the run is left out, and so are ticks before the first fed frame,
        // when a match could come from the starting circles alone. One matching tick is enough, as
        // shownBright stays true once set.
        if (system.autoMaskRun().anyActive() && system.autoMaskRun().frameCount() > 0)
            shownBright = shownBright ||
                          (system.circlesScan && circlesText(system.allCircles) == circlesText(maskerCircles(system)));
        return !system.autoMaskRun().anyActive();
    });
    const std::string written = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << errorsOf(status) << process.errors();
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    EXPECT_EQ(kStopLines, progressTexts(written)) << written;
    // The frame count of the run can still be read after its end. It is checked against the number
    // of recorded calls as well, so a frame counted but not fed, or fed twice, would show.
    EXPECT_EQ(CameraSystemBase::kAutoMaskTicks, system.autoMaskRun().frameCount());
    EXPECT_EQ(CameraSystemBase::kAutoMaskTicks, system.count("autoMaskFrame") - fedBefore);
    EXPECT_TRUE(shownBright) << "the growing circles were not shown";

    // Each static glob got one circle of the margin's radius; the starting circle stays first.
    const BtDArray<BtDArray<BhCircularMask> > built = maskerCircles(system);
    ASSERT_EQ(3, built[0].size);
    EXPECT_EQ("5,5,3", circlesText(circleList({built[0][0]})));
    ASSERT_EQ(2, built[1].size);
    // Camera 1 is checked from index 1, because its circle 0 is the starting circle 5,5,3, which
    // keeps its own radius. For camera 2 the check begins at index 0, since each of its circles
    // was grown by the run.
    for (int c = 0; c < 2; ++c) {
        for (int i = c == 0 ? 1 : 0; i < built[c].size; ++i)
            EXPECT_EQ(2.5f, built[c][i].radius);
    }
    // The circles were written and read back at the restart.
    EXPECT_EQ(circlesText(built), circlesText(system.cameraCircularMasks()));
    // The second start belongs to the restart that wrote the circles, and the system has to be
    // connected again after it.
    EXPECT_EQ(2, system.count("startRealtime"));
    EXPECT_TRUE(system.isConnected());
}

// The maskers' circles of the cameras of before that now differ from them.
std::vector<int> camerasChanged(const BtDArray<BtDArray<BhCircularMask> >& before,
                                const BtDArray<BtDArray<BhCircularMask> >& now) {
    // The indexes count from 0 and come out in ascending order, and the test below relies on that
    // order. A camera with no list in before counts as changed. With before "1,1,2 | 5,5,3" and
    // now "1,1,2 | 5,5,3 8,8,2" the result is {1}.
    std::vector<int> changed;
    for (int i = 0; i < now.size; ++i) {
        if (i >= before.size || circlesText(before[i]) != circlesText(now[i]))
            changed.push_back(i);
    }
    return changed;
}

// The checks run inside the predicate of updateUntil, once per tick, and compare the recorded
// display calls with the difference between two snapshots of the maskers' circles. The first frame
// after a change of view has to set the circles of the whole view, and later frames only the
// circles that changed.
TEST(CameraSystemBaseAutoMaskTest, EachTickOfARunShowsOnlyTheCirclesItChanged) {
    // Moving markers change the circles of cameras 1 and 3 in most ticks; camera 2 sends no globs.
    SimHostProcess process(simhostProgram(), {"--markers", "3", "--reflections", "1", "--port", "0", "--cameras", "3",
                                              "--offline", "2", "--circle", "2:50,50,3"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    RecordingChanges changes;
    startScanning(system, hostText(process, 1), status, changes);
    testing::internal::CaptureStderr();
    system.autoMaskAllCameras(false, status);
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(status.hasMessages()) << errorsOf(status);

    // Feeds about 20 frames in the overview, 20 in camera 1's view, then the overview again; a
    // late tick feeds more than one.
    BtDArray<BtDArray<BhCircularMask> > before = maskerCircles(system);
    // fed is the frame count at the previous tick and viewSince the count at which the current
    // view began. The two are equal until the view gets its first frame. After a switch at frame
    // 20 both are 20; the next fed tick still finds them equal and counts as first in view, and
    // then fed moves on to 21.
    int fed = 0;
    int viewSince = 0;
    int partlyShown = 0;
    // What the start of the run recorded is dropped, so that the first tick is judged by its own
    // calls.
    system.forgetCalls();
    system.circlesSetFor.clear();
    testing::internal::CaptureStderr();
    const bool ended = updateUntil(system, changes, status, [&] {
        // The ending tick is left unchecked, since by then the run is over and its circles have
        // been written. For this reason fed stays below the full number of frames at the end.
        if (!system.autoMaskRun().anyActive())
            return true;
        const int frames = system.autoMaskRun().frameCount();
        const BtDArray<BtDArray<BhCircularMask> > now = maskerCircles(system);
        const std::vector<int> changed = camerasChanged(before, now);
        const bool firstInView = fed == viewSince;
        // A tick that fed no frame has nothing new to show and must leave the display alone in
        // either view.
        if (frames == fed) {
            EXPECT_EQ(0, system.count("setAllCircularMasks") + system.count("setCircularMasks")) << "without a frame";
            EXPECT_TRUE(system.circlesSetFor.empty()) << "without a frame";
        } else if (system.showAll) {
            SCOPED_TRACE("overview, frame " + std::to_string(frames));
            // The first frame of the overview sets the circles of all cameras in one call and none
            // singly. Later frames make no such call and name just the changed cameras: if camera
            // 3 alone changed, circlesSetFor is {2}, and if none did, it is empty.
            EXPECT_EQ(firstInView ? 1 : 0, system.count("setAllCircularMasks"));
            EXPECT_EQ(firstInView ? std::vector<int>() : changed, system.circlesSetFor);
            EXPECT_EQ(circlesText(now), circlesText(system.allCircles));
            EXPECT_TRUE(system.circlesScan);
            // Counts later overview frames in which some cameras changed but not all three.
            // Without such frames the test could not tell an update of the changed cameras from
            // one of every camera.
            partlyShown += !firstInView && !changed.empty() && changed.size() < 3 ? 1 : 0;
        } else {
            SCOPED_TRACE("camera 1, frame " + std::to_string(frames));
            // Looking at the first entry is enough, because camerasChanged lists indexes in
            // ascending order and camera 1 has index 0. A change of camera 2 or 3 alone must not
            // set anything in this view.
            const bool shown = firstInView || (!changed.empty() && changed[0] == 0);
            EXPECT_EQ(shown ? 1 : 0, system.count("setCircularMasks"));
            EXPECT_EQ(circlesText(now[0]), circlesText(system.circles));
            EXPECT_TRUE(system.circlesSetFor.empty());
        }
        // The snapshot and the records move on before a view is switched, so each tick is compared
        // with the one just before it.
        fed = frames;
        before = now;
        system.forgetCalls();
        system.circlesSetFor.clear();
        // The comparison is "at least", since a late tick can jump past frame 20 or 40. viewSince
        // is 0 only before the first switch and showAll is false only between the two, so each
        // switch happens once.
        if (frames >= 20 && viewSince == 0) {
            system.setShowAllCameras(false);
            system.selectCamera(1);
        } else if (frames >= 40 && !system.showAll) {
            system.setShowAllCameras(true);
        } else {
            return false;
        }
        // With fed already set to the same number, this makes the next fed tick the first one of
        // the new view.
        viewSince = frames;
        // The views show the hosts' circles again until the next frame.
        EXPECT_NE(circlesText(now), system.showAll ? circlesText(system.allCircles) : circlesText(system.circles));
        // The switch itself may set circles on the display. Those calls are forgotten, or the next
        // tick would be charged with them.
        system.forgetCalls();
        return false;
    });
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << errorsOf(status) << process.errors();
    // The last feed ends the run within its tick.
    EXPECT_LT(fed, CameraSystemBase::kAutoMaskTicks);
    // Shows that the second switch took place, and with it that both views and the return to the
    // overview were checked.
    EXPECT_GE(viewSince, 40) << "the views did not change";
    EXPECT_GT(partlyShown, 10) << "the markers changed too little to tell";
    // Camera 2 sent no globs, so its starting circle has to come through the run and the write at
    // its end unchanged.
    EXPECT_EQ("50,50,3", circlesText(system.cameraCircularMasks()[1]));
}

// A run is measured in frames of the stream, not in ticks of the program, so a slow tick has to
// feed every frame that has come since the last one. The timecodes before and after the run show
// whether frames were left out in between.
TEST(CameraSystemBaseAutoMaskTest, ARunOfSlowTicksStillGathersSixtyFramesInARowOfTheStream) {
    SimHostProcess process(simhostProgram(), {"--markers", "3", "--port", "0", "--cameras", "4"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    RecordingChanges changes;
    startScanning(system, hostText(process, 1), status, changes);
    // The hour is negative until a timecode has been read, and a start frame worked out before
    // that would mean nothing.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.lastTimecode().hour >= 0; }))
        << errorsOf(status);
    const int startFrame = frameNumber(system.lastTimecode());
    testing::internal::CaptureStderr();
    system.autoMaskAllCameras(false, status);

    // The program stalls 300 ms between its ticks, as under a slow draw: 60 ticks would take 18 s
    // of the stream.
    BtSystemClock clock;
    // A limit of about 30 seconds keeps a run that never ends from hanging the test.
    const double end = clock.now().seconds + 30;
    int ticks = 0;
    // The mark is taken once, before the loop, so an error added in any of the ticks ends it.
    const BtExceptionHandler::Message* before = status.top();
    while (system.autoMaskRun().anyActive() && clock.now().seconds < end && !status.errorAddedSince(before)) {
        system.update(changes, status);
        ++ticks;
        if (system.autoMaskRun().anyActive())
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(system.autoMaskRun().anyActive()) << errorsOf(status) << process.errors();
    EXPECT_FALSE(status.hasMessages()) << "the picture fell behind: " << errorsOf(status);
    EXPECT_EQ(CameraSystemBase::kAutoMaskTicks, system.autoMaskRun().frameCount());
    // The picture of the ending tick is the run's last frame, read before the stream restarted.
    const int gathered = frameNumber(system.lastTimecode()) - startFrame;
    // 60 to 66 frames may lie between the two timecodes. Had each tick fed one frame, the 18
    // seconds would have spanned about 60 * 18 = 1080 frames at 60 frames a second.
    EXPECT_GE(gathered, CameraSystemBase::kAutoMaskTicks);
    EXPECT_LE(gathered, CameraSystemBase::kAutoMaskTicks + 6) << "over " << ticks << " ticks";
    // At 60 frames a second a pause of 300 ms lets about 18 frames come in, so a run of 60 frames
    // should need only a handful of ticks.
    EXPECT_LT(ticks, 20);
}

// The maskers of all three cameras exist in a run of one camera, but only the selected one is
// active. The other cameras' circles still have to be on the hosts after the write, camera 3's
// pair in its old order.
TEST(CameraSystemBaseAutoMaskTest, AutoMaskingOneCameraLeavesTheOthersInactiveAndWritesTheirCirclesBack) {
    SimHostProcess process(simhostProgram(), staticScene({"--port", "0", "--cameras", "3", "--circle", "1:5,5,3",
                                                          "--circle", "3:7,7,2", "--circle", "3:9,400,4"}));
    RecordingCameraSystem system;
    BtExceptionHandler status;
    RecordingChanges changes;
    startScanning(system, hostText(process, 1), status, changes);
    system.setShowAllCameras(false);
    system.selectCamera(2);

    testing::internal::CaptureStderr();
    system.autoMaskCamera(status, false);
    const std::string started = testing::internal::GetCapturedStderr();
    // Starting a run of one camera prints no progress lines, unlike a run of all cameras. Its end
    // prints the same lines as theirs.
    EXPECT_TRUE(progressTexts(started).empty()) << started;
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    ASSERT_EQ(3, system.autoMaskRun().count());
    EXPECT_FALSE(system.autoMaskRun().masker(0).isActive());
    EXPECT_TRUE(system.autoMaskRun().masker(1).isActive());
    EXPECT_FALSE(system.autoMaskRun().masker(2).isActive());

    std::string written;
    ASSERT_TRUE(runToTheEnd(system, changes, status, written)) << errorsOf(status) << process.errors();
    EXPECT_EQ(kStopLines, progressTexts(written)) << written;
    ASSERT_EQ(3, system.cameraCircularMasks().size);
    EXPECT_EQ("5,5,3", circlesText(system.cameraCircularMasks()[0]));
    // Camera 2 started without circles, so the two it has now are those grown over its two
    // reflections.
    EXPECT_EQ(2, system.cameraCircularMasks()[1].size);
    EXPECT_EQ("7,7,2 9,400,4", circlesText(system.cameraCircularMasks()[2]));
    EXPECT_EQ(circlesText(system.cameraCircularMasks()[1]), circlesText(system.circles))
        << "the display shows other circles";
}

// Runs an add run first, to get circles that are known to lie over globs, then a prune run on the
// result. Of the five circles only 5,5,3 has no glob in it, so four have to be left.
TEST(CameraSystemBaseAutoMaskTest, APruneRunClearsTheHostsAndWritesBackOnlyTheCirclesGlobsFellInto) {
    SimHostProcess process(simhostProgram(), staticScene({"--port", "0", "--cameras", "2", "--circle", "1:5,5,3"}));
    RecordingCameraSystem system;
    BtExceptionHandler status;
    RecordingChanges changes;
    startScanning(system, hostText(process, 1), status, changes);
    // An add run puts circles over the globs; the starting circle covers none.
    system.autoMaskAllCameras(false, status);
    std::string written;
    ASSERT_TRUE(runToTheEnd(system, changes, status, written)) << errorsOf(status);
    // Kept before the prune run starts, because that run empties the hosts and the system's record
    // of their circles with them.
    const BtDArray<BtDArray<BhCircularMask> > grown = system.cameraCircularMasks();
    ASSERT_EQ(3, grown[0].size);
    ASSERT_EQ(2, grown[1].size);

    testing::internal::CaptureStderr();
    system.autoMaskAllCameras(true, status);
    const std::string started = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    // The hosts are cleared, which takes a restart of the connection, before the maskers are
    // activated. An add run has none of the four lines about clearing.
    EXPECT_EQ((std::vector<std::string>{"Starting auto mask camera all cameras.",
                                        "Clearing all masks for auto mask pruning.",
                                        "Closing connection to clear all masks.",
                                        "Restarting connection after clearing all masks.",
                                        "Done restarting connection after clearing all masks.", "Activating auto masker.",
                                        "Finished activating auto masker.", "Done starting auto mask camera all cameras."}),
              progressTexts(started))
        << started;
    // " | " is the text of two empty lists, one per camera. During the run the circles are gone
    // from the hosts while the maskers hold the full set, as the next check shows.
    EXPECT_EQ(" | ", circlesText(system.cameraCircularMasks())) << "the hosts kept their circles";
    EXPECT_EQ(circlesText(grown), circlesText(maskerCircles(system)));
    EXPECT_EQ(CameraAutoMasker::kPruneMode, system.autoMaskRun().masker(0).mode());

    ASSERT_TRUE(runToTheEnd(system, changes, status, written)) << errorsOf(status);
    EXPECT_EQ(kStopLines, progressTexts(written)) << written;
    BtDArray<BtDArray<BhCircularMask> > used = grown;
    // Index 0 is the starting circle that no glob fell into. The two grown circles stay in their
    // order, and camera 2 loses nothing.
    used[0] = circleList({grown[0][1], grown[0][2]});
    EXPECT_EQ(circlesText(used), circlesText(system.cameraCircularMasks()));
    // The line before checks the system's own record; this one reads the hosts anew, to show that
    // the circles really arrived there.
    EXPECT_EQ(circlesText(used), hostCircles(system));
}

// A prune run leaves the hosts without circles while it lasts, so whatever ends it early has to
// put the starting circles back. An add run never took them away: its hosts need no write, and the
// circles it had grown so far are given up.
TEST(CameraSystemBaseAutoMaskTest, APruneRunThatEndsEarlyWritesBackItsStartingCirclesAndAnAddRunWritesNothing) {
    struct Case {
        const char* label;
        bool prune;
        bool allCameras;
        std::vector<std::string> hostOptions;
        std::function<void(RecordingCameraSystem&, BtExceptionHandler&)> end;
    };
    const std::function<void(RecordingCameraSystem&, BtExceptionHandler&)> disconnect =
        [](RecordingCameraSystem& s, BtExceptionHandler&) { s.disconnect(); };
    const std::function<void(RecordingCameraSystem&, BtExceptionHandler&)> changeMode =
        [](RecordingCameraSystem& s, BtExceptionHandler& h) { EXPECT_TRUE(s.setScanMode(false, h)) << errorsOf(h); };
    // The stream of the run is the host's second stream connection: it breaks off in its 20th frame.
    const std::function<void(RecordingCameraSystem&, BtExceptionHandler&)> breakOff = [](RecordingCameraSystem& s,
                                                                                        BtExceptionHandler& h) {
        // The tick loop has a handler of its own, so that the error of the broken stream can be
        // checked apart from the messages of the case. The predicate is never true, which leaves a
        // failure as the way for the loop to end.
        RecordingChanges changes;
        BtExceptionHandler tick;
        EXPECT_FALSE(updateUntil(s, changes, tick, [] { return false; })) << "the stream did not break off";
        EXPECT_TRUE(tick.newestIsError());
        EXPECT_FALSE(s.isConnected());
        h.clear();
    };
    const std::vector<std::string> plain = {"--port", "0", "--cameras", "2"};
    // The break comes on the second stream connection, which a prune run opens when it restarts
    // after clearing. An add run stays on the first connection, so this ending is paired with a
    // prune run only.
    const std::vector<std::string> breaking = {"--port", "0", "--cameras", "2", "--close-mid-frame", "20"};
    const Case cases[] = {
        {"prune run, disconnect", true, true, plain, disconnect},
        {"prune run of one camera, mode change", true, false, plain, changeMode},
        {"prune run, the stream breaks off", true, true, breaking, breakOff},
        {"add run, disconnect", false, true, plain, disconnect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> options = c.hostOptions;
        options.insert(options.end(), {"--circle", "1:5,5,3", "--circle", "2:100,100,4", "--circle", "2:300,50,6"});
        SimHostProcess process(simhostProgram(), staticScene(options));
        RecordingCameraSystem system;
        BtExceptionHandler status;
        RecordingChanges changes;
        startScanning(system, hostText(process, 1), status, changes);
        const std::string starting = circlesText(system.cameraCircularMasks());
        ASSERT_EQ("5,5,3 | 100,100,4 300,50,6", starting);
        // The run of one camera works on camera 2, while the final comparison covers camera 1 as
        // well.
        system.selectCamera(2);

        testing::internal::CaptureStderr();
        if (c.allCameras)
            system.autoMaskAllCameras(c.prune, status);
        else
            system.autoMaskCamera(status, c.prune);
        testing::internal::GetCapturedStderr();
        ASSERT_FALSE(status.hasMessages()) << errorsOf(status);
        ASSERT_TRUE(system.autoMaskRun().anyActive());
        // Five frames put the run well under way, yet leave it short of both the 20th frame, where
        // one of the cases breaks off, and its regular end.
        ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.autoMaskRun().frameCount() >= 5; }))
            << errorsOf(status);
        ASSERT_TRUE(system.autoMaskRun().anyActive());

        testing::internal::CaptureStderr();
        c.end(system, status);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(system.autoMaskRun().anyActive());
        const std::vector<std::string> texts = progressTexts(written);
        const std::vector<std::string> writeBack = {"Writing back the masks the unfinished prune run started from."};
        EXPECT_EQ(c.prune ? writeBack : std::vector<std::string>(), texts) << written;
        // disconnect() is given no handler, so the global one is looked at for messages of a write
        // that went wrong.
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << errorsOf(BtGlobalExceptionHandler);
        // The hosts are asked directly, which works although the stream may be closed by now.
        EXPECT_EQ(starting, hostCircles(system));

        // The owed circles were written once: a later disconnect writes nothing.
        testing::internal::CaptureStderr();
        system.disconnect();
        const std::string later = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(progressTexts(later).empty()) << later;
    }
}

// Both hosts are up while the scan starts, so the circles of both are known; then the second one
// is stopped. The two cases share one system and the second builds on the state the first leaves
// behind, so they cannot be reordered or run singly.
TEST(CameraSystemBaseAutoMaskTest, APruneRunWhoseClearingFailsDoesNotStartAndReportsTheFailure) {
    SimHostProcess kept(simhostProgram(), staticScene({"--port", "0", "--cameras", "1", "--circle", "1:10,10,4"}));
    SimHostProcess lost(simhostProgram(), staticScene({"--port", "0", "--cameras", "1"}));
    RecordingCameraSystem system;
    BtExceptionHandler status;
    RecordingChanges changes;
    startScanning(system, hostText(kept, 1) + "," + hostText(lost, 1), status, changes);
    system.selectCamera(1);
    lost.stop();

    // The first run finds both hosts' circles known and cannot write; the hosts' circles are then
    // read again, so the second run knows the lost host's to be unknown, clears the remaining host
    // and fails on the restart.
    struct Case {
        const char* label;
        bool allCameras;
        // Tells whether the message about the failed sending is expected. The second case fails as
        // well, but on the restart, so that message must be absent there.
        bool writeFails;
        std::vector<std::string> clearing;
    };
    const Case cases[] = {
        {"all cameras", true, true,
         {"Starting auto mask camera all cameras.", "Clearing all masks for auto mask pruning.",
          "Closing connection to clear all masks.", "Restarting connection after clearing all masks.",
          "Clearing all masks failed."}},
        {"the current camera", false, false,
         {"Closing connection to clear camera masks.", "Restarting connection after clearing camera masks.",
          "Clearing camera masks failed."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case is to be judged by its own messages only.
        status.clear();
        testing::internal::CaptureStderr();
        if (c.allCameras)
            system.autoMaskAllCameras(true, status);
        else
            system.autoMaskCamera(status, true);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(system.autoMaskRun().anyActive());
        // The lines about activating the maskers must not appear: the circles are written back and
        // the run is reported as not started.
        EXPECT_EQ(joined(c.clearing, {"Writing back the masks auto mask pruning started from.",
                                      "Auto mask pruning not started."}),
                  progressTexts(written))
            << written;
        bool failed = false;
        // The whole list is searched from the newest message on, as a warning may have been added
        // after the error.
        for (const BtExceptionHandler::Message* m = status.top(); m != nullptr; m = m->next())
            failed = failed || m->isError();
        EXPECT_TRUE(failed) << errorsOf(status);
        EXPECT_EQ(c.writeFails, hosttest::holdsMessage(status, "Unable to send the circular masks to the hosts."))
            << errorsOf(status);
        EXPECT_FALSE(system.isConnected());
        // Camera 2 belongs to the stopped host, whose circles cannot be read, so its list is
        // empty. The call also reads the circles again between the two cases.
        EXPECT_EQ("10,10,4 | ", hostCircles(system)) << "the remaining host lost its circles";
    }
}

TEST(CameraSystemBaseAutoMaskTest, APruneRunLeavesAHostWhoseCirclesAreUnknownUntouched) {
    // The second host cannot send its circles, and shows on its error stream when it is sent some.
    SimHostProcess process(simhostProgram(), staticScene({"--port", "0", "--cameras", "1", "--circle", "1:5,5,3",
                                                          "--port", "0", "--cameras", "1", "--refuse", "cgm",
                                                          "--refuse", "csm"}),
                           2);
    RecordingCameraSystem system;
    BtExceptionHandler status;
    RecordingChanges changes;
    startScanning(system, hostText(process, 2), status, changes);
    const std::string unread =
        "W:Socket read error\nW:Could not read the circular masks of host " + hostText(process, 1, 1) + ".\n";
    // The exact text is checked and then cleared, so that the comparison at the end of the run
    // does not contain the messages of the connection.
    ASSERT_EQ(unread, StatusText(status));
    status.clear();
    const std::string unknown = "W:The circular masks of camera 2 (host " + hostText(process, 1, 1) +
                                ") are unknown and were left as they are.\n";

    testing::internal::CaptureStderr();
    system.autoMaskAllCameras(true, status);
    const std::string started = testing::internal::GetCapturedStderr();
    // The restart after clearing finds the host's circles unknown again.
    EXPECT_TRUE(onlyWarnings(status)) << errorsOf(status);
    // Printed wrapped: the host's name is a word of its own.
    EXPECT_NE(std::string::npos, started.find(hostText(process, 1, 1) + ")")) << started;
    ASSERT_TRUE(system.autoMaskRun().anyActive());

    std::string written;
    ASSERT_TRUE(runToTheEnd(system, changes, status, written)) << errorsOf(status);
    // The write-back leaves the host alone, and the restart after it cannot read its circles.
    EXPECT_EQ(unknown + unread, StatusText(status));
    // The host would print this line if it were sent circles, so its absence shows that neither
    // the clearing nor the write-back touched it.
    EXPECT_EQ(std::string::npos, process.errors().find("refusing csm")) << process.errors();
    // Both lists are empty for different reasons: camera 1's circle was pruned, and camera 2's
    // circles are unknown. This text does not tell the two apart.
    EXPECT_EQ(" | ", circlesText(system.cameraCircularMasks())) << "the starting circle covers no glob";
    // The global handler outlives the test, and another test in this program expects it to be
    // empty.
    BtGlobalExceptionHandler.clear();
}
