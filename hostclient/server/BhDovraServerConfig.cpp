// BhDovraServerConfig: the host application as the server half of the camera-server protocol sees it.
#include "hostclient/server/BhDovraServerConfig.h"

namespace BhDovraProtocol {

AbstractConfig::~AbstractConfig() = default;

}  // namespace BhDovraProtocol
