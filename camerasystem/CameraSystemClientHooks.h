// CameraSystemClientHooks: the base's client hooks as every camera system carries them out, whatever its display.
#pragma once

#include "camerasystem/CameraAutoMaskers.h"
#include "camerasystem/CameraSystemBase.h"

/// Starts the clients and sends thresholds, the selection and the wanted cameras to the hosts;
/// autoMaskers run the auto-mask and prune runs. The display hooks are left to the class below,
/// which may extend a client hook (calling this one) with what its display needs.
class CameraSystemClientHooks : public CameraSystemBase {
public:
    /// The auto-maskers' circle parameters: a new circle's radius and margin, and the largest radius.
    static constexpr float kAutoMaskGrowMargin = 2.5f;
    static constexpr float kAutoMaskMaxRadius = 5.0f;

    /// The maskers take the parameters above.
    CameraSystemClientHooks();

    /// The auto-maskers of the last run: which cameras' maskers are active, their parameters and
    /// circles, and the frames fed since the run started.
    const CameraAutoMaskers& autoMaskRun() const { return autoMaskers; }

protected:
    void _setRealtimeCameraThreshold(int camera, int value) override;
    void _setLiveFeatCameraThreshold(int camera, int value) override;
    bool _startRealtime(BtExceptionHandler& status) override;
    bool _startLiveFeat(BtExceptionHandler& status) override;
    void _sendSelectedCamera() override;
    void _stopAutoMaskers() override;
    CameraAutoMaskers& _autoMaskers() override;
    bool _applyHostCameraNames(const HostCameraNames& names, BtExceptionHandler& status) override;
    bool _autoMaskFrame(const BtDArray<GlobList>& globs, int count, BtExceptionHandler& status) override;

private:
    CameraAutoMaskers autoMaskers;
};
