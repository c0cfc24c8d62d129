// LiveFeatEventHandler: the camera system's receiver of what the live-feature hosts report during one poll.
#pragma once

#include "camerasystem/CameraHostReports.h"
#include "camerasystem/CameraSettingChangedHandlerInterface.h"
#include "hostclient/BhAbstractDovraLiveFeatClient.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtTimecode.h"

/// Keeps the mask, online-state and glob-count lists of each host of one poll, whether a frame
/// completed and its timecode, and passes threshold and setting changes on to changes with the
/// camera index over all hosts. Reports for a camera the host does not have are dropped with a
/// line on the error stream. Everything it is given must outlive it.
class LiveFeatEventHandler final : public BhAbstractDovraLiveFeatClient::LiveFeatEventHandlerInterface {
public:
    LiveFeatEventHandler(const BhIPHost& hosts, CameraHostReports<BhDovraProtocol::RectangularMaskLists>& masks,
                         CameraHostReports<BhDovraProtocol::OnlineStates>& states,
                         CameraHostReports<BhDovraProtocol::GlobCounts>& counts,
                         CameraSettingChangedHandlerInterface& changes, bool& frameCompleted,
                         BtNullable<BtTimecode>& timecode);

    void rectangularMasks(int host, const BhDovraProtocol::RectangularMaskLists& masks) override;
    void onlineStates(int host, const BhDovraProtocol::OnlineStates& states) override;
    void globCounts(int host, const BhDovraProtocol::GlobCounts& counts) override;
    void thresholdChanged(int host, int camera, int value) override;
    void settingChanged(int host, int camera, const BtStr& name, double value) override;
    /// Sets frameCompleted; the poll's timecode becomes a copy of timecode (null when it is null).
    void frameComplete(const BtNullable<BtTimecode>& timecode) override;
    /// "LiveFeat client: unknown message: ", the text as BhDovraProtocol::echoedText shortens it,
    /// and "\n" on the error stream.
    void unrecognisedMessage(const BtStr& text) override;

private:
    const BhIPHost* hosts;
    CameraHostReports<BhDovraProtocol::RectangularMaskLists>* maskReports;
    CameraHostReports<BhDovraProtocol::OnlineStates>* stateReports;
    CameraHostReports<BhDovraProtocol::GlobCounts>* countReports;
    CameraSettingChangedHandlerInterface* changes;
    bool* completed;
    BtNullable<BtTimecode>* pollTimecode;
};
