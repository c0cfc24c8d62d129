// Tests of scan ticks that keep up with hosts sending faster than the others, hosts whose frames come late all at once, and a program that was busy or is too slow.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include "hostclient/BhDovraFramePrefix.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/support/HostWaitFakes.h"
#include "toolkit/BtSystemClock.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

constexpr int kFramesPerSecond = 60;
// How far behind the newest frame sent a picture that keeps up may be.
constexpr double kFewFrames = 4;

double monotonicSeconds() {
    BtSystemClock clock;
    const BtWallTime now = clock.now();
    return double(now.seconds) + now.microseconds / 1e6;
}

/// What the host has sent and the client has neither decoded nor dropped: the bytes its record
/// holds and those its socket holds.
int unreadBytes(const BhIPHost::Host& host) {
    int waiting = 0;
    if (::ioctl(host.fd, FIONREAD, &waiting) != 0)
        waiting = 0;
    return host.received.size() + waiting;
}

/// The frame each scan tick shows, and when. The hosts number their frames on the monotonic clock
/// at kFramesPerSecond from a start the test does not know; no frame is shown before it is sent,
/// so the freshest frame shown fixes that start, and each lag counts from it (understated by that
/// tick's own lag, below a frame or two while the picture keeps up).
class ShownFrames {
public:
    ShownFrames(CameraSystemBase& system, BtExceptionHandler& status) : system(&system), status(&status) {}

    /// One tick; false when it left an error.
    bool tick() {
        const BtExceptionHandler::Message* before = status->top();
        system->update(changes, *status);
        if (system->lastTimecode().hour >= 0)
            shown.push_back({monotonicSeconds(), frameNumber(system->lastTimecode())});
        return !status->errorAddedSince(before);
    }
    /// Ticks until the monotonic clock reaches end; false at a tick that left an error.
    bool tickUntil(double end) {
        while (monotonicSeconds() < end) {
            if (!tick())
                return false;
        }
        return true;
    }
    /// How many frames each tick's picture trails the newest frame sent.
    std::vector<double> lags() const {
        double start = -1e300;
        for (const Shown& s : shown)
            start = std::max(start, s.frame - s.seconds * kFramesPerSecond);
        std::vector<double> result;
        for (const Shown& s : shown)
            result.push_back(s.seconds * kFramesPerSecond + start - s.frame);
        return result;
    }
    /// The largest lag of the ticks at or after the monotonic time from; 0 for none.
    double largestLagFrom(double from) const {
        const std::vector<double> all = lags();
        double largest = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i].seconds >= from)
                largest = std::max(largest, all[i]);
        }
        return largest;
    }

    struct Shown {
        double seconds;
        int frame;
    };
    std::vector<Shown> shown;

private:
    CameraSystemBase* system;
    BtExceptionHandler* status;
    RecordingChanges changes;
};

/// The frame number of the newest whole frame the timecode host of stream has sent so far: of
/// what its record holds and its socket holds, looked at without taking it; -1 for none.
int newestFrameSent(const BhDovraRealtimeClient& client) {
    const BhIPHost::Host& host = client.ipHost.hosts[client.timecodeHost.value];
    std::vector<unsigned char> bytes(host.received.begin(), host.received.end());
    int waiting = 0;
    if (::ioctl(host.fd, FIONREAD, &waiting) == 0 && waiting > 0) {
        const size_t held = bytes.size();
        bytes.resize(held + size_t(waiting));
        const ssize_t peeked = ::recv(host.fd, bytes.data() + held, size_t(waiting), MSG_PEEK);
        bytes.resize(held + size_t(peeked > 0 ? peeked : 0));
    }
    const unsigned char* at = bytes.data();
    const unsigned char* end = bytes.data() + bytes.size();
    int newest = -1;
    for (;;) {
        const BhDovraProtocol::Decoded frame =
            BhAbstractDovraRealtimeClient::measureFrame(at, end, host.realtimeMessages, true, host.cameraCount());
        if (frame.outcome != BhDovraProtocol::Decoded::kComplete)
            return newest;
        const unsigned char* timecode = at;
        while (host.realtimeMessages) {
            BhDovraProtocol::PrefixItem item;
            timecode += BhDovraProtocol::decodePrefixItem(timecode, end, item).length;
            if (item.kind == BhDovraProtocol::PrefixItem::kFrameStart)
                break;
        }
        newest = frameNumber(BtTimecode{timecode[1], timecode[2], timecode[3], timecode[4], 0});
        at += frame.length;
    }
}

