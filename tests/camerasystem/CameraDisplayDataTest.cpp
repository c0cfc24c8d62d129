// Tests of the camera display data: image sizes, glob statistics of scan and live frames, and the mask drag and selection.
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/CameraDisplayData.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/camerasystem/PixelComponents.h"
#include "tests/support/SegmentLists.h"

using namespace camerasystemtest;
using BhDovraProtocol::Segment;
using simhosttest::SimHostProcess;

namespace {

// Checks how raw region, glob, mask and pixel values are turned into what a camera display shows.
// Globs arrive either as lists in glob coordinates or as segments of a live frame, and both are
// compared with positions in image pixels. Clicks and drags run the other way, from window pixels
// through the view to glob coordinates, so those tests need a display with its image size and view
// set. Many tests drive one display through a table of steps that build on each other, so the
// order of the rows matters. One test takes its frames from a simulated host process and compares
// the globs with spots counted from the pixels.
typedef CameraDisplayData::GlobList GlobList;

BtDArray<BhRectangularMask> masks(const std::vector<BhRectangularMask>& list) {
    BtDArray<BhRectangularMask> array;
    for (const BhRectangularMask& m : list)
        array.append(m);
    return array;
}

/// A 640 x 480 window that shows a 640 x 480 image exactly at zoom 1.
struct ViewedDisplay {
    // The image size is set before the view, so that window pixels and image pixels coincide one
    // to one.
    ViewedDisplay() {
        display.setImageSize(640, 480);
        view();
    }
    // Has to be called again after zoom or pan in the state is changed, because the display
    // converts through its imageView and not through this state directly.
    void view() { display.imageView.setView(state, 640, 480, 640, 480, 1.0f); }

    BgImageView::CamDrawInfo state;
    CameraDisplayData display;
};

}  // namespace

// All steps share one display, so a row depends on the rows above it: the first four must leave
// the size open for the fifth to fix it, and the last two show that it then holds.
TEST(CameraDisplayDataTest, TheImageSizeIsFixedByTheFirstRegionThatGivesOne) {
    CameraDisplayData display;
    struct Step {
        const char* label;
        BtGlobImageRegion region;
        int width;
        int height;
    };
    // The extent from -1e30 to 1e30 is far outside the range of an int, so it has to be rejected
    // before any conversion to one.
    const float huge = 1e30f;
    // The regions give the two x bounds and then the two y bounds. In the fifth row 1280.6 - 0.2 =
    // 1280.4 rounds to 1280, and the y bounds run downwards, so the height is the absolute
    // difference, 1024.3, rounded to 1024.
    const Step steps[] = {
        {"a zero region gives the default", BtGlobImageRegion(), 640, 480},
        {"a degenerate region gives the default", BtGlobImageRegion(5, 5, 0, 480), 640, 480},
        {"a region wider than any image gives the default", BtGlobImageRegion(-huge, huge, 0, 480), 640, 480},
        {"a region of NaN gives the default", BtGlobImageRegion(NAN, 1, 0, 480), 640, 480},
        {"a region's extents, rounded", BtGlobImageRegion(0.2f, 1280.6f, 1024.3f, 0), 1280, 1024},
        {"later regions keep it", BtGlobImageRegion(0, 512, 0, 440), 1280, 1024},
        {"and so does a zero region", BtGlobImageRegion(), 1280, 1024},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        const ImageSize size = display.imageSizeFor(s.region);
        EXPECT_EQ(s.width, size.width);
        EXPECT_EQ(s.height, size.height);
    }
    // The first region given to a zero current region became current.
    EXPECT_EQ(BtGlobImageRegion(5, 5, 0, 480), display.currentRegion);
    // A live image's size replaces it.
    display.setImageSize(800, 600);
    EXPECT_EQ(800, display.imageSizeFor(BtGlobImageRegion(0, 512, 0, 440)).width);
}

