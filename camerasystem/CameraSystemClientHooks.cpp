// CameraSystemClientHooks: the client hooks on the host sets, the clients and the auto-maskers.
#include "camerasystem/CameraSystemClientHooks.h"

// Set once here, so the limits are in place before a run can start.
CameraSystemClientHooks::CameraSystemClientHooks() { autoMaskers.setParameters(kAutoMaskGrowMargin, kAutoMaskMaxRadius); }

void CameraSystemClientHooks::_setRealtimeCameraThreshold(int camera, int value) {
    setRealtimeHostThreshold(camera, value);
}

void CameraSystemClientHooks::_setLiveFeatCameraThreshold(int camera, int value) {
    setLiveFeatHostThreshold(camera, value);
}

bool CameraSystemClientHooks::_startRealtime(BtExceptionHandler& status) { return startRealtimeClient(status); }

bool CameraSystemClientHooks::_startLiveFeat(BtExceptionHandler& status) { return startLiveFeatClient(status); }

void CameraSystemClientHooks::_sendSelectedCamera() { sendSelectedCameraToHosts(); }

void CameraSystemClientHooks::_stopAutoMaskers() { autoMaskers.stop(); }

// Hands out the member itself, so the base's tick sees the current state when it asks whether a
// run is active.
CameraAutoMaskers& CameraSystemClientHooks::_autoMaskers() { return autoMaskers; }

bool CameraSystemClientHooks::_applyHostCameraNames(const HostCameraNames& names, BtExceptionHandler& status) {
    return sendHostCameraNames(names, status);
}

// Only the first count lists belong to cameras of the stream, as the base's array grows but is not
// shrunk. A false result makes the scan tick return false before it takes over the new timecode.
bool CameraSystemClientHooks::_autoMaskFrame(const BtDArray<GlobList>& globs, int count, BtExceptionHandler& status) {
    return feedAutoMaskers(globs, count, status);
}
