// Tests of reading the in-stream messages ahead of a realtime frame.
#include "hostclient/BhDovraFramePrefix.h"

#include <gtest/gtest.h>

#include <vector>

#include "hostclient/BhBorrowedSocket.h"
#include "tests/support/ProtocolPeer.h"
#include "tests/support/ScriptedSocket.h"

using namespace BhDovraProtocol;
using protocoltest::bytes;
using protocoltest::framed;
using protocoltest::ScriptedSocket;

namespace {

class Collector final : public RealtimeMessageHandlerInterface {
public:
    // Copies the characters up to the first NUL, so a text with an embedded NUL would be recorded
    // short.
    void handleMessage(const BtStr& text) override { texts.push_back(text.cStr()); }
    std::vector<std::string> texts;
};

}  // namespace

TEST(BhDovraFramePrefixTest, MessagesBeforeTheFrameAreHandedOnInOrder) {
    // A message is an m, a four-byte length and the text; the f and its four-byte word end the
    // prefix, and the four bytes of "rest" stand for what follows it.
    const std::string input = "m" + framed("[\"frame_rate\",60]") + "m" + framed("\"x\"") + "f" +
                              bytes({0, 0, 1, 0}) + "rest";
    // Chunks of one to five bytes make reads end inside a length, a text and the frame word, so no
    // step may count on getting its bytes in one read.
    for (int chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE(chunk);
        ScriptedSocket socket(input, {chunk});
        Collector collector;
        EXPECT_TRUE(readFramePrefixes(socket, collector));
        EXPECT_EQ((std::vector<std::string>{"[\"frame_rate\",60]", "\"x\""}), collector.texts);
        // Nothing beyond the frame word may be consumed, or whoever reads the frame next would
        // start too late in the stream.
        EXPECT_EQ(4u, socket.unread());
    }
}

TEST(BhDovraFramePrefixTest, UnknownBytesAreReportedEscapedAndPassedOver) {
    // Three bytes that start no known item: the printable one is reported as it is, the others as
    // hex escapes, and reading goes on to the message and the frame start after them.
    ScriptedSocket socket("?\x8a\nm" + framed("1") + "f" + bytes({1, 2, 3, 4}));
    Collector collector;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(readFramePrefixes(socket, collector));
    EXPECT_EQ("Reading frame prefix: unknown character '?'\n"
              "Reading frame prefix: unknown character '\\x8a'\n"
              "Reading frame prefix: unknown character '\\x0a'\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(std::vector<std::string>{"1"}, collector.texts);
}

TEST(BhDovraFramePrefixTest, ATruncatedPrefixFails) {
    // The cut message keeps its four length bytes and two of five text bytes. Behind the refused
    // length stands a well-formed frame start, which must not turn the failure into a success.
    struct Case {
        const char* label;
        std::string input;
    } cases[] = {
        {"no byte", ""},
        {"message cut", "m" + framed("[1,2]").substr(0, 6)},
        {"frame word cut", "f" + bytes({0, 0, 1})},
        {"refused message length", "m" + bytes({0x80, 0, 0, 0}) + "f" + bytes({0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScriptedSocket socket(c.input);
        Collector collector;
        EXPECT_FALSE(readFramePrefixes(socket, collector));
        EXPECT_TRUE(collector.texts.empty());
    }
}

TEST(BhDovraFramePrefixTest, APrefixIsReadFromATcpConnection) {
    protocoltest::Connection connection = protocoltest::loopbackPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    peer.send("m" + framed("[\"online_states\",[1]]")).pause(0.02).send("f" + bytes({0, 0, 0, 9}));
    peer.start();
    BhBorrowedSocket socket(connection.client.get());
    // The time-out has to exceed the peer's pause of 0.02 s between the message and the frame
    // start; it also bounds the wait if nothing more arrives.
    socket.setRecvTimeout(1.0f);
    Collector collector;
    EXPECT_TRUE(readFramePrefixes(socket, collector));
    EXPECT_EQ(std::vector<std::string>{"[\"online_states\",[1]]"}, collector.texts);
    EXPECT_EQ("", peer.finish());
}

namespace {

Decoded decodeItem(const std::string& bytes, PrefixItem& item) {
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    return decodePrefixItem(begin, begin + bytes.size(), item);
}

}  // namespace

TEST(BhDovraFramePrefixTest, EachPrefixItemIsDecodedFromItsBytesOnceTheyAreAllThere) {
    struct Case {
        const char* label;
        std::string bytes;
        int kind;
        std::string text;
        uint32_t word;
    } cases[] = {
        {"message", "m" + framed("[\"frame_rate\",60]"), PrefixItem::kMessage, "[\"frame_rate\",60]", 0},
        {"empty message", "m" + framed(""), PrefixItem::kMessage, "", 0},
        {"frame start", "f" + bytes({0x80, 0, 1, 2}), PrefixItem::kFrameStart, "", 0x80000102u},
        {"other byte", "?", PrefixItem::kOtherByte, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PrefixItem item;
        // Tries each proper prefix, the empty one included. The length asked for must exceed what
        // is there, or a reader would never advance, and must not exceed the item, or it would
        // take bytes of what follows.
        for (size_t n = 0; n < c.bytes.size(); ++n) {
            const Decoded cut = decodeItem(c.bytes.substr(0, n), item);
            EXPECT_EQ(Decoded::kNeedsMore, cut.outcome) << n;
            EXPECT_GT(cut.length, n);
            EXPECT_LE(cut.length, c.bytes.size());
        }
        // Another frame start follows the item, so the reported length must come from the item
        // itself: 1 for the lone ? although six bytes are there.
        const std::string withMore = c.bytes + "f" + bytes({0, 0, 0, 9});
        const Decoded whole = decodeItem(withMore, item);
        ASSERT_EQ(Decoded::kComplete, whole.outcome);
        EXPECT_EQ(c.bytes.size(), whole.length);
        EXPECT_EQ(c.kind, item.kind);
        EXPECT_EQ(static_cast<unsigned char>(c.bytes[0]), item.byte);
        if (c.kind == PrefixItem::kMessage) {
            EXPECT_EQ(c.text, std::string(reinterpret_cast<const char*>(item.text), size_t(item.textLength)));
        }
        if (c.kind == PrefixItem::kFrameStart) {
            EXPECT_EQ(c.word, item.frameWord);
        }
    }
}

TEST(BhDovraFramePrefixTest, AMessageLengthThatNoReaderTakesPutsTheStreamOutOfStep) {
    // In order 2147483648, 4294967295 and 16777217, the last being one above the longest accepted
    // length. The refusal has to come from the m and the length alone, as no text follows here.
    const std::string lengths[] = {bytes({0x80, 0, 0, 0}), bytes({0xFF, 0xFF, 0xFF, 0xFF}), bytes({0x01, 0, 0, 1})};
    for (const std::string& length : lengths) {
        PrefixItem item;
        const Decoded decoded = decodeItem("m" + length, item);
        EXPECT_EQ(Decoded::kRefused, decoded.outcome);
        EXPECT_EQ(0u, decoded.length);
    }
    PrefixItem item;
    EXPECT_EQ(Decoded::kNeedsMore, decodeItem("m" + bytes({0x01, 0, 0, 0}), item).outcome)
        << "the longest message a reader takes";
}
