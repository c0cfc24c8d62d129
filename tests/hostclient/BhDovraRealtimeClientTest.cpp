// Tests of the realtime client end to end over loopback, against fake hosts that speak the realtime stream.
#include "hostclient/BhDovraRealtimeClient.h"

#include "hostclient/BhDovraTimecode.h"
#include "hostclient/BhStreamReceive.h"
#include "tests/support/StreamHostPeer.h"
#include "toolkit/BtSocketWait.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <memory>
#include <sys/ioctl.h>
#include <sstream>
#include <string>
#include <vector>

using namespace streamtest;

namespace {

typedef BhAbstractDovraRealtimeClient::GlobList GlobList;

// A glob as these tests know it: just the position. The 16-bit value that follows each glob on the
// wire is made up by globListBytes and has no field here, since nothing can be compared against
// it.
struct Glob {
    float x;
    float y;
};

// The steps of 0.5 and 0.25 keep every coordinate exactly representable as a float, so expectGlobs
// can compare with plain equality. With base 1 the list runs (1, -1), (1.5, -1.25), (2, -1.5).
// Lists of different length but equal base share their first globs, so tests that must tell two
// lists apart vary the base too.
std::vector<Glob> someGlobs(int n, float base) {
    std::vector<Glob> globs;
    for (int i = 0; i < n; ++i)
        globs.push_back({base + static_cast<float>(i) * 0.5f, -base - static_cast<float>(i) * 0.25f});
    return globs;
}

// One camera's glob list as a host sends it; the 16-bit value of each glob is carried and skipped.
std::string globListBytes(const std::vector<Glob>& globs) {
    // A list is a 16-bit count followed by ten bytes per glob: two 32-bit floats and the 16-bit
    // value. Three globs thus make 2 + 3 * 10 = 32 bytes, and an empty list is the two count bytes
    // alone. Tests that cut a list short rely on this arithmetic.
    std::string bytes = u16(static_cast<int>(globs.size()));
    for (size_t i = 0; i < globs.size(); ++i)
        bytes += f32(globs[i].x) + f32(globs[i].y) + u16(static_cast<int>(0xBEEF + i));
    return bytes;
}

// Five bytes: the tag 't' and one byte per field. An hour of 255 becomes the byte 0xFF, which the
// client reads as "no timecode".
std::string timecodeBytes(int hours, int minutes, int seconds, int frames) {
    return std::string(1, 't') + static_cast<char>(hours) + static_cast<char>(minutes) + static_cast<char>(seconds) +
           static_cast<char>(frames);
}

// The start bytes a host receives, then its answer: 't' (when it asks for the timecode role) and
// 'r'. Returns the answer to 't' ('-' when not asked); the go-ahead byte must follow.
char answerStart(int fd, const std::string& startBytes, bool askTimecode) {
    // The order here is the protocol's: start bytes, optional role question, ready answer,
    // go-ahead. The last receive also holds the fake host back until the client lets it go on, so
    // frame bytes are not sent before the go-ahead has come.
    EXPECT_EQ(startBytes, receive(fd, 3));
    char role = '-';
    if (askTimecode) {
        sockettest::sendBytes(fd, "t");
        const std::string answer = receive(fd, 1);
        // An empty answer means that nothing came back; '?' keeps that apart from '-', which
        // stands for a question never asked.
        role = answer.empty() ? '?' : answer[0];
    }
    sockettest::sendBytes(fd, "r");
    EXPECT_EQ(std::string(1, '\x67'), receive(fd, 1));
    return role;
}

// Waits until the client closes the connection.
void awaitClose(int fd) {
    // A fake host calls this last to keep its connection open: once the handler returns the stream
    // ends, and the client would see a read error instead of a quiet host. Bytes that still arrive
    // are thrown away.
    while (!receive(fd, 1).empty()) {
    }
}

// One handler call flattened into comparable fields. Camera is -1 for messages that concern the
// whole host, and value holds the list's size for masks and online states rather than its
// contents.
struct ReceivedMessage {
    std::string kind;
    int host;
    int camera;
    double value;
};

// Keeps the calls in the order they arrive, so a test can check both which handler method a
// message was routed to and that nothing else was reported.
class RecordingMessages final : public BhIPHost::RealtimeMessageHandlerInterface {
public:
    void rectangularMasks(int hostIndex, const BhDovraProtocol::RectangularMaskLists& masks) override {
        received.push_back({"masks", hostIndex, -1, static_cast<double>(masks.size)});
    }
    void onlineStates(int hostIndex, const BhDovraProtocol::OnlineStates& states) override {
        received.push_back({"online", hostIndex, -1, static_cast<double>(states.size)});
    }
    void settingChanged(int hostIndex, int camera, const BtStr& name, double value) override {
        received.push_back({std::string("setting ") + name.cStr(), hostIndex, camera, value});
    }
    void thresholdChanged(int hostIndex, int camera, int value) override {
        received.push_back({"threshold", hostIndex, camera, static_cast<double>(value)});
    }

    std::vector<ReceivedMessage> received;
};

// A clock that stands still until told to step, then advances by step microseconds per reading.
class SteppingClock final : public BtClockInterface {
public:
    BtWallTime now() override {
        // The step is added before the reading is returned, so two successive readings differ by
        // exactly one step. That makes a measured gap predictable to the microsecond.
        micros += step;
        return {micros / 1000000, static_cast<int>(micros % 1000000)};
    }