// Starts scan mode on the hosts of process; false with the reasons on status.
bool startScan(RecordingCameraSystem& system, SimHostProcess& process, int hosts, BtExceptionHandler& status) {
    return system.setScanMode(true, status) && connectAndStart(system, hostText(process, hosts), status);
}

// The options of that many simulated hosts, all alike, of that many cameras each.
std::vector<std::string> alikeHosts(int hosts, int cameras) {
    std::vector<std::string> options;
    for (int h = 0; h < hosts; ++h)
        options.insert(options.end(), {"--port", "0", "--cameras", std::to_string(cameras)});
    return options;
}

// Every host of stream holds at least bytes unread.
bool allBacklogged(const BhIPHost& stream, int bytes) {
    for (int h = 0; h < stream.hosts.size; ++h) {
        if (unreadBytes(stream.hosts[h]) < bytes)
            return false;
    }
    return true;
}

}  // namespace

TEST(CameraSystemBaseCatchUpTest, AFloodingHostAmongOthersIsKeptAtItsNewestFrame) {
    struct Case {
        const char* label;
        std::vector<std::string> options;
        int hosts;
        // The camera (from 1) the flooding host reports offline in its stream; 0 for none.
        int offlineCamera;
    };
    const std::vector<std::string> normal = {"--port", "0", "--cameras", "2"};
    const std::vector<std::string> flooding = {"--port", "0", "--cameras", "2", "--flood", "20"};
    auto join = [](std::vector<std::vector<std::string> > parts) {
        std::vector<std::string> all;
        for (const std::vector<std::string>& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Twenty frames at every frame time, the others one. The host without in-stream messages
    // sends frames without a length: they are measured by their glob counts.
    const Case cases[] = {
        {"the first of two floods", join({flooding, {"--offline", "2"}, normal}), 2, 2},
        {"the second of three floods", join({normal, flooding, {"--offline", "1"}, normal}), 3, 3},
        {"a flooding host without in-stream messages", join({flooding, {"--flags", "3"}, normal}), 2, 0},
    };
    constexpr double kSeconds = 2.0;
    // The bytes of a few of the flooding host's frame times.
    constexpr int kFewBurstsBytes = 16 * 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostProcess process(simhostProgram(), c.options, c.hosts);
        RecordingCameraSystem system;
        BtExceptionHandler status;
        ASSERT_TRUE(startScan(system, process, c.hosts, status)) << errorsOf(status);
        ShownFrames frames(system, status);
        const double start = monotonicSeconds();
        ASSERT_TRUE(frames.tickUntil(start + kSeconds)) << errorsOf(status);

        EXPECT_LE(frames.largestLagFrom(start + kSeconds / 2), kFewFrames);
        const BhIPHost& stream = system.realtimeStream().ipHost;
        for (int h = 0; h < stream.hosts.size; ++h)
            EXPECT_LE(unreadBytes(stream.hosts[h]), kFewBurstsBytes) << "host " << h + 1;
        EXPECT_GT(system.realtimeStream().droppedFrames, 0);
        // The message came in a frame that was dropped, and was taken all the same.
        if (c.offlineCamera > 0) {
            const BhDovraProtocol::OnlineStates& states = system.cameraOnlineStates();
            ASSERT_GE(states.size, c.offlineCamera);
            EXPECT_FALSE(states[c.offlineCamera - 1].isNull);
            EXPECT_FALSE(states[c.offlineCamera - 1].value);
        }
        EXPECT_TRUE(onlyWarnings(status)) << errorsOf(status);
    }
}

TEST(CameraSystemBaseCatchUpTest, AHostFloodingAmongOthersIsNamedOnceForWhatItDoesAndTheOthersStayCurrent) {
    struct Case {
        const char* label;
        const char* flood;
        // A placeholder host stands first in the host text.
        bool placeholder;
        // The sentences either of which may name the flooding host; none when it is not named.
        std::vector<std::string> named;
    };
    const std::string passedOver = " sends more frames than a camera makes: the extra frames are passed over.\n";
    const std::string fallsBehind = " sends frames faster than they can be read: the picture falls behind.\n";
    // The second of three hosts floods; the others send at the frame rate, so at the end of most
    // ticks they have nothing left to read. Twenty frames at every frame time are few enough to go
    // unnamed; a thousand are dropped in a few milliseconds, so the picture stays current; frames
    // back to back with no pause at all are dropped as fast as this machine can, which may or may
    // not keep the picture current.
    const Case cases[] = {
        {"twenty frames at every frame time", "20", false, {}},
        {"a thousand frames at every frame time", "1000", false, {passedOver}},
        {"frames back to back with no pause", "nonstop", false, {passedOver, fallsBehind}},
        {"a thousand frames, after a placeholder host", "1000", true, {passedOver}},
    };
    constexpr double kNamedWithinSeconds = 5.0;
    // How long the others are watched once the flooding host is named.
    constexpr double kWatchSeconds = 1.0;
    // A few frames of one of the other hosts.
    constexpr int kFewFramesBytes = 1024;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostProcess process(simhostProgram(),
                               {"--port", "0", "--cameras", "2", "--port", "0", "--cameras", "2", "--flood", c.flood,
                                "--port", "0", "--cameras", "2"},
                               3);
        RecordingCameraSystem system;
        BtExceptionHandler status;
        ASSERT_TRUE(system.setScanMode(true, status));
        ASSERT_TRUE(connectAndStart(system, (c.placeholder ? "2#spare," : "") + hostText(process, 3), status))
            << errorsOf(status);
        const BhIPHost& stream = system.realtimeStream().ipHost;
        const std::string flooding = hostText(process, 1, 1);
        std::vector<int> others;
        for (int h = 0; h < stream.hosts.size; ++h) {
            if (!stream.hosts[h].disabled && stream.hosts[h].name.cStr() != flooding)
                others.push_back(h);
        }
        ASSERT_EQ(2u, others.size());
        ShownFrames frames(system, status);
        const double start = monotonicSeconds();
        double named = -1;
        int othersUnread = 0;
        while (monotonicSeconds() < (named < 0 ? start + kNamedWithinSeconds : named + kWatchSeconds)) {
            ASSERT_TRUE(frames.tick()) << errorsOf(status);
            if (named < 0 && status.hasMessages())
                named = monotonicSeconds();
            if (monotonicSeconds() > start + kNamedWithinSeconds / 2 || named >= 0) {
                for (const int h : others)
                    othersUnread = std::max(othersUnread, unreadBytes(stream.hosts[h]));
            }
        }
        EXPECT_LE(othersUnread, kFewFramesBytes) << "the other hosts' frames are read as they come";
        EXPECT_GT(system.realtimeStream().droppedFrames, 0);
        if (c.named.empty()) {
            EXPECT_FALSE(status.hasMessages()) << StatusText(status);
            EXPECT_LE(frames.largestLagFrom(start + kNamedWithinSeconds / 2), kFewFrames);
        } else {
            const std::string shown = StatusText(status);
            bool one = false;
            for (const std::string& sentence : c.named)
                one = one || shown == "W:Host " + flooding + sentence;
            EXPECT_TRUE(one) << shown;
        }
        EXPECT_TRUE(system.isConnected());
    }
}

