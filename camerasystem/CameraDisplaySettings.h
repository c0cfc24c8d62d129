// CameraDisplaySettings: the process-wide settings of the camera views: colour-map mode and the
// pixel extent of the GL view.
#pragma once

/// The view's pixels from (x0, y0) to (x1, y1), inclusive.
struct CameraGridViewExtent {
    int x0;
    int x1;
    int y0;
    int y1;
};

/// Turns colour-map (colour-index) drawing on for the rest of the run; it is off at start.
void setColorMapMode();
bool isColorMapMode();

/// Kept for the drawing and the grid hit test; the GL area gives 0, width - 1, 0, height - 1 at
/// every resize. All 0 at start.
void setCameraGridViewExtent(int x0, int x1, int y0, int y1);
CameraGridViewExtent cameraGridViewExtent();

/// Selects colour (0x00BBGGRR) as a colour index in colour-map mode, as an RGB colour otherwise.
void setDrawColor(unsigned int colour);
