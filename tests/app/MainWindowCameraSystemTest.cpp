// Tests of the whole path from the main window's rules to the simulated host: the controller, the presets and the host list's connect over the adapter and the real camera system.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindowPresets.h"
#include "tests/app/SimHostControllerRig.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SocketTestSupport.h"
#include "toolkit/BtDLList.h"

using namespace controllertest;
using camerasystemtest::hostText;
using camerasystemtest::simhostProgram;
using simhosttest::SimHostProcess;

namespace {

// Starts rig on the first host of process, with prefix before its host text; fails the test when
// it does not connect.
void startOn(SimHostControllerRig& rig, const SimHostProcess& process, const std::string& prefix = "") {
    rig.controller.setCommandLineHost((prefix + hostText(process, 1)).c_str());
    rig.controller.start();
    // A fatal ASSERT can only stand in a function that returns void, which is why this helper
    // hands back no result. The last text the view was shown is added to explain a failed connect.
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
}

// "hh:mm:ss:ff", two digits each.
bool isTimecodeText(const std::string& text) {
    // Four pairs of digits and three colons make 11 characters; checking the length first also
    // rules out the empty text.
    if (text.size() != 11)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Positions 2, 5 and 8 must hold colons and the others digits. "01:02:03:04" passes, while
        // "1:02:03:004", also 11 long, fails at position 1. Ranges are not checked, so
        // "99:99:99:99" passes too.
        if (i % 3 == 2 ? text[i] != ':' : (text[i] < '0' || text[i] > '9'))
            return false;
    }
    return true;
}

}  // namespace

// Follows one session through three stages: the overview in scan mode, a single camera in scan
// mode, and live-feature mode. The stages build on each other, since the selection of camera 3 and
// its threshold of 30 carry over into the last one.
TEST(MainWindowCameraSystemTest, TheControllerShowsTheHostsCamerasAndFramesAndItsThresholdsReachThem) {
    ScratchDir dir;
    const std::string log = dir / "host.log";
    // The cameras differ in name and threshold so that a value seen later tells which camera it
    // came from. Camera 2 is offline to give the toggles two different colours to show.
    SimHostProcess process(simhostProgram(), {"--log", log, "--markers", "20", "--port", "0", "--cameras", "3",
                                              "--names", "a,b,c", "--thresholds", "10,20,30", "--offline", "2"});
    SimHostControllerRig rig;
    const std::string text = hostText(process, 1);
    startOn(rig, process);
    // The streamed message is evaluated only when the check fails, that is when shown holds
    // something, so back() is not called on an empty vector.
    EXPECT_TRUE(rig.view.shown.empty()) << rig.view.shown.back();
    EXPECT_TRUE(rig.system.inScanMode());
    EXPECT_EQ(text, rig.view.hostLabel);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), rig.view.toggles);
    // 10 is the threshold of camera 1, so the field follows the camera selected at the start.
    EXPECT_EQ(10, rig.view.thresholdValue);
    EXPECT_EQ(1, rig.system.currentCameraNumber());
    EXPECT_TRUE(rig.view.timerPending);

    // The overview's count is the selected camera's of the last frame.
    ASSERT_TRUE(rig.tickUntil([&] {
        // The empty() tests must come before back() and the colours, because the condition also
        // runs before the first frame has reached the view. Waiting for a count other than "0"
        // makes the comparison below say something.
        return !rig.view.timecodes.empty() && isTimecodeText(rig.view.timecodes.back()) &&
               rig.view.colors[0] == CameraToggleGlobs && rig.view.colors[1] == CameraToggleOffline &&
               !rig.view.globCounts.empty() && rig.view.globCounts.back() != "0";
    })) << rig.view.timecodes.size() << " timecodes, colours " << rig.view.colors[0] << rig.view.colors[1]
        << rig.view.colors[2] << ", " << rig.view.globCounts.size() << " glob counts; " << process.errors();
    // No tick runs between the wait and this line, so the label and the adapter still speak of the
    // same frame.
    EXPECT_EQ(std::to_string(rig.adapter.globCount(1)), rig.view.globCounts.back());
    EXPECT_TRUE(rig.view.shown.empty());

    // Without the overview it is the count of the camera shown.
    rig.view.pressToggle(2);
    // Toggles count from 0 and cameras from 1, so toggle 2 is camera 3. Pressing it also leaves
    // the overview.
    ASSERT_FALSE(rig.system.showsAllCameras());
    EXPECT_EQ(3, rig.system.currentCameraNumber());
    ASSERT_TRUE(rig.tickUntil([&] { return rig.adapter.displayedGlobCount() != 0; }));
    EXPECT_EQ(std::to_string(rig.adapter.displayedGlobCount()), rig.view.globCounts.back());
    // Comparing with camera 3 by number as well shows that the displayed count is that of the
    // selected camera and not just any count that is not zero.
    EXPECT_EQ(std::to_string(rig.adapter.globCount(3)), rig.view.globCounts.back());

    // In live-feature mode the selection goes to the hosts, and a threshold sent to the host comes
    // back to the field as its report.
    rig.view.toggleScanMode(false);
    // Switching the mode has to leave the connection standing; the rest of the test talks to the
    // same host.
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
    // The host's own log is read here because the client's state could not prove that the
    // selection arrived. Camera 3 carries the name "c".
    EXPECT_TRUE(camerasystemtest::awaitLogged(log, process.port(), "live camera c")) << ReadFileText(log);
    // The step starts from the value passed in, the one the field shows: 30 and a step of 1 send
    // 31.
    rig.controller.stepThreshold(30, 1);
    EXPECT_EQ(31, rig.system.cameraThreshold(3));
    EXPECT_EQ(10, rig.system.cameraThreshold(1)) << "another camera's threshold changed";
    // Stepping writes 31 to the field by itself. Overwriting it with -1 means that only the host's
    // report can bring 31 back.
    rig.view.thresholdValue = -1;
    ASSERT_TRUE(rig.tickUntil([&] { return rig.view.thresholdValue == 31; })) << process.errors();
    EXPECT_TRUE(rig.view.shown.empty()) << rig.view.shown.back();
    // The images stay off, as the window started.
    ASSERT_TRUE(rig.tickUntil([&] { return rig.system.liveFeatStream().segmentCount > 0; })) << process.errors();
    EXPECT_EQ(nullptr, rig.system.liveFeatStream().currentImage.get()) << "the hosts send images";
}

