// BhDovraRealtimeMessageParser: turns a host's message of the realtime stream into one handler call.
#include "hostclient/BhDovraRealtimeMessageParser.h"

#include <cmath>

#include "hostclient/BhDovraMessageValues.h"
#include "hostclient/BhDovraNumbers.h"
#include "hostclient/BhDovraReplies.h"

namespace BhDovraProtocol {

namespace {

// Makes the handler call of a recognised message; false when the message is not recognised.
bool dispatch(const BtDArray<BtJSonValue>& items, RealtimeClientEventHandler& handler) {
    // Relies on parseRealtimeMessageFromServer having checked that there is a first element and
    // that it is a string.
    const std::string& kind = *items[0].string;
    // Null for a message of one element; each branch tests it before looking at the value.
    const BtJSonValue* second = items.size >= 2 ? &items[1] : nullptr;
    if (kind == "frame_rate" || kind == "timecode_rate") {
        float rate = 0;
        // All conditions are tested before the handler is touched, because a false return makes
        // the caller report the message as unrecognised, which would be a second call for the same
        // message.
        if (second == nullptr || second->type != BtJSonValue::Number || !finiteFloat(second->number, rate))
            return false;
        if (kind == "frame_rate")
            handler.frameRate(rate);
        else
            handler.timecodeRate(rate);
        return true;
    }
    if (kind == "rectangular_masks") {
        // Converted into a local first, so lists that fail halfway never reach the handler.
        RectangularMaskLists masks;
        if (second == nullptr || !rectangularMasksFromValue(*second, masks))
            return false;
        handler.rectangularMasks(masks);
        return true;
    }
    if (kind == "online_states") {
        OnlineStates states;
        if (second == nullptr || !onlineStatesFromValue(*second, states))
            return false;
        handler.onlineStates(states);
        return true;
    }
    if (kind == "camera") {
        int camera = 0;
        // The floor test refuses fractions, which truncatedInt alone would accept: 2.5 gives
        // floor(3.0) = 3, not 2.5, while 3 gives floor(3.5) = 3 and passes. -1 passes it too and
        // is stopped by the test for a negative camera. The size test must stand before items[2]
        // is read.
        if (second == nullptr || second->type != BtJSonValue::Number ||
            std::floor(second->number + 0.5) != second->number || !truncatedInt(second->number, camera) ||
            camera < 0 || items.size < 3 || items[2].type != BtJSonValue::Array)
            return false;
        // Ties the camera index to the outer handler, since the inner array does not carry it.
        RealtimeCameraMessageFromServerHandler cameraHandler(camera, handler);
        return dispatchCameraMessage(items[2], cameraHandler);
    }
    return false;
}

}  // namespace

void parseRealtimeMessageFromServer(const BtStr& text, RealtimeClientEventHandler& handler) {
    BtJSonValue value;
    // The order matters: each test makes the next one legal, and dispatch runs only on a non-empty
    // array that begins with a string.
    if (parseMessageValue(text, value) && value.type == BtJSonValue::Array && value.array->size >= 1 &&
        (*value.array)[0].type == BtJSonValue::String && dispatch(*value.array, handler))
        return;
    handler.unrecognisedMessage(text);
}

}  // namespace BhDovraProtocol
