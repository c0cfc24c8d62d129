// Tests of thresholds and wanted cameras against scripted hosts on 127.0.0.1.
#include "hostclient/BhIPHost.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HostPeer.h"
#include "tests/support/ScriptedHosts.h"
#include "tests/support/HostWaitFakes.h"
#include "tests/support/StatusText.h"
#include "toolkit/BtSocketOptions.h"

namespace {

using hosttest::command;
using hosttest::expect;
using hosttest::framed;
using hosttest::HostPeer;
using hosttest::messages;
using hosttest::ScriptedHosts;
using hosttest::send;
using hosttest::u16;

// Copies the whole list, so that one comparison covers both its length and its values.
std::vector<int> thresholds(const BhIPHost::Host& record) {
    return std::vector<int>(record.thresholds.items, record.thresholds.items + record.thresholds.size);
}

BtDArray<BtStr> nameList(std::initializer_list<const char*> names) {
    BtDArray<BtStr> out;
    for (const char* name : names)
        out.append(name);
    return out;
}

// The exact request that a host must receive for the cameras c1 and c2. Names go out in the order
// in which they were set.
const std::string kWantC1C2 = command("[\"want_cameras\",[\"c1\",\"c2\"]]");
const std::string kGetThresholds = command("[\"get_thresholds\"]");
// The reply that accepts a camera request; after it the client goes on to ask for thresholds.
const std::string kOk = framed("\"ok\"");

// No host is running here, so success shows that a disabled record is served without a connection.
// A count of 3 gives three thresholds of 170. With a null count the old list is emptied, and the
// call still succeeds.
TEST(BhIPHostThresholdsTest, PlaceholdersGetDefaultThresholdsWithoutAnExchange) {
    BhIPHost::Host placeholder("3#cam", 4000);
    placeholder.disabled = true;
    placeholder.numCameras = 3;
    BtExceptionHandler handler;
    EXPECT_TRUE(placeholder.retrieveThresholds(handler));
    EXPECT_EQ((std::vector<int>{170, 170, 170}), thresholds(placeholder));

    BhIPHost::Host unknown("cam", 4000);
    unknown.disabled = true;
    unknown.thresholds.append(5);
    EXPECT_TRUE(unknown.retrieveThresholds(handler));
    EXPECT_EQ(0, unknown.thresholds.size);
    EXPECT_FALSE(handler.hasMessages());
}

// The reply to "cgt" is a 16-bit count followed by that many 16-bit values. The count is stored as
// soon as it has been read, the thresholds only once all of them are there: a reply announcing 4
// but carrying 2 leaves the count at 4 and the old thresholds in place.
TEST(BhIPHostThresholdsTest, CgtRepliesSetCountAndThresholds) {
    struct Case {
        const char* label;
        std::string reply;
        bool ok;
        int count;  // -1 = stays null
        std::vector<int> thresholds;
    } cases[] = {
        {"two cameras", u16(2) + u16(100) + u16(65535), true, 2, {100, 65535}},
        {"no cameras", u16(0), true, 0, {}},
        {"values cut short", u16(4) + u16(1) + u16(2), false, 4, {9}},
        {"count cut short", std::string(1, '\0'), false, -1, {9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer peer;
        // Hanging up after the reply makes a short one end right away, so these rows need not sit
        // out the receive time-out.
        peer.onConnection({expect("cgt"), send(c.reply), hosttest::hangUp()});
        peer.start();
        BhIPHost set;
        set.setHosts(peer.hostText().c_str(), 4000);
        // The 9 shows whether the old list was replaced: it must go on success, even for a host
        // with no cameras, and stay on failure.
        set.hosts[0].thresholds.append(9);
        BtExceptionHandler handler;
        // Keeps diagnostics of the failing rows out of the test output. The text is fetched below
        // just to end the capture.
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.ok, set.retrieveThresholds(handler));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.count == -1, set.hosts[0].numCameras.isNull);
        if (c.count != -1) {
            EXPECT_EQ(c.count, set.hosts[0].numCameras.value);
        }
        EXPECT_EQ(c.thresholds, thresholds(set.hosts[0]));
        const std::vector<std::string> failed = {"Error getting thresholds from host " + peer.hostText() + ".",
                                                 "Unable to init host."};
        EXPECT_EQ(c.ok ? std::vector<std::string>{} : failed, messages(handler));
        // retrieveThresholds opened the connection itself and must close it again whether or not
        // the exchange worked.
        EXPECT_EQ(-1, set.hosts[0].fd);
        EXPECT_EQ(1, peer.finish());
        EXPECT_EQ("", peer.failures());
    }
}

// The reads may use a time-out of their own, but the one set by the caller has to be in force
// again afterwards.
TEST(BhIPHostThresholdsTest, TheCgtReadsPutTheReceiveTimeOutBack) {
    int ends[2];
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, ends));
    const std::string reply = u16(1) + u16(77);
    // The answer is placed in the socket before the question is asked. readThresholds runs on this
    // same thread, so nobody could reply while it waits.
    ASSERT_EQ(static_cast<ssize_t>(reply.size()), ::send(ends[1], reply.data(), reply.size(), 0));
    BhIPHost::Host record("pair", 4000);
    record.fd = ends[0];
    // 2.5 seconds is exactly representable as a float and has a fraction, so rounding to whole
    // seconds on the way back would be noticed.
    BtSocketSetRecvTimeout(record.fd, 2.5f);
    EXPECT_TRUE(record.readThresholds(nullptr));
    EXPECT_FLOAT_EQ(2.5f, BtSocketGetRecvTimeout(record.fd));
    EXPECT_EQ((std::vector<int>{77}), thresholds(record));
    char sent[3];
    // MSG_WAITALL waits for all three bytes, so the request is compared whole even if it arrives
    // in pieces.
    EXPECT_EQ(3, recv(ends[1], sent, 3, MSG_WAITALL));
    EXPECT_EQ("cgt", std::string(sent, 3));
    close(ends[1]);
}

