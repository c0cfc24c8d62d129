// Tests of the byte commands a host serves on its main connection, fed as bytes.
#include "hostclient/server/BhDovraByteCommandServer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhDovraCircularMasks.h"
#include "tests/support/HostServerFixture.h"

using namespace BhDovraProtocol;
using hostservertest::TestApplication;

namespace {

// A host whose capabilities and willingness to take masks can be changed by a test. It logs the
// mask lists it accepts, so an empty log means that none were taken.
class TestHost : public ByteCommandHostInterface {
public:
    int capabilityFlags() override { return flags; }
    void aspect(double& first, double& second) override {
        first = 1.5;
        second = 0.75;
    }
    // Gives each camera one mask whose x is the camera's own index, so a test can read from the
    // decoded reply which camera each list belongs to.
    BtDArray<BtDArray<BhCircularMask> > circularMasks(const BtDArray<int>& cameras) override {
        BtDArray<BtDArray<BhCircularMask> > lists;
        lists.resize(cameras.size);
        for (int i = 0; i < cameras.size; ++i)
            lists[i].append(BhCircularMask{float(cameras[i]), 2.0f, 3.0f});
        return lists;
    }
    // A refusal fills in the reason and returns before anything is logged. Otherwise each entry
    // holds the camera index and the number of its masks, as in "masks 0 1".
    bool setCircularMasks(const BtDArray<int>& cameras, const BtDArray<BtDArray<BhCircularMask> >& lists,
                          std::string& reason) override {
        if (refuseMasks) {
            reason = "too many";
            return false;
        }
        for (int i = 0; i < cameras.size; ++i)
            log.push_back("masks " + std::to_string(cameras[i]) + " " + std::to_string(lists[i].size));
        return true;
    }

    // Everything is switched on by default; the test of unsupported commands sets this to 0.
    int flags = kAnswersSettings | kSupportsCircularMasks | kSpeaksConfigProtocol;
    bool refuseMasks = false;
    std::vector<std::string> log;
};

/// Records what the commands lead to, one line each.
class TestConnection : public ByteCommandConnectionInterface {
public:
    const BtDArray<int>& cameras() override { return clientCameras; }
    void reply(const std::string& bytes) override { replies += bytes; }
    void selectCamera(int position) override { log.push_back("select " + std::to_string(position)); }
    void configCommand(const std::string& text) override { log.push_back("config " + text); }
    void startStream(ByteCommand command) override { log.push_back(std::string("start ") + byteCommandLetters(command)); }
    void note(const std::string& text) override { log.push_back("note " + text); }
    void fail(const std::string& reason) override { log.push_back("fail " + reason); }

    BtDArray<int> clientCameras;
    std::string replies;
    std::vector<std::string> log;
};

// The client has chosen server cameras 2 and 0 out of three. Position and index differ for both of
// its positions, so code that mixes them up gives visibly wrong answers.
class BhDovraByteCommandServerTest : public ::testing::Test {
protected:
    BhDovraByteCommandServerTest() {
        connection.clientCameras.append(2);
        connection.clientCameras.append(0);
    }
    // Hands over exactly one complete command, from its first letter to the end of its body. The
    // bytes are viewed as unsigned so that values above 0x7F keep their meaning.
    void serve(const std::string& command) {
        const unsigned char* begin = reinterpret_cast<const unsigned char*>(command.data());
        serveByteCommand(begin, begin + command.size(), application, host, connection);
    }

    TestApplication application{{"left", "right", "top"}};
    TestHost host;
    TestConnection connection;
};

// Puts a 32-bit length, highest byte first, between the letters and the body. A body of 18 bytes
// such as ["get_thresholds"] gets 00 00 00 12.
std::string lengthPrefixed(const std::string& letters, const std::string& body) {
    const size_t n = body.size();
    return letters + char(n >> 24) + char((n >> 16) & 0xFF) + char((n >> 8) & 0xFF) + char(n & 0xFF) + body;
}

}  // namespace

