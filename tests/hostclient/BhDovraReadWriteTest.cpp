// Tests of the exact reads over a host's byte source.
#include "hostclient/BhDovraReadWrite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/ProtocolPeer.h"

using namespace BhDovraProtocol;

namespace {

// Hands out the bytes it holds, as much as one read asks for.
class Bytes final : public ReadWriteInterface {
public:
    explicit Bytes(std::string data) : data(std::move(data)) {}
    int read(void* buffer, int n) override {
        const int count = std::min(n, static_cast<int>(data.size() - position));
        std::memcpy(buffer, data.data() + position, static_cast<size_t>(count));
        position += static_cast<size_t>(count);
        return count;
    }
    int write(const void*, int n) override { return n; }

private:
    std::string data;
    size_t position = 0;
};

}  // namespace

TEST(BhDovraReadWriteTest, ReadInt32TakesFourBigEndianBytes) {
    Bytes source(protocoltest::bytes({0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x00, 0x01}));
    EXPECT_EQ(-2, readInt32(source));
    testing::internal::CaptureStderr();
    EXPECT_EQ(-1, readInt32(source));
    EXPECT_EQ("readExactly()\n  Requested 4 bytes, but received 3.\n", testing::internal::GetCapturedStderr());
}

TEST(BhDovraReadWriteTest, ReadExactlyIsOneReadOfTheWholeCount) {
    Bytes source("abc");
    char buffer[3];
    EXPECT_TRUE(readExactly(buffer, 3, source));
    EXPECT_EQ("abc", std::string(buffer, 3));
}
