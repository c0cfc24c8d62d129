// Tests of the byte buffer: growing to exactly the size used plus the pending item.
#include "toolkit/BtByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(BtByteBufferTest, StartsEmpty) {
    BtByteBuffer buffer;
    EXPECT_EQ(buffer.begin(), nullptr);
    EXPECT_EQ(buffer.end(), nullptr);
}

TEST(BtByteBufferTest, GrowsToExactlyTheUsedBytesPlusTheNextItem) {
    BtByteBuffer buffer;
    char* cursor = buffer.begin();
    const char record[] = "abcde";
    // A writer of 5-byte records grows whenever at most 4 bytes remain.
    for (int i = 0; i < 7; ++i) {
        if (buffer.end() - cursor < 5) {
            ASSERT_TRUE(buffer.grow(cursor, 5));
            EXPECT_EQ(buffer.end() - buffer.begin(), 5 * (i + 1));
        }
        std::memcpy(cursor, record, 5);
        cursor += 5;
    }
    EXPECT_EQ(cursor, buffer.end());
    std::string all(buffer.begin(), buffer.end());
    EXPECT_EQ(all, "abcdeabcdeabcdeabcdeabcdeabcdeabcde");
}

TEST(BtByteBufferTest, GrowingKeepsOnlyTheBytesBeforeTheCursor) {
    BtByteBuffer buffer;
    char* cursor = buffer.begin();
    ASSERT_TRUE(buffer.grow(cursor, 8));
    std::memcpy(cursor, "12345678", 8);
    cursor += 3;
    ASSERT_TRUE(buffer.grow(cursor, 2));
    EXPECT_EQ(cursor - buffer.begin(), 3);
    EXPECT_EQ(buffer.end() - buffer.begin(), 5);
    EXPECT_EQ(std::string(buffer.begin(), cursor), "123");
    ASSERT_TRUE(buffer.grow(cursor, 0));
    EXPECT_EQ(buffer.end(), cursor);
}

}  // namespace
