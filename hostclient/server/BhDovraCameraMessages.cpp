// BhDovraCameraMessages: the camera messages of the streams: carrying out a client's, sending the host's.
#include "hostclient/server/BhDovraCameraMessages.h"

#include <string>

#include "hostclient/BhDovraMessageValues.h"
#include "hostclient/BhDovraNumbers.h"
#include "hostclient/BhDovraStreamMessages.h"
#include "hostclient/server/BhDovraWholeMessage.h"
#include "toolkit/BtJSonValue.h"

namespace BhDovraProtocol {

namespace {

// Carries camera messages in both directions between a stream's client and the host application.
// An incoming message is parsed and checked step by step, its camera position is mapped to a
// server index, and only then is the application called. Outgoing text takes the reverse path,
// from server index to the client's positions. The cameras list must therefore be the same one in
// both directions for a client.
bool finiteNumber(const BtJSonValue* value, double& number) {
    if (value == nullptr || value->type != BtJSonValue::Number || !isFinite(value->number))
        return false;
    number = value->number;
    return true;
}

bool stringMember(const BtJSonValue& object, const char* name, std::string& out) {
    const BtJSonValue* member = memberValue(object, name);
    if (member == nullptr || member->type != BtJSonValue::String)
        return false;
    out = *member->string;
    return true;
}

bool changeSetting(const BtJSonValue& request, AbstractConfig& application, int camera) {
    const BtJSonValue* target = arrayElement(request, 1);
    double value = 0;
    // Both the target and the value are checked before the application is called, so a rejected
    // request changes nothing.
    if (target == nullptr || !finiteNumber(arrayElement(request, 2), value))
        return false;
    if (target->type == BtJSonValue::String) {
        application.changeSetting(camera, *target->string, value);
        return true;
    }
    std::string deviceType;
    std::string settingName;
    if (target->type != BtJSonValue::Object || !stringMember(*target, "device_type", deviceType) ||
        !stringMember(*target, "setting_name", settingName))
        return false;
    // A device setting is addressed by its type and name alone; the message's camera must still be
    // valid but is not passed on.
    application.changeDeviceSetting(deviceType, settingName, value);
    return true;
}

}  // namespace

bool handleCameraMessageFromClient(const BtStr& text, AbstractConfig& application, const BtDArray<int>& cameras) {
    BtJSonValue message;
    if (!parseWholeMessage(text, message))
        return false;
    const BtJSonValue* kind = arrayElement(message, 0);
    const BtJSonValue* index = arrayElement(message, 1);
    const BtJSonValue* request = arrayElement(message, 2);
    // The order matters: the type has to be known to be String before kind->string is
    // dereferenced.
    if (kind == nullptr || kind->type != BtJSonValue::String || *kind->string != "camera" || index == nullptr ||
        index->type != BtJSonValue::Number || request == nullptr)
        return false;
    int position = 0;
    // The comparison with the original number rejects fractions: 1.5 equals no integer, whatever
    // it rounds to. The range check then makes cameras[position] valid.
    if (!roundedInt(index->number, position) || position != index->number || position < 0 ||
        position >= cameras.size)
        return false;
    const int camera = cameras[position];
    const BtJSonValue* requestKind = arrayElement(*request, 0);
    if (requestKind == nullptr || requestKind->type != BtJSonValue::String)
        return false;
    const std::string& name = *requestKind->string;
    if (name == "add_rectangular_mask" || name == "delete_rectangular_mask") {
        BhRectangularMask mask;
        const BtJSonValue* object = arrayElement(*request, 1);
        // Adding and deleting take the same mask object, so it is checked once for both.
        if (object == nullptr || !rectangularMaskFromObject(*object, mask))
            return false;
        if (name == "add_rectangular_mask")
            application.addRectangularMask(camera, mask);
        else
            application.deleteRectangularMask(camera, mask);
        return true;
    }
    if (name == "change_setting")
        return changeSetting(*request, application, camera);
    return false;
}

bool sendCameraMessageToClient(int serverCamera, const BtDArray<int>* cameras, const BtStr& text,
                               MessageSenderInterface& sender) {
    if (text.isNull())
        return true;
    if (cameras == nullptr)
        return sender.send(cameraMessage(serverCamera, text));
    bool sent = true;
    for (int i = 0; i < cameras->size; ++i) {
        // A camera listed more than once is sent once per position: for cameras 4, 7, 4 and server
        // camera 4, positions 0 and 2 each get a message. A camera not in the list sends nothing
        // and still gives true.
        if ((*cameras)[i] == serverCamera)
            sent = sender.send(cameraMessage(i, text)) && sent;
    }
    return sent;
}

}  // namespace BhDovraProtocol