    int64_t micros = 1700000000LL * 1000000;
    // Zero lets a start run without any time appearing to pass; tests set a step only for the
    // phase whose timing they check.
    int64_t step = 0;
};

// The realtime client over its own hosts with a stepping clock and a captured debug stream.
class SteppedRealtimeClient final : public BhAbstractDovraRealtimeClient {
public:
    RealtimeClientIPHostInterface& hostInterface() override { return wrapper; }
    BtClockInterface& clock() override { return steppingClock; }
    std::ostream& debugStream() override { return debug; }

    BhIPHost ipHost;
    // Built on the address of the ipHost above, so the hosts a test sets up or inspects through
    // ipHost are the ones the client works with.
    BhDovraRealtimeClient::IPHostWrapper wrapper{&ipHost};
    SteppingClock steppingClock;
    std::ostringstream debug;
};

// The hosts of the peers, with the given camera counts and capability flags.
void useHosts(BhIPHost& ipHost, const std::vector<std::string>& texts, const std::vector<int>& cameras,
              const std::vector<int>& flags = {}) {
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : ",") + text;
    // The hosts have to exist before the loop below can write to their entries. Counts and flags
    // are then set by hand, in place of whatever a host would have told about itself.
    ipHost.setHosts(BtStr(joined.c_str()), 4000);
    for (size_t i = 0; i < cameras.size(); ++i) {
        ipHost.hosts[static_cast<int>(i)].numCameras = cameras[i];
        // A flags list shorter than the camera list leaves the remaining hosts with no
        // capabilities, so most tests can omit it and get a start without the config exchange.
        ipHost.hosts[static_cast<int>(i)].capabilityFlags = i < flags.size() ? flags[i] : 0;
    }
}

// Lists the texts from the top message downwards. The top one is the most general, such as the
// host that failed, and the reasons follow, so expected lists are written in that order.
std::vector<std::string> messagesOf(const BtExceptionHandler& status) {
    std::vector<std::string> texts;
    for (const BtExceptionHandler::Message* m = status.top(); m != nullptr; m = m->next())
        texts.push_back(m->text().cStr());
    return texts;
}

bool hasError(const BtExceptionHandler& status) { return status.top() != nullptr && status.top()->isError(); }

void expectGlobs(const GlobList& list, const std::vector<Glob>& globs) {
    // The assertion ends only this helper, not the calling test. It is needed before the loop,
    // which would otherwise index points beyond the number of globs received.
    ASSERT_EQ(static_cast<int>(globs.size()), list.count);
    for (size_t i = 0; i < globs.size(); ++i) {
        EXPECT_EQ(globs[i].x, list.points[i].x);
        EXPECT_EQ(globs[i].y, list.points[i].y);
    }
}

// Two hosts with two and three cameras send two frames each. The lists change places between the
// frames, so a list left over from the first frame or stored under the wrong camera shows up as a
// mismatch.
TEST(BhDovraRealtimeClientTest, StartsWithTheHandshakeAndReadsEveryCameraOfEveryHost) {
    struct Case {
        const char* label;
        int rate;
        const char* startBytes;
    };
    const Case cases[] = {{"60 frames per second", 60, "Rt1"}, {"30 frames per second", 30, "Rt0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Glob> a1 = someGlobs(3, 1.0f), a2 = someGlobs(0, 0.0f), b1 = someGlobs(5, 100.0f),
                                b2 = someGlobs(1, -7.5f), b3 = someGlobs(2000, 3.0f);
        char roleA = 0, roleB = 0;
        HostPeer hostA([&](int fd, int) {
            roleA = answerStart(fd, c.startBytes, true);
            sockettest::sendBytes(fd, timecodeBytes(10, 20, 30, 15) + globListBytes(a1) + globListBytes(a2));
            // An hour byte of 255 with the other fields filled: the second frame must come out
            // with hour -1 and those other fields reset to 0, not passed on as 1, 2, 3.
            sockettest::sendBytes(fd, timecodeBytes(255, 1, 2, 3) + globListBytes(a2) + globListBytes(a1));
            awaitClose(fd);
        });
        HostPeer hostB([&](int fd, int) {
            roleB = answerStart(fd, c.startBytes, false);
            // The first frame is cut into pieces and the second goes out whole, so reading must
            // not depend on how the stream splits the lists.
            sendInPieces(fd, globListBytes(b1) + globListBytes(b2) + globListBytes(b3));
            sockettest::sendBytes(fd, globListBytes(b3) + globListBytes(b1) + globListBytes(b2));
            awaitClose(fd);
        });

        BhDovraRealtimeClient client;
        client.requestedRate = c.rate;
        // Cameras are numbered through across the hosts: entries 0 and 1 of globs belong to host
        // A, 2 to 4 to host B.
        useHosts(client.ipHost, {hostA.hostText(), hostB.hostText()}, {2, 3});
        BtExceptionHandler status;
        testing::internal::CaptureStderr();
        const bool started = client.start(status);
        BtDArray<GlobList> globs;
        globs.resize(5);
        BtNullable<BtTimecode> timecode;
        RecordingMessages messages;
        client.readFrame(globs, timecode, messages, status, false);
        const std::string debug = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started) << (status.top() ? status.top()->text().cStr() : "");
        EXPECT_NE(std::string::npos, debug.find("Sent go ahead\n"));
        EXPECT_NE(std::string::npos, debug.find("receipt gap: "));
        ASSERT_FALSE(status.hasMessages()) << status.top()->text().cStr();
        ASSERT_FALSE(client.timecodeHost.isNull);
        EXPECT_EQ(0, client.timecodeHost.value);
        ASSERT_FALSE(timecode.isNull);
        EXPECT_EQ(10, timecode.value.hour);
        EXPECT_EQ(20, timecode.value.minute);
        EXPECT_EQ(30, timecode.value.second);
        EXPECT_EQ(15, timecode.value.frame);
        EXPECT_EQ(0, timecode.value.rate);
        expectGlobs(globs[0], a1);
        expectGlobs(globs[1], a2);
        expectGlobs(globs[2], b1);
        expectGlobs(globs[3], b2);
        expectGlobs(globs[4], b3);

        testing::internal::CaptureStderr();
        client.readFrame(globs, timecode, messages, status, true);
        const std::string counts = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(status.hasMessages());
        // The final argument of readFrame asks for the counts of the frame just read, in camera
        // order: host A sent 0 and 3 globs, host B 2000, 5 and 1. Comparing find with 0 requires
        // the output to begin with them.
        EXPECT_EQ(0, counts.find("0 3 2000 5 1 "));
        EXPECT_EQ('\n', counts.back());
        ASSERT_FALSE(timecode.isNull);
        EXPECT_EQ(-1, timecode.value.hour);
        EXPECT_EQ(0, timecode.value.minute);
        EXPECT_EQ(0, timecode.value.frame);
        expectGlobs(globs[1], a1);
        expectGlobs(globs[2], b3);
        EXPECT_TRUE(messages.received.empty());

        // Stopping has to come before the joins: both fake hosts sit in awaitClose until the
        // client closes their connections. The joins in turn come before the roles are read,
        // because the host threads write them.
        client.stop();
        EXPECT_TRUE(client.timecodeHost.isNull);
        EXPECT_EQ(-1, client.ipHost.hosts[0].fd);
        hostA.join();
        hostB.join();
        EXPECT_EQ('1', roleA);
        EXPECT_EQ('-', roleB);
    }
}

