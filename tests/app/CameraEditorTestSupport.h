// CameraEditorTestSupport: clients of the camera editor, over the simulated host or over fixed names, and widgets that record what the editor shows.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CameraEditorWindow.h"
#include "tests/app/SimHostControllerRig.h"

namespace editortest {

/// The lines of a list, in order.
using Lines = std::vector<std::string>;

inline BtDArray<BtStr> names(const std::vector<const char*>& texts) {
    BtDArray<BtStr> result;
    for (const char* text : texts)
        result.append(text == nullptr ? BtStr() : BtStr(text));
    return result;
}

/// "a,b" of the names; a null name reads "<null>".
inline std::string joined(const BtDArray<BtStr>& names) {
    std::string text;
    for (int i = 0; i < names.size; ++i)
        text += (i ? "," : "") + std::string(names[i].isNull() ? "<null>" : names[i].cStr());
    return text;
}

/// The editor's client as the main window has it, over the controller and camera system of a rig:
/// a rescan searches the hosts, apply changes the default cameras and reconnects.
class SimEditorClient final : public CameraEditorWindow::Client {
public:
    explicit SimEditorClient(controllertest::SimHostControllerRig& rig) : rig(rig) {}

    void rescan() override {
        ++rescans;
        rig.system.findAvailableCameras();
        if (listener != nullptr)
            listener->availableCamerasChanged();
    }
    void apply(const BtDArray<BtStr>& cameras, BtExceptionHandler& status) override {
        applied.push_back(joined(cameras));
        rig.controller.applyConfiguredCameras(cameras, status);
    }
    BtDArray<BtStr> availableNames() override { return rig.system.foundCameraNames(); }
    BtDArray<BtStr> configuredNames() override {
        BtDArray<BtStr> result;
        for (int i = 0; i < rig.system.cameraCount(); ++i)
            result.append(rig.system.cameraName(i));
        return result;
    }

    controllertest::SimHostControllerRig& rig;
    int rescans = 0;
    std::vector<std::string> applied;
};

/// One simulated host with the cameras n1 to n4, all of them its defaults, and the controller
/// connected to it from the command line; a camera search takes 50 ms. The host options given
/// come after those.
class FourCameraHostRig {
public:
    explicit FourCameraHostRig(const std::vector<std::string>& moreOptions = {})
        : process(camerasystemtest::simhostProgram(), options(moreOptions), 1),
          host(camerasystemtest::hostText(process, 1)) {
        rig.controller.setCommandLineHost(host.c_str());
        rig.controller.start();
    }

    simhosttest::SimHostProcess process;
    std::string host;
    controllertest::SimHostControllerRig rig;

private:
    static std::vector<std::string> options(const std::vector<std::string>& more) {
        std::vector<std::string> all = {"--search-seconds", "0.05", "--port", "0", "--cameras", "4", "--names",
                                        "n1,n2,n3,n4"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
};

/// A client of fixed names. A rescan reports at once unless reportLater is set; then report()
/// does it. apply records the names and pushes applyMessage (when given) onto the status.
class FixedEditorClient final : public CameraEditorWindow::Client {
public:
    void rescan() override {
        ++rescans;
        if (!reportLater)
            report();
    }
    void report() {
        if (listener != nullptr)
            listener->availableCamerasChanged();
    }
    void apply(const BtDArray<BtStr>& cameras, BtExceptionHandler& status) override {
        applied.push_back(joined(cameras));
        if (applyMessage.empty())
            return;
        if (applyWarns)
            status.addWarning(applyMessage.c_str());
        else
            status.addError(applyMessage.c_str());
    }
    BtDArray<BtStr> availableNames() override { return available; }
    BtDArray<BtStr> configuredNames() override { return configured; }

    BtDArray<BtStr> configured;
    BtDArray<BtStr> available;
    bool reportLater = false;
    int rescans = 0;
    std::vector<std::string> applied;
    std::string applyMessage;
    bool applyWarns = false;
};

}  // namespace editortest
