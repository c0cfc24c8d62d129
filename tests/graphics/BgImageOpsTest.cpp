// Tests of the pixel-buffer operations: alpha changes, fields and rotations.
#include "graphics/BgImageOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

TEST(BgImageOpsTest, AlphaIsInvertedOrScaledAndTheColoursStay) {
    struct Case {
        const char* label;
        float factor;
        std::vector<uint32_t> expected;
    };
    const std::vector<uint32_t> pixels = {0x112233FFu, 0x44556600u, 0x77889980u, 0xAABBCC01u};
    // Alpha is the low byte, and products are rounded: 255 * 0.5 is 127.5 and gives 0x80, while 1
    // * 0.5 gives 1. Doubling 0x80 makes 256, which is held at 255. Negative factors and NaN both
    // give 0; NaN needs care because converting it to an integer is undefined.
    const Case cases[] = {
        {"half", 0.5f, {0x11223380u, 0x44556600u, 0x77889940u, 0xAABBCC01u}},
        {"double, limited to 255", 2.0f, {0x112233FFu, 0x44556600u, 0x778899FFu, 0xAABBCC02u}},
        {"negative", -1.0f, {0x11223300u, 0x44556600u, 0x77889900u, 0xAABBCC00u}},
        {"not a number", std::nanf(""), {0x11223300u, 0x44556600u, 0x77889900u, 0xAABBCC00u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<uint32_t> scaled = pixels;
        BgScaleAlpha(scaled.data(), 2, 2, c.factor);
        EXPECT_EQ(c.expected, scaled);
    }
    std::vector<uint32_t> inverted = pixels;
    BgInvertAlpha(inverted.data(), 4, 1);
    // Inverting is 255 - alpha, so 0x80 becomes 0x7F and 0x01 becomes 0xFE.
    EXPECT_EQ((std::vector<uint32_t>{0x11223300u, 0x445566FFu, 0x7788997Fu, 0xAABBCCFEu}), inverted);
    // With a zero dimension neither call may change a pixel. A second inversion would turn the
    // 0xFF of pixel 1 into 0, and so would the factor 0.
    BgInvertAlpha(inverted.data(), 0, 1);
    BgScaleAlpha(inverted.data(), 4, 0, 0.0f);
    EXPECT_EQ(0x445566FFu, inverted[1]);
}

TEST(BgImageOpsTest, FieldsKeepEverySecondRowFromTheBottom) {
    struct Case {
        int height;
        std::vector<uint32_t> odd;
        std::vector<uint32_t> even;
    };
    // Two pixels a row; row r holds r * 10 and r * 10 + 1.
    const Case cases[] = {
        {1, {}, {0, 1}},
        {2, {10, 11}, {0, 1}},
        {3, {10, 11}, {0, 1, 20, 21}},
        {4, {10, 11, 30, 31}, {0, 1, 20, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        std::vector<uint32_t> pixels;
        for (int row = 0; row < c.height; ++row) {
            pixels.push_back(uint32_t(row * 10));
            pixels.push_back(uint32_t(row * 10 + 1));
        }
        int rows = -1;
        uint32_t* odd = BgOddField(&rows, pixels.data(), 2, c.height);
        EXPECT_EQ(int(c.odd.size() / 2), rows);
        // The odd field of a one-row image is empty, and a null result then counts as an empty
        // list.
        EXPECT_EQ(c.odd, odd != nullptr ? std::vector<uint32_t>(odd, odd + 2 * rows) : std::vector<uint32_t>());
        // Without an allocation function the field comes from new[] and belongs to the caller.
        delete[] odd;
        uint32_t* even = BgEvenField(&rows, pixels.data(), 2, c.height);
        EXPECT_EQ(int(c.even.size() / 2), rows);
        EXPECT_EQ(c.even, std::vector<uint32_t>(even, even + 2 * rows));
        delete[] even;
    }
}

TEST(BgImageOpsTest, TheFieldAllocationIsAskedForTheFieldOfTheWholeImage) {
    struct Request {
        size_t count = 0;
        int width = 0;
        int height = 0;
        std::vector<uint32_t> buffer;
    } request;
    // The lambda captures nothing, so it can be passed as a plain function; its state travels
    // through userData. It keeps the buffer in the request, which therefore owns the returned
    // pixels.
    auto allocate = [](size_t count, void* userData, int width, int height) -> uint32_t* {
        Request* r = static_cast<Request*>(userData);
        r->count = count;
        r->width = width;
        r->height = height;
        r->buffer.resize(count);
        return r->buffer.data();
    };
    const std::vector<uint32_t> pixels(3 * 5, 7);
    int rows = 0;
    EXPECT_EQ(request.buffer.data(), BgEvenField(&rows, pixels.data(), 3, 5, allocate, &request));
    // Rows 0, 2 and 4 of the five are even, so 3 rows of 3 pixels are asked for, while width and
    // height still describe the whole image.
    EXPECT_EQ(9u, request.count);
    EXPECT_EQ(3, request.width);
    EXPECT_EQ(5, request.height);
    auto refuse = [](size_t, void*, int, int) -> uint32_t* { return nullptr; };
    // A refused allocation must give null and also reset rows, which still holds the count from
    // the call before.
    EXPECT_EQ(nullptr, BgOddField(&rows, pixels.data(), 3, 5, refuse, nullptr));
    EXPECT_EQ(0, rows);
}

TEST(BgImageOpsTest, RotationsMovePixelsAsTheTurnSays) {
    // 3 x 2, rows from the bottom: row 0 is 1 2 3, row 1 is 4 5 6.
    std::vector<uint32_t> pixels = {1, 2, 3, 4, 5, 6};
    const BgImageRecord source{3, 2, pixels.data()};
    struct Case {
        const char* label;
        int type;
        int width, height;
        std::vector<uint32_t> expected;
    };
    // Seen upright, the source has 4 5 6 above 1 2 3. Turned counter-clockwise its right column
    // becomes the top row, 6 3, which is stored last because rows run from the bottom. Turned
    // clockwise its left column becomes the top row, 1 4.
    const Case cases[] = {
        {"counter-clockwise", kBgRotateCounterClockwise, 2, 3, {4, 1, 5, 2, 6, 3}},
        {"clockwise", kBgRotateClockwise, 2, 3, {3, 6, 2, 5, 1, 4}},
        {"half turn", kBgRotateHalfTurn, 3, 2, {6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BgImageRecord rotated;
        BgRotateImage(source, rotated, c.type);
        EXPECT_EQ(c.width, rotated.width);
        EXPECT_EQ(c.height, rotated.height);
        ASSERT_NE(nullptr, rotated.pixels);
        EXPECT_EQ(c.expected, std::vector<uint32_t>(rotated.pixels, rotated.pixels + 6));
        // The rotation allocates new pixels with new[] and hands them to the caller; the source
        // keeps its own.
        delete[] rotated.pixels;
    }

    BgImageRecord turned = source;
    // Source and destination are the same record, so the source values must be read before the
    // record is overwritten. Two half turns restore the image.
    BgRotateImage(turned, turned, kBgRotateHalfTurn);
    // The second turn replaces this pointer without freeing it, so it is kept here to be deleted
    // below.
    uint32_t* once = turned.pixels;
    BgRotateImage(turned, turned, kBgRotateHalfTurn);
    EXPECT_EQ(pixels, std::vector<uint32_t>(turned.pixels, turned.pixels + 6));
    delete[] once;
    delete[] turned.pixels;

    BgImageRecord untouched{9, 9, nullptr};
    // A type that is none of the three turns leaves the destination as it was, size included.
    BgRotateImage(source, untouched, 4);
    EXPECT_EQ(9, untouched.width);
    EXPECT_EQ(nullptr, untouched.pixels);
    BgImageRecord empty{3, 2, nullptr};
    // Without pixels the turned size is still set, 3 x 2 becoming 2 x 3, and the pixels stay null.
    BgRotateImage(empty, untouched, kBgRotateClockwise);
    EXPECT_EQ(2, untouched.width);
    EXPECT_EQ(3, untouched.height);
    EXPECT_EQ(nullptr, untouched.pixels);
}
