// Tests of asking a host for its camera settings: the legacy byte request and the client-config request.
#include "hostclient/BhDovraCameraSettingsRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hostclient/BhDovraJSonReceiver.h"
#include "tests/support/ProtocolPeer.h"
#include "tests/support/SocketConfigProtocol.h"

using namespace BhDovraProtocol;
using protocoltest::bytes;
using protocoltest::framed;

namespace {

// A host's bytes as the host set reads them: every read delivers the whole count unless the
// reply runs out first; every write is recorded on its own.
class HostBytes final : public ReadWriteInterface {
public:
    explicit HostBytes(std::string reply) : reply(std::move(reply)) {}
    int read(void* buffer, int n) override {
        // At the end of the reply the count falls below n and then to 0, so a caller sees a short
        // read rather than an error code.
        const int count = std::min(n, static_cast<int>(reply.size() - position));
        std::memcpy(buffer, reply.data() + position, static_cast<size_t>(count));
        position += static_cast<size_t>(count);
        return count;
    }
    int write(const void* data, int n) override {
        // One entry per call keeps the split visible: three one-byte writes give "c", "g", "s" and
        // not a single "cgs".
        writes.push_back(std::string(static_cast<const char*>(data), static_cast<size_t>(n)));
        return n;
    }
    // The bytes left in the reply tell a refusal made on the length alone from one made after the
    // text was read.
    size_t unread() const { return reply.size() - position; }

    std::vector<std::string> writes;

private:
    std::string reply;
    size_t position = 0;
};

// An empty handler gives "(none)", so a case that must fail without a message is compared in the
// same way as one with a message.
std::string topText(const BtExceptionHandler& status) {
    return status.top() != nullptr ? status.top()->text().cStr() : "(none)";
}

// A command to the host carries a 'C' in front of its frame, while the scripted replies are framed
// without one.
std::string command(const std::string& text) { return "C" + framed(text); }

}  // namespace

// The request goes out as three one-byte writes before the reply is read. The builder fills the
// vector it was given, so the result is checked in cameras and not in the builder.
TEST(BhDovraCameraSettingsRequestTest, TheLegacyRequestReadsTheLengthPrefixedText) {
    HostBytes host(framed("[{\"name\":\"a\"},{\"name\":\"b\",\"disabled\":1}]"));
    BtVec<BhCameraSettings> cameras;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    BtExceptionHandler status;
    EXPECT_TRUE(readSettings(builder, host, status));
    EXPECT_EQ((std::vector<std::string>{"c", "g", "s"}), host.writes);
    ASSERT_EQ(2u, cameras.size());
    EXPECT_TRUE(cameras[1].disabled);
    EXPECT_FALSE(status.hasMessages());
}