// The host takes the request and then says nothing, so it is the client's receive time-out that
// has to end the wait. This test really takes that long.
TEST(BhIPHostThresholdsTest, AHostThatNeverAnswersCgtFailsAfterTheReceiveTimeOut) {
    HostPeer silent;
    silent.onConnection({expect("cgt"), hosttest::staySilent()});
    silent.start();
    BhIPHost set;
    set.setHosts(silent.hostText().c_str(), 4000);
    BtExceptionHandler handler;
    // A steady clock, since a change of the system time during the wait would spoil the
    // measurement.
    const auto start = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(set.retrieveThresholds(handler));
    testing::internal::GetCapturedStderr();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower bound shows that the client did wait for an answer; the upper one leaves some
    // seconds for a busy machine.
    EXPECT_GE(seconds, 9.5);
    EXPECT_LT(seconds, 15.0);
    EXPECT_EQ((std::vector<std::string>{"Error getting thresholds from host " + silent.hostText() + ".",
                                        "Unable to init host."}),
              messages(handler));
    EXPECT_EQ(-1, set.hosts[0].fd);
    EXPECT_EQ(1, silent.finish());
}

// With names set, the client uses the two JSON requests instead of "cgt", and the order matters:
// the host must know the wanted cameras before thresholds are asked for, as they come back for
// those cameras.
TEST(BhIPHostThresholdsTest, NamedCamerasAreRequestedBeforeTheirThresholds) {
    HostPeer peer;
    peer.onConnection({expect(kWantC1C2), send(kOk), expect(kGetThresholds),
                       send(framed("[\"result\",[100,120.9]]"))});
    peer.start();
    BhIPHost set;
    set.setHosts(peer.hostText().c_str(), 4000);
    // Returns the number of names taken.
    EXPECT_EQ(2, set.hosts[0].setWantedCameraNames(nameList({"c1", "c2"})));
    BtExceptionHandler handler;
    // top() may be null when there is no message, hence the test before its text is printed.
    EXPECT_TRUE(set.retrieveThresholds(handler)) << (handler.top() ? handler.top()->text().cStr() : "");
    // Fractions are cut off and not rounded: 120.9 becomes 120.
    EXPECT_EQ((std::vector<int>{100, 120}), thresholds(set.hosts[0]));
    EXPECT_EQ(2, set.hosts[0].numCameras.value);
    EXPECT_EQ(1, peer.finish());
    EXPECT_EQ("", peer.failures());
}