TEST(CameraSystemBaseCatchUpTest, AHostWhoseFramesComeASecondLateAllAtOnceIsBackInStepWithinASecond) {
    // The first host holds its stream back for a second after its 60th frame, then sends it at once.
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "2", "--pause", "60,1000", "--port", "0", "--cameras", "2"}, 2);
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(startScan(system, process, 2, status)) << errorsOf(status);
    ShownFrames frames(system, status);
    constexpr double kPauseFrames = 60;
    // Ticks until the pause has come and gone: the picture stood still for it, then moved on.
    const double end = monotonicSeconds() + kWaitSeconds;
    double resumed = -1;
    while (resumed < 0 && monotonicSeconds() < end) {
        ASSERT_TRUE(frames.tick()) << errorsOf(status);
        const std::vector<double> lags = frames.lags();
        if (lags.size() >= 2 && lags[lags.size() - 2] >= kPauseFrames / 2 && lags.back() < kPauseFrames / 2)
            resumed = frames.shown.back().seconds;
    }
    ASSERT_GE(resumed, 0) << "the picture never stood still for the pause";
    ASSERT_TRUE(frames.tickUntil(resumed + 1.5)) << errorsOf(status);

    EXPECT_LE(frames.largestLagFrom(resumed + 1.0), kFewFrames);
    const BhIPHost& stream = system.realtimeStream().ipHost;
    for (int h = 0; h < stream.hosts.size; ++h)
        EXPECT_LE(unreadBytes(stream.hosts[h]), 4096) << "host " << h + 1;
    EXPECT_TRUE(onlyWarnings(status)) << errorsOf(status);
}

