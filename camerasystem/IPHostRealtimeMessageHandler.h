// IPHostRealtimeMessageHandler: the camera system's receiver of the messages in the realtime stream, and one frame read through it.
#pragma once

#include "camerasystem/CameraHostReports.h"
#include "camerasystem/CameraSettingChangedHandlerInterface.h"
#include "hostclient/BhDovraRealtimeClient.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtTimecode.h"

/// Keeps the mask and online-state lists of each host of one frame and passes threshold and
/// setting changes on to changes with the camera index over all hosts. Reports for a camera the
/// host does not have are dropped with a line on the error stream. hosts, the reports and changes
/// must outlive it.
class IPHostRealtimeMessageHandler final : public BhIPHost::RealtimeMessageHandlerInterface {
public:
    IPHostRealtimeMessageHandler(const BhIPHost& hosts, CameraHostReports<BhDovraProtocol::RectangularMaskLists>& masks,
                                 CameraHostReports<BhDovraProtocol::OnlineStates>& states,
                                 CameraSettingChangedHandlerInterface& changes);

    void rectangularMasks(int hostIndex, const BhDovraProtocol::RectangularMaskLists& masks) override;
    void onlineStates(int hostIndex, const BhDovraProtocol::OnlineStates& states) override;
    void settingChanged(int hostIndex, int camera, const BtStr& name, double value) override;
    void thresholdChanged(int hostIndex, int camera, int value) override;

private:
    const BhIPHost* hosts;
    CameraHostReports<BhDovraProtocol::RectangularMaskLists>* maskReports;
    CameraHostReports<BhDovraProtocol::OnlineStates>* stateReports;
    CameraSettingChangedHandlerInterface* changes;
};

/// Reads one frame of client into globs and merges its messages: the masks and online states that
/// hosts reported replace their cameras' entries of rectangularMasks and onlineStates, threshold
/// and setting changes go to changes, and a frame that carried a timecode makes it lastTimecode
/// (rate 0). A failed read leaves its error on status; what was reported before it is still
/// merged. With a reading time the frame is each host's newest (the client's readFrame), the
/// messages of the frames dropped merged as well.
void applyRealtimeFrame(BhDovraRealtimeClient& client, BtDArray<BhAbstractDovraRealtimeClient::GlobList>& globs,
                        BhDovraProtocol::RectangularMaskLists& rectangularMasks,
                        BhDovraProtocol::OnlineStates& onlineStates, CameraSettingChangedHandlerInterface& changes,
                        BtTimecode& lastTimecode, BtExceptionHandler& status,
                        BhAbstractDovraRealtimeClient::ReadingTimeInterface* readingTime = nullptr);