TEST_F(BhDovraByteCommandServerTest, CommandsAreToldApartByTheirLetters) {
    struct Case {
        std::string bytes;
        ByteCommand command;
        size_t needed;
    };
    // The last column is the number of bytes to have before the command can go on. "csm" needs 7
    // and "C" needs 5, since four length bytes follow the letters; "t" needs 5 for two 16-bit
    // numbers. "cg" alone gives 0 because the third letter is still to come, while "cgq" is
    // already known to be unknown at 3.
    const Case cases[] = {
        {std::string("c\x00\x01", 3), kSelectCameraByteCommand, 3},
        {"cgc", kCameraCountByteCommand, 3},
        {"cgt", kThresholdsByteCommand, 3},
        {"cga", kAspectByteCommand, 3},
        {"cgs", kLegacySettingsByteCommand, 3},
        {"cgm", kGetCircularMasksByteCommand, 3},
        {"csm", kSetCircularMasksByteCommand, 7},
        {"cgq", kUnknownByteCommand, 3},
        {"t", kSetThresholdByteCommand, 5},
        {"C", kConfigCommandByteCommand, 5},
        {"R", kStartRealtimeByteCommand, 1},
        {"f", kStartLiveFeatByteCommand, 1},
        {"x", kUnknownByteCommand, 1},
        {"cg", kUnknownByteCommand, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // No case expects 99, so a call that leaves the number unset fails the comparison.
        size_t needed = 99;
        EXPECT_EQ(c.command, identifyByteCommand(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                                 c.bytes.size(), needed));
        EXPECT_EQ(c.needed, needed);
    }
}

TEST_F(BhDovraByteCommandServerTest, QueriesAreAnsweredForTheClientsCamerasInItsOrder) {
    serve("cgc");
    // The first number is 2, the cameras this client has chosen, and not the three the application
    // has.
    EXPECT_EQ(std::string("\x00\x02\x00\x07", 4), connection.replies);
    connection.replies.clear();
    serve("cgt");
    // The count 2 is followed by 0x78 = 120 for server camera 2 and 0x64 = 100 for server camera
    // 0, in the client's order.
    EXPECT_EQ(std::string("\x00\x02\x00\x78\x00\x64", 6), connection.replies);
    connection.replies.clear();
    serve("cga");
    // Each aspect value is sent in 16 bits as 256ths: 1.5 * 256 = 384 = 0x0180 and 0.75 * 256 =
    // 192 = 0x00C0.
    EXPECT_EQ(std::string("\x01\x80\x00\xc0", 4), connection.replies);
    connection.replies.clear();
    serve("cgm");
    BtDArray<BtDArray<BhCircularMask> > lists;
    const unsigned char* reply = reinterpret_cast<const unsigned char*>(connection.replies.data());
    // Four bytes come before the mask block. The size must be checked first, because the decoding
    // below starts at reply + 4.
    ASSERT_GT(connection.replies.size(), 4u);
    ASSERT_TRUE(decodeCircularMasks(reply + 4, reply + connection.replies.size(), lists));
    ASSERT_EQ(2, lists.size);
    // The x values 2 and 0 are the camera indices the test host wrote into its masks, so the lists
    // follow the client's order.
    EXPECT_EQ(2.0f, lists[0][0].x);
    EXPECT_EQ(0.0f, lists[1][0].x);
    connection.replies.clear();
    serve("cgs");
    ASSERT_GT(connection.replies.size(), 4u);
    const std::string text = connection.replies.substr(4);
    // Comparing three zero bytes and one length byte works while the settings text is shorter than
    // 256 bytes.
    EXPECT_EQ(std::string("\x00\x00\x00", 3) + char(text.size()), connection.replies.substr(0, 4));
    // Camera 2, "top", is described before camera 0, "left", although the application lists them
    // the other way round.
    EXPECT_LT(text.find("top"), text.find("left"));
    EXPECT_TRUE(connection.log.empty());
}

TEST_F(BhDovraByteCommandServerTest, SelectionsThresholdsConfigCommandsAndStartsGoWhereTheyBelong) {
    serve(std::string("c\x00\x01", 3));
    // The position is a signed 16-bit number, so 0xFFFF arrives as -1. It is passed on to
    // selectCamera without a range check.
    serve("c\xff\xff");
    // A threshold command holds a position and then a value. Position 1 is server camera 0 and
    // 0x2A is 42, which gives "threshold 0 42" in the application's log.
    serve(std::string("t\x00\x01\x00\x2a", 5));
    // Position 2 is one past the client's two cameras. The note counts from 1 and therefore says
    // camera 3 of 2.
    serve(std::string("t\x00\x02\x00\x2a", 5));
    // The position is valid here, but 0x0100 = 256 is refused as a value. Like the bad position,
    // it leads to a note and leaves the connection open.
    serve(std::string("t\x00\x00\x01\x00", 5));
    serve(lengthPrefixed("C", "[\"get_thresholds\"]"));
    serve("R");
    serve("f");
    const std::vector<std::string> expected = {"select 1",
                                               "select -1",
                                               "note threshold for camera 3 of 2",
                                               "note threshold 256 refused",
                                               "config [\"get_thresholds\"]",
                                               "start R",
                                               "start f"};
    EXPECT_EQ(expected, connection.log);
    // One of the three threshold commands reached the application; the two refused ones changed
    // nothing.
    EXPECT_EQ(std::vector<std::string>{"threshold 0 42"}, application.log);
    EXPECT_EQ("", connection.replies);
}

TEST_F(BhDovraByteCommandServerTest, AMaskBlockIsTakenOnlyWhenItDecodesForTheClientsCameras) {
    BtDArray<BtDArray<BhCircularMask> > lists;
    lists.resize(2);
    // Only the second list has a mask. The host must then see "masks 2 0" and "masks 0 1", which
    // proves that the lists are matched to cameras by position.
    lists[1].append(BhCircularMask{1, 2, 3});
    const BtDArray<unsigned char> block = encodeCircularMasks(lists);
    const std::string good(reinterpret_cast<const char*>(block.items), size_t(block.size));
    // The block for two cameras has already been copied, so growing the lists affects only the
    // second block, which is well formed but made for three cameras.
    lists.resize(3);
    const BtDArray<unsigned char> three = encodeCircularMasks(lists);
    serve(lengthPrefixed("csm", good));
    serve(lengthPrefixed("csm", std::string(reinterpret_cast<const char*>(three.items), size_t(three.size))));
    // Without its last byte the block no longer decodes, and the host isn't asked at all.
    serve(lengthPrefixed("csm", good.substr(0, good.size() - 1)));
    host.refuseMasks = true;
    serve(lengthPrefixed("csm", good));
    // The host saw one block out of four attempts. The wrong count, the broken block and the
    // host's own refusal each leave a note instead of a failure, so a bad mask block doesn't cost
    // the client its connection.
    EXPECT_EQ((std::vector<std::string>{"masks 2 0", "masks 0 1"}), host.log);
    EXPECT_EQ((std::vector<std::string>{"note circular masks for 3 cameras instead of 2; ignored",
                                        "note a broken circular-mask block; ignored", "note too many; ignored"}),
              connection.log);
}

TEST_F(BhDovraByteCommandServerTest, WhatTheHostDoesNotServeEndsTheConnection) {
    // With no capability set, commands that are otherwise well known have to fail just like
    // letters that mean nothing.
    host.flags = 0;
    struct Case {
        std::string command;
        const char* failure;
    };
    // The empty "csm" block shows that the capability is checked before the block is decoded, as
    // the failure names the command and not a broken block. A letter that can't be printed is
    // reported by its value, 0x7f.
    const Case cases[] = {
        {"cgs", "fail unknown or unsupported byte command 'cgs'"},
        {"cgm", "fail unknown or unsupported byte command 'cgm'"},
        {lengthPrefixed("csm", ""), "fail unknown or unsupported byte command 'csm'"},
        {"cgq", "fail unknown or unsupported byte command 'cgq'"},
        {lengthPrefixed("C", "\"x\""), "fail client-config command, but the host does not speak the client-config protocol"},
        {"\x7f", "fail unknown command byte 0x7f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The log is emptied for each case, so the comparison also proves that the failure is the
        // one thing the command led to.
        connection.log.clear();
        serve(c.command);
        EXPECT_EQ(std::vector<std::string>{c.failure}, connection.log);
    }
    EXPECT_EQ("", connection.replies);
}