// The role goes to whoever asks first, not to the lowest index. Host B, index 1, asks twice and
// receives "1" then "0"; host A waits for that to be over, asks, and receives "0".
TEST(BhDovraRealtimeClientTest, FirstHostToAskSuppliesTheTimecodeAndEveryOtherAskIsRefused) {
    Signal firstAnswered;
    std::string answersA, answersB;
    HostPeer hostA([&](int fd, int) {
        EXPECT_EQ("Rt1", receive(fd, 3));
        EXPECT_TRUE(firstAnswered.wait());
        sockettest::sendBytes(fd, "t");
        answersA = receive(fd, 1);
        sockettest::sendBytes(fd, "r");
        EXPECT_EQ("\x67", receive(fd, 1));
        awaitClose(fd);
    });
    HostPeer hostB([&](int fd, int) {
        EXPECT_EQ("Rt1", receive(fd, 3));
        sockettest::sendBytes(fd, "t");
        answersB = receive(fd, 1);
        sockettest::sendBytes(fd, "t");
        answersB += receive(fd, 1);
        // Raised only after both answers have come back, so host A's question cannot overtake them
        // and the order of asking is fixed.
        firstAnswered.raise();
        sockettest::sendBytes(fd, "r");
        EXPECT_EQ("\x67", receive(fd, 1));
        sockettest::sendBytes(fd, timecodeBytes(1, 2, 3, 4) + globListBytes(someGlobs(1, 2.0f)));
        awaitClose(fd);
    });
    BhDovraRealtimeClient client;
    // Host A has no cameras and is refused the timecode, so it contributes no bytes to a frame.
    // The single list expected below is host B's.
    useHosts(client.ipHost, {hostA.hostText(), hostB.hostText()}, {0, 1});
    BtExceptionHandler status;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(client.start(status));
    BtDArray<GlobList> globs;
    BtNullable<BtTimecode> timecode;
    RecordingMessages messages;
    // The list array is passed in empty; readFrame itself brings it to the total camera count, 0 +
    // 1 = 1.
    client.readFrame(globs, timecode, messages, status, false);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(status.hasMessages());
    ASSERT_FALSE(client.timecodeHost.isNull);
    EXPECT_EQ(1, client.timecodeHost.value);
    ASSERT_FALSE(timecode.isNull);
    EXPECT_EQ(4, timecode.value.frame);
    ASSERT_EQ(1, globs.size);
    expectGlobs(globs[0], someGlobs(1, 2.0f));
    client.stop();
    hostA.join();
    hostB.join();
    EXPECT_EQ("0", answersA);
    EXPECT_EQ("10", answersB);
}

TEST(BhDovraRealtimeClientTest, PlaceholderHostIsReadyAtOnceAndItsCamerasReportNoGlobs) {
    HostPeer host([&](int fd, int) {
        answerStart(fd, "Rt1", false);
        sockettest::sendBytes(fd, globListBytes(someGlobs(2, 5.0f)));
        awaitClose(fd);
    });
    BhDovraRealtimeClient client;
    // The text "2#spare" describes a host with two cameras and nothing to connect to. The 0
    // written to its numCameras does not take them away: the total is still 2 + 1 = 3, and the
    // real host's camera gets index 2.
    useHosts(client.ipHost, {"2#spare", host.hostText()}, {0, 1});
    BtExceptionHandler status;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(client.start(status));
    ASSERT_EQ(3, client.ipHost.totalCameraCount());
    BtDArray<GlobList> globs;
    globs.resize(3);
    // A leftover count that the frame must reset to 0; without it a readFrame that skipped
    // placeholder cameras would go unnoticed.
    globs[0].count = 7;
    // With no host supplying a timecode, readFrame has to leave the caller's value alone, so all
    // of these fields, including the rate of 25, should survive the call.
    BtNullable<BtTimecode> timecode = BtTimecode{9, 8, 7, 6, 25};
    RecordingMessages messages;
    client.readFrame(globs, timecode, messages, status, false);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(status.hasMessages());
    EXPECT_EQ(0, globs[0].count);
    EXPECT_EQ(0, globs[1].count);
    expectGlobs(globs[2], someGlobs(2, 5.0f));
    EXPECT_TRUE(client.timecodeHost.isNull);
    ASSERT_FALSE(timecode.isNull);
    EXPECT_EQ(9, timecode.value.hour);
    EXPECT_EQ(25, timecode.value.rate);
    client.stop();
    EXPECT_FALSE(client.ipHost.hosts[0].disabled);
}

