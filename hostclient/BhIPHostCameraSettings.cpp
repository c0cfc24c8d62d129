// BhIPHost camera settings: asking the hosts for their cameras, and client-config commands to one host.
#include "hostclient/BhIPHost.h"

#include "hostclient/BhDovraCameraSettingsRequest.h"
#include "hostclient/BhDovraConfigExchange.h"
#include "hostclient/BhHostReplyTimeout.h"
#include "hostclient/BhIPHostClientConfig.h"

namespace {

// The name of the cameras of a host that does not describe them: this text and the camera's
// number within the host, from 1.
constexpr char kDefaultCameraPrefix[] = "camera_";
// The name of the cameras of a placeholder host.
constexpr char kDisabledCameraName[] = "disabled";

} // namespace

bool BhIPHost::Host::readSettings(BhDovraProtocol::CameraArrayBuilder& builder, BtExceptionHandler& handler) {
    BtNullable<bool> realtime;
    BtNullable<bool> acquire;
    BtNullable<bool> config;
    HostReadWrite readWrite(*this);
    Impl::NormalClientConfigProtocol protocol;
    Impl::HostClientConfigProtocolWrapper wrapper(protocol, fd);
    BhDovraProtocol::HostClientConfigProtocolInterface* configProtocol =
        (capabilityFlags & kSpeaksConfigProtocol) != 0 ? &wrapper : nullptr;
    // Bounds the legacy cgs reply, the one read through the record.
    const BhHostReplyTimeout bounded(*this);
    if (!BhDovraProtocol::getHostSettings(readWrite, wantedCameraNames, configProtocol, builder, realtime, acquire,
                                          config, handler)) {
        handler.reportError("Could not get settings from host %s", name.printable().cStr());
        return false;
    }
    realtimeWantCamerasSupported = realtime;
    acquireWantCamerasSupported = acquire;
    configWantCamerasSupported = config;
    return true;
}

bool BhIPHost::hostSettings(Host& record, BhDovraProtocol::CameraArrayBuilder& builder, BtExceptionHandler& handler) {
    if ((record.capabilityFlags & Host::kAnswersSettings) == 0)
        return false;
    if (!connectHost(record, handler))
        return false;
    const bool read = record.readSettings(builder, handler);
    closeHostSocket(record);
    return read;
}

BtNullable<BtDArray<BtVec<BhCameraSettings> > > BhIPHost::getCameraSettings(BtExceptionHandler& handler) {
    BtDArray<BtVec<BhCameraSettings> > cameras;
    cameras.resize(hosts.size);
    for (int i = 0; i < hosts.size; ++i) {
        Host& record = hosts[i];
        if (!record.disabled && (record.capabilityFlags & Host::kAnswersSettings) != 0) {
            BhDovraProtocol::BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras[i]);
            if (!hostSettings(record, builder, handler))
                return BtNullable<BtDArray<BtVec<BhCameraSettings> > >();
            continue;
        }
        const int count = record.cameraCount();
        for (int n = 1; n <= count; ++n) {
            BhCameraSettings camera;
            if (record.disabled) {
                camera.name = kDisabledCameraName;
            } else {
                camera.name = kDefaultCameraPrefix;
                camera.name.appendFormat("%d", n);
            }
            cameras[i].push_back(camera);
        }
    }
    return cameras;
}

bool BhIPHost::getCameraSettingsFlat(BtVec<BhCameraSettings>& cameras) {
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > perHost = getCameraSettings(BtGlobalExceptionHandler);
    if (perHost.isNull)
        return false;
    cameras.clear();
    for (int i = 0; i < perHost.value.size; ++i)
        cameras.insert(cameras.end(), perHost.value[i].begin(), perHost.value[i].end());
    return true;
}

BtDArray<BtStr> BhIPHost::sendConfigCommands(Host& record, const BtArray<BtStr>& commands,
                                             BtExceptionHandler& handler) {
    BtDArray<BtStr> replies;
    if ((record.capabilityFlags & Host::kSpeaksConfigProtocol) == 0) {
        handler.addError("Not supported.");
        return replies;
    }
    if (!connectHost(record, handler))
        return replies;
    Impl::NormalClientConfigProtocol protocol;
    Impl::HostClientConfigProtocolWrapper wrapper(protocol, record.fd);
    for (int i = 0; i < commands.size; ++i) {
        const BtStr reply = BhDovraProtocol::sendConfigCommand(commands[i], wrapper);
        if (reply.isNull())
            break;
        replies.append(reply);
    }
    closeHostSocket(record);
    return replies;
}
