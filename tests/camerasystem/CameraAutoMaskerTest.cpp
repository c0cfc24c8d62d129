// Tests of the auto-maskers: fed frames with the circles they must leave, and a differential test
// against the plain scan of every circle.
#include "camerasystem/CameraAutoMaskers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/LinearAutoMasker.h"

namespace {

using GlobList = BhAbstractDovraRealtimeClient::GlobList;
using Point = GlobList::Point;
using Frame = std::vector<Point>;

// Tests the auto-maskers against circles worked out by hand and against LinearAutoMasker, whose
// circles, flags and nearest finds theirs must match. A run sets the parameters, hands over
// starting circles where it has them, activates, feeds frames and stops. Adding changes circles as
// globs arrive, while pruning marks the circles that held a glob and drops the others at the stop,
// so final circles are read after it. The random runs use fixed seeds and place many globs near
// the reference's current circles.
struct Circle {
    float x;
    float y;
    float radius;
};

BhCircularMask mask(const Circle& c) {
    BhCircularMask m;
    m.x = c.x;
    m.y = c.y;
    m.radius = c.radius;
    return m;
}

BtDArray<BhCircularMask> masks(const std::vector<Circle>& circles) {
    BtDArray<BhCircularMask> result;
    for (const Circle& c : circles) {
        result.append(mask(c));
    }
    return result;
}

// Writes the circles in list order, so one comparison covers count, order and values, and a
// failure shows both lists. An empty list gives an empty text. %g drops trailing zeros, so a
// radius of 2.5 at the origin reads (0 0 2.5), but it keeps six digits only; the differential
// tests compare bits instead.
std::string describe(const BtDArray<BhCircularMask>& circles) {
    std::string text;
    for (int i = 0; i < circles.size; ++i) {
        char item[96];
        std::snprintf(item, sizeof item, "(%g %g %g)", circles[i].x, circles[i].y, circles[i].radius);
        text += item;
    }
    return text;
}

// Goes through masks() so that expected values get the same conversion and format as the masker's
// own circles.
std::string describe(const std::vector<Circle>& circles) { return describe(masks(circles)); }

// One glob list per camera; a camera without a frame reports no globs.
BtDArray<GlobList> globLists(const std::vector<Frame>& frames) {
    // The result is as long as frames, which may be fewer than the cameras a test names to
    // addFrame.
    BtDArray<GlobList> lists;
    lists.resize(static_cast<int>(frames.size()));
    for (int i = 0; i < lists.size; ++i) {
        const Frame& frame = frames[static_cast<size_t>(i)];
        lists[i].count = static_cast<int>(frame.size());
        // The copy has no bound of its own, so a frame must fit into points. The largest frame
        // built below has 300 + 50 * 23 = 1450 globs.
        for (size_t g = 0; g < frame.size(); ++g) {
            lists[i].points[g] = frame[g];
        }
    }
    return lists;
}

// With a margin of 2.5 and a largest radius of 5, a glob at (11, 10) lies 1 from the centre (10,
// 10), so the radius becomes 1 + 2.5 = 3.5. A glob at (13, 10) would need 3 + 2.5 = 5.5, which is
// too wide, so it gets its own circle of radius 2.5. At (10.5, 10) the need is 3, and a radius of
// 4 stays.
TEST(CameraAutoMaskerTest, FedFramesGrowAddAndPruneCircles) {
    const struct {
        const char* label;
        // Mode 0 adds and mode 1 prunes; 2 stands for a mode the maskers do not act on.
        int mode;
        std::vector<Circle> start;
        std::vector<Frame> frames;
        // Order matters here, since new circles go to the end of the list. In the pruning case
        // with four circles, (1, 0) falls in the first and (29, 0) in the last, so the two between
        // them go.
        std::vector<Circle> expected;
    } cases[] = {
        {"a glob inside grows the circle to the margin beyond it", 0, {{10, 10, 2}}, {{{11, 10}}}, {{10, 10, 3.5f}}},
        {"a glob near the centre keeps the larger radius", 0, {{10, 10, 4}}, {{{10.5f, 10}}}, {{10, 10, 4}}},
        {"growing beyond the largest radius adds a circle instead",
         0,
         {{10, 10, 4.5f}},
         {{{13, 10}}},
         {{10, 10, 4.5f}, {13, 10, 2.5f}}},
        {"a glob outside every circle gets a new one", 0, {{10, 10, 2}}, {{{20, 20}}}, {{10, 10, 2}, {20, 20, 2.5f}}},
        {"no circles at all", 0, {}, {{{1, 2}, {1, 2}, {2, 2}}}, {{1, 2, 3.5f}}},
        {"only the nearest circle counts, even when it does not hold the glob",
         0,
         {{0, 0, 10}, {6, 0, 1}},
         {{{4, 0}}},
         {{0, 0, 10}, {6, 0, 1}, {4, 0, 2.5f}}},
        {"of two circles at equal distance the first is grown",
         0,
         {{0, 0, 3}, {4, 0, 3}},
         {{{2, 0}}},
         {{0, 0, 4.5f}, {4, 0, 3}}},
        {"globs of later frames see the circles of earlier ones",
         0,
         {},
         {{{0, 0}}, {{1, 0}}, {{3, 0}}},
         {{0, 0, 3.5f}, {3, 0, 2.5f}}},
        {"pruning keeps the circles that held a glob, unchanged",
         1,
         {{0, 0, 2}, {10, 0, 2}, {20, 0, 2}, {30, 0, 2}},
         {{{1, 0}}, {{29, 0}, {29, 0}}},
         {{0, 0, 2}, {30, 0, 2}}},
        {"pruning follows the nearest circle too", 1, {{0, 0, 10}, {6, 0, 1}}, {{{4, 0}}}, {}},
        {"pruning without globs removes every circle", 1, {{0, 0, 2}}, {}, {}},
        {"another mode changes nothing", 2, {{0, 0, 2}}, {{{1, 0}, {50, 50}}}, {{0, 0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CameraAutoMaskers maskers;
        maskers.setParameters(2.5f, 5.0f);
        maskers.resize(1);
        maskers.setStartingCircles(0, masks(c.start));
        maskers.activateAll(1, c.mode);
        // This holds for mode 2 as well: a masker that changes nothing still counts as running.
        EXPECT_TRUE(maskers.anyActive());
        for (const Frame& frame : c.frames) {
            // Frames go in one at a time, so a glob meets the circles that earlier frames left.
            // After (0, 0) and (1, 0) the radius is 3.5; (3, 0) lies inside but would need 5.5 and
            // so starts a new circle.
            maskers.addFrame(globLists({frame}), 1);
        }
        EXPECT_EQ(static_cast<int>(c.frames.size()), maskers.frameCount());
        maskers.stop();
        EXPECT_FALSE(maskers.anyActive());
        // Read after the stop, because until then a pruning masker still holds the circles it is
        // about to drop.
        EXPECT_EQ(describe(c.expected), describe(maskers.circles(0)));
    }
}

TEST(CameraAutoMaskerTest, OnlyActiveMaskersTakeTheirCamerasGlobs) {
    CameraAutoMaskers maskers;
    maskers.setParameters(2.5f, 5.0f);
    maskers.resize(3);
    for (int camera = 0; camera < 3; ++camera) {
        maskers.setStartingCircles(camera, masks({{0, 0, 2}}));
    }
    // activateOne takes camera numbers from 1, while masker(), circles() and setStartingCircles()
    // take indexes from 0. Camera 2 is therefore masker 1.
    maskers.activateOne(3, 2, CameraAutoMasker::kPruneMode);
    EXPECT_FALSE(maskers.masker(0).isActive());
    EXPECT_TRUE(maskers.masker(1).isActive());
    EXPECT_EQ(2.5f, maskers.masker(1).growMargin());
    // The margin reaches a masker when it is activated; one that was left out keeps its default.
    EXPECT_EQ(CameraAutoMasker::kDefaultGrowMargin, maskers.masker(0).growMargin());
    // A frame lists fewer cameras than there are maskers, then the count stops short of them.
    maskers.addFrame(globLists({{}, {{50, 50}}}), 3);
    // With a count of 1 only the first camera is read. The glob (1, 1) lies inside masker 1's
    // circle and would have saved it from pruning had it been taken.
    maskers.addFrame(globLists({{}, {{1, 1}}, {}}), 1);
    EXPECT_EQ(2, maskers.frameCount());
    maskers.stop();
    EXPECT_EQ("(0 0 2)", describe(maskers.circles(0)));
    EXPECT_EQ("", describe(maskers.circles(1)));
    EXPECT_EQ("(0 0 2)", describe(maskers.circles(2)));
    // An index past the last masker gives an empty list.
    EXPECT_EQ("", describe(maskers.circles(3)));

    // A camera number without a masker activates none; a new activation counts frames afresh.
    maskers.activateOne(3, 4, CameraAutoMasker::kAddMode);
    EXPECT_FALSE(maskers.anyActive());
    EXPECT_EQ(0, maskers.frameCount());
    maskers.activateAll(2, CameraAutoMasker::kAddMode);
    // Activating all of two cameras also brings the number of maskers down from three.
    EXPECT_EQ(2, maskers.count());
    maskers.addFrame(globLists({{{0, 0}}, {{9, 9}}}), 2);
    maskers.stop();
    EXPECT_EQ("(0 0 2.5)", describe(maskers.circles(0)));
    // Pruning left this camera without circles, so the glob gets a new one with the margin as its
    // radius.
    EXPECT_EQ("(9 9 2.5)", describe(maskers.circles(1)));
    maskers.resize(0);
    EXPECT_EQ(0, maskers.count());
}

// The first frame marks the circle at the origin as used. Handing over new circles must clear that
// mark, or the same circle in the new list would outlive the stop. The second frame's glob (20, 1)
// lies 1 from the third centre and marks only that circle.
TEST(CameraAutoMaskerTest, CirclesGivenDuringAPruneRunStartWithoutUse) {
    CameraAutoMaskers maskers;
    maskers.setParameters(2.5f, 5.0f);
    maskers.resize(1);
    maskers.setStartingCircles(0, masks({{0, 0, 2}}));
    maskers.activateAll(1, CameraAutoMasker::kPruneMode);
    maskers.addFrame(globLists({{{0, 0}}}), 1);
    maskers.setStartingCircles(0, masks({{0, 0, 2}, {10, 0, 2}, {20, 0, 2}}));
    EXPECT_EQ(std::vector<bool>(3, false), maskers.masker(0).usedFlags());
    maskers.addFrame(globLists({{{20, 1}}}), 1);
    maskers.stop();
    EXPECT_EQ("(20 0 2)", describe(maskers.circles(0)));
}

// Every slot of the list holds (9, 9) except the first, so the resulting circles tell how far the
// masker read. A negative count is taken as none, and one that is too large stops at the list's
// capacity. The repeated globs add nothing, since each needs only 0 + 2.5 around the circle the
// first of them made.
TEST(CameraAutoMaskerTest, OnlyTheCountedGlobsOfAListAreTaken) {
    const struct {
        const char* label;
        int count;
        const char* expected;
    } cases[] = {
        {"the first of two", 1, "(1 1 2.5)"},
        {"a negative count", -5, ""},
        {"a count beyond the list's capacity", 1 << 30, "(1 1 2.5)(9 9 2.5)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtDArray<GlobList> lists = globLists({{}});
        for (Point& p : lists[0].points) {
            p = Point{9, 9};
        }
        lists[0].points[0] = Point{1, 1};
        lists[0].count = c.count;
        CameraAutoMaskers maskers;
        maskers.setParameters(2.5f, 5.0f);
        // Activation alone creates the masker here: no resize came before it and it starts without
        // circles.
        maskers.activateAll(1, CameraAutoMasker::kAddMode);
        maskers.addFrame(lists, 1);
        maskers.stop();
        EXPECT_EQ(c.expected, describe(maskers.circles(0)));
    }
}

// The search goes by the distance to the centres and ignores the radii, so a point outside every
// circle still finds one. Only a masker without circles answers null.
TEST(CameraAutoMaskerTest, TheNearestCircleIsTheFirstOfEqualDistances) {
    CameraAutoMasker masker;
    EXPECT_TRUE(masker.nearestCircle(0, 0).isNull);
    masker.setCircles(masks({{5, 0, 1}, {0, 5, 1}, {-5, 0, 1}, {1000, 1000, 1}}));
    EXPECT_EQ(0, masker.nearestCircle(0, 0).value);
    // The squared distances are 37, 17 and 17 to the first three centres, so circles 1 and 2 tie
    // and the lower index wins.
    EXPECT_EQ(1, masker.nearestCircle(-1, 1).value);
    EXPECT_EQ(3, masker.nearestCircle(900, 900).value);
    // A point far outside the area the circles cover must still find its nearest.
    EXPECT_EQ(2, masker.nearestCircle(-100000, 0).value);
}

// Compares the bytes, because == would call a NaN different from itself and would not tell 0 from
// -0.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The masker's circles and flags equal the reference's, bit for bit.
void expectSame(const LinearAutoMasker& reference, const CameraAutoMasker& masker) {
    const BtDArray<BhCircularMask> circles = masker.circles();
    // A failed ASSERT leaves only this function, so a caller that should stop as well has to ask
    // HasFatalFailure().
    ASSERT_EQ(reference.circles.size(), static_cast<size_t>(circles.size));
    for (int i = 0; i < circles.size; ++i) {
        const BhCircularMask& r = reference.circles[static_cast<size_t>(i)];
        ASSERT_TRUE(sameBits(r.x, circles[i].x) && sameBits(r.y, circles[i].y) && sameBits(r.radius, circles[i].radius))
            << "circle " << i;
    }
    // The flags decide what a pruning stop removes, so a wrong one shows here before any circle is
    // lost.
    EXPECT_EQ(reference.used, masker.usedFlags());
    EXPECT_EQ(reference.inactive, !masker.isActive());
}

// The circles are the same to the bit.
bool sameCircles(const std::vector<BhCircularMask>& a, const std::vector<BhCircularMask>& b) {
    // The sizes are compared first because std::equal reads as many elements of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const BhCircularMask& p, const BhCircularMask& q) {
               return sameBits(p.x, q.x) && sameBits(p.y, q.y) && sameBits(p.radius, q.radius);
           });
}

// One random set-up. Span and step form a grid: 100 at a step of 0.5 gives positions 0 to 200,
// that is coordinates from 0 to 100. The steps used are 1, 0.5 and 0.25, which floats hold
// exactly, so distances that should tie do tie.
struct Scenario {
    const char* label;
    float growMargin;
    float maxRadius;
    int startCircles;
    // Coordinates are whole multiples of this step, so that equal distances are common.
    float step;
    float span;
    bool oddValues;
    // Some starting circles wider than the largest radius.
    bool wideCircles;
};

// Starting circles: most within the largest radius, some wider, and with oddValues centres and
// radii that are no finite numbers.
std::vector<BhCircularMask> startingCircles(const Scenario& s, std::mt19937& random) {
    std::uniform_int_distribution<int> position(0, static_cast<int>(s.span / s.step));
    std::uniform_int_distribution<int> kind(0, 19);
    std::vector<BhCircularMask> circles;
    for (int i = 0; i < s.startCircles; ++i) {
        BhCircularMask c;
        c.x = position(random) * s.step;
        c.y = position(random) * s.step;
        // Radii run from one to eight steps, for example 0.5 to 4 at a step of 0.5, which stays
        // under a largest radius of 5.
        c.radius = (1 + position(random) % 8) * s.step;
        // Drawn for every circle even when both options are off, so that scenarios differing only
        // in them get the same grid positions from the same seed.
        const int k = kind(random);
        if (s.wideCircles && k == 0) {
            // With a span of 100 this is about 33.3, where the largest radius is mostly 5. Such a
            // circle can hold globs far from its centre.
            c.radius = s.span / 3;
        } else if (s.oddValues && k == 1) {
            c.x = std::numeric_limits<float>::quiet_NaN();
        } else if (s.oddValues && k == 2) {
            c.y = std::numeric_limits<float>::infinity();
        } else if (s.oddValues && k == 3) {
            c.radius = std::numeric_limits<float>::quiet_NaN();
        } else if (s.oddValues && k == 4) {
            // This value is finite, but its square is beyond what a float can hold.
            c.x = 3e38f;
        }
        circles.push_back(c);
    }
    return circles;
}

// Globs: some on or next to existing centres, the rest anywhere in the span, a few far away.
Frame frameOfGlobs(const Scenario& s, const std::vector<BhCircularMask>& near, int count, std::mt19937& random) {
    std::uniform_int_distribution<int> position(0, static_cast<int>(s.span / s.step));
    std::uniform_int_distribution<int> kind(0, 39);
    std::uniform_int_distribution<int> jitter(-3, 3);
    Frame frame;
    for (int g = 0; g < count; ++g) {
        // Values in braces are evaluated from left to right, so x is always drawn before y and the
        // seed gives the same globs everywhere the distribution does.
        Point p{position(random) * s.step, position(random) * s.step};
        const int k = kind(random);
        // Sixteen of the forty kinds, or 40 percent, land within three steps of an existing centre
        // on each axis. Without circles the glob keeps its random place.
        if (k < 16 && !near.empty()) {
            const BhCircularMask& c = near[static_cast<size_t>(random() % near.size())];
            p = Point{c.x + jitter(random) * s.step, c.y + jitter(random) * s.step};
        } else if (k == 16) {
            // Far outside the span, where no circle was started.
            p.x = -1e6f;
        } else if (s.oddValues && k == 17) {
            p.y = std::numeric_limits<float>::quiet_NaN();
        } else if (s.oddValues && k == 18) {
            p.x = -std::numeric_limits<float>::infinity();
        }
        frame.push_back(p);
    }
    return frame;
}

// Feeds the same lists to the reference and to the maskers and compares them after each frame, so
// a difference shows at the frame that caused it and not only at the end. The scenarios vary
// density, span, margin and largest radius, including zero and infinity, and each runs once adding
// and once pruning.
TEST(CameraAutoMaskerTest, FindsWhatTheScanOfEveryCircleFinds) {
    const Scenario scenarios[] = {
        {"the camera system's parameters, ties everywhere", 2.5f, 5.0f, 300, 0.5f, 100, false, true},
        {"no circle wider than the largest radius", 2.5f, 5.0f, 300, 0.5f, 100, false, false},
        {"dense circles", 2.5f, 5.0f, 3000, 0.25f, 60, false, true},
        {"dense circles, none wider than the largest radius", 2.5f, 5.0f, 3000, 0.25f, 60, false, false},
        {"crowded cells", 2.5f, 5.0f, 2000, 0.25f, 20, false, false},
        {"the default parameters over a wide span", 5.0f, 20.0f, 200, 1.0f, 2000, false, true},
        {"no circles to start from", 2.5f, 5.0f, 0, 0.5f, 200, false, true},
        {"a margin wider than the largest radius", 4.0f, 1.0f, 100, 0.5f, 100, false, true},
        {"no reach at all", 0.0f, 0.0f, 50, 1.0f, 50, false, true},
        {"no bound on the radius", 2.5f, std::numeric_limits<float>::infinity(), 100, 0.5f, 100, false, true},
        {"values that are no finite numbers", 2.5f, 5.0f, 200, 0.5f, 100, true, true},
        {"values that are no finite numbers, no wide circles", 2.5f, 5.0f, 200, 0.5f, 100, true, false},
    };
    for (const Scenario& s : scenarios) {
        for (int mode : {CameraAutoMasker::kAddMode, CameraAutoMasker::kPruneMode}) {
            SCOPED_TRACE(std::string(s.label) + (mode == 0 ? ", adding" : ", pruning"));
            // Seeded anew for each run, so adding and pruning begin with the same circles and a
            // scenario can be run alone with the same data.
            std::mt19937 random(1234);
            const std::vector<BhCircularMask> start = startingCircles(s, random);
            LinearAutoMasker reference;
            reference.circles = start;
            // The reference needs the same margin and largest radius as the maskers get below.
            reference.growMargin = s.growMargin;
            reference.maxRadius = s.maxRadius;
            reference.activate(mode);
            CameraAutoMaskers maskers;
            maskers.setParameters(s.growMargin, s.maxRadius);
            maskers.resize(1);
            BtDArray<BhCircularMask> startList;
            for (const BhCircularMask& c : start) {
                startList.append(c);
            }
            maskers.setStartingCircles(0, startList);
            maskers.activateAll(1, mode);
            for (int f = 0; f < 12; ++f) {
                // The first frame has a single glob, which tests a lone change to the starting
                // circles before the frames of 400. Globs are placed around the reference's
                // circles as they stand now, so they also reach those added on the way.
                const Frame frame = frameOfGlobs(s, reference.circles, f == 0 ? 1 : 400, random);
                const BtDArray<GlobList> lists = globLists({frame});
                reference.addGlobList(lists[0]);
                maskers.addFrame(lists, 1);
                expectSame(reference, maskers.masker(0));
                // These points are only looked up and never fed, so they change no circle. They
                // test the search directly, even where a wrong find would not have altered the
                // result.
                for (const Point& p : frameOfGlobs(s, reference.circles, 20, random)) {
                    double ignored = 0;
                    const int expected = reference.nearestCircle(p.x, p.y, ignored);
                    const BtNullable<int> found = maskers.masker(0).nearestCircle(p.x, p.y);
                    // The reference reports no circle with a negative index, the masker with null.
                    ASSERT_EQ(expected < 0, found.isNull);
                    if (expected >= 0) {
                        ASSERT_EQ(expected, found.value) << "at " << p.x << ", " << p.y;
                    }
                }
                // Ends the whole test once expectSame has failed, as later frames would only
                // repeat the difference.
                if (HasFatalFailure()) {
                    return;
                }
            }
            // Finishing drops the unmarked circles of a pruning run on both sides, so the lists
            // are compared once more.
            reference.finish();
            maskers.stop();
            expectSame(reference, maskers.masker(0));
        }
    }
}

// The cameras of a frame are fed side by side: each must end as it would have fed alone.
TEST(CameraAutoMaskerTest, CamerasFedTogetherFindWhatEachFindsAlone) {
    const Scenario s{"", 2.5f, 5.0f, 500, 0.5f, 100, false, true};
    constexpr int kCameras = 24;
    std::mt19937 random(99);
    std::vector<LinearAutoMasker> references(kCameras);
    CameraAutoMaskers maskers;
    maskers.setParameters(s.growMargin, s.maxRadius);
    maskers.resize(kCameras);
    for (int camera = 0; camera < kCameras; ++camera) {
        LinearAutoMasker& reference = references[static_cast<size_t>(camera)];
        reference.circles = startingCircles(s, random);
        reference.growMargin = s.growMargin;
        reference.maxRadius = s.maxRadius;
        // Even cameras add and odd ones prune, as the maskers are set below.
        reference.activate(camera % 2);
        BtDArray<BhCircularMask> startList;
        for (const BhCircularMask& c : reference.circles) {
            startList.append(c);
        }
        maskers.setStartingCircles(camera, startList);
    }
    // Every second camera prunes.
    for (int camera = 0; camera < kCameras; ++camera) {
        // Each call must leave the cameras activated before it running, since all 24 are fed
        // together.
        maskers.activateOne(kCameras, camera + 1, camera % 2);
    }
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        std::vector<Frame> frames;
        for (int camera = 0; camera < kCameras; ++camera) {
            // A camera without globs in some frames: nothing of it changes then.
            const int globs = (camera + f) % 5 == 0 ? 0 : 300 + 50 * camera;
            frames.push_back(frameOfGlobs(s, references[static_cast<size_t>(camera)].circles, globs, random));
        }
        const BtDArray<GlobList> lists = globLists(frames);
        std::vector<int> changed;
        for (int camera = 0; camera < kCameras; ++camera) {
            LinearAutoMasker& reference = references[static_cast<size_t>(camera)];
            // The reference has no list of changes, so its circles are copied before each frame
            // and compared afterwards.
            const std::vector<BhCircularMask> before = reference.circles;
            reference.addGlobList(lists[camera]);
            if (!sameCircles(before, reference.circles)) {
                changed.push_back(camera);
            }
        }
        maskers.addFrame(lists, kCameras);
        // The indexes were gathered in rising order, and changedCameras() must give them in that
        // order too.
        EXPECT_EQ(changed, maskers.changedCameras());
    }
    maskers.stop();
    for (int camera = 0; camera < kCameras; ++camera) {
        SCOPED_TRACE("camera " + std::to_string(camera));
        references[static_cast<size_t>(camera)].finish();
        expectSame(references[static_cast<size_t>(camera)], maskers.masker(camera));
    }
}

// Checks two lists: changedCameras() covers the last frame alone, while unshownCameras() gathers
// changes until forgetUnshown() or a new activation clears it. In the case without growth, the
// glob at (30.5, 10) needs 0.5 + 2.5 = 3 and the radius is already 4, so nothing changes.
TEST(CameraAutoMaskerTest, AFrameReportsTheCamerasWhoseCirclesItChanged) {
    const struct {
        const char* label;
        int mode;
        std::vector<Circle> start;
        Frame frame;
        bool changes;
    } cases[] = {
        {"a glob grows a circle", CameraAutoMasker::kAddMode, {{10, 10, 2}}, {{11, 10}}, true},
        {"a glob adds a circle", CameraAutoMasker::kAddMode, {{10, 10, 2}}, {{20, 20}}, true},
        {"a glob beyond the largest radius adds a circle", CameraAutoMasker::kAddMode, {{10, 10, 4.5f}}, {{13, 10}}, true},
        {"globs at the centres of circles that have stopped growing",
         CameraAutoMasker::kAddMode,
         {{10, 10, 2.5f}, {30, 10, 4}},
         {{10, 10}, {30, 10}, {30.5f, 10}},
         false},
        {"no globs", CameraAutoMasker::kAddMode, {{10, 10, 2}}, {}, false},
        {"pruning marks circles but changes none", CameraAutoMasker::kPruneMode, {{10, 10, 2}}, {{10, 10}}, false},
        {"another mode", 2, {{10, 10, 2}}, {{50, 50}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Camera 2 is the case's; camera 1 always adds a circle, camera 3 has no masker running.
        CameraAutoMaskers maskers;
        maskers.setParameters(2.5f, 5.0f);
        maskers.resize(3);
        maskers.setStartingCircles(1, masks(c.start));
        maskers.activateOne(3, 1, CameraAutoMasker::kAddMode);
        maskers.activateOne(3, 2, c.mode);
        EXPECT_TRUE(maskers.changedCameras().empty()) << "before the first frame";
        maskers.addFrame(globLists({{{5, 5}}, c.frame, {{7, 7}}}), 3);
        // The reported values are indexes from 0: camera 1 appears as 0 and the case's camera as
        // 1. Camera 3 had a glob too but must be missing.
        EXPECT_EQ(c.changes ? std::vector<int>({0, 1}) : std::vector<int>({0}), maskers.changedCameras());
        EXPECT_EQ("", describe(maskers.circles(2)));
        // A frame that changes nothing reports nothing, and a new run starts with nothing.
        maskers.addFrame(globLists({{}, {}, {}}), 3);
        EXPECT_TRUE(maskers.changedCameras().empty());
        // The glob (9, 9) is about 5.7 from the circle at (5, 5), outside its radius of 2.5, so
        // camera 1 gains a circle.
        maskers.addFrame(globLists({{{9, 9}}}), 1);
        EXPECT_EQ(std::vector<int>({0}), maskers.changedCameras());
        // Not yet shown: what any frame since the last showing changed.
        EXPECT_EQ(c.changes ? std::vector<int>({0, 1}) : std::vector<int>({0}), maskers.unshownCameras());
        maskers.forgetUnshown();
        maskers.addFrame(globLists({{}, {}, {}}), 3);
        EXPECT_TRUE(maskers.unshownCameras().empty());
        // Puts a change into both lists, so that the activation after it has something to clear.
        maskers.addFrame(globLists({{{40, 40}}}), 1);
        maskers.activateAll(3, CameraAutoMasker::kAddMode);
        EXPECT_TRUE(maskers.changedCameras().empty());
        EXPECT_TRUE(maskers.unshownCameras().empty());
    }
}

}  // namespace
