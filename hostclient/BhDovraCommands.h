// BhDovraCommands: the texts of the commands the client sends on a host's main connection.
#pragma once

#include "hostclient/BhSocketInterface.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// Selects the wanted-camera support query and the support flag it answers.
enum WantedCameraSupportMode { kRealtimeMode = 0, kAcquireMode = 1, kConfigMode = 2, kPlainMode = 3 };

/// True when text can travel as a protocol string. The dialect has no escapes, so a text holding a
/// double quote cannot: the error "The <what> '<text>' holds a double quote, which the
/// camera-server protocol cannot send." goes onto status and the result is false.
bool checkSendableText(const BtStr& text, const char* what, BtExceptionHandler& status);

/// "enable_realtime_messages", the JSON string with its double quotes.
BtStr enableRealtimeMessagesCommand();
/// "enable_livefeat_messages".
BtStr enableLiveFeatMessagesCommand();
/// The JSON string of the support query: mode 0 "check_realtime_want_cameras", 1
/// "check_acquire_want_cameras", 2 "check_config_want_cameras", any other "check_want_cameras".
BtStr checkWantedCamerasCommand(int mode);
/// ["want_cameras",["a","b"]] for the names a and b; ["want_cameras",[]] for none. A name
/// holding a double quote is refused (checkSendableText): null, with the error on status.
BtStr wantCamerasCommand(const BtDArray<BtStr>& names, BtExceptionHandler& status);
/// ["get_thresholds"].
BtStr getThresholdsCommand();
/// ["get_camera_settings"].
BtStr getCameraSettingsCommand();
/// ["find_available_cameras"].
BtStr findAvailableCamerasCommand();
/// "ok", the JSON string: the plain success reply of the server side.
BtStr okReply();
/// ["error","<reason>"], the error reply of the server side; the reason is written unchanged.
BtStr errorReply(const BtStr& reason);

/// sendCommand of enableRealtimeMessagesCommand on socket; its result.
bool sendEnableRealtimeMessages(BhSocketInterface& socket);
/// sendCommand of enableLiveFeatMessagesCommand on socket; its result.
bool sendEnableLiveFeatMessages(BhSocketInterface& socket);
/// sendCommand of checkWantedCamerasCommand(mode) on socket; its result.
bool sendCheckWantedCameras(BhSocketInterface& socket, int mode);

}  // namespace BhDovraProtocol
