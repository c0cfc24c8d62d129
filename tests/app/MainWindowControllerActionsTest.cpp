// Tests of the controller's answers to the operator: camera selection, thresholds, the settings window, the modes and the mask buttons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/ControllerTestSupport.h"

using namespace controllertest;

namespace {

// The mask buttons: "Ms" mapped and sensitive, "Mi" mapped and insensitive, "u" unmapped, "-"
// never mapped or unmapped.
std::string maskButtons(const RecordingView& view) {
    // Joins the buttons' states with blanks, in index order, so that one string comparison covers
    // them all and a failure shows the whole row.
    std::string text;
    for (int i = 0; i < RecordingView::kMaskButtons; ++i) {
        text += i ? " " : "";
        // A button's sensitivity matters only while it is mapped, so it is left out for the
        // others. Negative means the controller never touched the button, 0 that it was unmapped.
        if (view.maskMapped[i] != 1) {
            text += view.maskMapped[i] < 0 ? "-" : "u";
            continue;
        }
        // "M-" stands for a mapped button whose sensitivity was never set.
        text += view.maskSensitive[i] < 0 ? "M-" : view.maskSensitive[i] ? "Ms" : "Mi";
    }
    return text;
}

}  // namespace

// Walks the selection through its cases in one session: from the overview, by an unset toggle, in
// live-feature mode, refused by the hosts, and without a connection. In the last two the
// controller still takes the new selection, though the hosts do not have it.
TEST(MainWindowControllerActionsTest, ChoosingACameraLeavesTheOverviewAndSelectsItWhileAnUnsetToggleChangesNothing) {
    ControllerRig rig;
    rig.system.addHosts("h", 3).withThresholds({10, 20, 30});
    rig.startOn("h");
    // The buttons come in pairs, one for all cameras and one for the selected camera. The overview
    // maps the first of each pair, a single camera the second.
    EXPECT_EQ("Ms u Ms u Ms u", maskButtons(rig.view));

    rig.view.pressToggle(2);
    EXPECT_EQ(3, rig.controller.selectedCamera().value);
    EXPECT_EQ(3, rig.system.currentCamera);
    // The field takes over the new camera's own threshold, 30, in place of the 10 of camera 1.
    EXPECT_EQ(30, rig.view.thresholdValue);
    EXPECT_FALSE(rig.system.showsAllCameras());
    EXPECT_EQ(0, rig.view.overviewState);
    EXPECT_EQ("u Ms u Ms u Ms", maskButtons(rig.view)) << "the camera buttons were not mapped";
    EXPECT_TRUE(rig.view.shown.empty());

    // The toggle set before is unset when another is set: only the one that becomes set counts.
    rig.view.thresholdValue = -1;
    // -1 is a value the controller would not write here, so finding it afterwards shows that the
    // view was not told at all.
    rig.view.overviewState = -1;
    rig.system.calls.clear();
    // The second argument is the camera number, counted from 1, unlike the toggle index that
    // pressToggle takes.
    rig.controller.cameraToggled(false, 1);
    EXPECT_EQ(3, rig.controller.selectedCamera().value);
    EXPECT_EQ(-1, rig.view.thresholdValue);
    EXPECT_EQ(-1, rig.view.overviewState);
    EXPECT_EQ(3, rig.system.currentCamera);
    EXPECT_TRUE(rig.system.calls.empty());

    // In live-feature mode too the selection goes to the hosts.
    rig.view.toggleScanMode(false);
    rig.view.pressToggle(1);
    EXPECT_EQ(2, rig.system.currentCamera);

    // A camera the hosts refuse stays the selection, and the refusal is shown.
    rig.system.selectFails = true;
    rig.view.pressToggle(0);
    EXPECT_EQ(1, rig.controller.selectedCamera().value);
    // Comparing the whole vector also proves that none of the earlier steps showed a message.
    EXPECT_EQ(std::vector<std::string>{"E:Unable to select camera.\n"}, rig.view.shown);

    // Without a connection nothing is sent.
    rig.controller.disconnect();
    // Clearing after the disconnect keeps the calls it makes out of the check.
    rig.system.calls.clear();
    rig.view.pressToggle(2);
    EXPECT_EQ(3, rig.controller.selectedCamera().value);
    EXPECT_TRUE(rig.system.calls.empty());
}

