// CameraDisplaySettings: the process-wide settings of the camera views: colour-map mode and the
// pixel extent of the GL view.
#include "camerasystem/CameraDisplaySettings.h"

#include "graphics/BgColor.h"

namespace {

bool colorMapMode = false;
CameraGridViewExtent viewExtent = {0, 0, 0, 0};

}  // namespace

void setColorMapMode() {
    colorMapMode = true;
}

bool isColorMapMode() {
    return colorMapMode;
}

void setCameraGridViewExtent(int x0, int x1, int y0, int y1) {
    viewExtent = CameraGridViewExtent{x0, x1, y0, y1};
}

CameraGridViewExtent cameraGridViewExtent() {
    return viewExtent;
}

void setDrawColor(unsigned int colour) {
    if (colorMapMode)
        BgSetColorIndex(static_cast<int>(colour));
    else
        BgSetColor(colour);
}
