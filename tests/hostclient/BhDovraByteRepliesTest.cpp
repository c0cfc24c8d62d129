// Tests of the replies to the byte commands, decoded from bytes.
#include "hostclient/BhDovraByteReplies.h"

#include "hostclient/BhDovraJSonReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace BhDovraProtocol;

namespace {

// Writes the low 16 bits with the high byte first, as the replies carry them: 12 becomes 00 0C and
// 1025 becomes 04 01.
std::string u16(int v) { return std::string{char(v >> 8), char(v & 0xFF)}; }

const unsigned char* at(const std::string& bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

// Copies the values into a standard vector, which the test macros can compare and print.
std::vector<int> valuesOf(const BtDArray<int>& values) {
    return std::vector<int>(values.items, values.items + values.size);
}

}  // namespace

TEST(BhDovraByteRepliesTest, TheCameraCountComesFirstAndTheFlagsCompleteTheReply) {
    // The text after the four reply bytes stands for the start of a following reply. The decoder
    // must leave it alone and still report a length of 4.
    const std::string reply = u16(12) + u16(7) + "next";
    struct Case {
        size_t given;
        int outcome;
        // The length is the number of bytes known to be needed so far, not the number given. It is
        // 2 until the count can be read and 4 from then on, so a caller can tell how much to wait
        // for.
        size_t length;
        int count;
        int flags;
    } cases[] = {
        {0, Decoded::kNeedsMore, 2, -1, -1},
        {1, Decoded::kNeedsMore, 2, -1, -1},
        {2, Decoded::kNeedsMore, 4, 12, -1},
        {3, Decoded::kNeedsMore, 4, 12, -1},
        {4, Decoded::kComplete, 4, 12, 7},
        {reply.size(), Decoded::kComplete, 4, 12, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The -1 values show what the decoder has written. The count is set as soon as its two
        // bytes are there, while the flags stay untouched until the reply is complete.
        int count = -1;
        int flags = -1;
        const Decoded decoded = decodeCameraCountReply(at(reply), at(reply) + c.given, count, flags);
        EXPECT_EQ(c.outcome, decoded.outcome);
        EXPECT_EQ(c.length, decoded.length);
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.flags, flags);
    }
}

TEST(BhDovraByteRepliesTest, ThresholdsCompleteOnlyWithEveryValueAndACountOverTheLimitIsRefused) {
    const std::string reply = u16(3) + u16(100) + u16(0) + u16(65535);
    // Tries each proper prefix of the 8-byte reply, so a cut in the middle of a value is covered
    // as well as a cut between two values.
    for (size_t given = 0; given < reply.size(); ++given) {
        SCOPED_TRACE(given);
        int count = -1;
        BtDArray<int> values;
        // A value from before the call. It must survive an incomplete reply, so the decoder may
        // not fill the array piece by piece.
        values.append(9);
        const Decoded decoded = decodeThresholdsReply(at(reply), at(reply) + given, 1024, count, values);
        EXPECT_EQ(Decoded::kNeedsMore, decoded.outcome);
        // Once the count of 3 is known, the needed length is 2 + 2 * 3 = 8 bytes. Before that only
        // the two bytes of the count can be asked for.
        EXPECT_EQ(given < 2 ? 2u : reply.size(), decoded.length);
        EXPECT_EQ(given < 2 ? -1 : 3, count);
        EXPECT_EQ(std::vector<int>{9}, valuesOf(values));
    }
    int count = -1;
    BtDArray<int> values;
    // One more value than the count announces. The count, not the end of the buffer, decides where
    // the reply ends.
    const std::string more = reply + u16(1);
    const Decoded whole = decodeThresholdsReply(at(more), at(more) + more.size(), 1024, count, values);
    ASSERT_EQ(Decoded::kComplete, whole.outcome);
    EXPECT_EQ(reply.size(), whole.length);
    EXPECT_EQ((std::vector<int>{100, 0, 65535}), valuesOf(values));

    // A count of zero completes the reply after two bytes and must empty the array, which still
    // holds three values from the decoding above.
    const std::string none = u16(0);
    EXPECT_EQ(Decoded::kComplete, decodeThresholdsReply(at(none), at(none) + 2, 1024, count, values).outcome);
    EXPECT_EQ(0, values.size);

    // One above the limit of 1024 passed to the decoder. The refusal comes from the count alone,
    // before any value has arrived, and still reports the count and the 2052 bytes that such a
    // reply would take.
    const std::string many = u16(1025);
    const Decoded refused = decodeThresholdsReply(at(many), at(many) + 2, 1024, count, values);
    EXPECT_EQ(Decoded::kRefused, refused.outcome);
    EXPECT_EQ(2u + 2u * 1025u, refused.length);
    EXPECT_EQ(1025, count);
}

TEST(BhDovraByteRepliesTest, TheAspectValuesAreInTheirUnits) {
    // The values are in units of 1/256: 0x0180 is 384, and 384 / 256 = 1.5; 0x0040 is 64, and 64 /
    // 256 = 0.25.
    const std::string reply = u16(0x0180) + u16(0x0040);
    float first = -1;
    float second = -1;
    // Three bytes hold the first value whole, yet it is not handed out before the second is there
    // too.
    EXPECT_EQ(Decoded::kNeedsMore, decodeAspectReply(at(reply), at(reply) + 3, first, second).outcome);
    EXPECT_EQ(-1.0f, first);
    const Decoded decoded = decodeAspectReply(at(reply), at(reply) + reply.size(), first, second);
    ASSERT_EQ(Decoded::kComplete, decoded.outcome);
    EXPECT_EQ(4u, decoded.length);
    EXPECT_FLOAT_EQ(1.5f, first);
    EXPECT_FLOAT_EQ(0.25f, second);
}

TEST(BhDovraByteRepliesTest, ALengthPrefixedTextNeedsItsWholeTextAndRefusesLengthsOutOfBounds) {
    // Read with the high byte first, this is 16777217. The next text is 16777216, the largest
    // length that is accepted.
    const std::string i32Max = std::string{'\x01', '\x00', '\x00', '\x01'};  // kMaxMessageBytes + 1
    const std::string atBound = std::string{'\x01', '\x00', '\x00', '\x00'};  // kMaxMessageBytes
    struct Case {
        const char* label;
        // The texts that contain zero bytes are built with an explicit size, since a plain string
        // literal would end at its first zero.
        std::string bytes;
        int outcome;
        size_t length;
        // The length is written as soon as its four bytes are there, even when it is then refused,
        // so a caller can report it. The -7 remains only where the four bytes are not complete.
        int textLength;
    } cases[] = {
        {"nothing", "", Decoded::kNeedsMore, 4, -7},
        {"length cut short", std::string("\0\0", 2), Decoded::kNeedsMore, 4, -7},
        {"text cut short", std::string("\0\0\0\x05", 4) + "[{}", Decoded::kNeedsMore, 9, 5},
        {"whole text and more", std::string("\0\0\0\x02", 4) + "[]next", Decoded::kComplete, 6, 2},
        {"empty text", std::string("\0\0\0\0", 4), Decoded::kComplete, 4, 0},
        {"negative length", std::string("\x80\0\0\x01", 4) + "[]", Decoded::kRefused, 0, -2147483647},
        {"length above the bound", i32Max + "[]", Decoded::kRefused, 0, kMaxMessageBytes + 1},
        {"length at the bound", atBound, Decoded::kNeedsMore, 4u + kMaxMessageBytes, kMaxMessageBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int length = -7;
        // Set only by a complete reply. It then points into the given buffer, just behind the four
        // length bytes, so it is a view that lasts no longer than the buffer. A zero length gives
        // such a pointer too, not null.
        const unsigned char* text = nullptr;
        const Decoded decoded = decodeLengthPrefixedText(at(c.bytes), at(c.bytes) + c.bytes.size(), length, text);
        EXPECT_EQ(c.outcome, decoded.outcome);
        EXPECT_EQ(c.length, decoded.length);
        EXPECT_EQ(c.textLength, length);
        if (decoded.outcome == Decoded::kComplete)
            EXPECT_EQ(at(c.bytes) + 4, text);
        else
            EXPECT_EQ(nullptr, text);
    }
}
