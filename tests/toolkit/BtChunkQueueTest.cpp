// Tests of the chunk queue: bytes collected across blocks come out once, whole and in order.
#include "toolkit/BtChunkQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks that bytes put into the queue singly or in bulk come back complete and in order. Each
// test appends slices of a known pattern or short literals and compares them with a full copy
// taken through contents. That copy relies on size being exact, because copyTo receives no
// capacity and the string is sized beforehand.
std::string contents(const BtChunkQueue& queue) {
    std::string out(queue.size(), '\0');
    queue.copyTo(&out[0]);
    return out;
}

std::string pattern(size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

TEST(BtChunkQueueTest, NewQueueIsEmpty) {
    BtChunkQueue queue;
    EXPECT_EQ(queue.size(), 0u);
    EXPECT_EQ(contents(queue), "");
}

TEST(BtChunkQueueTest, BytesAppendedOneByOneCrossBlocks) {
    // The lengths surround the block limit: one below, exactly full, one above, and three full
    // blocks with seven bytes in a fourth.
    for (size_t n : {size_t{1}, BtChunkQueue::kBlockBytes - 1, BtChunkQueue::kBlockBytes,
                     BtChunkQueue::kBlockBytes + 1, 3 * BtChunkQueue::kBlockBytes + 7}) {
        SCOPED_TRACE(n);
        const std::string text = pattern(n);
        BtChunkQueue queue;
        for (char c : text)
            ASSERT_TRUE(queue.append(c));
        EXPECT_EQ(queue.size(), n);
        EXPECT_EQ(contents(queue), text);
    }
}

TEST(BtChunkQueueTest, BulkAppendsMixWithSingleBytes) {
    const std::string text = pattern(5000);
    BtChunkQueue queue;
    ASSERT_TRUE(queue.append(text.data(), 1000));
    ASSERT_TRUE(queue.append(text[1000]));
    // An empty append succeeds and adds nothing, so 1000 + 1 + 0 + 3999 gives 5000.
    ASSERT_TRUE(queue.append(text.data() + 1001, 0));
    ASSERT_TRUE(queue.append(text.data() + 1001, 3999));
    EXPECT_EQ(queue.size(), 5000u);
    EXPECT_EQ(contents(queue), text);
}

TEST(BtChunkQueueTest, ClearAndInitStartAgain) {
    BtChunkQueue queue;
    queue.append(pattern(2000).data(), 2000);
    queue.clear();
    EXPECT_EQ(queue.size(), 0u);
    // The queue must accept data again after clear, with none of the 2000 old bytes coming back.
    ASSERT_TRUE(queue.append('x'));
    EXPECT_EQ(contents(queue), "x");
    queue.init();
    EXPECT_EQ(queue.size(), 0u);
    ASSERT_TRUE(queue.append("yz", 2));
    EXPECT_EQ(contents(queue), "yz");
}

}  // namespace
