// Tests of the main window's controller: start-up, connecting, the update cycle and what it shows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/ControllerTestSupport.h"
#include "tests/support/SocketTestSupport.h"

using namespace controllertest;
using camerasystemtest::hostText;
using camerasystemtest::simhostProgram;
using simhosttest::SimHostProcess;

namespace {

BtDArray<BtStr> strings(const std::vector<std::string>& texts) {
    BtDArray<BtStr> list;
    for (const std::string& text : texts)
        list.append(text.c_str());
    return list;
}

// Every colour change of the toggles differs from the toggle's colour before it.
void expectOnlyChangedColours(const std::vector<std::string>& changes, size_t toggles) {
    std::vector<std::string> last(toggles, "0");
    for (const std::string& change : changes) {
        const size_t index = std::stoul(change.substr(0, change.find(':')));
        ASSERT_LT(index, toggles) << change;
        const std::string kind = change.substr(change.find(':') + 1);
        EXPECT_NE(last[index], kind) << "toggle " << index << " was given its colour again";
        last[index] = kind;
    }
}

// "hh:mm:ss:ff", two digits each.
bool isTimecodeText(const std::string& text) {
    if (text.size() != 11)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i % 3 == 2 ? text[i] != ':' : (text[i] < '0' || text[i] > '9'))
            return false;
    }
    return true;
}

template <typename Texts>
void expectNoRepeats(const Texts& texts, const char* what) {
    for (size_t i = 1; i < texts.size(); ++i)
        EXPECT_NE(texts[i - 1], texts[i]) << what << " sent again unchanged";
}

}  // namespace

TEST(MainWindowControllerTest, BeforeAnyConnectionScanModeWithTheOverviewIsRecordedAndImagesAreOff) {
    ControllerRig rig;
    EXPECT_TRUE(rig.system.inScanMode());
    EXPECT_TRUE(rig.system.showsAllCameras());
    EXPECT_FALSE(rig.system.isConnected());
    EXPECT_EQ(1, rig.view.overviewState);
    EXPECT_EQ(1, rig.view.scanModeState);
    EXPECT_FALSE(rig.view.displayImages);
    EXPECT_EQ(&rig.controller, rig.view.controller);
    {
        RecordingView view;
        { MainWindowController detached(&rig.adapter, &view, &rig.storage); }
        EXPECT_EQ(nullptr, view.controller) << "a controller that is gone is still attached";
    }
}

TEST(MainWindowControllerTest, ACommandLineHostMissingFromTheFileIsAddedMadeCurrentAndConnected) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3", "--names", "a,b,c", "--thresholds",
                                              "10,20,30"});
    ControllerRig rig;
    rig.writeHostsFile({"alpha", "beta"}, 0);
    const std::string fileBefore = ReadFileText(rig.hostsFilePath());
    const std::string text = hostText(process, 1);
    rig.controller.setCommandLineHost(text.c_str());
    rig.controller.start();

    EXPECT_EQ(std::vector<std::string>{}, rig.view.shown);
    EXPECT_EQ("alpha,beta,[" + text + "]", rig.hostList());
    EXPECT_EQ(fileBefore, ReadFileText(rig.hostsFilePath())) << "the file is written only by later actions";
    EXPECT_TRUE(rig.system.isConnected());
    EXPECT_TRUE(rig.system.inScanMode());
    EXPECT_EQ(0, rig.view.hostListsOpened);
    EXPECT_EQ(text, rig.view.hostLabel);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), rig.view.toggles);
    EXPECT_TRUE(rig.view.colorsKnown);
    EXPECT_EQ(3, rig.controller.toggleColors().size);
    EXPECT_FALSE(rig.controller.selectedCamera().isNull);
    EXPECT_EQ(1, rig.controller.selectedCamera().value);
    EXPECT_EQ(1, rig.system.currentCamera);
    EXPECT_EQ(10, rig.view.thresholdValue);
    EXPECT_EQ(1, rig.view.thresholdSensitive);
    EXPECT_EQ(1, rig.view.overviewSensitive);
    EXPECT_EQ(1, rig.view.presetsSensitive);
    EXPECT_FALSE(rig.system.displayImages);
    EXPECT_TRUE(rig.view.timerPending);
    EXPECT_FALSE(rig.controller.hostsFileUnreadable());
}

