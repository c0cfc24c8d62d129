// Tests of the concrete camera system against simulated hosts: what its display data shows in either mode, the view states, and mask editing in the view.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/CameraGridCells.h"
#include "camerasystem/CameraSystem.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/camerasystem/MaskTestSupport.h"
#include "tests/support/ScratchDir.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

// The camera number counts from 1 while the lists count from 0. A null list gives "<unknown>", so
// a host that has not yet reported can be told from one that reported no masks, which gives an
// empty text.
std::string reported(const CameraSystem& system, int camera) {
    const BtNullable<BtDArray<BhRectangularMask> >& list = system.reportedRectangularMasks()[camera - 1];
    return list.isNull ? "<unknown>" : rectanglesText(list.value);
}

// The frames of the timecode's day at 60 frames a second.
long frameOfDay(const BtTimecode& timecode) {
    // For example, 1:02:03 and frame 4 gives ((60 + 2) * 60 + 3) * 60 + 4 = 223384. The count
    // starts again at midnight, so two results can be compared only within one day.
    return ((timecode.hour * 60L + timecode.minute) * 60L + timecode.second) * 60L + timecode.frame;
}

// Wrapping the mask in a list of one gives it the same format as reported(), so a single mask can
// be compared as text with a camera's whole list.
std::string rectangleText(const BhRectangularMask& mask) {
    BtDArray<BhRectangularMask> list;
    list.append(mask);
    return rectanglesText(list);
}

}  // namespace

TEST(CameraSystemTest, ANewSystemIsInLiveFeatureModeWithoutCamerasOrRuns) {
    CameraSystem system;
    EXPECT_FALSE(system.inScanMode());
    EXPECT_EQ(0, system.displayData.cameraDrawInfos.size);
    EXPECT_EQ(0, system.foundCameraNames().size);
    EXPECT_FALSE(system.isDraggingMask());
    // Live-feature mode halves the horizontal aspect; in scan mode it is 1, as the display data
    // test below checks.
    EXPECT_EQ(0.5f, system.displayData.aspectX);
    EXPECT_EQ(0, system.autoMaskRun().count());
}

// The name tail is given in hex, so "left" is followed by the bytes 1b, e9 and 09. The system
// keeps those bytes in cameraName(), and only the name in the display data has each of them
// written out as a backslash, an x and two hex digits.
TEST(CameraSystemTest, TheDisplayedCamerasNameIsShownWithItsControlsAndStrayBytesEscaped) {
    // An escape character, a Latin-1 letter and a tab.
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "1", "--names", "left", "--name-tail", "1be909"});
    CameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status) << process.errors();
    EXPECT_EQ("left\x1b\xe9\t", std::string(system.cameraName(0).cStr())) << "the name as the host sent it";
    system.setDisplayedCamera(1);
    ASSERT_FALSE(system.displayData.displayedCamera.isNull);
    EXPECT_EQ("left\\x1b\\xe9\\x09", std::string(system.displayData.displayedCamera.value.name.cStr()));
}

