// Tests of the main window's widget tree and menus: names, labels, mnemonics, accelerators, what
// each control calls, the state after building and the layout across a resize.
#include <string>

#include <gtest/gtest.h>

#include "app/MainWindowCameraSystem.h"
#include "app/MainWindowController.h"
#include "app/MainWindowMaskButtons.h"
#include "app/MainWindowViewInterface.h"
#include "app/Storage.h"
#include "camerasystem/CameraSystem.h"
#include "tests/app/MainWindowViewSupport.h"
#include "tests/support/MessageBoxes.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {
namespace {

std::string acceleratorText(Widget widget) {
    XmString string = nullptr;
    XtVaGetValues(widget, XmNacceleratorText, &string, nullptr);
    if (string == nullptr) {
        return "";
    }
    const std::string text = BwXmStringToStr(string).cStr();
    XmStringFree(string);
    return text;
}

KeySym mnemonicOf(Widget widget) {
    KeySym mnemonic = NoSymbol;
    XtVaGetValues(widget, XmNmnemonic, &mnemonic, nullptr);
    return mnemonic;
}

/// Calls the widget's activate or value-changed callbacks as its activation would.
void activate(Widget widget) {
    if (XmIsToggleButton(widget)) {
        XmToggleButtonSetState(widget, !XmToggleButtonGetState(widget), True);
    } else {
        XmPushButtonCallbackStruct reason = {XmCR_ACTIVATE, nullptr, 1};
        XtCallCallbacks(widget, XmNactivateCallback, &reason);
    }
}

/// The Motif view handed to a controller as its toolkit-neutral view before its widgets are
/// built, as the main window object does.
class MotifMainWindowViewClassTest : public XtTest {
protected:
    CallLog log;
    RecordingView view{log};
    CameraSystem system;
    MainWindowCameraSystem adapter{system};
    SystemStorage storage;
};

TEST_F(MotifMainWindowViewClassTest, TheControllerSeesTheViewThroughTheToolkitNeutralView) {
    MainWindowViewInterface* neutral = &view;
    MainWindowController controller(&adapter, neutral, &storage);
    view.createMainWindowWidgets(shell(), "mainWindow");
    view.manage();
    // Building ends with the controller's first state, which it set on the widgets: the overview
    // in scan mode without live images, and one mask button of each pair shown, unusable while
    // nothing is scanned.
    EXPECT_TRUE(XmToggleButtonGetState(view.overviewBtn()));
    EXPECT_TRUE(XmToggleButtonGetState(view.scanModeToggle()));
    EXPECT_FALSE(XmToggleButtonGetState(view.displayImagesToggle()));
    int shown = 0;
    for (int which = 0; which < kMaskButtonCount; ++which) {
        SCOPED_TRACE(XtName(view.maskButtons(which)));
        Boolean mapped = False;
        XtVaGetValues(view.maskButtons(which), XmNmappedWhenManaged, &mapped, nullptr);
        if (mapped) {
            ++shown;
            EXPECT_FALSE(XtIsSensitive(view.maskButtons(which)));
        }
    }
    EXPECT_EQ(shown, kMaskButtonCount / 2);
    // And the widgets reach the controller: the Settings button has it make the settings window.
    ASSERT_FALSE(view.isSettingsWindowCreated());
    activate(view.settingsButton());
    EXPECT_TRUE(view.isSettingsWindowCreated());
}

TEST_F(MainWindowViewTest, EveryMenuEntryHasItsLabelMnemonicAcceleratorTextAndAction) {
    struct Case {
        const char* path;
        const char* label;
        KeySym mnemonic;
        const char* acceleratorText;
        const char* call;
    };
    const Case cases[] = {
        {"menuBar.fileCascade", "File", 'F', "", nullptr},
        {"*filePulldown.openThresholdsButton", "Open Thresholds...", 'O', "", "openThresholds"},
        {"*filePulldown.saveThresholdsAsButton", "Save Thresholds As...", 'A', "", "saveThresholdsAs"},
        {"*filePulldown.clearAllRectangularMasksButton", "Clear All Rectangular Masks", NoSymbol, "",
         "clearAllRectangularMasks"},
        {"*filePulldown.importRectangularMasksButton", "Import Rectangular Masks...", 'R', "",
         "importRectangularMasks"},
        {"*filePulldown.exportRectangularMasksButton", "Export Rectangular Masks...", 'E', "",
         "exportRectangularMasks"},
        {"*filePulldown.exitBtn", "Exit", 'E', "Ctrl+E", "exitMainWindow"},
        {"menuBar.viewCascade", "View", 'V', "", nullptr},
        {"*viewPulldown.resetBtn", "Reset", 'R', "Ctrl+R", "resetView"},
        {"*viewPulldown.overviewBtn", "Overview", 'O', "Ctrl+O", "overviewToggled"},
        {"menuBar.appsCascade", "Applications", 'A', "", nullptr},
        {"*appsPulldown.calibBtn", "Calibrate...", 'C', "", "runCalibrate"},
        {"*appsPulldown.acquireBtn", "Acquire...", 'A', "", "runAcquire"},
        {"menuBar.toolsCascade", "Tools", 'T', "", nullptr},
        {"*toolsPulldown.cameraEditorBtn", "Camera Editor...", 'E', "", "openCameraEditor"},
        {"menuBar.hotkeysCascade", "Hot Keys", 'H', "", nullptr},
        {"*hotkeysPulldown.toggleScanModeButton", "Toggle Scan Mode", 'T', "Space", "toggleScanMode"},
        {"*hotkeysPulldown.deleteSelectedMaskBtn", "Delete Selected Mask", 'D', "Backspace", "deleteSelectedMask"},
        {"menuBar.helpCascade", "Help", 'H', "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Widget entry = widget(c.path);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(LabelText(entry), c.label);
        // Motif's "no mnemonic" is the void symbol.
        EXPECT_EQ(mnemonicOf(entry), c.mnemonic == NoSymbol ? XK_VoidSymbol : c.mnemonic);
        if (!XmIsCascadeButton(entry)) {
            EXPECT_EQ(acceleratorText(entry), c.acceleratorText);
        }
        if (c.call != nullptr) {
            log.clear();
            activate(entry);
            EXPECT_EQ(calls(), c.call);
        }
    }

    // Both Help entries carry one name, so one resource addresses them both.
    Widget helpPulldown = widget("*helpPulldown");
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(helpPulldown, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    ASSERT_EQ(count, 2u);
    const struct {
        const char* label;
        KeySym mnemonic;
        const char* acceleratorText;
        const char* call;
    } help[] = {{"On Version...", 'V', "Alt+V", "showVersion"}, {"On Changes...", 'C', "Alt+C", "showChanges"}};
    for (Cardinal i = 0; i < count; ++i) {
        SCOPED_TRACE(help[i].label);
        EXPECT_STREQ(XtName(children[i]), "onVersionBtn");
        EXPECT_EQ(LabelText(children[i]), help[i].label);
        EXPECT_EQ(mnemonicOf(children[i]), help[i].mnemonic);
        EXPECT_EQ(acceleratorText(children[i]), help[i].acceleratorText);
        log.clear();
        activate(children[i]);
        EXPECT_EQ(calls(), help[i].call);
    }
    Widget helpWidget = nullptr;
    XtVaGetValues(widget("menuBar"), XmNmenuHelpWidget, &helpWidget, nullptr);
    EXPECT_EQ(helpWidget, widget("menuBar.helpCascade"));
}

TEST_F(MainWindowViewTest, EveryButtonAndToggleOfTheWindowHasItsLabelAndAction) {
    struct Case {
        const char* path;
        const char* label;
        const char* call;
    };
    const Case cases[] = {
        {"*hostForm.hostBtn", "Host:", "hostButtonPressed"},
        {"*displayGlobsForm.displayGlobsToggle", "Display Globs", "displayGlobsToggled"},
        {"*displayImagesForm.displayImagesToggle", "Display Images", "displayImagesToggled"},
        {"*scanModeForm.scanModeToggle", "Scan Mode", "setScanMode 1"},
        {"*autoMaskForm.autoMaskButton", "Auto Mask All", "autoMaskAll 0"},
        {"*autoMaskForm.autoMaskCameraButton", "Auto Mask Camera", "autoMaskCamera 0"},
        {"*pruneMasksForm.pruneAllMasksButton", "Prune All Masks", "autoMaskAll 1"},
        {"*pruneMasksForm.pruneCameraMasksButton", "Prune Camera Masks", "autoMaskCamera 1"},
        {"*clearMasksForm.clearMasksButton", "Clear All Masks", "clearAllMasks"},
        {"*clearMasksForm.clearCameraMasksButton", "Clear Camera Masks", "clearCameraMasks"},
        {"*rightForm.settingsButton", "Settings...", "showCameraSettings"},
        {"*preset1Form.preset1SetBtn", "Set", "setPreset1"},
        {"*preset1Form.preset1RestoreBtn", "Restore", "restorePreset1"},
        {"*preset2Form.preset2SetBtn", "Set", "setPreset2"},
        {"*preset2Form.preset2RestoreBtn", "Restore", "restorePreset2"},
        {"*cameraLabelForm.prevCamBtn", nullptr, "previousCamera"},
        {"*cameraLabelForm.nextCamBtn", nullptr, "nextCamera"},
        {"*threshForm.incArrowBtn", nullptr, "thresholdUp"},
        {"*threshForm.decArrowBtn", nullptr, "thresholdDown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Widget control = widget(c.path);
        ASSERT_NE(control, nullptr);
        if (c.label != nullptr) {
            EXPECT_EQ(LabelText(control), c.label);
        }
        log.clear();
        activate(control);
        EXPECT_EQ(calls(), c.call);
    }
}

TEST_F(MainWindowViewTest, TheTreeHoldsItsNamedWidgetsAndLabels) {
    const char* const forms[] = {
        "menuBar", "bottomForm", "bottomForm.leftForm", "*leftForm.leftUpperForm", "*leftUpperForm.hostForm",
        "*leftForm.timecodeForm", "*leftForm.displayGlobsForm", "*leftForm.displayImagesForm",
        "*leftForm.scanModeForm", "*scanModeForm.autoMaskForm", "*scanModeForm.pruneMasksForm",
        "*scanModeForm.clearMasksForm", "bottomForm.rightForm", "*rightForm.camForm", "*camForm.cameraLabelForm",
        "*camForm.cameraTogglesForm", "*cameraTogglesForm.cameraRadioBox", "*rightForm.threshForm",
        "*threshForm.threshScaleText", "bottomForm.middleForm", "*middleForm.middleSB", "*middleSB.presetsFrame",
        "*presetsFrame.presetsForm", "*presetsForm.preset1Form", "*presetsForm.preset2Form",
        "*preset1Form.preset1TextField", "*preset2Form.preset2TextField", "glWidgetForm", "*camPulldown",
    };
    for (const char* path : forms) {
        SCOPED_TRACE(path);
        widget(path);
    }
    const struct {
        const char* path;
        const char* text;
    } labels[] = {
        {"*hostForm.hostValue", " "},
        {"*timecodeForm.timecodeLabel", "Timecode: "},
        {"*timecodeForm.timecodeValue", "--:--:--:--"},
        {"*displayGlobsForm.numGlobsLabel", "# Globs:"},
        {"*displayGlobsForm.numGlobsValueLabel", " "},
        {"*cameraLabelForm.cameraLabel", "Camera:"},
        {"*presetsFrame.presetsFrameTitle", "Threshold Presets"},
        {"*threshScaleText.label", "Threshold:"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.path);
        Widget w = widget(l.path);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(LabelText(w), l.text);
    }
    EXPECT_EQ(ShellTitle(view.mainForm()), "Orvik Lumarin Rigvista");
}

TEST_F(MainWindowViewTest, BuildingEndsWithTheInitialStatesAndTheControllersSetUp) {
    EXPECT_EQ(calls(), "updateMaskButtons; readGamma; initDisplayGlobs; showAllCamerasScanning");
    EXPECT_FALSE(XtIsSensitive(view.threshForm()));
    EXPECT_FALSE(XtIsSensitive(view.presetsFrame()));
    EXPECT_TRUE(XmToggleButtonGetState(view.displayImagesToggle()));
    EXPECT_FALSE(XmToggleButtonGetState(view.displayGlobsToggle()));
    EXPECT_FALSE(XmToggleButtonGetState(view.scanModeToggle()));
    EXPECT_FALSE(XmToggleButtonGetState(view.overviewBtn()));
    EXPECT_EQ(view.cameraToggleCount(), 0);
    // The dialogs make their widgets on first use.
    EXPECT_FALSE(view.isSettingsWindowCreated());
    int value = -1;
    int minimum = -1;
    int maximum = -1;
    XtVaGetValues(view.thresholdScale().scaleWidget, XmNvalue, &value, XmNminimum, &minimum, XmNmaximum, &maximum,
                  nullptr);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 255);
}

TEST_F(MainWindowViewTest, TheBottomBandKeepsItsMarginsOnBothSidesAndBelow) {
    show();
    struct Case {
        const char* label;
        String attachmentResource;
        String offsetResource;
    };
    const Case cases[] = {
        {"left", XmNleftAttachment, XmNleftOffset},
        {"right", XmNrightAttachment, XmNrightOffset},
        {"bottom", XmNbottomAttachment, XmNbottomOffset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        unsigned char attachment = XmATTACH_NONE;
        int offset = -1;
        XtVaGetValues(view.bottomForm(), c.attachmentResource, &attachment, c.offsetResource, &offset, nullptr);
        EXPECT_EQ(attachment, XmATTACH_FORM);
        EXPECT_EQ(offset, 15);
    }
    // The band lines up with the GL area above it.
    Position bandX = 0;
    Position glX = 0;
    Dimension bandWidth = 0;
    Dimension glWidth = 0;
    XtVaGetValues(view.bottomForm(), XmNx, &bandX, XmNwidth, &bandWidth, nullptr);
    XtVaGetValues(widget("glWidgetForm"), XmNx, &glX, XmNwidth, &glWidth, nullptr);
    EXPECT_EQ(bandX, glX);
    EXPECT_EQ(bandWidth, glWidth);
}

TEST_F(MainWindowViewTest, TheGlobCountKeepsTheWidthOfFourWideLettersWhateverItShows) {
    show();
    Dimension before = 0;
    XtVaGetValues(view.numGlobsValueLabel(), XmNwidth, &before, nullptr);
    for (const char* text : {"0", "123456789", " "}) {
        SCOPED_TRACE(text);
        view.setGlobCountText(text);
        PumpPending();
        Dimension width = 0;
        XtVaGetValues(view.numGlobsValueLabel(), XmNwidth, &width, nullptr);
        EXPECT_EQ(width, before);
    }
}

TEST_F(MainWindowViewTest, ResizingKeepsTheBandAtTheBottomAndGivesTheGLAreaTheRest) {
    show();
    struct Layout {
        Position bandY;
        Dimension bandHeight;
        Dimension glWidth;
        Dimension glHeight;
        Dimension windowWidth;
        Dimension windowHeight;
    };
    auto layout = [&] {
        Layout l = {};
        Widget gl = widget("glWidgetForm");
        XtVaGetValues(view.bottomForm(), XmNy, &l.bandY, XmNheight, &l.bandHeight, nullptr);
        XtVaGetValues(gl, XmNwidth, &l.glWidth, XmNheight, &l.glHeight, nullptr);
        XtVaGetValues(view.mainForm(), XmNwidth, &l.windowWidth, XmNheight, &l.windowHeight, nullptr);
        return l;
    };
    const Layout before = layout();
    EXPECT_EQ(before.bandY + before.bandHeight + 15, before.windowHeight);
    XtVaSetValues(shell(), XmNwidth, before.windowWidth + 150, XmNheight, before.windowHeight + 150, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return layout().glHeight == before.glHeight + 150; }));
    PumpPending();
    const Layout after = layout();
    EXPECT_EQ(after.bandHeight, before.bandHeight);
    EXPECT_EQ(after.bandY + after.bandHeight + 15, after.windowHeight);
    EXPECT_EQ(after.glWidth, before.glWidth + 150);
    EXPECT_EQ(after.glHeight, before.glHeight + 150);
}

}  // namespace
}  // namespace mainviewtest
