// BhDovraCameraMessages: the camera messages of the streams: carrying out a client's, sending the host's.
#pragma once

#include "hostclient/server/BhDovraMessageSenders.h"
#include "hostclient/server/BhDovraServerConfig.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// Carries out a client's camera message ["camera",<i>,[<kind>,...]], i an integral position of
/// cameras (the client's server camera indices):
/// - ["add_rectangular_mask",<mask object>] and ["delete_rectangular_mask",<mask object>] (an
///   object with finite "x1", "y1", "x2", "y2", x1 <= x2 and y1 <= y2) add or delete the mask on
///   server camera cameras[i];
/// - ["change_setting","<name>",<finite number>] changes that camera's setting;
/// - ["change_setting",{"device_type":<string>,"setting_name":<string>},<finite number>] changes
///   the device setting.
/// True when the message was one of these and was carried out; false (nothing done) for anything
/// else, which is then not a camera message.
bool handleCameraMessageFromClient(const BtStr& text, AbstractConfig& application, const BtDArray<int>& cameras);

/// Hands sender cameraMessage(i, text) for each position i of cameras that holds serverCamera, or,
/// without a list (null), cameraMessage(serverCamera, text) once. False when a send failed; a null
/// text sends nothing (true).
bool sendCameraMessageToClient(int serverCamera, const BtDArray<int>* cameras, const BtStr& text,
                               MessageSenderInterface& sender);

}  // namespace BhDovraProtocol
