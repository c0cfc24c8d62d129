// Tests of host initialisation against scripted hosts on 127.0.0.1, deadlines in virtual time.
#include "hostclient/BhIPHostInit.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HostPeer.h"
#include "tests/support/SocketTestSupport.h"
#include "tests/support/HostWaitFakes.h"
#include "toolkit/BtSystemSelector.h"

namespace {

using hosttest::expect;
using hosttest::HostPeer;
using hosttest::messages;
using hosttest::send;
using hosttest::u16;

// The cgt reply for the given thresholds.
std::string thresholdsReply(const std::vector<int>& values) {
    std::string out = u16(static_cast<int>(values.size()));
    for (int v : values)
        out += u16(v);
    return out;
}

std::vector<int> thresholds(const BhIPHost::Host& record) {
    return std::vector<int>(record.thresholds.items, record.thresholds.items + record.thresholds.size);
}

void expectAllClosed(const BhIPHost& set) {
    for (int i = 0; i < set.hosts.size; ++i) {
        EXPECT_EQ(-1, set.hosts[i].fd) << "host " << i;
        EXPECT_FALSE(set.hosts[i].disabled) << "host " << i;
    }
}

TEST(BhIPHostInitTest, OneHostGivesItsCountAndThresholds) {
    HostPeer peer;
    peer.onConnection({expect("cgc"), send(hosttest::bytes({0x00, 0x08}))});
    peer.onConnection({expect("cgt"), send(thresholdsReply({1, 2, 3, 4, 5, 6, 7, 300}))});
    peer.start();
    BhIPHost set;
    set.setHosts(peer.hostText().c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.initialise(handler)) << (handler.top() ? handler.top()->text().cStr() : "");
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ(8, set.hosts[0].numCameras.value);
    EXPECT_EQ(0, set.hosts[0].capabilityFlags);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 300}), thresholds(set.hosts[0]));
    expectAllClosed(set);
    EXPECT_TRUE(set.initialiseDone());
    EXPECT_EQ(2, peer.finish());
    EXPECT_EQ("", peer.failures());
}

TEST(BhIPHostInitTest, SeveralHostsAreVisitedOneAfterTheOther) {
    hosttest::EventLog log;
    HostPeer first("first", &log);
    HostPeer second("second", &log);
    first.onConnection({expect("cgc"), send(hosttest::bytes({0x00, 0x02, 0x00, 0x07}))});
    first.onConnection({expect("cgt"), send(thresholdsReply({11, 12}))});
    second.onConnection({expect("cgc"), send(hosttest::bytes({0x00, 0x03}))});
    second.onConnection({expect("cgt"), send(thresholdsReply({21, 22, 23}))});
    first.start();
    second.start();
    BhIPHost set;
    set.setHosts((first.hostText() + ",3#placeholder," + second.hostText()).c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.initialise(handler)) << (handler.top() ? handler.top()->text().cStr() : "");

    EXPECT_EQ(2, set.hosts[0].numCameras.value);
    EXPECT_EQ(7, set.hosts[0].capabilityFlags);
    EXPECT_EQ(3, set.hosts[1].numCameras.value);
    EXPECT_EQ((std::vector<int>{170, 170, 170}), thresholds(set.hosts[1]));
    EXPECT_EQ(3, set.hosts[2].numCameras.value);
    EXPECT_EQ(0, set.hosts[2].capabilityFlags);
    EXPECT_EQ((std::vector<int>{21, 22, 23}), thresholds(set.hosts[2]));
    EXPECT_EQ(8, set.totalCameraCount());
    int local = 0;
    EXPECT_EQ(1, set.hostIndexForCamera(3, &local));
    EXPECT_EQ(1, local);
    expectAllClosed(set);

    EXPECT_EQ(2, first.finish());
    EXPECT_EQ(2, second.finish());
    EXPECT_EQ("", first.failures() + second.failures());
    std::vector<std::string> questions;
    for (const std::string& event : log.events()) {
        if (event.find(" got ") != std::string::npos)
            questions.push_back(event);
    }
    const std::vector<std::string> expected = {"first got cgc", "second got cgc", "first got cgt", "second got cgt"};
    EXPECT_EQ(expected, questions);
}

TEST(BhIPHostInitTest, AnInvalidCountReplyStopsTheInitialisation) {
    HostPeer bad;
    HostPeer never;
    bad.onConnection({expect("cgc"), send(hosttest::bytes({0x00}))});
    never.onConnection({});
    bad.start();
    never.start();
    BhIPHost set;
    set.setHosts((bad.hostText() + "," + never.hostText()).c_str(), 4000);
    BtExceptionHandler handler;
    EXPECT_FALSE(set.initialise(handler));
    const std::vector<std::string> expected = {"Failed to get camera count from " + bad.hostText() + ".",
                                               "Invalid response"};
    EXPECT_EQ(expected, messages(handler));
    EXPECT_TRUE(set.hosts[0].numCameras.isNull);
    expectAllClosed(set);
    EXPECT_EQ(1, bad.finish());
    EXPECT_EQ(0, never.connections());
}