TEST(CameraSystemBaseCatchUpTest, AfterTheProgramWasBusyTheNextTickShowsTheNewestFrameAndLeavesNoBacklog) {
    constexpr int kHosts = 2;
    SimHostProcess process(simhostProgram(), alikeHosts(kHosts, 16), kHosts);
    // A loaded machine: each look at the stream clock takes half a millisecond of a tick's
    // reading time, so a tick decodes a few frames at most.
    hosttest::SteppingClock clock(500);
    RecordingCameraSystem system;
    system.setStreamClock(clock);
    BtExceptionHandler status;
    ASSERT_TRUE(startScan(system, process, kHosts, status)) << errorsOf(status);
    ShownFrames frames(system, status);
    ASSERT_TRUE(frames.tickUntil(monotonicSeconds() + 1.0)) << errorsOf(status);

    // The program is busy for at least a second and a half, until every host's frames pile up:
    // no tick reads the hosts.
    constexpr double kBusySeconds = 1.5;
    constexpr int kBacklogBytes = 32 * 1024;
    const BhIPHost& stream = system.realtimeStream().ipHost;
    const auto backlogged = [&stream] { return allBacklogged(stream, kBacklogBytes); };
    const double busyFrom = monotonicSeconds();
    while (monotonicSeconds() < busyFrom + kBusySeconds ||
           (!backlogged() && monotonicSeconds() < busyFrom + kBusySeconds + kWaitSeconds))
        ::poll(nullptr, 0, 10);
    for (int h = 0; h < stream.hosts.size; ++h)
        ASSERT_GE(unreadBytes(stream.hosts[h]), kBacklogBytes) << "host " << h + 1;

    // The next tick shows the newest frame sent by then, or a newer one.
    const int newest = newestFrameSent(system.realtimeStream());
    ASSERT_GE(newest, 0);
    ASSERT_TRUE(frames.tick()) << errorsOf(status);
    EXPECT_GE(frames.shown.back().frame, newest) << "the first tick after the busy time";
    // The ticks after it stay at the newest frame, and the hosts' sockets hold little.
    const double first = frames.shown.back().seconds;
    ASSERT_TRUE(frames.tickUntil(first + 0.5)) << errorsOf(status);
    EXPECT_LE(frames.largestLagFrom(first + 0.25), kFewFrames);
    constexpr int kUnreadBytes = 256 * 1024;
    for (int h = 0; h < stream.hosts.size; ++h)
        EXPECT_LE(unreadBytes(stream.hosts[h]), kUnreadBytes) << "host " << h + 1;
    EXPECT_TRUE(onlyWarnings(status)) << errorsOf(status);
}

