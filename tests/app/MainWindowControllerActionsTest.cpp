// Tests of the controller's answers to the operator: camera selection, thresholds, the settings window, the modes and the mask buttons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/ControllerTestSupport.h"

using namespace controllertest;
using camerasystemtest::hostText;
using camerasystemtest::simhostProgram;
using simhosttest::SimHostProcess;

namespace {

// The mask buttons: "Ms" mapped and sensitive, "Mi" mapped and insensitive, "u" unmapped, "-"
// never mapped or unmapped.
std::string maskButtons(const RecordingView& view) {
    std::string text;
    for (int i = 0; i < RecordingView::kMaskButtons; ++i) {
        text += i ? " " : "";
        if (view.maskMapped[i] != 1) {
            text += view.maskMapped[i] < 0 ? "-" : "u";
            continue;
        }
        text += view.maskSensitive[i] < 0 ? "M-" : view.maskSensitive[i] ? "Ms" : "Mi";
    }
    return text;
}

// Starts rig on the first host of process; fails the test when it does not connect.
void startOn(ControllerRig& rig, const SimHostProcess& process) {
    rig.controller.setCommandLineHost(hostText(process, 1).c_str());
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
}

}  // namespace

TEST(MainWindowControllerActionsTest, ChoosingACameraLeavesTheOverviewAndSelectsItWhileAnUnsetToggleChangesNothing) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3", "--thresholds", "10,20,30"});
    ControllerRig rig;
    startOn(rig, process);
    EXPECT_EQ("Ms u Ms u Ms u", maskButtons(rig.view));

    rig.view.pressToggle(2);
    EXPECT_EQ(3, rig.controller.selectedCamera().value);
    EXPECT_EQ(3, rig.system.currentCamera);
    EXPECT_EQ(30, rig.view.thresholdValue);
    EXPECT_FALSE(rig.system.showsAllCameras());
    EXPECT_EQ(0, rig.view.overviewState);
    EXPECT_EQ("u Ms u Ms u Ms", maskButtons(rig.view)) << "the camera buttons were not mapped";
    EXPECT_TRUE(rig.view.shown.empty());

    // The toggle set before is unset when another is set: only the one that becomes set counts.
    rig.view.thresholdValue = -1;
    rig.view.overviewState = -1;
    rig.controller.cameraToggled(false, 1);
    EXPECT_EQ(3, rig.controller.selectedCamera().value);
    EXPECT_EQ(-1, rig.view.thresholdValue);
    EXPECT_EQ(-1, rig.view.overviewState);
    EXPECT_EQ(3, rig.system.currentCamera);

    // In live-feature mode the selection is sent to the hosts.
    rig.view.toggleScanMode(false);
    rig.view.pressToggle(1);
    EXPECT_EQ(2, rig.system.lastSentCamera);
}

TEST(MainWindowControllerActionsTest, TheThresholdFormIsUsableOnlyWhereTheThresholdCanBeSent) {
    struct Case {
        const char* label;
        const char* flags;
        bool scan;
        bool disabledFirst;
        bool sensitive;
    } cases[] = {
        {"scan mode, host answers settings", "7", true, false, true},
        {"scan mode, host does not answer settings", "6", true, false, false},
        {"live-feature mode, host does not answer settings", "6", false, false, true},
        {"a camera of a disabled host", "7", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--flags", c.flags});
        ControllerRig rig;
        if (!c.scan)
            rig.view.toggleScanMode(false);
        const std::string text = hostText(process, 1);
        rig.controller.setCommandLineHost((c.disabledFirst ? "1#127.0.0.9," + text : text).c_str());
        rig.controller.start();
        ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
        EXPECT_EQ(c.sensitive, rig.view.thresholdSensitive == 1);
        if (c.disabledFirst) {
            rig.view.pressToggle(1);
            EXPECT_EQ(1, rig.view.thresholdSensitive) << "the enabled host's camera";
        }
    }
    ControllerRig unconnected;
    unconnected.controller.cameraToggled(true, 1);
    EXPECT_EQ(0, unconnected.view.thresholdSensitive);
}

TEST(MainWindowControllerActionsTest, ThresholdReportsReachTheThresholdFieldOnlyForTheSelectedCamera) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3", "--threshold", "100"});
    ControllerRig rig;
    rig.view.toggleScanMode(false);
    startOn(rig, process);
    rig.view.pressToggle(1);
    EXPECT_EQ(100, rig.view.thresholdValue);

    // A threshold sent to the host comes back as its report.
    rig.system.setCameraThreshold(2, 55);
    rig.view.thresholdValue = -1;
    ASSERT_TRUE(rig.tickUntil([&] { return rig.view.thresholdValue == 55; })) << process.errors();

    rig.controller.changedHandler().thresholdChanged(2, 99);
    EXPECT_EQ(55, rig.view.thresholdValue) << "a report for camera 3 reached camera 2's field";
    rig.view.pressToggle(2);
    rig.controller.changedHandler().thresholdChanged(2, 99);
    EXPECT_EQ(99, rig.view.thresholdValue);
}

