// BhDovraStreamEvents: the receivers of what hosts report in the realtime and live-feature streams.
#pragma once

#include <string>

#include "hostclient/BhRectangularMask.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"

namespace BhDovraProtocol {

/// One entry per camera of the host; null when the host gave no mask list for the camera.
typedef BtDArray<BtNullable<BtDArray<BhRectangularMask> > > RectangularMaskLists;
/// One entry per camera of the host; null when the state is not given.
typedef BtDArray<BtNullable<bool> > OnlineStates;
/// One count per camera of the host.
typedef BtDArray<int> GlobCounts;

/// Receives the host messages of the realtime stream. Cameras are indices within the host, from 0.
/// The lists passed belong to the parser for the duration of the call.
class RealtimeClientEventHandler {
public:
    virtual void frameRate(float rate) = 0;
    virtual void timecodeRate(float rate) = 0;
    virtual void rectangularMasks(const RectangularMaskLists& masks) = 0;
    virtual void onlineStates(const OnlineStates& states) = 0;
    virtual void settingChanged(int camera, const BtStr& name, double value) = 0;
    virtual void thresholdChanged(int camera, int value) = 0;
    /// The whole text of a message that was not recognised or not read completely.
    virtual void unrecognisedMessage(const BtStr& text) = 0;

protected:
    ~RealtimeClientEventHandler() = default;
};

/// Receives the host messages of the live-feature stream, as RealtimeClientEventHandler does.
class LiveFeatClientEventHandler {
public:
    virtual void rectangularMasks(const RectangularMaskLists& masks) = 0;
    virtual void onlineStates(const OnlineStates& states) = 0;
    virtual void globCounts(const GlobCounts& counts) = 0;
    virtual void settingChanged(int camera, const BtStr& name, double value) = 0;
    virtual void thresholdChanged(int camera, int value) = 0;
    virtual void unrecognisedMessage(const BtStr& text) = 0;

protected:
    ~LiveFeatClientEventHandler() = default;
};

/// Receives the setting change that a camera message of a host carries.
class CameraMessageFromServerHandler {
public:
    virtual void settingChanged(const std::string& name, double value) = 0;
    virtual void thresholdChanged(int value) = 0;

protected:
    ~CameraMessageFromServerHandler() = default;
};

/// Passes a camera's setting changes on to a realtime handler (not owned) with the camera put in.
class RealtimeCameraMessageFromServerHandler final : public CameraMessageFromServerHandler {
public:
    RealtimeCameraMessageFromServerHandler(int camera, RealtimeClientEventHandler& handler);
    void settingChanged(const std::string& name, double value) override;
    void thresholdChanged(int value) override;

private:
    int camera;
    RealtimeClientEventHandler* handler;
};

/// Passes a camera's setting changes on to a live-feature handler (not owned) with the camera put in.
class LiveFeatCameraMessageFromServerHandler final : public CameraMessageFromServerHandler {
public:
    LiveFeatCameraMessageFromServerHandler(int camera, LiveFeatClientEventHandler& handler);
    void settingChanged(const std::string& name, double value) override;
    void thresholdChanged(int value) override;

private:
    int camera;
    LiveFeatClientEventHandler* handler;
};

}  // namespace BhDovraProtocol
