// Tests of the pixel rectangles: reading pixels back from GL, drawing them again, copying and
// colour keys.
#include "graphics/BgLRect.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/BgMatrix.h"
#include "tests/support/GLXTest.h"

#include "graphics/BgGLHeaders.h"

namespace {

// Pixel memory handed out through the rectangle's allocate and free functions, counted per pool;
// user data 0 counts in an unnamed pool.
struct PixelPool {
    int allocations = 0;
    int frees = 0;
    int lastCount = 0;

    // The static allocate and free have no object, so the pool's address travels as the user data
    // that attach() sets, and is turned back into a pool here. The unnamed pool is a function
    // static: its counts last for the whole process, so a test has to compare them before and
    // after, not with zero.
    static PixelPool& of(std::uintptr_t userData) {
        static PixelPool unnamed;
        return userData != 0 ? *reinterpret_cast<PixelPool*>(userData) : unnamed;
    }
    static unsigned int* allocate(int count, std::uintptr_t userData) {
        PixelPool& pool = of(userData);
        ++pool.allocations;
        // The count is in pixels, one unsigned int each, not in bytes.
        pool.lastCount = count;
        return new unsigned int[static_cast<size_t>(count)];
    }
    static void free(unsigned int* pixels, std::uintptr_t userData) {
        ++of(userData).frees;
        delete[] pixels;
    }
    // Has to be called before the rectangle allocates, or a block from one allocator would go to
    // another's free. The rectangle keeps this pool's address, so tests declare the pool first: it
    // is then destroyed last.
    void attach(BgLRect& rect) {
        rect.allocate = &PixelPool::allocate;
        rect.free = &PixelPool::free;
        rect.userData = reinterpret_cast<std::uintptr_t>(this);
    }
};

class BgLRectTest : public GLXTest {};

}  // namespace

TEST_F(BgLRectTest, ReadsPixelsAsRedInTheTopByteAndAlphaInTheLowByte) {
    clearTo(Rgb(255, 128, 0));
    BgLRect rect;
    // The order is x1, y1, x2, y2 with both ends included: columns 2 to 5 are 4 and rows 3 to 4
    // are 2.
    ASSERT_TRUE(rect.readPixels(2, 3, 5, 4));
    EXPECT_EQ(4, rect.width());
    EXPECT_EQ(2, rect.height());
    for (int row = 0; row < 2; ++row) {
        // Red 255 gives FF, green 128 gives 80, blue 0 gives 00 and the alpha FF closes the word:
        // 0xFF8000FF.
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(0xFF8000FFu, rect.pixel(column, row));
    }
}

TEST_F(BgLRectTest, ReadingTheSameSizeAgainKeepsTheMemory) {
    PixelPool pool;
    BgLRect rect;
    pool.attach(rect);
    ASSERT_TRUE(rect.readPixels(0, 0, 9, 9));
    const unsigned int* first = rect.pixels;
    ASSERT_TRUE(rect.readPixels(10, 20, 19, 29));
    EXPECT_EQ(first, rect.pixels);
    // An equal address alone could be a freed block handed out again, so the count of allocations
    // is checked as well.
    EXPECT_EQ(1, pool.allocations);
    EXPECT_EQ(10, rect.x1);
    EXPECT_EQ(29, rect.y2);

    // 5 by 5 is 25 pixels instead of 100, so the old block is freed and a new one allocated.
    ASSERT_TRUE(rect.readPixels(0, 0, 4, 4));
    EXPECT_EQ(2, pool.allocations);
    EXPECT_EQ(1, pool.frees);
    EXPECT_EQ(25, pool.lastCount);
    rect.release();
    EXPECT_EQ(2, pool.frees);
    EXPECT_TRUE(rect.isEmpty());
    EXPECT_EQ(0, rect.x2);
}

TEST_F(BgLRectTest, DrawsWhatItReadAtItsOwnCorner) {
    clearTo(Rgb(0, 0, 0));
    usePixelProjection();
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box, so just these 4 by 4 pixels turn green. The scissor test must
    // be off again before drawAt(), whose target lies outside the box.
    glScissor(0, 0, 4, 4);
    clearTo(Rgb(0, 255, 0));
    glDisable(GL_SCISSOR_TEST);
    BgLRect rect;
    ASSERT_TRUE(rect.readPixels(0, 0, 3, 3));
    rect.drawAt(20, 10);
    EXPECT_EQ(16, window.countRgb(Rgb(0, 255, 0), 20, 10, 23, 13));
    // 16 green pixels at the source and 16 at the copy: nothing else in the window was painted.
    EXPECT_EQ(32, window.countRgb(Rgb(0, 255, 0), 0, 0, 63, 47));
    // The new bounds still span 4 by 4, which matches the 16 pixels held.
    rect.x1 = 40;
    rect.y1 = 30;
    rect.x2 = 43;
    rect.y2 = 33;
    rect.draw();
    EXPECT_EQ(16, window.countRgb(Rgb(0, 255, 0), 40, 30, 43, 33));
}

