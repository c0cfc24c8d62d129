// BhDovraStreamMessages: the texts of the in-stream messages the client sends: monitor, mask and setting requests.
#pragma once

#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// What a monitor request asks the host to report.
enum MonitorType {
    kFrameRateMonitor = 0,
    kTimecodeRateMonitor = 1,
    kRectangularMasksMonitor = 2,
    kOnlineStatesMonitor = 3,
    kGlobCountsMonitor = 4
};

/// The JSON string of the monitor request of type, with its double quotes:
/// "enable_frame_rate_monitor", "enable_timecode_rate_monitor", "enable_rectangular_masks_monitor",
/// "enable_camera_online_states_monitor", "enable_camera_glob_counts_monitor"; "" for any other type.
BtStr monitorMessage(int type);
/// True when text is the monitor request of type; false for every type without one.
bool isMonitorMessage(const BtStr& text, int type);
/// ["camera",<index>,<message>], the message inserted unchanged; null for a null message.
BtStr cameraMessage(int index, const BtStr& message);
/// {"x1":x1,"y1":y1,"x2":x2,"y2":y2}, each float written as a double (six significant digits).
BtStr rectangularMaskObject(const BhRectangularMask& mask);
/// ["add_rectangular_mask",<mask object>].
BtStr addRectangularMaskMessage(const BhRectangularMask& mask);
/// ["delete_rectangular_mask",<mask object>].
BtStr deleteRectangularMaskMessage(const BhRectangularMask& mask);
/// A setting's value as change_setting writes it: with the fewest significant digits, six at
/// least, that read back as the same float (at most nine).
BtStr settingValueText(float value);
/// ["change_setting","<name>",<value>], the value written by settingValueText. A name holding a
/// double quote is refused: null, with the error on status.
BtStr changeSettingMessage(const BtStr& name, float value, BtExceptionHandler& status);

}  // namespace BhDovraProtocol
