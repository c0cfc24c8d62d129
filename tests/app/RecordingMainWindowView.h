// RecordingMainWindowView: the main window's view and its camera settings window as the controller sees them, keeping what they are told.
#pragma once

#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CameraSettingsWindow.h"
#include "app/MainWindowViewInterface.h"
#include "tests/support/StatusText.h"

namespace controllertest {

/// A number setting as a host describes it.
inline BhDovraProtocol::NumberSetting numberSetting(const char* name, double value, int precision,
                                                   double minimum = -DBL_MAX, double maximum = DBL_MAX) {
    BhDovraProtocol::NumberSetting result;
    result.name = name;
    result.value = value;
    result.precision = precision;
    result.minimum = minimum;
    result.maximum = maximum;
    return result;
}

/// A camera's settings record as a host describes it.
inline BhCameraSettings cameraRecord(const char* name, const std::vector<BhDovraProtocol::NumberSetting>& settings) {
    BhCameraSettings result;
    result.name = name;
    result.numberSettings = settings;
    return result;
}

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
    void setScaleColumns(int count) override { columns = count; }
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
    int columns = -1;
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
        if (ticking)
            ++statusesShownInTick;
        return ShowStatusInto(status, shown);
    }
    /// The status joins shown at once, as the dialog would show it once the tick has ended.
    void showStatusLater(BtExceptionHandler& status) override {
        if (status.hasMessages())
            ++statusesShownLater;
        ShowStatusInto(status, shown);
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
    void processPendingEvents() override {
        ++eventPumps;
        if (!timerPending)
            ++pumpsWithoutTimer;
    }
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
    /// Pumps while no timeout was pending: a box opened by an event they handle would stop the
    /// cycle.
    int pumpsWithoutTimer = 0;
    /// Set by the harness while the controller's tick runs.
    bool ticking = false;
    /// Statuses shown by a dialog, from within a tick.
    int statusesShownInTick = 0;
    /// Statuses handed to showStatusLater.
    int statusesShownLater = 0;
    int hostListsOpened = 0;
};

}  // namespace controllertest
