// Tests of the receive buffer of a host stream over loopback TCP and socketpairs.
#include "hostclient/BhStreamBuffer.h"

#include "tests/support/SocketTestSupport.h"
#include "tests/support/StreamHostPeer.h"
#include "toolkit/BtSocketState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <thread>

namespace {

// Runs the receive buffer against real descriptors and compares what comes out with the bytes
// sent. A receive asks for a least number of bytes and returns how many are held, which can be
// more; the caller then looks at them in place or copies them with take, and consume drops them
// from the front. The tests vary item sizes, transports and ways for a stream to stop, and check
// that held bytes survive growth and failure. The process-wide broken mark is read after a receive
// to learn how it ended.
std::string someBytes(size_t n) {
    std::string bytes(n, '\0');
    // The second term shifts the pattern by one for each further 256 bytes: index 0 gives 0 and
    // index 256 gives 1. A block moved by 256 bytes therefore does not compare equal, as it would
    // with i * 7 alone.
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    return bytes;
}

// Copies the bytes and consumes nothing. The explicit length matters because the data contains
// zero bytes.
std::string held(const BhStreamBuffer& buffer) {
    return std::string(reinterpret_cast<const char*>(buffer.begin()), static_cast<size_t>(buffer.size()));
}

struct Transport {
    const char* label;
    sockettest::Connection (*connect)();
};

const Transport kTransports[] = {{"loopback TCP", sockettest::connectOverLoopback},
                                 {"socketpair", sockettest::makeSocketPair}};

TEST(BhStreamBufferTest, ItemsOfEveryLengthComeOutInStreamOrderWhateverTheChunking) {
    for (const Transport& t : kTransports) {
        SCOPED_TRACE(t.label);
        sockettest::Connection connection = t.connect();
        const std::string sent = someBytes(3 * BhStreamBuffer::kInitialBytes + 12345);
        // Sending runs on its own thread because the total may exceed what the socket can store. A
        // send on the test thread could then wait for a reader that never starts.
        std::thread writer([&] {
            streamtest::sendInPieces(connection.server.get(), sent.substr(0, 5000));
            sockettest::sendBytes(connection.server.get(), sent.substr(5000));
        });
        const int fd = connection.client.get();
        BhStreamBuffer buffer;
        std::string received;
        // Items smaller and larger than the room, each taken once it is there whole.
        const int lengths[] = {2, 20000, 1, BhStreamBuffer::kInitialBytes + 3, 7, 40000, 3, 50000};
        for (int n : lengths) {
            // More than n bytes may be held, as the buffer can take in whatever has already
            // arrived. Only the first n belong to this item; the others stay for the next round.
            ASSERT_GE(buffer.receive(fd, n, 1.0f), n);
            received += held(buffer).substr(0, static_cast<size_t>(n));
            buffer.consume(n);
        }
        const int rest = static_cast<int>(sent.size() - received.size());
        // The rest is all that is still to come, so here the number held must match exactly and
        // not merely reach the request.
        ASSERT_EQ(rest, buffer.receive(fd, rest, 1.0f));
        received += held(buffer);
        buffer.consume(rest);
        writer.join();
        EXPECT_TRUE(buffer.empty());
        EXPECT_EQ(sent.size(), received.size());
        EXPECT_TRUE(sent == received);
        EXPECT_EQ(0, BtSocketConnectionBroken());
    }
}

TEST(BhStreamBufferTest, GrowingKeepsTheHeldBytesInStreamOrderAndTheGrownRoomServesLaterItems) {
    const int room = BhStreamBuffer::kInitialBytes;
    struct Case {
        const char* label;
        // Bytes taken off the full first room before the larger item is asked for.
        int taken;
        int item;
    };
    // The second case needs no growth: with one byte taken, room - 1 bytes are held, and moving
    // them to the front leaves space for the missing one. The third asks for 2 * room + 5, which
    // one doubling cannot hold, so the room becomes 4 * room.
    const Case cases[] = {{"full room, one byte more", 0, room + 1},
                          {"one byte taken, the room fits once the rest moves", 1, room},
                          {"half taken, the room doubles twice", room / 2, 2 * room + 5},
                          {"one byte left", room - 1, 3 * room}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sockettest::Connection connection = sockettest::makeSocketPair();
        const std::string sent = someBytes(static_cast<size_t>(8 * room + 777));
        std::thread writer([&] { sockettest::sendBytes(connection.server.get(), sent); });
        const int fd = connection.client.get();
        BhStreamBuffer buffer;
        // The first room is filled to its last byte, so the next request has to move or enlarge
        // what is stored.
        ASSERT_EQ(room, buffer.receive(fd, room, 5.0f));
        EXPECT_EQ(room, buffer.capacity());
        buffer.consume(c.taken);
        const int held = buffer.receive(fd, c.item, 5.0f);
        ASSERT_GE(held, c.item);
        // The local number hides the helper of the same name, so the call needs the leading "::".
        // The comparison starts at c.taken, since the consumed bytes are gone from the front.
        EXPECT_TRUE(sent.substr(static_cast<size_t>(c.taken), static_cast<size_t>(held)) == ::held(buffer));
        const int grown = buffer.capacity();
        EXPECT_GE(grown, c.item);
        // Doubling stops at the first size that fits, so the room stays under twice the item. For
        // room + 1 that is 2 * room against a limit of 2 * room + 2.
        EXPECT_LT(grown, 2 * c.item);
        // Later items no larger than the grown room come out in order without it growing again.
        size_t at = static_cast<size_t>(c.taken);
        int next = c.item;
        while (at < sent.size()) {
            const int n = static_cast<int>(std::min(sent.size() - at, static_cast<size_t>(next)));
            ASSERT_GE(buffer.receive(fd, n, 5.0f), n);
            ASSERT_EQ(0, std::memcmp(sent.data() + at, buffer.begin(), static_cast<size_t>(n)));
            buffer.consume(n);
            at += static_cast<size_t>(n);
            // Item sizes shrink quickly and settle near 1500, for example 3000, 2000, 1666. The
            // reads thus start at changing offsets and force remaining bytes to be moved.
            next = next / 3 + 1000;
        }
        writer.join();
        EXPECT_EQ(grown, buffer.capacity());
        EXPECT_TRUE(buffer.empty());
    }
}

TEST(BhStreamBufferTest, StreamEndSilenceAndTheDeadlineEndTheReceiveAndKeepWhatCame) {
    struct Case {
        const char* label;
        bool end;
        float deadline;
        int result;
    };
    // An ended stream returns the 3 bytes held, fewer than the 8 asked for, while silence and a
    // passed deadline return -1. The result alone separates the end from giving up.
    const Case cases[] = {
        {"stream ends", true, 0, 3}, {"host stays silent", false, 0, -1}, {"deadline passes", false, 0.05f, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sockettest::Connection connection = sockettest::connectOverLoopback();
        ASSERT_TRUE(sockettest::sendBytes(connection.server.get(), "abc"));
        // Closing after the send still lets "abc" arrive first; the reader meets the end of the
        // stream behind it.
        if (c.end)
            connection.server.reset();
        BhArrivalDeadline deadline(c.deadline);
        BhStreamBuffer buffer;
        const double before = sockettest::nowSeconds();
        // With a deadline the silence limit is 30 seconds, so only the deadline of 0.05 seconds
        // can end the wait in time for the upper bound below.
        EXPECT_EQ(c.result, buffer.receive(connection.client.get(), 8, c.deadline > 0 ? 30.0f : 0.2f,
                                           c.deadline > 0 ? &deadline : nullptr));
        EXPECT_EQ(1, BtSocketConnectionBroken());
        if (!c.end) {
            // The limit lies a little under the shorter wait of 0.05 seconds, because the deadline
            // starts to run before the clock is read.
            EXPECT_GE(sockettest::nowSeconds() - before, 0.04);
            EXPECT_LT(sockettest::nowSeconds() - before, 20.0);
        }
        EXPECT_EQ("abc", held(buffer));
        // What is held already answers without a receive.
        EXPECT_EQ(3, buffer.receive(connection.client.get(), 2, 0.2f));
        // A receive answered from held bytes also clears the broken mark that the failed one had
        // set.
        EXPECT_EQ(0, BtSocketConnectionBroken());
    }
}

TEST(BhStreamBufferTest, TakeAndConsumeStopAtWhatIsHeld) {
    sockettest::Connection connection = sockettest::makeSocketPair();
    ASSERT_TRUE(sockettest::sendBytes(connection.server.get(), "abcdef"));
    BhStreamBuffer buffer;
    ASSERT_EQ(6, buffer.receive(connection.client.get(), 6, 1.0f));
    char out[8] = {};
    EXPECT_EQ(2, buffer.take(out, 2));
    EXPECT_EQ("ab", std::string(out, 2));
    // Asking for 8 with 4 held copies just those 4, so the caller must use the returned count and
    // not the requested one.
    EXPECT_EQ(4, buffer.take(out, 8));
    EXPECT_EQ("cdef", std::string(out, 4));
    EXPECT_EQ(0, buffer.take(out, 1));
    ASSERT_TRUE(sockettest::sendBytes(connection.server.get(), "xyz"));
    ASSERT_EQ(3, buffer.receive(connection.client.get(), 3, 1.0f));
    // Only 3 bytes are held. Consuming 10 empties the buffer and must not carry a debt of 7 into
    // later receives.
    buffer.consume(10);
    EXPECT_TRUE(buffer.empty());
    ASSERT_TRUE(sockettest::sendBytes(connection.server.get(), "q"));
    ASSERT_EQ(1, buffer.receive(connection.client.get(), 1, 1.0f));
    buffer.reset();
    EXPECT_EQ(0, buffer.size());
}

TEST(BhStreamBufferTest, AFileIsReadOnceForWhatIsMissing) {
    int pipeFds[2];
    ASSERT_EQ(0, pipe(pipeFds));
    sockettest::ScopedFd readEnd(pipeFds[0]);
    sockettest::ScopedFd writeEnd(pipeFds[1]);
    ASSERT_EQ(5, write(writeEnd.get(), "12345", 5));
    BhStreamBuffer buffer;
    EXPECT_EQ(3, buffer.readOnce(readEnd.get(), 3));
    EXPECT_EQ("123", held(buffer));
    // Three bytes are held and two are wanted, so nothing is read and the larger held count is
    // returned.
    EXPECT_EQ(3, buffer.readOnce(readEnd.get(), 2));
    // Five bytes are missing but the pipe has two. A single read takes them and returns 5 in all;
    // a second read would block, since the write end is still open.
    EXPECT_EQ(5, buffer.readOnce(readEnd.get(), 8));
    EXPECT_EQ("12345", held(buffer));
}

} // namespace
