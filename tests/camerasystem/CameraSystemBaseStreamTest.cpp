// Tests of how much of the hosts' streams one update tick takes, and of hosts that fall silent.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhStreamReceive.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/support/HostWaitFakes.h"
#include "toolkit/BtSelector.h"
#include "toolkit/BtSystemClock.h"
#include "toolkit/BtSystemSelector.h"

using namespace camerasystemtest;
using simhosttest::SimHostProcess;

namespace {

// A scan-mode camera system on a simulated host that sends many frames back to back every frame
// time, with a stream clock on which each frame read takes the whole reading time of a tick.
class CameraSystemBaseFloodTest : public ::testing::Test {
protected:
    // Starts the host, sending flood frames each time, and the stream; false with the reasons on
    // status.
    bool start(const std::string& flood) {
        process = std::make_unique<SimHostProcess>(
            simhostProgram(), std::vector<std::string>{"--port", "0", "--cameras", "2", "--flood", flood});
        system.setStreamClock(clock);
        return system.setScanMode(true, status) && connectAndStart(system, hostText(*process, 1), status);
    }

    std::unique_ptr<SimHostProcess> process;
    hosttest::SteppingClock clock{CameraSystemBase::kFrameReadMilliseconds * 1000};
    RecordingCameraSystem system;
    BtExceptionHandler status;
    RecordingChanges changes;
};

}  // namespace

TEST_F(CameraSystemBaseFloodTest, ATickReadsUntilItsReadingTimeIsOverAndLeavesTheRestForTheNextTick) {
    ASSERT_TRUE(start("50")) << errorsOf(status);
    const BhIPHost& hosts = system.realtimeStream().ipHost;
    awaitAnyHost(hosts, kWaitSeconds);
    ASSERT_TRUE(hosts.allHostsHaveInput());

    system.update(changes, status);
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    EXPECT_EQ(1, system.realtimeStream().receiptGapFrames);
    EXPECT_EQ(1, system.globFrames);
    EXPECT_TRUE(hosts.allHostsHaveInput()) << "the rest waits for the next tick";

    system.update(changes, status);
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    EXPECT_EQ(2, system.realtimeStream().receiptGapFrames);
    EXPECT_EQ(2, system.globFrames);
}

TEST_F(CameraSystemBaseFloodTest, HostsThatSendMoreThanTheTicksCanReadAreReportedOnceAndTheStreamGoesOn) {
    // Up to a thousand frames every frame time, one read in each tick.
    ASSERT_TRUE(start("1000")) << errorsOf(status);
    BtSystemClock clock;
    const double end = clock.now().seconds + kWaitSeconds;
    while (!status.hasMessages() && clock.now().seconds < end)
        system.update(changes, status);
    EXPECT_EQ("W:Host " + hostText(*process, 1) +
                  " sends frames faster than they can be read: the picture falls behind.\n",
              StatusText(status));

    status.clear();
    for (int tick = 0; tick < 3 * CameraSystemBase::kBehindTicks; ++tick)
        system.update(changes, status);
    EXPECT_FALSE(status.hasMessages()) << errorsOf(status);
    EXPECT_TRUE(system.isConnected());
}

TEST(CameraSystemBaseStreamTest, AHostSilentForTheLimitEndsTheTickWithItsNameAsAFailedReadDoes) {
    struct Case {
        const char* label;
        bool scan;
        int selected;
        bool lost;
        bool connectedAfterwards;
    };
    // A failed read disconnects scan mode; after a failed poll the caller disconnects. In
    // live-feature mode only the host of the selected camera streams.
    const Case cases[] = {
        {"scan mode", true, 1, true, false},
        {"live-feature mode, a camera of the silent host", false, 3, true, true},
        {"live-feature mode, a camera of the streaming host", false, 1, false, true},
    };
    constexpr int kRounds = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Host 2 (cameras 3 and 4) sends two frames on each stream, then nothing.
        SimHostProcess process(simhostProgram(),
                               {"--port", "0", "--cameras", "2", "--port", "0", "--cameras", "2", "--stall", "2"}, 2);
        hosttest::ManualClock clock;
        RecordingCameraSystem system;
        system.setStreamClock(clock);
        BtExceptionHandler status;
        ASSERT_TRUE(system.setScanMode(c.scan, status));
        ASSERT_TRUE(connectAndStart(system, hostText(process, 2), status)) << errorsOf(status);
        system.selectCamera(c.selected);
        const BhIPHost& stream = c.scan ? system.realtimeStream().ipHost : system.liveFeatStream().hosts;
        const bool firstStreams = c.scan || c.selected <= 2;
        RecordingChanges changes;

        // Every round the limit passes on the stream clock. Host 1, when it streams, has sent
        // something new by each tick; host 2 falls silent once its two frames are taken.
        BtSystemClock wall;
        const double end = wall.now().seconds + kWaitSeconds;
        int round = 0;
        for (; round < kRounds || (c.lost && wall.now().seconds < end); ++round) {
            clock.advance(CameraSystemBase::kStreamSilenceSeconds);
            if (firstStreams) {
                ASSERT_TRUE(BhWaitReadableFor(stream.hosts[0].fd, kWaitSeconds));
            }
            system.update(changes, status);
            if (status.hasMessages())
                break;
        }
        const std::string silent = "No data from host " + hostText(process, 1, 1) + " for 5 seconds.";
        EXPECT_EQ(c.lost ? silent + "\n" : "", errorsOf(status)) << "after " << round << " rounds";
        EXPECT_EQ(c.connectedAfterwards, system.isConnected());
    }
}

