// BhDovraLiveFeatMessageParser: turns a host's message of the live-feature stream into handler calls while it is read.
#pragma once

#include "hostclient/BhDovraStreamEvents.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// Reads text as an array, element by element, and makes at most one data call while reading:
/// ["rectangular_masks",[...]], ["online_states",[...]] and ["glob_counts",[...]] call
/// rectangularMasks, onlineStates and globCounts (a count is its number when that is integral, 0
/// for a fraction or a value of another type); ["camera",<int from 0>,["setting_changed",...]]
/// calls settingChanged or thresholdChanged for that camera. Further elements are skipped (one
/// that cannot be, such as a missing element after a trailing comma, fails the message). Any
/// other kind writes "Received unknown data tag: <kind>\n" to the error stream, the kind as
/// echoedText gives it. Whenever the array does not read completely (including a kind that fails
/// its conditions, a glob count that is not finite or does not fit an int, and an unknown kind),
/// unrecognisedMessage follows with the whole text, also after a data call already made.
void parseLiveFeatMessageFromServer(const BtStr& text, LiveFeatClientEventHandler& handler);

}  // namespace BhDovraProtocol
