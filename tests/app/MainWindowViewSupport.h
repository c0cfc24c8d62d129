// MainWindowViewSupport: the main window's view built under a test shell, with a controller and
// user actions that record what reaches them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindowControllerInterface.h"
#include "app/MotifMainWindowView.h"
#include "tests/support/XtTestApp.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {

/// Calls the widget's activate or value-changed callbacks as its activation would.
inline void activate(Widget widget) {
    if (XmIsToggleButton(widget)) {
        XmToggleButtonSetState(widget, !XmToggleButtonGetState(widget), True);
    } else {
        XmPushButtonCallbackStruct reason = {XmCR_ACTIVATE, nullptr, 1};
        XtCallCallbacks(widget, XmNactivateCallback, &reason);
    }
}

/// Every call is written to the log as its name, with the arguments after a blank.
using CallLog = std::vector<std::string>;

class RecordingController final : public MainWindowControllerInterface {
public:
    explicit RecordingController(CallLog& log) : log(log) {}

    void showCameraSettings() override { log.push_back("showCameraSettings"); }
    void updateMaskButtons() override { log.push_back("updateMaskButtons"); }
    void cameraToggled(bool set, int camera) override {
        log.push_back("cameraToggled " + std::to_string(set) + " " + std::to_string(camera));
    }
    void setOverview(bool on) override { log.push_back("setOverview " + std::to_string(on)); }
    void setScanMode(bool on) override { log.push_back("setScanMode " + std::to_string(on)); }
    void displayImagesToggled() override { log.push_back("displayImagesToggled"); }
    void setCameraCount(int count) override { log.push_back("setCameraCount " + std::to_string(count)); }
    void showAllCamerasScanning() override { log.push_back("showAllCamerasScanning"); }

private:
    CallLog& log;
};

/// The view over user actions that record every call. The keys that text fields take over are
/// handed to them and back as the main window does.
class RecordingView final : public MotifMainWindowUserActions, public MotifMainWindowView {
public:
    explicit RecordingView(CallLog& log)
        : MotifMainWindowView(static_cast<MotifMainWindowUserActions&>(*this)), log(log) {}

    void openHostList() override { log.push_back("openHostList"); }
    void openThresholds() override { log.push_back("openThresholds"); }
    void saveThresholdsAs() override { log.push_back("saveThresholdsAs"); }
    void clearAllRectangularMasks() override { log.push_back("clearAllRectangularMasks"); }
    void importRectangularMasks() override { log.push_back("importRectangularMasks"); }
    void exportRectangularMasks() override { log.push_back("exportRectangularMasks"); }
    void exitMainWindow() override { log.push_back("exitMainWindow"); }
    void resetView() override { log.push_back("resetView"); }
    void overviewToggled() override { log.push_back("overviewToggled"); }
    void runCalibrate() override { log.push_back("runCalibrate"); }
    void runAcquire() override { log.push_back("runAcquire"); }
    void openCameraEditor() override { log.push_back("openCameraEditor"); }
    void toggleScanMode() override { log.push_back("toggleScanMode"); }
    void deleteSelectedMask() override { log.push_back("deleteSelectedMask"); }
    void cameraToggleActivated(Widget button) override {
        XtPointer camera = nullptr;
        XtVaGetValues(button, XmNuserData, &camera, nullptr);
        log.push_back("cameraToggleActivated " + std::to_string(reinterpret_cast<intptr_t>(camera)));
    }
    void previousCamera() override { log.push_back("previousCamera"); }
    void nextCamera() override { log.push_back("nextCamera"); }
    void thresholdUp() override { log.push_back("thresholdUp"); }
    void thresholdDown() override { log.push_back("thresholdDown"); }
    void thresholdEdited() override { log.push_back("thresholdEdited"); }
    void showVersion() override { log.push_back("showVersion"); }
    void showChanges() override { log.push_back("showChanges"); }
    void autoMaskAll(bool prune) override { log.push_back("autoMaskAll " + std::to_string(prune)); }
    void autoMaskCamera(bool prune) override { log.push_back("autoMaskCamera " + std::to_string(prune)); }
    void clearAllMasks() override { log.push_back("clearAllMasks"); }
    void clearCameraMasks() override { log.push_back("clearCameraMasks"); }
    void readGamma() override { log.push_back("readGamma"); }
    void initDisplayGlobs() override { log.push_back("initDisplayGlobs"); }
    void disableLeftRightKeys() override {
        log.push_back("disableLeftRightKeys");
        hotKeys().setTextFieldKeysEnabled(false);
    }
    void enableLeftRightKeys() override {
        log.push_back("enableLeftRightKeys");
        hotKeys().setTextFieldKeysEnabled(true);
    }
    void setPreset1() override { log.push_back("setPreset1"); }
    void setPreset2() override { log.push_back("setPreset2"); }
    void restorePreset1() override { log.push_back("restorePreset1"); }
    void restorePreset2() override { log.push_back("restorePreset2"); }
    void glInit() override { glLog.push_back("glInit"); }
    void glResize() override { glLog.push_back("glResize"); }
    void glExpose() override {
        glLog.push_back("glExpose");
        if (draw) {
            draw();
        }
    }
    void glInput(XEvent* event) override { glLog.push_back("glInput " + std::to_string(event->type)); }
    void glPointerEvent() override { glLog.push_back("glPointerEvent"); }
    void hostButtonPressed() override { log.push_back("hostButtonPressed"); }
    void displayGlobsToggled() override { log.push_back("displayGlobsToggled"); }
    void displayImagesToggled() override { log.push_back("displayImagesToggled"); }
    void timerTick() override { log.push_back("timerTick"); }

    /// The GL callbacks, apart from the rest: the GL area sees every key and pointer event.
    CallLog glLog;
    /// What glExpose draws; nothing while empty.
    std::function<void()> draw;

private:
    CallLog& log;
};

/// The view built under the test's shell with a recording controller; realised by show().
class MainWindowViewTest : public XtTest {
protected:
    static constexpr int kWindowWidth = 1100;
    static constexpr int kWindowHeight = 800;

    void SetUp() override {
        XtTest::SetUp();
        view.setController(&controller);
        view.createMainWindowWidgets(shell(), "mainWindow");
        view.manage();
    }

    /// Realises the shell, large enough for the whole window, and gives the window the keyboard
    /// focus.
    void show() {
        XtVaSetValues(shell(), XmNwidth, kWindowWidth, XmNheight, kWindowHeight, nullptr);
        realize();
        focus(shell());
        PumpPending();
    }
    /// The widget at the XtNameToWidget path below the main form ("*filePulldown.exitBtn"); null
    /// (with a failure) when there is none.
    Widget widget(const char* path) {
        Widget found = XtNameToWidget(view.mainForm(), path);
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    bool logged(const std::string& call) const {
        for (const std::string& entry : log) {
            if (entry == call) {
                return true;
            }
        }
        return false;
    }
    /// Pumps until the log holds the call.
    bool waitFor(const std::string& call) {
        return PumpUntil([&] { return logged(call); });
    }
    /// The calls made since the log was last cleared, joined by "; ".
    std::string calls() const {
        std::string joined;
        for (const std::string& entry : log) {
            joined += (joined.empty() ? "" : "; ") + entry;
        }
        return joined;
    }

    CallLog log;
    RecordingController controller{log};
    RecordingView view{log};
};

}  // namespace mainviewtest
