// Tests of the realtime server of one client over loopback: start handshake, input and frames.
#include "hostclient/server/BhDovraRealtimeProtocol.h"

#include <functional>

#include <gtest/gtest.h>

#include "hostclient/BhDovraStreamMessages.h"
#include "tests/support/HostServerFixture.h"

using namespace BhDovraProtocol;
using hostservertest::framed;
using hostservertest::ServerLink;
using hostservertest::TestApplication;
using hostservertest::TestGlobFrame;
using hostservertest::u16;

namespace {

/// Keeps the messages the server did not recognise.
class Unrecognised : public RealtimeProtocol::MessageHandlerInterface {
public:
    void handleMessage(const BtStr& text) override { texts.push_back(text.cStr()); }
    std::vector<std::string> texts;
};

// Gives each test a client whose camera list is 2, 0 out of three cameras, so that position,
// camera number and number of cameras cannot be confused unnoticed. The link is shared by the
// steps of a test, and what one step leaves unread would show up in the next.
class BhDovraRealtimeProtocolTest : public ::testing::Test {
protected:
    BhDovraRealtimeProtocolTest() {
        cameras.append(2);
        cameras.append(0);
        application.rate = 60.0f;
    }

    /// Steps the protocol until done() holds; false after 2 seconds.
    bool stepUntil(RealtimeProtocol& protocol, const std::function<bool()>& done) {
        // The deadline turns a protocol that never gets there into a failed assertion instead of a
        // test that hangs.
        const double end = sockettest::nowSeconds() + 2.0;
        while (!done()) {
            if (sockettest::nowSeconds() > end)
                return false;
            // One step may find no input yet, so the protocol is stepped again after a short
            // sleep.
            protocol.step();
            sockettest::sleepSeconds(0.001);
        }
        return true;
    }

    /// Sends bytes and steps until the protocol has read them all.
    void feed(RealtimeProtocol& protocol, const std::string& bytes) {
        link.send(bytes);
        // The wait ensures that the single step below finds the bytes; without it the step could
        // run before they have crossed the loopback.
        link.awaitServerInput();
        protocol.step();
    }

    TestApplication application{{"left", "right", "top"}};
    BtDArray<int> cameras;
    ServerLink link;
    Unrecognised unrecognised;
};

}  // namespace

TEST_F(BhDovraRealtimeProtocolTest, ATimecodeWantedStartsWithTheQuestionThenReadyThenTheGoAhead) {
    RealtimeProtocol protocol(link.server(), application, cameras, false, &unrecognised);
    EXPECT_STREQ("initial", protocol.stateName());
    // 't' asks for a timecode, and '1' is the rate byte that gives 60. The server puts its own
    // question to the client before it goes on.
    link.send("t1");
    ASSERT_TRUE(stepUntil(protocol, [&] { return protocol.waitingForTimecodeAnswer(); }));
    EXPECT_EQ("t", link.receive(1));
    EXPECT_TRUE(protocol.timecodeWanted());
    EXPECT_EQ(60, protocol.frameRate());
    EXPECT_TRUE(protocol.inStage2());

    // Only the first byte is the answer. The rest is dropped, as otherwise 'x' would be taken for
    // the go-ahead byte and the 0x67 sent later would not start the stream.
    link.send("1xyz");
    ASSERT_TRUE(stepUntil(protocol, [&] { return protocol.waitingForReady(); }));
    EXPECT_TRUE(protocol.options().timecodeSource);
    // Frames are refused during the handshake; the client still expects single handshake bytes and
    // would misread them.
    EXPECT_FALSE(protocol.sendFrame(TestGlobFrame(), BtTimecode{1, 2, 3, 4, 60}, FrameMaskData()));
    protocol.sendReady();
    EXPECT_EQ("r", link.receive(1));
    EXPECT_TRUE(protocol.waitingForGoAhead());
    EXPECT_TRUE(protocol.starting());

    // This byte is the go-ahead that ends the handshake and opens the stream.
    link.send("\x67");
    ASSERT_TRUE(stepUntil(protocol, [&] { return protocol.streaming(); }));
    EXPECT_STREQ("go_ahead", protocol.stateName());
    TestGlobFrame frame;
    // Only camera 2 has a glob, and it is first in the client's list, so the count after the
    // timecode is 1.
    frame.cameras = {{}, {}, {{1, 1, 0}}};
    ASSERT_TRUE(protocol.sendFrame(frame, BtTimecode{1, 2, 3, 4, 60}, FrameMaskData()));
    const std::string expected = std::string("t\x01\x02\x03\x04", 5) + u16(1);
    EXPECT_EQ(expected, link.receive(5 + 2).substr(0, 7));
}