// The three cameras cover a zero region, a real region and a list that has no region of its own,
// since only two regions are passed for three lists.
TEST(CameraDisplayDataTest, ScanGlobsAreConvertedToImagePixelsAndSizedByTheImageWidth) {
    CameraDisplayData display;
    BtDArray<GlobList> lists;
    lists.resize(3);
    lists[0].count = 1;
    lists[0].points[0] = {256, 220};
    lists[1].count = 2;
    lists[1].points[0] = {0.5f, 0.5f};
    lists[1].points[1] = {640.5f, 480.5f};
    lists[2].count = -3;
    BtDArray<BtGlobImageRegion> regions;
    regions.append(BtGlobImageRegion());
    regions.append(BtGlobImageRegion(0, 640, 0, 480));

    display.setAllGlobs(lists, 3, regions);
    ASSERT_EQ(3, display.allGlobs.size);
    // The first camera's zero region leaves the size open; the second one fixes it at 640 x 480.
    ASSERT_EQ(1, display.allGlobs[0].size);
    // With a zero region the 640 x 480 default image spans 512 x 440 glob units: 256 * 640 / 512 =
    // 320 and 220 * 480 / 440 = 240.
    EXPECT_FLOAT_EQ(320.0f, display.allGlobs[0][0].x);
    EXPECT_FLOAT_EQ(240.0f, display.allGlobs[0][0].y);
    EXPECT_FLOAT_EQ(0.0f, display.allGlobs[0][0].angle);
    // The size is 640 / 512 = 1.25, the same factor that scales x. Height plays no part in it, as
    // 480 / 440 would give about 1.09.
    EXPECT_FLOAT_EQ(1.25f, display.allGlobs[0][0].major);
    EXPECT_FLOAT_EQ(1.25f, display.allGlobs[0][0].minor);
    EXPECT_FLOAT_EQ(1.25f, display.allGlobs[0][0].area);
    ASSERT_EQ(2, display.allGlobs[1].size);
    // The region is as large as the image, so the scale is 1 and only a shift of half a pixel
    // remains: 0.5 becomes 0 and 640.5 becomes 640.
    EXPECT_FLOAT_EQ(0.0f, display.allGlobs[1][0].x);
    EXPECT_FLOAT_EQ(0.0f, display.allGlobs[1][0].y);
    EXPECT_FLOAT_EQ(640.0f, display.allGlobs[1][1].x);
    EXPECT_FLOAT_EQ(480.0f, display.allGlobs[1][1].y);
    EXPECT_EQ(0, display.allGlobs[2].size) << "a negative count";

    // Fewer cameras drop the rest; more lists than the count are not read.
    display.setAllGlobs(lists, 1, regions);
    EXPECT_EQ(1, display.allGlobs.size);
    // A count beyond what a list can hold is cut to kMaxGlobsPerCamera instead of being used as it
    // is.
    lists[0].count = 100000;
    display.setCurrentGlobs(&lists[0], BtGlobImageRegion());
    EXPECT_EQ(BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera, display.displayedGlobCount());
    // A null list empties the display; the globs of the call before must not stay on screen.
    display.setCurrentGlobs(nullptr, BtGlobImageRegion());
    EXPECT_EQ(0, display.displayedGlobCount());
}

