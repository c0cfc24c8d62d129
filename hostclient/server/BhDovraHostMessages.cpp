// BhDovraHostMessages: the texts of the messages a host writes into the realtime and live-feature streams.
#include "hostclient/server/BhDovraHostMessages.h"

#include "hostclient/BhDovraNumbers.h"
#include "hostclient/BhDovraStreamMessages.h"
#include "toolkit/BtOSStream.h"

namespace BhDovraProtocol {

namespace {

// Builds each message as text in a stream and returns a null BtStr when a value or name cannot be
// carried, so the result needs a null check or a sender that refuses null. The per-camera messages
// walk the client's camera list, so entry i belongs to client position i, and a camera without
// data still takes up an entry.
BtStr rateMessage(const char* kind, float rate) {
    if (!isFinite(rate))
        return BtStr();
    BtOSStream out;
    out << "[\"" << kind << "\"," << static_cast<double>(rate) << ']';
    return out.text();
}

bool finiteMask(const BhRectangularMask& mask) {
    return isFinite(mask.x1) && isFinite(mask.y1) && isFinite(mask.x2) && isFinite(mask.y2);
}

}  // namespace

BtStr frameRateMessage(float rate) { return rateMessage("frame_rate", rate); }

BtStr timecodeRateMessage(float rate) { return rateMessage("timecode_rate", rate); }

BtStr rectangularMasksMessage(const RectangularMaskLists& masks, const BtDArray<int>& cameras) {
    BtOSStream out;
    out << "[\"rectangular_masks\",[";
    for (int i = 0; i < cameras.size; ++i) {
        if (i > 0)
            out << ',';
        const int camera = cameras[i];
        // The range tests must come before masks[camera] is read. With cameras {1, 9} and two mask
        // lists the second entry is null, which differs from the [] of a camera whose list is
        // empty.
        if (camera < 0 || camera >= masks.size || masks[camera].isNull) {
            out << "null";
            continue;
        }
        const BtDArray<BhRectangularMask>& list = masks[camera].value;
        out << '[';
        for (int m = 0; m < list.size; ++m) {
            // One bad corner discards the whole message, including the cameras already written.
            if (!finiteMask(list[m]))
                return BtStr();
            out << (m > 0 ? "," : "") << rectangularMaskObject(list[m]);
        }
        out << ']';
    }
    out << "]]";
    return out.text();
}

BtStr onlineStatesMessage(const OnlineStates& states, const BtDArray<int>& cameras) {
    BtOSStream out;
    out << "[\"online_states\",[";
    for (int i = 0; i < cameras.size; ++i) {
        if (i > 0)
            out << ',';
        const int camera = cameras[i];
        if (camera < 0 || camera >= states.size || states[camera].isNull)
            out << "null";
        else
            out << (states[camera].value ? '1' : '0');
    }
    out << "]]";
    return out.text();
}

BtStr settingChangedMessage(const BtStr& name, double value) {
    // The name goes between quotes without escaping, so a quote inside it would end the string
    // early.
    if (name.isNull() || name.findChar('"') || !isFinite(value))
        return BtStr();
    BtOSStream out;
    out << "[\"setting_changed\",\"" << name << "\"," << value << ']';
    return out.text();
}

BtStr thresholdChangedMessage(int value) { return settingChangedMessage(kThresholdSettingName, value); }

}  // namespace BhDovraProtocol
