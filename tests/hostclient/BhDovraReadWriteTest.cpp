// Tests of the exact reads over a host's byte source.
#include "hostclient/BhDovraReadWrite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/ProtocolPeer.h"

using namespace BhDovraProtocol;

namespace {

// Hands out the bytes it holds, as much as one read asks for, or at most chunk bytes per read
// (0: no limit), as a byte stream may deliver them.
class Bytes final : public ReadWriteInterface {
public:
    explicit Bytes(std::string data, int chunk = 0) : data(std::move(data)), chunk(chunk) {}
    int read(void* buffer, int n) override {
        int count = std::min(n, static_cast<int>(data.size() - position));
        if (chunk > 0)
            count = std::min(count, chunk);
        std::memcpy(buffer, data.data() + position, static_cast<size_t>(count));
        position += static_cast<size_t>(count);
        return count;
    }
    int write(const void*, int n) override { return n; }

private:
    std::string data;
    int chunk;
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

TEST(BhDovraReadWriteTest, ExactReadsTakeTheWholeCountHoweverTheSourceCutsIt) {
    const std::string data = protocoltest::bytes({0x00, 0x00, 0x01, 0x02}) + "abcdef";
    for (int chunk = 0; chunk <= 4; ++chunk) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        Bytes source(data, chunk);
        EXPECT_EQ(0x102, readInt32(source));
        char buffer[6];
        EXPECT_TRUE(readExactly(buffer, 6, source));
        EXPECT_EQ("abcdef", std::string(buffer, 6));

        Bytes again(data, chunk);
        ExactReceiveBuffer received(again);
        EXPECT_EQ(4, received.receive(4));
        received.consume(4);
        EXPECT_EQ(6, received.receive(6));
        EXPECT_EQ("abcdef", std::string(reinterpret_cast<const char*>(received.begin()), 6));
        // Nothing beyond what was asked for was taken from the source.
        received.consume(6);
        EXPECT_EQ(0, received.receive(1));
    }
}
