// MaskEditing: the rectangular and circular masks of the cameras as the main window edits them.
#pragma once

#include "toolkit/BtExceptionHandler.h"

/// The masks of the connection's cameras, edited on the current camera unless an operation says
/// all cameras. Points are GL-window pixels. The operations that talk to the hosts block until
/// they are done; their reasons go to the status given, or to the process-wide one.
class MaskEditing {
public:
    /// The current camera's rectangular masks are known.
    virtual bool currentCameraMasks() = 0;
    /// Selects the rectangular mask under the point; none when no mask is there.
    virtual void selectMaskAt(int x, int y) = 0;
    /// The rectangle being dragged, between two pixel positions.
    virtual void setDraggedMaskCorners(int x0, int y0, int x1, int y1) = 0;
    /// Adds the dragged rectangle as a mask of the current camera and ends the drag.
    virtual void addDraggedMask() = 0;
    virtual bool isDraggingMask() = 0;
    /// Removes the selected rectangular mask from its camera and sends the rest; nothing without a
    /// selection.
    virtual void deleteSelectedMask() = 0;
    /// Starts an auto-mask run over every camera (prune: pruning the circles the hosts have);
    /// reasons on the process-wide status.
    virtual void autoMaskAllCameras(bool prune) = 0;
    /// The same for the current camera.
    virtual void autoMaskCamera(bool prune, BtExceptionHandler& status) = 0;
    /// Clears the circles and rectangles of every camera, or of the current one, on the hosts.
    virtual void clearAllMasks(BtExceptionHandler& status) = 0;
    virtual void clearCameraMasks(BtExceptionHandler& status) = 0;

protected:
    ~MaskEditing() = default;
};
