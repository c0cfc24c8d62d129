// Tests of client-config exchanges with a scripted host over TCP.
#include "hostclient/BhDovraConfigExchange.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include "hostclient/BhDovraCommands.h"
#include "tests/support/ProtocolPeer.h"
#include "tests/support/SocketConfigProtocol.h"

using namespace BhDovraProtocol;
using protocoltest::framed;

namespace {

// Shrinks the protocol's 10-second reply wait to 0.2 seconds, for the tests whose reply never comes.
// A reply that does come is waited for the whole 10 seconds: a peer thread held up on a loaded
// machine must not pass for a silent host.
constexpr double kTimeScale = 0.02;

// The replies are framed once here and carry no leading 'C', which belongs to commands only.
const std::string kOk = framed("\"ok\"");
const std::string kUnsupported = framed("[\"error\",\"unsupported\"]");

std::string command(const std::string& text) { return "C" + framed(text); }

// The order matters, since the expected command text lists "left" before "right".
BtDArray<BtStr> twoNames() {
    BtDArray<BtStr> names;
    names.append("left");
    names.append("right");
    return names;
}

}  // namespace

// The reply is handed back as its bare text, without the frame and without being parsed. The list
// of waits shows that one reply was waited for, with the full time.
TEST(BhDovraConfigExchangeTest, ACommandIsAnsweredByOneBareMessageWaitedForTenSeconds) {
    protocoltest::Connection connection = protocoltest::loopbackPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    peer.expect(command("[\"get_thresholds\"]")).send(framed("[\"result\",[1]]"));
    peer.start();
    protocoltest::SocketConfigProtocol config(connection.client.get());
    EXPECT_EQ(BtStr("[\"result\",[1]]"), sendConfigCommand(getThresholdsCommand(), config));
    EXPECT_EQ(std::vector<float>{kReplyWaitSeconds}, config.waits);
    // The line above compares the constant with itself, so this one pins its actual value.
    EXPECT_FLOAT_EQ(10.0f, kReplyWaitSeconds);
    EXPECT_EQ("", peer.finish());
}

// The peer takes the command and stays silent. Running out of time shows up as a null string,
// which differs from any text a host can send.
TEST(BhDovraConfigExchangeTest, NoReplyInTimeGivesNull) {
    protocoltest::Connection connection = protocoltest::socketPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    peer.expect(command("\"check_want_cameras\""));
    peer.start();
    protocoltest::SocketConfigProtocol config(connection.client.get(), kTimeScale);
    EXPECT_TRUE(sendConfigCommand(checkWantedCamerasCommand(3), config).isNull());
    EXPECT_EQ("", peer.finish());
}

TEST(BhDovraConfigExchangeTest, AFailedSendWaitsForNothing) {
    protocoltest::Connection connection = protocoltest::socketPair();
    // Replacing the peer's descriptor before the send leaves the client without a partner, so the
    // send itself fails and the wait for a reply is never begun.
    connection.peer = protocoltest::Fd();
    protocoltest::SocketConfigProtocol config(connection.client.get(), kTimeScale);
    EXPECT_TRUE(sendConfigCommand(getThresholdsCommand(), config).isNull());
    EXPECT_TRUE(config.waits.empty());
}

// The return value says that all three queries were answered, not that the host supports anything.
// An error reply, whether "unsupported" or "bad_command", sets its flag to false and the next
// query still follows.
TEST(BhDovraConfigExchangeTest, SupportQueriesRunInModeOrder) {
    protocoltest::Connection connection = protocoltest::loopbackPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    peer.expect(command("\"check_realtime_want_cameras\""))
        .send(kUnsupported)
        .expect(command("\"check_acquire_want_cameras\""))
        .send(kOk)
        .expect(command("\"check_config_want_cameras\""))
        .send(framed("[\"error\",\"bad_command\"]"));
    peer.start();
    protocoltest::SocketConfigProtocol config(connection.client.get());
    BtNullable<bool> realtime, acquire, configSupport;
    EXPECT_TRUE(queryAllWantedCameraSupport(realtime, acquire, configSupport, config));
    ASSERT_FALSE(realtime.isNull);
    EXPECT_FALSE(realtime.value);
    ASSERT_FALSE(acquire.isNull);
    EXPECT_TRUE(acquire.value);
    ASSERT_FALSE(configSupport.isNull);
    EXPECT_FALSE(configSupport.value);
    EXPECT_EQ("", peer.finish());
}

