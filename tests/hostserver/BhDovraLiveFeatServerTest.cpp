// Tests of the live-feature server of one client over loopback: its input commands and its frames.
#include "hostclient/server/BhDovraLiveFeatServer.h"

#include <sstream>

#include <gtest/gtest.h>

#include "hostclient/server/BhDovraMessageSenders.h"
#include "tests/support/HostServerFixture.h"

using namespace BhDovraProtocol;
using hostservertest::framed;
using hostservertest::ServerLink;
using hostservertest::TestApplication;
using hostservertest::TestLiveFeatClient;
using hostservertest::u16;

namespace {

// Gives each test one client whose camera list is 1, 0. Commands name positions in that list while
// the application is told camera numbers, so with this swapped order a mix-up of the two shows in
// the application's log.
class BhDovraLiveFeatServerTest : public ::testing::Test {
protected:
    BhDovraLiveFeatServerTest() {
        cameras.append(1);
        cameras.append(0);
    }

    /// Sends bytes and runs the input reader over them.
    bool input(const std::string& bytes) {
        // The bytes must have reached the server's side before the reader runs, because it is
        // called just once. Its result tells whether the connection may go on.
        link.send(bytes);
        link.awaitServerInput();
        return checkLiveFeatInputFromClient(link.server(), cameras, application, client, diagnostics);
    }

    // Segment i holds i, 2 * i and 3, each sent as 16 bits, so a segment takes six bytes on the
    // wire. The casts wrap for large counts; the test with 70000 segments checks only sizes and
    // the count.
    BtDArray<Segment> segments(int count) {
        BtDArray<Segment> list;
        list.resize(count);
        for (int i = 0; i < count; ++i)
            list[i] = Segment{static_cast<uint16_t>(i), static_cast<uint16_t>(2 * i), 3};
        return list;
    }

    TestApplication application{{"left", "right"}};
    TestLiveFeatClient client;
    BtDArray<int> cameras;
    ServerLink link;
    std::ostringstream diagnostics;
};

}  // namespace