// The form's state depends on three things together: the mode, whether the host answers settings,
// and whether the selected camera's host is disabled. A host that does not answer settings matters
// in scan mode only.
TEST(MainWindowControllerActionsTest, TheThresholdFormIsUsableOnlyWhereTheThresholdCanBeSent) {
    struct Case {
        const char* label;
        bool answersSettings;
        bool scan;
        bool disabledFirst;
        bool sensitive;
    } cases[] = {
        {"scan mode, host answers settings", true, true, false, true},
        {"scan mode, host does not answer settings", false, true, false, false},
        {"live-feature mode, host does not answer settings", false, false, false, true},
        {"a camera of a disabled host", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        // The reference reaches into the fake system, so the changes below take effect as long as
        // they are made before the start.
        FakeHosts& hosts = rig.system.addHosts("h", 2);
        for (FakeCamera& camera : hosts.cameras)
            camera.answersSettings = c.answersSettings;
        hosts.cameras[0].disabled = c.disabledFirst;
        if (!c.scan)
            rig.view.toggleScanMode(false);
        rig.startOn("h");
        EXPECT_EQ(c.sensitive, rig.view.thresholdSensitive == 1);
        if (c.disabledFirst) {
            // Only the first of the two cameras is disabled, so moving to the second has to make
            // the form usable without a new connect.
            rig.view.pressToggle(1);
            EXPECT_EQ(1, rig.view.thresholdSensitive) << "the enabled host's camera";
        }
    }
    ControllerRig unconnected;
    // A camera can be selected without a connection, but there is no host to send a threshold to.
    unconnected.controller.cameraToggled(true, 1);
    EXPECT_EQ(0, unconnected.view.thresholdSensitive);
}

TEST(MainWindowControllerActionsTest, ThresholdReportsReachTheThresholdFieldOnlyForTheSelectedCamera) {
    ControllerRig rig;
    rig.system.addHosts("h", 3).withThresholds({100, 100, 100});
    rig.view.toggleScanMode(false);
    rig.startOn("h");
    rig.view.pressToggle(1);
    EXPECT_EQ(100, rig.view.thresholdValue);

    // The host reports the threshold it was sent during an update, to the handler it is given:
    // the report of the next tick, as camera index and value.
    int reportedCamera = 1;
    int reportedValue = 55;
    // The lambda refers to the two variables, so assigning them later changes what the next tick
    // reports.
    rig.system.onUpdate = [&](CameraSettingChangedHandlerInterface& handler, BtExceptionHandler&) {
        handler.thresholdChanged(reportedCamera, reportedValue);
    };
    rig.view.thresholdValue = -1;
    ASSERT_TRUE(rig.tick());
    EXPECT_EQ(55, rig.view.thresholdValue);

    // Reports count cameras from 0, so index 2 is camera 3 while camera 2 is selected.
    reportedCamera = 2;
    reportedValue = 99;
    ASSERT_TRUE(rig.tick());
    EXPECT_EQ(55, rig.view.thresholdValue) << "a report for camera 3 reached camera 2's field";
    rig.view.pressToggle(2);
    ASSERT_TRUE(rig.tick());
    // The same report, ignored a moment ago, is accepted now that camera 3 is selected.
    EXPECT_EQ(99, rig.view.thresholdValue);
}

// Drives the settings window through a round trip: moving the scale sends a change to the hosts,
// and the row follows only when an update reports the new value. The gains vector plays the hosts'
// side, so the test decides when a change is confirmed.
TEST(MainWindowControllerActionsTest, TheSettingsWindowShowsTheSelectedCameraAndItsChangesReachTheHosts) {
    ControllerRig rig;
    FakeHosts& hosts = rig.system.addHosts("h", 2).withNames({"left", "right"});
    // The numbers are value, decimals, minimum and maximum. A gain of 2 with one decimal is shown
    // as "gain=2.0", and a black level with none as "black_level=0".
    for (FakeCamera& camera : hosts.cameras)
        camera.settings = cameraRecord(camera.name.c_str(), {numberSetting("gain", 2, 1, 0, 10), numberSetting("black_level", 0, 0, -5, 5)});
    rig.view.toggleScanMode(false);
    rig.startOn("h");
    RecordingSettingsWindow& window = rig.view.window;
    // The hosts report the gains they were given, as gains[camera index], from the next update on.
    std::vector<double> gains = {2, 2};
    rig.system.onUpdate = [&](CameraSettingChangedHandlerInterface& handler, BtExceptionHandler&) {
        for (int i = 0; i < 2; ++i) {
            BhDovraProtocol::NumberSetting& gain = rig.system.camera(i + 1).settings.numberSettings[0];
            // Reporting only real differences makes each change arrive once and not again at every
            // tick. The record is updated before the handler is called, so both hold the same
            // value.
            if (gain.value != gains[static_cast<size_t>(i)]) {
                gain.value = gains[static_cast<size_t>(i)];
                handler.settingChanged(CameraSettingChange{i, "gain", gain.value});
            }
        }
    };

    rig.controller.showCameraSettings();
    EXPECT_TRUE(window.shown);
    EXPECT_EQ("Camera 1 (left) Settings", window.title);
    EXPECT_EQ((std::vector<std::string>{"gain=2.0", "black_level=0"}), window.rows);
    // The scale belongs to a row, and none is selected yet.
    EXPECT_FALSE(window.scaleSensitive);

    window.selectRow(0);
    EXPECT_EQ("on, 1 decimals, 0 to 10, at 2", window.scale());
    rig.system.calls.clear();
    window.moveScale(5);
    EXPECT_EQ(std::vector<std::string>{"changeSetting 1 gain 5"}, rig.system.calls);
    EXPECT_EQ("gain=2.0", window.rows[0]) << "the row changed before the host reported";
    gains[0] = 5;
    ASSERT_TRUE(rig.tick());
    EXPECT_EQ("gain=5.0", window.rows[0]);

    // All cameras: the scale's value goes to every camera at once, and again as it moves.
    rig.system.calls.clear();
    // Choosing all cameras already sends the scale's present value, 5, which gives the first of
    // the two calls expected below.
    window.chooseApplyTo(CameraSettingsWindow::kApplyToAllCameras);
    window.moveScale(7.5f);
    EXPECT_EQ((std::vector<std::string>{"changeSetting all gain 5", "changeSetting all gain 7.5"}), rig.system.calls);
    gains = {7.5, 7.5};
    ASSERT_TRUE(rig.tick());
    EXPECT_EQ("gain=7.5", window.rows[0]);
    // Camera 2 was not on show when its gain changed; its row reads 7.5 because the window is
    // filled anew from that camera's settings.
    rig.view.pressToggle(1);
    EXPECT_EQ("Camera 2 (right) Settings", window.title);
    EXPECT_EQ((std::vector<std::string>{"gain=7.5", "black_level=0"}), window.rows);

    rig.controller.showCameraSettings();
    EXPECT_EQ(1, rig.view.settingsWindowsOpened) << "the window was created twice";

    // Without a connection there is no camera to describe, so the same window falls back to its
    // plain title and no rows.
    rig.controller.disconnect();
    rig.controller.showCameraSettings();
    EXPECT_EQ("Camera Settings", window.title);
    EXPECT_TRUE(window.rows.empty());
}

// Goes from live-feature mode with images on into the overview, once with a stream that starts and
// once with a refused one. Scan mode and the end of live images come in both cases; the
// connection, the timer and the overview survive only in the first.
TEST(MainWindowControllerActionsTest, TheOverviewEntersScanModeFirstAndTurnsBackOffWhenThatFails) {
    struct Case {
        const char* label;
        const char* refusal;
        bool switches;
    } cases[] = {
        {"the realtime stream starts", "", true},
        {"the realtime stream is refused", "The host refused the realtime stream.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        rig.system.addHosts("h", 2);
        // An empty text means that the switch succeeds.
        rig.system.scanModeError = c.refusal;
        rig.view.toggleOverview(false);
        EXPECT_TRUE(rig.system.showsAllCameras()) << "changed while not connected";
        rig.view.toggleScanMode(false);
        EXPECT_FALSE(rig.system.showsAllCameras()) << "the overview needs scan mode";
        // Drops what the steps before the connect may have shown, so the count further down covers
        // only the start and the switch.
        rig.view.shown.clear();
        rig.startOn("h");
        rig.view.setDisplayImages(true);
        EXPECT_TRUE(rig.system.displayImages);
        // The buttons of the single camera are mapped because the overview is off, but they are
        // insensitive outside scan mode.
        EXPECT_EQ("u Mi u Mi u Mi", maskButtons(rig.view));

        rig.view.toggleOverview(true);
        EXPECT_EQ(1, rig.view.scanModeState);
        EXPECT_FALSE(rig.view.displayImages);
        EXPECT_FALSE(rig.system.displayImages) << "live images stayed on in scan mode";
        EXPECT_EQ(c.switches, rig.system.isConnected());
        EXPECT_EQ(c.switches, rig.view.timerPending);
        EXPECT_EQ(c.switches, rig.system.showsAllCameras());
        // The overview toggle has to go back to 0 after a refusal, or it would claim a view that
        // the system does not show.
        EXPECT_EQ(c.switches ? 1 : 0, rig.view.overviewState);
        EXPECT_EQ(c.switches ? 0u : 1u, rig.view.shown.size());
        if (c.switches) {
            EXPECT_EQ("Ms u Ms u Ms u", maskButtons(rig.view));
            rig.view.toggleOverview(false);
            EXPECT_EQ("u Ms u Ms u Ms", maskButtons(rig.view));
        } else {
            EXPECT_EQ("E:" + std::string(c.refusal) + "\n", rig.view.shown[0]);
            EXPECT_EQ("h [not connected]", rig.view.hostLabel);
            EXPECT_EQ(0, rig.view.overviewSensitive);
        }
    }
}

// Live images need a selected camera and live-feature mode. Without a camera the wish is kept but
// the mode stays; with one the controller leaves scan mode by itself, and going back to scan mode
// turns the images off again.
TEST(MainWindowControllerActionsTest, LiveImagesLeaveScanModeOnlyWhenACameraIsSelected) {
    ControllerRig rig;
    rig.system.addHosts("h", 3);
    rig.view.setDisplayImages(true);
    EXPECT_TRUE(rig.system.displayImages);
    EXPECT_TRUE(rig.system.inScanMode()) << "no camera is selected yet";
    // Turned off again so that switching it on after the connect is a real change.
    rig.view.setDisplayImages(false);

    rig.startOn("h");
    rig.view.pressToggle(2);
    rig.system.calls.clear();
    rig.view.setDisplayImages(true);
    EXPECT_FALSE(rig.system.inScanMode());
    EXPECT_TRUE(rig.system.isConnected());
    EXPECT_EQ(0, rig.view.scanModeState);
    EXPECT_EQ(2, rig.view.selectedToggle);
    EXPECT_TRUE(rig.system.displayImages);
    // The camera system sends the selected camera to the live-feature hosts as it switches.
    EXPECT_EQ(3, rig.system.currentCamera);
    // The order counts: the overview goes first, then scan mode, and images are asked for only
    // once live-feature mode is on. The overview call is made even though pressing the toggle had
    // already left it.
    EXPECT_EQ((std::vector<std::string>{"setShowAllCameras 0", "setScanMode 0", "setDisplayImages 1"}),
              rig.system.calls);
    EXPECT_EQ("u Mi u Mi u Mi", maskButtons(rig.view)) << "the mask buttons act only in scan mode";

    rig.view.toggleScanMode(true);
    EXPECT_FALSE(rig.view.displayImages);
    EXPECT_FALSE(rig.system.displayImages);
    EXPECT_EQ("u Ms u Ms u Ms", maskButtons(rig.view));
}
