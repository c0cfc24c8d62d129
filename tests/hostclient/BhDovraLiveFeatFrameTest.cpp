// Tests of the live-feature frame reader over socketpairs: segment lists, header frames and their failures.
#include "hostclient/BhDovraLiveFeatFrame.h"

#include "hostclient/BhBorrowedSocket.h"
#include "hostclient/BhDovraJSonReceiver.h"
#include "tests/hostclient/LiveFeatStreamBytes.h"
#include "tests/support/SocketTestSupport.h"
#include "tests/support/StreamHostPeer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <utility>
#include <vector>

using namespace livefeattest;
using namespace streamtest;
using BhDovraProtocol::Segment;

namespace {

// Logs the requested sizes in order and hands out a plain byte array, so a test can check both
// what the reader asked for and what it wrote.
class RecordingImage final : public BhDovraProtocol::ImageBuilderInterface {
public:
    // A refused request is logged too, as is the 0 by 0 request that the reader makes after a
    // broken header. Earlier contents are never kept: they give way to zeros or to an empty array.
    void allocate(int width, int height) override {
        calls.push_back({width, height});
        // Refusal and an empty size look the same to the reader, because either leaves the array
        // empty and buffer() then returns null.
        const bool room = width > 0 && height > 0 && !refuse;
        // The sides are widened before they are multiplied, since a product such as 65535 * 65535
        // would overflow an int.
        bytes.assign(room ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0, 0);
    }
    unsigned char* buffer() override { return bytes.empty() ? nullptr : bytes.data(); }

    std::vector<std::pair<int, int>> calls;
    std::vector<unsigned char> bytes;
    bool refuse = false;
};

// Turns callbacks into short strings in order of arrival. For list messages just the number of
// entries is kept, so glob_counts with [3,4] becomes "counts 2".
class RecordingEvents final : public BhDovraProtocol::LiveFeatClientEventHandler {
public:
    void rectangularMasks(const BhDovraProtocol::RectangularMaskLists& masks) override {
        seen.push_back("masks " + std::to_string(masks.size));
    }
    void onlineStates(const BhDovraProtocol::OnlineStates& states) override {
        seen.push_back("online " + std::to_string(states.size));
    }
    void globCounts(const BhDovraProtocol::GlobCounts& counts) override {
        seen.push_back("counts " + std::to_string(counts.size));
    }
    void settingChanged(int camera, const BtStr& name, double value) override {
        // to_string writes six decimals, so a value of 0.5 would be recorded as 0.500000.
        seen.push_back("setting " + std::to_string(camera) + " " + name.cStr() + " " + std::to_string(value));
    }
    void thresholdChanged(int camera, int value) override {
        seen.push_back("threshold " + std::to_string(camera) + " " + std::to_string(value));
    }
    void unrecognisedMessage(const BtStr& text) override { seen.push_back(std::string("unknown ") + text.cStr()); }

    std::vector<std::string> seen;
};

// Walks from top() along next(), which gives the newest message first: an error added after a
// warning comes before it.
std::vector<std::string> messagesOf(const BtExceptionHandler& status) {
    std::vector<std::string> texts;
    for (const BtExceptionHandler::Message* m = status.top(); m != nullptr; m = m->next())
        texts.push_back(m->text().cStr());
    return texts;
}

// Bytes that a thread writes into one side of a socketpair (so that more than a socket buffer holds
// can be read from the other side), in small pieces when asked; the stream ends after them.
class Feed {
public:
    // The thread gets its own copy of the bytes because it can outlive the constructor's argument.
    // It reaches pair through this, so the pair must exist before the thread starts.
    explicit Feed(const std::string& bytes, bool inPieces = false) : pair(sockettest::makeSocketPair()) {
        sockettest::boundReads(pair.client.get(), 5.0);
        writer = std::thread([this, bytes, inPieces] {
            if (inPieces)
                sendInPieces(pair.server.get(), bytes);
            else
                sockettest::sendBytes(pair.server.get(), bytes);
            // Ending the write side gives the reader an end of stream after the last byte. Without
            // it, the cases with missing bytes would wait for more input.
            shutdown(pair.server.get(), SHUT_WR);
        });
    }
    // A reader that stopped early must not leave the writer blocked.
    ~Feed() {
        shutdown(pair.client.get(), SHUT_RDWR);
        // Destroying a joinable std::thread terminates the program, and the thread still uses
        // pair, so it has to finish before the members are destroyed.
        writer.join();
    }
    int fd() const { return pair.client.get(); }

private:
    sockettest::Connection pair;
    std::thread writer;
};

// What the frame reader reads with, over a borrowed descriptor.
struct Reader {
    // With 11 elements, a max of 10 is the tighter limit; tests that need another ratio resize the
    // array afterwards.
    explicit Reader(int fd) : socket(fd) { segments.resize(11); }

