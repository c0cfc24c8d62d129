// Tests of encoding and decoding the circular-mask block.
#include "hostclient/BhDovraCircularMasks.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProtocolPeer.h"

using namespace BhDovraProtocol;
using protocoltest::bytes;

namespace {

// The outer index is the camera and the inner one the circle within that camera.
typedef BtDArray<BtDArray<BhCircularMask> > Lists;

BhCircularMask circle(float x, float y, float radius) {
    BhCircularMask c;
    c.x = x;
    c.y = y;
    c.radius = radius;
    return c;
}

BtDArray<BhCircularMask> list(std::initializer_list<BhCircularMask> circles) {
    BtDArray<BhCircularMask> l;
    for (const BhCircularMask& c : circles)
        l.append(c);
    return l;
}

// The end pointer lies one past the last byte. An empty block gives equal pointers, which the
// decoder must refuse without reading.
bool decode(const std::string& block, Lists& lists) {
    const unsigned char* start = reinterpret_cast<const unsigned char*>(block.data());
    return decodeCircularMasks(start, start + block.size(), lists);
}

// The size is passed explicitly because a block holds zero bytes.
std::string text(const BtDArray<unsigned char>& block) {
    return std::string(reinterpret_cast<const char*>(block.items), static_cast<size_t>(block.size));
}

// The circle counts of the lists, e.g. "0,1".
std::string counts(const Lists& lists) {
    std::string result;
    for (int i = 0; i < lists.size; ++i)
        result += (i ? "," : "") + std::to_string(lists[i].size);
    return result;
}

// Two cameras, the first without circles. The block starts with a two-byte camera count, and 0x24
// ends each camera. The record of the second starts with 0x63 and a length of 0x10, which is 16: 4
// bytes for the circle count and 12 for the three floats of one circle. Numbers are stored high
// byte first.
const std::string kWorkedExample = bytes({0x00, 0x02, 0x24, 0x63, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00,
                                          0x01, 0x42, 0xC8, 0x00, 0x00, 0x42, 0x48, 0x00, 0x00, 0x41, 0x00,
                                          0x00, 0x00, 0x24});

}  // namespace

// Both directions are checked against fixed bytes. A round trip alone would also pass if the
// encoder and the decoder shared the same mistake.
TEST(BhDovraCircularMasksTest, TheWorkedExampleEncodesAndDecodes) {
    Lists lists;
    lists.append(list({}));
    lists.append(list({circle(100.0f, 50.0f, 8.0f)}));
    EXPECT_EQ(protocoltest::hex(kWorkedExample), protocoltest::hex(text(encodeCircularMasks(lists))));

    Lists decoded;
    ASSERT_TRUE(decode(kWorkedExample, decoded));
    ASSERT_EQ("0,1", counts(decoded));
    EXPECT_EQ(100.0f, decoded[1][0].x);
    EXPECT_EQ(50.0f, decoded[1][0].y);
    EXPECT_EQ(8.0f, decoded[1][0].radius);
}

TEST(BhDovraCircularMasksTest, EncodedSizesFollowTheCircleCountsAndDecodeBack) {
    Lists lists;
    lists.append(list({}));
    lists.append(list({circle(1, 2, 3)}));
    lists.append(list({circle(-1.5f, 0, 0.25f), circle(511, 439, 20), circle(1e-30f, -1e30f, 7)}));
    const BtDArray<unsigned char> block = encodeCircularMasks(lists);
    // The camera count takes 2 bytes and each camera 1 for its end tag. A camera with circles adds
    // 9 for tag, length and count, and 12 per circle: 2 + 1 + (9 + 12 + 1) + (9 + 36 + 1) = 71.
    EXPECT_EQ(71, block.size);

    Lists decoded;
    ASSERT_TRUE(decodeCircularMasks(block.items, block.items + block.size, decoded));
    ASSERT_EQ("0,1,3", counts(decoded));
    for (int i = 0; i < lists.size; ++i) {
        for (int k = 0; k < lists[i].size; ++k) {
            // Exact comparison is right here, because the four bytes of each float are carried
            // over without rounding.
            EXPECT_EQ(lists[i][k].x, decoded[i][k].x);
            EXPECT_EQ(lists[i][k].y, decoded[i][k].y);
            EXPECT_EQ(lists[i][k].radius, decoded[i][k].radius);
        }
    }
    // No cameras is still a valid block: the two bytes of the count.
    EXPECT_EQ(2, encodeCircularMasks(Lists()).size);
}