// Success is judged by the status passed to start, not by what an earlier operation left on the
// global handler. The global is shared by all tests in the process, hence the clearing both before
// and after.
TEST(BhDovraRealtimeClientTest, AnOlderErrorOnTheProcessWideStatusDoesNotStopTheStart) {
    HostPeer host([&](int fd, int) {
        answerStart(fd, "Rt1", false);
        awaitClose(fd);
    });
    BhDovraRealtimeClient client;
    useHosts(client.ipHost, {host.hostText()}, {1});
    BtGlobalExceptionHandler.clear();
    BtGlobalExceptionHandler.addError("Unable to read the masks of an earlier host.");
    BtExceptionHandler status;
    testing::internal::CaptureStderr();
    const bool started = client.start(status);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(started) << written;
    EXPECT_FALSE(status.hasMessages());
    client.stop();
    BtGlobalExceptionHandler.clear();
}

// Both lists of the first frame are consumed completely, so no input may be reported until the
// host sends again. The signal keeps the second frame back until that has been checked.
TEST(BhDovraRealtimeClientTest, AfterAFrameTheHostsShowInputOnlyOnceTheyHaveSentMore) {
    Signal more;
    HostPeer host([&](int fd, int) {
        answerStart(fd, "Rt1", false);
        sockettest::sendBytes(fd, globListBytes(someGlobs(3, 1.0f)) + globListBytes(someGlobs(2, 2.0f)));
        EXPECT_TRUE(more.wait());
        sockettest::sendBytes(fd, globListBytes(someGlobs(1, 3.0f)) + globListBytes(someGlobs(4, 4.0f)));
        awaitClose(fd);
    });
    SteppedRealtimeClient client;
    useHosts(client.ipHost, {host.hostText()}, {2});
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status));
    BtDArray<GlobList> globs;
    BtNullable<BtTimecode> timecode;
    RecordingMessages messages;
    client.readFrame(globs, timecode, messages, status, false);
    EXPECT_FALSE(status.hasMessages());
    expectGlobs(globs[1], someGlobs(2, 2.0f));
    EXPECT_FALSE(client.ipHost.allHostsHaveInput());
    more.raise();
    // Raising the signal only wakes the host thread. Waiting for the socket to become readable
    // keeps the next check from running before the bytes have arrived.
    ASSERT_EQ(1, BtSocketWaitReadableFor(client.ipHost.hosts[0].fd, 5, 0));
    EXPECT_TRUE(client.ipHost.allHostsHaveInput());
    client.readFrame(globs, timecode, messages, status, false);
    EXPECT_FALSE(status.hasMessages());
    expectGlobs(globs[0], someGlobs(1, 3.0f));
    expectGlobs(globs[1], someGlobs(4, 4.0f));
    client.stop();
}

// Covers the whole path of the in-stream messages: the config request that enables them, the
// monitor requests sent after the go-ahead, and a frame whose prefix mixes messages, an unknown
// character and the 'f' item.
TEST(BhDovraRealtimeClientTest, PrefixMessagesReachTheHandlerWithTheirHostAndMonitorsAreAskedFor) {
    std::string monitors;
    HostPeer host([&](int fd, int) {
        // The 31 bytes are the 'C', a four-byte length and the 26 characters of the quoted name.
        // This exchange comes before the start bytes, so answerStart can only follow it.
        EXPECT_EQ("C" + framed("\"enable_realtime_messages\""), receive(fd, 31));
        sockettest::sendBytes(fd, framed("\"ok\""));
        answerStart(fd, "Rt1", true);
        // Two requests, each with 'm' and a four-byte length in front (2 * 5), carrying quoted
        // names of 34 and 37 characters: 81 bytes in all. They follow the go-ahead, so they are
        // read after answerStart.
        monitors = receive(fd, 2 * 5 + 34 + 37);
        std::string frame = "m" + framed("[\"online_states\",[1,0,null]]");
        frame += "x";
        // A changed setting named "_threshold" is expected as thresholdChanged and not
        // settingChanged, with 120.7 cut to the whole number 120.
        frame += "m" + framed("[\"camera\",1,[\"setting_changed\",\"_threshold\",120.7]]");
        frame += "f" + u32(12345);
        frame += timecodeBytes(0, 0, 1, 2) + globListBytes(someGlobs(4, 9.0f)) + globListBytes({});
        sendInPieces(fd, frame);
        awaitClose(fd);
    });
    BhDovraRealtimeClient client;
    useHosts(client.ipHost, {host.hostText()}, {2}, {BhIPHost::Host::kSpeaksConfigProtocol});
    BtExceptionHandler status;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(client.start(status));
    EXPECT_TRUE(client.ipHost.hosts[0].realtimeMessages);
    BtDArray<GlobList> globs;
    globs.resize(2);
    BtNullable<BtTimecode> timecode;
    RecordingMessages messages;
    client.readFrame(globs, timecode, messages, status, false);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(status.hasMessages()) << status.top()->text().cStr();
    EXPECT_NE(std::string::npos, errors.find("Reading frame prefix: unknown character 'x'\n"));
    // Only the two 'm' items reach the handler. The 'x' is reported on the debug stream and
    // skipped, the 'f' item is read past, and neither keeps the timecode and lists behind them
    // from being read correctly.
    ASSERT_EQ(2u, messages.received.size());
    EXPECT_EQ("online", messages.received[0].kind);
    EXPECT_EQ(0, messages.received[0].host);
    // The recorded value is the number of states, so the null entry counts as well: [1,0,null]
    // gives 3.
    EXPECT_EQ(3, messages.received[0].value);
    EXPECT_EQ("threshold", messages.received[1].kind);
    EXPECT_EQ(1, messages.received[1].camera);
    EXPECT_EQ(120, messages.received[1].value);
    expectGlobs(globs[0], someGlobs(4, 9.0f));
    EXPECT_EQ(0, globs[1].count);
    ASSERT_FALSE(timecode.isNull);
    EXPECT_EQ(2, timecode.value.frame);
    client.stop();
    host.join();
    EXPECT_EQ("m" + framed("\"enable_rectangular_masks_monitor\"") + "m" +
                  framed("\"enable_camera_online_states_monitor\""),
              monitors);
}

