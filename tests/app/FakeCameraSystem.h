// FakeCameraSystem: the camera system as the main window's controller sees it, kept in memory: the test scripts the hosts it reaches and how they fail, and reads back the calls made.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/CameraSystemInterface.h"

namespace controllertest {

/// One camera as a fake host has it.
struct FakeCamera {
    std::string name;
    int threshold = 0;
    /// Its host answers camera-settings requests.
    bool answersSettings = true;
    /// The camera, or its host, is disabled.
    bool disabled = false;
    /// Globs in the last frame.
    int globs = 0;
    /// Null while not reported.
    BtNullable<bool> online;
    BhCameraSettings settings;
};

/// What a connect to one host text finds.
struct FakeHosts {
    /// The hosts' names, in host order.
    std::vector<std::string> names;
    std::vector<FakeCamera> cameras;
    /// Every host takes masks.
    bool masks = true;

    /// The cameras' names, camera 1 first, as many as there are cameras.
    FakeHosts& withNames(const std::vector<std::string>& texts) {
        for (size_t i = 0; i < cameras.size() && i < texts.size(); ++i)
            cameras[i].name = texts[i];
        return *this;
    }
    FakeHosts& withThresholds(const std::vector<int>& values) {
        for (size_t i = 0; i < cameras.size() && i < values.size(); ++i)
            cameras[i].threshold = values[i];
        return *this;
    }
};

/// Holds one connection at a time, copied from the hosts a connect reaches; it runs from
/// startConnection until disconnect, and like the real system keeps its cameras and host names
/// after that, until resetHosts. Cameras are numbered from 1 as the interface numbers them;
/// cameras[0] is camera 1.
/// The commands (not the questions) are logged, one line each, as the name and its arguments.
class FakeCameraSystem final : public CameraSystemInterface {
public:
    /// The host texts a connect reaches; any other fails with "Unable to connect to <text>.".
    std::map<std::string, FakeHosts> reachable;

    /// A host set reached as text, named text, with count cameras "cam1", "cam2", ...
    FakeHosts& addHosts(const std::string& text, int count) {
        FakeHosts& hosts = reachable[text];
        hosts = FakeHosts();
        hosts.names = {text};
        for (int i = 1; i <= count; ++i) {
            FakeCamera camera;
            camera.name = "cam" + std::to_string(i);
            hosts.cameras.push_back(camera);
        }
        return hosts;
    }
    /// Camera from 1 of the connection.
    FakeCamera& camera(int number) { return connection.cameras.at(static_cast<size_t>(number - 1)); }

    // Scripted failures: each non-empty text is pushed as an error and the call fails.
    /// Fails startConnection; warnings are pushed by a start that succeeds.
    std::string startError;
    std::vector<std::string> startWarnings;
    /// Fails a mode switch made while running, which ends the connection as a failed restart does.
    std::string scanModeError;
    std::string defaultCamerasError;
    /// selectCamera fails (nothing is pushed).
    bool selectFails = false;
    /// Run by every update, given the handler and the status of the call: a host's reports.
    std::function<void(CameraSettingChangedHandlerInterface&, BtExceptionHandler&)> onUpdate;

    /// The connection: the hosts reached by the last connect that succeeded.
    FakeHosts connection;
    std::string connectionText;
    bool running = false;
    bool scanMode = false;
    bool showAll = false;
    bool displayImages = false;
    /// The camera last selected, from 1; -1 before any.
    int currentCamera = -1;
    BtTimecode frameTimecode{-1, 0, 0, 0, 0};
    int shownGlobs = 0;
    std::vector<std::string> calls;

