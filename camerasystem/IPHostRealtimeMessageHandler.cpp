// IPHostRealtimeMessageHandler: the camera system's receiver of the messages in the realtime stream, and one frame read through it.
#include "camerasystem/IPHostRealtimeMessageHandler.h"

#include "toolkit/BtNullable.h"

// Receives what a realtime client reads from its hosts and sorts it into two kinds. Lists of masks
// and online states are stored per host, while setting and threshold changes are passed on at
// once. applyRealtimeFrame builds such a handler around report stores that live for one call, has
// the client read through it, and merges the stores into the caller's lists afterwards. The
// handler keeps only the addresses of its arguments, so they must stay in place while it is in
// use.
IPHostRealtimeMessageHandler::IPHostRealtimeMessageHandler(
    const BhIPHost& hosts, CameraHostReports<BhDovraProtocol::RectangularMaskLists>& masks,
    CameraHostReports<BhDovraProtocol::OnlineStates>& states, CameraSettingChangedHandlerInterface& changes)
    : hosts(&hosts), maskReports(&masks), stateReports(&states), changes(&changes) {}

// A later report of the same host replaces the earlier one, so when one read takes in several
// frames the last list stands.
void IPHostRealtimeMessageHandler::rectangularMasks(int hostIndex, const BhDovraProtocol::RectangularMaskLists& masks) {
    (*maskReports)[hostIndex] = masks;
}

void IPHostRealtimeMessageHandler::onlineStates(int hostIndex, const BhDovraProtocol::OnlineStates& states) {
    (*stateReports)[hostIndex] = states;
}

void IPHostRealtimeMessageHandler::settingChanged(int hostIndex, int camera, const BtStr& name, double value) {
    passHostSettingChange(*hosts, hostIndex, camera, name, value, *changes);
}

void IPHostRealtimeMessageHandler::thresholdChanged(int hostIndex, int camera, int value) {
    passHostThresholdChange(*hosts, hostIndex, camera, value, *changes);
}

void applyRealtimeFrame(BhDovraRealtimeClient& client, BtDArray<BhAbstractDovraRealtimeClient::GlobList>& globs,
                        BhDovraProtocol::RectangularMaskLists& rectangularMasks,
                        BhDovraProtocol::OnlineStates& onlineStates, CameraSettingChangedHandlerInterface& changes,
                        BtTimecode& lastTimecode, BtExceptionHandler& status,
                        BhAbstractDovraRealtimeClient::ReadingTimeInterface* readingTime) {
    CameraHostReports<BhDovraProtocol::RectangularMaskLists> maskReports;
    CameraHostReports<BhDovraProtocol::OnlineStates> stateReports;
    IPHostRealtimeMessageHandler handler(client.ipHost, maskReports, stateReports, changes);
    BtNullable<BtTimecode> timecode;
    // No check of status follows, on purpose: the steps below also run after a failed read and
    // keep what arrived before it.
    client.readFrame(globs, timecode, handler, status, false, readingTime);
    // The client gives hour -1 for a frame of the timecode host that carried no timecode.
    if (!timecode.isNull && timecode.value.hour >= 0) {
        // Without a usable timecode lastTimecode keeps its earlier value, so the caller still has
        // the last one that was seen.
        lastTimecode = timecode.value;
        lastTimecode.rate = 0;
    }
    // Merging waits until the read is over, so the caller's lists change once per call, from each
    // host's final report.
    mergeRectangularMasks(rectangularMasks, maskReports, client.ipHost);
    mergeOnlineStates(onlineStates, stateReports, client.ipHost);
}