// One run goes through the overview, the single view and live-feature mode on the same connection.
// Each part builds on the state the one before it left, such as the selected camera and the
// thresholds already recorded, so the order of the steps matters.
TEST(CameraSystemTest, TheDisplayDataShowsTheGridInScanModeAndTheSelectedCameraInLiveFeatureMode) {
    ScratchDir dir;
    const std::string log = dir / "hosts.log";
    // Each --port begins another host: the first has cameras 1 and 2, the second has one camera,
    // which the system numbers 3. The region and the rectangle belong to camera 1 and the circle
    // to camera 2.
    SimHostProcess process(simhostProgram(),
                           {"--log", log, "--markers", "6", "--image", "320x240", "--port", "0", "--cameras", "2",
                            "--region", "1:100,300,50,250", "--rect", "1:110,60,130,80", "--circle", "2:10,20,5",
                            "--port", "0", "--cameras", "1"},
                           2);
    CameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 2), status)) << errorsOf(status) << process.errors();
    CameraDisplayData& display = system.displayData;
    EXPECT_EQ(1.0f, display.aspectX);
    EXPECT_EQ(1.0f, display.aspectY);
    ASSERT_EQ(3, system.displayData.cameraDrawInfos.size);

    // The overview: every camera's globs, masks, regions and frame states.
    system.setShowAllCameras(true);
    system.setDisplayedCamera(2);
    ASSERT_FALSE(display.displayedCamera.isNull);
    EXPECT_EQ(2, display.displayedCamera.value.number);
    EXPECT_EQ("cam2", std::string(display.displayedCamera.value.name.cStr()));
    RecordingChanges changes;
    // Globs and mask reports need not arrive in the same tick, so the wait covers both. Without
    // the second condition the mask checks below could meet a list that is still null.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] {
        return display.allGlobs.size == 3 && !system.reportedRectangularMasks()[0].isNull;
    })) << errorsOf(status) << process.errors();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(system.globCount(i + 1), display.allGlobs[i].size) << "camera " << i + 1;
    ASSERT_EQ(3, display.allRectangularMasks.size);
    ASSERT_FALSE(display.allRectangularMasks[0].isNull);
    EXPECT_EQ("110,60,130,80", rectanglesText(display.allRectangularMasks[0].value));
    // The cameras' lists are joined by bars, so the empty texts on either side show that cameras 1
    // and 3 have no circles.
    EXPECT_EQ(" | 10,20,5 | ", circlesText(display.allCircularMasks));
    EXPECT_EQ(CameraDisplayData::kBrightCircles, display.circleColourFlag);
    ASSERT_EQ(3, display.imageRegions.size);
    EXPECT_EQ(BtGlobImageRegion(100, 300, 50, 250), display.imageRegions[0]);
    EXPECT_EQ(3, display.frameDisabledStates.size);
    // A null number takes the displayed camera away again, at once and without an update.
    system.setDisplayedCamera(BtNullable<int>());
    EXPECT_TRUE(display.displayedCamera.isNull);

    // The single view of camera 1 in scan mode.
    system.setShowAllCameras(false);
    system.selectCamera(1);
    EXPECT_FALSE(display.showsAllCameras());
    ASSERT_FALSE(display.currentCamera.isNull);
    EXPECT_EQ(1, display.currentCamera.value);
    EXPECT_EQ(BtGlobImageRegion(100, 300, 50, 250), display.currentRegion);
    // The single view has its own mask list, apart from the overview's; the rectangle of camera 1
    // is awaited there before the globs are compared.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return display.rectangularMasks.size == 1; }))
        << errorsOf(status);
    EXPECT_EQ(system.globCount(1), display.displayedGlobCount());
    EXPECT_FALSE(display.frameDisabled);

    // A threshold goes to the host in scan mode, which reports it back.
    system.setCameraThreshold(3, 120);
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return !changes.thresholds.empty(); })) << errorsOf(status);
    // The change names the camera by its index from 0, so camera 3 set to 120 is recorded as "2
    // 120".
    EXPECT_EQ(std::vector<std::string>{"2 120"}, changes.thresholds);

    // Live-feature mode: the selection goes to the hosts, the live globs come from the segments,
    // and the live image, once asked for, gives the image size.
    ASSERT_TRUE(system.setScanMode(false, status)) << errorsOf(status);
    // Camera 1 is still selected from the single view, so the change of mode alone has to send its
    // name to the first host.
    EXPECT_TRUE(awaitLogged(log, process.port(0), "live camera " + std::string(system.cameraName(0).cStr())))
        << ReadFileText(log);
    system.selectCamera(3);
    // Camera 3 is on the second host, so its selection must show up in the log under that host's
    // port, with the name at index 2.
    EXPECT_TRUE(awaitLogged(log, process.port(1), "live camera " + std::string(system.cameraName(2).cStr())))
        << ReadFileText(log);
    EXPECT_EQ(0, display.circleColourFlag);
    // Globs are awaited before images are asked for, which shows that they do not depend on the
    // live image.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return display.displayedGlobCount() > 0; }))
        << errorsOf(status) << process.errors();
    system.setDisplayImages(true);
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return display.imageSize.width == 320; }))
        << errorsOf(status);
    EXPECT_EQ(240, display.imageSize.height);
    system.setCameraThreshold(3, 90);
    // The record still holds "2 120" from scan mode, so the new report is the second entry, at
    // index 1.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return changes.thresholds.size() == 2; }))
        << errorsOf(status);
    EXPECT_EQ("2 90", changes.thresholds[1]);
    system.clearLiveImage();
    // Clearing the live image also drops the globs shown with it, before any further tick.
    EXPECT_EQ(0, display.displayedGlobCount());
}

