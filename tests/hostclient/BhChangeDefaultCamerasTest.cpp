// Tests of the default-cameras change against scripted hosts on 127.0.0.1.
#include "hostclient/BhChangeDefaultCameras.h"

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "hostclient/BhDovraReplies.h"
#include "hostclient/BhIPHost.h"
#include "hostclient/BhIPHostClientConfig.h"
#include "tests/support/HostPeer.h"
#include "tests/support/HostScripts.h"

namespace {

using namespace hosttest;

// Runs the change_default_cameras request against scripted peers that expect certain bytes and
// send fixed replies. The first tests call BhChangeDefaultCameras on a descriptor that is already
// connected, through a host object that records the wait asked for. The later ones call
// changeDefaultCameras on a BhIPHost, which opens its own connections and insists on exactly one
// host.
const std::string kLeftRight = "[\"change_default_cameras\",[\"left\",\"right\"]]";

BtDArray<BtStr> leftRight() {
    BtDArray<BtStr> names;
    names.append("left");
    names.append("right");
    return names;
}

// The exchanges of a real descriptor; a reply is awaited for replySeconds instead of the time asked
// for, which is recorded, so that a host's silence costs the test little time.
class ShortWaitHost final : public BhDovraProtocol::HostClientConfigProtocolInterface {
public:
    ShortWaitHost(int fd, float replySeconds) : wrapper(protocol, fd), replySeconds(replySeconds) {}
    bool sendCommand(const BtStr& message) override { return wrapper.sendCommand(message); }
    BtStr receiveReply(float seconds) override {
        askedSeconds = seconds;
        return wrapper.receiveReply(replySeconds);
    }

