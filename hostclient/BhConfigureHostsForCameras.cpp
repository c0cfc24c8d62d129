// BhConfigureHostsForCameras: gives the hosts of a BhIPHost the wanted cameras they are to serve.
#include "hostclient/BhConfigureHostsForCameras.h"

#include "hostclient/BhDovraCameraAssignment.h"
#include "hostclient/BhDovraCommands.h"

namespace {

// The camera-to-host assignment's view of the hosts of one BhIPHost.
class DovraIPHostWrapper final : public BhDovraProtocol::HostsInterface {
public:
    // Keeps a pointer and owns nothing, so the BhIPHost must outlive the wrapper; here the wrapper
    // lives on the stack for one call.
    explicit DovraIPHostWrapper(BhIPHost& hosts) : hosts(&hosts) {}

    int hostCount() override { return hosts->hosts.size; }

    // The index is passed on unchecked here and in the methods below, so it must lie between 0 and
    // hostCount() - 1.
    int cameraCount(int host) override { return hosts->hosts[host].cameraCount(); }

    // The names the host's settings delivered, also when reading them failed part-way; one null name
    // per camera for a host that does not answer settings requests.
    BtDArray<BtStr> cameraNames(int host, BtExceptionHandler& status) override {
        BhIPHost::Host& record = hosts->hosts[host];
        BtDArray<BtStr> names;
        // The null names keep the count right, and the assignment lets a null host name match any
        // wanted name, so such a host passes as already serving them when the counts agree.
        if ((record.capabilityFlags & BhIPHost::Host::kAnswersSettings) == 0) {
            names.resize(record.cameraCount());
            return names;
        }
        BtDArray<BhCameraSettings> cameras;
        BhDovraProtocol::BasicCameraArrayBuilder<BtDArray<BhCameraSettings> > builder(cameras);
        // The builder appends straight into cameras, so those read before a failure are still
        // returned; configureHost looks at status before it uses the names.
        hosts->hostSettings(record, builder, status);
        return BhCameraNames(cameras);
    }

    bool speaksConfigProtocol(int host) override {
        return (hosts->hosts[host].capabilityFlags & BhIPHost::Host::kSpeaksConfigProtocol) != 0;
    }

    bool supportsWantedCameras(int mode, int host) override {
        const BhIPHost::Host& record = hosts->hosts[host];
        const BtNullable<bool>* answer = nullptr;
        switch (mode) {
        case BhDovraProtocol::kRealtimeMode:
            answer = &record.realtimeWantCamerasSupported;
            break;
        case BhDovraProtocol::kAcquireMode:
            answer = &record.acquireWantCamerasSupported;
            break;
        case BhDovraProtocol::kConfigMode:
            answer = &record.configWantCamerasSupported;
            break;
        // With an unlisted mode a host counts as unsupported, which matters only if its cameras
        // have to change.
        default:
            return false;
        }
        // A null answer counts as no support, just like false.
        return !answer->isNull && answer->value;
    }

    BtStr hostName(int host) override { return hosts->hosts[host].name; }

    void applyCameraLists(const BhDovraProtocol::HostCameraLists& lists, BtExceptionHandler& status) override {
        hosts->applyHostCameraLists(lists, status);
    }

private:
    BhIPHost* hosts;
};

} // namespace

// The lists for all hosts are decided before any is applied, so a failure at a later host cannot
// leave an earlier one changed. An error already on top of handler at the call also keeps the
// lists from being applied.
void BhConfigureHostsForCameras(int mode, BhIPHost& hosts, const BtDArray<BtStr>& wanted, BtExceptionHandler& handler) {
    DovraIPHostWrapper wrapper(hosts);
    BhDovraProtocol::configureHostsForCameras(mode, wrapper, wanted, handler);
}

void BhConfigureHostsForCameras(BhIPHost& hosts, const BtDArray<BtStr>& wanted, BtExceptionHandler& handler) {
    BhConfigureHostsForCameras(BhDovraProtocol::kRealtimeMode, hosts, wanted, handler);
}