// 2000 globs is the largest list kept. A longer one fails its frame, but its records must still be
// taken off the stream: 2001 globs occupy 2 + 20010 bytes, and any left behind would be read as
// the next frame's count.
TEST(BhDovraRealtimeClientTest, GlobListsUpToTheLimitAreKeptAndLongerOnesAreReadAwayAndRefused) {
    HostPeer host([&](int fd, int) {
        answerStart(fd, "Rt1", false);
        sockettest::sendBytes(fd, globListBytes(someGlobs(2000, 1.0f)));
        sockettest::sendBytes(fd, globListBytes(someGlobs(2001, 2.0f)));
        // The largest count 16 bits can hold, so this is the longest list a host can announce.
        sockettest::sendBytes(fd, globListBytes(someGlobs(65535, 3.0f)));
        sockettest::sendBytes(fd, globListBytes(someGlobs(1, 4.0f)));
        awaitClose(fd);
    });
    BhDovraRealtimeClient client;
    useHosts(client.ipHost, {host.hostText()}, {1});
    BtExceptionHandler status;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(client.start(status));
    BtDArray<GlobList> globs;
    globs.resize(1);
    BtNullable<BtTimecode> timecode;
    RecordingMessages messages;
    client.readFrame(globs, timecode, messages, status, false);
    EXPECT_FALSE(status.hasMessages());
    expectGlobs(globs[0], someGlobs(2000, 1.0f));

    // The message counts cameras from 1, so the camera at index 0 is named as camera 1.
    const std::string limit = "Glob limit exceeded in camera 1 of host " + host.hostText() + ".";
    const std::string lost = "Error reading from host " + host.hostText() + ".";
    client.readFrame(globs, timecode, messages, status, false);
    EXPECT_EQ((std::vector<std::string>{lost, "Unable to read globlist.", limit, "Got 2001 globs."}), messagesOf(status));
    EXPECT_EQ(2000, globs[0].count);
    // Messages stay on the status until cleared, and the next comparison expects only those of the
    // frame that follows.
    status.clear();
    client.readFrame(globs, timecode, messages, status, false);
    EXPECT_EQ((std::vector<std::string>{lost, "Unable to read globlist.", limit, "Got 65535 globs."}),
              messagesOf(status));
    status.clear();
    client.readFrame(globs, timecode, messages, status, false);
    testing::internal::GetCapturedStderr();
    // The frame after two refused ones reads normally, which proves that both long lists were
    // consumed to their last byte.
    EXPECT_FALSE(status.hasMessages());
    expectGlobs(globs[0], someGlobs(1, 4.0f));
}

// Waits (bounded) until n bytes are queued on fd, unread.
bool awaitQueued(int fd, int n) {
    const double end = sockettest::nowSeconds() + 10.0;
    int queued = 0;
    // A failing ioctl counts as "not there yet" and is tried again until the ten seconds are up;
    // the result then says whether enough bytes arrived.
    while ((ioctl(fd, FIONREAD, &queued) != 0 || queued < n) && sockettest::nowSeconds() < end)
        BtSocketWaitReadableFor(fd, 0, 10000);
    return queued >= n;
}

