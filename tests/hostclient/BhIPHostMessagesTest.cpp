// Tests of BhIPHost's in-stream messages and realtime frame prefixes against scripted hosts on 127.0.0.1.
#include "hostclient/BhIPHost.h"

#include <poll.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"
#include "tests/support/ScriptedHosts.h"

namespace {

using namespace hosttest;

// Hosts with this flag are asked whether they support the messages; hosts without it are passed
// over.
constexpr int kConfig = BhIPHost::Host::kSpeaksConfigProtocol;

// Records every call as one line.
class RecordingReceiver final : public BhIPHost::RealtimeMessageHandlerInterface {
public:
    // Only the number of lists is recorded, not their contents.
    void rectangularMasks(int hostIndex, const BhDovraProtocol::RectangularMaskLists& masks) override {
        calls.push_back("masks " + std::to_string(hostIndex) + " " + std::to_string(masks.size));
    }
    void onlineStates(int hostIndex, const BhDovraProtocol::OnlineStates& states) override {
        calls.push_back("online " + std::to_string(hostIndex) + " " + std::to_string(states.size));
    }
    // std::to_string() writes a double with six decimals, so 2.5 is recorded as "2.500000".
    void settingChanged(int hostIndex, int camera, const BtStr& name, double value) override {
        calls.push_back("setting " + std::to_string(hostIndex) + " " + std::to_string(camera) + " " + name.cStr() +
                        " " + std::to_string(value));
    }
    void thresholdChanged(int hostIndex, int camera, int value) override {
        calls.push_back("threshold " + std::to_string(hostIndex) + " " + std::to_string(camera) + " " +
                        std::to_string(value));
    }

