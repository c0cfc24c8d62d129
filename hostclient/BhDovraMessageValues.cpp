// BhDovraMessageValues: turns the parsed values of host messages into masks, online states and setting changes.
#include "hostclient/BhDovraMessageValues.h"

#include "hostclient/BhDovraNumbers.h"

namespace BhDovraProtocol {

namespace {

bool floatMember(const BtJSonValue& object, const char* name, float& out) {
    // The null test must stay first, as a missing member and a value that is not an object both
    // come back as null.
    const BtJSonValue* member = memberValue(object, name);
    return member != nullptr && member->type == BtJSonValue::Number && finiteFloat(member->number, out);
}

}  // namespace

const BtJSonValue* memberValue(const BtJSonValue& value, const std::string& name) {
    if (value.type != BtJSonValue::Object)
        return nullptr;
    // The pointer returned leads into value's own members, so it must not outlive them.
    const BtJSonValue::Members::const_iterator found = value.object->find(name);
    return found == value.object->end() ? nullptr : &found->second;
}

bool rectangularMaskFromValue(const BtJSonValue& value, BhRectangularMask& mask) {
    // Filled apart from mask, so a failure halfway does not leave mask with mixed coordinates.
    BhRectangularMask read;
    if (!floatMember(value, "x1", read.x1) || !floatMember(value, "x2", read.x2) ||
        !floatMember(value, "y1", read.y1) || !floatMember(value, "y2", read.y2))
        return false;
    // Compared after narrowing, so two doubles that round to the same float count as equal. A mask
    // of zero width or height passes.
    if (read.x1 > read.x2 || read.y1 > read.y2)
        return false;
    mask = read;
    return true;
}

bool rectangularMaskFromObject(const BtJSonValue& value, BhRectangularMask& mask) {
    return value.type == BtJSonValue::Object && rectangularMaskFromValue(value, mask);
}

bool rectangularMasksFromValue(const BtJSonValue& value, RectangularMaskLists& masks) {
    if (value.type != BtJSonValue::Array)
        return false;
    const BtDArray<BtJSonValue>& cameras = *value.array;
    // Dropping the old entries first keeps a camera skipped below from showing the list of an
    // earlier call.
    masks.setSize(0);
    masks.resize(cameras.size);
    for (int i = 0; i < cameras.size; ++i) {
        if (cameras[i].type == BtJSonValue::Null)
            continue;
        if (cameras[i].type != BtJSonValue::Array)
            return false;
        const BtDArray<BtJSonValue>& objects = *cameras[i].array;
        BtDArray<BhRectangularMask> list;
        list.resize(objects.size);
        for (int k = 0; k < objects.size; ++k) {
            // masks may already hold earlier cameras at this point, so callers must use it only on
            // true.
            if (!rectangularMaskFromObject(objects[k], list[k]))
                return false;
        }
        // An empty array ends up here as an empty list, which is distinct from the null of a
        // skipped camera.
        masks[i] = list;
    }
    return true;
}

bool onlineStatesFromValue(const BtJSonValue& value, OnlineStates& states) {
    if (value.type != BtJSonValue::Array)
        return false;
    const BtDArray<BtJSonValue>& cameras = *value.array;
    states.setSize(0);
    states.resize(cameras.size);
    for (int i = 0; i < cameras.size; ++i) {
        if (cameras[i].type != BtJSonValue::Number)
            continue;
        // NaN compares unequal to 0 and would otherwise be taken as online. [1, 0, "x"] gives
        // true, false, null.
        if (!isFinite(cameras[i].number))
            return false;
        states[i] = cameras[i].number != 0;
    }
    return true;
}

bool dispatchCameraMessage(const BtJSonValue& message, CameraMessageFromServerHandler& handler) {
    if (message.type != BtJSonValue::Array)
        return false;
    const BtDArray<BtJSonValue>& items = *message.array;
    // The size is tested before indexing and each type before its string is dereferenced, so the
    // order matters. Elements after the third are ignored.
    if (items.size < 3 || items[0].type != BtJSonValue::String || *items[0].string != "setting_changed" ||
        items[1].type != BtJSonValue::String || items[2].type != BtJSonValue::Number ||
        !isFinite(items[2].number))
        return false;
    const std::string& name = *items[1].string;
    const double value = items[2].number;
    if (name == "_threshold") {
        int threshold = 0;
        // 12.9 becomes 12 and -0.5 becomes 0; a value such as 3e9 does not fit and calls nothing.
        if (!truncatedInt(value, threshold))
            return false;
        handler.thresholdChanged(threshold);
        return true;
    }
    // Names are not checked against a list; whatever the host sends reaches the handler with its
    // value as a double.
    handler.settingChanged(name, value);
    return true;
}

}  // namespace BhDovraProtocol
