// Tests of the socket primitives: exact reads, skips and framed writes, over socketpairs and TCP.
#include "hostclient/BhDovraSocketIO.h"

#include <gtest/gtest.h>

#include "hostclient/BhBorrowedSocket.h"
#include "tests/support/HostScripts.h"
#include "tests/support/ProtocolPeer.h"
#include "tests/support/ScriptedSocket.h"
#include "tests/support/SocketTestSupport.h"

using namespace BhDovraProtocol;
using protocoltest::bytes;
using protocoltest::framed;
using protocoltest::ScriptedSocket;

namespace {

// Looks at the newest message only, so an older error lying beneath it does not count.
bool hasError(const BtExceptionHandler& status, const char* text) {
    return status.top() != nullptr && status.top()->isError() && status.top()->text() == text;
}

}  // namespace

// Numbers arrive with the high byte first: AB CD reads as 0xABCD. The seven bytes hold a one-byte,
// a two-byte and a four-byte number, and the chunk sizes from 1 to 5 split the wider ones at
// different places, so each read must go on until its number is whole.
TEST(BhDovraSocketIOTest, NumbersAreReadWhateverTheChunking) {
    const std::string input = bytes({0x7F, 0xAB, 0xCD, 0x12, 0x34, 0x56, 0x78});
    for (int chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE(chunk);
        ScriptedSocket socket(input, {chunk});
        socket.zeroBetweenChunks = true;
        EXPECT_EQ(0x7F, readSocketByte(socket));
        EXPECT_EQ(0xABCD, readSocketUShort(socket));
        EXPECT_EQ(0x12345678, readSocketInt32(socket));
        // The seven bytes are used up by now, and a single-byte read then gives 0, not the -1 of a
        // wider number cut short.
        EXPECT_EQ(0, readSocketByte(socket));
    }
}

// A number cut short gives -1 and not the part that did arrive: one byte of two, then three bytes
// of four.
TEST(BhDovraSocketIOTest, ShortInputFailsEveryNumberRead) {
    ScriptedSocket shortShort(bytes({1}));
    EXPECT_EQ(-1, readSocketUShort(shortShort));
    ScriptedSocket shortWord(bytes({1, 2, 3}));
    EXPECT_EQ(-1, readSocketInt32(shortWord));
}

// The first socket gives at most three bytes at a time, so eight bytes need several reads. The
// second ends after three of the eight, which must be reported and not taken for a short success.
TEST(BhDovraSocketIOTest, ReadFullyReportsAFailedRead) {
    char buffer[8];
    ScriptedSocket whole(std::string("abcdefgh"), {3});
    BtExceptionHandler status;
    readFully(whole, buffer, 8, status);
    EXPECT_FALSE(status.hasMessages());
    EXPECT_EQ(std::string("abcdefgh"), std::string(buffer, 8));

    ScriptedSocket cut(std::string("abc"));
    readFully(cut, buffer, 8, status);
    EXPECT_TRUE(hasError(status, "Socket read error."));
}