TEST(BhDovraConfigExchangeTest, NoAnswerToTheFirstQueryStopsTheQueries) {
    protocoltest::Connection connection = protocoltest::socketPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    // The pause of 0.4 seconds is longer than the scaled wait of 0.2, so the query ends by running
    // out of time and not because the connection closed.
    peer.expect(command("\"check_realtime_want_cameras\"")).pause(0.4).hangUp();
    peer.start();
    protocoltest::SocketConfigProtocol config(connection.client.get(), kTimeScale);
    BtNullable<bool> realtime, acquire, configSupport;
    EXPECT_FALSE(queryAllWantedCameraSupport(realtime, acquire, configSupport, config));
    EXPECT_TRUE(realtime.isNull && acquire.isNull && configSupport.isNull);
    // A single wait shows that the second and third queries were not tried, which spares the
    // caller two more full waits on a silent host.
    EXPECT_EQ(1u, config.waits.size());
    EXPECT_EQ("", peer.finish());
}

// The host's own reason, the second element of its error reply, becomes the message in status. A
// reply that is neither "ok" nor an error also fails but leaves no message, so a caller cannot
// count on finding a reason after a false result.
TEST(BhDovraConfigExchangeTest, WantedCamerasAreSentAndTheirRefusalReported) {
    struct Case {
        const char* label;
        std::string reply;
        bool ok;
        const char* message;
    } cases[] = {
        {"ok", kOk, true, nullptr},
        {"reason", framed("[\"error\",\"Invalid camera 'right'\"]"), false, "Invalid camera 'right'"},
        {"unsupported", kUnsupported, false, "unsupported"},
        {"other reply", framed("\"yes\""), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own connection and peer, so a reply left over from one case cannot
        // answer the next.
        protocoltest::Connection connection = protocoltest::socketPair();
        protocoltest::ScriptedPeer peer(connection.peer.get());
        peer.expect(command("[\"want_cameras\",[\"left\",\"right\"]]")).send(c.reply);
        peer.start();
        protocoltest::SocketConfigProtocol config(connection.client.get());
        BtExceptionHandler status;
        EXPECT_EQ(c.ok, requestWantedCameras(config, twoNames(), status));
        if (c.message == nullptr) {
            EXPECT_FALSE(status.hasMessages());
        } else {
            ASSERT_TRUE(status.top() != nullptr);
            EXPECT_EQ(BtStr(c.message), status.top()->text());
        }
        EXPECT_EQ("", peer.finish());
    }
}

// No peer thread is needed, because the command must be refused while its text is being built,
// before the connection is used.
TEST(BhDovraConfigExchangeTest, AQuotedNameIsRefusedBeforeAnythingIsSent) {
    protocoltest::Connection connection = protocoltest::socketPair();
    protocoltest::SocketConfigProtocol config(connection.client.get(), kTimeScale);
    BtDArray<BtStr> names;
    names.append("a\"b");
    BtExceptionHandler status;
    EXPECT_FALSE(requestWantedCameras(config, names, status));
    ASSERT_TRUE(status.top() != nullptr);
    EXPECT_TRUE(status.top()->isError());
    EXPECT_TRUE(config.waits.empty());
    char byte;
    // With the other end still open and nothing sent, a read that does not block returns -1. A
    // sent byte would give 1 and a closed connection 0, so -1 shows that the connection is open
    // and unused.
    EXPECT_EQ(-1, ::recv(connection.peer.get(), &byte, 1, MSG_DONTWAIT));
}
