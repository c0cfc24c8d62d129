// Tests of the realtime frame writer and of the glob counts of a frame.
#include "hostclient/server/BhDovraRealtimeFrame.h"

#include <gtest/gtest.h>

#include "hostclient/BhDovraFramePrefix.h"
#include "hostclient/BhDovraSocketIO.h"
#include "tests/support/Arrays.h"
#include "tests/support/HostServerFixture.h"

using namespace BhDovraProtocol;
using hostservertest::floatBytes;
using hostservertest::ServerLink;
using hostservertest::TestGlob;
using hostservertest::TestGlobFrame;
using hostservertest::u16;
using hostservertest::u32;

namespace {

// Mask data with no entries is valid for any number of cameras: those without an entry send their
// globs unmasked.
FrameMaskData noMasks() { return FrameMaskData(); }

/// A frame of two cameras: camera 0 without globs, camera 1 with one.
TestGlobFrame twoCameras() {
    TestGlobFrame frame;
    frame.cameras = {{}, {{1.5f, 2.0f, 7}}};
    return frame;
}

}  // namespace

TEST(BhDovraRealtimeFrameTest, AFullFrameCarriesPrefixTimecodeAndTheClientsCamerasInItsOrder) {
    ServerLink link;
    const TestGlobFrame frame = twoCameras();
    // The client lists camera 1 first, so its glob leads and the zero count of camera 0 ends the
    // frame.
    const BtDArray<int> cameras = IntList({1, 0});
    ASSERT_TRUE(sendRealtimeFrame(link.server(), ClientGlobs(frame, cameras), BtTimecode{1, 2, 3, 4, 60}, false, true,
                                  noMasks(), true));
    const std::string body = std::string("t\x01\x02\x03\x04", 5) + u16(1) + floatBytes(1.5f) + floatBytes(2.0f) +
                             u16(7) + u16(0);
    // The prefix 'f' carries the size of the body: 5 bytes of timecode, 2 of count, 10 for the
    // glob and 2 for the empty camera, 19 in all.
    const std::string expected = "f" + u32(static_cast<int>(body.size())) + body;
    EXPECT_EQ(expected, link.receive(expected.size()));
}

TEST(BhDovraRealtimeFrameTest, TheCompactFormSendsSixteenBitCoordinatesWithoutPrefixOrTimecode) {
    ServerLink link;
    const TestGlobFrame frame = twoCameras();
    // Camera 5 is not in the frame but still gets a count of 0, so the client can match counts to
    // its list by position.
    const BtDArray<int> cameras = IntList({1, 0, 5});
    ASSERT_TRUE(sendRealtimeFrame(link.server(), ClientGlobs(frame, cameras), BtTimecode{-1, 0, 0, 0, 0}, true, false,
                                  noMasks(), false));
    // Compact coordinates are in units of 1/128: 1.5 becomes 192 and 2.0 becomes 256. The glob's
    // third number, 7, is not sent in this form.
    const std::string expected = u16(1) + u16(192) + u16(256) + u16(0) + u16(0);
    EXPECT_EQ(expected, link.receive(expected.size()));
}

TEST(BhDovraRealtimeFrameTest, TheClientsPrefixReaderFindsTheFrameWordItWasSent) {
    ServerLink link;
    const TestGlobFrame frame = twoCameras();
    const BtDArray<int> cameras = IntList({0, 1});
    // The message goes ahead of the frame, so the reader has to hand it over and carry on until it
    // meets the frame's prefix.
    ASSERT_TRUE(sendMessage(link.server(), "[\"frame_rate\",60]"));
    ASSERT_TRUE(sendRealtimeFrame(link.server(), ClientGlobs(frame, cameras), BtTimecode{-1, 0, 0, 0, 0}, false,
                                  true, noMasks(), true));

    class Messages : public RealtimeMessageHandlerInterface {
    public:
        void handleMessage(const BtStr& text) override { texts.push_back(text.cStr()); }
        std::vector<std::string> texts;
    } messages;
    BhSystemSocket client(link.client());
    EXPECT_TRUE(readFramePrefixes(client, messages));
    // The link goes on using this descriptor below, so the wrapper lets go of it before it is
    // destroyed.
    client.fd = -1;
    EXPECT_EQ(std::vector<std::string>{"[\"frame_rate\",60]"}, messages.texts);
    // The reader has taken the prefix and its length, and the body is next. A timecode that is
    // wanted but not available is sent as 0xff and three zeros, which keeps the layout the same.
    // The counts are 0 for camera 0 and 1 for camera 1.
    EXPECT_EQ(std::string("t\xff\0\0\0", 5) + u16(0) + u16(1), link.receive(5 + 2 + 2).substr(0, 9));
}

