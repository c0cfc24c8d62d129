// Tests of reading the camera-count reply: count alone, count and flags, late flags, short replies.
#include "hostclient/BhDovraCameraCount.h"

#include <gtest/gtest.h>

#include <chrono>

#include <sys/socket.h>

#include "hostclient/BhBorrowedSocket.h"
#include "tests/support/ProtocolPeer.h"
#include "tests/support/ScriptedSocket.h"

using namespace BhDovraProtocol;
using protocoltest::bytes;
using protocoltest::ScriptedSocket;

namespace {

// The reply's deadline where a test does not wait for it.
constexpr float kReplySeconds = 10.0f;
// The time between two pieces of a reply that the stream delivers apart.
constexpr double kPieceGapSeconds = 0.03;

}  // namespace

TEST(BhDovraCameraCountTest, ReadsTheCountAndTheFlagsThatCameWithIt) {
    struct Case {
        const char* label;
        std::string reply;
        // The result depends on the count alone. A reply that ends before the flags are whole
        // still succeeds and leaves the flags as they were, while one that ends within the count
        // fails and changes neither value.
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
        // No case contains -5, and the unsigned 16-bit values read from a reply cannot be
        // negative, so a -5 afterwards means that the value was not written.
        int count = -5;
        int flags = -5;
        EXPECT_EQ(c.result, readCameraCountReply(socket, count, flags, kReplySeconds));
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(c.flags, flags);
    }
}

TEST(BhDovraCameraCountTest, FlagsThatLagBehindTheCountAreWaitedFor) {
    protocoltest::Connection connection = protocoltest::socketPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    // The flags start 50 ms after the count and are themselves split by another 20 ms. The reader
    // has to wait for their first byte and then for the second, and must not take half of them for
    // the end.
    peer.send(bytes({0x00, 0x02})).pause(0.05).send(bytes({0x00})).pause(0.02).send(bytes({0x03}));
    peer.start();
    BhBorrowedSocket borrowed(connection.client.get());
    int count = -1;
    int flags = -1;
    // Uses the long reply deadline, so a slow machine does not end the read before the pieces are
    // there.
    EXPECT_TRUE(readCameraCountReply(borrowed, count, flags, kReplySeconds));
    EXPECT_EQ(2, count);
    EXPECT_EQ(3, flags);
    EXPECT_EQ("", peer.finish());
}

TEST(BhDovraCameraCountTest, EveryWayTheStreamCutsTheReplyGivesItWhole) {
    const std::string reply = bytes({0x00, 0x08, 0x00, 0x07});
    // Bit i of cuts cuts the reply after its byte i + 1.
    for (int cuts = 0; cuts < 8; ++cuts) {
        SCOPED_TRACE("cuts " + std::to_string(cuts));
        protocoltest::Connection connection = protocoltest::loopbackPair();
        protocoltest::ScriptedPeer peer(connection.peer.get());
        size_t from = 0;
        // Walks the three places where the reply can be cut. With cuts = 5, bits 0 and 2 are set,
        // and the pieces are 00, then 08 00, then 07; with cuts = 0 all four bytes go out
        // together.
        for (size_t at = 1; at <= reply.size(); ++at) {
            // The end of the reply is never skipped, so the last piece is sent whatever the bits
            // say.
            if (at < reply.size() && (cuts & (1 << (at - 1))) == 0)
                continue;
            peer.send(reply.substr(from, at - from));
            // A pause between pieces keeps the stream from delivering them together. None is
            // needed after the last.
            if (at < reply.size())
                peer.pause(kPieceGapSeconds);
            // The next piece starts where this one ended, so the pieces together give each byte
            // once.
            from = at;
        }
        peer.start();
        BhBorrowedSocket borrowed(connection.client.get());
        int count = -1;
        int flags = -1;
        EXPECT_TRUE(readCameraCountReply(borrowed, count, flags, kReplySeconds));
        EXPECT_EQ(8, count);
        EXPECT_EQ(7, flags);
        EXPECT_EQ("", peer.finish());
    }
}

TEST(BhDovraCameraCountTest, ARepliesDeadlineEndsAReplyThatNeverCompletes) {
    // How far the reply got decides which wait applies. With no byte of the flags the reader gives
    // up after the short wait; once their first byte is there it waits for the second until the
    // deadline. Both still succeed, since the count is known.
    struct Case {
        const char* label;
        std::string sent;
        bool result;
        int count;
        // Whether the end comes from the reply's deadline rather than the short wait for the flags.
        bool waitsTheDeadline;
    } cases[] = {
        {"half a count", bytes({0x00}), false, -1, true},
        {"a count without flags", bytes({0x00, 0x05}), true, 5, false},
        {"half the flags", bytes({0x00, 0x05, 0x00}), true, 5, true},
    };
    // Short enough to be waited out in a test, and longer than the wait for the flags, or the two
    // kinds of end could not be told apart by time.
    constexpr float kDeadline = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        protocoltest::Connection connection = protocoltest::loopbackPair();
        // The peer stays connected and silent until the end of the case.
        ASSERT_EQ(static_cast<ssize_t>(c.sent.size()), ::send(connection.peer.get(), c.sent.data(), c.sent.size(), 0));
        BhBorrowedSocket borrowed(connection.client.get());
        int count = -1;
        int flags = -1;
        // A steady clock, since a change of the system time during the wait would distort the
        // measurement.
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(c.result, readCameraCountReply(borrowed, count, flags, kDeadline));
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(c.count, count);
        // The half flags must not be handed out, so the value is untouched in all three cases.
        EXPECT_EQ(-1, flags);
        if (c.waitsTheDeadline) {
            // The lower bound allows a tenth less than the nominal time, to tolerate rounding in
            // timers.
            EXPECT_GE(waited, kDeadline * 0.9);
        } else {
            EXPECT_GE(waited, kCameraCountFlagsWaitSeconds * 0.9);
            // Shows that the short wait ended the read. Without this bound, a reader that waited
            // for the full deadline would pass as well.
            EXPECT_LT(waited, kDeadline);
        }
        // A generous margin for a busy machine that still catches a reader which ignores its
        // deadline.
        EXPECT_LT(waited, kDeadline + 2.0);
    }
}