// One receive may take in more than the frame being read. Those surplus bytes sit in the client's
// buffer where the socket no longer shows them, so the input checks have to count the buffer as
// well as the socket.
TEST(BhDovraRealtimeClientTest, BytesOfTheNextFrameReceivedAheadCountAsInputAndMakeThatFrame) {
    // Prefixed and plain frames of one camera; both frames reach the client in one piece.
    struct Case {
        const char* label;
        bool prefixed;
    } cases[] = {{"plain frames", false}, {"frames with prefixes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string prefix = c.prefixed ? "m" + framed("[\"online_states\",[1]]") + "f" + u32(0) : "";
        const std::string frames = prefix + globListBytes(someGlobs(3, 1.0f)) + prefix + globListBytes(someGlobs(5, 2.0f));
        Signal done;
        HostPeer host([&](int fd, int) {
            answerStart(fd, "Rt1", false);
            sockettest::sendBytes(fd, frames);
            // Keeps the connection open without sending. If the handler returned, the end of the
            // stream would make the socket readable and blur the checks for input.
            done.wait();
        });
        BhDovraRealtimeClient client;
        useHosts(client.ipHost, {host.hostText()}, {1});
        BtExceptionHandler status;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(client.start(status));
        // Set by hand after the start, since this host did not take part in the config exchange.
        // It decides whether the client looks for a prefix before each frame.
        client.ipHost.hosts[0].realtimeMessages = c.prefixed;
        const int fd = client.ipHost.hosts[0].fd;
        // Both frames must be queued before the first read, or the client might receive just the
        // first one and the test would not reach the buffered case. The plain frames come to 32 +
        // 52 = 84 bytes.
        ASSERT_TRUE(awaitQueued(fd, static_cast<int>(frames.size())));
        BtDArray<GlobList> globs;
        globs.resize(1);
        BtNullable<BtTimecode> timecode;
        RecordingMessages messages;
        client.readFrame(globs, timecode, messages, status, false);
        expectGlobs(globs[0], someGlobs(3, 1.0f));
        // The second frame is held by the client, none of it on the socket any more.
        EXPECT_EQ(0, BtSocketIsReadable(fd));
        EXPECT_TRUE(client.ipHost.allHostsHaveInput());
        // Must return on the strength of the buffered bytes alone: the host sends nothing more, so
        // waiting on the socket would not end by itself.
        client.ipHost.waitForInput();
        client.readFrame(globs, timecode, messages, status, false);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(status.hasMessages());
        expectGlobs(globs[0], someGlobs(5, 2.0f));
        EXPECT_FALSE(client.ipHost.allHostsHaveInput());
        EXPECT_EQ(c.prefixed ? 2u : 0u, messages.received.size());
        done.raise();
        client.stop();
        EXPECT_FALSE(client.ipHost.hosts[0].hasInput() && client.ipHost.hosts[0].fd >= 0);
    }
}

// Each case breaks a frame at a different stage: prefix, timecode, glob count or glob records. The
// messages expected must name that stage under the host's text and contain nothing from later
// stages.
TEST(BhDovraRealtimeClientTest, AFailingFrameEndsAtTheFailureWithItsReasonsUnderTheHostsText) {
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<std::string> messages;
        const char* debug;
        bool prefixed;
    };
    // The cuts are counted in bytes. In the second case 20 of a list's 32 bytes remain: the count,
    // one whole record and eight bytes of the next. In the last, a message announces 20 bytes and
    // only five follow. The wrong tag arrives with all its five bytes, so it gives no socket
    // error, just a line on the debug stream.
    const Case cases[] = {
        {"stream ends before a glob count", timecodeBytes(1, 2, 3, 4) + globListBytes(someGlobs(1, 1.0f)),
         {"Unable to read globlist.", "Unable to read number of globs for camera 2."}, "", false},
        {"stream ends inside the glob records", timecodeBytes(1, 2, 3, 4) + globListBytes(someGlobs(3, 1.0f)).substr(0, 20),
         {"Unable to read globlist.", "Socket read error"}, "", false},
        {"stream ends inside the timecode", "t\x01\x02", {"Error reading timecode.", "Socket read error"}, "", false},
        {"timecode without its tag", "x\x01\x02\x03\x04", {"Error reading timecode."},
         "timecode buf[0] was 'x' instead of 't'\n", false},
        {"stream ends inside the frame prefix", "m" + u32(20) + "[\"onl", {"Error reading frame prefix."}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer host([&](int fd, int) {
            answerStart(fd, "Rt1", true);
            sockettest::sendBytes(fd, c.bytes);
        });
        SteppedRealtimeClient client;
        useHosts(client.ipHost, {host.hostText()}, {2});
        BtExceptionHandler status;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(client.start(status));
        client.ipHost.hosts[0].realtimeMessages = c.prefixed;
        BtDArray<GlobList> globs;
        globs.resize(2);
        BtNullable<BtTimecode> timecode;
        RecordingMessages messages;
        // Drops what the start wrote, so the comparison below sees only the output of the failing
        // frame.
        client.debug.str("");
        client.readFrame(globs, timecode, messages, status, false);
        testing::internal::GetCapturedStderr();
        std::vector<std::string> expected = {"Error reading from host " + host.hostText() + "."};
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(expected, messagesOf(status));
        EXPECT_EQ(c.debug, client.debug.str());
        // A frame that fails is not counted among those used to judge whether the hosts run in
        // step.
        EXPECT_EQ(0, client.receiptGapFrames);
        client.stop();
    }
}

TEST(BhDovraRealtimeClientTest, HostSilentInTheMiddleOfAFrameFailsItAfterTheReceiveTimeOut) {
    Signal done;
    HostPeer host([&](int fd, int) {
        answerStart(fd, "Rt1", false);
        // 42 of the list's 102 bytes: the count and exactly four of the ten records. The host then
        // stays connected but silent, so only the receive time-out can end the read.
        sockettest::sendBytes(fd, globListBytes(someGlobs(10, 1.0f)).substr(0, 42));
        done.wait();
    });
    BhDovraRealtimeClient client;
    useHosts(client.ipHost, {host.hostText()}, {1});
    BtExceptionHandler status;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(client.start(status));
    BtDArray<GlobList> globs;
    BtNullable<BtTimecode> timecode;
    RecordingMessages messages;
    const double before = sockettest::nowSeconds();
    client.readFrame(globs, timecode, messages, status, false);
    const double waited = sockettest::nowSeconds() - before;
    testing::internal::GetCapturedStderr();
    done.raise();
    EXPECT_EQ((std::vector<std::string>{"Error reading from host " + host.hostText() + ".", "Unable to read globlist.",
                                        "Socket read error"}),
              messagesOf(status));
    // The lower bound allows for slight differences between clocks, the upper one for a busy
    // machine. Together they show that the read waited for the time-out, and waited only about
    // once.
    EXPECT_GE(waited, kBhStreamReceiveSeconds - 0.1);
    EXPECT_LT(waited, kBhStreamReceiveSeconds + 3.0);
    client.stop();
}

// The other host is ready in both cases, yet it is closed too and no go-ahead is sent: the
// go-ahead depends on every host being ready.
TEST(BhDovraRealtimeClientTest, StartFailsOnAbortOrLostHostAndLeavesEverythingClosed) {
    struct Case {
        const char* label;
        std::string answer;
        std::vector<std::string> messages;
    };
    // In "xa" the 'x' is merely logged and skipped, and the 'a' is what aborts. In "t" the host is
    // granted the timecode role and then leaves, so the failed start also has to take that role
    // back.
    const Case cases[] = {
        {"host gives up", "xa", {"Host %s aborted."}},
        {"host goes away", "t",
         {"Error starting realtime connection on host %s.", "Unable to start realtime connection.",
          "Error reading ready response.", "Socket read error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HostPeer host([&](int fd, int) {
            EXPECT_EQ("Rt1", receive(fd, 3));
            sockettest::sendBytes(fd, c.answer);
            if (c.answer == "t") {
                // Reading the answer before leaving makes sure that the role was really granted by
                // the time the connection ends.
                EXPECT_EQ("1", receive(fd, 1));
            }
        });
        HostPeer other([&](int fd, int) {
            EXPECT_EQ("Rt1", receive(fd, 3));
            sockettest::sendBytes(fd, "r");
            awaitClose(fd);
        });
        SteppedRealtimeClient client;
        useHosts(client.ipHost, {other.hostText(), host.hostText()}, {1, 1});
        BtExceptionHandler status;
        EXPECT_FALSE(client.start(status));
        std::vector<std::string> expected = c.messages;
        const std::string name = host.hostText();
        const size_t at = expected[0].find("%s");
        if (at != std::string::npos)
            expected[0].replace(at, 2, name);
        EXPECT_EQ(expected, messagesOf(status));
        EXPECT_TRUE(client.timecodeHost.isNull);
        EXPECT_EQ(-1, client.ipHost.hosts[0].fd);
        EXPECT_EQ(-1, client.ipHost.hosts[1].fd);
        const std::string debug = client.debug.str();
        if (c.answer == "xa") {
            EXPECT_NE(std::string::npos,
                      debug.find("Unexpected character 'x' received while waiting for ready response.\n"));
        }
        EXPECT_NE(std::string::npos, debug.find("Realtime::startConnection: _initialProtocol failed\n"));
        EXPECT_EQ(std::string::npos, debug.find("Sent go ahead"));
    }
}

TEST(BhDovraRealtimeClientTest, AStartWhoseMonitorRequestsCannotBeSentFails) {
    // The ready answer and the end of the connection arrive together, so the host is gone before
    // the go-ahead goes out: that byte still fits the socket's buffer, the requests after it find
    // the connection reset.
    HostPeer host([&](int fd, int) {
        EXPECT_EQ("C" + framed("\"enable_realtime_messages\""), receive(fd, 31));
        sockettest::sendBytes(fd, framed("\"ok\""));
        EXPECT_EQ("Rt1", receive(fd, 3));
        const int on = 1;
        // With TCP_CORK set, the kernel holds back the single ready byte instead of sending it at
        // once, so that it can leave together with the end of the connection when the handler
        // returns.
        setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof on);
        sockettest::sendBytes(fd, "r");
    });
    SteppedRealtimeClient client;
    useHosts(client.ipHost, {host.hostText()}, {1}, {BhIPHost::Host::kSpeaksConfigProtocol});
    BtExceptionHandler status;
    EXPECT_FALSE(client.start(status));
    EXPECT_EQ((std::vector<std::string>{"Error starting realtime connection on host " + host.hostText() + ".",
                                        "Unable to start realtime connection.", "Socket write error"}),
              messagesOf(status));
    EXPECT_TRUE(client.timecodeHost.isNull);
    EXPECT_EQ(-1, client.ipHost.hosts[0].fd);
    // The go-ahead was logged although the start failed, which shows that the failure came from
    // the monitor requests after it and not from the handshake.
    EXPECT_NE(std::string::npos, client.debug.str().find("Sent go ahead"));
}