TEST_F(BhDovraRealtimeProtocolTest, StartOptionsSelectCompactListsTheTimecodeAndTheRate) {
    struct Case {
        const char* label;
        const char* options;
        bool compact;
        bool timecode;
        int rate;
    } cases[] = {
        {"rate only", "1", false, false, 60},
        {"other rate byte", "0", false, false, 30},
        {"compact", "f1", true, false, 60},
        {"compact with timecode", "ft0", true, true, 30},
        {"a second f is the rate", "ff", true, false, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case needs a connection of its own, since a protocol takes its start options once.
        ServerLink own;
        RealtimeProtocol protocol(own.server(), application, cameras, false, nullptr);
        own.send(c.options);
        ASSERT_TRUE(stepUntil(protocol, [&] { return protocol.state() != RealtimeProtocol::kInitial; }));
        protocol.step();
        EXPECT_EQ(c.compact, protocol.options().compact);
        EXPECT_EQ(c.timecode, protocol.timecodeWanted());
        EXPECT_EQ(c.rate, protocol.frameRate());
        // Without a timecode there is no handshake: the protocol streams at once and writes
        // nothing. With one it stops at its question 't', the only byte sent.
        EXPECT_EQ(!c.timecode, protocol.streaming());
        if (c.timecode) {
            EXPECT_EQ("t", own.receive(1));
        }
        EXPECT_EQ("", own.received(0.05));
    }
}

TEST_F(BhDovraRealtimeProtocolTest, AReadyAskedForEarlyGoesOutOnceTheAnswerHasCome) {
    RealtimeProtocol protocol(link.server(), application, cameras, true, nullptr);
    // The request comes before the client has even sent its options, so it is remembered. Once the
    // answer is in, 'r' goes out by itself and the protocol moves on to wait for the go-ahead
    // without a second call.
    protocol.sendReady();
    link.send("t1");
    ASSERT_TRUE(stepUntil(protocol, [&] { return protocol.waitingForTimecodeAnswer(); }));
    EXPECT_EQ("t", link.receive(1));
    link.send("0");
    ASSERT_TRUE(stepUntil(protocol, [&] { return protocol.waitingForGoAhead(); }));
    // The answer '0' says that there is no timecode source, but the handshake still runs to its
    // end.
    EXPECT_FALSE(protocol.options().timecodeSource);
    EXPECT_EQ("r", link.receive(1));
}

TEST_F(BhDovraRealtimeProtocolTest, AWrongGoAheadIsReportedAndEverythingAfterItDropped) {
    RealtimeProtocol protocol(link.server(), application, cameras, false, nullptr);
    link.send("t1");
    ASSERT_TRUE(stepUntil(protocol, [&] { return protocol.waitingForTimecodeAnswer(); }));
    link.send("1");
    ASSERT_TRUE(stepUntil(protocol, [&] { return protocol.waitingForReady(); }));
    protocol.sendReady();
    testing::internal::CaptureStderr();
    // 'q' is 0x71. The right byte directly behind it must not start the stream, because input
    // after a wrong go-ahead is dropped.
    feed(protocol, "q\x67");
    EXPECT_EQ("Expected go-ahead byte 0x67 but received 0x71\n", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(protocol.inStage2());
    // The protocol is now in the second stage but waits for nothing more from the client; here
    // only the server's own call to startStreaming() gets it out.
    EXPECT_FALSE(protocol.waitingForGoAhead());

    protocol.setVerbose(false);
    EXPECT_FALSE(protocol.options().verbose);
    protocol.startStreaming();
    EXPECT_TRUE(protocol.streaming());
}

TEST_F(BhDovraRealtimeProtocolTest, ThresholdCommandsChangeTheClientsCamerasAndRefuseBadOnes) {
    RealtimeProtocol protocol(link.server(), application, cameras, false, nullptr);
    // The single rate byte is enough to start streaming, so the cases below begin with a stream
    // that is already open.
    feed(protocol, "1");
    ASSERT_TRUE(protocol.streaming());
    struct Case {
        const char* label;
        std::string bytes;
        const char* diagnostic;
        const char* change;
    } cases[] = {
        {"valid", "t" + u16(1) + u16(255), "changing camera 1 threshold to 255\n", "threshold 0 255"},
        {"position beyond the list", "t" + u16(2) + u16(10),
         "Invalid camera number\n  Tried to change to camera 3, but there are only 2 cameras.\n", nullptr},
        {"threshold of 256", "t" + u16(0) + u16(256), "Invalid threshold\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        application.log.clear();
        testing::internal::CaptureStderr();
        // Each byte is delivered in a step of its own, so the protocol has to keep a half-read
        // command between steps. It stays in kReadingThreshold until the fifth byte and then
        // returns to streaming, also when the command is refused.
        for (char byte : c.bytes) {
            feed(protocol, std::string(1, byte));
            EXPECT_TRUE(protocol.state() == RealtimeProtocol::kReadingThreshold || protocol.streaming());
        }
        EXPECT_EQ(c.diagnostic, testing::internal::GetCapturedStderr());
        // A case without a change expects an empty log: a refused command must not reach the
        // application.
        EXPECT_EQ(c.change ? std::vector<std::string>{c.change} : std::vector<std::string>(), application.log);
        EXPECT_TRUE(protocol.streaming());
    }
}

TEST_F(BhDovraRealtimeProtocolTest, MonitorRequestsAreAnsweredInTheStreamAndTheRestHandedOn) {
    RealtimeProtocol protocol(link.server(), application, cameras, true, &unrecognised);
    feed(protocol, "1");
    application.cameras[0].online = false;
    // A null state means unknown. For the client's list 2, 0 this gives [null,0] below.
    application.cameras[2].online = BtNullable<bool>();

    feed(protocol, "m" + framed("\"enable_frame_rate_monitor\""));
    EXPECT_TRUE(protocol.monitorRequested(kFrameRateMonitor));
    // In the realtime stream a message is 'm', its length and its text, without the marker that
    // the live-feature stream puts in front.
    const std::string rate = "m" + framed("[\"frame_rate\",60]");
    EXPECT_EQ(rate, link.receive(rate.size()));

    // This monitor is noted without an immediate answer: the next bytes read from the link are
    // already the online states.
    feed(protocol, "m" + framed("\"enable_timecode_rate_monitor\""));
    EXPECT_TRUE(protocol.monitorRequested(kTimecodeRateMonitor));
    feed(protocol, "m" + framed("\"enable_camera_online_states_monitor\""));
    const std::string states = "m" + framed("[\"online_states\",[null,0]]");
    EXPECT_EQ(states, link.receive(states.size()));

    // Position 1 is camera 0, so the mask is added there. The masks message then has null for
    // camera 2, which comes first, and the new mask second.
    feed(protocol, "m" + framed("[\"camera\",1,[\"add_rectangular_mask\",{\"x1\":1,\"y1\":2,\"x2\":3,\"y2\":4}]]"));
    EXPECT_EQ(std::vector<std::string>{"add-mask 0 1,2,3,4"}, application.log);
    feed(protocol, "m" + framed("\"enable_rectangular_masks_monitor\""));
    const std::string masks = "m" + framed("[\"rectangular_masks\",[null,[{\"x1\":1,\"y1\":2,\"x2\":3,\"y2\":4}]]]");
    EXPECT_EQ(masks, link.receive(masks.size()));

    // Two messages that this server does not act on go to the handler with their text unchanged:
    // the glob-counts request, and a setting for position 2, which lies beyond the list of two
    // cameras.
    feed(protocol, "m" + framed("\"enable_camera_glob_counts_monitor\""));
    feed(protocol, "m" + framed("[\"camera\",2,[\"change_setting\",\"gain\",1]]"));
    EXPECT_EQ((std::vector<std::string>{"\"enable_camera_glob_counts_monitor\"",
                                        "[\"camera\",2,[\"change_setting\",\"gain\",1]]"}),
              unrecognised.texts);
    EXPECT_FALSE(protocol.monitorRequested(kGlobCountsMonitor));
    // An index outside the monitors is answered with false.
    EXPECT_FALSE(protocol.monitorRequested(-1));
    EXPECT_EQ("", link.received(0.05));

    testing::internal::CaptureStderr();
    // A stray byte is reported and skipped, and the stream goes on; the live-feature server ends
    // the connection on one.
    feed(protocol, "z");
    EXPECT_EQ("Unexpected 'z' from client\n", testing::internal::GetCapturedStderr());
    EXPECT_TRUE(protocol.streaming());
}

TEST_F(BhDovraRealtimeProtocolTest, AClientThatGoesAwayEndsTheProtocolWithAnErrorAndClosesTheSocket) {
    RealtimeProtocol protocol(link.server(), application, cameras, false, nullptr);
    // '1' starts the stream, and then a message announces 20 bytes of which only six arrive before
    // the client closes. The protocol is thus cut off in the middle of a read.
    link.send("1m" + hostservertest::u32(20) + "[\"came");
    link.closeClient();
    ASSERT_TRUE(stepUntil(protocol, [&] { return !protocol.running(); }));
    EXPECT_STREQ("exited", protocol.stateName());
    // Losing the client counts as an error, and the protocol closes the socket itself; a
    // deliberate abort, tested below, does neither.
    EXPECT_FALSE(protocol.endedWithoutError());
    EXPECT_FALSE(link.server().isOpen());
}

TEST_F(BhDovraRealtimeProtocolTest, AbortTellsTheClientAndEndsWithoutError) {
    RealtimeProtocol protocol(link.server(), application, cameras, false, nullptr);
    RealtimeProtocol::Options options;
    options.timecodeSource = true;
    // Setting the options directly skips the start bytes and the whole handshake, even with a
    // timecode source.
    protocol.setOptionsAndStream(options);
    EXPECT_TRUE(protocol.streaming());
    // The byte 'a' tells the client that the server is ending the stream. The socket stays open,
    // so closing it is left to its owner.
    protocol.abort();
    EXPECT_EQ("a", link.receive(1));
    EXPECT_TRUE(protocol.endedWithoutError());
    EXPECT_FALSE(protocol.notDone());
    EXPECT_TRUE(link.server().isOpen());
}
