// Tests of the controller's rules behind the main window's actions: camera stepping, the camera keys, threshold stepping, the editor and mask refusals and connecting from the host list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhDovraWire.h"
#include "tests/app/ControllerTestSupport.h"
#include "toolkit/BtDLList.h"

using namespace controllertest;
using camerasystemtest::hostText;
using camerasystemtest::simhostProgram;
using simhosttest::SimHostProcess;

namespace {

// Starts rig on the first host of process; fails the test when it does not connect.
void startOn(ControllerRig& rig, const SimHostProcess& process) {
    rig.controller.setCommandLineHost(hostText(process, 1).c_str());
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
}

// 0 for null.
int orZero(const BtNullable<int>& camera) { return camera.isNull ? 0 : camera.value; }

}  // namespace

TEST(MainWindowControllerRulesTest, SteppingTheCameraWrapsAroundTheToggles) {
    struct Case {
        const char* label;
        int selected;  // 0: none
        int step;
        int toggles;
        int expected;  // 0: nothing to select
    } cases[] = {
        {"next within the toggles", 2, 1, 4, 3},
        {"next after the last wraps to the first", 4, 1, 4, 1},
        {"previous within the toggles", 3, -1, 4, 2},
        {"previous before the first wraps to the last", 1, -1, 4, 4},
        {"a single toggle steps onto itself", 1, 1, 1, 1},
        {"nothing without a selection", 0, 1, 4, 0},
        {"nothing without toggles", 2, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        if (c.selected != 0)
            rig.controller.cameraToggled(true, c.selected);
        EXPECT_EQ(c.expected, orZero(rig.controller.steppedCamera(c.step, c.toggles)));
    }
}

TEST(MainWindowControllerRulesTest, ACameraKeySelectsOnlyACameraThatIsThereAndNotSelected) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3"});
    ControllerRig rig;
    startOn(rig, process);
    using Key = MainWindowController::CameraKey;
    struct Case {
        const char* label;
        int camera;
        int toggles;
        Key expected;
    } cases[] = {
        {"another camera is selected", 2, 3, Key::Select},
        {"the selected camera is left alone", 1, 3, Key::Ignore},
        {"a camera past the connection's rings the bell", 4, 5, Key::Bell},
        {"a camera past the toggles rings the bell", 3, 2, Key::Bell},
        {"no camera is left alone", 0, 3, Key::Ignore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(rig.controller.cameraKeyPressed(c.camera, c.toggles)));
    }
}

TEST(MainWindowControllerRulesTest, SteppingTheThresholdStaysWithinItsRangeAndSendsItToTheSelectedCamera) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3", "--thresholds", "10,20,30"});
    struct Case {
        const char* label;
        int shown;
        int step;
        int shownAfter;  // -1: the view was not told
        int sent;        // the selected camera's threshold afterwards; -1: as it was
    } cases[] = {
        {"up", 20, 1, 21, 21},
        {"down", 20, -1, 19, 19},
        {"up to the top", BhDovraProtocol::kMaxThreshold - 1, 1, BhDovraProtocol::kMaxThreshold,
         BhDovraProtocol::kMaxThreshold},
        {"not past the top", BhDovraProtocol::kMaxThreshold, 1, -1, -1},
        {"down to the bottom", BhDovraProtocol::kMinThreshold + 1, -1, BhDovraProtocol::kMinThreshold,
         BhDovraProtocol::kMinThreshold},
        {"not below the bottom", BhDovraProtocol::kMinThreshold, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        startOn(rig, process);
        rig.view.pressToggle(1);
        rig.view.thresholdValue = -1;
        const int before = rig.system.cameraThreshold(2);
        rig.controller.stepThreshold(c.shown, c.step);
        EXPECT_EQ(c.shownAfter, rig.view.thresholdValue);
        EXPECT_EQ(c.sent < 0 ? before : c.sent, rig.system.cameraThreshold(2));
        EXPECT_EQ(10, rig.system.cameraThreshold(1)) << "another camera's threshold changed";
    }
}

TEST(MainWindowControllerRulesTest, TheEditorAndTheMaskActionsSayWhyTheyCannotRun) {
    ControllerRig rig;
    EXPECT_STREQ("Can't edit cameras while not connected.", rig.controller.cameraEditorRefusal());
    EXPECT_STREQ("No cameras are configured.", rig.controller.autoMaskAllRefusal());
    EXPECT_EQ(nullptr, rig.controller.maskRefusal());

    SimHostProcess one(simhostProgram(), {"--port", "0", "--cameras", "2"});
    SimHostProcess noMasks(simhostProgram(), {"--port", "0", "--cameras", "2", "--flags", "5"});
    startOn(rig, one);
    EXPECT_EQ(nullptr, rig.controller.cameraEditorRefusal());
    EXPECT_EQ(nullptr, rig.controller.autoMaskAllRefusal());
    EXPECT_EQ(nullptr, rig.controller.maskRefusal());

    rig.controller.disconnect();
    rig.controller.setCommandLineHost((hostText(one, 1) + "," + hostText(noMasks, 1)).c_str());
    rig.controller.start();
    ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
    EXPECT_STREQ("Camera editing is not supported with multiple hosts.", rig.controller.cameraEditorRefusal());
    EXPECT_STREQ("Masks are not supported by the Dovra server.", rig.controller.autoMaskAllRefusal());
    EXPECT_STREQ("Masks are not supported by the Dovra server.", rig.controller.maskRefusal());
}

TEST(MainWindowControllerRulesTest, ConnectingFromTheHostListTakesTheEditedListOverOnlyWhenTheHostConnects) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2"});
    ControllerRig rig;
    rig.writeHostsFile({"old"}, 0);
    BtDLList<BtStr> entries;
    entries.append("127.0.0.1:1");
    entries.append(hostText(process, 1).c_str());
    using Outcome = MainWindowController::HostListConnect;

    EXPECT_EQ(static_cast<int>(Outcome::ConnectFailed),
              static_cast<int>(rig.controller.connectToHostListEntry(entries, 0)));
    EXPECT_FALSE(rig.system.isConnected());
    EXPECT_TRUE(BtGlobalExceptionHandler.errorAddedSince(nullptr)) << "the reasons are left to show";
    BtGlobalExceptionHandler.clear();
    EXPECT_EQ("", rig.hostList()) << "the list was taken over";

    EXPECT_EQ(static_cast<int>(Outcome::Connected), static_cast<int>(rig.controller.connectToHostListEntry(entries, 1)));
    EXPECT_TRUE(rig.system.isConnected());
    EXPECT_EQ("127.0.0.1:1,[" + hostText(process, 1) + "]", rig.hostList());
    EXPECT_EQ(1, rig.controller.selectedCamera().value);
    EXPECT_TRUE(rig.view.timerPending);
    EXPECT_NE(std::string::npos, rig.view.hostLabel.find(hostText(process, 1)));
    BhAcquireHosts saved;
    ASSERT_TRUE(saved.load()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_EQ(2, saved.hostCount());
    EXPECT_EQ(1, saved.currentIndex());
}
