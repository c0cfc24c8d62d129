// Tests of the realtime and live-feature clients of this system against the simulated host.
#include <map>
#include <string>
#include <vector>

#include <poll.h>

#include <gtest/gtest.h>

#include "hostclient/BhDovraLiveFeatClient.h"
#include "hostclient/BhDovraRealtimeClient.h"
#include "hostclient/BhIPHostClientConfig.h"
#include "toolkit/BtSystemClock.h"
#include "tests/support/SimHostProcess.h"
#include "tests/support/StatusText.h"

using namespace simhosttest;

namespace {

// Drives the realtime and live-feature clients against simulated hosts, from connecting through
// streaming to stopping. A test points the client's host set at the running process, initialises
// it or fills in the records by hand, starts the client, and then alternates between waiting for
// input and reading a frame or polling. What arrives inside the streams is collected by two
// handler classes, whose lists the tests compare. Cameras are numbered from 1 across all hosts
// when the client is called, but from 0 within their host when a message comes back.
const char* const kProgram = SIMHOST_PROGRAM;
/// How long a test waits for the hosts to send what it expects.
constexpr double kWaitSeconds = 20.0;

/// Waits until every connected record of hosts has something to read; false after seconds.
bool awaitAllHosts(BhIPHost& hosts, double seconds) {
    BtSystemClock clock;
    const double end = clock.now().seconds + seconds;
    // The system poll returns as soon as one host has input, but a frame needs all of them, so the
    // check is repeated until the last host has caught up or the time is over.
    while (!hosts.allHostsHaveInput()) {
        const double left = end - clock.now().seconds;
        if (left <= 0)
            return false;
        std::vector<pollfd> entries;
        for (int i = 0; i < hosts.hosts.size; ++i) {
            // A record without a connection has a negative descriptor and is left out.
            if (hosts.hosts[i].fd >= 0)
                entries.push_back(pollfd{hosts.hosts[i].fd, POLLIN, 0});
        }
        ::poll(entries.data(), entries.size(), static_cast<int>(left * 1000) + 1);
    }
    return true;
}

/// Waits until some connected record of hosts has something to read; false after seconds.
bool awaitAnyHost(BhIPHost& hosts, double seconds) {
    std::vector<pollfd> entries;
    for (int i = 0; i < hosts.hosts.size; ++i) {
        if (hosts.hosts[i].fd >= 0)
            entries.push_back(pollfd{hosts.hosts[i].fd, POLLIN, 0});
    }
    // A closed or broken connection also counts as something to read, so a caller learns of it
    // from its next read.
    return ::poll(entries.data(), entries.size(), static_cast<int>(seconds * 1000)) > 0;
}

/// A timecode's frames since midnight.
long framesOf(const BtTimecode& timecode, int rate) {
    // At 30 frames a second, 01:00:02 and frame 5 give 3602 * 30 + 5 = 108065.
    return ((timecode.hour * 60L + timecode.minute) * 60L + timecode.second) * rate + timecode.frame;
}

/// Keeps the in-stream messages of the realtime stream.
class RealtimeMessages final : public BhIPHost::RealtimeMessageHandlerInterface {
public:
    void rectangularMasks(int hostIndex, const BhDovraProtocol::RectangularMaskLists& masks) override {
        // Only the host and the number of lists are kept: three lists from the second host become
        // "1:3".
        maskLists.push_back(std::to_string(hostIndex) + ":" + std::to_string(masks.size));
    }
    void onlineStates(int hostIndex, const BhDovraProtocol::OnlineStates& states) override {
        stateLists.push_back(std::to_string(hostIndex) + ":" + std::to_string(states.size));
    }
    void settingChanged(int, int, const BtStr&, double) override {}
    void thresholdChanged(int hostIndex, int camera, int value) override {
        thresholds.push_back(std::to_string(hostIndex) + " " + std::to_string(camera) + " " + std::to_string(value));
    }