    // A null result has two meanings: a header frame was read, or the read failed. Callers tell
    // them apart by looking at status. A value is the number of segments kept.
    BtNullable<int> read(int max, const BhDovraProtocol::SegmentBounds* bounds = nullptr) {
        return BhDovraProtocol::readLiveFeatFrame(socket, readBuffer, segments, max, image, timecode, events, status,
                                                  nullptr, bounds);
    }

    BhBorrowedSocket socket;
    BhStreamBuffer readBuffer;
    BtDArray<Segment> segments;
    RecordingImage image;
    BtNullable<BtTimecode> timecode;
    RecordingEvents events;
    BtExceptionHandler status;
};

// n is the number kept, which can be smaller than runs.size(). It must not exceed the size of
// either list, as the indexes are not checked here.
void expectSegments(const BtDArray<Segment>& segments, const std::vector<Span>& runs, int n) {
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(runs[i].row, segments[i].row);
        EXPECT_EQ(runs[i].column, segments[i].column);
        EXPECT_EQ(runs[i].length, segments[i].length);
    }
}

// On the wire a list is a two-byte count and six bytes for each segment. The long list takes 72002
// bytes, of which the last 2000 segments (12000 bytes) must be read and dropped.
TEST(BhDovraLiveFeatFrameTest, SegmentListKeepsAtMostMaxAndReadsTheRestAway) {
    struct Case {
        const char* label;
        int count;
        int max;
        int segments;
        // The smallest of count, max and array size, with a negative max treated as 0. For
        // example, 30 segments with a max of 100 and 20 elements keep 20.
        int kept;
    };
    const Case cases[] = {
        {"empty list", 0, 10, 11, 0},      {"short list", 3, 10, 11, 3},
        {"long list", 12000, 10000, 10001, 10000}, {"nothing kept", 40, 0, 11, 0},
        {"negative max", 5, -3, 11, 0},    {"max beyond the array", 30, 100, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Span> runs = someSpans(c.count);
        // A second list with one known segment follows. If surplus segments were left unread, the
        // next read would take its count from the middle of the first list.
        Feed feed(segmentList(runs) + segmentList({{7, 8, 9}}));
        Reader stream(feed.fd());
        stream.segments.resize(c.segments);
        const BtNullable<int> kept = stream.read(c.max);
        ASSERT_FALSE(kept.isNull);
        EXPECT_EQ(c.kept, kept.value);
        expectSegments(stream.segments, runs, c.kept);
        EXPECT_FALSE(stream.status.hasMessages());
        const BtNullable<int> next = stream.read(c.max);
        ASSERT_FALSE(next.isNull);
        // With a max of 0 or less the second list is also consumed without being stored, so there
        // is no segment to compare.
        if (c.max > 0) {
            EXPECT_EQ(1, next.value);
            EXPECT_EQ(8, stream.segments[0].column);
        }
        EXPECT_TRUE(stream.image.calls.empty());
        EXPECT_TRUE(stream.timecode.isNull);
    }
}

// A header frame has 0xFFFF where a list has its count, then a length byte and the parts: 't' with
// four bytes, 'i' with a 16-bit width and height, 'm' with nothing. Pixels and then the message
// text follow the header.
TEST(BhDovraLiveFeatFrameTest, HeaderPartsSetTheTimecodeReadTheImageAndDeliverTheMessage) {
    const std::string threshold = "[\"camera\",1,[\"setting_changed\",\"_threshold\",99]]";
    const std::string counts = "[\"glob_counts\",[3,4]]";
    struct Case {
        const char* label;
        std::string bytes;
        bool timecode;
        // A width of 0 means that no image is requested, whereas 7 by 0 still reaches allocate()
        // and yields an empty array.
        std::vector<std::pair<int, int>> allocations;
        std::string image;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"timecode only", header("t\x01\x02\x03\x04"), true, {}, "", {}},
        {"timecode and image", header("t\x01\x02\x03\x04i" + u16(4) + u16(3)) + pixels(12, 1), true, {{4, 3}},
         pixels(12, 1), {}},
        {"timecode, image and message", header("t\x01\x02\x03\x04i" + u16(2) + u16(2) + "m") + pixels(4, 2) + framed(counts),
         true, {{2, 2}}, pixels(4, 2), {"counts 2"}},
        {"image and message", header("i" + u16(3) + u16(1) + "m") + pixels(3, 3) + framed(threshold), false, {{3, 1}},
         pixels(3, 3), {"threshold 1 99"}},
        {"timecode and message", header("t\x01\x02\x03\x04m") + framed(counts), true, {}, "", {"counts 2"}},
        {"message only", header("m") + framed("[\"frame_rate\",60]"), false, {}, "", {"unknown [\"frame_rate\",60]"}},
        {"other bytes are ignored", header("xyz"), false, {}, "", {}},
        {"image without width", header("i" + u16(0) + u16(7)), false, {}, "", {}},
        {"image without height", header("i" + u16(7) + u16(0)), false, {{7, 0}}, "", {}},
        {"largest image", header("i" + u16(8192) + u16(8192)) + pixels(8192 * 8192, 4), false, {{8192, 8192}},
         pixels(8192 * 8192, 4), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Feed feed(c.bytes + segmentList({{1, 2, 3}}));
        Reader stream(feed.fd());
        // The frame_rate message is also reported on stderr, so the output is captured and
        // dropped. A capture must end before another one starts, hence both calls sit inside the
        // loop.
        testing::internal::CaptureStderr();
        const BtNullable<int> result = stream.read(10);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(result.isNull);
        // The streamed text is evaluated only when the expectation fails. A message exists then,
        // so top() is not dereferenced while the status is empty.
        EXPECT_FALSE(stream.status.hasMessages()) << stream.status.top()->text().cStr();
        EXPECT_EQ(c.timecode, !stream.timecode.isNull);
        if (c.timecode) {
            EXPECT_EQ(1, stream.timecode.value.hour);
            EXPECT_EQ(4, stream.timecode.value.frame);
            // The four bytes run from hour to frame and carry no rate, so it is 0.
            EXPECT_EQ(0, stream.timecode.value.rate);
        }
        EXPECT_EQ(c.allocations, stream.image.calls);
        // Comparing inside EXPECT_TRUE keeps a mismatch in the largest image from printing
        // 67108864 bytes.
        EXPECT_TRUE(std::string(stream.image.bytes.begin(), stream.image.bytes.end()) == c.image);
        EXPECT_EQ(c.events, stream.events.seen);
        // Reading the one-segment list behind the frame shows that exactly the header, pixels and
        // message were consumed.
        const BtNullable<int> next = stream.read(10);
        ASSERT_FALSE(next.isNull);
        EXPECT_EQ(1, next.value);
    }
}

// Having enough data to fill the output does not rescue a cut frame. Of the 50-segment list, 200
// of 302 bytes arrive, which is 33 whole segments; the ten to keep are there, yet the read fails.
TEST(BhDovraLiveFeatFrameTest, BrokenHeaderFailsTheFrameAndKeepsNoImageOrTimecode) {
    struct Case {
        const char* label;
        std::string bytes;
        const char* message;
        bool refuse;
    };
    const Case cases[] = {
        {"no count", "\x01", "Socket read error.", false},
        {"header length 0", u16(0xFFFF) + std::string(1, '\0'), "Invalid frame header.", false},
        {"no header length", u16(0xFFFF), "Invalid frame header.", false},
        {"timecode cut short", header("t\x01\x02"), "Corrupt frame header.", false},
        {"image after timecode cut short", header("t\x01\x02\x03\x04i\x00"), "Corrupt frame header.", false},
        {"image cut short", header("i\x00\x04\x00"), "Corrupt frame header.", false},
        {"image too wide", header("i" + u16(8193) + u16(1)), "Corrupt frame header.", false},
        {"image too high", header("t\x01\x02\x03\x04i" + u16(1) + u16(8193)), "Corrupt frame header.", false},
        {"image of the largest announced size", header("i" + u16(65535) + u16(65535)), "Corrupt frame header.", false},
        {"no room for the image", header("i" + u16(100) + u16(100)) + pixels(10000, 0), "Corrupt frame header.", true},
        {"header bytes missing", u16(0xFFFF) + "\x0at\x01", "Socket read error.", false},
        {"image bytes missing", header("t\x01\x02\x03\x04i" + u16(10) + u16(10)) + pixels(99, 0), "Socket read error.", false},
        {"message missing", header("t\x01\x02\x03\x04m") + u32(20) + "[\"glob", "Socket read error.", false},
        {"segments missing", segmentList(someSpans(5)).substr(0, 20), "Socket read error.", false},
        {"surplus segments missing", segmentList(someSpans(50)).substr(0, 200), "Socket read error.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Feed feed(c.bytes);
        Reader stream(feed.fd());
        stream.image.refuse = c.refuse;
        // Set beforehand so that a null afterwards proves the reader cleared it, even where the
        // header fails before its timecode part.
        stream.timecode = BtTimecode{5, 5, 5, 5, 0};
        stream.status.addWarning("older warning");
        const BtNullable<int> result = stream.read(10);
        EXPECT_TRUE(result.isNull);
        ASSERT_TRUE(stream.status.top() != nullptr);
        EXPECT_TRUE(stream.status.top()->isError());
        // The failure adds exactly one error on top and leaves the message that was already there.
        EXPECT_EQ((std::vector<std::string>{c.message, "older warning"}), messagesOf(stream.status));
        // The two leading 0xFF bytes select the header cases. List failures and the one-byte
        // stream make no promise here about the image or timecode.
        const bool headerFrame = c.bytes.size() >= 2 && c.bytes.compare(0, 2, "\xff\xff") == 0;
        if (headerFrame) {
            EXPECT_TRUE(stream.timecode.isNull);
            ASSERT_FALSE(stream.image.calls.empty());
            // The final 0 by 0 request drops the image, including one that was allocated before
            // its pixels or the message ran out.
            EXPECT_EQ(std::make_pair(0, 0), stream.image.calls.back());
            // 10000 is the 100 by 100 case, the largest size here within the 8192 limit for a
            // side. Announced sizes beyond the limit must be rejected before allocate() sees them.
            for (const std::pair<int, int>& call : stream.image.calls)
                EXPECT_LE(static_cast<long>(call.first) * call.second, 10000L);
        }
        EXPECT_TRUE(stream.events.seen.empty());
    }
}

// After a refused length there is no telling where the next frame starts, so the reader must not
// go on with the bytes that follow.
TEST(BhDovraLiveFeatFrameTest, ARefusedMessageLengthEndsTheConnectionSoNothingBehindItIsRead) {
    struct Case {
        const char* label;
        // The value travels as 32 bits, and 0x80000000 is negative when those bits are taken as a
        // signed number.
        uint32_t length;
    } cases[] = {
        {"negative", 0x80000000u},
        {"above the bound", static_cast<uint32_t>(BhDovraProtocol::kMaxMessageBytes) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The segment list stands where the refused text would be.
        Feed feed(header("t\x01\x02\x03\x04m") + u32(c.length) + segmentList({{1, 2, 3}}));
        Reader stream(feed.fd());
        EXPECT_TRUE(stream.read(10).isNull);
        EXPECT_EQ((std::vector<std::string>{"Socket read error."}), messagesOf(stream.status));
        EXPECT_TRUE(stream.timecode.isNull);
        stream.status.clear();
        // A complete, valid list is still waiting on the descriptor. Failing again shows that the
        // first failure is remembered by the reading side rather than caused by a lack of bytes.
        EXPECT_TRUE(stream.read(10).isNull);
        EXPECT_EQ((std::vector<std::string>{"Socket read error."}), messagesOf(stream.status));
        EXPECT_TRUE(stream.events.seen.empty());
        // The borrowed descriptor stays open for its owner to close.
        EXPECT_NE(-1, fcntl(feed.fd(), F_GETFD));
    }
}

// Short reads can split a count, a pixel block or a message, and the reader has to join the pieces
// before using them.
TEST(BhDovraLiveFeatFrameTest, FramesSplitIntoSmallPiecesReadWhole) {
    const std::vector<Span> runs = someSpans(300);
    const std::string bytes = header("t\x09\x08\x07\x06i" + u16(16) + u16(9) + "m") + pixels(144, 5) +
                              framed("[\"online_states\",[1,0]]") + segmentList(runs);
    Feed feed(bytes, true);
    Reader stream(feed.fd());
    stream.segments.resize(10001);
    // The first read takes the header frame with its image and message; the list needs a second
    // read.
    EXPECT_TRUE(stream.read(10000).isNull);
    const BtNullable<int> kept = stream.read(10000);
    // Checked after both reads, because the null from the first one would look the same if it had
    // failed.
    EXPECT_FALSE(stream.status.hasMessages());
    ASSERT_FALSE(kept.isNull);
    EXPECT_EQ(300, kept.value);
    expectSegments(stream.segments, runs, 300);
    EXPECT_EQ(9, stream.timecode.value.hour);
    EXPECT_EQ(pixels(144, 5), std::string(stream.image.bytes.begin(), stream.image.bytes.end()));
    EXPECT_EQ((std::vector<std::string>{"online 2"}), stream.events.seen);
}

} // namespace

TEST(BhDovraLiveFeatFrameTest, ASegmentListThatCannotBelongToItsImageIsCorrupt) {
    // The width is 5 and the height 3. A segment fits if its row is below 3 and its column plus
    // length is at most 5: 3 + 2 passes, 3 + 3 does not.
    const BhDovraProtocol::SegmentBounds image = {5, 3};
    struct Case {
        const char* label;
        std::string bytes;
        bool corrupt;
        size_t unread;  // bytes of the stream left after the frame
    } cases[] = {
        {"fits", segmentList({{0, 0, 1}, {0, 2, 1}, {0, 4, 1}, {2, 0, 5}}), false, 0},
        // Three rows of at most three runs each hold nine; the count alone fails, nothing more is read.
        {"more runs than the image holds", segmentList(someSpans(10)), true, 60},
        {"below the last row", segmentList({{0, 0, 1}, {3, 0, 1}}), true, 0},
        {"past the right edge", segmentList({{1, 3, 3}}), true, 0},
        {"ends at the right edge", segmentList({{1, 3, 2}}), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Feed feed(c.bytes + "rest");
        Reader reader(feed.fd());
        // A marker for spotting early writes. In the case with a bad second segment the first one
        // is valid, so storing segments before checking the whole list would overwrite it.
        reader.segments[0].column = 0xFFFF;
        const BtNullable<int> kept = reader.read(10, &image);
        EXPECT_EQ(c.corrupt, kept.isNull);
        if (c.corrupt) {
            EXPECT_EQ(std::vector<std::string>{"Corrupt segment list."}, messagesOf(reader.status));
            // The list kept before stays as it was.
            EXPECT_EQ(0xFFFF, reader.segments[0].column);
        } else {
            EXPECT_FALSE(reader.status.hasMessages());
        }
        // The rest is taken from the descriptor itself, so bytes that the reader had fetched ahead
        // would be missing. The 4 is the length of "rest"; a list of ten refused by its count
        // leaves 60 more.
        EXPECT_EQ(c.unread + 4, sockettest::receiveBytes(feed.fd(), 1000).size());
    }
}

TEST(BhDovraLiveFeatFrameTest, TheFrameHeadIsDecodedFromBytesGivenOneAtATime) {
    using BhDovraProtocol::Decoded;
    using BhDovraProtocol::LiveFeatFrame;
    const BhDovraProtocol::SegmentBounds small = {5, 3};
    struct Case {
        const char* label;
        std::string bytes;
        const BhDovraProtocol::SegmentBounds* bounds;
        int kind;
        int outcome;
        // Counted from the start of the frame: 2 + 3 * 6 = 20 for the list, and 2 + 1 + 11 = 14
        // for the full header, whose pixels do not belong to the head. The refused list still
        // reports 2 + 10 * 6 = 62.
        size_t length;
        int refusal;
    } cases[] = {
        {"segment list", segmentList(someSpans(3)) + "next", nullptr, LiveFeatFrame::kSegmentList, Decoded::kComplete, 20,
         LiveFeatFrame::kNotRefused},
        {"header with every part", header("t\x01\x02\x03\x04i" + u16(4) + u16(3) + "m") + pixels(12, 1), nullptr,
         LiveFeatFrame::kHeader, Decoded::kComplete, 14, LiveFeatFrame::kNotRefused},
        {"header length 0", u16(0xFFFF) + std::string(1, '\0'), nullptr, LiveFeatFrame::kHeader, Decoded::kRefused, 0,
         LiveFeatFrame::kInvalidHeader},
        {"image too wide", header("i" + u16(8193) + u16(1)), nullptr, LiveFeatFrame::kHeader, Decoded::kRefused, 0,
         LiveFeatFrame::kCorruptHeader},
        {"more runs than the image holds", segmentList(someSpans(10)), &small, LiveFeatFrame::kSegmentList,
         Decoded::kRefused, 62, LiveFeatFrame::kCorruptList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const unsigned char* begin = reinterpret_cast<const unsigned char*>(c.bytes.data());
        size_t given = 0;
        LiveFeatFrame frame;
        // Starts with an empty range, so the decoder has to ask for its first bytes as well.
        Decoded decoded = BhDovraProtocol::decodeLiveFeatFrame(begin, begin, frame, c.bounds);
        // Fed exactly what each answer asks for, as the stream reader feeds it.
        while (decoded.outcome == Decoded::kNeedsMore) {
            // The length is a total from the start and not an increment. It must grow with each
            // answer, or the loop would never end.
            ASSERT_GT(decoded.length, given);
            // Guards the pointer arithmetic below: begin + given must stay within the string.
            ASSERT_LE(decoded.length, c.bytes.size());
            given = decoded.length;
            // Decoding restarts from the first byte each time, so nothing from the previous,
            // incomplete attempt may remain in the frame.
            frame = LiveFeatFrame();
            decoded = BhDovraProtocol::decodeLiveFeatFrame(begin, begin + given, frame, c.bounds);
        }
        EXPECT_EQ(c.kind, frame.kind);
        EXPECT_EQ(c.outcome, decoded.outcome);
        EXPECT_EQ(c.length, decoded.length);
        EXPECT_EQ(c.refusal, frame.refusal);
        if (c.kind == LiveFeatFrame::kHeader && decoded.outcome == Decoded::kComplete) {
            EXPECT_EQ(4, frame.imageWidth);
            EXPECT_EQ(3, frame.imageHeight);
            EXPECT_TRUE(frame.message);
            ASSERT_FALSE(frame.timecode.isNull);
            EXPECT_EQ(4, frame.timecode.value.frame);
        }
        if (c.kind == LiveFeatFrame::kSegmentList && decoded.outcome == Decoded::kComplete) {
            EXPECT_EQ(3, frame.segmentCount);
            // The segments are not copied: the pointer leads into the given bytes, just behind the
            // two-byte count, and is valid only as long as they are.
            EXPECT_EQ(begin + 2, frame.segmentBytes);
        }
    }
}
