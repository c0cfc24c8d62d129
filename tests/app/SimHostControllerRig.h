// SimHostControllerRig: the main window's controller over the real camera system and its adapter, for tests that connect it to the simulated host.
#pragma once

#include <gtest/gtest.h>

#include "app/MainWindowCameraSystem.h"
#include "camerasystem/CameraSystem.h"
#include "tests/app/ControllerTestSupport.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "toolkit/BtSystemClock.h"

namespace controllertest {

/// Holds the camera system and its adapter ahead of the harness that is given the adapter.
using RealCameraSystemHolder = MainWindowCameraSystemParts;

/// The controller over the camera system as the main window has it.
class SimHostControllerRig : public RealCameraSystemHolder, public ControllerHarness {
public:
    SimHostControllerRig() : ControllerHarness(&adapter) {}

    /// Runs the timer's ticks until done() holds; false when the cycle ends first or the wait
    /// passes camerasystemtest::kWaitSeconds. A live-feature tick waits for the hosts' data first.
    template <typename Done>
    bool tickUntil(Done done) {
        BtSystemClock clock;
        const double end = clock.now().seconds + camerasystemtest::kWaitSeconds;
        while (!done()) {
            const double left = end - clock.now().seconds;
            if (left <= 0 || !view.timerPending)
                return false;
            if (!system.inScanMode())
                camerasystemtest::awaitAnyHost(system.liveFeatStream().hosts, left < 0.1 ? left : 0.1);
            view.timerPending = false;
            runTick();
        }
        return true;
    }
};

}  // namespace controllertest
