// BhDovraRealtimeMessageParser: turns a host's message of the realtime stream into one handler call.
#pragma once

#include "hostclient/BhDovraStreamEvents.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// Parses text as a value and makes exactly one handler call: ["frame_rate",<number>] and
/// ["timecode_rate",<number>] (finite within the float range) call frameRate and timecodeRate;
/// ["rectangular_masks",[...]] and ["online_states",[...]] call rectangularMasks and onlineStates
/// when their lists convert; ["camera",<index>,["setting_changed",...]] with an integral index from
/// 0 to the int maximum calls settingChanged or thresholdChanged for that camera. Elements after
/// these are ignored. Everything else (not JSON, not an array, another kind such as glob_counts, a
/// kind whose conditions fail) calls unrecognisedMessage with the whole text.
void parseRealtimeMessageFromServer(const BtStr& text, RealtimeClientEventHandler& handler);

}  // namespace BhDovraProtocol