// The same frame is set under different aspects, which shows that the aspect decides which
// components pass while the reported centre stays in plain image pixels.
TEST(CameraDisplayDataTest, LiveGlobsAreJudgedWithTheAspectAndKeptUnscaled) {
    CameraDisplayData display;
    display.setLiveFrame(segmentList({}));
    EXPECT_EQ(0, display.displayedGlobCount());

    // A single pixel passes; a column of 8 pixels stretched by the default aspect does not.
    std::vector<std::array<int, 3> > runs = {{0, 10, 1}, {0, 50, 1}};
    // Each run is a row, a first column and a length. Rows 1 to 7 continue the run at column 10 of
    // row 0, so the eight runs join into one component, while the pixel at column 50 stays on its
    // own.
    for (int row = 1; row < 8; ++row)
        runs.push_back({row, 10, 1});
    const BtDArray<Segment> frame = segmentList(runs);
    display.setLiveFrame(frame);
    ASSERT_EQ(1, display.displayedGlobCount());
    // The centre is the pixel's own column, 50, with no aspect factor applied. It also proves that
    // the glob left over is the single pixel and not the column at 10.
    EXPECT_FLOAT_EQ(50.0f, display.globs[0].x);
    EXPECT_FLOAT_EQ(0.0f, display.globs[0].angle);
    EXPECT_NEAR(0.7598f, display.globs[0].major, 1e-4);
    EXPECT_NEAR(0.7598f, display.globs[0].minor, 1e-4);

    // The frame is set again after the aspect changes so that its components are judged anew.
    // Without the stretch the column passes as well, which makes two globs.
    display.setAspect(1.0f, 1.0f);
    display.setLiveFrame(frame);
    EXPECT_EQ(2, display.displayedGlobCount());

    // A component of 50 pixels always passes, with the fixed shape.
    display.setAspect(0.1f, 10.0f);
    display.setLiveFrame(segmentList({{3, 0, 50}}));
    ASSERT_EQ(1, display.displayedGlobCount());
    // The run is level, yet the angle is a quarter of pi and the minor axis is 0, so these values
    // are the fixed shape and not measured from the pixels.
    EXPECT_NEAR(0.7854f, display.globs[0].angle, 1e-4);
    EXPECT_NEAR(1.6818f, display.globs[0].major, 1e-4);
    EXPECT_FLOAT_EQ(0.0f, display.globs[0].minor);
}