// Both rounds check the glob lists between the start and the first update, as a tick could already
// fill them. Each round then waits for real globs, so that the first connection leaves something
// behind that the restart has to clear.
TEST(CameraSystemTest, ARealtimeStartShowsEveryCameraInTheGridWithoutTheGlobsOfTheLastConnection) {
    SimHostProcess process(simhostProgram(), {"--markers", "6", "--port", "0", "--cameras", "2"});
    CameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    CameraDisplayData& display = system.displayData;
    BgCameraGrid grid;
    BtDArray<CameraDrawParams> params;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start == 1 ? "first start" : "restart");
        if (start == 1) {
            ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
            system.setShowAllCameras(true);
        } else {
            system.disconnect();
            ASSERT_TRUE(system.startConnection(status, 1)) << errorsOf(status);
        }
        // Before the first frame every camera has an empty glob list; after a restart the grid,
        // whose other lists the first connection filled, shows every camera.
        ASSERT_EQ(2, display.allGlobs.size);
        EXPECT_EQ(0, display.allGlobs[0].size);
        EXPECT_EQ(0, display.allGlobs[1].size);
        if (start == 2) {
            // The grid is built with no image size and before any frame, and must still hold both
            // cameras.
            buildGridCells(display, ImageSize{0, 0}, grid, params);
            EXPECT_EQ(2, grid.cameras.size);
        }
        RecordingChanges changes;
        ASSERT_TRUE(updateUntil(system, changes, status, [&] { return display.allGlobs[0].size > 0; }))
            << errorsOf(status) << process.errors();
    }
}

TEST(CameraSystemTest, EveryStartResetsThePanAndZoomOfEveryCamerasViewState) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    CameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    ASSERT_EQ(2, system.displayData.cameraDrawInfos.size);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(0.0f, system.displayData.cameraDrawInfos[i].panX);
        EXPECT_EQ(1.0f, system.displayData.cameraDrawInfos[i].zoom);
    }
    // Each value differs from what a start sets, so a field that was not reset would show. The
    // rotation is changed too, to prove that it survives the restart.
    system.displayData.cameraDrawInfos[1].panX = 0.25f;
    system.displayData.cameraDrawInfos[1].panY = -0.5f;
    system.displayData.cameraDrawInfos[1].zoom = 3.0f;
    system.displayData.cameraDrawInfos[1].rotation = 0.5f;
    system.disconnect();
    ASSERT_TRUE(system.startConnection(status, 1)) << errorsOf(status);
    ASSERT_EQ(2, system.displayData.cameraDrawInfos.size);
    EXPECT_EQ(0.0f, system.displayData.cameraDrawInfos[1].panX);
    EXPECT_EQ(0.0f, system.displayData.cameraDrawInfos[1].panY);
    EXPECT_EQ(1.0f, system.displayData.cameraDrawInfos[1].zoom);
    EXPECT_EQ(0.5f, system.displayData.cameraDrawInfos[1].rotation) << "the rotation is not the start's to reset";
}

