// ControllerTestSupport: the main window's controller over a camera system connected to the simulated host, with a view that records what it is told.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CameraSettingsWindow.h"
#include "app/MainWindowCameraSystem.h"
#include "app/MainWindowController.h"
#include "app/MainWindowViewInterface.h"
#include "app/Storage.h"
#include "camerasystem/CameraSystem.h"
#include "tests/camerasystem/CameraSystemTestSupport.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/StatusText.h"
#include "toolkit/BtSystemClock.h"

namespace controllertest {


/// A settings window whose widgets are the fields below; the operator's actions are the
/// operations at the end.
class RecordingSettingsWindow final : public CameraSettingsWindow {
public:
    void show() override { shown = true; }
    bool isShown() override { return shown; }
    int rowCount() override { return static_cast<int>(rows.size()); }
    BtNullable<int> selectedRow() override { return selected; }
    void removeAllRows() override {
        rows.clear();
        selected = BtNullable<int>();
        ++removals;
    }
    void addRow(const RowTexts& row) override { rows.push_back(text(row)); }
    void setRow(int index, const RowTexts& row) override { rows.at(static_cast<size_t>(index)) = text(row); }
    void setScaleSensitive(bool on) override { scaleSensitive = on; }
    void setScaleDecimals(int count) override { decimals = count; }
    void setScaleRange(float low, float high, float at) override {
        minimum = low;
        maximum = high;
        value = at;
    }
    float scaleValue() override { return value; }
    void setTitle(const BtStr& text) override { title = text.cStr(); }
    int applyTo() override { return applyChoice; }

    void selectRow(int row) {
        selected = row;
        rowSelected();
    }
    void moveScale(float to) {
        value = to;
        scaleChanged();
    }
    void chooseApplyTo(int choice) {
        applyChoice = choice;
        applyToChanged();
    }

    /// "off", or "on, <decimals> decimals, <minimum> to <maximum>, at <value>".
    std::string scale() const {
        if (!scaleSensitive)
            return "off";
        char text[160];
        snprintf(text, sizeof text, "on, %d decimals, %g to %g, at %g", decimals, minimum, maximum, value);
        return text;
    }

    static std::string text(const RowTexts& row) { return std::string(row.name.cStr()) + "=" + row.value.cStr(); }

    bool shown = false;
    /// "name=value" per row.
    std::vector<std::string> rows;
    BtNullable<int> selected;
    int removals = 0;
    bool scaleSensitive = false;
    int decimals = -1;
    float minimum = 0;
    float maximum = 0;
    float value = 0;
    std::string title;
    int applyChoice = kApplyToCurrentCamera;
};

/// Keeps what the controller shows; its toggles, timer and status dialog behave as the main
/// window's do. -1 in a field means it was never set.
class RecordingView final : public MainWindowViewInterface {
public:
    static constexpr int kMaskButtons = kMaskButtonCount;

    void setController(MainWindowControllerInterface* to) override { controller = to; }
    void setMaskButtonMapped(int which, bool mapped) override { maskMapped[which] = mapped; }
    void setMaskButtonSensitive(int which, bool sensitive) override { maskSensitive[which] = sensitive; }
    bool isSettingsWindowCreated() override { return settingsClient != nullptr; }
    void openSettingsWindow(CameraSettingsWindow::Client* client) override {
        ++settingsWindowsOpened;
        settingsClient = client;
        window.setClient(client);
    }
    void setThresholdSensitive(bool on) override { thresholdSensitive = on; }
    void setOverviewSensitive(bool on) override { overviewSensitive = on; }
    void setOverviewState(bool on) override { overviewState = on; }
    void setScanModeState(bool on) override { scanModeState = on; }
    void initToggleColors() override {
        if (!toggles.empty())
            colorsKnown = true;
    }
    CameraSettingsWindow* settingsWindow() override { return &window; }
    int cameraCount() override { return static_cast<int>(toggles.size()); }
    void setThresholdValue(int value) override { thresholdValue = value; }
    bool showStatus(BtExceptionHandler& status) override {
        if (!status.hasMessages())
            return false;
        const bool error = status.newestIsError();
        shown.push_back(StatusText(status));
        status.clear();
        return error;
    }
    int cameraToggleCount() override { return static_cast<int>(toggles.size()); }
    void setCameraNames(const BtDArray<BtStr>& names) override {
        if (names.size == static_cast<int>(toggles.size()))
            return;
        toggles.clear();
        for (int i = 0; i < names.size; ++i)
            toggles.push_back(names[i].cStr());
        colors.assign(toggles.size(), CameraToggleNoGlobs);
        selectedToggle = -1;
        ++rebuilds;
        controller->setCameraCount(names.size);
    }
    void selectCameraToggle(int index) override { selectedToggle = index; }
    void setCameraToggleState(int index) override { selectedToggle = index; }
    void setPresetsSensitive(bool on) override { presetsSensitive = on; }
    void setSettingsSensitive(bool on) override { settingsSensitive = on; }
    bool displayImagesState() override { return displayImages; }
    void setDisplayImagesState(bool on) override { displayImages = on; }
    void startTimer() override {
        if (timerPending)
            ++secondTimers;
        timerPending = true;
    }
    void stopTimer() override { timerPending = false; }
    void setHostLabel(const BtStr& text) override { hostLabel = text.cStr(); }
    void setTimecodeText(const BtStr& text) override { timecodes.push_back(text.cStr()); }
    void setGlobCountText(const BtStr& text) override { globCounts.push_back(text.cStr()); }
    void setToggleColor(int index, CameraToggleColor color) override {
        if (!colorsKnown)
            ADD_FAILURE() << "a toggle colour was set before the colours were known";
        colors.at(static_cast<size_t>(index)) = color;
        colorChanges.push_back(std::to_string(index) + ":" + std::to_string(color));
    }
    void redraw() override { ++redraws; }
    void processPendingEvents() override { ++eventPumps; }
    void openHostList() override { ++hostListsOpened; }