// Works out the expected spots from the raw image independently of the segments, so a mistake in
// joining segments into globs cannot hide in both results.
TEST(CameraDisplayDataTest, LiveGlobsOfTheSimulatedSceneLieOnTheBrightSpotsOfItsImages) {
    SimHostProcess process(simhostProgram(), {"--markers", "12", "--reflections", "3", "--port", "0", "--cameras", "2"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    system.setDisplayImages(true);
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status) << process.errors();
    system.selectCamera(2);
    RecordingChanges changes;
    CameraDisplayData display;
    // The aspect has to be that of the system, as it takes part in deciding which components are
    // shown.
    display.setAspect(system.aspectX, system.aspectY);
    const BhAbstractDovraLiveFeatClient& live = system.liveFeatStream();
    int framesWithGlobs = 0;
    ASSERT_TRUE(updateUntil(system, changes, status, [&] {
        // An update without an image or without segments has nothing to compare, so it is passed
        // over and does not count towards the three frames.
        if (live.currentImage == nullptr || live.segmentCount == 0)
            return false;
        // The truth: the 8-connected spots brighter than the camera's threshold.
        PixelGrid grid(live.imageWidth, live.imageHeight);
        for (int y = 0; y < live.imageHeight; ++y) {
            for (int x = 0; x < live.imageWidth; ++x) {
                // The comparison is strict: a pixel exactly at the threshold is dark. The index is
                // widened to size_t before the multiplication.
                if (live.currentImage[size_t(y) * live.imageWidth + x] > system.cameraThreshold(2))
                    grid.put(x, y);
            }
        }
        const std::vector<PixelSums> spots = grid.components();
        display.setLiveFrame(live.segments);
        // The centres are looked up by exact float equality, so they are formed as a float sum
        // divided by a float count; another way of rounding would make the lookup miss.
        std::set<std::pair<float, float> > centres;
        for (const PixelSums& spot : spots)
            centres.insert({float(spot.sumX) / float(spot.count), float(spot.sumY) / float(spot.count)});
        // Every spot must be a component in the pool, but the display may show fewer, because
        // components that fail the shape test are left out. Hence equality here and only an upper
        // bound below.
        EXPECT_EQ(int(spots.size()), countGlobComponents(display.globPool, display.globPool.newest()));
        EXPECT_LE(display.displayedGlobCount(), int(spots.size()));
        for (int i = 0; i < display.displayedGlobCount(); ++i) {
            EXPECT_EQ(1u, centres.count({display.globs[i].x, display.globs[i].y}))
                << "glob at " << display.globs[i].x << ", " << display.globs[i].y;
        }
        if (display.displayedGlobCount() > 0)
            ++framesWithGlobs;
        // Ends after three frames with globs, or at once on a failure, so that a wrong result is
        // not reported again for each later frame. The failed expectation still fails the test.
        return framesWithGlobs >= 3 || ::testing::Test::HasFailure();
    })) << errorsOf(status) << process.errors();
}

TEST(CameraDisplayDataTest, AWindowPixelConvertsThroughTheViewsPanAndZoom) {
    ViewedDisplay d;
    struct Case {
        const char* label;
        float zoom;
        float pan;
        int x;
        int y;
        float globX;
        float globY;
    };
    // At zoom 1 the glob point is (x * 512 / 640, y * 440 / 480), so (320, 240) gives (256, 220).
    // At zoom 2 with a pan of -0.5 the first window pixel lies at image point (159.75, 119.75),
    // which gives 159.75 * 0.8 = 127.8 and 119.75 * 11 / 12 = 109.770833.
    const Case cases[] = {
        {"the top left pixel at zoom 1", 1.0f, 0.0f, 0, 0, 0.0f, 0.0f},
        {"the centre at zoom 1", 1.0f, 0.0f, 320, 240, 256.0f, 220.0f},
        {"the top left pixel at zoom 2", 2.0f, -0.5f, 0, 0, 127.8f, 109.770833f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        d.state.zoom = c.zoom;
        d.state.panX = c.pan;
        d.state.panY = c.pan;
        // Hands the changed zoom and pan to the display; without it the conversion would still use
        // the view of the previous case.
        d.view();
        const BtGlobCoords glob = d.display.windowToGlob(c.x, c.y, ImageSize{640, 480});
        EXPECT_NEAR(c.globX, glob.x, 1e-3);
        EXPECT_NEAR(c.globY, glob.y, 1e-3);
    }
}

TEST(CameraDisplayDataTest, AClickSelectsTheFirstMaskUnderItUntilTheHostsListChanges) {
    ViewedDisplay d;
    // At zoom 1 the window pixel (x, y) is the glob point (0.8 x, 11/12 y).
    d.display.setRectangularMasks(masks({BhRectangularMask{0, 0, 100, 100}, BhRectangularMask{50, 50, 200, 200}}));
    struct Case {
        const char* label;
        int x;
        int y;
        bool selects;
        int index;
    };
    // In glob units the clicks are (80, 88), (160, 176), (200, 176) and about (320, 367). The
    // first lies in both masks and the lower index wins; the third has x equal to x2 = 200, so the
    // edge belongs to the mask.
    const Case cases[] = {
        {"inside both", 100, 96, true, 0},
        {"inside the second only", 200, 192, true, 1},
        {"on the second's right edge", 250, 192, true, 1},
        {"outside both", 400, 400, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.selects, d.display.selectMaskAt(c.x, c.y));
        const BtNullable<BhRectangularMask> selected = d.display.selectedMask();
        // The last case follows one that selected a mask, so the null here also shows that a click
        // outside all masks clears the selection.
        ASSERT_EQ(!c.selects, selected.isNull);
        if (c.selects) {
            // The right edge tells the two masks apart: 100 for the first and 200 for the second.
            EXPECT_FLOAT_EQ(c.index == 0 ? 100.0f : 200.0f, selected.value.x2);
        }
    }

    // Selects again, because the last case of the table left nothing selected.
    ASSERT_TRUE(d.display.selectMaskAt(200, 192));
    d.display.setRectangularMasks(masks({BhRectangularMask{0, 0, 100, 100}, BhRectangularMask{50, 50, 200, 200}}));
    EXPECT_FALSE(d.display.selectedMask().isNull) << "the same list again";
    // Only y2 of the selected mask moves, from 200 to 201. The clicked point would still be
    // inside, but the list is a different one, so the selection goes.
    d.display.setRectangularMasks(masks({BhRectangularMask{0, 0, 100, 100}, BhRectangularMask{50, 50, 200, 201}}));
    EXPECT_TRUE(d.display.selectedMask().isNull);
    ASSERT_TRUE(d.display.selectMaskAt(200, 192));
    // The second mask was selected, and its index no longer exists in a list of one.
    d.display.setRectangularMasks(masks({BhRectangularMask{0, 0, 100, 100}}));
    EXPECT_TRUE(d.display.selectedMask().isNull) << "a shorter list";
}

TEST(CameraDisplayDataTest, ADraggedRectangleHasItsSmallerCornerFirst) {
    ViewedDisplay d;
    EXPECT_TRUE(d.display.draggedRect().isNull);
    // The drag runs from the lower right to the upper left: the corners convert to (160, 176) and
    // (80, 88) and must come out swapped, each axis sorted. rectFromCorners only computes the
    // rectangle; setDraggedRect keeps it.
    d.display.setDraggedRect(d.display.rectFromCorners(200, 192, 100, 96));
    ASSERT_FALSE(d.display.draggedRect().isNull);
    const BhRectangularMask r = d.display.draggedRect().value;
    EXPECT_FLOAT_EQ(80.0f, r.x1);
    EXPECT_FLOAT_EQ(88.0f, r.y1);
    EXPECT_FLOAT_EQ(160.0f, r.x2);
    EXPECT_FLOAT_EQ(176.0f, r.y2);
    d.display.endDrag();
    EXPECT_TRUE(d.display.draggedRect().isNull);
}

// The flag follows the last call that was accepted, whichever of the three setters made it, and it
// is 1 before any call.
TEST(CameraDisplayDataTest, CirclesTakeTheirColourFromTheMode) {
    CameraDisplayData display;
    EXPECT_EQ(1, display.circleColourFlag);
    BtDArray<BhCircularMask> circles;
    circles.append(BhCircularMask{1, 2, 3});
    display.setCircularMasks(circles, false);
    EXPECT_EQ(0, display.circleColourFlag);
    EXPECT_EQ(1, display.circularMasks.size);
    BtDArray<BtDArray<BhCircularMask> > all;
    all.append(circles);
    all.append(BtDArray<BhCircularMask>());
    display.setAllCircularMasks(all, true);
    EXPECT_EQ(1, display.circleColourFlag);
    EXPECT_EQ(2, display.allCircularMasks.size);

    // One camera's list is replaced, the others are left; an index without a list changes nothing.
    BtDArray<BhCircularMask> other;
    other.append(BhCircularMask{4, 5, 6});
    other.append(BhCircularMask{7, 8, 9});
    display.setCameraCircularMasks(1, other, false);
    EXPECT_EQ(0, display.circleColourFlag);
    ASSERT_EQ(2, display.allCircularMasks.size);
    EXPECT_EQ(1, display.allCircularMasks[0].size);
    ASSERT_EQ(2, display.allCircularMasks[1].size);
    EXPECT_EQ(7.0f, display.allCircularMasks[1][1].x);
    // The two indexes lie just outside a range of two lists. The calls pass true while the flag
    // stays 0, so a refused call must leave the flag alone as well as the lists.
    for (int index : {-1, 2}) {
        display.setCameraCircularMasks(index, circles, true);
        EXPECT_EQ(0, display.circleColourFlag) << index;
        EXPECT_EQ(2, display.allCircularMasks.size) << index;
        EXPECT_EQ(1, display.allCircularMasks[0].size) << index;
        EXPECT_EQ(2, display.allCircularMasks[1].size) << index;
    }
}

// Each step compares the revisions before and after it, so a revision must move exactly when the
// content of that camera's masks differs from what the display already holds.
TEST(CameraDisplayDataTest, OnlyTheCamerasWhoseMasksChangeGetANewMaskRevision) {
    CameraDisplayData display;
    BtDArray<BhCircularMask> one;
    one.append(BhCircularMask{1, 2, 3});
    BtDArray<BtDArray<BhCircularMask> > circles;
    circles.resize(3);
    circles[1] = one;
    BhDovraProtocol::RectangularMaskLists rectangles;
    // The entries start out null, which means that the rectangles are not known; that is different
    // from a known, empty list.
    rectangles.resize(3);
    display.setAllCircularMasks(circles, true);
    display.setAllRectangularMasks(rectangles);
    // Reads four indexes although there are only three lists, so that the index past the lists is
    // watched too.
    const auto revisions = [&] {
        std::vector<unsigned int> now;
        for (int i = 0; i < 4; ++i)
            now.push_back(display.maskRevision(i));
        return now;
    };
    struct Step {
        const char* label;
        std::function<void()> apply;
        std::vector<bool> changed;
    };
    BtDArray<BhRectangularMask> box;
    box.append(BhRectangularMask{0, 0, 5, 5});
    BtDArray<BhCircularMask> another;
    // Differs from the first circle only in x, so a comparison of list lengths would miss the
    // replacement.
    another.append(BhCircularMask{4, 2, 3});
    // The steps build on each other, and the lambdas hold references, so an edit of the lists
    // takes place when its step runs and not when the table is built. The flag alone moves no
    // revision, as the first step shows.
    const Step steps[] = {
        {"the same circles again", [&] { display.setAllCircularMasks(circles, false); }, {false, false, false, false}},
        {"one list changed among all",
         [&] {
             circles[2] = one;
             display.setAllCircularMasks(circles, true);
         },
         {false, false, true, false}},
        {"one camera's circles alone", [&] { display.setCameraCircularMasks(0, one, true); }, {true, false, false, false}},
        {"the same circles for that camera", [&] { display.setCameraCircularMasks(0, one, true); },
         {false, false, false, false}},
        {"a camera past the lists", [&] { display.setCameraCircularMasks(3, one, true); }, {false, false, false, false}},
        {"one camera's circle replaced by another", [&] { display.setCameraCircularMasks(0, another, true); },
         {true, false, false, false}},
        {"one list among all replaced by as many other circles",
         [&] {
             // The display already holds this circle for camera 0 from the step two rows up, so
             // setting it changes nothing there. Only camera 1, which still held the old circle,
             // gets a new revision.
             circles[0] = another;
             circles[1] = another;
             display.setAllCircularMasks(circles, true);
         },
         {false, true, false, false}},
        {"one camera's rectangles become known",
         [&] {
             // Going from null to an empty list counts as a change, although there is no rectangle
             // to draw in either state.
             rectangles[1] = BtDArray<BhRectangularMask>();
             display.setAllRectangularMasks(rectangles);
         },
         {false, true, false, false}},
        {"and gain a rectangle",
         [&] {
             rectangles[1] = box;
             display.setAllRectangularMasks(rectangles);
         },
         {false, true, false, false}},
        {"the same rectangles again", [&] { display.setAllRectangularMasks(rectangles); }, {false, false, false, false}},
        {"a bump from elsewhere", [&] { display.bumpMaskRevision(3); }, {false, false, false, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        const std::vector<unsigned int> before = revisions();
        step.apply();
        const std::vector<unsigned int> after = revisions();
        // Only whether a revision moved is compared, not by how much.
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(step.changed[i], after[i] != before[i]) << "camera index " << i;
    }
    EXPECT_EQ(1, display.allCircularMasks[0].size);
    const unsigned int single = display.circularMasksRevision;
    display.setCircularMasks(one, true);
    // The second call differs in the colour flag only, so the revision rises once for the two
    // calls.
    display.setCircularMasks(one, false);
    EXPECT_EQ(single + 1, display.circularMasksRevision) << "the current camera's list, set twice";
    display.setCircularMasks(another, false);
    EXPECT_EQ(single + 2, display.circularMasksRevision) << "the current camera's circle replaced by another";
    EXPECT_EQ(0, display.circleColourFlag);
}
