// Tests of the conversions between glob coordinates and image pixels, unset and degenerate inputs
// included.
#include "camerasystem/GlobImageConversion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks globToImage and imageToGlob against hand-computed points, against each other as a round
// trip, and against equivalent sizes and regions. An unset region maps the glob space of 512 x 440
// onto the whole image without an offset, while a set region maps its own extent onto the image
// and then subtracts half a pixel. The later tests tie the two together through defaultGlobRegion
// and cover the fallbacks for unusable input.
constexpr float kTolerance = 1e-3f;

// A default-constructed region is the unset one, which selects the mapping without the half-pixel
// shift.
const BtGlobImageRegion kZero;
const ImageSize kVga = {640, 480};

void expectNear(float x, float y, float actualX, float actualY) {
    EXPECT_NEAR(x, actualX, kTolerance);
    EXPECT_NEAR(y, actualY, kTolerance);
}

TEST(GlobImageConversionTest, TheUnsetRegionSpansTheImageWithPixelCorners) {
    const ImagePoint centre = globToImage(BtGlobCoords{256, 220}, kVga, kZero);
    EXPECT_EQ(320.0f, centre.x);
    EXPECT_EQ(240.0f, centre.y);
    const BtGlobCoords back = imageToGlob(centre, kVga, kZero);
    EXPECT_EQ(256.0f, back.x);
    EXPECT_EQ(220.0f, back.y);
    const ImagePoint corner = globToImage(BtGlobCoords{512, 440}, kVga, kZero);
    EXPECT_EQ(640.0f, corner.x);
    EXPECT_EQ(480.0f, corner.y);
}

TEST(GlobImageConversionTest, ASetRegionMapsIntegerPixelsToTheirCentres) {
    const BtGlobImageRegion region(0, 640, 0, 480);
    const ImagePoint first = globToImage(BtGlobCoords{0.5f, 0.5f}, kVga, region);
    EXPECT_EQ(0.0f, first.x);
    EXPECT_EQ(0.0f, first.y);
    const BtGlobCoords back = imageToGlob(ImagePoint{0, 0}, kVga, region);
    EXPECT_EQ(0.5f, back.x);
    EXPECT_EQ(0.5f, back.y);

    // A region over part of the glob space stretches it over the whole image.
    const BtGlobImageRegion half(100, 356, 50, 270);
    // x is (228 - 100) / 256 x 640 - 0.5 = 319.5, and y is (160 - 50) / 220 x 480 - 0.5 = 239.5.
    const ImagePoint p = globToImage(BtGlobCoords{228, 160}, kVga, half);
    expectNear(319.5f, 239.5f, p.x, p.y);
    const BtGlobCoords q = imageToGlob(p, kVga, half);
    expectNear(228, 160, q.x, q.y);
}

TEST(GlobImageConversionTest, TheDefaultRegionGivesWhatTheUnsetRegionGives) {
    const ImageSize sizes[] = {{640, 480}, {1280, 1024}, {3, 7}};
    // The last point lies outside the glob space: conversions extrapolate and do not clamp.
    const BtGlobCoords points[] = {{0, 0}, {256, 220}, {511.5f, 439.5f}, {-20, 600}};
    for (const ImageSize& size : sizes) {
        // To cancel the half-pixel shift of a set region, the default one has to start half a
        // pixel below 0 in glob units: at 640 pixels wide, xMin is -0.5 x 512 / 640 = -0.4.
        const BtGlobImageRegion region = defaultGlobRegion(size);
        EXPECT_FLOAT_EQ(512.0f, region.xMax - region.xMin);
        EXPECT_FLOAT_EQ(440.0f, region.yMax - region.yMin);
        for (const BtGlobCoords& p : points) {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(p.x));
            const ImagePoint unset = globToImage(p, size, kZero);
            const ImagePoint set = globToImage(p, size, region);
            expectNear(unset.x, unset.y, set.x, set.y);
            // Crosses the two mappings: the pixel comes from the unset region and goes back
            // through the set one.
            const BtGlobCoords back = imageToGlob(unset, size, region);
            expectNear(p.x, p.y, back.x, back.y);
        }
    }
}

// A side that is not positive is replaced by itself, width by 640 and height by 480, and the other
// side is kept. A region empty in one direction is replaced as a whole: with the width missing, y
// = 200 becomes 200 x 480 / 440 = 218.18, not the 199.5 its valid y range would give.
TEST(GlobImageConversionTest, EmptySizesAndDegenerateRegionsNeverDivideByZero) {
    const struct {
        const char* label;
        ImageSize size;
        BtGlobImageRegion region;
        // The size and region that give the same conversion.
        ImageSize sameSize;
        BtGlobImageRegion sameRegion;
    } cases[] = {
        {"no size, unset region", {0, 0}, kZero, kVga, kZero},
        {"no width", {0, 1024}, kZero, {640, 1024}, kZero},
        {"negative height", {1280, -5}, kZero, {1280, 480}, kZero},
        {"no size, set region", {0, 0}, BtGlobImageRegion(0, 640, 0, 480), kVga, BtGlobImageRegion(0, 640, 0, 480)},
        {"a region without width", kVga, BtGlobImageRegion(10, 10, 0, 480), kVga, BtDefaultGlobImageRegion(640, 480)},
        {"a region without height", kVga, BtGlobImageRegion(0, 640, 7, 7), kVga, BtDefaultGlobImageRegion(640, 480)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const BtGlobCoords p{100, 200};
        const ImagePoint image = globToImage(p, c.size, c.region);
        const ImagePoint expected = globToImage(p, c.sameSize, c.sameRegion);
        ASSERT_TRUE(std::isfinite(image.x) && std::isfinite(image.y));
        // Exact equality holds because the fallback must lead to the same computation, not just a
        // close one.
        EXPECT_EQ(expected.x, image.x);
        EXPECT_EQ(expected.y, image.y);
        const BtGlobCoords back = imageToGlob(image, c.size, c.region);
        ASSERT_TRUE(std::isfinite(back.x) && std::isfinite(back.y));
        expectNear(p.x, p.y, back.x, back.y);
    }
    const BtGlobImageRegion region = defaultGlobRegion(ImageSize{0, 0});
    EXPECT_EQ(defaultGlobRegion(kVga), region);
}

TEST(GlobImageConversionTest, AConversionContextUsesTheSizeAndRegionItPointsTo) {
    ImageSize size = kVga;
    BtGlobImageRegion region;
    // The context keeps pointers, so the assignments to size and region below take effect without
    // rebuilding it, and both variables must outlive it.
    const GlobImageConversion conversion{&size, &region};
    const ImagePoint centre = globToImage(BtGlobCoords{256, 220}, conversion);
    expectNear(320, 240, centre.x, centre.y);
    size = ImageSize{1280, 960};
    region = BtGlobImageRegion(0, 1280, 0, 960);
    const ImagePoint p = globToImage(BtGlobCoords{640.5f, 480.5f}, conversion);
    expectNear(640, 480, p.x, p.y);
    const BtGlobCoords back = imageToGlob(p, conversion);
    expectNear(640.5f, 480.5f, back.x, back.y);
}

}  // namespace
