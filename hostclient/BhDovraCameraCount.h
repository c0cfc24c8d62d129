// BhDovraCameraCount: the host's reply to the camera-count byte command: count and capability flags.
#pragma once

#include "hostclient/BhDovraWire.h"
#include "hostclient/BhSocketInterface.h"

namespace BhDovraProtocol {

/// The most cameras one host may announce, far above any studio's; a larger count is refused
/// before anything is sized by it.
constexpr int kMaxCamerasPerHost = 1024;
/// How long the first byte of the flags may lag behind the count before the flags are taken as
/// absent: a host that sends none says nothing more.
constexpr double kCameraCountFlagsWaitSeconds = 0.25;

/// Reads the reply from a socket that has turned readable, both values big-endian and unsigned.
/// The reply is read until it is whole however the stream cuts it, for at most seconds once its
/// first byte is in. Fewer than 2 bytes by then (or the stream failing first): false, outputs
/// untouched. Otherwise count is set and the result is true; the flags' first byte may lag behind
/// the count by kCameraCountFlagsWaitSeconds (within seconds), and once it is in, the second is
/// read within seconds. flags is set only when all 4 bytes arrived; an end of stream, a failed read
/// or a wait running out leave it untouched.
bool readCameraCountReply(BhSocketInterface& socket, int& count, int& flags, float seconds);

}  // namespace BhDovraProtocol
