// MotifMainWindowGLArea: the main window's GL area: the colour-index colormap, the projection and the drawing.
#include "app/MotifMainWindowGLArea.h"

#include <algorithm>
#include <cmath>

#include "camerasystem/CameraDisplaySettings.h"
#include "graphics/BgMatrix.h"
#include "graphics/BgwGLWidget.h"
#include "widgets/BwResources.h"
// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// The colour-index colormap: two signal colours below a grey ramp of 128 levels.
constexpr unsigned long kRedPixel = 127;
constexpr unsigned long kBluePixel = 126;
constexpr unsigned long kFirstGreyPixel = 128;
// The ramp fills pixels 128 to 255, so the colormap needs at least 256 cells.
constexpr int kGreyLevels = 128;
constexpr double kFullIntensity = 65535.0;

void storeColour(Display* display, Colormap map, unsigned long pixel, unsigned short red, unsigned short green,
                 unsigned short blue) {
    XColor colour;
    colour.pixel = pixel;
    colour.red = red;
    colour.green = green;
    colour.blue = blue;
    colour.flags = DoRed | DoGreen | DoBlue;
    XStoreColor(display, map, &colour);
}

}  // namespace

unsigned short MotifMainWindowGLArea::greyRampLevel(int index, float gamma) {
    // With gamma 2, index 64 gives (64 / 127)^0.5, about 0.71, hence level 46522; with gamma 1 it
    // gives 33025.
    const double level = std::pow(index / double(kGreyLevels - 1), 1.0 / gamma) * kFullIntensity;
    // Converting a value outside the range, or not a number, would be undefined.
    if (!(level >= 0.0)) {
        // The negated test also catches a level that is not a number, which a plain "level < 0.0"
        // would let through to the cast.
        return 0;
    }
    return static_cast<unsigned short>(std::min(level, kFullIntensity));
}

void MotifMainWindowGLArea::readGamma() {
    if (BwHasResource(view.mainForm(), "gamma")) {
        gamma = BwGetFloatResource(view.mainForm(), "gamma");
    }
}

// The gamma is baked into the colour cells here, so readGamma must run first to have an effect.
// The GL widget must already be realized, since its window is used below.
void MotifMainWindowGLArea::init() {
    BgwGLWidget::Window& area = view.glWidget().normal;
    if (!isColorMapMode() || area.widget == nullptr) {
        return;
    }
    Widget widget = area.widget;
    XVisualInfo* info = area.visualInfo();
    // A view that fell back to RGBA has a visual whose cells cannot be written.
    if (info == nullptr || (info->c_class != PseudoColor && info->c_class != GrayScale)) {
        return;
    }
    Display* display = XtDisplay(widget);
    // AllocAll makes every cell writable, as storing at fixed pixel numbers requires; X refuses it
    // for visuals with read-only cells.
    const Colormap map = XCreateColormap(display, XtWindow(widget), info->visual, AllocAll);
    area.setColormap(map);
    storeColour(display, map, kRedPixel, 65535, 0, 0);
    storeColour(display, map, kBluePixel, 0, 0, 65535);
    for (int i = 0; i < kGreyLevels; ++i) {
        const unsigned short v = greyRampLevel(i, gamma);
        storeColour(display, map, kFirstGreyPixel + static_cast<unsigned long>(i), v, v, v);
    }
    Widget shell = MotifMainWindowView::topLevelWidget();
    // An unrealized shell has no window to set the property on. The GL window is listed first, so
    // its colormap takes priority over the shell's.
    if (shell != nullptr && XtIsRealized(shell)) {
        ::Window windows[2] = {XtWindow(widget), XtWindow(shell)};
        XSetWMColormapWindows(display, XtWindow(shell), windows, 2);
    }
}

void MotifMainWindowGLArea::resize() {
    Widget widget = view.glWidget().normal.widget;
    if (widget == nullptr) {
        return;
    }
    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
    setCameraGridViewExtent(0, width - 1, 0, height - 1);
    // The half-pixel margin puts whole coordinates on pixel centres: a width of 640 spans -0.5 to
    // 639.5, so x = 0 is the middle of the first column and x = 639 that of the last.
    BgOrtho2D(-0.5, width - 0.5, -0.5, height - 0.5);
}

void MotifMainWindowGLArea::expose() {
    view.glWidget().normal.clear();
    drawCurrentCamera();
}

void MotifMainWindowGLArea::drawCurrentCamera() {
    const BtNullable<int> camera = controller.selectedCamera();
    if (!camera.isNull) {
        stream.drawCamera(camera.value);
    }
}