TEST(BgLRectCopyTest, CopyingTakesExactlyTheOtherPixels) {
    const unsigned int words[6] = {1, 2, 3, 4, 5, 6};
    // The constructor takes x1, x2, y1, y2, unlike readPixels(): columns 10 to 12 and rows 20 to
    // 21 make 3 * 2 = 6 pixels.
    const BgLRect source(words, 10, 12, 20, 21);
    PixelPool pool;
    BgLRect target;
    pool.attach(target);
    target.copyFrom(source);
    EXPECT_EQ(1, pool.allocations);
    EXPECT_EQ(6, pool.lastCount);
    EXPECT_EQ(3, target.width());
    EXPECT_EQ(2, target.height());
    EXPECT_EQ(10, target.x1);
    EXPECT_EQ(21, target.y2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(words[i], target.pixels[i]);

    // Another rectangle of six pixels reuses the memory.
    const BgLRect tall(words, 0, 1, 0, 2);
    target.copyFrom(tall);
    EXPECT_EQ(1, pool.allocations);
    EXPECT_EQ(2, target.width());
    EXPECT_EQ(3, target.height());

    // A copy takes the functions, not the user data.
    const int unnamedBefore = PixelPool::of(0).allocations;
    BgLRect copy(target);
    EXPECT_EQ(&PixelPool::allocate, copy.allocate);
    EXPECT_EQ(0u, copy.userData);
    EXPECT_EQ(unnamedBefore + 1, PixelPool::of(0).allocations);
    EXPECT_EQ(1, pool.allocations);
}

TEST(BgLRectCopyTest, CopyingAnEmptyRectangleCopiesAndAllocatesNothing) {
    PixelPool pool;
    const BgLRect empty;
    BgLRect target;
    pool.attach(target);
    target.copyFrom(empty);
    EXPECT_TRUE(target.isEmpty());
    EXPECT_EQ(0, pool.allocations);

    const unsigned int words[4] = {9, 9, 9, 9};
    target.copyFrom(BgLRect(words, 0, 1, 0, 1));
    ASSERT_FALSE(target.isEmpty());
    // The block goes back through the target's own function and user data, which is why this pool
    // counts the free.
    target = empty;
    EXPECT_TRUE(target.isEmpty());
    EXPECT_EQ(1, pool.frees);

    BgLRect copied(empty);
    EXPECT_TRUE(copied.isEmpty());
}

TEST(BgLRectCopyTest, BoundsWithoutPixelsAllocateNothing) {
    BgLRect rect;
    // Here the order is x1, y1, x2, y2 again: columns 5 to 4 are 4 - 5 + 1 = 0, so there is no
    // pixel although there is one row.
    EXPECT_FALSE(rect.resize(5, 0, 4, 0));
    EXPECT_TRUE(rect.isEmpty());
    EXPECT_TRUE(rect.resize(0, 0, 1, 0));
    EXPECT_FALSE(rect.isEmpty());
}

TEST(BgLRectCopyTest, KeyColourIsReplacedOnlyWhereBothHavePixels) {
    const unsigned int key = 0xABCDEFu;
    std::vector<unsigned int> big(16, key);
    BgLRect target(big.data(), 0, 3, 0, 3);
    std::vector<unsigned int> small(6);
    for (int i = 0; i < 6; ++i)
        small[static_cast<size_t>(i)] = 100u + static_cast<unsigned>(i);
    const BgLRect other(small.data(), 0, 1, 0, 2);
    // This pixel lies where both rectangles have pixels but is not the key colour, so it has to
    // survive.
    target.setPixel(1, 1, 7u);
    target.replaceKeyColour(other, key);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "column " << column << ", row " << row);
            unsigned int expected = key;
            if (column < 2 && row < 3)
                expected = 100u + static_cast<unsigned>(column + row * 2);
            // Comes after the overlap rule to override it: the other rectangle holds 100 + 1 + 2 =
            // 103 here, yet the target keeps its 7.
            if (column == 1 && row == 1)
                expected = 7u;
            EXPECT_EQ(expected, target.pixel(column, row));
        }
    }
}
