// CameraEditorSource: the cameras of the connection's host as the camera editor finds and names them.
#pragma once

#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

/// Where the camera editor's names come from.
class CameraEditorSource {
public:
    /// Asks the hosts which cameras they have; blocks until they have answered.
    virtual void findAvailableCameras() = 0;
    /// The names the last search found, in the order found; empty before any search.
    virtual BtDArray<BtStr> foundCameraNames() = 0;
    /// The connection's camera names, camera index 0 first; empty while there are no cameras.
    virtual BtDArray<BtStr> configuredCameraNames() = 0;

protected:
    ~CameraEditorSource() = default;
};