TEST(BhDovraRealtimeClientTest, SilentHostEndsTheStartAfterElevenWholeSeconds) {
    HostPeer quiet([&](int fd, int) {
        EXPECT_EQ("Rt1", receive(fd, 3));
        awaitClose(fd);
    });
    HostPeer ready([&](int fd, int) {
        EXPECT_EQ("Rt1", receive(fd, 3));
        sockettest::sendBytes(fd, "r");
        awaitClose(fd);
    });
    SteppedRealtimeClient client;
    // Every reading of the clock moves it on by a full second, so the eleven seconds pass in a few
    // readings and not in real time.
    client.steppingClock.step = 1000000;
    // The last host that has not answered is named; the quiet one is last whatever the other does.
    useHosts(client.ipHost, {ready.hostText(), quiet.hostText()}, {1, 1});
    BtExceptionHandler status;
    EXPECT_FALSE(client.start(status));
    EXPECT_EQ((std::vector<std::string>{"No response from " + quiet.hostText() + "."}), messagesOf(status));
    EXPECT_NE(std::string::npos, client.debug.str().find("No response for 11 seconds.\n"));
    EXPECT_EQ(-1, client.ipHost.hosts[0].fd);
    EXPECT_EQ(-1, client.ipHost.hosts[1].fd);
}

