// BhCameraMasksData: the contents of a camera-masks file, one entry per camera.
#pragma once

#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

/// The class scope of the cameras of a masks file; the contents of a file are a
/// BtDArray<BhCameraMasksData::Camera> in file order.
class BhCameraMasksData {
public:
    /// One camera of a masks file.
    struct Camera {
        /// The camera's name; the null string when the file gives none. Only an identifier (a
        /// letter or "_", then letters, digits and "_") can be written to a file.
        BtStr name;
        /// The camera's masks in file order.
        BtDArray<BhRectangularMask> rectangularMasks;
    };
};
