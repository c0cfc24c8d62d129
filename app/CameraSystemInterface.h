// CameraSystemInterface: the camera-system operations the main window's controller works through.
#pragma once

#include "camerasystem/CameraSettingChangedHandlerInterface.h"
#include "hostclient/BhCameraSettings.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTimecode.h"

/// The camera system as the controller sees it. Cameras are numbered from 1 unless an operation
/// says index (from 0).
class CameraSystemInterface {
public:
    /// Connects to every host of a host text (default port 4000), learns their camera counts and
    /// thresholds and takes them over as the connection's hosts; false with the reasons on status.
    virtual bool connect(const BtStr& hosts, BtExceptionHandler& status) = 0;
    /// The client of the current mode has hosts and every enabled host has an open connection.
    virtual bool isConnected() = 0;
    /// Connected and in scan mode.
    virtual bool isScanning() = 0;
    /// The settings record of camera index (from 0).
    virtual BhCameraSettings cameraSettings(int index) = 0;
    /// Sends a number setting to one camera, or to every camera when camera is null.
    virtual void changeSetting(const BtNullable<int>& camera, const BtStr& name, float value) = 0;
    /// The overview (every camera in a grid) on or off.
    virtual void setShowAllCameras(bool on) = 0;
    virtual bool showsAllCameras() = 0;
    /// Switches between scan mode and live-feature mode; while not connected only the mode is
    /// recorded. False with the reasons on status.
    virtual bool setScanMode(bool on, BtExceptionHandler& status) = 0;
    /// The recorded mode, connected or not.
    virtual bool inScanMode() = 0;
    /// Makes a camera current on the hosts; false on failure.
    virtual bool selectCamera(int camera) = 0;
    /// The camera's host answers camera-settings requests.
    virtual bool cameraSupportsSettings(int camera) = 0;
    /// The camera, or its host, is disabled.
    virtual bool isCameraDisabled(int camera) = 0;
    virtual BtStr cameraName(int camera) = 0;
    virtual int cameraThreshold(int camera) = 0;
    /// Keeps the camera's threshold and sends it to its host; nothing is reported.
    virtual void setCameraThreshold(int camera, int value) = 0;
    /// Every camera's host answers camera-settings requests; true without cameras.
    virtual bool allCamerasSupportSettings() = 0;
    /// Every host of the connection takes masks.
    virtual bool masksSupported() = 0;
    /// The number of cameras of the connection.
    virtual int cameraCount() = 0;
    /// Forgets the last live camera image.
    virtual void clearLiveImage() = 0;
    /// One update step: reads what the hosts sent, reports threshold and setting changes to
    /// handler and problems on status.
    virtual void update(CameraSettingChangedHandlerInterface& handler, BtExceptionHandler& status) = 0;
    /// After connect: reads aspect, masks and settings and starts the client of the current mode.
    virtual bool startConnection(BtExceptionHandler& status) = 0;
    /// Stops the clients and closes the connection's sockets.
    virtual void disconnect() = 0;
    /// Closes every socket of the connection and lets its hosts go: hostNames is empty afterwards.
    virtual void resetHosts() = 0;
    /// Live camera images on or off.
    virtual void setDisplayImages(bool on) = 0;
    /// The names of the connection's hosts, in host order.
    virtual BtDArray<BtStr> hostNames() = 0;
    /// Per camera index: online, offline, or null while not reported.
    virtual BtDArray<BtNullable<bool> > onlineStates() = 0;
    /// Globs of the camera in the last frame.
    virtual int globCount(int camera) = 0;
    /// Hours, minutes, seconds and frames of the last frame; hours below 0 when there is no
    /// timecode. The rate is not used.
    virtual BtTimecode timecode() = 0;
    /// Sends camera names to the connection's single host as its default cameras; false with the
    /// reasons on status.
    virtual bool changeDefaultCameras(const BtDArray<BtStr>& cameras, BtExceptionHandler& status) = 0;
    /// The number of globs shown in the current view.
    virtual int displayedGlobCount() = 0;

protected:
    ~CameraSystemInterface() = default;
};
