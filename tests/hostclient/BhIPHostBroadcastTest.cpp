// Tests of BhIPHost's writes and reads over all hosts and its questions about them, against scripted hosts on 127.0.0.1.
#include "hostclient/BhIPHost.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"
#include "tests/support/ScriptedHosts.h"
#include "tests/support/SocketTestSupport.h"

namespace {

using namespace hosttest;

// The first host fails, and one failure is enough to make the whole broadcast false.
TEST(BhIPHostBroadcastTest, WriteToHostsStopsAtTheFirstBrokenHost) {
    ScriptedHosts hosts({{"first", {staySilent()}}, {"second", {}}}, 0, 1);
    ASSERT_TRUE(hosts.connect());
    // Closes only the sending direction and keeps the descriptor open, so the host still counts as
    // connected and the failure comes from the write itself.
    shutdown(hosts.set.hosts[0].fd, SHUT_WR);

    EXPECT_FALSE(hosts.set.writeToHosts("ab", 2, &hosts.handler));
    EXPECT_EQ("Socket write error", newestText(hosts.handler));
    EXPECT_FALSE(hosts.set.writeCharToHosts('x'));
}

// The entry "3#cam" is a placeholder without a connection. It must not make allSocketsOpen false
// or stop a broadcast, and the one real host has to get the three writes in order.
TEST(BhIPHostBroadcastTest, BroadcastsSkipPlaceholdersAndReachEveryOtherHost) {
    HostPeer peer;
    peer.onConnection({expect("ab"), expect("f"), expect(u16(0x0102))});
    peer.start();
    BhIPHost set;
    set.setHosts(("3#cam," + peer.hostText()).c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    EXPECT_TRUE(set.allSocketsOpen());
    EXPECT_FALSE(set.allHostsDisabled());
    EXPECT_TRUE(set.writeToHosts("ab", 2, &handler));
    EXPECT_TRUE(set.writeCharToHosts('f', &handler));
    EXPECT_TRUE(set.writeUShortToHosts(0x0102, &handler));
    set.closeSockets();
    EXPECT_FALSE(set.allSocketsOpen());
    peer.finish();
    EXPECT_EQ("", peer.failures());
}

// Both hosts send 7 first, then 7 against 9, then 5 against 6. A mismatch gives -1, but each
// host's value has been read by then, so the streams stay in step and the next read compares the
// next pair.
TEST(BhIPHostBroadcastTest, GatheredValuesMustAgreeAcrossHosts) {
    ScriptedHosts hosts({{"first", {send(u16(7) + u16(7) + bytes({5}))}}, {"second", {send(u16(7) + u16(9) + bytes({6}))}}},
                        0, 1);
    ASSERT_TRUE(hosts.connect());
    // Reads without a handler report to this global one, which other tests share. It is cleared
    // here so that the newest text comes from this test, and again at the end to leave nothing
    // behind.
    BtGlobalExceptionHandler.clear();

    EXPECT_EQ(7, hosts.set.readAgreeingUShort());
    EXPECT_EQ(-1, hosts.set.readAgreeingUShort());
    EXPECT_EQ("Host data mismatch.  9 vs. 7\n", newestText(BtGlobalExceptionHandler));
    EXPECT_EQ(-1, hosts.set.readAgreeingByte(&hosts.handler));
    BtGlobalExceptionHandler.clear();
}

// The first host sends at once and the second only after "go", which gives a moment when exactly
// one of them has input.
TEST(BhIPHostBroadcastTest, InputTestsAndWaitLookAtTheEnabledHosts) {
    ScriptedHosts hosts({{"first", {send(u16(3))}}, {"second", {expect("go"), send(u16(4))}}}, 0, 1);
    ASSERT_TRUE(hosts.connect());
    BhIPHost& set = hosts.set;

    // Returns as soon as one host has input; waiting for both would hang here, since the second is
    // itself waiting for "go".
    set.waitForInput();
    EXPECT_TRUE(set.anyHostHasInput());
    EXPECT_FALSE(set.allHostsHaveInput());
    EXPECT_TRUE(set.hosts[1].writeString("go"));
    // The answer takes a moment to arrive, so this polls for up to five seconds, 500 times 0.01,
    // instead of relying on one fixed pause.
    for (int i = 0; i < 500 && !set.hosts[1].hasInput(); ++i)
        sockettest::sleepSeconds(0.01);
    EXPECT_TRUE(set.allHostsHaveInput());
    // One value is taken from each host, 3 + 4, which leaves both without input.
    EXPECT_EQ(7, set.readUShortSum());
    EXPECT_FALSE(set.anyHostHasInput());
}

// With no hosts the tests over all hosts are true, as nothing speaks against them, except
// allSocketsOpen, which needs an open socket. An agreeing read has no value to give and returns
// -1, whereas a sum is 0.
TEST(BhIPHostBroadcastTest, TestsOverNoHosts) {
    BhIPHost set;
    EXPECT_FALSE(set.allSocketsOpen());
    EXPECT_TRUE(set.allHostsHaveInput());
    EXPECT_FALSE(set.anyHostHasInput());
    EXPECT_TRUE(set.allHostsDisabled());
    EXPECT_TRUE(set.allHostsSupportMasks());
    EXPECT_TRUE(set.allHostsSpeakConfigProtocol());
    EXPECT_FALSE(set.cameraHostIsDisabled(1));
    EXPECT_FALSE(set.cameraHostAnswersSettings(1));
    EXPECT_EQ(-1, set.readAgreeingUShort());
    EXPECT_EQ(-1, set.readAgreeingByte());
    EXPECT_EQ(0, set.readUShortSum());
    // Must return at once; with nothing to wait on it would otherwise block for good.
    set.waitForInput();
    BtDArray<int> all;
    // Starts with three entries to show that allThresholds replaces the list's contents and does
    // not add to them.
    all.resize(3);
    set.allThresholds(all);
    EXPECT_EQ(0, all.size);
}

// Sets counts and flags by hand, so no connection is needed. Both hosts have the mask flag, but
// only the first speaks the config protocol, so that test over all hosts is false.
TEST(BhIPHostBroadcastTest, CapabilityTestsReadTheFlags) {
    BhIPHost set;
    set.setHosts("a,b", 4000);
    set.hosts[0].numCameras = 2;
    set.hosts[1].numCameras = 1;
    set.hosts[0].capabilityFlags = BhIPHost::Host::kSupportsCircularMasks | BhIPHost::Host::kSpeaksConfigProtocol;
    set.hosts[1].capabilityFlags = BhIPHost::Host::kAnswersSettings | BhIPHost::Host::kSupportsCircularMasks;
    EXPECT_TRUE(set.allHostsSupportMasks());
    EXPECT_FALSE(set.allHostsSpeakConfigProtocol());
    // Cameras are numbered from 1 across the hosts in order: with counts of 2 and 1, cameras 1 and
    // 2 belong to the first host and 3 to the second, which alone answers settings. Camera 4
    // belongs to no host and gives false.
    EXPECT_FALSE(set.cameraHostAnswersSettings(2));
    EXPECT_TRUE(set.cameraHostAnswersSettings(3));
    EXPECT_FALSE(set.cameraHostAnswersSettings(4));
}

} // namespace