TEST_F(BhDovraLiveFeatServerTest, SelectionAndThresholdCommandsActOnTheClientsCameras) {
    struct Case {
        const char* label;
        std::string bytes;
        int selected;
        std::vector<std::string> changes;
        const char* diagnostic;
    } cases[] = {
        {"select position 1", "c" + u16(1), 1, {}, ""},
        {"select none", "c" + u16(0xFFFF), -1, {}, ""},
        {"select beyond the list", "c" + u16(2), -2, {}, "Invalid camera '3'\n"},
        {"threshold", "t" + u16(0) + u16(77), -2, {"threshold 1 77"}, ""},
        {"threshold of 256", "t" + u16(1) + u16(256), -2, {}, "Invalid threshold\n"},
        {"threshold beyond the list", "t" + u16(5) + u16(7), -2, {}, "Invalid camera '6'\n"},
        {"two at once", "c" + u16(0) + "t" + u16(1) + u16(9), 0, {"threshold 0 9"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // -2 marks a selection that no command has touched, as -1 already means that no camera is
        // selected.
        client.selected = -2;
        application.log.clear();
        diagnostics.str("");
        // A refused camera or threshold leaves the connection open, so the result is true in every
        // case. The last case has one call carry out two commands.
        EXPECT_TRUE(input(c.bytes));
        EXPECT_EQ(c.selected, client.selected);
        EXPECT_EQ(c.changes, application.log);
        EXPECT_EQ(c.diagnostic, diagnostics.str());
    }
}

TEST_F(BhDovraLiveFeatServerTest, ImageCommandsSwitchImagesAndCountAcknowledgements) {
    // With no image outstanding, an acknowledgement is reported and the count stays at 0 instead
    // of going negative.
    EXPECT_TRUE(input("i\x02"));
    EXPECT_EQ("Acknowledgement for unsent image.\n", diagnostics.str());
    EXPECT_EQ(0, client.unacknowledged);

    EXPECT_TRUE(input("i\x01"));
    EXPECT_TRUE(client.images);
    // From 2, one acknowledgement leaves 1; switching images off then sets the count to 0, so old
    // images cannot hold back frames when images are switched on again.
    client.unacknowledged = 2;
    EXPECT_TRUE(input("i\x02"));
    EXPECT_EQ(1, client.unacknowledged);
    EXPECT_TRUE(input(std::string("i\0", 2)));
    EXPECT_FALSE(client.images);
    EXPECT_EQ(0, client.unacknowledged);
    client.unacknowledged = 1;
    // An unknown value after 'i' changes nothing and does not end the connection.
    EXPECT_TRUE(input("i\x07"));
    EXPECT_EQ(1, client.unacknowledged);
}

TEST_F(BhDovraLiveFeatServerTest, MonitorRequestsAreAnsweredAsLiveFeatMessages) {
    application.cameras[1].online = false;
    EXPECT_TRUE(input("m" + framed("\"enable_camera_online_states_monitor\"")));
    EXPECT_TRUE(client.statesMonitor);
    // The marker 0xFFFF stands where a segment count would be. The byte after it gives the size of
    // the header part that follows, here 1 for the 'm'; the length and text come after that.
    // Camera 1 is offline and comes first in the client's list, hence [0,1].
    const std::string states = "\xff\xff\x01m" + framed("[\"online_states\",[0,1]]");
    EXPECT_EQ(states, link.receive(states.size()));

    // Both requests are noted, but only the masks are answered at once; the check for silence at
    // the end of the test shows that no glob counts follow.
    EXPECT_TRUE(input("m" + framed("\"enable_rectangular_masks_monitor\"") + "m" +
                      framed("\"enable_camera_glob_counts_monitor\"")));
    EXPECT_TRUE(client.masksMonitor);
    EXPECT_TRUE(client.countsMonitor);
    const std::string masks = "\xff\xff\x01m" + framed("[\"rectangular_masks\",[null,null]]");
    EXPECT_EQ(masks, link.receive(masks.size()));

    // Position 0 of the client's list is camera 1, which is what the log shows. The frame-rate
    // monitor belongs to the realtime stream, so here it is only reported as unknown and the
    // connection stays open.
    EXPECT_TRUE(input("m" + framed("[\"camera\",0,[\"change_setting\",\"gain\",3]]") + "m" +
                      framed("\"enable_frame_rate_monitor\"")));
    EXPECT_EQ(std::vector<std::string>{"setting 1 gain 3"}, application.log);
    EXPECT_EQ("LiveFeat server: unknown message: \"enable_frame_rate_monitor\"\n", diagnostics.str());
    EXPECT_EQ("", link.received(0.05));
}

TEST_F(BhDovraLiveFeatServerTest, AnUnknownCommandByteOrAnUnreadableMessageEndsTheConnection) {
    EXPECT_FALSE(input("x"));
    ServerLink other;
    // The message announces 100 bytes, but one arrives before the client closes, so it can never
    // be completed.
    other.send("m" + hostservertest::u32(100) + "[");
    other.closeClient();
    other.awaitServerInput();
    EXPECT_FALSE(checkLiveFeatInputFromClient(other.server(), cameras, application, client, diagnostics));
}

TEST_F(BhDovraLiveFeatServerTest, AFrameWithoutImagesCarriesTheTimecodeOnceAndTheSegments) {
    // The timecode is passed by reference, and sending it sets its hour to -1. A later frame with
    // the same object then leaves it out.
    BtTimecode timecode{1, 2, 3, 4, 60};
    ASSERT_TRUE(sendLiveFeatFrame(link.server(), client, timecode, nullptr, segments(2)));
    // The header size 5 covers 't' and the four timecode bytes. The segment count 2 and the
    // segments {0, 0, 3} and {1, 2, 3} follow.
    const std::string expected = std::string("\xff\xff\x05t\x01\x02\x03\x04", 8) + u16(2) + u16(0) + u16(0) + u16(3) +
                                 u16(1) + u16(2) + u16(3);
    EXPECT_EQ(expected, link.receive(expected.size()));
    EXPECT_EQ(-1, timecode.hour);

    // Without timecode or image there is no marker at all, and an empty frame is just its count of
    // 0.
    ASSERT_TRUE(sendLiveFeatFrame(link.server(), client, timecode, nullptr, segments(0)));
    EXPECT_EQ(u16(0), link.receive(2));

    // A client that wants no frames gets no bytes, yet the call succeeds, so the caller does not
    // take it for a lost connection.
    client.sendFrames = false;
    ASSERT_TRUE(sendLiveFeatFrame(link.server(), client, timecode, nullptr, segments(3)));
    EXPECT_EQ("", link.received(0.05));
}

TEST_F(BhDovraLiveFeatServerTest, ImagesGoOutWhileAtMostOneIsUnacknowledged) {
    client.images = true;
    const unsigned char pixels[6] = {1, 2, 3, 4, 5, 6};
    const LiveFeatImage image{pixels, 3, 2};
    BtTimecode timecode{10, 0, 0, 1, 30};
    ASSERT_TRUE(sendLiveFeatFrame(link.server(), client, timecode, &image, segments(1)));
    // The header size 0x0a is 5 bytes of timecode plus 'i' and two 16-bit sizes. The six pixels
    // are not counted in it, and the segments follow them.
    const std::string first = std::string("\xff\xff\x0at\x0a\0\0\x01i", 9) + u16(3) + u16(2) +
                              std::string("\x01\x02\x03\x04\x05\x06", 6) + u16(1) + u16(0) + u16(0) + u16(3);
    EXPECT_EQ(first, link.receive(first.size()));
    EXPECT_EQ(1, client.unacknowledged);

    // One unacknowledged image still lets a second go out. The timecode was used up by the first
    // frame, so the header shrinks to 5 bytes.
    ASSERT_TRUE(sendLiveFeatFrame(link.server(), client, timecode, &image, segments(0)));
    const std::string second = std::string("\xff\xff\x05i", 4) + u16(3) + u16(2) +
                               std::string("\x01\x02\x03\x04\x05\x06", 6) + u16(0);
    EXPECT_EQ(second, link.receive(second.size()));
    EXPECT_EQ(2, client.unacknowledged);

    // Three frames are dropped whole, segments included: one with two images unacknowledged, one
    // with no image although the client wants images, and one whose width of 70000 does not fit in
    // 16 bits. Each call still returns true.
    timecode.hour = 3;
    ASSERT_TRUE(sendLiveFeatFrame(link.server(), client, timecode, &image, segments(4)));
    client.unacknowledged = 0;
    ASSERT_TRUE(sendLiveFeatFrame(link.server(), client, timecode, nullptr, segments(4)));
    const LiveFeatImage tooWide{pixels, 70000, 1};
    ASSERT_TRUE(sendLiveFeatFrame(link.server(), client, timecode, &tooWide, segments(4)));
    EXPECT_EQ("", link.received(0.05));
    // A dropped frame does not use up the timecode, so the next frame that goes out can still
    // carry it.
    EXPECT_EQ(3, timecode.hour);
}

TEST_F(BhDovraLiveFeatServerTest, NoFrameAnnouncesMoreSegmentsThanACountCanHold) {
    // An hour of -1 means that there is no timecode to send.
    BtTimecode none{-1, 0, 0, 0, 0};
    ASSERT_TRUE(sendLiveFeatFrame(link.server(), client, none, nullptr, segments(70000)));
    const std::string bytes = link.receive(2 + kMaxSegmentsPerFrame * 6);
    ASSERT_EQ(size_t(2 + kMaxSegmentsPerFrame * 6), bytes.size());
    // The count is cut to 0xFFFE = 65534, because 0xFFFF in that place would be read as the marker
    // of a header. With six bytes a segment, the frame is 2 + 393204 bytes long.
    EXPECT_EQ(u16(0xFFFE), bytes.substr(0, 2));
    EXPECT_EQ("", link.received(0.05));
}

TEST_F(BhDovraLiveFeatServerTest, AFailedSegmentCountIsReported) {
    BtTimecode none{-1, 0, 0, 0, 0};
    link.server().abort();
    testing::internal::CaptureStderr();
    // The reason goes to standard error, since this call takes no diagnostics stream; the caller
    // learns of the failure from the result.
    EXPECT_FALSE(sendLiveFeatFrame(link.server(), client, none, nullptr, segments(1)));
    EXPECT_EQ("Failed to send segment count\n", testing::internal::GetCapturedStderr());
    link.server().fd = -1;
}

TEST_F(BhDovraLiveFeatServerTest, SendingAFrameThenReadsTheInputWaiting) {
    // The selection is waiting before the call, so a single call has to write the frame and then
    // read the command.
    link.send("c" + u16(1));
    link.awaitServerInput();
    BtTimecode none{-1, 0, 0, 0, 0};
    EXPECT_TRUE(sendLiveFeatFrameAndCheckInput(link.server(), cameras, application, client, none, nullptr,
                                               segments(0), diagnostics));
    EXPECT_EQ(u16(0), link.receive(2));
    EXPECT_EQ(1, client.selected);
    EXPECT_TRUE(sendLiveFeatMessage(link.server(), "[\"glob_counts\",[1]]"));
    const std::string message = "\xff\xff\x01m" + framed("[\"glob_counts\",[1]]");
    EXPECT_EQ(message, link.receive(message.size()));
    // A null text, which is what the message builders return for values they cannot write, is
    // refused here.
    EXPECT_FALSE(sendLiveFeatMessage(link.server(), BtStr()));
}
