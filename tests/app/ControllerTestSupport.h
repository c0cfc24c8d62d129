// ControllerTestSupport: the main window's controller with a view that records what it is told, over an in-memory camera system or, through ControllerHarness, over any other.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CameraSystemInterface.h"
#include "app/MainWindowController.h"
#include "app/Storage.h"
#include "tests/app/FakeCameraSystem.h"
#include "tests/app/RecordingMainWindowView.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/StatusText.h"

namespace controllertest {

/// The thresholds of the connection's cameras, camera 1 first, joined by ",".
inline std::string thresholdsOf(CameraSystemInterface& system) {
    std::string text;
    for (int camera = 1; camera <= system.cameraCount(); ++camera)
        text += (camera > 1 ? "," : "") + std::to_string(system.cameraThreshold(camera));
    return text;
}

inline BtDArray<int> intArray(const std::vector<int>& values) {
    BtDArray<int> array;
    for (int value : values)
        array.append(value);
    return array;
}

/// The controller over a camera system it is given, with its view and storage, its
/// acquisition-host file in a scratch configuration directory. It starts as the main window
/// leaves it once its widgets are built.
class ControllerHarness {
public:
    explicit ControllerHarness(CameraSystemInterface* cameraSystem) : controller(cameraSystem, &view, &storage) {
        ::setenv("VESK_CONFIG_DIR", (configDir.path() + "/").c_str(), 1);
        BtGlobalExceptionHandler.clear();
        controller.showAllCamerasScanning();
    }
    ~ControllerHarness() {
        ::unsetenv("VESK_CONFIG_DIR");
        BtGlobalExceptionHandler.clear();
    }
    ControllerHarness(const ControllerHarness&) = delete;
    ControllerHarness& operator=(const ControllerHarness&) = delete;

    /// The controller's tick, as the timer's expiry runs it.
    void runTick() {
        view.ticking = true;
        controller.tick();
        view.ticking = false;
    }

    /// Writes the acquisition-host file with hosts, current the index of the current one.
    void writeHostsFile(const std::vector<std::string>& hosts, int current) {
        BhAcquireHosts list;
        for (const std::string& host : hosts)
            list.addHost(host.c_str());
        list.setCurrentIndex(current);
        ASSERT_TRUE(list.save()) << StatusText(BtGlobalExceptionHandler);
    }
    std::string hostsFilePath() const { return configDir / "acquirehosts.dat"; }

    /// The controller's host list as "a,b" with the current host in brackets.
    std::string hostList() {
        std::string text;
        for (int i = 0; i < controller.hosts().hostCount(); ++i) {
            const std::string name = controller.hosts().hosts()[i].cStr();
            text += (i ? "," : "") + (i == controller.hosts().currentIndex() ? "[" + name + "]" : name);
        }
        return text;
    }

    ScratchDir configDir;
    RecordingView view;
    SystemStorage storage;
    MainWindowController controller;
};

/// Holds the in-memory camera system ahead of the harness that is given it.
struct FakeCameraSystemHolder {
    FakeCameraSystem system;
};

/// The controller over the in-memory camera system: no process, no display.
class ControllerRig : public FakeCameraSystemHolder, public ControllerHarness {
public:
    ControllerRig() : ControllerHarness(&system) {}

    /// Connects from the command line to text, a host text the camera system reaches; fails the
    /// test when the connection does not run.
    void startOn(const std::string& text) {
        controller.setCommandLineHost(text.c_str());
        controller.start();
        ASSERT_TRUE(system.isConnected()) << (view.shown.empty() ? "" : view.shown.back());
    }
    /// The timer's pending tick, as its expiry runs it; false when none was pending.
    bool tick() {
        if (!view.timerPending)
            return false;
        view.timerPending = false;
        runTick();
        return true;
    }
    /// count ticks; false when the cycle ends before them.
    bool ticks(int count) {
        for (int i = 0; i < count; ++i) {
            if (!tick())
                return false;
        }
        return true;
    }
};

}  // namespace controllertest