TEST(CameraSystemBaseCatchUpTest, TicksThatComeTooLateForTheStreamAreReportedOnceWithWhatTakesTheTime) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    hosttest::ManualClock clock;
    RecordingCameraSystem system;
    system.setStreamClock(clock);
    BtExceptionHandler status;
    ASSERT_TRUE(startScan(system, process, 1, status)) << errorsOf(status);
    RecordingChanges changes;
    const BhIPHost::Host& host = system.realtimeStream().ipHost.hosts[0];
    // Between ticks the window takes longer than the limit on the stream clock, and more than
    // one frame waits at each tick.
    constexpr int kTicks = 3 * CameraSystemBase::kLateTicks;
    // Two frames of this host are at least this long.
    constexpr int kTwoFramesBytes = 2 * 160;
    std::vector<std::string> shown;
    for (int tick = 0; tick < kTicks; ++tick) {
        const double end = monotonicSeconds() + kWaitSeconds;
        while (unreadBytes(host) < kTwoFramesBytes && monotonicSeconds() < end)
            awaitAnyHost(system.realtimeStream().ipHost, 0.01);
        ASSERT_GE(unreadBytes(host), kTwoFramesBytes) << "tick " << tick;
        clock.advance(0, (CameraSystemBase::kLateTickMilliseconds + 100) * 1000);
        system.update(changes, status);
        if (status.hasMessages())
            shown.push_back(StatusText(status));
        status.clear();
    }
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("W:The picture falls behind the hosts: the window takes 300 ms to show 2 cameras and 0 circles, more "
              "than this display can keep up with.\n",
              shown[0]);
    EXPECT_TRUE(system.isConnected());
}

TEST(CameraSystemBaseCatchUpTest, HostsAfterOneWhoseCatchUpRanOutOfTimeStillDropTheirStaleFrames) {
    constexpr int kHosts = 3;
    SimHostProcess process(simhostProgram(), alikeHosts(kHosts, 2), kHosts);
    // Every look at the stream clock takes a whole reading time: the first host's catch-up runs
    // out of it at once, before the others have had theirs.
    hosttest::SteppingClock clock(CameraSystemBase::kFrameReadMilliseconds * 1000);
    RecordingCameraSystem system;
    system.setStreamClock(clock);
    BtExceptionHandler status;
    ASSERT_TRUE(startScan(system, process, kHosts, status)) << errorsOf(status);
    ShownFrames frames(system, status);
    ASSERT_TRUE(frames.tick()) << errorsOf(status);

    // No tick reads the hosts until each holds many frames.
    constexpr int kBacklogBytes = 4 * 1024;
    const BhIPHost& stream = system.realtimeStream().ipHost;
    const auto backlogged = [&stream] { return allBacklogged(stream, kBacklogBytes); };
    const double end = monotonicSeconds() + kWaitSeconds;
    while (!backlogged() && monotonicSeconds() < end)
        ::poll(nullptr, 0, 10);
    ASSERT_TRUE(backlogged());

    const long outOfTime = system.realtimeStream().hostCatchUpsOutOfTime[0];
    ASSERT_TRUE(frames.tick()) << errorsOf(status);
    ASSERT_GT(system.realtimeStream().hostCatchUpsOutOfTime[0], outOfTime) << "the first host's catch-up had time";
    // A frame of two cameras, and what came while the tick read.
    constexpr int kFewFramesBytes = 1024;
    for (int h = 1; h < kHosts; ++h)
        EXPECT_LE(unreadBytes(stream.hosts[h]), kFewFramesBytes) << "host " << h + 1;
    EXPECT_TRUE(onlyWarnings(status)) << errorsOf(status);
}
