// BhDovraCameraIndices: turns the camera names a client asks for into the host application's camera indices.
#pragma once

#include "hostclient/server/BhDovraServerConfig.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// The outcome of cameraIndicesForNames.
struct CameraIndices {
    /// One server camera index per name, in the order of the names; empty after an error.
    BtDArray<int> indices;
    /// Null on success; otherwise the reason.
    BtStr error;
};

/// Each name's index: the first camera of the application whose name equals it byte for byte.
/// Names are taken in order: a name met before gives the error "Duplicate camera '<name>'", a name
/// no camera has gives "Invalid camera '<name>'" (a null name counts as ""); the first error ends
/// the lookup. Costs n log n in the names and cameras, whatever the client sends.
CameraIndices cameraIndicesForNames(const BtDArray<BtStr>& names, AbstractConfig& application);

}  // namespace BhDovraProtocol
