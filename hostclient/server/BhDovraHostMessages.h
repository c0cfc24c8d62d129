// BhDovraHostMessages: the texts of the messages a host writes into the realtime and live-feature streams.
#pragma once

#include "hostclient/BhDovraStreamEvents.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// The setting name under which a threshold change is reported.
constexpr const char* kThresholdSettingName = "_threshold";

/// ["frame_rate",<rate>], the float written as a double; null for a rate that is not finite.
BtStr frameRateMessage(float rate);
/// ["timecode_rate",<rate>]; null for a rate that is not finite.
BtStr timecodeRateMessage(float rate);
/// ["rectangular_masks",[...]] with one entry per client camera: entry i is masks[cameras[i]],
/// written as null or as [mask objects]; a camera beyond masks gives null. Null when a mask
/// corner is not finite (the text could not be read back).
BtStr rectangularMasksMessage(const RectangularMaskLists& masks, const BtDArray<int>& cameras);
/// ["online_states",[...]] with one entry per client camera: 1, 0 or null (also for a camera
/// beyond states).
BtStr onlineStatesMessage(const OnlineStates& states, const BtDArray<int>& cameras);
/// ["setting_changed","<name>",<value>], the inner message of a camera message. Null when the
/// name holds a double quote (the dialect cannot carry it) or the value is not finite.
BtStr settingChangedMessage(const BtStr& name, double value);
/// settingChangedMessage of kThresholdSettingName and the value.
BtStr thresholdChangedMessage(int value);

}  // namespace BhDovraProtocol