// The length is four bytes, high byte first. 0x80000001 is negative and is refused without a
// message, while 0x01000001, which is 16777217, is refused with a read error. In both cases 2
// bytes stay unread, so the "[]" behind the length was never touched. A syntax error leaves 0
// unread, because the whole text is taken in before it is parsed. Its position counts from 0
// within the text: in [{"name":}] the stray brace is at 9.
TEST(BhDovraCameraSettingsRequestTest, TheLegacyReplyMustBeBoundedAndArriveWhole) {
    struct Case {
        const char* label;
        // This is a std::string and not a char pointer because the length bytes hold zeros, which
        // would end a C string early.
        std::string reply;
        const char* message;
        size_t unread;
    } cases[] = {
        {"negative length", bytes({0x80, 0, 0, 1}) + "[]", "(none)", 2},
        {"length above the bound", bytes({0x01, 0x00, 0x00, 0x01}) + "[]", "Socket read error", 2},
        {"short text", framed("[{\"name\":\"abc\"}]").substr(0, 10), "Socket read error", 0},
        {"syntax error", framed("[{\"name\":}]"), "Expecting string, but found '}'. at position 9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostBytes host(c.reply);
        BtVec<BhCameraSettings> cameras;
        BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
        BtExceptionHandler status;
        EXPECT_FALSE(readSettings(builder, host, status));
        EXPECT_EQ(c.message, topText(status));
        EXPECT_EQ(c.unread, host.unread());
    }
}

TEST(BhDovraCameraSettingsRequestTest, TheLegacyRequestIgnoresAnEarlierErrorAndWarnsOnTheErrorStream) {
    HostBytes earlier(framed("[{\"name\":\"a\"}]"));
    BtVec<BhCameraSettings> cameras;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    BtExceptionHandler status;
    // The handler already holds an error when the request starts. Success must therefore be judged
    // from this request's own outcome and not from whether status has messages.
    status.addError("earlier");
    EXPECT_TRUE(readSettings(builder, earlier, status));
    ASSERT_EQ(1u, cameras.size());

    HostBytes warned(framed("[{\"colour\":1}]"));
    BtExceptionHandler clean;
    // The capture has to start before the call, since the warning goes straight to the error
    // stream and not into the handler.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(readSettings(builder, warned, clean));
    // The position is that of the member's value: in [{"colour":1}] the colon is at 10 and the 1
    // at 11.
    EXPECT_EQ("Warning reading settings: Unknown camera member 'colour'. at position 11\n",
              testing::internal::GetCapturedStderr());
    // The second reply is appended to the camera of the first, and a camera whose one member is
    // unknown still counts.
    EXPECT_EQ(2u, cameras.size());
}

// The first element decides between result and error, and the second must be an array of cameras.
// Elements after that are ignored, as the trailing 7 shows. An empty array is a success with no
// cameras, but a missing second element is a failure.
TEST(BhDovraCameraSettingsRequestTest, TheResultReplyIsReadFromItsSecondElement) {
    struct Case {
        const char* label;
        const char* reply;
        bool ok;
        // The count is checked after failures too. In the partly bad case the second camera is
        // already in the vector when its "disabled":0.5 is refused, so 2 cameras remain and a
        // caller must not take a filled vector for success.
        size_t cameras;
    } cases[] = {
        {"result", "[\"result\",[{\"name\":\"a\",\"number_settings\":[{\"name\":\"g\",\"value\":1}]}],7]", true, 1},
        {"empty result", "[\"result\",[]]", true, 0},
        {"error", "[\"error\",\"no_wanted_cameras\"]", false, 0},
        {"result alone", "[\"result\"]", false, 0},
        {"result not an array", "[\"result\",5]", false, 0},
        {"partly bad", "[\"result\",[{\"name\":\"a\"},{\"disabled\":0.5}]]", false, 2},
        {"not JSON", "result", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtVec<BhCameraSettings> cameras;
        BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
        EXPECT_EQ(c.ok, parseCameraSettingsResult(c.reply, builder));
        EXPECT_EQ(c.cameras, cameras.size());
    }
}

// With wanted names the whole exchange runs over the client-config connection: three support
// queries, then the names, then the settings. The script fixes this order. An "unsupported" answer
// to the acquire query is a valid answer and does not stop the later steps.
TEST(BhDovraCameraSettingsRequestTest, WantedCamerasAreSentBeforeTheSettingsAreAskedFor) {
    protocoltest::Connection connection = protocoltest::loopbackPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    peer.expect(command("\"check_realtime_want_cameras\""))
        .send(framed("\"ok\""))
        .expect(command("\"check_acquire_want_cameras\""))
        .send(framed("[\"error\",\"unsupported\"]"))
        .expect(command("\"check_config_want_cameras\""))
        .send(framed("\"ok\""))
        .expect(command("[\"want_cameras\",[\"c2\"]]"))
        .send(framed("\"ok\""))
        .expect(command("[\"get_camera_settings\"]"))
        .send(framed("[\"result\",[{\"name\":\"c2\"}]]"));
    peer.start();
    protocoltest::SocketConfigProtocol config(connection.client.get());
    // The legacy connection has nothing to deliver, so the camera found below can only have come
    // from the config reply.
    HostBytes host("");
    BtDArray<BtStr> names;
    names.append("c2");
    BtVec<BhCameraSettings> cameras;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    BtNullable<bool> realtime, acquire, configSupport;
    BtExceptionHandler status;
    EXPECT_TRUE(getHostSettings(host, BtNullable<BtDArray<BtStr> >(names), &config, builder, realtime, acquire,
                                configSupport, status));
    EXPECT_EQ("", peer.finish());
    ASSERT_EQ(1u, cameras.size());
    EXPECT_EQ(BtStr("c2"), cameras[0].name);
    // Null means that no answer was received, so each flag is tested for null before its value is
    // used.
    EXPECT_TRUE(!realtime.isNull && realtime.value);
    EXPECT_TRUE(!acquire.isNull && !acquire.value);
    EXPECT_TRUE(!configSupport.isNull && configSupport.value);
    EXPECT_TRUE(host.writes.empty());
    // One wait for each reply: three queries, the names and the settings.
    EXPECT_EQ(5u, config.waits.size());
}

// The support queries run over the config connection even when no names are wanted. The settings
// themselves are then asked for on the legacy connection.
TEST(BhDovraCameraSettingsRequestTest, WithoutWantedNamesTheLegacyRequestFollowsTheQueries) {
    protocoltest::Connection connection = protocoltest::socketPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    for (const char* mode : {"realtime", "acquire", "config"})
        peer.expect(command(std::string("\"check_") + mode + "_want_cameras\"")).send(framed("\"ok\""));
    peer.start();
    protocoltest::SocketConfigProtocol config(connection.client.get());
    HostBytes host(framed("[{\"name\":\"x\"},{\"name\":}]"));
    BtVec<BhCameraSettings> cameras;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    BtNullable<bool> realtime, acquire, configSupport;
    BtExceptionHandler status;
    // The global handler is shared by the whole process, so it is emptied before the call, to drop
    // messages of earlier tests, and again after the check, to leave none for later ones.
    BtGlobalExceptionHandler.clear();
    EXPECT_FALSE(getHostSettings(host, BtNullable<BtDArray<BtStr> >(), &config, builder, realtime, acquire,
                                 configSupport, status));
    EXPECT_EQ("", peer.finish());
    EXPECT_EQ((std::vector<std::string>{"c", "g", "s"}), host.writes);
    // On this path the syntax error goes to the global handler, and the caller's status stays
    // empty although the call returned false. A direct readSettings call reports the same kind of
    // error in the handler passed to it.
    EXPECT_FALSE(status.hasMessages());
    EXPECT_EQ("Expecting string, but found '}'. at position 22", topText(BtGlobalExceptionHandler));
    BtGlobalExceptionHandler.clear();
    // The first camera was complete, and the second had been started when the brace at position 22
    // ended the parse. The query answers are kept as well.
    EXPECT_EQ(2u, cameras.size());
    EXPECT_FALSE(configSupport.isNull);
}

// A null config pointer is allowed as long as no names are wanted. The queries are then skipped,
// and the three support flags stay null, meaning unknown rather than unsupported.
TEST(BhDovraCameraSettingsRequestTest, WithoutAConfigConnectionOnlyTheLegacyRequestIsPossible) {
    HostBytes legacy(framed("[]"));
    BtVec<BhCameraSettings> cameras;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    BtNullable<bool> realtime, acquire, configSupport;
    BtExceptionHandler status;
    EXPECT_TRUE(getHostSettings(legacy, BtNullable<BtDArray<BtStr> >(), nullptr, builder, realtime, acquire,
                                configSupport, status));
    EXPECT_TRUE(realtime.isNull && acquire.isNull && configSupport.isNull);

    HostBytes unused("");
    BtDArray<BtStr> names;
    names.append("a");
    EXPECT_FALSE(getHostSettings(unused, BtNullable<BtDArray<BtStr> >(names), nullptr, builder, realtime, acquire,
                                 configSupport, status));
    // The refusal comes before anything is written, so the legacy connection is still at the start
    // of an exchange.
    EXPECT_EQ("Wanted cameras need the client-config protocol, which the host does not speak.", topText(status));
    EXPECT_TRUE(unused.writes.empty());
}

// The peer answers the first query and hangs up before the second. The answer already received is
// kept, the unanswered one stays null, and the call fails.
TEST(BhDovraCameraSettingsRequestTest, AFailedQueryEndsTheRequest) {
    protocoltest::Connection connection = protocoltest::socketPair();
    protocoltest::ScriptedPeer peer(connection.peer.get());
    peer.expect(command("\"check_realtime_want_cameras\"")).send(framed("\"ok\"")).hangUp();
    peer.start();
    protocoltest::SocketConfigProtocol config(connection.client.get());
    // The legacy side has a valid reply ready, so the empty list of writes shows that a failed
    // query does not fall back to the legacy request.
    HostBytes host(framed("[]"));
    BtVec<BhCameraSettings> cameras;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras);
    BtNullable<bool> realtime, acquire, configSupport;
    BtExceptionHandler status;
    EXPECT_FALSE(getHostSettings(host, BtNullable<BtDArray<BtStr> >(), &config, builder, realtime, acquire,
                                 configSupport, status));
    EXPECT_EQ("", peer.finish());
    EXPECT_FALSE(realtime.isNull);
    EXPECT_TRUE(acquire.isNull);
    EXPECT_TRUE(host.writes.empty());
}