    /// The operator presses the toggle at index; the one set before is unset first, as in a
    /// radio box.
    void pressToggle(int index) {
        if (selectedToggle == index)
            return;
        const int before = selectedToggle;
        selectedToggle = index;
        if (before >= 0)
            controller->cameraToggled(false, before + 1);
        controller->cameraToggled(true, index + 1);
    }
    /// The operator sets the Overview and the Scan Mode toggle.
    void toggleOverview(bool on) {
        overviewState = on;
        controller->setOverview(on);
    }
    void toggleScanMode(bool on) {
        scanModeState = on;
        controller->setScanMode(on);
    }
    /// The operator sets the Display Images toggle.
    void setDisplayImages(bool on) {
        displayImages = on;
        controller->displayImagesToggled();
    }

    MainWindowControllerInterface* controller = nullptr;
    int maskMapped[kMaskButtons] = {-1, -1, -1, -1, -1, -1};
    int maskSensitive[kMaskButtons] = {-1, -1, -1, -1, -1, -1};
    CameraSettingsWindow::Client* settingsClient = nullptr;
    int settingsWindowsOpened = 0;
    RecordingSettingsWindow window;
    int thresholdSensitive = -1;
    int overviewSensitive = -1;
    int overviewState = -1;
    int scanModeState = -1;
    bool colorsKnown = false;
    /// The camera toggles' names and colours.
    std::vector<std::string> toggles;
    std::vector<CameraToggleColor> colors;
    int rebuilds = 0;
    int selectedToggle = -1;
    int thresholdValue = -1;
    /// Every status shown, as StatusText gives it.
    std::vector<std::string> shown;
    int presetsSensitive = -1;
    int settingsSensitive = -1;
    /// The toggle is set when the window is built.
    bool displayImages = true;
    bool timerPending = false;
    /// Timeouts armed while one was pending.
    int secondTimers = 0;
    std::string hostLabel = "<unset>";
    std::vector<std::string> timecodes;
    std::vector<std::string> globCounts;
    /// "index:kind" per colour change.
    std::vector<std::string> colorChanges;
    int redraws = 0;
    int eventPumps = 0;
    int hostListsOpened = 0;
};

/// The controller with its view, camera system and storage, its acquisition-host file in a
/// scratch configuration directory.
class ControllerRig {
public:
    ControllerRig() : adapter(system), controller(&adapter, &view, &storage) {
        ::setenv("VESK_CONFIG_DIR", (configDir.path() + "/").c_str(), 1);
        BtGlobalExceptionHandler.clear();
        // The main window ends building its widgets with this.
        controller.showAllCamerasScanning();
    }
    ~ControllerRig() {
        ::unsetenv("VESK_CONFIG_DIR");
        BtGlobalExceptionHandler.clear();
    }
    ControllerRig(const ControllerRig&) = delete;
    ControllerRig& operator=(const ControllerRig&) = delete;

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
                camerasystemtest::awaitAnyHost(system.liveFeatClient.hosts, left < 0.1 ? left : 0.1);
            view.timerPending = false;
            controller.tick();
        }
        return true;
    }

    ScratchDir configDir;
    CameraSystem system;
    MainWindowCameraSystem adapter;
    RecordingView view;
    SystemStorage storage;
    MainWindowController controller;
};

}  // namespace controllertest