    std::vector<std::string> maskLists;
    std::vector<std::string> stateLists;
    std::vector<std::string> thresholds;
};

/// Keeps what the live-feature client reports.
class LiveFeatEvents final : public BhAbstractDovraLiveFeatClient::LiveFeatEventHandlerInterface {
public:
    void rectangularMasks(int, const BhDovraProtocol::RectangularMaskLists& masks) override { maskLists = masks.size; }
    // A host that reports again overwrites its entry, so the size of the map is the number of
    // hosts heard from.
    void onlineStates(int host, const BhDovraProtocol::OnlineStates& states) override { stateLists[host] = states.size; }
    void globCounts(int, const BhDovraProtocol::GlobCounts& counts) override { countLists.push_back(counts); }
    void thresholdChanged(int host, int camera, int value) override {
        thresholds.push_back(std::to_string(host) + " " + std::to_string(camera) + " " + std::to_string(value));
    }
    void settingChanged(int, int, const BtStr&, double) override {}
    void frameComplete(const BtNullable<BtTimecode>& timecode) override {
        ++frames;
        // A frame may complete without a timecode, so the two are counted apart.
        if (!timecode.isNull)
            ++timecodes;
    }
    void unrecognisedMessage(const BtStr& text) override { unrecognised.push_back(text.cStr()); }

    // Stays -1 until a message comes, which differs from a message with no lists.
    int maskLists = -1;
    std::map<int, int> stateLists;
    std::vector<BtDArray<int> > countLists;
    std::vector<std::string> thresholds;
    std::vector<std::string> unrecognised;
    int frames = 0;
    int timecodes = 0;
};

/// Polls client until done() holds; false when it does not within kWaitSeconds or a poll fails.
template <typename Done>
bool pollUntil(BhDovraLiveFeatClient& client, LiveFeatEvents& events, BtExceptionHandler& status, Done done) {
    BtSystemClock clock;
    const double end = clock.now().seconds + kWaitSeconds;
    // The condition is tested before the clock, so one that already holds succeeds without a poll.
    while (!done()) {
        const double left = end - clock.now().seconds;
        if (left <= 0)
            return false;
        // The result is not needed: after a wait in vain the client is polled once more and the
        // next pass finds the time used up.
        awaitAnyHost(client.hosts, left);
        if (!client.poll(events, status, nullptr))
            return false;
    }
    return true;
}

/// hosts holds the one host of process with one camera and every capability, as initialising
/// would leave it, without the seconds a trickled initialisation takes.
void useOneCameraHost(BhIPHost& hosts, const SimHostProcess& process) {
    hosts.setHosts(hostText(process, 1).c_str(), 4000);
    hosts.hosts[0].numCameras = 1;
    hosts.hosts[0].capabilityFlags = 7;
}

// One arrangement of hosts: cameras has an entry for each host, so its length is also the number
// of hosts.
struct ScanCase {
    const char* label;
    int rate;
    std::vector<int> cameras;
};

}  // namespace

