// Tests of the main window's mouse and mask editing over in-memory masks and views, with the
// controller over the in-memory camera system: no process, no display.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/ControllerTestSupport.h"
#include "tests/support/StatusText.h"

// Includes the X headers: last (see widgets/BwX11.h).
#include "app/MainWindowMaskEditor.h"

namespace {

using controllertest::ControllerRig;

std::string cameraText(const BtNullable<int>& camera) { return camera.isNull ? "none" : std::to_string(camera.value); }

std::string pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

// Masks and views that record what they are asked. The overview has cameras 1 to 3 in cells of
// 100 x 100 pixels in a row.
class RecordingRoles final : public MaskEditing, public StreamView {
public:
    // True unless a test changes the field, so drags and clicks in the single view get through to
    // the masks.
    bool currentCameraMasks() override { return masksKnown; }
    void selectMaskAt(int x, int y) override { calls.push_back("selectMaskAt " + pair(x, y)); }
    // The flag stays set from the first corners until addDraggedMask(), so isDraggingMask()
    // answers as real masks would in the middle of a drag.
    void setDraggedMaskCorners(int x0, int y0, int x1, int y1) override {
        dragging = true;
        calls.push_back("setDraggedMaskCorners " + pair(x0, y0) + " " + pair(x1, y1));
    }
    void addDraggedMask() override {
        dragging = false;
        calls.push_back("addDraggedMask");
    }
    bool isDraggingMask() override { return dragging; }
    void deleteSelectedMask() override { calls.push_back("deleteSelectedMask"); }
    void autoMaskAllCameras(bool prune) override {
        // Without pruning the recorded text keeps its trailing space, and the expected calls are
        // written as "autoMaskAllCameras " to match.
        calls.push_back(std::string("autoMaskAllCameras ") + (prune ? "prune" : ""));
    }
    void autoMaskCamera(bool prune, BtExceptionHandler& status) override {
        calls.push_back(std::string("autoMaskCamera ") + (prune ? "prune" : ""));
        // The error marks the status object that was handed in. Finding "E:camera refused\n" on
        // the caller's status afterwards proves that the same object came all the way down.
        status.addError("camera refused");
    }
    void clearAllMasks(BtExceptionHandler& status) override {
        calls.push_back("clearAllMasks");
        status.addError("all refused");
    }
    void clearCameraMasks(BtExceptionHandler& status) override {
        calls.push_back("clearCameraMasks");
        status.addError("one refused");
    }

    bool showsAllCameras() override { return overview; }
    BtNullable<int> cameraAtPoint(int x, int y) override {
        // The range has to be checked before the division: -50 / 100 is 0 in C++, which would turn
        // a point left of the cells into camera 1. Inside the range x = 99 gives camera 1, x = 100
        // camera 2 and x = 299 camera 3.
        if (x < 0 || x >= 300 || y < 0 || y >= 100)
            return BtNullable<int>();
        return BtNullable<int>(x / 100 + 1);
    }
    void setDisplayedCamera(const BtNullable<int>& camera) override {
        calls.push_back("setDisplayedCamera " + cameraText(camera));
    }
    void pan(const BtNullable<int>& camera, int dx, int dy) override {
        calls.push_back("pan " + cameraText(camera) + " " + pair(dx, dy));
    }
    void zoom(const BtNullable<int>& camera, int dx, int dy) override {
        calls.push_back("zoom " + cameraText(camera) + " " + pair(dx, dy));
    }
    void resetView(const BtNullable<int>& camera) override { calls.push_back("resetView " + cameraText(camera)); }
    void setDisplayGlobs(bool on) override { calls.push_back(on ? "setDisplayGlobs on" : "setDisplayGlobs off"); }
    void drawCamera(int camera) override { calls.push_back("drawCamera " + std::to_string(camera)); }
    void layOutCamera(int camera) override {
        // Recorded only on request; otherwise lay-outs would turn up in the expected calls of
        // tests that are about something else.
        if (recordLayOut)
            calls.push_back("layOutCamera " + std::to_string(camera));
    }

    bool masksKnown = true;
    bool overview = false;
    bool dragging = false;
    /// The lay-outs before events are recorded among the calls.
    bool recordLayOut = false;
    std::vector<std::string> calls;
};

// The mask editor with its roles and the controller; the cameras it opens are recorded among the
// roles' calls.
struct EditorRig {
    // The same object is passed twice, once as the masks and once as the view, so the calls of
    // both land in one list and their order can be compared. The editor takes the roles and the
    // controller, so it must stay the last member: members are constructed in the order they are
    // declared.
    EditorRig() : editor(roles, roles, controllerRig.controller, &EditorRig::open, this) {}

    // Static, because the editor takes a plain function pointer with a data pointer; data is the
    // rig that the constructor passed as this. Opening a camera also ends the overview, so later
    // events meet the single view.
    static void open(void* data, int camera) {
        EditorRig* rig = static_cast<EditorRig*>(data);
        rig->roles.overview = false;
        rig->roles.calls.push_back("open " + std::to_string(camera));
    }

