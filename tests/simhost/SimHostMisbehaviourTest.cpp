// Tests of the simulated host's deliberate misbehaviour, and of clients that misbehave towards it.
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <poll.h>

#include <gtest/gtest.h>

#include "tests/support/SimHostProcess.h"

using namespace simhosttest;

namespace {

// Starts the host with one kind of misbehaviour per test and checks, byte by byte, what its
// clients then receive. Most of the checks pair a client that is stalled, slow or greedy with a
// second one that must still be served. The streams are read by raw reads in protocol order, so a
// test that skips or misjudges one field would misread everything behind it. Time limits come from
// the steady clock, in seconds.
const char* const kProgram = SIMHOST_PROGRAM;

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Reads one realtime frame without prefix or timecode: one glob list per camera. False when it
/// does not come whole.
bool readPlainFrame(HostClient& client, int cameras) {
    for (int camera = 0; camera < cameras; ++camera) {
        // A negative count means that the number itself did not arrive. Otherwise ten bytes follow
        // for each glob, so a count of 20 must bring 200 bytes; a count of 0 brings none and is
        // fine.
        const int count = client.u16();
        if (count < 0 || client.receive(size_t(count) * 10).size() != size_t(count) * 10)
            return false;
    }
    return true;
}

}  // namespace

TEST(SimHostMisbehaviourTest, CloseMidFrameSendsHalfAFrameAndCloses) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "2", "--reflections", "20", "--close-mid-frame", "3"});
    HostClient client(host.port());
    client.send("R1");
    EXPECT_TRUE(readPlainFrame(client, 2));
    EXPECT_TRUE(readPlainFrame(client, 2));
    EXPECT_FALSE(readPlainFrame(client, 2));
    EXPECT_TRUE(client.closedByHost());
    EXPECT_TRUE(host.awaitError("closing in the middle of frame 3"));
}

TEST(SimHostMisbehaviourTest, AStalledStreamStaysOpenWhileTheHostServesOthers) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "1", "--stall", "2"});
    HostClient client(host.port());
    client.send("R1");
    EXPECT_TRUE(readPlainFrame(client, 1));
    EXPECT_TRUE(readPlainFrame(client, 1));
    // At 60 frames a second, 0.3 seconds would hold about 18 frames, so silence here means that
    // the stream has stopped and is not merely late.
    EXPECT_EQ("", client.receiveFor(0.3));
    HostClient other(host.port());
    other.send("cgc");
    EXPECT_EQ(u16(1) + u16(7), other.receive(4));
    // The stalled connection answers no commands either, although the same command was just
    // answered on the other one.
    client.send("cgc");
    EXPECT_EQ("", client.receiveFor(0.1));
}

TEST(SimHostMisbehaviourTest, OversizedFramesAnnounceMoreThanAClientTakes) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "3", "--oversized", "1"});
    HostClient realtime(host.port());
    EXPECT_EQ("\"ok\"", realtime.command("\"enable_realtime_messages\""));
    // The start is a dialogue: each answer is read before the next part is sent. The f read last
    // already belongs to the first frame and stands before its length.
    realtime.send("Rt1");
    EXPECT_EQ("t", realtime.receive(1));
    realtime.send("1");
    EXPECT_EQ("r", realtime.receive(1));
    realtime.send("\x67");
    EXPECT_EQ("f", realtime.receive(1));
    // The announced length is that of a consistent frame: 5 bytes of timecode, a count with 2001
    // globs of 10 bytes for the first camera, and two bare counts for the others, 20021 in all.
    EXPECT_EQ(5 + 2 + 2001 * 10 + 2 + 2, realtime.u32());
    // The explicit length of 5 is needed because the text contains zero bytes, at which a plain
    // literal would end.
    EXPECT_EQ(std::string("t\xff\0\0\0", 5), realtime.receive(5));
    EXPECT_EQ(2001, realtime.u16());

    // A live-feature frame stays a whole frame, timecode first; its list runs to 65534 entries,
    // the scene's runs first and empty ones after them.
    HostClient liveFeat(host.port());
    liveFeat.send("f");
    liveFeat.send("c" + u16(0));
    // In this stream 0xFFFF announces a header instead of a segment count, which is why the
    // longest possible list has 0xFFFE entries. The header length of 5 leaves room for the
    // timecode alone.
    EXPECT_EQ(0xFFFF, liveFeat.u16());
    EXPECT_EQ(std::string(1, '\x05'), liveFeat.receive(1));
    EXPECT_EQ('t', liveFeat.receive(5)[0]);
    EXPECT_EQ(0xFFFE, liveFeat.u16());
    const std::string runs = liveFeat.receive(size_t(0xFFFE) * 6);
    // The loop and the comparison below index up to the last entry, so a short read must end the
    // test here.
    ASSERT_EQ(size_t(0xFFFE) * 6, runs.size());
    size_t scene = 0;
    // The last two of an entry's six bytes are its length; the first entry with length zero ends
    // the scene's runs.
    while (scene < 0xFFFE && (runs[scene * 6 + 4] != '\0' || runs[scene * 6 + 5] != '\0'))
        ++scene;
    EXPECT_GT(scene, 0u);
    EXPECT_EQ(std::string((0xFFFE - scene) * 6, '\0'), runs.substr(scene * 6));
}