TEST(SimHostStreamClientTest, TheRealtimeClientReadsTimedFramesOfPlausibleGlobsFromEverySimulatedHost) {
    constexpr int kMarkers = 6;
    constexpr int kReflections = 2;
    constexpr int kFrames = 40;
    const ScanCase cases[] = {
        {"one host at 60 Hz", 60, {3}},
        {"three hosts at 30 Hz", 30, {2, 1, 3}},
    };
    for (const ScanCase& scan : cases) {
        SCOPED_TRACE(scan.label);
        const int hostCount = static_cast<int>(scan.cameras.size());
        // These six entries come before the first --port and apply to every host.
        std::vector<std::string> options = {"--rate", std::to_string(scan.rate), "--markers", std::to_string(kMarkers),
                                            "--reflections", std::to_string(kReflections)};
        int total = 0;
        for (int i = 0; i < hostCount; ++i) {
            // Each host adds four entries behind the six common ones, so those of the first host
            // end at index 10, which is where its region must be inserted to belong to it.
            options.insert(options.end(), {"--port", "0", "--cameras", std::to_string(scan.cameras[size_t(i)])});
            total += scan.cameras[size_t(i)];
        }
        // The first camera looks through a region of its own; the last one is offline.
        options.insert(options.begin() + 10, {"--region", "1:100,300,50,250"});
        // Appended last, the option belongs to the last host, and camera numbers in it count from
        // 1 within that host: with cameras 2, 1 and 3 it is number 3, the sixth of all.
        options.insert(options.end(), {"--offline", std::to_string(scan.cameras.back())});
        SimHostProcess process(kProgram, options, hostCount);

        BhDovraRealtimeClient client;
        client.requestedRate = scan.rate;
        client.ipHost.setHosts(hostText(process, hostCount).c_str(), 4000);
        BtExceptionHandler status;
        ASSERT_TRUE(client.ipHost.initialise(status)) << errorsOf(status);
        ASSERT_EQ(total, client.ipHost.totalCameraCount());
        BtVec<BhCameraSettings> settings;
        {
            // The settings come grouped by host and are joined in host order, so that an index
            // into them means the same camera as an index into globs.
            const BtNullable<BtDArray<BtVec<BhCameraSettings> > > perHost = client.ipHost.getCameraSettings(status);
            ASSERT_FALSE(perHost.isNull) << errorsOf(status);
            for (int h = 0; h < perHost.value.size; ++h)
                settings.insert(settings.end(), perHost.value[h].begin(), perHost.value[h].end());
        }
        ASSERT_EQ(static_cast<size_t>(total), settings.size());
        EXPECT_EQ(BtGlobImageRegion(100, 300, 50, 250), settings[0].imageRegion);

        // The addresses and camera counts must be known by now, which is why initialise comes
        // first.
        ASSERT_TRUE(client.start(status)) << errorsOf(status) << process.errors();
        ASSERT_FALSE(client.timecodeHost.isNull);
        for (int h = 0; h < hostCount; ++h)
            EXPECT_TRUE(client.ipHost.hosts[h].realtimeMessages);

        BtDArray<BhAbstractDovraRealtimeClient::GlobList> globs;
        // There is one list for each camera of all hosts together, six in the second case.
        globs.resize(total);
        RealtimeMessages messages;
        std::vector<int> seen(size_t(total), 0);
        long previous = -1;
        for (int frame = 0; frame < kFrames; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            // readFrame takes one frame from every host, so it is called only when all of them
            // have begun to send.
            ASSERT_TRUE(awaitAllHosts(client.ipHost, kWaitSeconds)) << process.errors();
            BtNullable<BtTimecode> timecode;
            client.readFrame(globs, timecode, messages, status, false);
            ASSERT_FALSE(status.newestIsError()) << errorsOf(status);
            ASSERT_FALSE(timecode.isNull);
            ASSERT_GE(timecode.value.hour, 0);
            EXPECT_LT(timecode.value.frame, scan.rate);
            EXPECT_LT(timecode.value.second, 60);
            const long now = framesOf(timecode.value, scan.rate);
            // The difference is taken modulo a day so that midnight does no harm: at 60 Hz a day
            // has 5184000 frames, and going from 5183999 to 0 gives a step of 1. The first frame
            // has no predecessor.
            if (previous >= 0) {
                // The host skips the frames it was too late to make, so a frame may be more than one on.
                const long step = (now - previous + 24L * 3600 * scan.rate) % (24L * 3600 * scan.rate);
                // A repeated timecode gives 0 and fails here; one that runs backwards gives nearly
                // a whole day and fails the upper limit of ten seconds.
                ASSERT_GE(step, 1);
                ASSERT_LE(step, 10L * scan.rate);
            }
            previous = now;
            for (int c = 0; c < total; ++c) {
                const BhAbstractDovraRealtimeClient::GlobList& list = globs[c];
                ASSERT_GE(list.count, 0);
                // A camera can see no more than everything in the scene, 6 markers and 2
                // reflections.
                ASSERT_LE(list.count, kMarkers + kReflections) << "camera " << c + 1;
                seen[size_t(c)] += list.count;
                // The region differs between cameras, so for the first one this also shows that
                // its own region shapes the globs and not the default.
                const BtGlobImageRegion& region = settings[size_t(c)].imageRegion;
                for (int g = 0; g < list.count; ++g) {
                    EXPECT_TRUE(list.points[g].x >= region.xMin && list.points[g].x <= region.xMax &&
                                list.points[g].y >= region.yMin && list.points[g].y <= region.yMax)
                        << "camera " << c + 1 << " glob " << list.points[g].x << "," << list.points[g].y;
                }
            }
        }
        EXPECT_EQ(BhAbstractDovraRealtimeClient::kTimedFrames, client.receiptGapFrames);
        // The sum over all frames is checked, so a single glob from the offline camera would show.
        EXPECT_EQ(0, seen.back()) << "the offline camera sent globs";
        for (int c = 0; c + 1 < total; ++c)
            EXPECT_GT(seen[size_t(c)], 0) << "camera " << c + 1 << " saw nothing";
        // The monitors asked for at start are answered with a list for every host.
        EXPECT_EQ(static_cast<size_t>(hostCount), messages.stateLists.size());

        // Stopping must both forget the host that supplied the timecode and close every
        // connection.
        client.stop();
        EXPECT_TRUE(client.timecodeHost.isNull);
        for (int h = 0; h < hostCount; ++h)
            EXPECT_EQ(-1, client.ipHost.hosts[h].fd);
    }
}