TEST(MainWindowControllerTest, StartUpConnectsToTheOnlyHostOfTheFileAndOtherwiseOpensTheHostList) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    const std::string text = hostText(process, 1);
    struct Case {
        const char* label;
        // Empty: no file; "!": a file that exists but cannot be read.
        std::vector<std::string> hosts;
        int current;
        bool connects;
        bool reported;
    } cases[] = {
        {"one host", {text}, 0, true, false},
        {"one host that is not current", {text}, -1, true, false},
        {"two hosts", {text, "other"}, 0, false, false},
        {"no file", {}, -1, false, false},
        {"a file that cannot be read", {"!"}, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        if (c.hosts == std::vector<std::string>{"!"}) {
            rig.configDir.writeFile("acquirehosts.dat", "Orvik Lumarin Acquire Hosts File\nv9.00\n");
        } else if (!c.hosts.empty()) {
            rig.writeHostsFile(c.hosts, c.current);
        }
        const std::string fileBefore = ReadFileText(rig.hostsFilePath());
        rig.controller.start();
        EXPECT_EQ(c.connects, rig.system.isConnected());
        EXPECT_EQ(c.connects ? 0 : 1, rig.view.hostListsOpened);
        EXPECT_EQ(c.connects, rig.view.timerPending);
        // Before any connection the label names no host.
        EXPECT_EQ(c.connects ? text : " [not connected]", rig.view.hostLabel);
        EXPECT_EQ(c.reported, rig.controller.hostsFileUnreadable());
        ASSERT_EQ(c.reported ? 1u : 0u, rig.view.shown.size());
        if (c.reported) {
            EXPECT_NE(std::string::npos, rig.view.shown[0].find("E:Unsupported datafile version")) << rig.view.shown[0];
            EXPECT_EQ("", rig.hostList()) << "the list of a broken file was taken";
        } else if (!c.hosts.empty()) {
            EXPECT_EQ(static_cast<int>(c.hosts.size()), rig.controller.hosts().hostCount());
        }
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
        EXPECT_EQ(fileBefore, ReadFileText(rig.hostsFilePath()));
    }
}

TEST(MainWindowControllerTest, AFailedConnectionShowsItsReasonsAndOpensTheHostList) {
    const std::string text = "127.0.0.1:" + std::to_string(sockettest::closedLoopbackPort());
    ControllerRig rig;
    BtGlobalExceptionHandler.addWarning("pending from start-up");
    rig.controller.setCommandLineHost(text.c_str());
    rig.controller.start();
    ASSERT_EQ(2u, rig.view.shown.size());
    EXPECT_EQ("W:pending from start-up\n", rig.view.shown[0]) << "messages pending from start-up come first";
    EXPECT_NE(std::string::npos, rig.view.shown[1].find("E:")) << rig.view.shown[1];
    EXPECT_EQ(1, rig.view.hostListsOpened);
    EXPECT_FALSE(rig.view.timerPending);
    EXPECT_EQ(" [not connected]", rig.view.hostLabel);
    EXPECT_EQ("[" + text + "]", rig.hostList());
}