// Each case starts its own host process with other options and a fresh rig, connects, and then
// lets its check look at the view and the controller. The first two cases use the same options, so
// the differing result comes from the mode alone.
TEST(MainWindowCameraSystemTest, WhatTheHostsCanDoReachesTheControllersRules) {
    struct Case {
        const char* label;
        std::vector<std::string> options;
        // Before the host text; "1#127.0.0.9," puts a disabled host with one camera first.
        const char* prefix;
        bool scan;
        // Runs after the connect, so a check may press toggles or switch modes on a working
        // connection.
        std::function<void(SimHostControllerRig&)> check;
    } cases[] = {
        {"a host that does not answer settings in scan mode", {"--flags", "6"}, "", true,
         [](SimHostControllerRig& rig) {
             EXPECT_EQ(0, rig.view.thresholdSensitive);
             EXPECT_FALSE(rig.adapter.allCamerasSupportSettings());
         }},
        {"a host that does not answer settings in live-feature mode", {"--flags", "6"}, "", false,
         [](SimHostControllerRig& rig) { EXPECT_EQ(1, rig.view.thresholdSensitive); }},
        {"a camera of a disabled host", {}, "1#127.0.0.9,", false,
         [](SimHostControllerRig& rig) {
             // The camera selected at the start is number 1, which belongs to the disabled host
             // put first. Toggle 1 is camera 2, the first one of the running host.
             EXPECT_EQ(0, rig.view.thresholdSensitive);
             rig.view.pressToggle(1);
             EXPECT_EQ(1, rig.view.thresholdSensitive) << "the enabled host's camera";
         }},
        {"a host without masks", {"--flags", "5"}, "", true,
         [](SimHostControllerRig& rig) {
             EXPECT_STREQ("Masks are not supported by the Dovra server.", rig.controller.maskRefusal());
         }},
        {"a host that refuses the realtime stream", {"--refuse", "R"}, "", false,
         [](SimHostControllerRig& rig) {
             // The connect succeeds because this case starts in live-feature mode. The overview
             // needs scan mode, and with it the realtime stream, so the refusal only comes now and
             // ends the connection.
             rig.view.toggleOverview(true);
             EXPECT_FALSE(rig.system.isConnected());
             EXPECT_FALSE(rig.view.timerPending);
             EXPECT_EQ(0, rig.view.overviewState);
             // The count is asserted before shown[0] is read, as an empty vector has no first
             // element.
             ASSERT_EQ(1u, rig.view.shown.size());
             EXPECT_NE(std::string::npos, rig.view.shown[0].find("E:")) << rig.view.shown[0];
             EXPECT_NE(std::string::npos, rig.view.hostLabel.find(" [not connected]"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> options = {"--port", "0", "--cameras", "2"};
        // The case's own options follow the common ones; a case with an empty list runs the host
        // with the common ones only.
        options.insert(options.end(), c.options.begin(), c.options.end());
        SimHostProcess process(simhostProgram(), options);
        SimHostControllerRig rig;
        // The mode is chosen before the connect, so the host is started in it and no switch
        // happens on a live connection.
        if (!c.scan)
            rig.view.toggleScanMode(false);
        startOn(rig, process, c.prefix);
        c.check(rig);
    }
}

// Sets two starts without a usable camera against each other: a host that cannot be reached ends
// in an error and the host list, while a connection with no cameras at all is a normal one whose
// update cycle goes on.
TEST(MainWindowCameraSystemTest, AHostThatDoesNotAnswerFailsTheConnectAndAHostWithoutCamerasStillCycles) {
    const std::string closed = "127.0.0.1:" + std::to_string(sockettest::closedLoopbackPort());
    {
        // The inner block destroys this rig before the second one is made, so the second start
        // begins with an empty view and its own camera system.
        SimHostControllerRig rig;
        rig.controller.setCommandLineHost(closed.c_str());
        rig.controller.start();
        EXPECT_FALSE(rig.system.isConnected());
        ASSERT_EQ(1u, rig.view.shown.size());
        EXPECT_NE(std::string::npos, rig.view.shown[0].find("E:")) << rig.view.shown[0];
        // A failed start leads the operator straight to the host list, where another host can be
        // chosen.
        EXPECT_EQ(1, rig.view.hostListsOpened);
        EXPECT_EQ(closed + " [not connected]", rig.view.hostLabel) << "the host tried is named";
    }
    // A disabled host without cameras takes part without a socket.
    SimHostControllerRig rig;
    // The number before "#" is the host's camera count, here 0.
    rig.controller.setCommandLineHost("0#127.0.0.9");
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
    EXPECT_EQ(0, rig.system.cameraCount());
    // With no camera to select, the current number is -1 and not 0 or 1.
    EXPECT_EQ(-1, rig.system.currentCameraNumber());
    int ticks = 0;
    // The condition turns true on its fourth call, so the wait succeeds only if the cycle keeps
    // running that long with nothing to show.
    EXPECT_TRUE(rig.tickUntil([&] { return ++ticks > 3; })) << "the cycle ended";
    EXPECT_TRUE(rig.view.shown.empty());
}

// Saves the hosts' thresholds as a preset, overwrites them, and restores them. In between, a list
// of the wrong length must leave the hosts untouched.
TEST(MainWindowCameraSystemTest, PresetsKeepTheHostsThresholdsAndGiveThemBackWholeOrNotAtAll) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3", "--thresholds", "10,20,30"});
    SimHostControllerRig rig;
    const std::string path = rig.configDir / "cam_thresholds.dat";
    ThresholdPresets presets(false, "here");
    // The lambda refers to path instead of copying it, so path has to outlive rules; declaring it
    // earlier ensures that.
    MainWindowPresets rules(presets, rig.adapter, [&] { return BtStr(path.c_str()); });
    startOn(rig, process);

    rules.set(MainWindowPresets::Row::Second, "noon");
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
    // Gives the cameras other values than the preset, so that the restore below has something to
    // change.
    rules.apply(intArray({1, 2, 3}));
    EXPECT_EQ("1,2,3", thresholdsOf(rig.adapter));
    rules.apply(intArray({4, 5}));
    EXPECT_EQ("Preset specifies thresholds for 2 cameras.", takeGlobalMessage());
    // Two values for three cameras are refused as a whole: cameras 1 and 2 keep 1 and 2 and do not
    // take 4 and 5.
    EXPECT_EQ("1,2,3", thresholdsOf(rig.adapter));

    rules.restore(MainWindowPresets::Row::Second);
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_EQ("10,20,30", thresholdsOf(rig.adapter));
    // A second object reads the file, which shows that setting the preset also wrote it to disk
    // and not only to the memory of presets.
    ThresholdPresets saved(false, "here");
    saved.load(path.c_str());
    EXPECT_STREQ("noon", saved.preset2Name().cStr());
    EXPECT_EQ(3, saved.preset2Thresholds().size);
}

// Tries an entry that cannot connect and then one that can, from the same edited list. Only the
// second attempt may replace the saved hosts file.
TEST(MainWindowCameraSystemTest, ConnectingFromTheHostListTakesTheEditedListOverOnlyWhenTheHostConnects) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    SimHostControllerRig rig;
    // One old entry at index 0 differs from the new list in both count and index, so the checks at
    // the end can tell the two apart.
    rig.writeHostsFile({"old"}, 0);
    BtDLList<BtStr> entries;
    entries.append("127.0.0.1:1");
    entries.append(hostText(process, 1).c_str());
    using Outcome = MainWindowController::HostListConnect;

    EXPECT_EQ(static_cast<int>(Outcome::ConnectFailed),
              static_cast<int>(rig.controller.connectToHostListEntry(entries, 0)));
    EXPECT_FALSE(rig.system.isConnected());
    EXPECT_TRUE(BtGlobalExceptionHandler.errorAddedSince(nullptr)) << "the reasons are left to show";
    // The handler is global, so the messages of the failed attempt would otherwise still be there
    // for the steps and tests that follow.
    BtGlobalExceptionHandler.clear();

    EXPECT_EQ(static_cast<int>(Outcome::Connected), static_cast<int>(rig.controller.connectToHostListEntry(entries, 1)));
    EXPECT_TRUE(rig.system.isConnected());
    EXPECT_EQ(hostText(process, 1), rig.view.hostLabel);
    // Loads the hosts from disk into a new object, so the result does not depend on what the
    // controller holds in memory.
    BhAcquireHosts saved;
    ASSERT_TRUE(saved.load()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_EQ(2, saved.hostCount());
    EXPECT_EQ(1, saved.currentIndex());
}

TEST(MainWindowCameraSystemTest, MaskRunsAndTheCameraSearchAreReportedAsBlockingCalls) {
    // Every call is a start followed by its end, and nothing else comes between.
    struct Recorder final : MainWindowRoles::BlockingCalls {
        // The two characters record order as well as number: nested calls would give "(())", a
        // missing end "(", and two calls in a row "()()".
        void blockingCallStarts() override { text += "("; }
        void blockingCallEnded() override { text += ")"; }
        std::string text;
    } recorder;
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    SimHostControllerRig rig;
    startOn(rig, process);
    // The observer is set after the connect so that the text holds only the calls under test. The
    // adapter keeps a pointer to recorder, which is declared before rig and therefore destroyed
    // after it.
    rig.adapter.setBlockingCalls(&recorder);
    BtExceptionHandler& status = BtGlobalExceptionHandler;
    const struct {
        const char* label;
        std::function<void(MainWindowRoles&)> call;
    } cases[] = {
        {"clearing every camera's masks", [&](MainWindowRoles& roles) { roles.clearAllMasks(status); }},
        {"clearing one camera's masks", [&](MainWindowRoles& roles) { roles.clearCameraMasks(status); }},
        {"auto-masking one camera", [&](MainWindowRoles& roles) { roles.autoMaskCamera(false, status); }},
        {"auto-masking every camera", [](MainWindowRoles& roles) { roles.autoMaskAllCameras(false); }},
        {"finding cameras", [](MainWindowRoles& roles) { roles.findAvailableCameras(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without the reset the second case would read "()()" and fail for what the first one
        // recorded.
        recorder.text.clear();
        c.call(rig.adapter);
        EXPECT_EQ("()", recorder.text);
    }
    // Null takes the observer away again; the adapter then has to run the same call without
    // telling anyone.
    rig.adapter.setBlockingCalls(nullptr);
    recorder.text.clear();
    rig.adapter.findAvailableCameras();
    EXPECT_EQ("", recorder.text) << "no observer, nobody told";
}
