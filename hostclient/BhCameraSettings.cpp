// BhCameraSettings: one camera of a host's settings reply, with its named number settings.
#include "hostclient/BhCameraSettings.h"

namespace BhDovraProtocol {

bool CameraSetting::hasName(const std::string& other) const { return name == other; }

}  // namespace BhDovraProtocol

BtDArray<BtStr> BhCameraNames(const BtDArray<BhCameraSettings>& cameras) {
    BtDArray<BtStr> names;
    names.resize(cameras.size);
    for (int i = 0; i < cameras.size; ++i)
        names[i] = cameras[i].name;
    return names;
}