TEST(BhDovraRealtimeFrameTest, GlobsInsideACircleOrOnItsEdgeAreLeftOut) {
    ServerLink link;
    TestGlobFrame frame;
    // Distances from the circle's centre (10, 10) with radius 5: the first glob is at 0 and the
    // second at exactly 5, so both are left out. The third, at 6, and the fourth, at about 14.1,
    // stay.
    frame.cameras = {{{10, 10, 1}, {15, 10, 2}, {16, 10, 3}, {0, 0, 4}}, {{10, 10, 5}}};
    FrameMaskData masks;
    masks.resize(2);
    masks[0].circles.append(BhCircularMask{10, 10, 5});
    // This setting empties a camera without any circle; its count of 0 is still sent.
    masks[1].sendNoGlobs = true;
    const BtDArray<int> cameras = IntList({0, 1});
    ASSERT_TRUE(sendRealtimeFrame(link.server(), ClientGlobs(frame, cameras), BtTimecode{-1, 0, 0, 0, 0}, true, false,
                                  masks, false));
    const std::string expected = u16(2) + u16(16 * 128) + u16(10 * 128) + u16(0) + u16(0) + u16(0);
    EXPECT_EQ(expected, link.receive(expected.size()));
    // The counts follow the same masking as the frame, so both agree. A camera listed twice is
    // counted at both places.
    EXPECT_EQ(BtStr("[\"glob_counts\",[2,0,2]]"), globCountsMessage(masks, frame, IntList({0, 1, 0})));
}

TEST(BhDovraRealtimeFrameTest, ACameraWithMoreGlobsSendsTheFirst2000) {
    ServerLink link;
    TestGlobFrame frame;
    frame.cameras.resize(1);
    // The third number of each glob is its index, so the last one sent shows where the list was
    // cut.
    for (int i = 0; i < 2500; ++i)
        frame.cameras[0].push_back(TestGlob{static_cast<float>(i % 500), static_cast<float>(i / 500), i});
    const BtDArray<int> cameras = IntList({0});
    ASSERT_TRUE(sendRealtimeFrame(link.server(), ClientGlobs(frame, cameras), BtTimecode{-1, 0, 0, 0, 0}, false,
                                  false, noMasks(), false));
    const std::string bytes = link.receive(2 + kMaxGlobsPerCamera * kFullGlobBytes);
    ASSERT_EQ(size_t(2 + kMaxGlobsPerCamera * kFullGlobBytes), bytes.size());
    EXPECT_EQ(u16(kMaxGlobsPerCamera), bytes.substr(0, 2));
    // The first 2000 globs carry the indexes 0 to 1999, and the full form ends each glob with that
    // number.
    EXPECT_EQ(u16(1999), bytes.substr(bytes.size() - 2));
    EXPECT_EQ("", link.received(0.1));
    // The message reports the number sent, not the 2500 found.
    EXPECT_EQ(BtStr("[\"glob_counts\",[2000]]"), globCountsMessage(noMasks(), frame, cameras));
}

TEST(BhDovraRealtimeFrameTest, AClientWithoutCamerasHasNoGlobCountsAndAFailedWriteIsReported) {
    const TestGlobFrame frame = twoCameras();
    // An empty camera list gives no message at all, while a listed camera that the frame lacks
    // counts as 0.
    EXPECT_TRUE(globCountsMessage(noMasks(), frame, IntList({})).isNull());
    EXPECT_EQ(BtStr("[\"glob_counts\",[0]]"), globCountsMessage(noMasks(), frame, IntList({9})));

    ServerLink link;
    // Aborting the server's side first makes the write fail, and the call has to pass that on as
    // false.
    link.server().abort();
    const BtDArray<int> cameras = IntList({1});
    EXPECT_FALSE(sendRealtimeFrame(link.server(), ClientGlobs(frame, cameras), BtTimecode{-1, 0, 0, 0, 0}, false,
                                   false, noMasks(), false));
    link.server().fd = -1;
}
