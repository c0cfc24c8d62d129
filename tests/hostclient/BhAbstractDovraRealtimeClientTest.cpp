// Tests of the glob lists and whole frames of the realtime stream, decoded and measured from bytes.
#include "hostclient/BhAbstractDovraRealtimeClient.h"
#include "tests/support/WireBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using BhDovraProtocol::Decoded;
typedef BhAbstractDovraRealtimeClient::GlobList GlobList;

namespace {

// The high byte goes first, so 300 (0x012C) becomes the bytes 01 2C. Bits above the lowest 16 are
// lost, which makes 65535 the largest count that can be written.
std::string u16(int v) { return std::string{char(v >> 8), char(v & 0xFF)}; }

// The bit pattern is copied with memcpy, because reading the float through an integer pointer
// would break the aliasing rules. It is then written most significant byte first: 0.5f is
// 0x3F000000 and becomes 3F 00 00 00.
std::string f32(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::string{char(bits >> 24), char((bits >> 16) & 0xFF), char((bits >> 8) & 0xFF), char(bits & 0xFF)};
}

// A list of n globs at (i + 0.5, -i), each with a 16-bit value of its own.
std::string globList(int n) {
    // The count takes 2 bytes and each glob 4 + 4 + 2, so the list is 2 + 10n bytes long: 2 for
    // none, 32 for three.
    std::string bytes = u16(n);
    for (int i = 0; i < n; ++i)
        bytes += f32(float(i) + 0.5f) + f32(-float(i)) + u16(i * 3);
    return bytes;
}

Decoded decode(const std::string& bytes, GlobList& globs) {
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    return BhAbstractDovraRealtimeClient::decodeGlobList(begin, begin + bytes.size(), globs);
}

}  // namespace

TEST(BhAbstractDovraRealtimeClientTest, AGlobListDecodesOnceItsLastRecordIsThere) {
    const int counts[] = {0, 1, 3, BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera};
    for (int n : counts) {
        SCOPED_TRACE(n);
        std::unique_ptr<GlobList> globs(new GlobList());
        // A list cannot carry a negative count, so finding -7 after the truncated attempts proves
        // that none of them wrote the count.
        globs->count = -7;
        const std::string list = globList(n);
        // Every split, the count's own included; the lists' records are 10 bytes each.
        for (size_t cut = 0; cut < list.size(); cut += (cut < 40 ? 1 : 997)) {
            const Decoded partial = decode(list.substr(0, cut), *globs);
            EXPECT_EQ(Decoded::kNeedsMore, partial.outcome) << cut;
            // Below two bytes the count is unknown and just those two are asked for. From then on
            // the full length is known: with three globs, a cut at 5 already reports 32.
            EXPECT_EQ(cut < 2 ? 2u : list.size(), partial.length) << cut;
        }
        EXPECT_EQ(-7, globs->count);
        // The 12 bytes of a second list follow, so the decoder has to stop at the end of the first
        // and leave them out of its length.
        const Decoded whole = decode(list + globList(1), *globs);
        ASSERT_EQ(Decoded::kComplete, whole.outcome);
        EXPECT_EQ(list.size(), whole.length);
        ASSERT_EQ(n, globs->count);
        for (int i = 0; i < n; ++i) {
            // Exact comparison is right here, as the bits travel unchanged. For i = 0 the y value
            // is -0.0f, which compares equal to itself and to 0.
            EXPECT_EQ(float(i) + 0.5f, globs->points[i].x);
            EXPECT_EQ(-float(i), globs->points[i].y);
        }
    }
}

TEST(BhAbstractDovraRealtimeClientTest, AListOverTheLimitIsRefusedWithItsLengthBeforeItsRecordsCome) {
    const int counts[] = {BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera + 1, 65535};
    for (int n : counts) {
        SCOPED_TRACE(n);
        std::unique_ptr<GlobList> globs(new GlobList());
        globs->count = 5;
        // Just the two count bytes are passed. The refusal must therefore come from the count, yet
        // still report the length the list would have: 655352 for 65535 globs.
        const Decoded decoded = decode(u16(n), *globs);
        EXPECT_EQ(Decoded::kRefused, decoded.outcome);
        EXPECT_EQ(2u + 10u * size_t(n), decoded.length);
        EXPECT_EQ(5, globs->count);
    }
}

namespace {

using wirebytes::u32;

// The end handed to measureFrame is begin + given, which may lie before the end of the bytes, so
// given must not exceed bytes.size().
Decoded measure(const std::string& bytes, size_t given, bool prefixed, bool timecode, int cameras) {
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    return BhAbstractDovraRealtimeClient::measureFrame(begin, begin + given, prefixed, timecode, cameras);
}

}  // namespace

TEST(BhAbstractDovraRealtimeClientTest, AFrameIsMeasuredByItsLengthsAloneAndOnlyOnceItIsWhole) {
    const std::string timecode = std::string("t") + '\x01' + '\x02' + '\x03' + '\x04';
    // With a timecode of 5 bytes, a list of 22 and an empty list of 2, the body is 29 bytes long
    // for two cameras.
    const std::string body = timecode + globList(2) + globList(0);
    const std::string message = "m" + u32(3) + "abc";
    struct Case {
        const char* label;
        std::string frame;
        bool prefixed;
        bool timecode;
    };
    // The bytes after the frame begin the next one and are not counted.
    const Case cases[] = {
        {"a prefixed frame with a message before it", message + "f" + u32(uint32_t(body.size())) + body, true, true},
        {"a prefixed frame whose word alone gives its length", "f" + u32(7) + "1234567", true, false},
        {"a frame without prefix, measured by its glob counts", body, false, true},
        {"a frame without prefix or timecode", globList(2) + globList(0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string bytes = c.frame + "f";
        const Decoded whole = measure(bytes, bytes.size(), c.prefixed, c.timecode, 2);
        EXPECT_EQ(Decoded::kComplete, whole.outcome);
        EXPECT_EQ(c.frame.size(), whole.length);
        for (size_t given = 0; given < c.frame.size(); ++given) {
            const Decoded part = measure(bytes, given, c.prefixed, c.timecode, 2);
            ASSERT_EQ(Decoded::kNeedsMore, part.outcome) << given << " bytes";
            // A reader that waits for the reported length makes progress if it exceeds what it
            // has, and does not wait for bytes of the next frame if it stays within this one.
            EXPECT_GT(part.length, given);
            EXPECT_LE(part.length, c.frame.size());
        }
    }
}

TEST(BhAbstractDovraRealtimeClientTest, AFrameWhoseLengthsCannotBeTrustedIsRefused) {
    struct Case {
        const char* label;
        std::string bytes;
        bool prefixed;
        bool timecode;
    };
    // All four are refused rather than left waiting for more bytes. The word 0xFFFFFFFF is -1 as a
    // signed 32-bit number, and "x1234" is as long as a timecode but starts with the wrong letter.
    const Case cases[] = {
        {"a frame word beyond any frame", "f" + u32(0x7FFFFFFF), true, false},
        {"a message length that reads as negative", "m" + u32(0xFFFFFFFF), true, false},
        {"a glob count over the limit", u16(BhAbstractDovraRealtimeClient::kMaxGlobsPerCamera + 1), false, false},
        {"a timecode host's frame that does not begin with its timecode", "x1234" + globList(0), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Decoded::kRefused, measure(c.bytes, c.bytes.size(), c.prefixed, c.timecode, 1).outcome);
    }
}
