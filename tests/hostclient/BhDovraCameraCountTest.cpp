// Tests of reading the camera-count reply: count alone, count and flags, late flags, short replies.
#include "hostclient/BhDovraCameraCount.h"

#include <gtest/gtest.h>

#include <chrono>

#include "hostclient/BhBorrowedSocket.h"
#include "tests/support/ProtocolPeer.h"
#include "tests/support/ScriptedSocket.h"

using namespace BhDovraProtocol;
using protocoltest::bytes;
using protocoltest::ScriptedSocket;

TEST(BhDovraCameraCountTest, ReadsTheCountAndTheFlagsThatCameWithIt) {
    struct Case {
        const char* label;
        std::string reply;
        bool result;
        int count;
        int flags;
    } cases[] = {
        {"count and flags", bytes({0x00, 0x08, 0x00, 0x07}), true, 8, 7},
        {"unsigned values", bytes({0xFF, 0xFE, 0x80, 0x01}), true, 0xFFFE, 0x8001},
        {"count, then the end", bytes({0x00, 0x08}), true, 8, -5},
        {"three bytes, then the end", bytes({0x01, 0x00, 0x00}), true, 256, -5},
        {"one byte", bytes({0x00}), false, -5, -5},
        {"nothing", std::string(), false, -5, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedSocket socket(c.reply);
        int count = -5;
        int flags = -5;
        EXPECT_EQ(c.result, readCameraCountReply(socket, count, flags));
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.flags, flags);
    }
}

TEST(BhDovraCameraCountTest, FlagsThatLagBehindTheCountAreWaitedFor) {
    protocoltest::Connection connection = protocoltest::socketPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    peer.send(bytes({0x00, 0x02})).pause(0.05).send(bytes({0x00})).pause(0.02).send(bytes({0x03}));
    peer.start();
    BhBorrowedSocket borrowed(connection.client.get());
    int count = -1;
    int flags = -1;
    EXPECT_TRUE(readCameraCountReply(borrowed, count, flags));
    EXPECT_EQ(2, count);
    EXPECT_EQ(3, flags);
    EXPECT_EQ("", peer.finish());
}

TEST(BhDovraCameraCountTest, FlagsThatNeverComeAreTakenAsAbsentAfterTheShortWait) {
    ScriptedSocket socket(bytes({0x00, 0x05, 0x00, 0x01}), {2});
    socket.readable = false;
    int count = -1;
    int flags = -1;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(readCameraCountReply(socket, count, flags));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(5, count);
    EXPECT_EQ(-1, flags);
    EXPECT_GE(waited, kCameraCountFlagsWaitSeconds * 0.9);
    EXPECT_LT(waited, kCameraCountFlagsWaitSeconds + 2.0);
    EXPECT_EQ(1, socket.reads);
}
