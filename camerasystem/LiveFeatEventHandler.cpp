// LiveFeatEventHandler: the camera system's receiver of what the live-feature hosts report during one poll.
#include "camerasystem/LiveFeatEventHandler.h"

#include <iostream>

#include "hostclient/BhDovraEcho.h"

// Takes in the events of one poll and writes them to places that the caller owns. Masks, online
// states and glob counts land in per-host stores, changes go straight to the change handler, and
// the end of a frame sets a flag and a timecode. Only addresses are held, so all the arguments
// must outlive the handler.
LiveFeatEventHandler::LiveFeatEventHandler(const BhIPHost& hosts,
                                           CameraHostReports<BhDovraProtocol::RectangularMaskLists>& masks,
                                           CameraHostReports<BhDovraProtocol::OnlineStates>& states,
                                           CameraHostReports<BhDovraProtocol::GlobCounts>& counts,
                                           CameraSettingChangedHandlerInterface& changes, bool& frameCompleted,
                                           BtNullable<BtTimecode>& timecode)
    : hosts(&hosts),
      maskReports(&masks),
      stateReports(&states),
      countReports(&counts),
      changes(&changes),
      completed(&frameCompleted),
      pollTimecode(&timecode) {}

void LiveFeatEventHandler::rectangularMasks(int host, const BhDovraProtocol::RectangularMaskLists& masks) {
    (*maskReports)[host] = masks;
}

void LiveFeatEventHandler::onlineStates(int host, const BhDovraProtocol::OnlineStates& states) {
    (*stateReports)[host] = states;
}

void LiveFeatEventHandler::globCounts(int host, const BhDovraProtocol::GlobCounts& counts) {
    (*countReports)[host] = counts;
}

void LiveFeatEventHandler::thresholdChanged(int host, int camera, int value) {
    passHostThresholdChange(*hosts, host, camera, value, *changes);
}

void LiveFeatEventHandler::settingChanged(int host, int camera, const BtStr& name, double value) {
    passHostSettingChange(*hosts, host, camera, name, value, *changes);
}

// The flag is only ever set here, so whoever polls has to clear it beforehand to tell a new frame
// from an old one. The timecode is copied even when null, which replaces one left from an earlier
// frame.
void LiveFeatEventHandler::frameComplete(const BtNullable<BtTimecode>& timecode) {
    *completed = true;
    *pollTimecode = timecode;
}

// An unknown message is only logged; no report, flag or timecode changes.
void LiveFeatEventHandler::unrecognisedMessage(const BtStr& text) {
    std::cerr << "LiveFeat client: unknown message: " << BhDovraProtocol::echoedText(text) << "\n";
}