    void button(int type, unsigned int number, int x, int y) {
        XEvent event;
        // XEvent is a union, and the type says which member applies. Clearing all of it first
        // gives the fields that are not set here, such as the modifier state of a button event,
        // the value 0.
        std::memset(&event, 0, sizeof event);
        event.type = type;
        event.xbutton.button = number;
        event.xbutton.x = x;
        event.xbutton.y = y;
        editor.pointerEvent(event);
    }
    // The state carries the modifiers and buttons held during the movement, as X reports them. The
    // caller has to pass a mask that fits the presses sent before.
    void motion(int x, int y, unsigned int state) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.type = MotionNotify;
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.state = state;
        editor.pointerEvent(event);
    }

    ControllerRig controllerRig;
    RecordingRoles roles;
    MainWindowMaskEditor editor;
};

}  // namespace

TEST(MainWindowMaskEditorTest, PointerEventsReachTheMasksAndTheSelectedCamerasView) {
    struct Case {
        const char* label;
        // 0: no camera selected.
        int selected;
        bool overview;
        // A plain function pointer, so the lambdas in the table cannot capture anything and reach
        // the editor only through the rig they are given.
        void (*script)(EditorRig& rig);
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"a middle drag with Alt pans the selected camera's view", 2, false,
         [](EditorRig& rig) {
             // The press sets the point that movement is counted from: 110 - 100 = 10 and 95 - 100
             // = -5 give "pan 2 10,-5", where 2 is the selected camera.
             rig.button(ButtonPress, Button2, 100, 100);
             rig.motion(110, 95, Mod1Mask | Button2Mask);
         },
         {"pan 2 10,-5"}},
        {"a right drag with Alt zooms the selected camera's view", 3, false,
         [](EditorRig& rig) {
             // The zoom gets the raw pointer movement as well: 90 - 100 = -10 and 130 - 100 = 30.
             rig.button(ButtonPress, Button3, 100, 100);
             rig.motion(90, 130, Mod1Mask | Button3Mask);
         },
         {"zoom 3 -10,30"}},
        {"without a selection the view operations name no camera", 0, false,
         [](EditorRig& rig) {
             rig.button(ButtonPress, Button2, 0, 0);
             rig.motion(1, 2, Mod1Mask | Button2Mask);
         },
         {"pan none 1,2"}},
        {"a left drag draws the mask and its release adds it", 1, false,
         [](EditorRig& rig) {
             // The press point stays the fixed corner of the mask and the motion supplies the
             // other one. The press alone records no call.
             rig.button(ButtonPress, Button1, 10, 20);
             rig.motion(30, 40, Button1Mask);
             rig.button(ButtonRelease, Button1, 30, 40);
         },
         {"setDraggedMaskCorners 10,20 30,40", "addDraggedMask"}},
        {"a left click selects the mask under the press point", 1, false,
         [](EditorRig& rig) {
             // The release is 5 pixels away from the press in both directions, but with no motion
             // event between them it still counts as a click, and the press point 10,20 is the one
             // used.
             rig.button(ButtonPress, Button1, 10, 20);
             rig.button(ButtonRelease, Button1, 15, 25);
         },
         {"selectMaskAt 10,20"}},
        {"a click on an overview cell opens its camera through the window", 0, true,
         [](EditorRig& rig) {
             // x = 250 lies in the third cell, as 250 / 100 + 1 = 3. No camera is selected
             // beforehand, so the number can only come from the point.
             rig.button(ButtonPress, Button1, 250, 50);
             rig.button(ButtonRelease, Button1, 250, 50);
         },
         {"open 3"}},
        {"a click beside the overview's cells opens nothing", 0, true,
         [](EditorRig& rig) {
             // The cells end at y = 100, so y = 150 has no camera under it although x would fit
             // the third cell.
             rig.button(ButtonPress, Button1, 250, 150);
             rig.button(ButtonRelease, Button1, 250, 150);
         },
         {}},
        {"hovering highlights the overview's cell and leaving clears it", 0, true,
         [](EditorRig& rig) {
             // State 0 means no button is held. x = 150 lies in the second cell, and leaving must
             // pass a null camera to take the highlight away again.
             rig.motion(150, 50, 0);
             rig.editor.pointerLeft();
         },
         {"setDisplayedCamera 2", "setDisplayedCamera none"}},
        {"reset and delete act on the selected camera", 4, false,
         [](EditorRig& rig) {
             // Neither call goes through a pointer event. The reset names the selected camera,
             // while the delete carries no camera number.
             rig.editor.resetView();
             rig.editor.deleteSelectedMask();
         },
         {"resetView 4", "deleteSelectedMask"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new rig for each case keeps a button still held, a selection or a recorded call from
        // reaching the next row.
        EditorRig rig;
        if (c.selected != 0)
            rig.controllerRig.controller.cameraToggled(true, c.selected);
        rig.roles.overview = c.overview;
        c.script(rig);
        // The whole list is compared, so a surplus call or a wrong order fails just like a missing
        // one.
        EXPECT_EQ(c.calls, rig.roles.calls);
    }
}

TEST(MainWindowMaskEditorTest, TheSelectedCamerasViewIsLaidOutBeforeEachEventOfTheSingleView) {
    struct Case {
        const char* label;
        // 0: no camera selected.
        int selected;
        bool overview;
        // Only the release is covered. In the overview no lay-out is expected even though camera 3
        // is selected, and the click opens camera 1, the cell at x = 10. Without a selection there
        // is no camera to lay out, but the click still selects a mask.
        std::vector<std::string> calls;
    } cases[] = {
        {"a camera of the single view", 3, false, {"layOutCamera 3", "selectMaskAt 10,20"}},
        {"the overview", 3, true, {"open 1"}},
        {"no camera selected", 0, false, {"selectMaskAt 10,20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EditorRig rig;
        if (c.selected != 0)
            rig.controllerRig.controller.cameraToggled(true, c.selected);
        rig.roles.overview = c.overview;
        rig.button(ButtonPress, Button1, 10, 20);
        // Switched on after the press, so the list holds the lay-out before the release alone.
        // Because lay-outs and mask calls share one list, "layOutCamera 3" standing first proves
        // that it came before the selection.
        rig.roles.recordLayOut = true;
        rig.button(ButtonRelease, Button1, 10, 20);
        EXPECT_EQ(c.calls, rig.roles.calls);
    }
}

TEST(MainWindowMaskEditorTest, AMaskButtonActsOnlyWhenTheControllerAllowsIt) {
    enum Button { AutoAll, AutoAllPrune, AutoCamera, AutoCameraPrune, ClearAll, ClearCamera };
    struct Case {
        const char* label;
        // -1: not connected; otherwise the connection's camera count.
        int cameras;
        bool masks;
        Button button;
        // Null where the action is carried out, otherwise the text the editor returns. A refused
        // action must leave both the calls and the status empty.
        const char* refusal;
        std::vector<std::string> calls;
        // What the action left on the status given.
        std::string status;
    };
    const char* const kNoMasks = "Masks are not supported by the Dovra server.";
    const Case cases[] = {
        {"auto-masking every camera", 2, true, AutoAll, nullptr, {"autoMaskAllCameras "}, ""},
        {"pruning every camera", 2, true, AutoAllPrune, nullptr, {"autoMaskAllCameras prune"}, ""},
        {"auto-masking every camera without masks", 2, false, AutoAll, kNoMasks, {}, ""},
        {"auto-masking every camera without cameras", 0, true, AutoAll, "No cameras are configured.", {}, ""},
        {"auto-masking one camera", 2, true, AutoCamera, nullptr, {"autoMaskCamera "}, "E:camera refused\n"},
        {"pruning one camera", 2, true, AutoCameraPrune, nullptr, {"autoMaskCamera prune"}, "E:camera refused\n"},
        {"auto-masking one camera without masks", 2, false, AutoCameraPrune, kNoMasks, {}, ""},
        {"clearing every camera", 2, true, ClearAll, nullptr, {"clearAllMasks"}, "E:all refused\n"},
        {"clearing every camera without masks", 2, false, ClearAll, kNoMasks, {}, ""},
        {"clearing one camera", 2, true, ClearCamera, nullptr, {"clearCameraMasks"}, "E:one refused\n"},
        {"clearing one camera without masks", 2, false, ClearCamera, kNoMasks, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EditorRig rig;
        // The host gets its camera count and mask support before startOn() names it, so the
        // controller starts on a system that is already set up.
        rig.controllerRig.system.addHosts("h", c.cameras).masks = c.masks;
        rig.controllerRig.startOn("h");
        BtExceptionHandler status;
        const char* refusal = nullptr;
        switch (c.button) {
        case AutoAll:
        case AutoAllPrune:
            // The two enumerators of a pair share one call and differ only in the prune flag. This
            // call takes no status, which is why its rows expect an empty one.
            refusal = rig.editor.autoMaskAll(c.button == AutoAllPrune);
            break;
        case AutoCamera:
        case AutoCameraPrune:
            refusal = rig.editor.autoMaskCamera(c.button == AutoCameraPrune, status);
            break;
        case ClearAll:
            refusal = rig.editor.clearAllMasks(status);
            break;
        case ClearCamera:
            refusal = rig.editor.clearCameraMasks(status);
            break;
        }
        // EXPECT_STREQ takes two null pointers as equal and null against a text as different, so
        // rows with and without a refusal share this check.
        EXPECT_STREQ(c.refusal, refusal);
        EXPECT_EQ(c.calls, rig.roles.calls);
        EXPECT_EQ(c.status, StatusText(status));
    }
}