TEST(SimHostMisbehaviourTest, ANonstopFloodSendsFramesBackToBackWithNoPause) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "1", "--flood", "nonstop"});
    HostClient client(host.port());
    client.send("R1");
    // At 60 frames a second these frames would take 50 seconds.
    constexpr int kFrames = 3000;
    // 3000 frames in 5 seconds are 600 a second, ten times the normal rate, which still leaves a
    // slow machine plenty of room.
    constexpr double kSeconds = 5.0;
    const double start = now();
    int frames = 0;
    while (frames < kFrames && readPlainFrame(client, 1))
        ++frames;
    EXPECT_EQ(kFrames, frames);
    EXPECT_LT(now() - start, kSeconds);
}

TEST(SimHostMisbehaviourTest, GarbageReplacesTheFrames) {
    SimHostProcess host(kProgram, {"--port", "0", "--garbage", "2"});
    HostClient client(host.port());
    client.send("R1");
    // No camera count is given, so the frame before the garbage is read with the four lists of the
    // default.
    EXPECT_TRUE(readPlainFrame(client, 4));
    EXPECT_EQ(64u, client.receive(64).size());
    EXPECT_EQ(64u, client.receive(64).size());
}

TEST(SimHostMisbehaviourTest, SlowRepliesHoldUpNoOtherClient) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "1", "--slow-replies", "1000"});
    HostClient stream(host.port());
    stream.send("R1");
    // The stream must be running before the slow request is sent, or the frames read below would
    // prove nothing.
    EXPECT_TRUE(readPlainFrame(stream, 1));

    HostClient slow(host.port());
    const double asked = now();
    slow.send("cgc");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(readPlainFrame(stream, 1));
    // The frames came while the reply was still held back.
    pollfd reply{slow.fd(), POLLIN, 0};
    // A timeout of 0 only looks and does not wait. Three frames take about 50 milliseconds, far
    // less than the 1000 for which the reply is held back.
    EXPECT_EQ(0, poll(&reply, 1, 0));
    EXPECT_EQ(u16(1) + u16(7), slow.receive(4));
    // The limit is a little below the full second to allow for timer inaccuracy.
    EXPECT_GE(now() - asked, 0.95);
    EXPECT_EQ("\"ok\"", slow.command("[\"want_cameras\",[\"cam1\"]]"));
}

TEST(SimHostMisbehaviourTest, RefusedCommandsAreAnsweredUnsupportedOrEndTheConnection) {
    SimHostProcess host(kProgram, {"--port", "0", "--refuse", "get_thresholds", "--refuse", "cgc"});
    HostClient client(host.port());
    EXPECT_EQ("\"ok\"", client.command("[\"want_cameras\",[\"cam1\"]]"));
    EXPECT_EQ("[\"error\",\"unsupported\"]", client.command("[\"get_thresholds\"]"));
    // A served command between the two refused ones shows that the error answer left the
    // connection usable.
    client.send("cgt");
    EXPECT_EQ(u16(1) + u16(100), client.receive(4));
    client.send("cgc");
    EXPECT_TRUE(client.closedByHost());
    EXPECT_TRUE(host.awaitError("refusing get_thresholds"));
    EXPECT_TRUE(host.awaitError("refusing cgc"));
}

TEST(SimHostMisbehaviourTest, OversizedRepliesAnnounceAnImpossibleLength) {
    SimHostProcess host(kProgram, {"--port", "0", "--oversized-replies"});
    HostClient client(host.port());
    client.send("C" + framed("\"check_realtime_want_cameras\""));
    // The announced length is false: only the four bytes of the real reply are read after it.
    EXPECT_EQ(0x7FFFFFFF, client.u32());
    EXPECT_EQ("\"ok\"", client.receive(4));
}

TEST(SimHostMisbehaviourTest, AClientThatNeverReadsCannotHoldUpTheHost) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "1", "--image", "1024x1024"});
    HostClient greedy(host.port());
    std::string acknowledgements;
    // Every acknowledgement invites another image of 1024 x 1024 bytes, so the 500 of them stand
    // for some 500 MB that the client never reads.
    for (int i = 0; i < 500; ++i)
        acknowledgements += std::string("i\x02", 2);
    greedy.send("fc" + u16(0) + "i\x01" + acknowledgements);
    // A host held up by the greedy client would never answer the others.
    for (int i = 0; i < 10; ++i) {
        HostClient other(host.port());
        other.send("cgc");
        EXPECT_EQ(u16(1) + u16(7), other.receive(4));
        // Further acknowledgements keep the demand for images up while the next client is being
        // served.
        greedy.send(acknowledgements);
    }
}

TEST(SimHostMisbehaviourTest, ClientsBeyondTheLimitAreTurnedAway) {
    SimHostProcess host(kProgram, {"--port", "0", "--cameras", "1"});
    std::vector<std::unique_ptr<HostClient> > clients;
    // Each client's answer is awaited before the next connects, so all 32 hold a slot by the time
    // the extra one comes.
    for (int i = 0; i < 32; ++i) {
        clients.emplace_back(new HostClient(host.port()));
        clients.back()->send("cgc");
        EXPECT_EQ(u16(1) + u16(7), clients.back()->receive(4));
    }
    HostClient extra(host.port());
    extra.send("cgc");
    EXPECT_TRUE(extra.closedByHost());
    EXPECT_TRUE(host.awaitError("turned away: 32 clients already"));
    clients.pop_back();
    std::string answer;
    // The host frees the slot only once it has seen the close, so a new client may be turned away
    // a few times first.
    for (int attempt = 0; attempt < 1000 && answer.empty(); ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        HostClient later(host.port());
        later.send("cgc");
        answer = later.receive(4);
    }
    EXPECT_EQ(u16(1) + u16(7), answer);
}