// When the cameras are refused, the thresholds are not asked for, and the host's own words end up
// as the oldest message below two general ones. When the thresholds are refused, the host's "busy"
// is not passed on and a single message remains.
TEST(BhIPHostThresholdsTest, ARefusedCameraRequestStopsTheFetch) {
    struct Case {
        const char* label;
        std::vector<hosttest::Step> exchange;
        // The messages, newest first; '@' stands for the host's text.
        std::vector<std::string> messages;
    } cases[] = {
        {"the cameras refused",
         {expect(kWantC1C2), send(framed("[\"error\",\"no camera c2\"]"))},
         {"Error requesting cameras from @", "Unable to use named cameras.", "no camera c2"}},
        {"their thresholds refused",
         {expect(kWantC1C2), send(kOk), expect(kGetThresholds), send(framed("[\"error\",\"busy\"]"))},
         {"Error getting thresholds from host @."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer peer;
        peer.onConnection(c.exchange);
        peer.start();
        BhIPHost set;
        set.setHosts(peer.hostText().c_str(), 4000);
        set.hosts[0].setWantedCameraNames(nameList({"c1", "c2"}));
        BtExceptionHandler handler;
        EXPECT_FALSE(set.retrieveThresholds(handler));
        // A copy, as the table is const and the host's text is known only once the peer has
        // started.
        std::vector<std::string> expected = c.messages;
        for (std::string& line : expected)
            line = WithPath(line, peer.hostText());
        EXPECT_EQ(expected, messages(handler));
        EXPECT_EQ(1, peer.finish());
    }
}

// Lists are matched to hosts by position, and nothing is sent. A null entry means no change. A
// list sets the names, makes the count equal to their number and empties the thresholds, which
// belonged to the former cameras. An entry past the last host is ignored and does not make the
// call fail.
TEST(BhIPHostThresholdsTest, ApplyingCameraListsChangesOnlyTheHostsNamed) {
    BhIPHost set;
    set.setHosts("a,b", 4000);
    set.hosts[0].numCameras = 5;
    set.hosts[0].thresholds.append(1);
    set.hosts[1].thresholds.append(2);
    BtDArray<BtNullable<BtDArray<BtStr> > > lists;
    // A null entry, which is different from an empty list of names.
    lists.append(BtNullable<BtDArray<BtStr> >());
    lists.append(nameList({"x", "y"}));
    lists.append(nameList({"beyond"}));
    BtExceptionHandler handler;
    EXPECT_TRUE(set.applyHostCameraLists(lists, handler));
    EXPECT_TRUE(set.hosts[0].wantedCameraNames.isNull);
    EXPECT_EQ(5, set.hosts[0].numCameras.value);
    EXPECT_EQ(1, set.hosts[0].thresholds.size);
    ASSERT_FALSE(set.hosts[1].wantedCameraNames.isNull);
    EXPECT_EQ(2, set.hosts[1].wantedCameraNames.value.size);
    EXPECT_EQ(BtStr("y"), set.hosts[1].wantedCameraNames.value[1]);
    EXPECT_EQ(2, set.hosts[1].numCameras.value);
    EXPECT_EQ(0, set.hosts[1].thresholds.size);
}

TEST(BhIPHostThresholdsTest, OnlyEnabledHostsWithNamesAreAskedForCameras) {
    HostPeer asked;
    asked.onConnection({expect(kWantC1C2), send(kOk), expect(kGetThresholds), send(framed("[\"result\",[1,2]]"))});
    asked.start();
    HostPeer unnamed;
    unnamed.onConnection({});
    unnamed.start();
    BhIPHost set;
    // The host without names comes first, so the request has to skip index 0 and still reach index
    // 1.
    set.setHosts((unnamed.hostText() + "," + asked.hostText()).c_str(), 4000);
    set.hosts[1].setWantedCameraNames(nameList({"c1", "c2"}));
    BtExceptionHandler handler;
    // setupWantedCameras talks over sockets that are already open, unlike retrieveThresholds,
    // which connects by itself.
    ASSERT_TRUE(set.connectSockets(handler));
    EXPECT_TRUE(set.setupWantedCameras(handler));
    EXPECT_EQ((std::vector<int>{1, 2}), thresholds(set.hosts[1]));
    EXPECT_FALSE(handler.hasMessages());
    set.closeSockets();
    EXPECT_EQ("", asked.failures() + unnamed.failures());
    EXPECT_EQ(1, asked.finish());
    EXPECT_EQ(1, unnamed.finish());

    // Neither host qualifies: the first has names but is disabled, the second is enabled but has
    // no names. Nothing is connected, so success without a message shows that neither was asked.
    BhIPHost nobody;
    nobody.setHosts("2#ph,b", 4000);
    nobody.hosts[0].disabled = true;
    nobody.hosts[0].setWantedCameraNames(nameList({"c1"}));
    EXPECT_TRUE(nobody.requestWantedCameras(handler));
    EXPECT_FALSE(handler.hasMessages());
}

TEST(BhIPHostThresholdsTest, AFailedCameraRequestIsAlsoWrittenToTheErrorStream) {
    HostPeer peer;
    peer.onConnection({expect(kWantC1C2), send(framed("[\"error\",\"busy\"]"))});
    peer.start();
    BhIPHost set;
    set.setHosts(peer.hostText().c_str(), 4000);
    set.hosts[0].setWantedCameraNames(nameList({"c1", "c2"}));
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    // Capturing starts after the connection is made, so the exact comparison below covers just the
    // output of the failed setup.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(set.setupWantedCameras(handler));
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    const std::string second = "Error requesting cameras from " + peer.hostText();
    EXPECT_EQ((std::vector<std::string>{second, "busy"}), messages(handler));
    // The stream gets a heading and, indented by two spaces, the newest message. The host's "busy"
    // is found in the handler alone.
    EXPECT_EQ("setupWantedCameras: failed to request wanted cameras\n  " + second + "\n", diagnostic);
    set.closeSockets();
    EXPECT_EQ(1, peer.finish());
}

// The reply says "result" but carries the number 5 where a list is needed. That counts as a
// failure, not as a list of one threshold.
TEST(BhIPHostThresholdsTest, AThresholdsReplyOfAnotherShapeFails) {
    HostPeer peer;
    peer.onConnection({expect(kWantC1C2), send(kOk), expect(kGetThresholds), send(framed("[\"result\",5]"))});
    peer.start();
    BhIPHost set;
    set.setHosts(peer.hostText().c_str(), 4000);
    set.hosts[0].setWantedCameraNames(nameList({"c1", "c2"}));
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    EXPECT_FALSE(set.setupWantedCameras(handler));
    EXPECT_EQ((std::vector<std::string>{"Error getting thresholds from host " + peer.hostText() + ".",
                                        "Failed to get thresholds."}),
              messages(handler));
    set.closeSockets();
    EXPECT_EQ(1, peer.finish());
}

// An empty set fails before any connection instead of succeeding with nothing to do.
TEST(BhIPHostThresholdsTest, NoHostsIsAnError) {
    BhIPHost set;
    BtExceptionHandler handler;
    EXPECT_FALSE(set.retrieveThresholds(handler));
    EXPECT_EQ(std::vector<std::string>{"No hosts specified"}, messages(handler));
}

// With two cameras on each host, camera 4 is the second one of the second host and goes out with
// the zero-based index 1. The message has 16 bits for the value, so 0x1234A is sent as 0x234A,
// while the record keeps the full number. The first host's script is empty, as nothing is meant
// for it.
TEST(BhIPHostThresholdsTest, SetCameraThresholdKeepsTheValueAndSendsItToTheCamerasHost) {
    ScriptedHosts hosts({{"first", {}}, {"second", {expect("t" + u16(1) + u16(0x234A))}}}, 0, 2);
    BhIPHost& set = hosts.set;
    // Makes a slot for each camera before thresholds are stored.
    for (int i = 0; i < 2; ++i)
        set.hosts[i].thresholds.resize(2);
    ASSERT_TRUE(hosts.connect());

    set.setCameraThreshold(4, 0x1234A, &hosts.handler);
    // Changes the stored value without sending anything.
    set.setLocalCameraThreshold(1, 77);
    EXPECT_EQ(0x1234A, set.cameraThreshold(4));
    EXPECT_EQ(77, set.cameraThreshold(1));
    // Camera 5 lies past the four known ones and reads as 0.
    EXPECT_EQ(0, set.cameraThreshold(5));
    BtDArray<int> all;
    // The values follow the camera numbers across the hosts, so camera n stands at index n - 1.
    set.allThresholds(all);
    ASSERT_EQ(4, all.size);
    EXPECT_EQ(77, all[0]);
    EXPECT_EQ(0x1234A, all[3]);
    EXPECT_FALSE(hosts.handler.hasMessages());
}

TEST(BhIPHostThresholdsTest, ThresholdOfAPlaceholderCameraIsOnlyKept) {
    BhIPHost set;
    set.setHosts("2#cam", 4000);
    BtExceptionHandler handler;
    // Connecting reads the "2#" prefix, disables the host and gives it two cameras. No host has to
    // be running for this to succeed.
    ASSERT_TRUE(set.connectSockets(handler));
    set.hosts[0].thresholds.resize(2);
    // With no host to send to, the value is stored and no error is raised.
    set.setCameraThreshold(2, 99, &handler);
    EXPECT_EQ(99, set.cameraThreshold(2));
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_TRUE(set.allHostsDisabled());
    EXPECT_TRUE(set.cameraHostIsDisabled(1));
    // Selecting a camera of a disabled host counts as success, so callers need no special case for
    // placeholders.
    EXPECT_TRUE(set.selectCamera(1));
}

} // namespace
