// Tests of the main window's GL area over a view built under the test shell, an in-memory stream
// view and the controller over the in-memory camera system.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camerasystem/CameraDisplaySettings.h"
#include "graphics/BgwGLWidget.h"
#include "tests/app/ControllerTestSupport.h"
#include "tests/app/MainWindowViewSupport.h"

// Includes the X headers: last (see widgets/BwX11.h).
#include "app/MotifMainWindowGLArea.h"
#include "widgets/BwMotif.h"

namespace {

using controllertest::ControllerRig;
using mainviewtest::MainWindowViewTest;

// Records what it is asked to draw; moves nothing.
class DrawnCameras final : public StreamView {
public:
    bool showsAllCameras() override { return false; }
    BtNullable<int> cameraAtPoint(int, int) override { return BtNullable<int>(); }
    void setDisplayedCamera(const BtNullable<int>&) override {}
    void pan(const BtNullable<int>&, int, int) override {}
    void zoom(const BtNullable<int>&, int, int) override {}
    void resetView(const BtNullable<int>&) override {}
    void setDisplayGlobs(bool) override {}
    // Keeps every call in order, repeats included, so comparing the whole list checks the number
    // of draws as well as the camera.
    void drawCamera(int camera) override { drawn.push_back(camera); }
    void layOutCamera(int) override {}

    std::vector<int> drawn;
};

}  // namespace

TEST(MotifMainWindowGLAreaTest, LevelsFollowTheGammaAndStayInRangeWhateverTheResourceSays) {
    struct Case {
        const char* label;
        float gamma;
        int index;
        int level;
    };
    // The expected level is (index / 127)^(1 / gamma) * 65535, cut to a whole number and held
    // within 0 to 65535. Index 63 gives 32509 at gamma 1 and 46157 at gamma 2. At gamma -2 the
    // power exceeds 1 for indexes below 127, so the level stops at 65535; a gamma that is not a
    // number gives 0.
    const Case cases[] = {
        {"black", 1.0f, 0, 0},
        {"linear middle", 1.0f, 63, static_cast<int>(63 / 127.0 * 65535.0)},
        {"white", 1.0f, 127, 65535},
        {"brighter middle", 2.0f, 63, static_cast<int>(std::sqrt(63 / 127.0) * 65535.0)},
        {"zero gamma below white", 0.0f, 126, 0},
        {"zero gamma white", 0.0f, 127, 65535},
        {"negative gamma black", -2.0f, 0, 65535},
        {"negative gamma middle", -2.0f, 63, 65535},
        {"gamma not a number", std::nanf(""), 63, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.level, MotifMainWindowGLArea::greyRampLevel(c.index, c.gamma));
    }
}

TEST_F(MainWindowViewTest, TheGLAreaTakesTheWindowsPixelsAndDrawsTheSelectedCamera) {
    show();
    ControllerRig rig;
    DrawnCameras stream;
    // Declared after the stream and the rig it is built over, so it is destroyed before them.
    MotifMainWindowGLArea area(view, stream, rig.controller);
    // The extent outlives any one call, so it is zeroed first: the values read below must then
    // come from resize().
    setCameraGridViewExtent(0, 0, 0, 0);
    area.resize();
    // XtVaGetValues writes through these pointers in the resource's own size, so they must be
    // Dimension, not int.
    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(view.glWidget().widget(), XmNwidth, &width, XmNheight, &height, nullptr);
    // The extent's ends are inclusive: a width of 640 gives x1 = 639.
    const CameraGridViewExtent extent = cameraGridViewExtent();
    EXPECT_EQ(0, extent.x0);
    EXPECT_EQ(width - 1, extent.x1);
    EXPECT_EQ(0, extent.y0);
    EXPECT_EQ(height - 1, extent.y1);

    area.expose();
    EXPECT_TRUE(stream.drawn.empty()) << "nothing is drawn without a selected camera";
    rig.controller.cameraToggled(true, 2);
    area.expose();
    // Exactly one entry: selecting the camera added no draw of its own here, and the second expose
    // added one.
    EXPECT_EQ(std::vector<int>{2}, stream.drawn);
}
