// CameraHostReports: what each host reported during one update, and its merge into the per-camera arrays.
#include "camerasystem/CameraHostReports.h"

#include <iostream>

namespace {

// Walks the cameras across all hosts and copies each one's entry from its host's report. Cameras
// whose host did not report, or reported too few entries, keep their previous value.
template <class List>
void mergeReports(List& perCamera, const CameraHostReports<List>& reports, const BhIPHost& hosts) {
    if (reports.empty())
        return;
    const int total = hosts.totalCameraCount();
    // The walk stops at the shorter of the hosts' camera total and the array, so perCamera is
    // never grown here.
    for (int c = 1; c <= total && c <= perCamera.size; ++c) {
        int local = 0;
        const int host = hosts.hostIndexForCamera(c, &local);
        const typename CameraHostReports<List>::const_iterator report = reports.find(host);
        // local counts from 1 within the host, so entry local - 1 must exist: a report of 2
        // entries serves local 1 and 2, and local 3 is skipped.
        if (report == reports.end() || report->second.size <= local - 1)
            continue;
        perCamera[c - 1] = report->second[local - 1];
    }
}

}  // namespace

// Entries are copied whole, including null ones, so a host that reports a camera's masks as
// unknown replaces a known list.
void mergeRectangularMasks(BhDovraProtocol::RectangularMaskLists& perCamera,
                           const CameraHostReports<BhDovraProtocol::RectangularMaskLists>& reports,
                           const BhIPHost& hosts) {
    mergeReports(perCamera, reports, hosts);
}

void mergeOnlineStates(BhDovraProtocol::OnlineStates& perCamera,
                       const CameraHostReports<BhDovraProtocol::OnlineStates>& reports, const BhIPHost& hosts) {
    mergeReports(perCamera, reports, hosts);
}

void mergeGlobCounts(BhDovraProtocol::GlobCounts& perCamera,
                     const CameraHostReports<BhDovraProtocol::GlobCounts>& reports, const BhIPHost& hosts) {
    mergeReports(perCamera, reports, hosts);
}

// Turns a host's own camera index, from 0, into the index across all hosts, or -1 after logging
// why the report was ignored. The text in what only completes the log message.
int cameraIndexOfHostCamera(const BhIPHost& hosts, int hostIndex, int camera, const char* what) {
    // Checked before the record is looked up, since hostIndex is used directly as an array index.
    if (hostIndex < 0 || hostIndex >= hosts.hosts.size) {
        std::cerr << "Ignoring a " << what << " from host " << hostIndex << " of " << hosts.hosts.size << ".\n";
        return -1;
    }
    const BhIPHost::Host& record = hosts.hosts[hostIndex];
    const int count = record.cameraCount();
    if (camera < 0 || camera >= count) {
        std::cerr << "Ignoring a " << what << " for camera " << camera << " from host " << record.name.printable()
                  << ", which has " << count << " cameras.\n";
        return -1;
    }
    return hosts.firstCameraNumber(record, camera);
}

void passHostSettingChange(const BhIPHost& hosts, int hostIndex, int camera, const BtStr& name, double value,
                           CameraSettingChangedHandlerInterface& changes) {
    // Nothing reaches the handler unless both host and camera are valid, so it receives only
    // indexes across all hosts and never the host's own numbering.
    const int index = cameraIndexOfHostCamera(hosts, hostIndex, camera, "setting change");
    if (index < 0)
        return;
    CameraSettingChange change;
    change.camera = index;
    change.name = name;
    change.value = value;
    changes.settingChanged(change);
}

void passHostThresholdChange(const BhIPHost& hosts, int hostIndex, int camera, int value,
                             CameraSettingChangedHandlerInterface& changes) {
    // A rejected camera has already been logged by the lookup, so it is dropped silently here.
    const int index = cameraIndexOfHostCamera(hosts, hostIndex, camera, "threshold change");
    if (index >= 0)
        changes.thresholdChanged(index, value);
}
