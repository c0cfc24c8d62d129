// Tests of the stream receive that gives up on a silent host, over socketpairs.
#include "hostclient/BhStreamReceive.h"

#include "tests/support/SocketTestSupport.h"
#include "tests/support/StreamHostPeer.h"
#include "toolkit/BtSocketState.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Checks a receive that has to fill a given count or say why it could not. The full count means
// success, a smaller one that the stream ended, and -1 that the host fell silent for the length of
// the time-out. The table covers these outcomes with their timing, and the second test sends one
// message in pieces to show that a partial arrival is not taken for the end.
TEST(BhStreamReceiveTest, ReceivesExactlyTheCountOrTellsWhyNot) {
    struct Case {
        const char* label;
        std::string sent;
        bool end;
        int n;
        int result;
        std::string received;
        int broken;
    };
    const Case cases[] = {
        {"everything there", "abcdefgh", false, 5, 5, "abcde", 0},
        {"nothing asked", "abc", false, 0, 0, "", 0},
        {"stream ends first", "abc", true, 5, 3, "abc", 1},
        {"stream ended", "", true, 2, 0, "", 1},
        {"host stays silent", "ab", false, 5, -1, "ab", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sockettest::Connection pair = sockettest::makeSocketPair();
        ASSERT_TRUE(sockettest::sendBytes(pair.server.get(), c.sent));
        if (c.end)
            pair.server.reset();
        BtSocketMarkConnectionBroken();
        if (c.broken == 0)
            BtSocketClearConnectionBroken();
        char buffer[16] = {};
        const double before = sockettest::nowSeconds();
        EXPECT_EQ(c.result, BhStreamReceive(pair.client.get(), buffer, c.n, 0.2f));
        const double waited = sockettest::nowSeconds() - before;
        // Bytes that came before the failure are in the buffer even when the result is -1: the
        // silent case delivers "ab" but returns no count for it.
        EXPECT_EQ(c.received, std::string(buffer, c.received.size()));
        EXPECT_EQ(c.broken, BtSocketConnectionBroken());
        // Only silence may use up the 0.2 seconds. A complete count, a request for nothing and an
        // ended stream have to return well before that.
        if (c.result < 0) {
            EXPECT_GE(waited, 0.15);
        } else {
            EXPECT_LT(waited, 0.15);
        }
    }
}

TEST(BhStreamReceiveTest, PiecesArrivingWithinTheTimeOutMakeUpTheCount) {
    sockettest::Connection pair = sockettest::makeSocketPair();
    std::string sent;
    // Multiplying by 31 gives 256 different byte values in a row, so lost, doubled or swapped
    // pieces change the comparison.
    for (int i = 0; i < 3000; ++i)
        sent += static_cast<char>(i * 31);
    std::thread writer([&] { streamtest::sendInPieces(pair.server.get(), sent); });
    std::string buffer(sent.size(), '\0');
    // One call has to gather all 3000 bytes. Returning after the first piece would give a smaller
    // number, which callers take for an ended stream.
    EXPECT_EQ(static_cast<int>(sent.size()),
              BhStreamReceive(pair.client.get(), &buffer[0], static_cast<int>(sent.size()), 2.0f));
    writer.join();
    EXPECT_EQ(sent, buffer);
    EXPECT_EQ(0, BtSocketConnectionBroken());
}

} // namespace
