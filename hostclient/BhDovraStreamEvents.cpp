// BhDovraStreamEvents: the receivers of what hosts report in the realtime and live-feature streams.
#include "hostclient/BhDovraStreamEvents.h"

namespace BhDovraProtocol {

// Each receiver binds one camera index to a stream handler, so the code that reads a camera's
// message can report a change without knowing which camera it concerns. Calls pass straight
// through, with only the setting name converted on the way. The handler is kept as a bare pointer
// and must outlive the receiver.
RealtimeCameraMessageFromServerHandler::RealtimeCameraMessageFromServerHandler(int camera,
                                                                               RealtimeClientEventHandler& handler)
    : camera(camera), handler(&handler) {}

void RealtimeCameraMessageFromServerHandler::settingChanged(const std::string& name, double value) {
    // The name travels as a C string, so it ends at its first NUL.
    handler->settingChanged(camera, BtStr(name.c_str()), value);
}

void RealtimeCameraMessageFromServerHandler::thresholdChanged(int value) { handler->thresholdChanged(camera, value); }

LiveFeatCameraMessageFromServerHandler::LiveFeatCameraMessageFromServerHandler(int camera,
                                                                               LiveFeatClientEventHandler& handler)
    : camera(camera), handler(&handler) {}

void LiveFeatCameraMessageFromServerHandler::settingChanged(const std::string& name, double value) {
    handler->settingChanged(camera, BtStr(name.c_str()), value);
}

void LiveFeatCameraMessageFromServerHandler::thresholdChanged(int value) { handler->thresholdChanged(camera, value); }

}  // namespace BhDovraProtocol
