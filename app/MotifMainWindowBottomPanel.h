// MotifMainWindowBottomPanel: the panel below the main window's camera view: the host, timecode,
// display and mask controls at the left, the threshold presets in the middle, and the camera
// toggles, the threshold control and the Settings... button at the right.
#pragma once

#include "app/MainWindowControllerInterface.h"
#include "app/MainWindowViewInterface.h"
#include "app/MotifCameraToggles.h"
#include "app/MotifMainWindowHotKeys.h"
#include "app/MotifMainWindowPresetsFrame.h"
#include "app/MotifMainWindowUserActions.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "widgets/BwAutoRepeat.h"
#include "widgets/BwScaleText.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The form "bottomForm" holds the columns "leftForm", "middleForm" and "rightForm". Its buttons,
/// toggles and fields start user actions, except the Scan Mode toggle, the camera toggles and the
/// Settings... button, which call the controller.
class MotifMainWindowBottomPanel {
public:
    MotifMainWindowBottomPanel(MotifMainWindowUserActions& actions, MotifMainWindowHotKeys& hotKeys);
    MotifMainWindowBottomPanel(const MotifMainWindowBottomPanel&) = delete;
    MotifMainWindowBottomPanel& operator=(const MotifMainWindowBottomPanel&) = delete;

    /// The controller the controls call; null detaches it.
    void setController(MainWindowControllerInterface* controller);
    /// The managed form "bottomForm" along the bottom of mainForm, margin away from its edges,
    /// the left column, the right column and the presets between them; ends with the
    /// controller's updateMaskButtons.
    Widget create(Widget mainForm, int margin);
    MotifMainWindowPresetsFrame& presets() { return presetsFrame; }

    // The left column.
    void setHostLabel(const BtStr& text);
    /// Set the label and redraw it at once.
    void setTimecodeText(const BtStr& text);
    void setGlobCountText(const BtStr& text);
    /// The state setters change their toggle without calling its callback.
    bool displayGlobsState() const;
    void setDisplayGlobsState(bool on);
    bool displayImagesState() const;
    void setDisplayImagesState(bool on);
    void setScanModeState(bool on);
    /// Turns the Scan Mode toggle over, calling its callback.
    void toggleScanMode();
    /// which: a MaskButton's number.
    void setMaskButtonMapped(int which, bool mapped);
    void setMaskButtonSensitive(int which, bool sensitive);
    Widget maskButton(int which) const { return maskButtons[which]; }

    // The right column.
    MotifCameraToggles& cameraToggles() { return toggleRow; }
    /// Rebuilds the camera toggles, one per name, when their number differs from the names'; true
    /// when it did.
    bool setCameraNames(const BtDArray<BtStr>& names);
    /// Learns the toggles' normal background once toggles exist; nothing before.
    void initToggleColors();
    /// The colour of the toggle at index (from 0).
    void setToggleColor(int index, CameraToggleColor color);
    /// The threshold form: the scale, its field and its arrows.
    bool isThresholdSensitive() const;
    void setThresholdSensitive(bool sensitive);
    int thresholdValue() const { return thresholdScale.value; }
    /// Sets the threshold control without calling its callback.
    void setThresholdValue(int value);
    void setSettingsSensitive(bool sensitive);
    /// Also the parent of the camera settings window.
    Widget settingsButton() const { return settingsButtonWidget; }

private:
    MotifMainWindowUserActions& actions;
    MotifMainWindowHotKeys& hotKeys;
    MainWindowControllerInterface* controller = nullptr;
    Widget bottomForm = nullptr;
    Widget hostValue = nullptr;
    Widget timecodeValue = nullptr;
    Widget globCountValue = nullptr;
    Widget displayGlobsToggle = nullptr;
    Widget displayImagesToggle = nullptr;
    Widget scanModeToggle = nullptr;
    /// By MaskButton number.
    Widget maskButtons[kMaskButtonCount] = {};
    MotifMainWindowPresetsFrame presetsFrame;
    MotifCameraToggles toggleRow;
    /// The toggles' normal background, "light blue" and "red"; all bits set until resolved.
    Pixel normalToggleBackground;
    Pixel globsToggleColor;
    Pixel offlineToggleColor;
    Widget thresholdForm = nullptr;
    /// "Threshold:", BhDovraProtocol::kMinThreshold to kMaxThreshold.
    BwScaleText thresholdScale;
    BwAutoRepeatState incRepeat;
    BwAutoRepeatState decRepeat;
    Widget settingsButtonWidget = nullptr;

    Widget createLeftColumn();
    Widget createRightColumn();
    void createMiddleColumn(Widget leftForm, Widget rightForm);
    /// The threshold form in rightForm, below camForm and left of the Settings... button.
    void createThresholdControl(Widget rightForm, Widget camForm);
    static void onCameraToggled(Widget toggle, XtPointer clientData, XtPointer callData);
    static void onScanModeToggled(Widget toggle, XtPointer clientData, XtPointer callData);
    static void onSettingsButton(Widget button, XtPointer clientData, XtPointer callData);
    static void onThresholdEdited(BuScaleText* scale, void* data);
};
