// Tests of the server half's byte writers: timecode bytes, compact glob coordinates, whole writes.
#include "hostclient/server/BhDovraServerIO.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/HostServerFixture.h"

using namespace BhDovraProtocol;
using hostservertest::ServerLink;

// Checks the exact bytes that the putters store through an advancing pointer and that the writers
// send over a socket link. They are compared as strings of explicit length because they contain
// zero bytes.
TEST(BhDovraServerIOTest, TimecodeBytesCarryTheFourPartsAndNoTimecodeAs255) {
    unsigned char bytes[kTimecodeBytes];
    unsigned char* p = bytes;
    // The fifth part, 60, is not among the bytes: after the letter come only 10, 20, 30 and 59.
    putTimecode(p, BtTimecode{10, 20, 30, 59, 60});
    EXPECT_EQ(bytes + kTimecodeBytes, p);
    EXPECT_EQ(std::string("t\x0a\x14\x1e\x3b", 5), std::string(reinterpret_cast<char*>(bytes), 5));

    p = bytes;
    putTimecode(p, BtTimecode{-1, 0, 0, 0, 0});
    EXPECT_EQ(std::string("t\xff\0\0\0", 5), std::string(reinterpret_cast<char*>(bytes), 5));
}

TEST(BhDovraServerIOTest, CompactCoordinatesAreRoundedSixteenthsOfAPixelHeldToTheSixteenBitRange) {
    // A unit is 128 steps: 1.5 gives 192, 0.00390625 gives 0.5 and rounds to 1, and 511.99 gives
    // 65534.72 and rounds to 65535.
    struct Case {
        const char* label;
        float value;
        int expected;
    } cases[] = {
        {"zero", 0.0f, 0},
        {"one and a half", 1.5f, 192},
        {"rounds the last half up", 0.00390625f, 1},
        {"largest that fits", 511.99f, 65535},
        {"beyond the range", 1000.0f, 65535},
        {"negative", -3.0f, 0},
        {"not a number", std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, compactCoordinate(c.value));
    }
    unsigned char bytes[4];
    unsigned char* p = bytes;
    // 1.5 becomes 192 and 2.0 becomes 256, each stored high byte first.
    putCompactGlob(p, 1.5f, 2.0f);
    EXPECT_EQ(std::string("\x00\xc0\x01\x00", 4), std::string(reinterpret_cast<char*>(bytes), 4));
}

TEST(BhDovraServerIOTest, WritesReachThePeerWholeAndFailOnAClosedSocket) {
    ServerLink link;
    // Values wider than their field lose the high bits: 0x172 goes out as 0x72 and 0x12345 as
    // 0x2345.
    EXPECT_TRUE(writeByte(link.server(), 0x172));
    EXPECT_TRUE(writeUShort(link.server(), 0x12345));
    const std::string big(300000, 'x');
    EXPECT_TRUE(writeBytes(link.server(), big.data(), static_cast<int>(big.size())));
    EXPECT_EQ(std::string("\x72\x23\x45", 3) + big, link.receive(3 + big.size()));
    EXPECT_TRUE(writeBytes(link.server(), nullptr, 0));

    link.server().abort();
    EXPECT_FALSE(writeByte(link.server(), 1));
    link.server().fd = -1;
}