TEST(MainWindowControllerTest, TicksShowTimecodeGlobCountAndToggleColoursOnlyWhenTheyChange) {
    SimHostProcess process(simhostProgram(), {"--markers", "20", "--port", "0", "--cameras", "3", "--offline", "2"});
    ControllerRig rig;
    rig.controller.setCommandLineHost(hostText(process, 1).c_str());
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected()) << rig.view.shown.size();

    const int redrawsBefore = rig.view.redraws;
    int ticks = 0;
    ASSERT_TRUE(rig.tickUntil([&] {
        ++ticks;
        return rig.view.timecodes.size() >= 3 && rig.view.colors[0] == CameraToggleGlobs &&
               rig.view.colors[1] == CameraToggleOffline && !rig.view.globCounts.empty();
    })) << rig.view.timecodes.size() << " timecodes, colours " << rig.view.colors[0] << rig.view.colors[1]
        << rig.view.colors[2] << ", " << rig.view.globCounts.size() << " glob counts; " << process.errors();
    EXPECT_EQ(rig.view.redraws - redrawsBefore, ticks - 1) << "every tick redraws once";
    EXPECT_EQ(rig.view.eventPumps, ticks - 1);
    for (const std::string& text : rig.view.timecodes)
        EXPECT_TRUE(isTimecodeText(text) || text == "--:--:--:--") << text;
    expectNoRepeats(rig.view.timecodes, "a timecode");
    expectNoRepeats(rig.view.globCounts, "a glob count");
    expectOnlyChangedColours(rig.view.colorChanges, 3);
    // The overview shows every camera's globs; the count is the selected camera's of the last frame.
    ASSERT_TRUE(rig.system.showsAllCameras());
    EXPECT_EQ(std::to_string(rig.adapter.globCount(1)), rig.view.globCounts.back());
    EXPECT_NE("0", rig.view.globCounts.back()) << "camera 1 has globs";
    EXPECT_TRUE(rig.view.shown.empty());
    EXPECT_TRUE(rig.view.timerPending);

    // Without the overview it is the count of the camera shown.
    rig.view.pressToggle(2);
    ASSERT_FALSE(rig.system.showsAllCameras());
    ASSERT_TRUE(rig.tickUntil([&] { return rig.adapter.displayedGlobCount() != 0; }));
    EXPECT_EQ(std::to_string(rig.adapter.displayedGlobCount()), rig.view.globCounts.back());
    EXPECT_EQ(std::to_string(rig.adapter.globCount(3)), rig.view.globCounts.back());
}

TEST(MainWindowControllerTest, AnUpdateErrorDisconnectsShowsTheReasonsAndEndsTheCycle) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--close-mid-frame", "4"});
    ControllerRig rig;
    const std::string text = hostText(process, 1);
    rig.controller.setCommandLineHost(text.c_str());
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected());
    EXPECT_FALSE(rig.tickUntil([] { return false; }));
    EXPECT_FALSE(rig.view.timerPending) << "the cycle did not end";
    EXPECT_FALSE(rig.system.isConnected());
    ASSERT_EQ(1u, rig.view.shown.size());
    EXPECT_NE(std::string::npos, rig.view.shown[0].find("E:")) << rig.view.shown[0];
    EXPECT_EQ(text + " [not connected]", rig.view.hostLabel);
    EXPECT_EQ(0, rig.view.overviewSensitive);
}

TEST(MainWindowControllerTest, TimecodesAndHostLabelsAreFormattedForTheirLabels) {
    struct TimecodeCase {
        BtTimecode timecode;
        const char* expected;
    } timecodes[] = {
        {{-1, 0, 0, 0, 0}, "--:--:--:--"},
        {{-1, 12, 13, 14, 60}, "--:--:--:--"},
        {{1, 2, 3, 4, 60}, "01:02:03:04"},
        {{10, 20, 30, 40, 60}, "10:20:30:40"},
        {{0, 0, 0, 0, 0}, "00:00:00:00"},
        {{23, 59, 59, 156, 0}, "23:59:59:156"},
    };
    for (const TimecodeCase& c : timecodes) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, std::string(MainWindowController::timecodeText(c.timecode).cStr()));
    }

    const std::string forty(40, 'h');
    struct LabelCase {
        const char* label;
        std::vector<std::string> names;
        bool connected;
        std::string expected;
    } labels[] = {
        {"two hosts", {"a", "b"}, true, "a,b"},
        {"no hosts", {}, true, ""},
        {"exactly 40 characters", {forty}, true, forty},
        {"41 characters", {forty.substr(0, 20), forty.substr(0, 20)}, true, forty.substr(0, 20) + "," + forty.substr(0, 16) + "..."},
        {"disconnected", {"a", "b"}, false, "a,b [not connected]"},
        {"disconnected after the cut", {forty + "x"}, false, forty.substr(0, 37) + "... [not connected]"},
        {"disconnected without hosts", {}, false, " [not connected]"},
    };
    for (const LabelCase& c : labels) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.expected, std::string(MainWindowController::hostLabel(strings(c.names), c.connected).cStr()));
    }
}

