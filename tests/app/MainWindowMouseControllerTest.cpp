// Tests of the mouse controller of the main window's GL area over a client that records what it
// is asked to do.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Includes the X headers: last (see widgets/BwX11.h).
#include "app/MainWindowMouseController.h"

namespace {

// An overview of three cells of 100 x 100 pixels in a row, cameras 1 to 3; below them no camera.
class RecordingClient : public MainWindow::MouseController::Client {
public:
    bool currentCameraMasks() override { return masksKnown; }
    void selectMaskAt(int x, int y) override { note("selectMaskAt " + pair(x, y)); }
    void pan(int dx, int dy) override { note("pan " + pair(dx, dy)); }
    void zoom(int dx, int dy) override { note("zoom " + pair(dx, dy)); }
    // The corners start the drag and addDraggedMask() ends it. Between the two isDraggingMask()
    // answers true, which is what the controller sees when the button is released.
    void setDraggedMaskCorners(int x0, int y0, int x1, int y1) override {
        dragging = true;
        note("setDraggedMaskCorners " + pair(x0, y0) + " " + pair(x1, y1));
    }
    void addDraggedMask() override {
        dragging = false;
        note("addDraggedMask");
    }
    bool isDraggingMask() override { return dragging; }
    bool showsAllCameras() override { return overview; }
    BtNullable<int> cameraAtPoint(int x, int y) override {
        // Points outside 0 to 299 by 0 to 99 have no camera. The check comes before the division
        // because a small negative x would otherwise round to 0 and count as the first cell.
        if (x < 0 || x >= 300 || y < 0 || y >= 100)
            return BtNullable<int>();
        return BtNullable<int>(x / 100 + 1);
    }
    // Opening a camera leaves the overview, so the remaining steps of a case run against the
    // single view.
    void selectCamera(int camera) override {
        overview = false;
        note("selectCamera " + std::to_string(camera));
    }
    void setDisplayedCamera(const BtNullable<int>& camera) override {
        note("setDisplayedCamera " + (camera.isNull ? std::string("none") : std::to_string(camera.value)));
    }

    // False here, so a case that expects mask calls has to switch it on.
    bool masksKnown = false;
    bool overview = false;
    bool dragging = false;
    std::vector<std::string> calls;

private:
    static std::string pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
    void note(const std::string& call) { calls.push_back(call); }
};

// One thing the pointer does; Leave is the GL area's leave callback, the others X events.
struct Step {
    enum Kind { Press, Release, Motion, AltMotion, Leave } kind;
    unsigned int button;
    int x;
    int y;
};

Step press(unsigned int button, int x, int y) { return {Step::Press, button, x, y}; }
// The position is 0,0 on purpose of no row: expected results such as "selectMaskAt 10,20" must
// come from the press, since the release does not repeat its point.
Step release(unsigned int button) { return {Step::Release, button, 0, 0}; }
Step motion(int x, int y) { return {Step::Motion, 0, x, y}; }
Step altMotion(int x, int y) { return {Step::AltMotion, 0, x, y}; }
Step leave() { return {Step::Leave, 0, 0, 0}; }

void perform(const Step& step, MainWindow::MouseController& controller, RecordingClient& client) {
    // Leaving has its own method on the controller and needs no X event, so it returns before one
    // is built.
    if (step.kind == Step::Leave) {
        controller.leave(client);
        return;
    }
    XEvent event;
    // Clears the whole union, so that fields not filled in below read as 0 whatever the event
    // type.
    std::memset(&event, 0, sizeof event);
    switch (step.kind) {
    case Step::Press:
    case Step::Release:
        event.type = step.kind == Step::Press ? ButtonPress : ButtonRelease;
        event.xbutton.button = step.button;
        event.xbutton.x = step.x;
        event.xbutton.y = step.y;
        break;
    default:
        event.type = MotionNotify;
        event.xmotion.x = step.x;
        event.xmotion.y = step.y;
        // Alt motion carries Button2Mask in every case, even for the right drag. That row still
        // expects a zoom, so the operation has to follow from the button pressed before and not
        // from this mask.
        event.xmotion.state = step.kind == Step::AltMotion ? Mod1Mask | Button2Mask : 0;
        break;
    }
    controller.handleEvent(event, client);
}

}  // namespace

