// Tests of BhIPHost's byte commands, broadcasts and tests against scripted hosts on 127.0.0.1.
#include "hostclient/BhIPHost.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"
#include "tests/support/SocketTestSupport.h"

namespace {

using namespace hosttest;

TEST(BhIPHostByteCommandsTest, SelectCameraSendsTheLocalIndexToItsHostAndNoCameraToTheOthers) {
    HostPeer first("first");
    HostPeer second("second");
    first.onConnection({expect("c" + u16(0xFFFF)), expect("c" + u16(0xFFFF)), expect("c" + u16(3))});
    second.onConnection({expect("c" + u16(1)), expect("c" + u16(0xFFFF)), expect("c" + u16(0xFFFF))});
    first.start();
    second.start();
    BhIPHost set;
    useHosts(set, {&first, &second}, 0, 4);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));

    EXPECT_TRUE(set.selectCamera(6));
    EXPECT_TRUE(set.selectCamera(0));
    EXPECT_TRUE(set.selectCamera(4));
    set.closeSockets();
    first.finish();
    second.finish();
    EXPECT_EQ("", first.failures());
    EXPECT_EQ("", second.failures());
}

TEST(BhIPHostByteCommandsTest, CameraPastTheLastSelectsNoCameraAnywhere) {
    HostPeer peer;
    peer.onConnection({expect("c" + u16(0xFFFF))});
    peer.start();
    BhIPHost set;
    useHosts(set, {&peer}, 0, 2);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    EXPECT_TRUE(set.selectCamera(3));
    set.closeSockets();
    peer.finish();
    EXPECT_EQ("", peer.failures());
}

TEST(BhIPHostByteCommandsTest, SetCameraThresholdKeepsTheValueAndSendsItToTheCamerasHost) {
    HostPeer first("first");
    HostPeer second("second");
    first.onConnection({});
    second.onConnection({expect("t" + u16(1) + u16(0x234A))});
    first.start();
    second.start();
    BhIPHost set;
    useHosts(set, {&first, &second}, 0, 2);
    for (int i = 0; i < 2; ++i)
        set.hosts[i].thresholds.resize(2);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));

    set.setCameraThreshold(4, 0x1234A, &handler);
    set.setLocalCameraThreshold(1, 77);
    EXPECT_EQ(0x1234A, set.cameraThreshold(4));
    EXPECT_EQ(77, set.cameraThreshold(1));
    EXPECT_EQ(0, set.cameraThreshold(5));
    BtDArray<int> all;
    set.allThresholds(all);
    ASSERT_EQ(4, all.size);
    EXPECT_EQ(77, all[0]);
    EXPECT_EQ(0x1234A, all[3]);
    EXPECT_FALSE(handler.hasMessages());
    set.closeSockets();
    first.finish();
    second.finish();
    EXPECT_EQ("", first.failures());
    EXPECT_EQ("", second.failures());
}

TEST(BhIPHostByteCommandsTest, AnOlderErrorOnTheHandlerDoesNotCutCommandsShort) {
    HostPeer peer;
    peer.onConnection({expect("t" + u16(0) + u16(5)), expect("cga"), send(bytes({0x01, 0x00, 0x02, 0x00}))});
    peer.start();
    BhIPHost set;
    useHosts(set, {&peer}, 0, 1);
    set.hosts[0].thresholds.resize(1);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    handler.addError("earlier");

    set.setCameraThreshold(1, 5, &handler);
    float a = 0;
    float b = 0;
    EXPECT_TRUE(set.queryHostAspect(set.hosts[0], a, b, &handler, 5));
    EXPECT_FLOAT_EQ(1.0f, a);
    EXPECT_FLOAT_EQ(2.0f, b);
    EXPECT_EQ("earlier", newestText(handler));
    EXPECT_EQ(nullptr, handler.top()->next());
    set.closeSockets();
    peer.finish();
    EXPECT_EQ("", peer.failures());
}