TEST(SimHostStreamClientTest, AThresholdChangedByTheRealtimeClientComesBackInTheStreamOfItsHost) {
    // The hosts have two and three cameras, so camera 4 of the five is the second one of the
    // second host.
    SimHostProcess process(kProgram, {"--port", "0", "--cameras", "2", "--port", "0", "--cameras", "3"}, 2);
    BhDovraRealtimeClient client;
    client.ipHost.setHosts(hostText(process, 2).c_str(), 4000);
    BtExceptionHandler status;
    ASSERT_TRUE(client.ipHost.initialise(status)) << errorsOf(status);
    ASSERT_TRUE(client.start(status)) << errorsOf(status);

    client.ipHost.setCameraThreshold(4, 42, &status);
    ASSERT_FALSE(status.newestIsError()) << errorsOf(status);
    // The client's own record changes at once, without waiting for the host to report it.
    EXPECT_EQ(42, client.ipHost.cameraThreshold(4));

    BtDArray<BhAbstractDovraRealtimeClient::GlobList> globs;
    globs.resize(5);
    RealtimeMessages messages;
    BtSystemClock clock;
    const double end = clock.now().seconds + kWaitSeconds;
    // Frames are read on from both hosts until the message turns up. When time runs out the list
    // is still empty and the comparison below fails.
    while (messages.thresholds.empty() && clock.now().seconds < end) {
        ASSERT_TRUE(awaitAllHosts(client.ipHost, kWaitSeconds)) << process.errors();
        BtNullable<BtTimecode> timecode;
        client.readFrame(globs, timecode, messages, status, false);
        ASSERT_FALSE(status.newestIsError()) << errorsOf(status);
    }
    // The second host's second camera, numbered within its host from 0.
    ASSERT_EQ(std::vector<std::string>{"1 1 42"}, messages.thresholds);
    client.stop();

    // A second host set has no record of the change, so the 42 it reads must come from the host
    // itself. The untouched 100 of camera 3 shows that no neighbour was changed.
    BhIPHost later;
    later.setHosts(hostText(process, 2).c_str(), 4000);
    ASSERT_TRUE(later.initialise(status)) << errorsOf(status);
    EXPECT_EQ(42, later.cameraThreshold(4));
    EXPECT_EQ(100, later.cameraThreshold(3));
}