    // Must stay declared before wrapper: members are built in declaration order, and the wrapper's
    // constructor is handed this object.
    BhIPHost::Impl::NormalClientConfigProtocol protocol;
    BhIPHost::Impl::HostClientConfigProtocolWrapper wrapper;
    float replySeconds;
    // Stays at -1 until a reply is awaited, which lets a test prove that no wait took place.
    float askedSeconds = -1;
};

TEST(BhChangeDefaultCamerasTest, TheReplyIsAwaitedWithTheCommandTimeOut) {
    struct Case {
        const char* label;
        std::vector<Step> reply;
        // The text expected behind the general message. A reason that is too long is cut to
        // kMaxErrorReasonBytes with the three dots included, hence the three letters fewer in that
        // case.
        std::string cause;
        bool changed;
    } cases[] = {
        {"ok", {send(framed("\"ok\""))}, "", true},
        {"silent", {staySilent()}, "No response", false},
        {"reason", {send(framed("[\"error\",\"camera busy\"]"))}, "camera busy", false},
        {"a reason of a million bytes is cut",
         {send(framed("[\"error\",\"" + std::string(1000000, 'b') + "\"]"))},
         std::string(BhDovraProtocol::kMaxErrorReasonBytes - 3, 'b') + "...", false},
        {"unsupported", {send(framed("[\"error\",\"unknown_command\"]"))}, "Not supported.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer peer;
        std::vector<Step> steps = {expect(command(kLeftRight))};
        steps.insert(steps.end(), c.reply.begin(), c.reply.end());
        peer.onConnection(steps);
        peer.start();
        BhIPHost set;
        useHosts(set, {&peer}, 0, 0);
        BtExceptionHandler handler;
        ASSERT_TRUE(set.connectSockets(handler));
        // Only the silent host's wait is cut short: a reply that comes is waited for in full, so that
        // a peer thread held up on a loaded machine does not pass for a silent host.
        const bool silent = c.reply.front().kind == Step::kStaySilent;
        ShortWaitHost host(set.hosts[0].fd, silent ? 0.2f : BhDovraProtocol::kReplyWaitSeconds);

        EXPECT_EQ(c.changed, BhChangeDefaultCameras(host, leftRight(), handler));
        EXPECT_FLOAT_EQ(BhDovraProtocol::kReplyWaitSeconds, host.askedSeconds);
        if (c.changed) {
            EXPECT_FALSE(handler.hasMessages());
        } else {
            // The newest message is the general one, and the cause was added before it, so it is
            // found one step further down the chain.
            EXPECT_EQ("Unable to change default cameras.", newestText(handler));
            ASSERT_NE(nullptr, handler.top()->next());
            EXPECT_STREQ(c.cause.c_str(), handler.top()->next()->text().cStr());
        }
        set.closeSockets();
        peer.finish();
        EXPECT_EQ("", peer.failures());
    }
}

TEST(BhChangeDefaultCamerasTest, ACommandThatCannotBeSentIsReported) {
    HostPeer peer;
    peer.onConnection({staySilent()});
    peer.start();
    BhIPHost set;
    useHosts(set, {&peer}, 0, 0);
    BtExceptionHandler handler;
    ASSERT_TRUE(set.connectSockets(handler));
    // Shutting down the sending side keeps the descriptor open but makes the next send fail. The
    // call must then return without waiting for a reply, so the recorded time stays at -1.
    shutdown(set.hosts[0].fd, SHUT_WR);
    ShortWaitHost host(set.hosts[0].fd, 0.2f);
    EXPECT_FALSE(BhChangeDefaultCameras(host, leftRight(), handler));
    EXPECT_EQ("Failed to send request", newestText(handler));
    EXPECT_FLOAT_EQ(-1.0f, host.askedSeconds);

    BtDArray<BtStr> quoted;
    // The socket is still shut for sending, so getting the general message instead of "Failed to
    // send request" shows that a name with a quote is turned down before a send is tried.
    quoted.append("a\"b");
    EXPECT_FALSE(BhChangeDefaultCameras(host, quoted, handler));
    EXPECT_EQ("Unable to change default cameras.", newestText(handler));
    set.closeSockets();
    peer.finish();
}

// The host sees three connections, one for each exchange, and the command comes only on the third.
// Both earlier replies begin with 2, matching the camera count checked below. Changing the number
// or order of exchanges breaks this script.
TEST(BhChangeDefaultCamerasTest, TheOnlyHostIsInitialisedThenAsked) {
    struct Case {
        const char* label;
        bool olderGlobalError;
    } cases[] = {
        {"clean process-wide handler", false},
        {"an older error on the process-wide handler does not count", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer peer;
        peer.onConnection({expect("cgc"), send(u16(2))});
        peer.onConnection({expect("cgt"), send(u16(2) + u16(10) + u16(20))});
        peer.onConnection({expect(command(kLeftRight)), send(framed("\"ok\""))});
        peer.start();
        BhIPHost set;
        set.setHosts(peer.hostText().c_str(), 4000);
        BtExceptionHandler handler;
        BtGlobalExceptionHandler.clear();
        // With an error already on the process-wide handler, success has to be judged by what the
        // call itself adds and not by what the handler holds.
        if (c.olderGlobalError)
            BtGlobalExceptionHandler.addError("earlier");
        EXPECT_TRUE(set.changeDefaultCameras(leftRight(), handler));
        EXPECT_FALSE(handler.hasMessages()) << newestText(handler);
        EXPECT_EQ(2, set.hosts[0].cameraCount());
        // The call leaves no connection open behind it, so the descriptor is back at -1.
        EXPECT_EQ(-1, set.hosts[0].fd);
        EXPECT_EQ(3, peer.finish());
        EXPECT_EQ("", peer.failures());
        BtGlobalExceptionHandler.clear();
    }
}

// Neither peer is started, and both counts must stay at zero because the number of hosts is
// checked before connecting. A set without hosts gets the same refusal as one with two.
TEST(BhChangeDefaultCamerasTest, SeveralHostsAreRefusedWithoutAConnection) {
    HostPeer first("first");
    HostPeer second("second");
    BhIPHost set;
    set.setHosts(hostTextOf({&first, &second}).c_str(), 4000);
    BtExceptionHandler handler;
    EXPECT_FALSE(set.changeDefaultCameras(leftRight(), handler));
    EXPECT_EQ("Can't change defaults for mulltiple hosts.", newestText(handler));
    EXPECT_EQ(0, first.connections());
    EXPECT_EQ(0, second.connections());

    BhIPHost none;
    EXPECT_FALSE(none.changeDefaultCameras(leftRight(), handler));
    EXPECT_EQ("Can't change defaults for mulltiple hosts.", newestText(handler));
}

} // namespace