    /// How many times call was logged.
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& entry : calls)
            n += entry == call ? 1 : 0;
        return n;
    }

    bool connect(const BtStr& hosts, BtExceptionHandler& status) override {
        log("connect " + std::string(hosts.cStr()));
        const auto found = reachable.find(hosts.cStr());
        if (found == reachable.end()) {
            status.addError(BtStr("Unable to connect to ") + hosts + ".");
            return false;
        }
        running = false;
        connection = found->second;
        connectionText = hosts.cStr();
        return true;
    }
    bool isConnected() override { return running; }
    bool isScanning() override { return running && scanMode; }
    BhCameraSettings cameraSettings(int index) override {
        return index >= 0 && index < cameraCount() ? connection.cameras[static_cast<size_t>(index)].settings
                                                   : BhCameraSettings();
    }
    void changeSetting(const BtNullable<int>& camera, const BtStr& name, float value) override {
        char number[32];
        snprintf(number, sizeof number, "%g", value);
        log("changeSetting " + (camera.isNull ? std::string("all") : std::to_string(camera.value)) + " " +
            name.cStr() + " " + number);
    }
    void setShowAllCameras(bool on) override {
        log("setShowAllCameras " + std::to_string(on));
        showAll = on;
    }
    bool showsAllCameras() override { return showAll; }
    bool setScanMode(bool on, BtExceptionHandler& status) override {
        log("setScanMode " + std::to_string(on));
        if (on == scanMode)
            return true;
        scanMode = on;
        if (running && !scanModeError.empty()) {
            running = false;
            status.addError(scanModeError.c_str());
            return false;
        }
        return true;
    }
    bool inScanMode() override { return scanMode; }
    bool selectCamera(int camera) override {
        log("selectCamera " + std::to_string(camera));
        currentCamera = camera;
        return !selectFails;
    }
    bool cameraSupportsSettings(int camera) override { return valid(camera) && this->camera(camera).answersSettings; }
    bool isCameraDisabled(int camera) override { return valid(camera) && this->camera(camera).disabled; }
    BtStr cameraName(int camera) override { return valid(camera) ? BtStr(this->camera(camera).name.c_str()) : BtStr(); }
    int cameraThreshold(int camera) override { return valid(camera) ? this->camera(camera).threshold : 0; }
    void setCameraThreshold(int camera, int value) override {
        log("setCameraThreshold " + std::to_string(camera) + " " + std::to_string(value));
        if (valid(camera))
            this->camera(camera).threshold = value;
    }
    bool allCamerasSupportSettings() override {
        for (const FakeCamera& camera : connection.cameras) {
            if (!camera.answersSettings)
                return false;
        }
        return true;
    }
    bool masksSupported() override { return connection.masks; }
    int cameraCount() override { return static_cast<int>(connection.cameras.size()); }
    void clearLiveImage() override { log("clearLiveImage"); }
    void update(CameraSettingChangedHandlerInterface& handler, BtExceptionHandler& status) override {
        log("update");
        if (onUpdate)
            onUpdate(handler, status);
    }
    bool startConnection(BtExceptionHandler& status) override {
        log("startConnection");
        if (!startError.empty()) {
            status.addError(startError.c_str());
            return false;
        }
        for (const std::string& warning : startWarnings)
            status.addWarning(warning.c_str());
        running = true;
        return true;
    }
    void disconnect() override {
        log("disconnect");
        running = false;
    }
    /// Forgets the connection's hosts and cameras.
    void resetHosts() override {
        log("resetHosts");
        running = false;
        connection = FakeHosts();
    }
    void setDisplayImages(bool on) override {
        log("setDisplayImages " + std::to_string(on));
        displayImages = on;
    }
    BtDArray<BtStr> hostNames() override {
        BtDArray<BtStr> names;
        for (const std::string& name : connection.names)
            names.append(name.c_str());
        return names;
    }
    BtDArray<BtNullable<bool> > onlineStates() override {
        BtDArray<BtNullable<bool> > states;
        for (const FakeCamera& camera : connection.cameras)
            states.append(camera.online);
        return states;
    }
    int globCount(int camera) override { return valid(camera) ? this->camera(camera).globs : 0; }
    BtTimecode timecode() override { return frameTimecode; }
    /// The connection's hosts take the cameras of those names as theirs: the next connect to
    /// them finds them, each with what the hosts had for it, or a camera of that name otherwise.
    bool changeDefaultCameras(const BtDArray<BtStr>& cameras, BtExceptionHandler& status) override {
        std::string names;
        for (int i = 0; i < cameras.size; ++i)
            names += (i ? "," : "") + std::string(cameras[i].cStr());
        log("changeDefaultCameras " + names);
        if (!defaultCamerasError.empty()) {
            status.addError(defaultCamerasError.c_str());
            return false;
        }
        FakeHosts& hosts = reachable[connectionText];
        std::vector<FakeCamera> chosen;
        for (int i = 0; i < cameras.size; ++i) {
            FakeCamera camera;
            camera.name = cameras[i].cStr();
            for (const FakeCamera& had : hosts.cameras) {
                if (had.name == camera.name)
                    camera = had;
            }
            chosen.push_back(camera);
        }
        hosts.cameras = chosen;
        return true;
    }
    int displayedGlobCount() override { return shownGlobs; }

private:
    bool valid(int camera) const { return camera >= 1 && camera <= static_cast<int>(connection.cameras.size()); }
    void log(const std::string& call) { calls.push_back(call); }
};

}  // namespace controllertest
