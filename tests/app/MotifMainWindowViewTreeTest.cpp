// Tests of the main window's widget tree: the view as its controller sees it, the named widgets
// and labels, the state after building and the layout across a resize.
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

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {
namespace {

/// The Motif view handed to a controller as its toolkit-neutral view before its widgets are
/// built, as the main window object does.
class MotifMainWindowViewClassTest : public XtTest {
protected:
    // The order of these members matters: the view is built from the log and the adapter from the
    // system, so each source is constructed before its user and destroyed after it.
    CallLog log;
    RecordingView view{log};
    CameraSystem system;
    MainWindowCameraSystem adapter{system};
    SystemStorage storage;
};

// The controller is made while the view has no widgets yet, so creating them is what brings its
// first state onto the screen. It is local to the test and goes away before the view and storage
// it was given.
TEST_F(MotifMainWindowViewClassTest, TheControllerSeesTheViewThroughTheToolkitNeutralView) {
    MainWindowViewInterface* neutral = &view;
    MainWindowController controller(&adapter, neutral, &storage);
    view.createMainWindowWidgets(shell(), "mainWindow");
    view.manage();
    // Building ends with the controller's first state, which it set on the widgets: the overview
    // in scan mode without live images, and one mask button of each pair shown, unusable while
    // nothing is scanned.
    EXPECT_TRUE(XmToggleButtonGetState(XtNameToWidget(view.mainForm(), "*overviewBtn")));
    EXPECT_TRUE(XmToggleButtonGetState(XtNameToWidget(view.mainForm(), "*scanModeToggle")));
    EXPECT_FALSE(XmToggleButtonGetState(XtNameToWidget(view.mainForm(), "*displayImagesToggle")));
    int shown = 0;
    for (int which = 0; which < kMaskButtonCount; ++which) {
        SCOPED_TRACE(XtName(view.bottomPanel().maskButton(which)));
        Boolean mapped = False;
        // A button counts as shown by its mappedWhenManaged resource, so the test can ask without
        // the window being on screen.
        XtVaGetValues(view.bottomPanel().maskButton(which), XmNmappedWhenManaged, &mapped, nullptr);
        if (mapped) {
            ++shown;
            EXPECT_FALSE(XtIsSensitive(view.bottomPanel().maskButton(which)));
        }
    }
    EXPECT_EQ(shown, kMaskButtonCount / 2);
    // And the widgets reach the controller: the Settings button has it make the settings window.
    ASSERT_FALSE(view.isSettingsWindowCreated());
    // The assertion before this shows that no settings window exists yet, so its existence
    // afterwards can only come from the button.
    activate(view.bottomPanel().settingsButton());
    EXPECT_TRUE(view.isSettingsWindowCreated());
}

TEST_F(MainWindowViewTest, TheTreeHoldsItsNamedWidgetsAndLabels) {
    // In Xt's path syntax a dot means a direct child and an asterisk any depth.
    // "*leftForm.leftUpperForm" therefore checks the parent as well as the name, while
    // "*cameraTogglesScroll*cameraRadioBox" allows for widgets in between. Moving a form to
    // another parent breaks its entry here even if its name stays.
    const char* const forms[] = {
        "menuBar", "bottomForm", "bottomForm.leftForm", "*leftForm.leftUpperForm", "*leftUpperForm.hostForm",
        "*leftForm.timecodeForm", "*leftForm.displayGlobsForm", "*leftForm.displayImagesForm",
        "*leftForm.scanModeForm", "*scanModeForm.autoMaskForm", "*scanModeForm.pruneMasksForm",
        "*scanModeForm.clearMasksForm", "bottomForm.rightForm", "*rightForm.camForm", "*camForm.cameraLabelForm",
        "*camForm.cameraTogglesForm", "*cameraTogglesForm.cameraTogglesScroll", "*cameraTogglesScroll*cameraRadioBox",
        "*rightForm.threshForm", "*threshForm.threshScaleText", "bottomForm.middleForm", "*middleForm.middleSB",
        "*middleSB.presetsFrame", "*presetsFrame.presetsForm", "*presetsForm.preset1Form", "*presetsForm.preset2Form",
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
        // Stops before the label text is read from a widget that was not found.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(LabelText(w), l.text);
    }
    EXPECT_EQ(ShellTitle(view.mainForm()), "Orvik Lumarin Rigvista");
}

TEST_F(MainWindowViewTest, BuildingEndsWithTheInitialStatesAndTheControllersSetUp) {
    // The log is deliberately not cleared before this: it holds the calls made while the fixture
    // built the window, and their order counts.
    EXPECT_EQ(calls(), "updateMaskButtons; readGamma; initDisplayGlobs; showAllCamerasScanning");
    EXPECT_FALSE(XtIsSensitive(XtNameToWidget(view.mainForm(), "*threshForm")));
    EXPECT_FALSE(XtIsSensitive(XtNameToWidget(view.mainForm(), "*presetsFrame")));
    // Live images are the only one of these four toggles that starts on. The test above, which
    // attaches a MainWindowController, expects it off after building, so the two expectations
    // differ by design of their set-ups.
    EXPECT_TRUE(XmToggleButtonGetState(XtNameToWidget(view.mainForm(), "*displayImagesToggle")));
    EXPECT_FALSE(XmToggleButtonGetState(XtNameToWidget(view.mainForm(), "*displayGlobsToggle")));
    EXPECT_FALSE(XmToggleButtonGetState(XtNameToWidget(view.mainForm(), "*scanModeToggle")));
    EXPECT_FALSE(XmToggleButtonGetState(XtNameToWidget(view.mainForm(), "*overviewBtn")));
    // Toggles come into being only with the camera names, and none have been set so far.
    EXPECT_EQ(view.cameraToggleCount(), 0);
    // The dialogs make their widgets on first use.
    EXPECT_FALSE(view.isSettingsWindowCreated());
    // Starting at -1, outside the scale's range of 0 to 255, makes a resource that was not read
    // fail the checks.
    int value = -1;
    int minimum = -1;
    int maximum = -1;
    XtVaGetValues(XtNameToWidget(view.mainForm(), "*threshScaleText.scale"), XmNvalue, &value, XmNminimum, &minimum, XmNmaximum, &maximum,
                  nullptr);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 255);
}

TEST_F(MainWindowViewTest, ResizingKeepsTheBandAtTheBottomAndGivesTheGLAreaTheRest) {
    show();
    // The fields have the types of the resources read into them, Position for coordinates and
    // Dimension for sizes, because XtVaGetValues writes straight into them.
    struct Layout {
        Position bandY;
        Dimension bandHeight;
        Dimension glWidth;
        Dimension glHeight;
        Dimension windowWidth;
        Dimension windowHeight;
    };
    // Reads all values anew on each call, so it can serve both for the two snapshots and as the
    // condition polled during the resize.
    auto layout = [&] {
        Layout l = {};
        Widget gl = widget("glWidgetForm");
        XtVaGetValues(XtNameToWidget(view.mainForm(), "*bottomForm"), XmNy, &l.bandY, XmNheight, &l.bandHeight, nullptr);
        XtVaGetValues(gl, XmNwidth, &l.glWidth, XmNheight, &l.glHeight, nullptr);
        XtVaGetValues(view.mainForm(), XmNwidth, &l.windowWidth, XmNheight, &l.windowHeight, nullptr);
        return l;
    };
    const Layout before = layout();
    // The band ends 15 pixels above the window's lower edge: at y 740 with a height of 200, the
    // window is 955 high. The same sum must hold after the resize.
    EXPECT_EQ(before.bandY + before.bandHeight + 15, before.windowHeight);
    // The size is set on the shell, and the new layout has to make its way down to the forms. That
    // takes events, so the result cannot be read right after this call.
    XtVaSetValues(shell(), XmNwidth, before.windowWidth + 150, XmNheight, before.windowHeight + 150, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return layout().glHeight == before.glHeight + 150; }));
    // The wait above ends as soon as the GL area has its new height; the remaining events are
    // handled before the other values are compared.
    PumpPending();
    const Layout after = layout();
    EXPECT_EQ(after.bandHeight, before.bandHeight);
    EXPECT_EQ(after.bandY + after.bandHeight + 15, after.windowHeight);
    // The GL area takes the whole 150 pixels in both directions. Together with the unchanged band
    // height this means that nothing of the growth is lost to the band or the margins.
    EXPECT_EQ(after.glWidth, before.glWidth + 150);
    EXPECT_EQ(after.glHeight, before.glHeight + 150);
}

}  // namespace
}  // namespace mainviewtest
