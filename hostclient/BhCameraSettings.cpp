// BhCameraSettings: one camera of a host's settings reply, with its named number settings.
#include "hostclient/BhCameraSettings.h"

namespace BhDovraProtocol {

bool CameraSetting::hasName(const std::string& other) const { return name == other; }

}  // namespace BhDovraProtocol
