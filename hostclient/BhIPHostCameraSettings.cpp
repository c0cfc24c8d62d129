// BhIPHost camera settings: asking the hosts for their cameras, and client-config commands to one host.
#include "hostclient/BhIPHost.h"

#include <string>
#include <utility>
#include <vector>

#include "hostclient/BhDovraCameraSettingsReader.h"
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

// Hands every camera on to the builder and keeps, by the camera's number within the host, what the
// reader cut from it.
class TrimKeeper final : public BhDovraProtocol::CameraArrayBuilder {
public:
    // Keeps a pointer to the caller's builder without owning it, so that builder must outlive this
    // object.
    explicit TrimKeeper(BhDovraProtocol::CameraArrayBuilder& cameras) : cameras(&cameras) {}

    void addCamera() override {
        // Counted before the camera is passed on, so trims reported for the first camera are
        // stored under 1.
        ++count;
        cameras->addCamera();
    }
    void endCamera() override { cameras->endCamera(); }
    BhDovraProtocol::CameraBuilder& cameraBuilder() override { return cameras->cameraBuilder(); }
    // The trim is filed under the camera added last, so it must be reported before the next
    // addCamera.
    void trimmed(const BhDovraProtocol::CameraTrim& trim) override {
        trims.emplace_back(count, trim);
        cameras->trimmed(trim);
    }

    std::vector<std::pair<int, BhDovraProtocol::CameraTrim> > trims;

private:
    BhDovraProtocol::CameraArrayBuilder* cameras;
    int count = 0;
};

std::string counted(int count, const char* one, const char* several) {
    return std::to_string(count) + " " + (count == 1 ? one : several);
}

// One warning per camera the reader cut, naming the host and the camera.
void warnTrimmed(const BtStr& host, const std::vector<std::pair<int, BhDovraProtocol::CameraTrim> >& trims,
                 BtExceptionHandler& handler) {
    const std::string bytes = std::to_string(BhDovraProtocol::kMaxNameBytes) + " bytes";
    for (const auto& [number, trim] : trims) {
        std::string text = "Host " + std::string(host.cStr()) + ", camera " + std::to_string(number);
        if (!trim.name.empty())
            text += " (" + std::string(BhDovraProtocol::printableName(trim.name).cStr()) + ")";
        // The cuts are collected first so that one camera gives one warning, with a colon before
        // the first cut and commas between the rest, such as "Host a, camera 2 (left): its name is
        // shown cut to ..., 3 settings beyond the first ... left out."
        std::vector<std::string> cuts;
        if (trim.nameShownCut)
            cuts.push_back("its name is shown cut to " + bytes);
        if (trim.settingNamesShownCut > 0)
            cuts.push_back(counted(trim.settingNamesShownCut, "setting name is", "setting names are") +
                           " shown cut to " + bytes);
        if (trim.settingsDropped > 0)
            cuts.push_back(counted(trim.settingsDropped, "setting", "settings") + " beyond the first " +
                           std::to_string(BhDovraProtocol::kMaxNumberSettings) + " left out");
        for (size_t i = 0; i < cuts.size(); ++i)
            text += (i == 0 ? ": " : ", ") + cuts[i];
        handler.addWarning(BtStr((text + ".").c_str()));
    }
}

} // namespace

// Needs a connected socket, because the config wrapper is built on fd as it stands now. Cameras go
// through the keeper straight into the builder, so after a failure the builder may already hold
// some of them.
bool BhIPHost::Host::readSettings(BhDovraProtocol::CameraArrayBuilder& builder, BtExceptionHandler& handler) {
    BtNullable<bool> realtime;
    BtNullable<bool> acquire;
    BtNullable<bool> config;
    HostReadWrite readWrite(*this);
    Impl::NormalClientConfigProtocol protocol;
    Impl::HostClientConfigProtocolWrapper wrapper(protocol, fd);
    // A null pointer tells getHostSettings that this host does not speak the config protocol.
    BhDovraProtocol::HostClientConfigProtocolInterface* configProtocol =
        (capabilityFlags & kSpeaksConfigProtocol) != 0 ? &wrapper : nullptr;
    // Bounds the legacy cgs reply, the one read through the record.
    const BhHostReplyTimeout bounded(*this);
    TrimKeeper keeper(builder);
    if (!BhDovraProtocol::getHostSettings(readWrite, wantedCameraNames, configProtocol, keeper, realtime, acquire,
                                          config, handler)) {
        handler.reportError("Could not get settings from host %s", name.printable().cStr());
        return false;
    }
    warnTrimmed(name, keeper.trims, handler);
    // Stored only after a successful read, so a failure keeps the earlier answers.
    // Host::getCircularMasks later consults configWantCamerasSupported to decide whether to
    // request the wanted cameras first.
    realtimeWantCamerasSupported = realtime;
    acquireWantCamerasSupported = acquire;
    configWantCamerasSupported = config;
    return true;
}

// A host without the flag gives false with nothing put on the handler; getCameraSettings tests the
// flag beforehand, so it does not take that for a failure.
bool BhIPHost::hostSettings(Host& record, BhDovraProtocol::CameraArrayBuilder& builder, BtExceptionHandler& handler) {
    if ((record.capabilityFlags & Host::kAnswersSettings) == 0)
        return false;
    if (!connectHost(record, handler))
        return false;
    // The result is held until the socket is closed, so a failed read does not leave the
    // connection open.
    const bool read = record.readSettings(builder, handler);
    closeHostSocket(record);
    return read;
}

// Builds one list per host, in host order. One failing host makes the whole result null, and the
// lists gathered from earlier hosts are dropped.
BtNullable<BtDArray<BtVec<BhCameraSettings> > > BhIPHost::getCameraSettings(BtExceptionHandler& handler) {
    BtDArray<BtVec<BhCameraSettings> > cameras;
    cameras.resize(hosts.size);
    for (int i = 0; i < hosts.size; ++i) {
        Host& record = hosts[i];
        if (!record.disabled && (record.capabilityFlags & Host::kAnswersSettings) != 0) {
            // The builder writes directly into this host's list, so nothing needs copying after
            // the read.
            BhDovraProtocol::BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(cameras[i]);
            if (!hostSettings(record, builder, handler))
                return BtNullable<BtDArray<BtVec<BhCameraSettings> > >();
            continue;
        }
        // Disabled hosts and hosts that do not answer settings still contribute cameraCount()
        // entries, which keeps later cameras at their positions in the flat list. Numbering
        // restarts per host: two such enabled hosts with two cameras each both yield camera_1 and
        // camera_2, so these names are not unique across hosts.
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

// Joins the per-host lists in host order: after a first host with two cameras, the second host's
// first camera lands at index 2. On failure the caller's vector is unchanged, because it is
// cleared only once the new lists are in hand.
bool BhIPHost::getCameraSettingsFlat(BtVec<BhCameraSettings>& cameras) {
    const BtNullable<BtDArray<BtVec<BhCameraSettings> > > perHost = getCameraSettings(BtGlobalExceptionHandler);
    if (perHost.isNull)
        return false;
    cameras.clear();
    for (int i = 0; i < perHost.value.size; ++i)
        cameras.insert(cameras.end(), perHost.value[i].begin(), perHost.value[i].end());
    return true;
}

// Sends the commands one at a time over a single connection, and replies[i] answers commands[i].
// The first null reply ends the exchange, so a caller must compare the sizes before indexing:
// three commands with a null second reply return one entry.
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