TEST(BhIPHostByteCommandsTest, CommandsStopAtTheirFirstUnwrittenByte) {
    HostPeer peer;
    peer.onConnection({staySilent()});
    peer.start();
    BhIPHost set;
    useHosts(set, {&peer}, 0, 1);
    set.hosts[0].thresholds.resize(1);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    shutdown(set.hosts[0].fd, SHUT_WR);

    set.setCameraThreshold(1, 5, &handler);
    EXPECT_EQ("Socket write error", newestText(handler));
    EXPECT_EQ(nullptr, handler.top()->next()) << "nothing is written after the failed 't'";
    EXPECT_EQ(5, set.cameraThreshold(1));
    handler.clear();
    float a = 7;
    float b = 7;
    EXPECT_FALSE(set.queryHostAspect(set.hosts[0], a, b, &handler, 5));
    EXPECT_EQ(nullptr, handler.top()->next()) << "nothing is written after the failed 'c'";
    EXPECT_FLOAT_EQ(7.0f, a);
    EXPECT_FLOAT_EQ(7.0f, b);
    set.closeSockets();
    peer.finish();
}

TEST(BhIPHostByteCommandsTest, ThresholdOfAPlaceholderCameraIsOnlyKept) {
    BhIPHost set;
    set.setHosts("2#cam", 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    set.hosts[0].thresholds.resize(2);
    set.setCameraThreshold(2, 99, &handler);
    EXPECT_EQ(99, set.cameraThreshold(2));
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_TRUE(set.allHostsDisabled());
    EXPECT_TRUE(set.cameraHostIsDisabled(1));
    EXPECT_TRUE(set.selectCamera(1));
}

TEST(BhIPHostByteCommandsTest, WriteToHostsStopsAtTheFirstBrokenHost) {
    HostPeer first("first");
    HostPeer second("second");
    first.onConnection({staySilent()});
    second.onConnection({});
    first.start();
    second.start();
    BhIPHost set;
    useHosts(set, {&first, &second}, 0, 1);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    shutdown(set.hosts[0].fd, SHUT_WR);

    EXPECT_FALSE(set.writeToHosts("ab", 2, &handler));
    EXPECT_EQ("Socket write error", newestText(handler));
    EXPECT_FALSE(set.writeCharToHosts('x'));
    set.closeSockets();
    first.finish();
    second.finish();
    EXPECT_EQ("", second.failures());
}

TEST(BhIPHostByteCommandsTest, BroadcastsSkipPlaceholdersAndReachEveryOtherHost) {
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

TEST(BhIPHostByteCommandsTest, GatheredValuesMustAgreeAcrossHosts) {
    HostPeer first("first");
    HostPeer second("second");
    first.onConnection({send(u16(7) + u16(7) + bytes({5}))});
    second.onConnection({send(u16(7) + u16(9) + bytes({6}))});
    first.start();
    second.start();
    BhIPHost set;
    useHosts(set, {&first, &second}, 0, 1);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    BtGlobalExceptionHandler.clear();

    EXPECT_EQ(7, set.readAgreeingUShort());
    EXPECT_EQ(-1, set.readAgreeingUShort());
    EXPECT_EQ("Host data mismatch.  9 vs. 7\n", newestText(BtGlobalExceptionHandler));
    EXPECT_EQ(-1, set.readAgreeingByte(&handler));
    BtGlobalExceptionHandler.clear();
    set.closeSockets();
    first.finish();
    second.finish();
}

TEST(BhIPHostByteCommandsTest, InputTestsAndWaitLookAtTheEnabledHosts) {
    HostPeer first("first");
    HostPeer second("second");
    first.onConnection({send(u16(3))});
    second.onConnection({expect("go"), send(u16(4))});
    first.start();
    second.start();
    BhIPHost set;
    useHosts(set, {&first, &second}, 0, 1);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));

    set.waitForInput();
    EXPECT_TRUE(set.anyHostHasInput());
    EXPECT_FALSE(set.allHostsHaveInput());
    EXPECT_TRUE(set.hosts[1].writeString("go"));
    for (int i = 0; i < 500 && !set.hosts[1].hasInput(); ++i)
        sockettest::sleepSeconds(0.01);
    EXPECT_TRUE(set.allHostsHaveInput());
    EXPECT_EQ(7, set.readUShortSum());
    EXPECT_FALSE(set.anyHostHasInput());
    set.closeSockets();
    first.finish();
    second.finish();
    EXPECT_EQ("", second.failures());
}

