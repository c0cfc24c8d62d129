// BhDovraStreamMessages: the texts of the in-stream messages the client sends: monitor, mask and setting requests.
#include "hostclient/BhDovraStreamMessages.h"

#include <cstdlib>

#include "hostclient/BhDovraCommands.h"
#include "toolkit/BtOSStream.h"

namespace BhDovraProtocol {

namespace {

// Composes small JSON texts by hand; nothing here sends or frames them, and calls share no state.
// Adding and deleting a mask both go through rectangularMaskObject, so the same mask is written
// with the same coordinates in both requests. Setting values go through settingValueText, and
// cameraMessage wraps a finished text to address one camera.
BtStr maskMessage(const char* kind, const BhRectangularMask& mask) {
    BtOSStream out;
    out << "[\"" << kind << "\"," << rectangularMaskObject(mask) << ']';
    return out.text();
}

}  // namespace

BtStr monitorMessage(int type) {
    switch (type) {
    case kFrameRateMonitor:
        return "\"enable_frame_rate_monitor\"";
    case kTimecodeRateMonitor:
        return "\"enable_timecode_rate_monitor\"";
    case kRectangularMasksMonitor:
        return "\"enable_rectangular_masks_monitor\"";
    case kOnlineStatesMonitor:
        return "\"enable_camera_online_states_monitor\"";
    case kGlobCountsMonitor:
        return "\"enable_camera_glob_counts_monitor\"";
    default:
        return "";
    }
}

bool isMonitorMessage(const BtStr& text, int type) {
    const BtStr request = monitorMessage(type);
    // An empty request matches nothing, not even an empty text.
    return request.length() > 0 && text == request;
}

// The message must already be valid JSON, as it is neither quoted nor escaped here: index 2 with
// the frame rate request gives ["camera",2,"enable_frame_rate_monitor"].
BtStr cameraMessage(int index, const BtStr& message) {
    if (message.isNull())
        return BtStr();
    BtOSStream out;
    out << "[\"camera\"," << index << ',' << message << ']';
    return out.text();
}

BtStr rectangularMaskObject(const BhRectangularMask& mask) {
    BtOSStream out;
    out << "{\"x1\":" << static_cast<double>(mask.x1) << ",\"y1\":" << static_cast<double>(mask.y1)
        << ",\"x2\":" << static_cast<double>(mask.x2) << ",\"y2\":" << static_cast<double>(mask.y2) << '}';
    return out.text();
}

BtStr addRectangularMaskMessage(const BhRectangularMask& mask) { return maskMessage("add_rectangular_mask", mask); }

BtStr deleteRectangularMaskMessage(const BhRectangularMask& mask) {
    return maskMessage("delete_rectangular_mask", mask);
}

BtStr settingValueText(float value) {
    // Six digits alone would send 1234567 as 1.23457e+06, beyond a maximum of 1234567.
    constexpr int kLeastDigits = 6;
    constexpr int kMostDigits = 9;
    BtStr text;
    // 1234567 at six digits reads back as 1234570, so seven are tried and match; 0.1f already
    // matches at six. Nine digits identify any finite float, while a NaN equals nothing and so
    // runs through every pass.
    for (int digits = kLeastDigits; digits <= kMostDigits; ++digits) {
        text.format("%.*g", digits, static_cast<double>(value));
        if (std::strtof(text.cStr(), nullptr) == value)
            break;
    }
    return text;
}

BtStr changeSettingMessage(const BtStr& name, float value, BtExceptionHandler& status) {
    // The name goes between quotes unescaped below, so it has to pass this check before any text
    // is built.
    if (!checkSendableText(name, "setting name", status))
        return BtStr();
    BtOSStream out;
    out << "[\"change_setting\",\"" << name.cStr() << "\"," << settingValueText(value).cStr() << ']';
    return out.text();
}

}  // namespace BhDovraProtocol
