// BhDovraServerConfig: the host application as the server half of the camera-server protocol sees it.
#pragma once

#include <string>

#include "hostclient/BhDovraCameraSettingsWriter.h"
#include "hostclient/BhDovraStreamEvents.h"
#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// Results of AbstractConfig::changeDefaultCameras.
enum DefaultCamerasResult {
    kDefaultCamerasChanged = 0,
    kDefaultCamerasUnsupported = 1,
    /// The application refused; its reason goes with the reply.
    kDefaultCamerasRefused = 2
};

/// The cameras, thresholds, masks, settings, camera search and default cameras of the host
/// application. Cameras are server camera indices from 0 to cameraCount() - 1; the server code
/// passes only indices it took from cameraIndicesForNames or from a client's camera list built
/// by it, so an application whose camera count never changes sees only valid indices.
class AbstractConfig {
public:
    virtual ~AbstractConfig();

    virtual void setThreshold(int camera, int value) = 0;
    virtual int threshold(int camera) = 0;
    virtual int cameraCount() = 0;
    virtual BtStr cameraName(int camera) = 0;
    /// Shows visitor the settings record of the camera, once.
    virtual void visitCameraSettings(int camera, CameraVisitor& visitor) = 0;
    virtual void addRectangularMask(int camera, const BhRectangularMask& mask) = 0;
    virtual void deleteRectangularMask(int camera, const BhRectangularMask& mask) = 0;
    virtual void changeSetting(int camera, const std::string& name, double value) = 0;
    virtual void changeDeviceSetting(const std::string& deviceType, const std::string& name, double value) = 0;
    /// One entry per server camera; null where the application keeps no list for the camera.
    virtual RectangularMaskLists currentRectangularMasks() = 0;
    /// One entry per server camera; null where the state is not known.
    virtual OnlineStates currentOnlineStates() = 0;
    virtual bool cameraSearchSupported() = 0;
    /// Asked while a client waits for a camera search: finished and, once finished, the names of
    /// every camera found.
    virtual void cameraSearchResult(bool& finished, BtDArray<BtStr>& names) = 0;
    /// Makes cameras the default ones, asked by the client at peerName through the host's port;
    /// a DefaultCamerasResult, with the reason in reason for kDefaultCamerasRefused.
    virtual int changeDefaultCameras(const BtDArray<int>& cameras, const std::string& peerName, int port,
                                     BtStr& reason) = 0;
    /// The frame rate in frames per second; null when the application does not know it.
    virtual BtNullable<float> frameRate() = 0;
    /// The rate of the timecode; null when the application does not know it.
    virtual BtNullable<float> timecodeRate() = 0;
};

}  // namespace BhDovraProtocol
