// UpdateFrameDisabledStateFunction: decides which camera frames the views show as disabled.
#pragma once

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"

/// Marks the frames of disabled cameras: every cell of the overview in scan mode, otherwise the
/// single view (disabled also when no camera is current). Keeps its flag array between runs, so a
/// run allocates only when the camera count changes.
class UpdateFrameDisabledStateFunction {
public:
    /// What the function reads of the camera system.
    class CameraSystemInterface {
    public:
        virtual bool inScanMode() = 0;
        virtual int cameraCount() = 0;
        /// camera from 1.
        virtual bool isCameraDisabled(int camera) = 0;
        /// Below 1 when no camera is current.
        virtual int currentCamera() = 0;

    protected:
        ~CameraSystemInterface() = default;
    };

    /// What the function sets on the display.
    class FrameInterface {
    public:
        virtual void setFrameDisabled(bool on) = 0;
        virtual bool showsAllCameras() = 0;
        /// One flag per camera, camera 1 first.
        virtual void setFrameDisabledStates(const BtArray<bool>& flags) = 0;

    protected:
        ~FrameInterface() = default;
    };

    /// Scan mode with all cameras shown: one flag per camera to f.setFrameDisabledStates. Otherwise
    /// f.setFrameDisabled, true without a current camera, else whether the current one is disabled.
    void updateFrameDisabledStates(CameraSystemInterface& cs, FrameInterface& f);

private:
    BtDArray<bool> flags;
};
