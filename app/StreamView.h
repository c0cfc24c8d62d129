// StreamView: what the main window's GL area shows of the stream, and how the operator moves it.
#pragma once

#include "toolkit/BtNullable.h"

/// The single-camera views and the overview grid of the connection's cameras. Cameras are numbered
/// from 1; a null camera, or one without a view, leaves the views as they are. Points are
/// GL-window pixels.
class StreamView {
public:
    /// The overview (every camera in a grid) is shown.
    virtual bool showsAllCameras() = 0;
    /// The camera of the overview's grid cell under the point; null for none.
    virtual BtNullable<int> cameraAtPoint(int x, int y) = 0;
    /// The camera highlighted in the overview; null for none.
    virtual void setDisplayedCamera(const BtNullable<int>& camera) = 0;
    /// Pans or zooms camera's view by a pointer movement.
    virtual void pan(const BtNullable<int>& camera, int dx, int dy) = 0;
    virtual void zoom(const BtNullable<int>& camera, int dx, int dy) = 0;
    /// Camera's view back to pan 0 and zoom 1.
    virtual void resetView(const BtNullable<int>& camera) = 0;
    /// The globs drawn over the images, or not.
    virtual void setDisplayGlobs(bool on) = 0;
    /// Draws camera's view with the latest live image and segments into the current GL context;
    /// nothing while not connected or for a camera without a view.
    virtual void drawCamera(int camera) = 0;
    /// Lays camera's view out as drawCamera would draw it now, so that points map through it;
    /// the same conditions.
    virtual void layOutCamera(int camera) = 0;

protected:
    ~StreamView() = default;
};