TEST(BhIPHostInitTest, CameraCountsBeyondTheLimitAreRefusedBeforeTheyAreKept) {
    const std::string refusal = "The host announced 65535 cameras; at most 1024 are supported.";
    const std::vector<int> most(1024, 7);
    struct Case {
        const char* label;
        std::string countReply;
        std::string thresholdsReply;  // empty: not asked
        bool ok;
        int total;
        std::vector<std::string> top;  // the newest messages
    } cases[] = {
        {"count reply", u16(65535) + u16(7), "", false, 0, {"Failed to get camera count from ", refusal}},
        {"thresholds reply", u16(2), u16(65535) + u16(1) + u16(2), false, 0, {"Unable to init host.", refusal}},
        {"the limit itself", u16(1024), thresholdsReply(most), true, 1024, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer peer;
        peer.onConnection({expect("cgc"), send(c.countReply)});
        if (!c.thresholdsReply.empty())
            peer.onConnection({expect("cgt"), send(c.thresholdsReply)});
        peer.start();
        BhIPHost set;
        set.setHosts(peer.hostText().c_str(), 4000);
        BtExceptionHandler handler;
        EXPECT_EQ(c.ok, set.initialise(handler));
        EXPECT_EQ(c.total, set.totalCameraCount());
        std::vector<std::string> seen = messages(handler);
        if (!seen.empty() && seen[0].rfind("Failed to get camera count from ", 0) == 0)
            seen[0] = "Failed to get camera count from ";
        EXPECT_EQ(c.top, seen);
        expectAllClosed(set);
        peer.finish();
    }
}

TEST(BhIPHostInitTest, AFailedInitialisationKeepsNoCountOfTheHostsBeforeTheFailure) {
    struct Case {
        const char* label;
        std::vector<hosttest::Step> laterCount;
        std::vector<hosttest::Step> laterThresholds;  // empty: not asked
        std::string newest;
    } cases[] = {
        {"the later count is refused", {expect("cgc"), send(u16(65535) + u16(0))}, {}, "Failed to get camera count from "},
        {"the later thresholds are refused",
         {expect("cgc"), send(u16(2) + u16(0))},
         {expect("cgt"), send(u16(65535))},
         "Unable to init host."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer earlier("earlier");
        HostPeer later("later");
        earlier.onConnection({expect("cgc"), send(u16(3) + u16(0))});
        later.onConnection(c.laterCount);
        if (!c.laterThresholds.empty()) {
            earlier.onConnection({expect("cgt"), send(thresholdsReply({1, 2, 3}))});
            later.onConnection(c.laterThresholds);
        }
        earlier.start();
        later.start();
        BhIPHost set;
        set.setHosts(("2#placeholder," + earlier.hostText() + "," + later.hostText()).c_str(), 4000);
        BtExceptionHandler handler;
        EXPECT_FALSE(set.initialise(handler));
        ASSERT_FALSE(messages(handler).empty());
        EXPECT_EQ(0, messages(handler)[0].rfind(c.newest, 0)) << messages(handler)[0];
        EXPECT_EQ(0, set.totalCameraCount());
        for (int i = 0; i < set.hosts.size; ++i)
            EXPECT_TRUE(set.hosts[i].numCameras.isNull) << "host " << i;
        expectAllClosed(set);
        earlier.finish();
        later.finish();
        EXPECT_EQ("", earlier.failures() + later.failures());
    }
}

TEST(BhIPHostInitTest, ARefusedHostFailsFastAndLeavesEverythingClosed) {
    HostPeer never;
    never.onConnection({});
    never.start();
    const int port = sockettest::closedLoopbackPort();
    BhIPHost set;
    set.setHosts(("3#placeholder,127.0.0.1:" + std::to_string(port) + "," + never.hostText()).c_str(), 4000);
    BtExceptionHandler handler;
    EXPECT_FALSE(set.initialise(handler));
    const std::vector<std::string> expected = {
        "Could not connect to host 127.0.0.1 on port " + std::to_string(port) + ".", "Connection refused."};
    EXPECT_EQ(expected, messages(handler));
    EXPECT_TRUE(set.hosts[0].numCameras.isNull);
    expectAllClosed(set);
    EXPECT_EQ(0, never.connections());
}

TEST(BhIPHostInitTest, NoHostsFailAtTheFirstStep) {
    BhIPHost set;
    BtExceptionHandler handler;
    set.startInitialise(handler);
    EXPECT_TRUE(set.initialiseDone());
    EXPECT_FALSE(set.finishInitialise());
    EXPECT_EQ(std::vector<std::string>{"No hosts specified"}, messages(handler));
    EXPECT_FALSE(set.initialise(handler));
}

TEST(BhIPHostInitTest, ASilentHostGivesNoResponseAfterTenSeconds) {
    HostPeer silent;
    silent.onConnection({expect("cgc"), hosttest::staySilent()});
    silent.start();
    BhIPHost set;
    set.setHosts(silent.hostText().c_str(), 4000);
    hosttest::ManualClock clock;
    hosttest::VirtualTimeSelector selector(clock, 0.5);
    BhIPHost::Impl::SystemSockets sockets;
    BhIPHost::Impl::SocketWait wait;
    BhIPHost::Impl::IPHostRetrieveCameraCountsTask task(set, sockets, clock, wait);
    BtExceptionHandler handler;
    task.start(handler);
    while (!task.isDone()) {
        BhIPHost::selectOnce(selector, wait, clock);
        task.resume();
    }
    EXPECT_FALSE(task.finish());
    const std::vector<std::string> expected = {"Failed to get camera count from " + silent.hostText() + ".",
                                               "No response"};
    EXPECT_EQ(expected, messages(handler));
    ASSERT_FALSE(selector.proposals.empty());
    EXPECT_EQ(10, selector.proposals.back().seconds);
    EXPECT_EQ(clock.time.seconds, 1000010);
    EXPECT_EQ(-1, wait.fd);
    expectAllClosed(set);
    EXPECT_EQ(1, silent.finish());
}

TEST(BhIPHostInitTest, ANewInitialisationReplacesAPendingOne) {
    HostPeer peer;
    // The first connection belongs to the abandoned initialisation and must be closed unused.
    peer.onConnection({});
    peer.onConnection({expect("cgc"), send(hosttest::bytes({0x00, 0x01}))});
    peer.onConnection({expect("cgt"), send(thresholdsReply({42}))});
    peer.start();
    BhIPHost set;
    set.setHosts(peer.hostText().c_str(), 4000);
    BtExceptionHandler first;
    set.startInitialise(first);
    EXPECT_FALSE(set.initialiseDone());
    BtExceptionHandler second;
    EXPECT_TRUE(set.initialise(second)) << (second.top() ? second.top()->text().cStr() : "");
    EXPECT_EQ((std::vector<int>{42}), thresholds(set.hosts[0]));
    EXPECT_EQ(3, peer.finish());
    EXPECT_EQ("", peer.failures());
}

TEST(BhIPHostInitTest, AnOwnSelectLoopCanDriveTheInitialisation) {
    HostPeer peer;
    peer.onConnection({expect("cgc"), send(hosttest::bytes({0x00, 0x02, 0x00, 0x01}))});
    peer.onConnection({expect("cgt"), send(thresholdsReply({5, 6}))});
    peer.start();
    BhIPHost set;
    set.setHosts(peer.hostText().c_str(), 4000);
    BtExceptionHandler handler;
    set.startInitialise(handler);
    BtSystemSelector selector;
    int cycles = 0;
    while (!set.initialiseDone() && cycles < 100) {
        selector.reset();
        set.initialisePreSelect(selector.preSelect());
        const bool waited = selector.wait();
        set.initialisePostSelect(selector.postSelect(), !waited);
        ++cycles;
    }
    EXPECT_TRUE(set.finishInitialise()) << (handler.top() ? handler.top()->text().cStr() : "");
    EXPECT_EQ(1, set.hosts[0].capabilityFlags);
    EXPECT_EQ((std::vector<int>{5, 6}), thresholds(set.hosts[0]));
    EXPECT_EQ(2, peer.finish());
}

TEST(BhIPHostInitTest, TheCountPassRunsAlone) {
    HostPeer peer;
    peer.onConnection({expect("cgc"), send(hosttest::bytes({0x00, 0x04}))});
    peer.onConnection({expect("cgc"), send(hosttest::bytes({0x00, 0x05}))});
    peer.onConnection({expect("cgc"), send(hosttest::bytes({0x00, 0x06}))});
    peer.start();
    BhIPHost set;
    set.setHosts(peer.hostText().c_str(), 4000);
    BtExceptionHandler handler;
    EXPECT_TRUE(set.retrieveCameraCounts(handler));
    EXPECT_EQ(4, set.hosts[0].numCameras.value);
    EXPECT_TRUE(set.initialiseHosts(false, handler));
    EXPECT_EQ(5, set.hosts[0].numCameras.value);
    ASSERT_TRUE(set.connectHost(set.hosts[0], handler));
    EXPECT_TRUE(set.getCameraCountFromHost(set.hosts[0], handler));
    EXPECT_EQ(6, set.hosts[0].numCameras.value);
    set.closeSockets();
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ(3, peer.finish());
    EXPECT_EQ("", peer.failures());
}

} // namespace