TEST(MainWindowMouseControllerTest, PointerSequencesBecomeViewAndMaskOperations) {
    struct Case {
        const char* label;
        bool overview;
        bool masksKnown;
        std::vector<Step> steps;
        std::vector<std::string> calls;
    };
    // Movements count from the last point, not from the press. In the panning row 100,100 to
    // 110,95 gives "pan 10,-5", then 115,95 gives "pan 5,0", and after the release a further Alt
    // motion gives nothing. In the row with button 4 its press moves the last point to 70,80, so
    // the motion to 75,85 pans by 5,5 and not by 75,85. Mask corners differ: they keep the press
    // point throughout.
    const Case cases[] = {
        {"overview: a click on a cell opens its camera", true, false, {press(1, 150, 50), release(1)},
         {"selectCamera 2"}},
        {"overview: a click beside the cells does nothing", true, false, {press(1, 150, 300), release(1)}, {}},
        {"overview: the camera under the press is opened, not the one under the release", true, false,
         {press(1, 50, 50), motion(250, 50), release(1)}, {"selectCamera 1"}},
        {"overview: moving highlights the cell under the pointer, leaving clears it", true, false,
         {motion(150, 50), motion(150, 300), motion(250, 10), leave()},
         {"setDisplayedCamera 2", "setDisplayedCamera none", "setDisplayedCamera 3", "setDisplayedCamera none"}},
        {"single view: moving highlights nothing", false, true, {motion(150, 50)}, {}},
        {"single view: a left drag draws from the press point and its release adds the mask", false, true,
         {press(1, 10, 20), motion(30, 40), motion(50, 60), release(1)},
         {"setDraggedMaskCorners 10,20 30,40", "setDraggedMaskCorners 10,20 50,60", "addDraggedMask"}},
        {"single view: a click selects the mask under the press point", false, true, {press(1, 10, 20), release(1)},
         {"selectMaskAt 10,20"}},
        {"single view: while the masks are unknown drags and clicks do nothing", false, false,
         {press(1, 10, 20), motion(30, 40), release(1), press(1, 5, 5), release(1)}, {}},
        {"middle drag with Alt pans by each movement", false, true,
         {press(2, 100, 100), altMotion(110, 95), altMotion(115, 95), release(2), altMotion(120, 90)},
         {"pan 10,-5", "pan 5,0"}},
        {"right drag with Alt zooms", false, true, {press(3, 100, 100), altMotion(90, 130), release(3)},
         {"zoom -10,30"}},
        {"middle and right drags without Alt do nothing to the view", false, false,
         {press(2, 100, 100), motion(110, 95), release(2), press(3, 100, 100), motion(90, 130), release(3)}, {}},
        {"with middle and right held Alt motion does nothing", false, true,
         {press(2, 100, 100), press(3, 100, 100), altMotion(110, 110)}, {}},
        {"another button's press only moves the point movements count from", false, true,
         {press(2, 0, 0), press(4, 70, 80), altMotion(75, 85), release(4)}, {"pan 5,5"}},
        {"a left release the area never saw leaves the drag going", false, true,
         {press(1, 10, 10), motion(20, 20), motion(25, 30)},
         {"setDraggedMaskCorners 10,10 20,20", "setDraggedMaskCorners 10,10 25,30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingClient client;
        client.overview = c.overview;
        client.masksKnown = c.masksKnown;
        // One controller serves all steps of a case, because it carries the held buttons and the
        // last point from one event to the next. A new one for each case starts with nothing held.
        MainWindow::MouseController controller;
        for (const Step& step : c.steps)
            perform(step, controller, client);
        EXPECT_EQ(c.calls, client.calls);
    }
}

TEST(MainWindowMouseControllerTest, EachButtonFlagFollowsOnlyItsOwnButton) {
    RecordingClient client;
    MainWindow::MouseController controller;
    EXPECT_FALSE(controller.pressed || controller.panning || controller.zooming);
    perform(press(1, 1, 2), controller, client);
    perform(press(2, 3, 4), controller, client);
    perform(press(3, 5, 6), controller, client);
    EXPECT_TRUE(controller.pressed && controller.panning && controller.zooming);
    // Each press moves the last point, whichever button it is: after 1,2 and 3,4 the third press
    // leaves 5,6.
    EXPECT_EQ(5, controller.lastX);
    EXPECT_EQ(6, controller.lastY);
    // Only panning may end here. The left and right buttons are still held, so their flags have to
    // survive.
    perform(release(2), controller, client);
    EXPECT_TRUE(controller.pressed);
    EXPECT_FALSE(controller.panning);
    EXPECT_TRUE(controller.zooming);
    // Button 5 has none of the three flags. The releases of 1 and 3 then clear the two that are
    // still set.
    perform(release(5), controller, client);
    perform(release(1), controller, client);
    perform(release(3), controller, client);
    EXPECT_FALSE(controller.pressed || controller.panning || controller.zooming);
}