TEST(SimHostStreamClientTest, TheLiveFeatureClientGetsSegmentsThenImagesOfTheSelectedCameraAndThresholdChanges) {
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    // The markers precede the first --port and apply to both hosts, while the image size follows
    // the second and describes the host whose camera is selected.
    SimHostProcess process(kProgram, {"--markers", "8", "--port", "0", "--cameras", "1", "--port", "0", "--cameras",
                                      "2", "--image", std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                           2);
    BhDovraLiveFeatClient client;
    client.hosts.setHosts(hostText(process, 2).c_str(), 4000);
    BtExceptionHandler status;
    ASSERT_TRUE(client.hosts.initialise(status)) << errorsOf(status);
    ASSERT_TRUE(client.start(status)) << errorsOf(status) << process.errors();
    EXPECT_TRUE(client.hosts.hosts[0].liveFeatMessages);
    EXPECT_TRUE(client.hosts.hosts[1].liveFeatMessages);
    // Camera 3 is the second camera of the second host.
    ASSERT_TRUE(client.hosts.selectCamera(3));

    LiveFeatEvents events;
    // Each host announces its cameras' states once its stream starts; the hosts start independently.
    ASSERT_TRUE(pollUntil(client, events, status,
                          [&] { return client.segmentCount > 0 && events.stateLists.size() == 2; }))
        << errorsOf(status) << process.errors();
    EXPECT_GT(events.frames, 0);
    EXPECT_GT(events.timecodes, 0);
    // Segments come without being asked for, but no image may appear before setSendImages(1).
    EXPECT_EQ(nullptr, client.currentImage.get());
    // Every run must lie within one row of the image and hold at least a pixel; the loop over
    // pixels further down relies on these limits.
    for (int i = 0; i < client.segmentCount; ++i) {
        const BhDovraProtocol::Segment& segment = client.segments[i];
        ASSERT_LT(segment.row, kHeight);
        ASSERT_GT(segment.length, 0);
        ASSERT_LE(segment.column + segment.length, kWidth);
    }
    // One entry past the last segment holds an end mark, so the array always has one more than
    // segmentCount.
    EXPECT_EQ(BhAbstractDovraLiveFeatClient::kSegmentEndColumn, client.segments[client.segmentCount].column);
    // The second host reports both its cameras, although only one is selected.
    EXPECT_EQ((std::map<int, int>{{0, 1}, {1, 2}}), events.stateLists);
    ASSERT_TRUE(pollUntil(client, events, status, [&] { return !events.countLists.empty(); })) << errorsOf(status);
    EXPECT_EQ(2, events.countLists.back().size);

    client.setSendImages(1);
    ASSERT_TRUE(pollUntil(client, events, status, [&] { return client.currentImage != nullptr; }))
        << errorsOf(status) << process.errors();
    // These must hold before any pixel is looked up, since the index is computed with the expected
    // width.
    ASSERT_EQ(kWidth, client.imageWidth);
    ASSERT_EQ(kHeight, client.imageHeight);
    // Every segment is a run of the image at least as bright as the camera's threshold.
    const int threshold = client.hosts.cameraThreshold(3);
    // The pixel at row 2, column 5 has index 2 * 320 + 5 = 645. Segments and image must stem from
    // the same frame for this comparison to hold.
    for (int i = 0; i < client.segmentCount; ++i) {
        const BhDovraProtocol::Segment& segment = client.segments[i];
        for (int x = segment.column; x < segment.column + segment.length; ++x)
            ASSERT_GE(client.currentImage[size_t(segment.row) * kWidth + size_t(x)], threshold);
    }
    // Images keep coming while they are acknowledged.
    const int before = events.frames;
    ASSERT_TRUE(pollUntil(client, events, status, [&] { return events.frames >= before + 5; })) << errorsOf(status);
    EXPECT_NE(nullptr, client.currentImage.get());

    client.setSendImages(0);
    // Frames already on their way may still carry an image, so the test waits for the image to
    // vanish instead of expecting it at once.
    ASSERT_TRUE(pollUntil(client, events, status, [&] { return client.currentImage == nullptr; })) << errorsOf(status);
    const int after = events.frames;
    // Five more frames show that no late image takes its place again.
    ASSERT_TRUE(pollUntil(client, events, status, [&] { return events.frames >= after + 5; })) << errorsOf(status);
    EXPECT_EQ(nullptr, client.currentImage.get());
    EXPECT_EQ(nullptr, client.pendingImage.get());

    // Camera 3 is the second of host 1, so the message must read "1 1 57", host and camera both
    // counted from 0.
    client.hosts.setCameraThreshold(3, 57, &status);
    ASSERT_FALSE(status.newestIsError()) << errorsOf(status);
    ASSERT_TRUE(pollUntil(client, events, status, [&] { return !events.thresholds.empty(); }))
        << errorsOf(status) << process.errors();
    EXPECT_EQ(std::vector<std::string>{"1 1 57"}, events.thresholds);
    EXPECT_TRUE(events.unrecognised.empty());

    client.stop();
    EXPECT_EQ(-1, client.hosts.hosts[0].fd);
    EXPECT_EQ(-1, client.hosts.hosts[1].fd);
    // The host complains in this text about an acknowledgement that matches no image, so its
    // absence means that the client acknowledged only what it got.
    EXPECT_EQ(std::string::npos, process.errors().find("Acknowledgement for unsent image")) << process.errors();
}

TEST(SimHostStreamClientTest, APollEndsInBoundedTimeWhateverAHostSends) {
    struct Case {
        const char* label;
        std::vector<std::string> misbehaviour;
        // Null where the innermost message depends on the bytes that happened to come; only the
        // two outer ones are then compared.
        const char* reason;
    } cases[] = {
        {"random bytes for frames", {"--garbage", "2"}, nullptr},
        // A segment list of some twenty segments takes six seconds to come.
        {"a byte every 50 ms", {"--trickle", "50"}, "Socket read error."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> options = {"--port", "0", "--cameras", "1"};
        options.insert(options.end(), c.misbehaviour.begin(), c.misbehaviour.end());
        SimHostProcess process(kProgram, options);
        BhDovraLiveFeatClient client;
        useOneCameraHost(client.hosts, process);
        BtExceptionHandler status;
        ASSERT_TRUE(client.start(status)) << errorsOf(status) << process.errors();
        ASSERT_TRUE(client.hosts.selectCamera(1));
        LiveFeatEvents events;
        // The stream cannot be read whole, so a poll fails well before the test's wait runs out.
        EXPECT_FALSE(pollUntil(client, events, status, [] { return false; }));
        // pollUntil also returns false when its time is over, and that leaves no message; a
        // message proves that a poll really failed.
        ASSERT_TRUE(status.top() != nullptr) << "no poll failed";
        // The messages are chained from the outside in: which host, what was being read, and then
        // the cause.
        const std::string host = "Error reading from host " + std::string(client.hosts.hosts[0].name.cStr()) + ".";
        EXPECT_EQ(host, status.top()->text().cStr());
        ASSERT_TRUE(status.top()->hasNext());
        const BtExceptionHandler::Message* reader = status.top()->next();
        EXPECT_STREQ("Unable to read segments.", reader->text().cStr());
        if (c.reason != nullptr) {
            ASSERT_TRUE(reader->hasNext());
            EXPECT_STREQ(c.reason, reader->next()->text().cStr());
        }
        client.stop();
    }
}

TEST(SimHostStreamClientTest, ATricklingHostFailsTheRealtimeFrameAsASilentOneDoes) {
    // The delay applies to each byte, so every single wait is short while the frame as a whole
    // takes too long.
    SimHostProcess process(kProgram, {"--port", "0", "--cameras", "1", "--trickle", "100"});
    BhDovraRealtimeClient client;
    useOneCameraHost(client.ipHost, process);
    BtExceptionHandler status;
    ASSERT_TRUE(client.start(status)) << errorsOf(status) << process.errors();
    BtDArray<BhAbstractDovraRealtimeClient::GlobList> globs;
    RealtimeMessages messages;
    BtNullable<BtTimecode> timecode;
    // A frame of about sixty bytes takes six seconds to come.
    ASSERT_TRUE(awaitAnyHost(client.ipHost, kWaitSeconds));
    client.readFrame(globs, timecode, messages, status, false);
    ASSERT_TRUE(status.newestIsError()) << "the frame was read whole";
    // errorsOf gives one line per message, the outermost first. The read already breaks off in the
    // prefix, ahead of the timecode and globs.
    EXPECT_EQ("Error reading from host " + std::string(client.ipHost.hosts[0].name.cStr()) + ".\nError reading frame prefix.\n",
              errorsOf(status));
    client.stop();
}

TEST(SimHostStreamClientTest, AReplyMustArriveWholeWithinItsWaitFromItsFirstByte) {
    // The reply to an unknown command is 27 bytes: 1.35 seconds at a byte every 50 ms.
    SimHostProcess process(kProgram, {"--port", "0", "--trickle", "50"});
    struct Case {
        const char* label;
        float seconds;
        bool whole;
    } cases[] = {
        {"a second", 1.0f, false},
        {"ten seconds", 10.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case has a connection of its own, so the rest of a reply that was given up cannot
        // be taken for the start of the next one.
        BhIPHost set;
        set.setHosts(hostText(process, 1).c_str(), 4000);
        BtExceptionHandler status;
        // Connecting alone is enough here; initialising would exchange further replies, each as
        // slow as this one.
        ASSERT_TRUE(set.connectSockets(status)) << errorsOf(status);
        BhIPHost::Impl::NormalClientConfigProtocol protocol;
        ASSERT_TRUE(protocol.sendCommand("[\"no_such_command\"]", set.hosts[0].fd));
        const BtStr reply = protocol.receiveReply(set.hosts[0].fd, c.seconds);
        // A null reply stands for one that was not whole in time; no partial text is handed out.
        EXPECT_EQ(!c.whole, reply.isNull());
        if (c.whole) {
            EXPECT_EQ(BtStr("[\"error\",\"bad_command\"]"), reply);
        }
        set.closeSockets();
    }
}
