// Tests of the simulated host against the camera-server client of this system: the host set talks to it.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhIPHost.h"
#include "toolkit/BtSystemClock.h"
#include "tests/support/SimHostProcess.h"
#include "tests/support/StatusText.h"

using namespace simhosttest;

namespace {

// Runs the simulator as a child process and drives it through BhIPHost, so both ends of the
// protocol are tested against each other. A test passes the process's addresses to setHosts and
// then either calls initialise or fills in the camera count and capability flags by hand.
// Operations report success by their return value and leave their messages in a
// BtExceptionHandler, whose text the tests compare. The last test expects equal results from a
// prompt host and one that sends byte by byte.
const char* const kProgram = SIMHOST_PROGRAM;

}  // namespace

TEST(SimHostClientTest, TheHostSetInitialisesAndReadsSettingsAndMasksOfTwoSimulatedHosts) {
    // The second --port begins a second host, so the options before it shape a host of two cameras
    // and those after it one of three; the final 2 is the number of hosts.
    SimHostProcess process(kProgram, {"--port", "0", "--cameras", "2", "--thresholds", "80,90", "--circle",
                                      "2:100,50,8", "--port", "0", "--cameras", "3", "--setting", "gain=1,0,4"},
                           2);
    BhIPHost hosts;
    hosts.setHosts(hostText(process, 2).c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(hosts.initialise(handler)) << errorsOf(handler);
    EXPECT_EQ(5, hosts.totalCameraCount());
    // Camera numbers here start at 1 and run on through the hosts: 1 and 2 are on the first, 3 to
    // 5 on the second. Camera 5 was given no threshold, so it shows the simulator's default of
    // 100.
    EXPECT_EQ(80, hosts.cameraThreshold(1));
    EXPECT_EQ(90, hosts.cameraThreshold(2));
    EXPECT_EQ(100, hosts.cameraThreshold(5));
    EXPECT_EQ(7, hosts.hosts[1].capabilityFlags);

    // Settings are grouped by host and then by camera, so [1][2] is the third camera of the second
    // host, whose name cam5 continues the numbering after the first host's two cameras.
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > settings = hosts.getCameraSettings(handler);
    ASSERT_FALSE(settings.isNull) << errorsOf(handler);
    ASSERT_EQ(2, settings.value.size);
    ASSERT_EQ(3u, settings.value[1].size());
    EXPECT_EQ(BtStr("cam5"), settings.value[1][2].name);
    ASSERT_EQ(1u, settings.value[1][0].numberSettings.size());
    EXPECT_EQ("gain", settings.value[1][0].numberSettings[0].name);

    // Masks, unlike settings, come as one flat list over both hosts, indexed from 0: the circle
    // given for camera 2 is at index 1, and index 4 is the last camera of the second host.
    BtDArray<BtDArray<BhCircularMask> > masks;
    ASSERT_TRUE(hosts.getCircularMasks(masks, handler)) << errorsOf(handler);
    ASSERT_EQ(5, masks.size);
    ASSERT_EQ(1, masks[1].size);
    EXPECT_EQ(8.0f, masks[1][0].radius);
    // One change falls on each host, so the write has to split the flat list at the right camera:
    // index 4 gains a mask on the second host while index 1 loses its mask on the first.
    masks[4].append(BhCircularMask{1, 2, 3});
    masks[1].setSize(0);
    ASSERT_TRUE(hosts.setCircularMasks(masks));
    BtDArray<BtDArray<BhCircularMask> > again;
    ASSERT_TRUE(hosts.getCircularMasks(again, handler));
    EXPECT_EQ(0, again[1].size);
    ASSERT_EQ(1, again[4].size);
    EXPECT_EQ(3.0f, again[4][0].radius);

    float first = 0;
    float second = 0;
    // The host sends 256 for each aspect number, which reads as 1.0 here.
    EXPECT_TRUE(hosts.getAspect(first, second, &handler, 2));
    EXPECT_EQ(1.0f, first);
    EXPECT_EQ(1.0f, second);
}

TEST(SimHostClientTest, TheCameraFinderAndTheDefaultCamerasWorkAgainstASimulatedHost) {
    SimHostProcess process(kProgram, {"--port", "0", "--cameras", "3", "--search-seconds", "0.2"});
    BhIPHost hosts;
    hosts.setHosts(hostText(process, 1).c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(hosts.initialise(handler)) << errorsOf(handler);

    BhAvailableCameraFinder& finder = hosts.availableCameraFinder();
    BtSystemClock clock;
    // start only begins the search; step has to be called until isRunning turns false. The
    // five-second limit turns a search that does not end into a failed expectation instead of an
    // endless loop.
    finder.start();
    const double end = clock.now().seconds + 5.0;
    while (finder.isRunning() && clock.now().seconds < end)
        finder.step(clock);
    EXPECT_FALSE(finder.isRunning());
    EXPECT_TRUE(finder.errorMessage().isNull()) << finder.errorMessage().cStr();
    const BtDArray<BtStr> found = finder.cameraNames();
    ASSERT_EQ(3, found.size);
    EXPECT_EQ(BtStr("cam3"), found[2]);

    BtDArray<BtStr> chosen;
    chosen.append("cam3");
    chosen.append("cam1");
    ASSERT_TRUE(hosts.changeDefaultCameras(chosen, handler)) << errorsOf(handler);
    // A new host set has no state from the first, so its count of two cameras has to come from
    // defaults that the running simulator kept.
    BhIPHost later;
    later.setHosts(hostText(process, 1).c_str(), 4000);
    ASSERT_TRUE(later.initialise(handler));
    EXPECT_EQ(2, later.totalCameraCount());
}

TEST(SimHostClientTest, WantedCamerasAreSentAndTheirThresholdsAskedFor) {
    SimHostProcess process(kProgram, {"--port", "0", "--cameras", "3", "--thresholds", "10,20,30"});
    BhIPHost hosts;
    hosts.setHosts(hostText(process, 1).c_str(), 4000);
    BtExceptionHandler handler;
    ASSERT_TRUE(hosts.initialise(handler));
    // The outer list has one entry per host, here a single list of names. The names are applied
    // first, then the sockets are connected, and only then are the wanted cameras sent over them.
    BtDArray<BtNullable<BtDArray<BtStr> > > lists;
    BtDArray<BtStr> names;
    names.append("cam3");
    names.append("cam2");
    lists.append(names);
    ASSERT_TRUE(hosts.applyHostCameraLists(lists, handler));
    ASSERT_TRUE(hosts.connectSockets(handler)) << errorsOf(handler);
    ASSERT_TRUE(hosts.setupWantedCameras(handler)) << errorsOf(handler);
    EXPECT_EQ(2, hosts.totalCameraCount());
    // Numbering follows the wanted order, not the host's: cam3 is camera 1 with threshold 30 and
    // cam2 is camera 2 with 20, while cam1 drops out.
    EXPECT_EQ(30, hosts.cameraThreshold(1));
    EXPECT_EQ(20, hosts.cameraThreshold(2));
    hosts.closeSockets();
}

namespace {

// Bytes four seconds apart: each comes well within a receive's wait of ten seconds, yet four of
// them take twelve seconds from the first to the last.
const std::vector<std::string> kTrickled = {"--port", "0", "--cameras", "1", "--trickle", "4000"};

/// hosts holds the one host of process with one camera and the given capabilities, as
/// initialising would leave it (the trickled camera count would take too long to come).
void useOneCameraHost(BhIPHost& hosts, const SimHostProcess& process, int capabilities) {
    hosts.setHosts(hostText(process, 1).c_str(), 4000);
    hosts.hosts[0].numCameras = 1;
    hosts.hosts[0].capabilityFlags = capabilities;
}

}  // namespace

TEST(SimHostClientTest, AnAspectReplyTrickledPastItsWaitFailsTheQuery) {
    SimHostProcess process(kProgram, kTrickled);
    BhIPHost hosts;
    useOneCameraHost(hosts, process, BhIPHost::Host::kAnswersSettings);
    BtExceptionHandler handler;
    float first = 0;
    float second = 0;
    // The four-byte reply needs twelve seconds at this pace against a wait of 10, so the limit has
    // to cover the whole reply. A limit restarted at each byte would let the query succeed.
    EXPECT_FALSE(hosts.getAspect(first, second, &handler, 10));
    EXPECT_EQ("Received nothing for aspect from " + hostText(process, 1) + "\n", errorsOf(handler));
}

TEST(SimHostClientTest, AThresholdsReplyTrickledPastItsWaitFailsTheHost) {
    SimHostProcess process(kProgram, kTrickled);
    BhIPHost hosts;
    useOneCameraHost(hosts, process, BhIPHost::Host::kAnswersSettings);
    // A recognisable old value shows that a failed retrieval leaves the stored thresholds as they
    // were.
    hosts.hosts[0].thresholds.append(9);
    BtExceptionHandler handler;
    // Capturing keeps what is printed to stderr during the call out of the test log; the capture
    // has to be ended before another can begin.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(hosts.retrieveThresholds(handler));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ("Error getting thresholds from host " + hostText(process, 1) + ".\nUnable to init host.\n", errorsOf(handler));
    ASSERT_EQ(1, hosts.hosts[0].thresholds.size);
    EXPECT_EQ(9, hosts.hosts[0].thresholds[0]);
}

TEST(SimHostClientTest, AMasksReplyTrickledPastItsWaitFailsTheRead) {
    SimHostProcess process(kProgram, kTrickled);
    BhIPHost hosts;
    useOneCameraHost(hosts, process, BhIPHost::Host::kSupportsCircularMasks);
    BtExceptionHandler handler;
    BtDArray<BtDArray<BhCircularMask> > masks;
    EXPECT_FALSE(hosts.getCircularMasks(masks, handler));
    ASSERT_TRUE(handler.top() != nullptr);
    EXPECT_EQ("Could not read the circular masks of host " + hostText(process, 1) + ".",
              std::string(handler.top()->text().cStr()));
}

TEST(SimHostClientTest, TheLegacySettingsReplyFailsWhenTheHostTricklesOrStaysSilent) {
    // One host sends too slowly and the other sends nothing in time; both have to end in the same
    // error and a null result, not in partial settings.
    struct Case {
        const char* label;
        std::vector<std::string> options;
    } cases[] = {
        {"trickled", kTrickled},
        {"silent", {"--port", "0", "--cameras", "1", "--slow-replies", "600000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostProcess process(kProgram, c.options);
        BhIPHost hosts;
        useOneCameraHost(hosts, process, BhIPHost::Host::kAnswersSettings);
        BtExceptionHandler handler;
        testing::internal::CaptureStderr();
        EXPECT_TRUE(hosts.getCameraSettings(handler).isNull);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ("Could not get settings from host " + hostText(process, 1) + "\n", errorsOf(handler));
    }
}

namespace {

// What a host-set operation read from one simulated host, as text to compare; "failed: " and the
// errors when it failed.
using HostRead = std::function<std::string(BhIPHost& hosts, const SimHostProcess& process, BtExceptionHandler&)>;

std::string failure(const BtExceptionHandler& handler) { return "failed: " + errorsOf(handler); }

std::string numbers(const BtArray<int>& values) {
    std::string text;
    for (int i = 0; i < values.size; ++i)
        text += (i > 0 ? "," : "") + std::to_string(values[i]);
    return text;
}

// The hosts of process with the counts and capabilities initialising them gives, for the reads that
// come after it.
void useInitialisedHost(BhIPHost& hosts, const SimHostProcess& process) {
    hosts.setHosts(hostText(process, 1).c_str(), 4000);
    // These have to match the options of the test below, which starts its hosts with two cameras
    // and without --flags, for which the simulator reports 7.
    hosts.hosts[0].numCameras = 2;
    hosts.hosts[0].capabilityFlags = 7;
}

}  // namespace

// No expected text is written out: each read runs first against a prompt host, and that result is
// the standard for the trickling one. With the same options otherwise, a difference points to how
// replies are pieced together.
TEST(SimHostClientTest, EveryReplyOfTheHostSetIsReadWholeWhenTheHostSendsItByteByByte) {
    const std::vector<std::string> options = {"--port", "0", "--cameras", "2", "--thresholds", "80,90", "--circle",
                                              "2:100,50,8", "--setting", "gain=1.5,0,4,1", "--search-seconds", "0.2"};
    struct Case {
        const char* label;
        HostRead read;
    } cases[] = {
        {"camera count and thresholds",
         [](BhIPHost& hosts, const SimHostProcess& process, BtExceptionHandler& handler) {
             hosts.setHosts(hostText(process, 1).c_str(), 4000);
             if (!hosts.initialise(handler))
                 return failure(handler);
             return std::to_string(hosts.hosts[0].cameraCount()) + " cameras, flags " +
                    std::to_string(hosts.hosts[0].capabilityFlags) + ", thresholds " +
                    numbers(hosts.hosts[0].thresholds);
         }},
        {"aspect",
         [](BhIPHost& hosts, const SimHostProcess& process, BtExceptionHandler& handler) {
             useInitialisedHost(hosts, process);
             float first = 0;
             float second = 0;
             if (!hosts.getAspect(first, second, &handler, 10))
                 return failure(handler);
             return std::to_string(first) + " " + std::to_string(second);
         }},
        {"circular masks",
         [](BhIPHost& hosts, const SimHostProcess& process, BtExceptionHandler& handler) {
             useInitialisedHost(hosts, process);
             BtDArray<BtDArray<BhCircularMask> > masks;
             if (!hosts.getCircularMasks(masks, handler))
                 return failure(handler);
             std::string text;
             // The circle option 2:100,50,8 comes out as 1:100.000000,50.000000,8.000000, since
             // the index counts cameras from 0.
             for (int c = 0; c < masks.size; ++c) {
                 for (int m = 0; m < masks[c].size; ++m)
                     text += std::to_string(c) + ":" + std::to_string(masks[c][m].x) + "," +
                             std::to_string(masks[c][m].y) + "," + std::to_string(masks[c][m].radius) + " ";
             }
             return text;
         }},
        {"camera settings",
         [](BhIPHost& hosts, const SimHostProcess& process, BtExceptionHandler& handler) {
             useInitialisedHost(hosts, process);
             const BtNullable<BtDArray<BtVec<BhCameraSettings> > > settings = hosts.getCameraSettings(handler);
             if (settings.isNull)
                 return failure(handler);
             std::string text;
             for (const BhCameraSettings& camera : settings.value[0]) {
                 text += std::string(camera.name.cStr()) + " " + std::to_string(camera.imageRegion.xMax) + ":";
                 for (const BhDovraProtocol::NumberSetting& setting : camera.numberSettings)
                     text += " " + setting.name + "=" + std::to_string(setting.value);
                 text += "; ";
             }
             return text;
         }},
        {"live-feature messages and wanted cameras",
         [](BhIPHost& hosts, const SimHostProcess& process, BtExceptionHandler& handler) {
             useInitialisedHost(hosts, process);
             // The helper sets a camera count but no thresholds, so places for the two cameras'
             // thresholds are made here.
             hosts.hosts[0].thresholds.resize(2);
             BtDArray<BtNullable<BtDArray<BtStr> > > lists;
             BtDArray<BtStr> names;
             names.append("cam2");
             lists.append(names);
             if (!hosts.applyHostCameraLists(lists, handler) || !hosts.connectSockets(handler))
                 return failure(handler);
             const bool liveFeat = hosts.checkLiveFeatSupport();
             const bool wanted = hosts.setupWantedCameras(handler);
             // The sockets are closed before the results are looked at, so a failed exchange does
             // not leave them open.
             hosts.closeSockets();
             if (!liveFeat || !wanted)
                 return failure(handler);
             return std::string(hosts.hosts[0].liveFeatMessages ? "messages on, " : "messages off, ") +
                    std::to_string(hosts.totalCameraCount()) + " wanted, threshold " +
                    std::to_string(hosts.cameraThreshold(1));
         }},
        {"available cameras",
         [](BhIPHost& hosts, const SimHostProcess& process, BtExceptionHandler&) {
             useInitialisedHost(hosts, process);
             BhAvailableCameraFinder& finder = hosts.availableCameraFinder();
             BtSystemClock clock;
             finder.start();
             // The limit is far longer than the 0.2-second search because the replies may be
             // arriving byte by byte.
             const double end = clock.now().seconds + 60.0;
             while (finder.isRunning() && clock.now().seconds < end)
                 finder.step(clock);
             // The finder keeps its own error text, so the handler goes unused here; the prefix is
             // the one the loop below looks for.
             if (finder.isRunning() || !finder.errorMessage().isNull())
                 return std::string("failed: ") + (finder.isRunning() ? "still running" : finder.errorMessage().cStr());
             const BtDArray<BtStr> found = finder.cameraNames();
             std::string text;
             for (int i = 0; i < found.size; ++i)
                 text += std::string(found[i].cStr()) + " ";
             return text;
         }},
        // Last: it changes what the host serves.
        {"default cameras",
         [](BhIPHost& hosts, const SimHostProcess& process, BtExceptionHandler& handler) {
             hosts.setHosts(hostText(process, 1).c_str(), 4000);
             BtDArray<BtStr> chosen;
             chosen.append("cam2");
             if (!hosts.changeDefaultCameras(chosen, handler))
                 return failure(handler);
             return std::string("changed");
         }},
    };
    // Every byte of every reply goes out on its own, so each reply is cut at each of its boundaries.
    std::vector<std::string> trickled = options;
    trickled.insert(trickled.end(), {"--trickle", "1"});
    // Both processes serve all the cases, so anything a case changes on a host is still there for
    // the next.
    SimHostProcess plain(kProgram, options);
    SimHostProcess trickling(kProgram, trickled);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each side gets its own host set and handler, so counts, thresholds or errors from one
        // read cannot reach the other.
        BhIPHost whole;
        BtExceptionHandler wholeHandler;
        const std::string expected = c.read(whole, plain, wholeHandler);
        // Two equal failures would pass the comparison, so the prompt host's result is first
        // checked to be a success.
        ASSERT_EQ(std::string::npos, expected.find("failed")) << expected;
        BhIPHost pieces;
        BtExceptionHandler piecesHandler;
        EXPECT_EQ(expected, c.read(pieces, trickling, piecesHandler)) << trickling.errors();
    }
}