// A size of 0 means failure and cannot be confused with an empty set of cameras, which takes 2
// bytes.
TEST(BhDovraCircularMasksTest, TooManyCamerasCannotBeEncoded) {
    Lists lists;
    lists.resize(kMaxCircularMaskCameras + 1);
    EXPECT_EQ(0, encodeCircularMasks(lists).size);
}

// A record's length must cover its four-byte count and its circles, and bytes beyond them are
// skipped: 18 with one circle leaves 2. An unknown tag is skipped by its length. If fewer than
// four bytes follow it, the next byte is taken as a tag, so 0x78, 0x24 ends the camera while 0x78,
// 0x01 fails. Bytes after the last camera are ignored.
TEST(BhDovraCircularMasksTest, BlocksDecodeOrFailByTheirLengths) {
    // One complete record of 21 bytes without the end tag of the camera, so that it can be
    // repeated or left open.
    const std::string oneCircle = bytes({0x63, 0, 0, 0, 16, 0, 0, 0, 1}) + std::string(12, '\0');
    struct Case {
        const char* label;
        std::string block;
        bool ok;
        // The counts are checked after failures as well. The lists are sized from the camera count
        // first, so a missing second camera gives "0,0". Circles read before a failure stay: with
        // 20 of 24 bytes present, the first circle is whole and the count is 1.
        const char* counts;
    } cases[] = {
        {"no cameras", bytes({0, 0}), true, ""},
        {"no cameras and more", bytes({0, 0, 0x63, 1, 2}), true, ""},
        {"single byte", bytes({0}), false, ""},
        {"empty", "", false, ""},
        {"no tag for the camera", bytes({0, 1}), false, "0"},
        {"one empty camera", bytes({0, 1, 0x24}), true, "0"},
        {"skipped record", bytes({0, 1, 0x78, 0, 0, 0, 3, 0xaa, 0xbb, 0xcc, 0x24}), true, "0"},
        {"skipped record without room for a length", bytes({0, 1, 0x78, 0x24}), true, "0"},
        {"short other tag at the end", bytes({0, 1, 0x78, 0x01}), false, "0"},
        {"zero circles", bytes({0, 1, 0x63, 0, 0, 0, 4, 0, 0, 0, 0, 0x24}), true, "0"},
        {"zero circles, length 3", bytes({0, 1, 0x63, 0, 0, 0, 3, 0, 0, 0, 0, 0x24}), false, "0"},
        {"extra bytes skipped",
         bytes({0, 1, 0x63, 0, 0, 0, 18, 0, 0, 0, 1}) + std::string(12, '\0') + bytes({7, 7, 0x24}), true, "1"},
        {"two records add up", bytes({0, 1}) + oneCircle + oneCircle + bytes({0x24}), true, "2"},
        {"circles cut", bytes({0, 1, 0x63, 0, 0, 0, 28, 0, 0, 0, 2}) + std::string(20, '\0'), false, "1"},
        {"count cut", bytes({0, 1, 0x63, 0, 0, 0, 4, 0, 0}), false, "0"},
        {"circle length field cut", bytes({0, 1, 0x63, 0, 0}), false, "0"},
        {"no end after the record", bytes({0, 1}) + oneCircle, false, "1"},
        {"huge circle count", bytes({0, 1, 0x63, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x24}), false, "0"},
        {"negative circle length", bytes({0, 1, 0x63, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x24}), false, "0"},
        {"negative other length", bytes({0, 1, 0x78, 0x80, 0, 0, 0, 0x24}), false, "0"},
        {"other length past the end", bytes({0, 1, 0x78, 0x7F, 0xFF, 0xFF, 0xFF, 0x24}), false, "0"},
        {"second camera missing", bytes({0, 2, 0x24}), false, "0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Lists lists;
        EXPECT_EQ(c.ok, decode(c.block, lists));
        EXPECT_EQ(c.counts, counts(lists));
    }
}

// The block announces 2 cameras and breaks off inside the first record. The three old lists are
// cut to 2, the first is emptied when its camera is reached, and the second still holds its old
// circles. After a failure the lists can therefore mix old and new data.
TEST(BhDovraCircularMasksTest, AFailureKeepsTheListsOfLaterCamerasAsTheyWere) {
    Lists lists;
    lists.append(list({circle(1, 1, 1)}));
    lists.append(list({circle(2, 2, 2), circle(3, 3, 3)}));
    lists.append(list({circle(4, 4, 4)}));
    EXPECT_FALSE(decode(bytes({0, 2, 0x63, 0}), lists));
    EXPECT_EQ("0,2", counts(lists));
    EXPECT_EQ(2.0f, lists[1][0].x);
}
