// Tests of BtSocketWire: the byte-level wire items over socketpairs, whole and in small pieces.
#include "toolkit/BtSocketWire.h"

#include "tests/support/SocketTestSupport.h"
#include "toolkit/BtSocketState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <thread>

using namespace sockettest;

namespace {

// Passes wire items through socketpairs and checks the raw bytes, the values read back and what
// happens when a stream ends inside an item. The fixture gives each test a fresh pair: the test
// reads at the client end and writes at the server end, directly or through a peer thread. The
// broken-connection callback is registered without naming a socket, so SetUp installs it with a
// zeroed global counter and TearDown removes it. Tests with several broken streams build a pair
// for each case, since an ended stream cannot be used again.
int brokenCalls = 0;

void countBroken(void*) { ++brokenCalls; }

class BtSocketWireTest : public testing::Test {
protected:
    void SetUp() override {
        brokenCalls = 0;
        BtSocketSetBrokenCallback(countBroken, nullptr);
        pair = makeSocketPair();
        // Both ends get a read limit of 2 seconds, so a missing byte fails the test instead of
        // hanging it.
        boundReads(pair.client.get(), 2.0);
        boundReads(pair.server.get(), 2.0);
    }
    // The join comes first: the thread uses the server descriptor, which closes with the fixture,
    // and destroying a joinable std::thread terminates the program.
    void TearDown() override {
        if (peer.joinable())
            peer.join();
        BtSocketSetBrokenCallback(nullptr, nullptr);
    }

    int reader() const { return pair.client.get(); }
    int writer() const { return pair.server.get(); }

    // A peer thread sends the bytes one at a time.
    void peerSends(const std::string& bytes) {
        // The thread gets copies of the descriptor number and the bytes, as the caller's string
        // may be a temporary that is gone before the last byte is sent.
        const int fd = writer();
        peer = std::thread([fd, bytes] {
            for (char c : bytes) {
                sendBytes(fd, std::string(1, c));
                sleepSeconds(0.0005);
            }
        });
    }

    void closeAfter(const std::string& bytes) {
        ASSERT_TRUE(sendBytes(writer(), bytes));
        // Ends only the sending direction: the reader first gets the bytes already sent and then
        // the end of the stream, while the descriptor stays open for the fixture.
        shutdown(writer(), SHUT_WR);
    }

    Connection pair;
    std::thread peer;
};

} // namespace