TEST(BhIPHostByteCommandsTest, TestsOverNoHosts) {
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
    set.waitForInput();
    BtDArray<int> all;
    all.resize(3);
    set.allThresholds(all);
    EXPECT_EQ(0, all.size);
}

TEST(BhIPHostByteCommandsTest, CapabilityTestsReadTheFlags) {
    BhIPHost set;
    set.setHosts("a,b", 4000);
    set.hosts[0].numCameras = 2;
    set.hosts[1].numCameras = 1;
    set.hosts[0].capabilityFlags = BhIPHost::Host::kSupportsCircularMasks | BhIPHost::Host::kSpeaksConfigProtocol;
    set.hosts[1].capabilityFlags = BhIPHost::Host::kAnswersSettings | BhIPHost::Host::kSupportsCircularMasks;
    EXPECT_TRUE(set.allHostsSupportMasks());
    EXPECT_FALSE(set.allHostsSpeakConfigProtocol());
    EXPECT_FALSE(set.cameraHostAnswersSettings(2));
    EXPECT_TRUE(set.cameraHostAnswersSettings(3));
    EXPECT_FALSE(set.cameraHostAnswersSettings(4));
}

TEST(BhIPHostByteCommandsTest, AspectOfTheLastHostThatAnswered) {
    HostPeer first("first");
    HostPeer second("second");
    first.onConnection({expect("cga"), send(bytes({0x01, 0x00, 0x02, 0x00}))});
    second.onConnection({expect("cga"), send(bytes({0x00, 0x80, 0x03, 0x40}))});
    first.start();
    second.start();
    BhIPHost set;
    useHosts(set, {&first, &second}, 0, 1);
    BtExceptionHandler handler;
    float a = 0;
    float b = 0;
    EXPECT_TRUE(set.getAspect(a, b, &handler, 5));
    EXPECT_FLOAT_EQ(0.5f, a);
    EXPECT_FLOAT_EQ(3.25f, b);
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ(-1, set.hosts[0].fd);
    EXPECT_EQ(-1, set.hosts[1].fd);
    first.finish();
    second.finish();
    EXPECT_EQ("", first.failures());
    EXPECT_EQ("", second.failures());
}

TEST(BhIPHostByteCommandsTest, AspectFallsBackWhenTheLastHostAskedDoesNotAnswer) {
    // The silent host is asked alone with no time to answer, so that no real time passes.
    struct Case {
        const char* label;
        bool afterAnAnswer;
        int seconds;
        std::vector<Step> reply;
    } cases[] = {
        {"silent", false, 0, {expect("cga"), staySilent()}},
        {"cut short", true, 5, {expect("cga"), send(bytes({0x01, 0x00, 0x02})), hangUp()}},
        {"hung up", true, 5, {expect("cga"), hangUp()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer first("first");
        HostPeer last("last");
        first.onConnection({expect("cga"), send(bytes({0x01, 0x00, 0x02, 0x00}))});
        last.onConnection(c.reply);
        if (c.afterAnAnswer)
            first.start();
        last.start();
        BhIPHost set;
        if (c.afterAnAnswer)
            useHosts(set, {&first, &last}, 0, 1);
        else
            useHosts(set, {&last}, 0, 1);
        BtExceptionHandler handler;
        float a = 0;
        float b = 0;
        testing::internal::CaptureStderr();
        const bool answered = set.getAspect(a, b, &handler, c.seconds);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(answered);
        EXPECT_FLOAT_EQ(0.5f, a);
        EXPECT_FLOAT_EQ(2.0f, b);
        EXPECT_EQ("Received nothing for aspect from " + last.hostText(), newestText(handler));
        EXPECT_EQ(nullptr, handler.top()->next());
        EXPECT_EQ(-1, set.hosts[set.hosts.size - 1].fd);
        last.finish();
    }
}

TEST(BhIPHostByteCommandsTest, AspectWithoutHosts) {
    BhIPHost set;
    BtExceptionHandler handler;
    float a = 0;
    float b = 0;
    EXPECT_FALSE(set.getAspect(a, b, &handler, 0));
    EXPECT_EQ("No hosts specified", newestText(handler));
    EXPECT_FLOAT_EQ(0.5f, a);
    EXPECT_FLOAT_EQ(2.0f, b);
    EXPECT_FALSE(set.getAspect(a, b, nullptr, 0));
}

} // namespace
