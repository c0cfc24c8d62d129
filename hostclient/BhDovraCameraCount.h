// BhDovraCameraCount: the host's reply to the camera-count byte command: count and capability flags.
#pragma once

#include "hostclient/BhDovraWire.h"
#include "hostclient/BhSocketInterface.h"

namespace BhDovraProtocol {

/// The most cameras one host may announce, far above any studio's; a larger count is refused
/// before anything is sized by it.
constexpr int kMaxCamerasPerHost = 1024;
/// How long the flags may lag behind the count before they are taken as absent.
constexpr double kCameraCountFlagsWaitSeconds = 0.25;

/// Reads the reply, both values big-endian and unsigned. The first read asks for up to 4 bytes;
/// fewer than 2 bytes from it: false, outputs untouched. Otherwise count is set and the result is
/// true; when the flags have not come with the count, up to kCameraCountFlagsWaitSeconds are spent
/// waiting for them (while the socket is readable, the missing bytes are read). flags is set only
/// when all 4 bytes arrived; an end of stream, a failed read or the wait running out leave it
/// untouched.
bool readCameraCountReply(BhSocketInterface& socket, int& count, int& flags);

}  // namespace BhDovraProtocol
