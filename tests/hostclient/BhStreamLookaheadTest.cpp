// Tests of the lookahead reads of a host stream over loopback TCP and socketpairs.
#include "hostclient/BhStreamLookahead.h"

#include "tests/support/SocketTestSupport.h"
#include "tests/support/StreamHostPeer.h"
#include "toolkit/BtSocketState.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <thread>

namespace {

// Exercises reads that hand out bytes while leaving them in the socket's own queue. The lookahead
// keeps its position between reads, and take later removes from the socket what has been handed
// out, so another reader can carry on from the exact next byte. The tests check that position,
// reads across the edge of the window, and the results for an ended or silent stream.
std::string someBytes(size_t n) {
    std::string bytes(n, '\0');
    // Dividing by 256 makes each block of 256 bytes differ from the one before, so bytes repeated
    // or skipped by a whole block are noticed.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    return bytes;
}

struct Transport {
    const char* label;
    sockettest::Connection (*connect)();
};

const Transport kTransports[] = {{"loopback TCP", sockettest::connectOverLoopback},
                                 {"socketpair", sockettest::makeSocketPair}};

// A failed read gives an empty string and a short one gives a shorter string. Either shows up as a
// plain mismatch in the comparisons of the callers.
std::string readString(BhStreamLookahead& lookahead, int fd, int n) {
    std::string bytes(static_cast<size_t>(n), '\0');
    const int got = lookahead.read(fd, &bytes[0], n, 1.0f);
    bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
    return bytes;
}

TEST(BhStreamLookaheadTest, OnlyTheBytesHandedOutLeaveTheStreamAndOnlyWhenTaken) {
    for (const Transport& t : kTransports) {
        SCOPED_TRACE(t.label);
        sockettest::Connection connection = t.connect();
        const std::string sent = someBytes(300);
        ASSERT_TRUE(sockettest::sendBytes(connection.server.get(), sent));
        sockettest::sleepSeconds(0.02);
        const int fd = connection.client.get();
        BhStreamLookahead lookahead;
        EXPECT_EQ(sent.substr(0, 2), readString(lookahead, fd, 2));
        EXPECT_EQ(sent.substr(2, 100), readString(lookahead, fd, 100));
        EXPECT_EQ(sent.substr(102, 1), readString(lookahead, fd, 1));
        // Nothing has left the stream yet.
        char first = 0;
        // Peeking looks at the front of the socket's queue without removing anything. Seeing the
        // very first byte sent proves that the three reads moved only the lookahead's own
        // position.
        ASSERT_EQ(1, recv(fd, &first, 1, MSG_PEEK));
        EXPECT_EQ(sent[0], first);
        EXPECT_TRUE(lookahead.take(fd));
        sockettest::boundReads(fd, 1.0);
        // The reads handed out 2 + 100 + 1 = 103 bytes, so after take the plain receive has to
        // begin at offset 103 and find the remaining 197.
        EXPECT_EQ(sent.substr(103), sockettest::receiveBytes(fd, 197));
    }
}

TEST(BhStreamLookaheadTest, ReadsOfEveryLengthCrossTheWindowAndLargeOnesGoStraightThrough) {
    for (const Transport& t : kTransports) {
        SCOPED_TRACE(t.label);
        sockettest::Connection connection = t.connect();
        const std::string sent = someBytes(3 * BhStreamLookahead::kWindowBytes + 12345);
        // The writer needs its own thread: the data is larger than three windows and may not fit
        // into the socket until the reader takes some out.
        std::thread writer([&] {
            streamtest::sendInPieces(connection.server.get(), sent.substr(0, 5000));
            sockettest::sendBytes(connection.server.get(), sent.substr(5000));
        });
        const int fd = connection.client.get();
        BhStreamLookahead lookahead;
        std::string received;
        // Tiny and large reads alternate, so a large one often starts while the window is partly
        // used. Its first bytes then have to come from there before the stream is read further.
        const int lengths[] = {2, 20000, 1, 65536, 7, 40000, 3, 50000};
        for (int n : lengths)
            received += readString(lookahead, fd, n);
        received += readString(lookahead, fd, static_cast<int>(sent.size() - received.size()));
        // The last read may have left handed-out bytes in the socket. Taking them must succeed
        // even though the whole stream has been used.
        EXPECT_TRUE(lookahead.take(fd));
        writer.join();
        EXPECT_EQ(sent.size(), received.size());
        EXPECT_TRUE(sent == received);
        EXPECT_EQ(0, BtSocketConnectionBroken());
    }
}

TEST(BhStreamLookaheadTest, StreamEndAndSilenceEndTheRead) {
    struct Case {
        const char* label;
        bool end;
        int result;
    };
    // Three bytes are there and eight are wanted. An end of stream returns the 3, while silence
    // returns -1, and both leave the connection marked as broken.
    const Case cases[] = {{"stream ends", true, 3}, {"host stays silent", false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sockettest::Connection connection = sockettest::connectOverLoopback();
        ASSERT_TRUE(sockettest::sendBytes(connection.server.get(), "abc"));
        if (c.end)
            connection.server.reset();
        BhStreamLookahead lookahead;
        char buffer[8];
        const double before = sockettest::nowSeconds();
        EXPECT_EQ(c.result, lookahead.read(connection.client.get(), buffer, 8, 0.2f));
        EXPECT_EQ(1, BtSocketConnectionBroken());
        if (!c.end) {
            // The bound is somewhat below the time-out of 0.2 seconds to allow for timer
            // inaccuracy, yet high enough to show that the read did wait.
            EXPECT_GE(sockettest::nowSeconds() - before, 0.15);
        }
        // Asking for nothing succeeds with 0 even on a connection that has already failed.
        EXPECT_EQ(0, lookahead.read(connection.client.get(), buffer, 0, 0.2f));
    }
}

} // namespace