TEST(CameraSystemTest, AMaskDraggedInTheViewIsAddedAndTheSelectedMaskDeletedThroughTheHost) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "1"});
    CameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    system.selectCamera(1);
    CameraDisplayData& display = system.displayData;
    const ImageSize size = display.imageSizeFor(display.currentRegion);
    // The view needs its size and the image's before corners given in view coordinates can be
    // turned into a mask in the image.
    display.imageView.setView(display.cameraDrawInfos[0], 640, 480, size.width, size.height, 1.0f);
    RecordingChanges changes;
    // Until the host has reported its masks the list is unknown; after this wait an empty text
    // means that the camera really has none.
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return system.currentCameraMasks(); })) << errorsOf(status);
    EXPECT_EQ("", reported(system, 1));

    // The second corner lies left of and above the first.
    system.setDraggedMaskCorners(400, 300, 100, 60);
    ASSERT_TRUE(system.isDraggingMask());
    // The mask is copied here because adding it ends the drag, and the later checks compare the
    // host's list with it.
    const BhRectangularMask dragged = display.draggedRect().value;
    EXPECT_LT(dragged.x1, dragged.x2);
    EXPECT_LT(dragged.y1, dragged.y2);
    // The corners were dragged from (400, 300) to (100, 60); given the other way round they must
    // yield the same mask, with the smaller coordinates first.
    EXPECT_EQ(rectangleText(display.rectFromCorners(100, 60, 400, 300)), rectangleText(dragged));
    system.addDraggedMask();
    EXPECT_FALSE(system.isDraggingMask());
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return display.rectangularMasks.size == 1; }))
        << errorsOf(status) << process.errors();
    EXPECT_EQ(rectangleText(dragged), reported(system, 1));
    // Without a drag nothing is added: the host's list stays as it is for ten more frames.
    system.addDraggedMask();
    // A mask wrongly sent would come back only after some frames, so the check waits for the
    // timecode to move on by ten instead of looking at once.
    const long seen = frameOfDay(system.lastTimecode());
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return frameOfDay(system.lastTimecode()) >= seen + 10; }))
        << errorsOf(status);
    EXPECT_EQ(rectangleText(dragged), reported(system, 1));

    // The mask covers 100 to 400 across and 60 to 300 down in the view: (20, 20) lies outside it
    // and (250, 180) is its centre.
    EXPECT_FALSE(system.selectMaskAt(20, 20));
    ASSERT_TRUE(system.selectMaskAt(250, 180));
    system.deleteSelectedMask();
    // Deleting only sends the request. The mask and its selection stay until the host reports the
    // shorter list.
    EXPECT_FALSE(display.selectedMask().isNull) << "the selection went before the host's list changed";
    ASSERT_TRUE(updateUntil(system, changes, status, [&] { return display.rectangularMasks.size == 0; }))
        << errorsOf(status);
    EXPECT_TRUE(display.selectedMask().isNull);
    EXPECT_EQ("", reported(system, 1));
}

// Camera 2 starts with one circle and sees two reflections and no markers, so the run should end
// with three circles. They are compared in three places: the run, the host's reported masks and
// the display.
TEST(CameraSystemTest, AnAutoMaskRunShowsItsCirclesBrightAndWritesThemToTheHost) {
    SimHostProcess process(simhostProgram(),
                           {"--markers", "0", "--reflections", "2", "--port", "0", "--cameras", "2", "--circle", "2:5,5,3"});
    CameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    system.selectCamera(2);
    // Capturing lasts from before the run starts until it ends. It has to be closed before the
    // next assertion, since a failed ASSERT leaves the test at once and the capture would stay
    // open for later tests.
    testing::internal::CaptureStderr();
    system.autoMaskCamera(status, false);
    ASSERT_EQ(2, system.autoMaskRun().count());
    EXPECT_EQ(2.5f, system.autoMaskRun().masker(1).growMargin()) << "the program's circle parameters";
    EXPECT_EQ(5.0f, system.autoMaskRun().masker(1).maxRadius());
    RecordingChanges changes;
    bool shown = false;
    const bool ended = updateUntil(system, changes, status, [&] {
        const BtDArray<BhCircularMask> circles = system.autoMaskRun().circles(1);
        // The flag stays set once a tick has matched. More than one circle is required because the
        // host's own circle is in the run's list from before, and the run must still be active, so
        // the final result alone does not count.
        shown = shown || (system.autoMaskRun().anyActive() && circles.size > 1 &&
                          circlesText(system.displayData.circularMasks) == circlesText(circles));
        return !system.autoMaskRun().anyActive();
    });
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended) << errorsOf(status) << process.errors();
    EXPECT_TRUE(shown) << "the growing circles were not shown";
    EXPECT_EQ(CameraSystemBase::kAutoMaskTicks, system.autoMaskRun().frameCount());
    ASSERT_EQ(3, system.cameraCircularMasks()[1].size) << circlesText(system.cameraCircularMasks());
    EXPECT_EQ(circlesText(system.autoMaskRun().circles(1)), circlesText(system.cameraCircularMasks()[1]));
    // Camera 1 was not selected, so the run must leave its masks empty.
    EXPECT_EQ("", circlesText(system.cameraCircularMasks()[0]));
    EXPECT_EQ(circlesText(system.cameraCircularMasks()[1]), circlesText(system.displayData.circularMasks));
    EXPECT_EQ(CameraDisplayData::kBrightCircles, system.displayData.circleColourFlag);
}