TEST(MainWindowControllerActionsTest, TheSettingsWindowShowsTheSelectedCameraAndItsChangesReachTheHosts) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--names", "left,right", "--setting",
                                              "gain=2,0,10,1", "--setting", "black_level=0,-5,5"});
    ControllerRig rig;
    rig.view.toggleScanMode(false);
    startOn(rig, process);
    RecordingSettingsWindow& window = rig.view.window;

    rig.controller.showCameraSettings();
    EXPECT_TRUE(window.shown);
    EXPECT_EQ("Camera 1 (left) Settings", window.title);
    EXPECT_EQ((std::vector<std::string>{"gain=2.0", "black_level=0"}), window.rows);
    EXPECT_FALSE(window.scaleSensitive);

    window.selectRow(0);
    EXPECT_EQ("on, 1 decimals, 0 to 10, at 2", window.scale());
    window.moveScale(5);
    EXPECT_EQ("gain=2.0", window.rows[0]) << "the row changed before the host reported";
    ASSERT_TRUE(rig.tickUntil([&] { return window.rows[0] == "gain=5.0"; })) << process.errors();

    // All cameras: camera 2's record takes the host's report.
    window.chooseApplyTo(CameraSettingsWindow::kApplyToAllCameras);
    window.moveScale(7.5f);
    ASSERT_TRUE(rig.tickUntil([&] { return window.rows[0] == "gain=7.5"; })) << process.errors();
    ASSERT_TRUE(rig.tickUntil([&] {
        return rig.system.cameraSettings.size() == 2 && rig.system.cameraSettings[1].numberSettings[0].value == 7.5;
    }));
    rig.view.pressToggle(1);
    EXPECT_EQ("Camera 2 (right) Settings", window.title);
    EXPECT_EQ((std::vector<std::string>{"gain=7.5", "black_level=0"}), window.rows);

    rig.controller.showCameraSettings();
    EXPECT_EQ(1, rig.view.settingsWindowsOpened) << "the window was created twice";

    rig.controller.disconnect();
    rig.controller.showCameraSettings();
    EXPECT_EQ("Camera Settings", window.title);
    EXPECT_TRUE(window.rows.empty());
}

TEST(MainWindowControllerActionsTest, TheOverviewEntersScanModeFirstAndTurnsBackOffWhenThatFails) {
    struct Case {
        const char* label;
        std::vector<std::string> options;
        bool switches;
    } cases[] = {
        {"the realtime stream starts", {"--port", "0", "--cameras", "2"}, true},
        {"the realtime stream is refused", {"--port", "0", "--cameras", "2", "--refuse", "R"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SimHostProcess process(simhostProgram(), c.options);
        ControllerRig rig;
        rig.view.toggleOverview(false);
        EXPECT_TRUE(rig.system.showsAllCameras()) << "changed while not connected";
        rig.view.toggleScanMode(false);
        EXPECT_FALSE(rig.system.showsAllCameras()) << "the overview needs scan mode";
        rig.view.shown.clear();
        startOn(rig, process);
        rig.view.setDisplayImages(true);
        EXPECT_TRUE(rig.system.displayImages);
        EXPECT_EQ("u Mi u Mi u Mi", maskButtons(rig.view));

        rig.view.toggleOverview(true);
        EXPECT_EQ(1, rig.view.scanModeState);
        EXPECT_FALSE(rig.view.displayImages);
        EXPECT_FALSE(rig.system.displayImages) << "live images stayed on in scan mode";
        EXPECT_EQ(c.switches, rig.system.isConnected());
        EXPECT_EQ(c.switches, rig.view.timerPending);
        EXPECT_EQ(c.switches, rig.system.showsAllCameras());
        EXPECT_EQ(c.switches ? 1 : 0, rig.view.overviewState);
        EXPECT_EQ(c.switches ? 0u : 1u, rig.view.shown.size());
        if (c.switches) {
            EXPECT_EQ("Ms u Ms u Ms u", maskButtons(rig.view));
            rig.view.toggleOverview(false);
            EXPECT_EQ("u Ms u Ms u Ms", maskButtons(rig.view));
        } else {
            EXPECT_NE(std::string::npos, rig.view.hostLabel.find(" [not connected]"));
            EXPECT_EQ(0, rig.view.overviewSensitive);
        }
    }
}

TEST(MainWindowControllerActionsTest, LiveImagesLeaveScanModeOnlyWhenACameraIsSelected) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3"});
    ControllerRig rig;
    rig.view.setDisplayImages(true);
    EXPECT_TRUE(rig.system.displayImages);
    EXPECT_TRUE(rig.system.inScanMode()) << "no camera is selected yet";
    rig.view.setDisplayImages(false);

    startOn(rig, process);
    rig.view.pressToggle(2);
    rig.view.setDisplayImages(true);
    EXPECT_FALSE(rig.system.inScanMode());
    EXPECT_TRUE(rig.system.isConnected());
    EXPECT_EQ(0, rig.view.scanModeState);
    EXPECT_EQ(2, rig.view.selectedToggle);
    EXPECT_TRUE(rig.system.displayImages);
    EXPECT_EQ(3, rig.system.lastSentCamera);
    EXPECT_EQ("u Mi u Mi u Mi", maskButtons(rig.view)) << "the mask buttons act only in scan mode";

    rig.view.toggleScanMode(true);
    EXPECT_FALSE(rig.view.displayImages);
    EXPECT_FALSE(rig.system.displayImages);
    EXPECT_EQ("u Ms u Ms u Ms", maskButtons(rig.view));
}
