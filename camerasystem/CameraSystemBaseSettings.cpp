// CameraSystemBase thresholds, settings and selection: what the operator's per-camera controls send to the hosts.
#include "camerasystem/CameraSystemBase.h"

#include "hostclient/BhDovraStreamMessages.h"

void CameraSystemBase::setCameraThreshold(int camera, int value) {
    // The main host set keeps the value too: each client start copies its records, and a mode
    // switch must not bring an older threshold back.
    hosts.setLocalCameraThreshold(camera, value);
    if (scanMode)
        _setRealtimeCameraThreshold(camera, value);
    else
        _setLiveFeatCameraThreshold(camera, value);
}

int CameraSystemBase::cameraThreshold(int camera) const { return activeHosts().cameraThreshold(camera); }

// A null camera means all cameras. The message is built once, and if that yields null nothing is
// sent to any of them; the errors of building it go to the global handler, not to the caller.
void CameraSystemBase::changeSetting(const BtNullable<int>& camera, const BtStr& name, float value) {
    const BtStr message = BhDovraProtocol::changeSettingMessage(name, value, BtGlobalExceptionHandler);
    if (message.isNull())
        return;
    if (!camera.isNull) {
        sendCameraMessage(camera.value, message);
        return;
    }
    const int n = cameraCount();
    for (int i = 1; i <= n; ++i)
        sendCameraMessage(i, message);
}

// The mode decides which client's hosts carry the message; rectangular masks and settings both go
// out this way.
void CameraSystemBase::sendCameraMessage(int camera, const BtStr& message) {
    if (scanMode)
        realtimeClient.ipHost.sendCameraMessage(camera, message);
    else
        liveFeatClient.hosts.sendLiveFeatCameraMessage(camera, message);
}

// Asks the realtime client's hosts in either mode, unlike the sending above.
bool CameraSystemBase::cameraSupportsSettings(int camera) const {
    return realtimeClient.ipHost.cameraHostAnswersSettings(camera);
}

// True when there are no cameras at all.
bool CameraSystemBase::allCamerasSupportSettings() const {
    const int n = cameraCount();
    for (int i = 1; i <= n; ++i) {
        if (!cameraSupportsSettings(i))
            return false;
    }
    return true;
}

// The number is stored before the refreshes because they read it. It is not range-checked, and the
// result is always true.
bool CameraSystemBase::selectCamera(int camera) {
    currentCamera = camera;
    _refreshCircularMasks();
    _refreshImageRegions();
    _setCurrentCamera(currentCamera);
    // The hosts are told of the selection only in live mode; in scan mode it changes just what is
    // shown.
    if (!scanMode)
        _sendSelectedCamera();
    return true;
}

// The display mode must change first, since the region refresh asks for it to choose between all
// regions and one.
void CameraSystemBase::setShowAllCameras(bool on) {
    _setShowAllCameras(on);
    _setDisplayedCamera(BtNullable<int>());
    _refreshCircularMasks();
    _refreshRectangularMasks();
    _refreshImageRegions();
}

void CameraSystemBase::_refreshImageRegions() {
    if (_showsAllCameras()) {
        _setImageRegions(imageRegions);
    } else if (currentCamera >= 1 && currentCamera <= imageRegions.size) {
        _setImageRegion(imageRegions[currentCamera - 1]);
    } else {
        // Without a valid camera a default region is set, so the previous camera's region does not
        // linger.
        _setImageRegion(BtGlobImageRegion());
    }
}

// The choice is remembered even when it cannot be sent, which happens in scan mode or while any
// socket is closed.
void CameraSystemBase::setDisplayImages(bool on) {
    displayImages = on;
    if (!scanMode && liveFeatClient.hosts.allSocketsOpen())
        liveFeatClient.setSendImages(on ? 1 : 0);
}

// Takes an index from 0, unlike isCameraDisabled, which takes a number from 1. Outside the list
// the result is a null string.
BtStr CameraSystemBase::cameraName(int index) const {
    if (index < 0 || index >= static_cast<int>(cameraSettings.size()))
        return BtStr();
    return cameraSettings[size_t(index)].name;
}

BhCameraSettings CameraSystemBase::cameraRecord(int index) const {
    if (index < 0 || index >= static_cast<int>(cameraSettings.size()))
        return BhCameraSettings();
    return cameraSettings[size_t(index)];
}

// Either source is enough: the camera's own flag or its host being disabled. A number outside the
// settings list is decided by the host alone.
bool CameraSystemBase::isCameraDisabled(int camera) const {
    if (camera >= 1 && camera <= static_cast<int>(cameraSettings.size()) && cameraSettings[size_t(camera - 1)].disabled)
        return true;
    return activeHosts().cameraHostIsDisabled(camera);
}
