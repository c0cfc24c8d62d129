// Tests of the big-endian buffer primitives.
#include "hostclient/BhDovraBytes.h"

#include <gtest/gtest.h>

using namespace BhDovraProtocol;

TEST(BhDovraBytesTest, WritesHighByteFirstAndAdvances) {
    unsigned char buffer[7] = {};
    unsigned char* p = buffer;
    // Values too wide for their field lose their high bits: 0x1AB is written as AB and 0x12345 as
    // 23 45. The -2 goes out in two's complement as FF FF FF FE.
    putByte(p, 0x1AB);
    putUShort(p, 0x12345);
    putInt32(p, -2);
    EXPECT_EQ(buffer + 7, p);
    const unsigned char expected[7] = {0xAB, 0x23, 0x45, 0xFF, 0xFF, 0xFF, 0xFE};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], buffer[i]) << i;
}

TEST(BhDovraBytesTest, ReadsUnsignedShortsAndSignedWords) {
    const unsigned char buffer[10] = {0xFF, 0xFE, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02};
    const unsigned char* p = buffer;
    // The short is not sign-extended, so FF FE reads as 65534, whereas the four bytes 80 00 00 00
    // read as the lowest int32.
    EXPECT_EQ(0xFFFE, getUShort(p));
    EXPECT_EQ(INT32_MIN, getInt32(p));
    EXPECT_EQ(0x102, getInt32(p));
    EXPECT_EQ(buffer + 10, p);
}
