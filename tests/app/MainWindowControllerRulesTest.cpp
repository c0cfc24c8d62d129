// Tests of the controller's rules behind the main window's actions: camera stepping, the camera keys, threshold stepping, the editor and mask refusals and connecting from the host list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhDovraWire.h"
#include "tests/app/ControllerTestSupport.h"
#include "toolkit/BtDLList.h"

using namespace controllertest;

namespace {

// 0 for null.
int orZero(const BtNullable<int>& camera) { return camera.isNull ? 0 : camera.value; }

}  // namespace

// The selection is set without any connection, since stepping depends only on the selected camera
// and the number of toggles. Null results are compared as 0, which cannot clash with a camera
// because numbers start at 1.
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
        // Leaving this out for 0 keeps the controller in its initial state, with no camera
        // selected.
        if (c.selected != 0)
            rig.controller.cameraToggled(true, c.selected);
        EXPECT_EQ(c.expected, orZero(rig.controller.steppedCamera(c.step, c.toggles)));
    }
}

// The start selects camera 1 of 3, and the cases share that one connection. The key call only
// answers what to do: after Select for camera 2, the next case still finds camera 1 selected.
TEST(MainWindowControllerRulesTest, ACameraKeySelectsOnlyACameraThatIsThereAndNotSelected) {
    ControllerRig rig;
    rig.system.addHosts("h", 3);
    rig.startOn("h");
    using Key = MainWindowController::CameraKey;
    struct Case {
        const char* label;
        int camera;
        // The number of toggles is a limit of its own beside the connection's cameras. Camera 4
        // fails with 5 toggles but 3 cameras, and camera 3 fails with 3 cameras but 2 toggles.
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

// Each case steps once from a shown value and checks three places: the field, the selected
// camera's threshold and the number of calls to the hosts. At either end of the range, and without
// a connection, none of them may change.
TEST(MainWindowControllerRulesTest, SteppingTheThresholdStaysWithinItsRangeAndSendsItToTheSelectedCamera) {
    struct Case {
        const char* label;
        bool connected;
        int shown;
        int step;
        int shownAfter;  // -1: the view was not told
        int sent;        // the selected camera's threshold afterwards; -1: as it was
    } cases[] = {
        {"up", true, 20, 1, 21, 21},
        {"down", true, 20, -1, 19, 19},
        {"up to the top", true, BhDovraProtocol::kMaxThreshold - 1, 1, BhDovraProtocol::kMaxThreshold,
         BhDovraProtocol::kMaxThreshold},
        {"not past the top", true, BhDovraProtocol::kMaxThreshold, 1, -1, -1},
        {"down to the bottom", true, BhDovraProtocol::kMinThreshold + 1, -1, BhDovraProtocol::kMinThreshold,
         BhDovraProtocol::kMinThreshold},
        {"not below the bottom", true, BhDovraProtocol::kMinThreshold, -1, -1, -1},
        {"not while not connected", false, 20, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ControllerRig rig;
        rig.system.addHosts("h", 3).withThresholds({10, 20, 30});
        rig.startOn("h");
        // Selects camera 2, whose threshold of 20 lies between its neighbours' 10 and 30, so a
        // value sent to the wrong camera stands out.
        rig.view.pressToggle(1);
        if (!c.connected)
            rig.controller.disconnect();
        rig.view.thresholdValue = -1;
        // Selecting and disconnecting make calls and write to the field as well, so both are reset
        // just before the step.
        rig.system.calls.clear();
        // The step counts from the shown value, not from the camera's 20; that is how the cases
        // near the limits work without setting the camera first.
        rig.controller.stepThreshold(c.shown, c.step);
        EXPECT_EQ(c.shownAfter, rig.view.thresholdValue);
        // Where nothing is sent, the camera must still have its starting value of 20.
        EXPECT_EQ(c.sent < 0 ? 20 : c.sent, rig.system.cameraThreshold(2));
        EXPECT_EQ(c.sent < 0 ? 0u : 1u, rig.system.calls.size()) << "another camera's threshold changed";
        EXPECT_EQ(10, rig.system.cameraThreshold(1)) << "another camera's threshold changed";
    }
}

// An edit for an enabled camera goes out as typed. For a camera of a disabled host it cannot go
// out, so the field must return to the threshold the camera really has.
TEST(MainWindowControllerRulesTest, AnEditedThresholdThatCannotBeSentIsNotLeftStanding) {
    ControllerRig rig;
    FakeHosts& hosts = rig.system.addHosts("h", 2).withThresholds({10, 20});
    hosts.cameras[1].disabled = true;
    rig.startOn("h");
    rig.controller.thresholdEdited(42);
    EXPECT_EQ(42, rig.system.cameraThreshold(1));

    // The disabled camera.
    rig.view.pressToggle(1);
    rig.system.calls.clear();
    // The control shows what the operator typed.
    rig.view.thresholdValue = 43;
    rig.controller.thresholdEdited(43);
    // 20 is the threshold of camera 2, so the field is put back to that and not to the 42 last
    // sent to camera 1.
    EXPECT_EQ(20, rig.view.thresholdValue) << "the control kept a value that was not sent";
    EXPECT_TRUE(rig.system.calls.empty());
}

// A null refusal means that the action may run; otherwise the text is the reason. The three states
// tried are no connection, one host with masks, and two hosts without them.
TEST(MainWindowControllerRulesTest, TheEditorAndTheMaskActionsSayWhyTheyCannotRun) {
    ControllerRig rig;
    EXPECT_STREQ("Can't edit cameras while not connected.", rig.controller.cameraEditorRefusal());
    EXPECT_STREQ("No cameras are configured.", rig.controller.autoMaskAllRefusal());
    // Without a connection the general mask check has no host to object to, so only the two
    // actions above give a reason.
    EXPECT_EQ(nullptr, rig.controller.maskRefusal());

    rig.system.addHosts("one", 2);
    FakeHosts& two = rig.system.addHosts("one,noMasks", 4);
    // Two names make this a connection to two hosts, which is what the editor objects to. The
    // missing masks are a separate cause, for the other two refusals.
    two.names = {"one", "noMasks"};
    two.masks = false;
    rig.startOn("one");
    EXPECT_EQ(nullptr, rig.controller.cameraEditorRefusal());
    EXPECT_EQ(nullptr, rig.controller.autoMaskAllRefusal());
    EXPECT_EQ(nullptr, rig.controller.maskRefusal());

    rig.controller.disconnect();
    rig.startOn("one,noMasks");
    EXPECT_STREQ("Camera editing is not supported with multiple hosts.", rig.controller.cameraEditorRefusal());
    EXPECT_STREQ("Masks are not supported by the Dovra server.", rig.controller.autoMaskAllRefusal());
    EXPECT_STREQ("Masks are not supported by the Dovra server.", rig.controller.maskRefusal());
}

// Covers the three outcomes with one list: entry 0 is unknown to the fake system and fails to
// connect, entry 1 connects but fails to start, and entry 2 works. The list may be taken over only
// by the last.
TEST(MainWindowControllerRulesTest, ConnectingFromTheHostListTakesTheEditedListOverOnlyWhenTheHostConnects) {
    ControllerRig rig;
    rig.writeHostsFile({"old"}, 0);
    rig.system.addHosts("good:4000", 2);
    rig.system.addHosts("late:4000", 2);
    BtDLList<BtStr> entries;
    entries.append("127.0.0.1:1");
    entries.append("late:4000");
    entries.append("good:4000");
    using Outcome = MainWindowController::HostListConnect;

    EXPECT_EQ(static_cast<int>(Outcome::ConnectFailed),
              static_cast<int>(rig.controller.connectToHostListEntry(entries, 0)));
    EXPECT_FALSE(rig.system.isConnected());
    EXPECT_TRUE(BtGlobalExceptionHandler.errorAddedSince(nullptr)) << "the reasons are left to show";
    BtGlobalExceptionHandler.clear();
    EXPECT_EQ("", rig.hostList()) << "the list was taken over";

    // Set only now, so that the connect itself succeeds and the failure falls into the start that
    // follows it.
    rig.system.startError = "No camera settings.";
    EXPECT_EQ(static_cast<int>(Outcome::StartFailed),
              static_cast<int>(rig.controller.connectToHostListEntry(entries, 1)));
    // Unlike a failed connect, which leaves its reasons in the global handler for the caller, a
    // failed start is shown by the controller itself.
    EXPECT_EQ(std::vector<std::string>{"E:No camera settings.\n"}, rig.view.shown) << "the failed start was not shown";
    EXPECT_EQ("", rig.hostList()) << "the list was taken over";
    // The error would otherwise make the third attempt fail as well.
    rig.system.startError = "";

    EXPECT_EQ(static_cast<int>(Outcome::Connected), static_cast<int>(rig.controller.connectToHostListEntry(entries, 2)));
    EXPECT_TRUE(rig.system.isConnected());
    // The brackets mark the current entry. The whole edited list is taken over, including the two
    // entries that failed.
    EXPECT_EQ("127.0.0.1:1,late:4000,[good:4000]", rig.hostList());
    EXPECT_EQ(1, rig.controller.selectedCamera().value);
    EXPECT_TRUE(rig.view.timerPending);
    EXPECT_EQ("good:4000", rig.view.hostLabel);
    BhAcquireHosts saved;
    ASSERT_TRUE(saved.load()) << StatusText(BtGlobalExceptionHandler);
    // Three hosts with index 2 in place of the one old entry show that the file on disk was
    // rewritten.
    EXPECT_EQ(3, saved.hostCount());
    EXPECT_EQ(2, saved.currentIndex());
}