// A refused connection must stop the start before the handshake; the debug stream holds this one
// line and nothing from the protocol.
TEST(BhDovraRealtimeClientTest, UnreachableHostFailsTheStartBeforeAnyByte) {
    SteppedRealtimeClient client;
    useHosts(client.ipHost, {"127.0.0.1:" + std::to_string(sockettest::closedLoopbackPort())}, {1});
    BtExceptionHandler status;
    EXPECT_FALSE(client.start(status));
    EXPECT_TRUE(hasError(status));
    EXPECT_EQ("Couldn't connect sockets\n", client.debug.str());
}

// The gaps between the hosts are gathered over ten frames and judged once, on the tenth. The
// tolerance is 0.6 of a frame, at 60 per second 0.6 / 60 = 0.01 s: a gap of 0.02 s fails, 0.005 s
// passes, and a single host passes even with 0.5 s.
TEST(BhDovraRealtimeClientTest, TenthFrameDecidesWhetherSeveralHostsRunInStep) {
    struct Case {
        const char* label;
        int hosts;
        int64_t gapMicros;
        bool fails;
    };
    const Case cases[] = {
        {"two hosts far apart", 2, 20000, true},
        {"two hosts in step", 2, 5000, false},
        {"one host never fails", 1, 500000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::unique_ptr<HostPeer>> peers;
        std::vector<std::string> texts;
        std::vector<int> cameras;
        for (int h = 0; h < c.hosts; ++h) {
            peers.emplace_back(new HostPeer([&](int fd, int) {
                answerStart(fd, "Rt1", false);
                // Frame number n carries n globs, so the eleventh has 10. The count checked at the
                // end therefore shows that no frame was skipped or read twice.
                for (int frame = 0; frame < 11; ++frame)
                    sockettest::sendBytes(fd, globListBytes(someGlobs(frame, 1.0f)));
                awaitClose(fd);
            }));
            texts.push_back(peers.back()->hostText());
            cameras.push_back(1);
        }
        SteppedRealtimeClient client;
        useHosts(client.ipHost, texts, cameras);
        BtExceptionHandler status;
        ASSERT_TRUE(client.start(status));
        // Set after the start, so the handshake runs with the clock at rest and only the frame
        // readings are spaced by the gap.
        client.steppingClock.step = c.gapMicros;
        BtDArray<GlobList> globs;
        BtNullable<BtTimecode> timecode;
        RecordingMessages messages;
        // Nine frames pass without a message even where the hosts are far apart, as no verdict is
        // given before the tenth.
        for (int frame = 0; frame < 9; ++frame)
            client.readFrame(globs, timecode, messages, status, false);
        EXPECT_FALSE(status.hasMessages());
        client.debug.str("");
        client.readFrame(globs, timecode, messages, status, false);
        std::ostringstream expected;
        // The average is expected after a trip through float, matching the digits a float average
        // prints. All gaps are equal, so the average is the gap itself.
        expected << "receipt gap: " << static_cast<double>(c.gapMicros) / 1e6 << "\n"
                 << "receipt_gap_avg=" << static_cast<double>(static_cast<float>(c.gapMicros / 1e6)) << "\n"
                 << "receipt_gap_tolerance=" << static_cast<double>(0.6f / 60) << "\n";
        EXPECT_EQ(expected.str(), client.debug.str());
        if (c.fails)
            EXPECT_EQ((std::vector<std::string>{"Error synchronizing hosts " + texts[0] + ", " + texts[1] + ".",
                                                "Cameras failed to synchronize."}),
                      messagesOf(status));
        else
            EXPECT_FALSE(status.hasMessages());
        // The eleventh frame must add neither messages nor debug output, and the frame counter
        // stays at 10: the check is not repeated, even after it has failed.
        status.clear();
        client.debug.str("");
        client.readFrame(globs, timecode, messages, status, false);
        EXPECT_FALSE(status.hasMessages());
        EXPECT_EQ("", client.debug.str());
        EXPECT_EQ(10, globs[0].count);
        EXPECT_EQ(10, client.receiptGapFrames);
        client.stop();
    }
}

// Decodes the five bytes without a connection. Hex 17 3b 3b 1d gives 23:59:59 frame 29; an hour
// byte of ff gives hour -1 with the rest zeroed; a tag other than 't' gives null and a debug line.
TEST(BhDovraRealtimeClientTest, TimecodeBytesDecodeWithNoTimecodeAsHourMinusOne) {
    struct Case {
        const char* label;
        std::string bytes;
        bool null;
        BtTimecode expected;
        const char* debug;
    };
    const Case cases[] = {
        {"timecode", "t\x17\x3b\x3b\x1d", false, {23, 59, 59, 29, 0}, ""},
        {"no timecode", "t\xff\x05\x06\x07", false, {-1, 0, 0, 0, 0}, ""},
        {"wrong tag", "T\x01\x02\x03\x04", true, {0, 0, 0, 0, 0}, "timecode buf[0] was 'T' instead of 't'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::ostringstream debug;
        // The parser gets a bare pointer without a length, so each case has to supply all five
        // bytes, even the one with the wrong tag.
        const BtNullable<BtTimecode> parsed =
            BhDovraProtocol::parseTimecode(reinterpret_cast<const unsigned char*>(c.bytes.data()), debug);
        EXPECT_EQ(c.debug, debug.str());
        ASSERT_EQ(c.null, parsed.isNull);
        if (c.null)
            continue;
        EXPECT_EQ(c.expected.hour, parsed.value.hour);
        EXPECT_EQ(c.expected.minute, parsed.value.minute);
        EXPECT_EQ(c.expected.second, parsed.value.second);
        EXPECT_EQ(c.expected.frame, parsed.value.frame);
        EXPECT_EQ(0, parsed.value.rate);
    }
}

} // namespace