TEST(MainWindowControllerTest, TheEditorsApplyReconnectsToTheCurrentConnectionWithFreshToggles) {
    SimHostProcess process(simhostProgram(), {"--markers", "20", "--port", "0", "--cameras", "2", "--names", "p,q",
                                              "--port", "0", "--cameras", "4", "--names", "a,b,c,d"},
                           2);
    ControllerRig rig;
    const std::string first = hostText(process, 1, 0);
    const std::string second = hostText(process, 1, 1);
    rig.controller.setCommandLineHost(first.c_str());
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected());

    // The operator connects to the second host from the host list, which makes it current.
    rig.controller.disconnect();
    BtExceptionHandler status;
    ASSERT_TRUE(rig.adapter.connect(second.c_str(), status)) << StatusText(status);
    ASSERT_TRUE(rig.controller._afterConnect()) << rig.view.shown.size();
    rig.controller.hosts().addHost(second.c_str());
    rig.controller.hosts().setCurrentIndex(rig.controller.hosts().hostCount() - 1);
    rig.controller._updateHostLabel();
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), rig.view.toggles);
    ASSERT_TRUE(rig.tickUntil([&] { return rig.view.colors[0] == CameraToggleGlobs; }));

    // A refused change keeps the connection and shows why.
    rig.controller.applyConfiguredCameras(BtDArray<BtStr>(), status);
    ASSERT_EQ(1u, rig.view.shown.size());
    EXPECT_TRUE(rig.system.isConnected());

    rig.controller.applyConfiguredCameras(strings({"b", "d"}), status);
    EXPECT_EQ(1u, rig.view.shown.size()) << rig.view.shown.back();
    EXPECT_TRUE(rig.system.isConnected());
    EXPECT_EQ(second, rig.view.hostLabel) << "the reconnection went elsewhere";
    EXPECT_EQ(0, rig.view.secondTimers) << "a second tick chain was started";
    EXPECT_EQ((std::vector<std::string>{"b", "d"}), rig.view.toggles);
    for (int i = 0; i < rig.controller.toggleColors().size; ++i)
        EXPECT_EQ(CameraToggleNoGlobs, rig.controller.toggleColors()[i]);

    // The first tick after the rebuild sends exactly the colours that differ from the normal one.
    rig.view.colorChanges.clear();
    ASSERT_TRUE(rig.tickUntil([&] { return !rig.view.colorChanges.empty(); }));
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i) {
        if (rig.adapter.globCount(i + 1) != 0)
            expected.push_back(std::to_string(i) + ":1");
    }
    EXPECT_EQ(expected, rig.view.colorChanges);
}

TEST(MainWindowControllerTest, MessagesPendingBeforeATickStayAndDoNotEndTheCycle) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "1"});
    ControllerRig rig;
    rig.controller.setCommandLineHost(hostText(process, 1).c_str());
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected());
    struct Case {
        const char* label;
        bool warning;
    } cases[] = {{"a warning", true}, {"an error of an earlier action", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.warning)
            BtGlobalExceptionHandler.addWarning("pending");
        else
            BtGlobalExceptionHandler.addError("pending");
        int ticks = 0;
        ASSERT_TRUE(rig.tickUntil([&] { return ++ticks > 3; }));
        EXPECT_TRUE(rig.system.isConnected());
        EXPECT_TRUE(rig.view.shown.empty());
        EXPECT_EQ(std::string(c.warning ? "W" : "E") + ":pending\n", StatusText(BtGlobalExceptionHandler));
        BtGlobalExceptionHandler.clear();
    }
}

TEST(MainWindowControllerTest, AConnectionWithoutCamerasSelectsNoneAndStillCycles) {
    ControllerRig rig;
    // A disabled host without cameras takes part without a socket.
    rig.controller.setCommandLineHost("0#127.0.0.9");
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
    EXPECT_EQ(0, rig.system.cameraCount());
    EXPECT_TRUE(rig.controller.selectedCamera().isNull);
    EXPECT_TRUE(rig.controller.selectedCamera().isNull);
    EXPECT_TRUE(rig.view.timerPending);
    EXPECT_EQ(0, rig.view.thresholdSensitive);
    EXPECT_EQ(0, rig.view.presetsSensitive);
    EXPECT_FALSE(rig.view.colorsKnown);
    EXPECT_EQ(-1, rig.system.currentCamera);
    int ticks = 0;
    EXPECT_TRUE(rig.tickUntil([&] { return ++ticks > 3; })) << "the cycle ended";
    EXPECT_TRUE(rig.view.shown.empty());
}
