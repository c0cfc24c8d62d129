// UpdateFrameDisabledStateFunction: decides which camera frames the views show as disabled.
#include "camerasystem/UpdateFrameDisabledStateFunction.h"

void UpdateFrameDisabledStateFunction::updateFrameDisabledStates(CameraSystemInterface& cs, FrameInterface& f) {
    const int current = cs.currentCamera();
    if (cs.inScanMode() && f.showsAllCameras()) {
        const int n = cs.cameraCount();
        // A count below 0 is taken as 0, so the copy loop has nothing to ask for.
        flags.setSize(n > 0 ? n : 0);
        for (int i = 0; i < flags.size; ++i)
            flags[i] = cs.isCameraDisabled(i + 1);
        f.setFrameDisabledStates(flags);
        return;
    }
    // Camera numbers start at 1, so isCameraDisabled is not asked when none is current.
    f.setFrameDisabled(current < 1 ? true : cs.isCameraDisabled(current));
}