// The skip works through the stream in pieces of kSkipChunkBytes, so the cases lie around that
// size: below it, exactly on it, and several pieces with a rest. A cut is tried in the first
// piece, in the rest and in a last whole piece, because each of them must report the failure.
TEST(BhDovraSocketIOTest, SkipBytesDropsExactlyTheCountInChunks) {
    struct Case {
        const char* label;
        int skip;
        int available;
        bool fails;
        bool staleError;
    } cases[] = {
        {"less than a chunk", 10, 11, false, false},
        {"exactly one chunk", kSkipChunkBytes, kSkipChunkBytes + 1, false, false},
        {"several chunks and a rest", 3 * kSkipChunkBytes + 7, 3 * kSkipChunkBytes + 8, false, false},
        {"cut in the first chunk", 2 * kSkipChunkBytes, 100, true, false},
        {"cut in the last chunk", 2 * kSkipChunkBytes + 10, 2 * kSkipChunkBytes + 5, true, false},
        {"cut in a last whole chunk", 2 * kSkipChunkBytes, 2 * kSkipChunkBytes - 1, true, false},
        {"an older error does not stop the skip", 3 * kSkipChunkBytes + 7, 3 * kSkipChunkBytes + 8, false,
         true},
        {"cut after an older error", 2 * kSkipChunkBytes + 10, 2 * kSkipChunkBytes + 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedSocket socket(std::string(static_cast<size_t>(c.available), 'x'), {700});
        BtExceptionHandler status;
        // The caller's status may already hold an error. The skip has to judge its own reads and
        // not that status, or it would stop early and leave the stream out of step.
        if (c.staleError)
            status.addError("Older error.");
        skipBytes(socket, c.skip, status);
        // With only the older error present this is false, because the top message has another
        // text. When the skip itself fails, its message lies on top of the older one.
        EXPECT_EQ(c.fails, hasError(status, "Socket read error."));
        if (!c.fails) {
            // Each succeeding case offers one byte more than it skips, so exactly one must be
            // left; skipping too far would show here as well as stopping too soon.
            EXPECT_EQ(static_cast<size_t>(c.available - c.skip), socket.unread());
        }
    }
}

// A message is the letter "m" and a command the letter "C", each followed by the length-prefixed
// text. An empty text is valid and goes out as its prefix alone.
TEST(BhDovraSocketIOTest, FramedFormsGoOutAsExactBytes) {
    protocoltest::Connection connection = protocoltest::loopbackPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    peer.expect(framed("\"ok\"")).expect("m" + framed("[1]")).expect("C" + framed("")).expect(framed(""));
    peer.start();
    {
        BhBorrowedSocket borrowed(connection.client.get());
        EXPECT_TRUE(writeLengthPrefixed(borrowed, "\"ok\""));
        EXPECT_TRUE(sendMessage(borrowed, "[1]"));
        EXPECT_TRUE(sendCommand(borrowed, ""));
        EXPECT_TRUE(writeLengthPrefixed(borrowed, ""));
    }
    EXPECT_EQ("", peer.finish());
}

// The command is 23 bytes long: the letter, four length bytes and 18 of text. At three bytes per
// write the sender has to continue from where the last write stopped, without repeating or losing
// a byte.
TEST(BhDovraSocketIOTest, WritesGoOnAfterPartialAndEmptyWrites) {
    ScriptedSocket socket;
    socket.writeChunk = 3;
    EXPECT_TRUE(sendCommand(socket, "[\"get_thresholds\"]"));
    EXPECT_EQ("C" + framed("[\"get_thresholds\"]"), socket.written);
}

TEST(BhDovraSocketIOTest, FailedOrRefusedWritesAreFalse) {
    ScriptedSocket cut;
    // Three bytes do not even complete the four-byte length, so the failure falls within the
    // prefix.
    cut.writeLimit = 3;
    EXPECT_FALSE(writeLengthPrefixed(cut, "abc"));

    ScriptedSocket noPrefix;
    noPrefix.writeLimit = 0;
    EXPECT_FALSE(sendMessage(noPrefix, "abc"));

    // A null text is refused before anything is written, so the stream stays usable. That sets it
    // apart from an empty text, which is sent.
    ScriptedSocket refused;
    EXPECT_FALSE(sendMessage(refused, BtStr()));
    EXPECT_FALSE(writeLengthPrefixed(refused, BtStr()));
    EXPECT_EQ("", refused.written);
}

// Writing to a closed peer raises SIGPIPE by default, which would end the whole test program. The
// write must suppress it and return false instead.
TEST(BhDovraSocketIOTest, AClosedPeerFailsTheWriteWithoutASignal) {
    protocoltest::Connection connection = protocoltest::socketPair();
    connection.peer = protocoltest::Fd();
    BhBorrowedSocket borrowed(connection.client.get());
    EXPECT_FALSE(sendCommand(borrowed, "\"ok\""));
}

namespace {

// Hands out one byte per read, each a second after the one before on the clock, and notes how
// long each read was allowed to wait.
class TricklingSocket final : public ScriptedSocket {
public:
    // The chunk size of one makes every byte a separate read. The time before the first byte is
    // set apart from the later one-second steps, so that a long idle wait can be tried.
    TricklingSocket(const std::string& input, hosttest::SteppedClock& clock, int64_t firstByteMicroseconds)
        : ScriptedSocket(input, {1}), clock(&clock), firstByte(firstByteMicroseconds) {}

    int read(void* buffer, size_t n) override {
        clock->advance(reads == 0 ? firstByte : kSecond);
        // Stands for a read without a limit of its own; readWithin replaces it with the seconds it
        // was given.
        waits.push_back(-1);
        return ScriptedSocket::read(buffer, n);
    }
    int readWithin(void* buffer, size_t n, float seconds) override {
        // Goes through the read above, so the clock moves and an entry is added to waits in the
        // same way; only that newest entry is then changed.
        const int count = read(buffer, n);
        waits.back() = seconds;
        return count;
    }

    static constexpr int64_t kSecond = 1000000;
    std::vector<float> waits;

private:
    hosttest::SteppedClock* clock;
    int64_t firstByte;
};

}  // namespace

// The limit starts at the first byte, so idle time between messages is free, while a peer that
// trickles bytes cannot hold the reader for longer. With 9.5 seconds the tenth byte, nine seconds
// after the first, is in time. With 7.5 seconds the ninth byte comes at eight seconds, and the
// message is given up as null.
TEST(BhDovraSocketIOTest, AMessageMustArriveWholeWithinTheLimitFromItsFirstByte) {
    // Four length bytes and six of text: the last byte comes nine seconds after the first.
    const std::string message = framed("abcdef");
    struct Case {
        const char* label;
        float limit;
        int64_t firstByteMicroseconds;
        bool whole;
    } cases[] = {
        {"within the limit", 9.5f, 0, true},
        {"the wait for the first byte does not count", 9.5f, 600 * TricklingSocket::kSecond, true},
        {"trickled past the limit", 7.5f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        hosttest::SteppedClock clock;
        TricklingSocket socket(message, clock, c.firstByteMicroseconds);
        BhArrivalDeadline deadline(c.limit, &clock);
        const BtStr text = receiveMessage(socket, &deadline);
        EXPECT_EQ(!c.whole, text.isNull());
        if (c.whole) {
            EXPECT_EQ(BtStr("abcdef"), text);
        }
        // The first read waits as the socket does; every later one only for what the limit leaves.
        ASSERT_FALSE(socket.waits.empty());
        EXPECT_EQ(-1, socket.waits[0]);
        // The byte of read i - 1 came i - 1 seconds after the first byte, so that much of the
        // limit is gone: with 7.5 seconds, read 1 may wait 7.5 and read 8 only 0.5.
        for (size_t i = 1; i < socket.waits.size(); ++i)
            EXPECT_NEAR(c.limit - static_cast<float>(i - 1), socket.waits[i], 1e-3) << "read " << i;
        // The late case stops after nine reads: the limit has passed once the ninth byte is in,
        // and no tenth read is begun.
        EXPECT_EQ(c.whole ? 10u : 9u, socket.waits.size());
    }

    // Without a deadline a trickle is read to its end, as before.
    hosttest::SteppedClock clock;
    TricklingSocket socket(message, clock, 0);
    EXPECT_EQ(BtStr("abcdef"), receiveMessage(socket));
}

// The shorter of the socket's own limit and the given one applies, and an own limit of 0 means
// none. Nothing has been sent yet, so in each case the read gives -1 after 0.05 seconds.
TEST(BhDovraSocketIOTest, ASystemSocketWaitsNoLongerThanEitherLimit) {
    const sockettest::Connection pair = sockettest::makeSocketPair();
    BhBorrowedSocket borrowed(pair.client.get());
    char byte = 0;
    struct Case {
        const char* label;
        float own;
        float within;
    } cases[] = {
        {"its own is shorter", 0.05f, 30.0f},
        {"the given one is shorter", 30.0f, 0.05f},
        {"no own limit", 0.0f, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        borrowed.setRecvTimeout(c.own);
        EXPECT_EQ(-1, borrowed.readWithin(&byte, 1, c.within));
    }
    ASSERT_TRUE(sockettest::sendBytes(pair.server.get(), "x"));
    // A timeout is not lasting: the same socket still delivers the byte, and readError is not set
    // afterwards.
    EXPECT_EQ(1, borrowed.readWithin(&byte, 1, 30.0f));
    EXPECT_EQ('x', byte);
    EXPECT_FALSE(borrowed.readError);
}
