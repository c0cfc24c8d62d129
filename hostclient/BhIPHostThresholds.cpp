// BhIPHost thresholds and wanted cameras: cgt, "get_thresholds" and "want_cameras" on the hosts.
#include "hostclient/BhIPHost.h"

#include <cstdio>

#include "hostclient/BhDovraCameraCount.h"
#include "hostclient/BhDovraCommands.h"
#include "hostclient/BhDovraConfigExchange.h"
#include "hostclient/BhDovraReplies.h"
#include "hostclient/BhHostReplyTimeout.h"
#include "hostclient/BhIPHostClientConfig.h"

namespace {

// The byte command that asks a host for its camera count and one threshold per camera.
constexpr char kThresholdsCommand[] = "cgt";

} // namespace

bool BhIPHost::Host::readThresholds(BtExceptionHandler* handler) {
    if (!writeString(kThresholdsCommand, handler))
        return false;
    const BhHostReplyTimeout bounded(*this, kThresholdsReplySeconds);
    return readThresholdValues(handler);
}

bool BhIPHost::Host::readThresholdValues(BtExceptionHandler* handler) {
    const int count = readUShort();
    if (count < 0)
        return false;
    if (count > BhDovraProtocol::kMaxCamerasPerHost) {
        if (handler)
            handler->reportError("The host announced %d cameras; at most %d are supported.", count,
                                 BhDovraProtocol::kMaxCamerasPerHost);
        return false;
    }
    numCameras = count;
    BtDArray<int> values;
    values.setSize(count);
    for (int i = 0; i < count; ++i) {
        const int value = readUShort();
        if (value < 0)
            return false;
        values[i] = value;
    }
    thresholds = values;
    return true;
}

bool BhIPHost::Host::requestThresholds() {
    Impl::NormalClientConfigProtocol protocol;
    Impl::HostClientConfigProtocolWrapper wrapper(protocol, fd);
    const BtStr reply = BhDovraProtocol::sendConfigCommand(BhDovraProtocol::getThresholdsCommand(), wrapper);
    if (reply.isNull())
        return false;
    const BtNullable<BtDArray<int> > values = BhDovraProtocol::parseThresholdsReply(reply);
    if (values.isNull)
        return false;
    thresholds = values.value;
    return true;
}

bool BhIPHost::Host::initThresholds(BtExceptionHandler& handler) {
    if (wantedCameraNames.isNull) {
        const bool ok = readThresholds(&handler);
        if (!ok)
            handler.addError("Unable to init host.");
        return ok;
    }
    Impl::NormalClientConfigProtocol protocol;
    Impl::HostClientConfigProtocolWrapper wrapper(protocol, fd);
    if (!BhDovraProtocol::requestWantedCameras(wrapper, wantedCameraNames.value, handler)) {
        handler.addError("Unable to use named cameras.");
        return false;
    }
    return requestThresholds();
}

bool BhIPHost::Host::retrieveThresholds(BtExceptionHandler& handler) {
    if (!disabled)
        return initThresholds(handler);
    const int count = cameraCount();
    thresholds.setSize(count);
    for (int i = 0; i < count; ++i)
        thresholds[i] = kPlaceholderThreshold;
    return true;
}

int BhIPHost::Host::setWantedCameraNames(const BtDArray<BtStr>& names) {
    thresholds.setSize(0);
    wantedCameraNames = names;
    numCameras = names.size;
    return names.size;
}

bool BhIPHost::retrieveHostThresholds(Host& record, BtExceptionHandler& handler) {
    if (!connectHost(record, handler))
        return false;
    const bool ok = record.retrieveThresholds(handler);
    closeHostSocket(record);
    return ok;
}

bool BhIPHost::retrieveThresholds(BtExceptionHandler& handler) {
    if (hosts.size == 0) {
        handler.addError("No hosts specified");
        return false;
    }
    for (int i = 0; i < hosts.size; ++i) {
        if (!retrieveHostThresholds(hosts[i], handler))
            return false;
    }
    return true;
}

void BhIPHost::setWantedCameraNames(const BtArray<BtNullable<BtDArray<BtStr> > >& lists) {
    const int n = lists.size < hosts.size ? lists.size : hosts.size;
    for (int i = 0; i < n; ++i) {
        if (!lists[i].isNull)
            hosts[i].setWantedCameraNames(lists[i].value);
    }
}

bool BhIPHost::applyHostCameraLists(const BtArray<BtNullable<BtDArray<BtStr> > >& lists, BtExceptionHandler&) {
    setWantedCameraNames(lists);
    return true;
}

bool BhIPHost::requestWantedCameras(BtExceptionHandler& handler) {
    Impl::NormalClientConfigProtocol protocol;
    for (int i = 0; i < hosts.size; ++i) {
        Host& record = hosts[i];
        if (record.disabled || record.wantedCameraNames.isNull)
            continue;
        Impl::HostClientConfigProtocolWrapper wrapper(protocol, record.fd);
        if (!BhDovraProtocol::requestWantedCameras(wrapper, record.wantedCameraNames.value, handler)) {
            handler.reportError("Error requesting cameras from %s", record.name.cStr());
            return false;
        }
    }
    return true;
}

bool BhIPHost::setupWantedCameras(BtExceptionHandler& handler) {
    if (!requestWantedCameras(handler)) {
        fputs("setupWantedCameras: failed to request wanted cameras\n", stderr);
        const BtExceptionHandler::Message* newest = handler.top();
        fprintf(stderr, "  %s\n", newest ? newest->text().cStr() : "");
        return false;
    }
    for (int i = 0; i < hosts.size; ++i) {
        if (hosts[i].wantedCameraNames.isNull)
            continue;
        if (!hosts[i].requestThresholds()) {
            handler.addError("Failed to get thresholds.");
            return false;
        }
    }
    return true;
}