    // In order of arrival over all hosts, so one comparison checks the order, the host indexes and
    // the values.
    std::vector<std::string> calls;
};

// One host for each outcome: accepted, not asked, refused with an error reply, and answered with
// something unknown.
TEST(BhIPHostMessagesTest, EnablingAsksOnlyConnectedConfigHostsAndExplainsRefusals) {
    const std::string request = command("\"enable_livefeat_messages\"");
    ScriptedHosts hosts({{"ok", {expect(request), send(framed("\"ok\""))}},
                         {"plain", {}},
                         {"refusing", {expect(request), send(framed("[\"error\",\"unsupported\"]"))}},
                         {"odd", {expect(request), send(framed("\"maybe\""))}}},
                        kConfig, 1);
    BhIPHost& set = hosts.set;
    // All hosts start with the config flag; this one loses it before the check, and its empty
    // script expects no request.
    set.hosts[1].capabilityFlags = 0;
    ASSERT_TRUE(hosts.connect());

    testing::internal::CaptureStderr();
    // A refusal is a normal answer, so the result is true although two hosts declined. The
    // refusals are told on stderr only.
    EXPECT_TRUE(set.checkLiveFeatSupport());
    const std::string written = testing::internal::GetCapturedStderr();
    // An error reply leads to one line. An unknown reply is first echoed and then treated as a
    // refusal, so the last host has two.
    EXPECT_EQ("Host: " + hosts.peer(2).hostText() + " does not support livefeat messages.\n" +
                  "Unknown response: \"maybe\"\n" + "Host: " + hosts.peer(3).hostText() +
                  " does not support livefeat messages.\n",
              written);
    EXPECT_TRUE(set.hosts[0].liveFeatMessages);
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(set.hosts[i].liveFeatMessages);
    // The two kinds of messages are accepted separately: enabling one must not set the flag of the
    // other.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(set.hosts[i].realtimeMessages);
}

// Unlike a refusal, a lost connection makes the check fail, and the hosts after it are not asked.
TEST(BhIPHostMessagesTest, AHostThatDoesNotReplyEndsTheEnabling) {
    HostPeer silent("silent");
    HostPeer later("later");
    silent.onConnection({expect(command("\"enable_realtime_messages\"")), hangUp()});
    // The empty script expects no request; the check of failures() at the end confirms that none
    // came.
    later.onConnection({});
    silent.start();
    later.start();
    BhIPHost set;
    useHosts(set, {&silent, &later}, kConfig, 1);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(set.checkRealtimeSupport());
    EXPECT_EQ("Socket error reading response\n", testing::internal::GetCapturedStderr());
    EXPECT_FALSE(set.hosts[0].realtimeMessages);
    set.closeSockets();
    silent.finish();
    later.finish();
    EXPECT_EQ("", later.failures());
}

// Two reasons to ask nobody: a connected host without the config flag, and a host with the flag
// but without a connection. Both count as success.
TEST(BhIPHostMessagesTest, EnablingWithoutConfigHostsSendsNothing) {
    HostPeer peer;
    peer.onConnection({});
    peer.start();
    BhIPHost set;
    useHosts(set, {&peer}, BhIPHost::Host::kAnswersSettings, 1);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    EXPECT_TRUE(set.checkRealtimeSupport());
    EXPECT_FALSE(set.hosts[0].realtimeMessages);
    set.closeSockets();
    peer.finish();
    EXPECT_EQ("", peer.failures());

    // Never connected, and the peer has already finished, so the check succeeds without any
    // exchange.
    BhIPHost closed;
    useHosts(closed, {&peer}, kConfig, 1);
    EXPECT_TRUE(closed.checkRealtimeSupport());
}

// A camera message for a host that lacks the matching flag is dropped and still returns true;
// false is left for a camera that does not exist.
TEST(BhIPHostMessagesTest, MessagesGoOnlyToHostsThatAcceptedThem) {
    // The scripts list all that each host may receive, in order, so a message sent to the wrong
    // host would not match.
    ScriptedHosts hosts({{"realtime", {expect(inStream("\"enable_rectangular_masks_monitor\"")), expect(inStream("\"x\"")),
                                       expect(inStream("[\"camera\",1,[\"y\"]]"))}},
                         {"other", {expect(inStream("\"lf\"")), expect(inStream("[\"camera\",0,\"z\"]"))}}},
                        0, 2);
    BhIPHost& set = hosts.set;
    ASSERT_TRUE(hosts.connect());
    // The flags are set by hand, which spares the scripts the exchange that normally sets them.
    set.hosts[0].realtimeMessages = true;
    set.hosts[1].liveFeatMessages = true;

    // This request follows the realtime flag, so only the first host gets it.
    set.enableRectangularMasksMonitor();
    set.sendMessageToRealtimeHosts("\"x\"");
    set.sendMessageToLiveFeatHosts("\"lf\"");
    // Camera 2 is on the first host, which has not accepted live-feature messages.
    EXPECT_TRUE(set.sendLiveFeatCameraMessage(2, "[\"y\"]"));
    // Callers count cameras from 1 over all hosts, while the message counts from 0 within its
    // host. With two cameras on each host, camera 2 is index 1 of the first host and camera 3
    // below is index 0 of the second.
    EXPECT_TRUE(set.sendCameraMessage(2, "[\"y\"]"));
    EXPECT_TRUE(set.sendLiveFeatCameraMessage(3, "\"z\""));
    // Two hosts with two cameras each end at camera 4.
    EXPECT_FALSE(set.sendCameraMessage(5, "\"z\""));
}

// For each realtime host the reading handles the messages before the 'f' and stops after the
// number behind it, then goes on to the next host.
TEST(BhIPHostMessagesTest, FramePrefixMessagesReachTheReceiverWithTheirHostIndex) {
    ScriptedHosts hosts(
        {{"skipped", {}},
         {"first", {send(inStream("[\"online_states\",[1,0]]") + inStream("[\"frame_rate\",60]") + "f" + i32(9))}},
         {"second", {send(inStream("[\"camera\",1,[\"setting_changed\",\"_threshold\",120.7]]") +
                          inStream("[\"camera\",0,[\"setting_changed\",\"gain\",2.5]]") +
                          inStream("[\"glob_counts\",[1]]") + inStream("[\"rectangular_masks\",[null]]") + "f" +
                          i32(9))}}},
        0, 2);
    BhIPHost& set = hosts.set;
    BtExceptionHandler& handler = hosts.handler;
    ASSERT_TRUE(hosts.connect());
    // The first host stays without the flag and sends nothing, so reading from it would find no
    // prefix. It still counts in the numbering: the receiver sees the indexes 1 and 2.
    set.hosts[1].realtimeMessages = true;
    set.hosts[2].realtimeMessages = true;
    RecordingReceiver receiver;

    testing::internal::CaptureStderr();
    EXPECT_TRUE(set.readFramePrefix(receiver, handler));
    // An unknown message is echoed and skipped; the masks message after it still arrives.
    EXPECT_EQ("Got unknown message: [\"glob_counts\",[1]]\n", testing::internal::GetCapturedStderr());
    // The setting "_threshold" is reported as a threshold and cut to a whole number, 120.7 to 120,
    // while "gain" goes through as an ordinary setting. The frame_rate message causes no call.
    EXPECT_EQ((std::vector<std::string>{"online 1 2", "threshold 2 1 120", "setting 2 0 gain 2.500000", "masks 2 1"}),
              receiver.calls);
    EXPECT_FALSE(handler.hasMessages());
}

// The first host sends a complete message but hangs up before the 'f', so its prefix never ends.
TEST(BhIPHostMessagesTest, AFailedFramePrefixStopsTheReading) {
    ScriptedHosts hosts({{"broken", {send(inStream("[\"frame_rate\",60]")), hangUp()}}, {"later", {send("f" + i32(1))}}},
                        0, 1);
    BhIPHost& set = hosts.set;
    BtExceptionHandler& handler = hosts.handler;
    ASSERT_TRUE(hosts.connect());
    set.hosts[0].realtimeMessages = true;
    set.hosts[1].realtimeMessages = true;
    RecordingReceiver receiver;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(set.readFramePrefix(receiver, handler));
    // Fetched only to end the capture; the text is not part of this test.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("Error reading frame prefix.", newestText(handler));
    // The later host's frame was never read: its bytes are still waiting (the peer may send late).
    pollfd laterInput{set.hosts[1].fd, POLLIN, 0};
    // Waits up to five seconds for the bytes, since hasInput() by itself could be asked before
    // they arrive.
    EXPECT_EQ(1, poll(&laterInput, 1, 5000));
    EXPECT_TRUE(set.hosts[1].hasInput());
}

// A peer decides how long its texts are, so an echo shows the first 200 bytes and then the full
// length.
TEST(BhIPHostMessagesTest, HugeUnknownTextsAreEchoedOnlyInPart) {
    // The brackets, quotes, comma and digit around the 'u' letters take 6 bytes, which makes the
    // message exactly 16 MiB, or 16777216 bytes.
    const std::string message = "[\"" + std::string(16 * 1024 * 1024 - 6, 'u') + "\",1]";
    const std::string reply = "\"" + std::string(300, 'r') + "\"";
    ScriptedHosts hosts({{"host", {expect(command("\"enable_realtime_messages\"")), send(framed(reply)),
                                   send(inStream(message) + "f" + i32(1))}}},
                        kConfig, 1);
    BhIPHost& set = hosts.set;
    BtExceptionHandler& handler = hosts.handler;
    ASSERT_TRUE(hosts.connect());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(set.checkRealtimeSupport());
    // The opening quote and 199 letters make up the 200 bytes; the whole reply has 300 letters and
    // two quotes.
    EXPECT_EQ("Unknown response: \"" + std::string(199, 'r') + "... (302 bytes)\nHost: " + hosts.peer(0).hostText() +
                  " does not support realtime messages.\n",
              testing::internal::GetCapturedStderr());

    // The unknown reply left the flag off, and without it readFramePrefix() would pass over this
    // host.
    set.hosts[0].realtimeMessages = true;
    RecordingReceiver receiver;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(set.readFramePrefix(receiver, handler));
    // Here the bracket and the quote take two of the 200 bytes, which leaves 198 letters.
    EXPECT_EQ("Got unknown message: [\"" + std::string(198, 'u') + "... (16777216 bytes)\n",
              testing::internal::GetCapturedStderr());
    EXPECT_FALSE(handler.hasMessages());
}

// With no host to read from, the call succeeds at once; these hosts were never connected.
TEST(BhIPHostMessagesTest, NoRealtimeHostsMeansNoFramePrefix) {
    BhIPHost set;
    set.setHosts("a,b", 4000);
    RecordingReceiver receiver;
    BtExceptionHandler handler;
    EXPECT_TRUE(set.readFramePrefix(receiver, handler));
    EXPECT_FALSE(handler.hasMessages());
}

} // namespace