namespace {

// The system's selector, except that each wait first lets the host's next frame arrive, as it
// does when a host sends a few milliseconds into a tick. Given a clock, each wait also moves it
// on by the given seconds.
class FrameArrivingSelector final : public BtSelector {
public:
    explicit FrameArrivingSelector(int fd, hosttest::ManualClock* clock = nullptr, int seconds = 0)
        : fd(fd), clock(clock), seconds(seconds) {}
    void reset() override { system.reset(); }
    BtPreSelectInterface& preSelect() override { return system.preSelect(); }
    bool wait() override {
        ++waits;
        if (clock != nullptr)
            clock->advance(seconds);
        BhWaitReadableFor(fd, kWaitSeconds);
        return system.wait();
    }
    BtPostSelectInterface& postSelect() override { return system.postSelect(); }

    int waits = 0;

private:
    int fd;
    hosttest::ManualClock* clock;
    int seconds;
    BtSystemSelector system;
};

}  // namespace

TEST(CameraSystemBaseStreamTest, ATickWithoutInputReadsTheFrameThatArrivesWhileItWaits) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    RecordingCameraSystem system;
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    const BhIPHost& hosts = system.realtimeStream().ipHost;
    FrameArrivingSelector selector(hosts.hosts[0].fd);
    system.setStreamSelector(selector);
    RecordingChanges changes;

    // A tick that begins after the host's last frame was read has to wait for the next one; a
    // frame may still slip in before a tick begins, so the rounds go on until a tick has waited.
    BtSystemClock wall;
    const double end = wall.now().seconds + kWaitSeconds;
    while (selector.waits == 0 && wall.now().seconds < end) {
        awaitAnyHost(hosts, kWaitSeconds);
        system.update(changes, status);
        ASSERT_FALSE(status.hasMessages()) << errorsOf(status);
        if (hosts.allHostsHaveInput())
            continue;
        const int frames = system.realtimeStream().receiptGapFrames;
        system.update(changes, status);
        ASSERT_FALSE(status.hasMessages()) << errorsOf(status);
        if (selector.waits > 0) {
            EXPECT_EQ(frames + 1, system.realtimeStream().receiptGapFrames) << "the frame is read in the same tick";
        }
    }
    EXPECT_GT(selector.waits, 0) << "no tick waited for the hosts";
}

TEST(CameraSystemBaseStreamTest, AHostWhoseFramesComeWhileTheTicksWaitIsNotSilent) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    hosttest::ManualClock clock;
    RecordingCameraSystem system;
    system.setStreamClock(clock);
    BtExceptionHandler status;
    ASSERT_TRUE(system.setScanMode(true, status));
    ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status);
    const BhIPHost& hosts = system.realtimeStream().ipHost;
    // Each wait lasts the silence limit on the stream clock, so a frame heard only while it
    // waits at the start of a tick would be too late by the next tick.
    FrameArrivingSelector selector(hosts.hosts[0].fd, &clock, CameraSystemBase::kStreamSilenceSeconds);
    system.setStreamSelector(selector);
    RecordingChanges changes;

    // Ticks one straight after the other find the host's last frame already read, and wait.
    constexpr int kWaits = 5;
    BtSystemClock wall;
    const double end = wall.now().seconds + kWaitSeconds;
    while (selector.waits < kWaits && wall.now().seconds < end) {
        system.update(changes, status);
        ASSERT_FALSE(status.hasMessages()) << errorsOf(status) << "after " << selector.waits << " waits";
    }
    EXPECT_EQ(kWaits, selector.waits);
    EXPECT_TRUE(system.isConnected());
}

TEST(CameraSystemBaseStreamTest, OversizedLiveFeatureFramesKeepTheirFirstSegmentsAndTheTimecodeRuns) {
    constexpr int kWidth = 512;
    constexpr int kHeight = 440;
    constexpr size_t kTimecodes = 5;
    const bool imageChoices[] = {false, true};
    for (const bool images : imageChoices) {
        SCOPED_TRACE(images ? "with images" : "without images");
        // Every frame's list runs to 65534 segments, far more than the client keeps.
        SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--markers", "8", "--oversized",
                                                  "1", "--image", std::to_string(kWidth) + "x" + std::to_string(kHeight)});
        RecordingCameraSystem system;
        BtExceptionHandler status;
        ASSERT_TRUE(system.setScanMode(false, status));
        ASSERT_TRUE(connectAndStart(system, hostText(process, 1), status)) << errorsOf(status) << process.errors();
        system.selectCamera(1);
        system.setDisplayImages(images);
        RecordingChanges changes;
        std::set<int> timecodes;
        ASSERT_TRUE(updateUntil(system, changes, status, [&] {
            if (system.lastTimecode().hour >= 0)
                timecodes.insert(system.lastTimecode().pack());
            return timecodes.size() >= kTimecodes && system.liveSegments > 0 && system.liveImage == images;
        })) << errorsOf(status) << process.errors();
        EXPECT_TRUE(system.isConnected());

        const BhAbstractDovraLiveFeatClient& client = system.liveFeatStream();
        ASSERT_EQ(BhAbstractDovraLiveFeatClient::kMaxSegments, client.segmentCount);
        // The scene's runs lead the list; what is kept after them is the host's empty padding.
        int scene = 0;
        while (scene < client.segmentCount && client.segments[scene].length > 0) {
            ASSERT_LT(client.segments[scene].row, kHeight);
            ASSERT_LE(client.segments[scene].column + client.segments[scene].length, kWidth);
            ++scene;
        }
        EXPECT_GT(scene, 0);
        for (int i = scene; i < client.segmentCount; ++i)
            ASSERT_EQ(0, client.segments[i].length) << "segment " << i;
        EXPECT_EQ(BhAbstractDovraLiveFeatClient::kSegmentEndColumn, client.segments[client.segmentCount].column);
    }
}
