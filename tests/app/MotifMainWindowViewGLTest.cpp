// Tests of the main window's GL area: the widget it makes, the callbacks that reach the view and
// the camera grid drawn into it, read back pixel by pixel.
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "camerasystem/CameraDisplayData.h"
#include "camerasystem/CameraDisplaySettings.h"
#include "camerasystem/CameraViewDrawing.h"
#include "graphics/BgGLHeaders.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgwGLWidget.h"
#include "hostclient/BhDovraSegment.h"
#include "tests/app/MainWindowViewSupport.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {
namespace {

bool glLogged(const RecordingView& view, const std::string& call) {
    for (const std::string& entry : view.glLog) {
        if (entry == call) {
            return true;
        }
    }
    return false;
}

TEST_F(MainWindowViewTest, TheGLAreaIsMadeFromTheImageSizeResources) {
    Widget gl = widget("glWidgetForm.glWidget");
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl, view.glWidget().widget());
    EXPECT_TRUE(XtIsManaged(gl));
    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(gl, XmNwidth, &width, XmNheight, &height, nullptr);
    // The test program's fallback resources are the program's own.
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 726);
    EXPECT_EQ(view.glWidget().normal.clearColour, 0x7F7F7Fu);
    EXPECT_FALSE(view.glWidget().normal.clearOnRedraw);
    EXPECT_TRUE(view.glWidget().normal.rgba);
    EXPECT_TRUE(view.glWidget().normal.doubleBuffer);
}

TEST_F(MainWindowViewTest, TheGLCallbacksReachTheView) {
    show();
    ASSERT_TRUE(PumpUntil([&] { return glLogged(view, "glInit") && glLogged(view, "glResize"); }));
    view.glLog.clear();
    view.redraw();
    EXPECT_EQ(view.glLog.size(), 1u);
    EXPECT_TRUE(glLogged(view, "glExpose"));

    Widget gl = view.glWidget().widget();
    MovePointer(gl, 20, 20);
    Click(gl);
    ASSERT_TRUE(PumpUntil([&] { return glLogged(view, "glInput " + std::to_string(ButtonPress)); }));
    MovePointer(XtNameToWidget(view.mainForm(), "*hostBtn"), 5, 5);
    ASSERT_TRUE(PumpUntil([&] { return glLogged(view, "glPointerEvent"); }));
}

TEST_F(MainWindowViewTest, TheCameraGridAppearsInTheGLArea) {
    // Two cameras in the overview; the first one's frame is disabled, so its cell shows a white
    // cross through its middle, while the second shows its black image area. The left column
    // of the view separates the cells and keeps the background.
    CameraDisplayData display;
    display.setShowAllCameras(true);
    display.allGlobs.resize(2);
    BtDArray<bool> disabled;
    disabled.append(true);
    disabled.append(false);
    display.setFrameDisabledStates(disabled);
    BtDArray<BtDArray<BhCircularMask> > circles;
    circles.resize(2);
    display.setAllCircularMasks(circles, true);
    display.allRectangularMasks.resize(2);
    display.imageRegions.resize(2);
    BgImageView::CamDrawInfo state;
    BtDArray<BhDovraProtocol::Segment> liveFrame;
    struct Probe {
        int x;
        int y;
        unsigned char rgba[4];
    };
    Probe probes[3] = {};
    int drawn = 0;
    view.draw = [&] {
        BgwGLWidget::Window& window = view.glWidget().normal;
        setCameraGridViewExtent(0, window.width - 1, 0, window.height - 1);
        BgOrtho2D(-0.5, window.width - 0.5, -0.5, window.height - 0.5);
        window.clear();
        drawCameraView(display, state, ImageSize{0, 0}, nullptr, liveFrame);
        for (Probe& probe : probes) {
            glReadPixels(probe.x, probe.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, probe.rgba);
        }
        ++drawn;
    };
    show();
    ASSERT_TRUE(PumpUntil([&] { return glLogged(view, "glInit") && view.glWidget().normal.width > 0; }));
    const int width = view.glWidget().normal.width;
    const int height = view.glWidget().normal.height;
    setCameraGridViewExtent(0, width - 1, 0, height - 1);
    // Each cell's middle, as the grid's hit test lays the cells out.
    for (int camera = 1; camera <= 2; ++camera) {
        int left = width;
        int right = -1;
        int bottom = height;
        int top = -1;
        for (int x = 0; x < width; x += 4) {
            for (int y = 0; y < height; y += 4) {
                if (display.cameraAtPoint(x, y) == camera) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    bottom = std::min(bottom, y);
                    top = std::max(top, y);
                }
            }
        }
        ASSERT_LE(left, right) << "camera " << camera << " has a cell";
        probes[camera - 1].x = (left + right) / 2;
        probes[camera - 1].y = (bottom + top) / 2;
    }
    probes[2].x = 0;
    probes[2].y = probes[0].y;
    drawn = 0;
    view.redraw();
    ASSERT_EQ(drawn, 1);
    SCOPED_TRACE("cell 1 at " + std::to_string(probes[0].x) + "," + std::to_string(probes[0].y));
    EXPECT_EQ(probes[0].rgba[0], 0xFF);
    EXPECT_EQ(probes[0].rgba[1], 0xFF);
    EXPECT_EQ(probes[0].rgba[2], 0xFF);
    EXPECT_EQ(probes[1].rgba[0], 0x00);
    EXPECT_EQ(probes[1].rgba[1], 0x00);
    EXPECT_EQ(probes[1].rgba[2], 0x00);
    EXPECT_EQ(probes[2].rgba[0], 0x7F);
    EXPECT_EQ(probes[2].rgba[1], 0x7F);
    EXPECT_EQ(probes[2].rgba[2], 0x7F);
}

}  // namespace
}  // namespace mainviewtest
