// Tests of BhIPHost's byte commands (camera selection and aspect) against scripted hosts on 127.0.0.1.
#include "hostclient/BhIPHost.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"
#include "tests/support/ScriptedHosts.h"

namespace {

using namespace hosttest;

// Each host has four cameras, so the set numbers them 1 to 4 on the first host and 5 to 8 on the
// second. Camera 6 becomes zero-based index 1 on the second host, and camera 4 becomes index 3 on
// the first. A host that does not own the camera is sent 0xFFFF, and camera 0 sends that to both.
TEST(BhIPHostByteCommandsTest, SelectCameraSendsTheLocalIndexToItsHostAndNoCameraToTheOthers) {
    ScriptedHosts hosts({{"first", {expect("c" + u16(0xFFFF)), expect("c" + u16(0xFFFF)), expect("c" + u16(3))}},
                         {"second", {expect("c" + u16(1)), expect("c" + u16(0xFFFF)), expect("c" + u16(0xFFFF))}}},
                        0, 4);
    ASSERT_TRUE(hosts.connect());
    EXPECT_TRUE(hosts.set.selectCamera(6));
    EXPECT_TRUE(hosts.set.selectCamera(0));
    EXPECT_TRUE(hosts.set.selectCamera(4));
}

// With two cameras in the set, camera 3 belongs to no host. The call still succeeds, because
// telling the host 0xFFFF is a valid selection and not an error.
TEST(BhIPHostByteCommandsTest, CameraPastTheLastSelectsNoCameraAnywhere) {
    ScriptedHosts hosts({{"peer", {expect("c" + u16(0xFFFF))}}}, 0, 2);
    ASSERT_TRUE(hosts.connect());
    EXPECT_TRUE(hosts.set.selectCamera(3));
}

TEST(BhIPHostByteCommandsTest, AnOlderErrorOnTheHandlerDoesNotCutCommandsShort) {
    ScriptedHosts hosts({{"peer", {expect("t" + u16(0) + u16(5)), expect("cga"), send(bytes({0x01, 0x00, 0x02, 0x00}))}}},
                        0, 1);
    // The record gets a slot for its single camera's threshold before the command for camera 1 is
    // given.
    hosts.set.hosts[0].thresholds.resize(1);
    ASSERT_TRUE(hosts.connect());
    BtExceptionHandler& handler = hosts.handler;
    handler.addError("earlier");

    hosts.set.setCameraThreshold(1, 5, &handler);
    float a = 0;
    float b = 0;
    // The reply holds two big-endian 16-bit values in 1/256 steps: 0x0100 is 256/256 = 1.0 and
    // 0x0200 is 512/256 = 2.0.
    EXPECT_TRUE(hosts.set.queryHostAspect(hosts.set.hosts[0], a, b, &handler, 5));
    EXPECT_FLOAT_EQ(1.0f, a);
    EXPECT_FLOAT_EQ(2.0f, b);
    EXPECT_EQ("earlier", newestText(handler));
    // A single message on the handler shows that neither command added one. Success must be judged
    // by the command's own writes and reads, not by whether the handler already holds an error.
    EXPECT_EQ(nullptr, handler.top()->next());
}

TEST(BhIPHostByteCommandsTest, CommandsStopAtTheirFirstUnwrittenByte) {
    ScriptedHosts hosts({{"peer", {staySilent()}}}, 0, 1);
    hosts.set.hosts[0].thresholds.resize(1);
    ASSERT_TRUE(hosts.connect());
    // Shutting down the sending side makes the next write fail while the descriptor stays open, so
    // the record still looks connected to the commands.
    shutdown(hosts.set.hosts[0].fd, SHUT_WR);
    BtExceptionHandler& handler = hosts.handler;

    hosts.set.setCameraThreshold(1, 5, &handler);
    EXPECT_EQ("Socket write error", newestText(handler));
    EXPECT_EQ(nullptr, handler.top()->next()) << "nothing is written after the failed 't'";
    // The threshold is stored in the record even though sending it failed.
    EXPECT_EQ(5, hosts.set.cameraThreshold(1));
    handler.clear();
    // The value 7 differs from the fallback 0.5 and 2.0, so the checks below show that
    // queryHostAspect leaves its outputs alone on failure. The fallback comes from getAspect.
    float a = 7;
    float b = 7;
    EXPECT_FALSE(hosts.set.queryHostAspect(hosts.set.hosts[0], a, b, &handler, 5));
    EXPECT_EQ(nullptr, handler.top()->next()) << "nothing is written after the failed 'c'";
    EXPECT_FLOAT_EQ(7.0f, a);
    EXPECT_FLOAT_EQ(7.0f, b);
}

// Both hosts are asked, and the later answer replaces the earlier one: 0x0080 is 128/256 = 0.5 and
// 0x0340 is 832/256 = 3.25. getAspect connects the hosts itself and leaves them closed.
TEST(BhIPHostByteCommandsTest, AspectOfTheLastHostThatAnswered) {
    ScriptedHosts hosts({{"first", {expect("cga"), send(bytes({0x01, 0x00, 0x02, 0x00}))}},
                         {"second", {expect("cga"), send(bytes({0x00, 0x80, 0x03, 0x40}))}}},
                        0, 1);
    float a = 0;
    float b = 0;
    EXPECT_TRUE(hosts.set.getAspect(a, b, &hosts.handler, 5));
    EXPECT_FLOAT_EQ(0.5f, a);
    EXPECT_FLOAT_EQ(3.25f, b);
    EXPECT_FALSE(hosts.handler.hasMessages());
    EXPECT_EQ(-1, hosts.set.hosts[0].fd);
    EXPECT_EQ(-1, hosts.set.hosts[1].fd);
}

TEST(BhIPHostByteCommandsTest, AspectFallsBackWhenTheLastHostAskedDoesNotAnswer) {
    // The silent host is asked alone with no time to answer, so that no real time passes.
    const std::vector<Step> answer = {expect("cga"), send(bytes({0x01, 0x00, 0x02, 0x00}))};
    struct Case {
        const char* label;
        // When set, a host answering 1.0 and 2.0 is asked before the failing one.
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
        std::vector<PeerScript> scripts;
        if (c.afterAnAnswer)
            scripts.emplace_back("first", answer);
        scripts.emplace_back("last", c.reply);
        ScriptedHosts hosts(scripts, 0, 1);
        float a = 0;
        float b = 0;
        testing::internal::CaptureStderr();
        const bool answered = hosts.set.getAspect(a, b, &hosts.handler, c.seconds);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(answered);
        // Getting 0.5 and not the first host's 1.0 proves that an earlier good answer is dropped
        // once the last host fails. The second value cannot show this, as 2.0 is both the answer
        // and the fallback.
        EXPECT_FLOAT_EQ(0.5f, a);
        EXPECT_FLOAT_EQ(2.0f, b);
        EXPECT_EQ("Received nothing for aspect from " + hosts.peer(scripts.size() - 1).hostText(),
                  newestText(hosts.handler));
        EXPECT_EQ(nullptr, hosts.handler.top()->next());
        EXPECT_EQ(-1, hosts.set.hosts[hosts.set.hosts.size - 1].fd);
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
    // A null handler is accepted; the result is then the one sign of the failure.
    EXPECT_FALSE(set.getAspect(a, b, nullptr, 0));
}

} // namespace