// Integers go out with the highest byte first, and a byte item keeps the low eight bits, so 0x1A5
// becomes A5. A float is text behind a 16-bit length: 1.5e-7f becomes 00 07 and the seven
// characters 1.5e-07, nine bytes in all. A string ends with a zero byte.
TEST_F(BtSocketWireTest, WrittenItemsHaveTheirWireForm) {
    struct Case {
        const char* label;
        void (*write)(int);
        // The expected strings are built with explicit lengths because they may hold zero bytes,
        // at which a plain literal would be cut off.
        std::string bytes;
    } cases[] = {
        {"byte", [](int fd) { EXPECT_EQ(1, BtSocketWriteByte(fd, 0x1A5)); }, std::string("\xA5", 1)},
        {"u16", [](int fd) { BtSocketWriteUInt16(fd, 0x1234); }, std::string("\x12\x34", 2)},
        {"int32", [](int fd) { BtSocketWriteInt32(fd, -2); }, std::string("\xFF\xFF\xFF\xFE", 4)},
        {"int32 order", [](int fd) { BtSocketWriteInt32(fd, 0x01020304); }, std::string("\x01\x02\x03\x04", 4)},
        {"float", [](int fd) { BtSocketWriteFloat(fd, 1.5f); }, std::string("\x00\x03" "1.5", 5)},
        {"small float", [](int fd) { BtSocketWriteFloat(fd, 1.5e-7f); }, std::string("\x00\x07" "1.5e-07", 9)},
        {"string", [](int fd) { BtSocketWriteString(fd, "abc"); }, std::string("abc\0", 4)},
        {"empty string", [](int fd) { BtSocketWriteString(fd, ""); }, std::string("\0", 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.write(writer());
        EXPECT_EQ(0, BtSocketConnectionBroken());
        // The cases share one pair, so a surplus byte from one item would stay in the stream and
        // upset the comparison of the next.
        EXPECT_EQ(c.bytes, receiveBytes(reader(), c.bytes.size()));
    }
}

TEST_F(BtSocketWireTest, ItemsReadBackFromPieces) {
    // 23 bytes in the order of the reads below: 1 + 2 + 4 + 4 for the integers, 2 + 5 for the
    // float and 5 for the terminated name. Since they arrive singly, each longer item has to be
    // gathered over several reads.
    peerSends(std::string("\xC8" "\xBE\xEF" "\x80\x00\x00\x01" "\xFF\xFF\xFF\xFF" "\x00\x05" "-2.25" "name\0", 23));
    EXPECT_EQ(0xC8, BtSocketReadByte(reader()));
    EXPECT_EQ(0xBEEF, BtSocketReadUInt16(reader()));
    // The top bit is set, so the four bytes 80 00 00 01 must come out as the negative value
    // -2147483647.
    EXPECT_EQ(static_cast<int>(0x80000001u), BtSocketReadInt32(reader()));
    EXPECT_EQ(-1, BtSocketReadInt32(reader()));
    EXPECT_EQ(0, BtSocketConnectionBroken()) << "a true -1 leaves the flag clear";
    EXPECT_FLOAT_EQ(-2.25f, BtSocketReadFloat(reader()));
    char name[16];
    EXPECT_EQ(name, BtSocketReadString(reader(), name, sizeof name));
    EXPECT_STREQ("name", name);
    EXPECT_EQ(0, brokenCalls);
}

TEST_F(BtSocketWireTest, ItemsCutShortByTheEndOfTheStreamShowInTheFlag) {
    struct Case {
        const char* label;
        std::string bytes;
        int (*read)(int);
    } cases[] = {
        {"byte", "", BtSocketReadByte},
        {"u16", "\x01", BtSocketReadUInt16},
        {"int32", "\x01\x02\x03", BtSocketReadInt32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Connection own = makeSocketPair();
        boundReads(own.client.get(), 2.0);
        sendBytes(own.server.get(), c.bytes);
        // Closing after the send leaves the bytes readable and puts the end of the stream right
        // behind them.
        own.server.reset();
        const int value = c.read(own.client.get());
        EXPECT_EQ(1, BtSocketConnectionBroken());
        // A missing byte reads as 0 and a cut integer as -1. Both can also be real data, so
        // callers need the flag to tell them apart.
        EXPECT_EQ(c.bytes.empty() ? 0 : -1, value);
    }
}

TEST_F(BtSocketWireTest, FloatItems) {
    struct Case {
        const char* label;
        std::string bytes;
        float expected;
        // The flag separates two kinds of -1: text that is no number leaves it at 0, while a
        // stream that ends early sets it, as when length 9 is followed by just three characters.
        int flag;
    } cases[] = {
        {"exponent", std::string("\x00\x06" "2.5e+3", 8), 2500.0f, 0},
        {"empty text", std::string("\x00\x00", 2), -1.0f, 0},
        {"no number", std::string("\x00\x03" "abc", 5), -1.0f, 0},
        {"text cut short", std::string("\x00\x09" "1.5", 5), -1.0f, 1},
        {"length cut short", std::string("\x00", 1), -1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Connection own = makeSocketPair();
        boundReads(own.client.get(), 2.0);
        sendBytes(own.server.get(), c.bytes);
        own.server.reset();
        EXPECT_FLOAT_EQ(c.expected, BtSocketReadFloat(own.client.get()));
        EXPECT_EQ(c.flag, BtSocketConnectionBroken());
    }
}

TEST_F(BtSocketWireTest, OverlongFloatTextIsReadWithinItsBufferAndTheStreamStaysInStep) {
    std::string text = "0.125";
    text.append(300 - text.size(), '0');
    // 0x012C is 300, the length of the text: five characters of 0.125 and 295 added zeros, which
    // leave the value unchanged wherever the text is cut after the fifth character.
    std::string bytes("\x01\x2C", 2);
    bytes += text;
    bytes += "\x7F";
    ASSERT_TRUE(sendBytes(writer(), bytes));
    EXPECT_FLOAT_EQ(0.125f, BtSocketReadFloat(reader()));
    EXPECT_EQ(0, BtSocketConnectionBroken());
    // This marker follows the 300 characters, so reading it next proves that the part beyond the
    // buffer was taken from the stream too.
    EXPECT_EQ(0x7F, BtSocketReadByte(reader()));
}

TEST_F(BtSocketWireTest, StringsStayWithinTheirBufferAndAreTerminated) {
    struct Case {
        const char* label;
        std::string bytes;
        int max;
        const char* expected;
        // Bytes taken from the stream, which can exceed the characters kept: with max 4, abcdef
        // loses four bytes, d gives way to the terminator, and ef stays for the next read.
        size_t consumed;
    } cases[] = {
        {"fits", std::string("ab\0", 3), 4, "ab", 3},
        {"exactly fits", std::string("abc\0", 4), 4, "abc", 4},
        {"too long: last place kept for the terminator", "abcdef", 4, "abc", 4},
        {"one place", "z", 1, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Connection own = makeSocketPair();
        boundReads(own.client.get(), 2.0);
        // The added # guarantees that something is left to read in each case and shows exactly
        // where the string read stopped.
        sendBytes(own.server.get(), c.bytes + "#");
        // Allocated with exactly max characters, so a terminator written one place too far would
        // fall outside the block.
        std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(c.max)]);
        EXPECT_EQ(buffer.get(), BtSocketReadString(own.client.get(), buffer.get(), c.max));
        EXPECT_STREQ(c.expected, buffer.get());
        const std::string rest = receiveBytes(own.client.get(), c.bytes.size() - c.consumed + 1);
        EXPECT_EQ(c.bytes.substr(c.consumed) + "#", rest);
    }
}

TEST_F(BtSocketWireTest, StringCutShortGivesNullAndATerminatedBuffer) {
    closeAfter("ab");
    std::unique_ptr<char[]> buffer(new char[8]);
    // Filled with a visible character, so the terminator after ab must have been written by the
    // call and cannot be a leftover zero.
    memset(buffer.get(), '#', 8);
    EXPECT_EQ(nullptr, BtSocketReadString(reader(), buffer.get(), 8));
    EXPECT_STREQ("ab", buffer.get());
    EXPECT_EQ(1, BtSocketConnectionBroken());
}

TEST_F(BtSocketWireTest, StringWithoutRoomLeavesTheBufferAlone) {
    // With max 0 there is no place even for a terminator. The buffer is no valid string afterwards
    // and is checked by character.
    char buffer[2] = {'#', '#'};
    EXPECT_EQ(buffer, BtSocketReadString(reader(), buffer, 0));
    EXPECT_EQ('#', buffer[0]);
}

TEST_F(BtSocketWireTest, SkipDropsBytesInPieces) {
    std::string bytes(2500, 's');
    bytes += "\x42";
    ASSERT_TRUE(sendBytes(writer(), bytes));
    BtSocketSkip(reader(), 2500);
    EXPECT_EQ(0, BtSocketConnectionBroken());
    EXPECT_EQ(0x42, BtSocketReadByte(reader()));
    // A count of 0 must return with the flag clear although nothing is waiting in the stream.
    BtSocketSkip(reader(), 0);
    EXPECT_EQ(0, BtSocketConnectionBroken());
}

TEST_F(BtSocketWireTest, SkipStopsAtTheEndOfTheStream) {
    closeAfter(std::string(1500, 's'));
    // Only 1500 of the 5000 bytes will come. Each further read at the end would report the break
    // again and raise the counter above one.
    BtSocketSkip(reader(), 5000);
    EXPECT_EQ(1, BtSocketConnectionBroken());
    EXPECT_EQ(1, brokenCalls) << "nothing is read after the piece that came up short";
}

TEST_F(BtSocketWireTest, TwoPartItemsStopAfterAFailedFirstPart) {
    // With the reading end closed, every write to the server end fails.
    pair.client.reset();
    struct Case {
        const char* label;
        void (*write)(int);
    } cases[] = {
        {"float", [](int fd) { BtSocketWriteFloat(fd, 2.0f); }},
        {"string", [](int fd) { BtSocketWriteString(fd, "abc"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        brokenCalls = 0;
        c.write(writer());
        EXPECT_EQ(1, BtSocketConnectionBroken());
        // Both items go out in two parts, so trying the second after the first has failed would
        // make this 2.
        EXPECT_EQ(1, brokenCalls);
    }
}
