// Tests of the display operations of the main window's view and of its camera toggles: what they
// change on screen, what they call and what they leave alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/MainWindowViewSupport.h"
#include "tests/support/MessageBoxes.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "widgets/BwColors.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace mainviewtest {
namespace {

// Drives the main window view through its setters and reads the outcome back from the widgets'
// resources, from the pixels the X server holds and from the log of calls the view makes. Helpers
// build camera names, fetch a single resource or copy a whole window. Tests of callbacks clear the
// log, act on the view and compare the log with the exact calls expected, so an empty string
// asserts silence. Where a callback could still be queued, events are pumped before the
// comparison, because silence checked too early proves nothing.
BtDArray<BtStr> cameraNames(int count) {
    BtDArray<BtStr> names;
    for (int i = 0; i < count; ++i) {
        names.append(BtStr("cam-") + BtStr(std::to_string(i + 1).c_str()));
    }
    return names;
}

// XtVaGetValues writes as many bytes as the resource has through the pointer it is given, so the
// variable has to be a short like XmNnumColumns itself; a wider type could be filled only in part.
short numColumns(Widget container) {
    short columns = 0;
    XtVaGetValues(container, XmNnumColumns, &columns, nullptr);
    return columns;
}

Pixel background(Widget widget) {
    Pixel pixel = 0;
    XtVaGetValues(widget, XmNbackground, &pixel, nullptr);
    return pixel;
}

// The cases run in order on one view, and each relies on the toggle count the one before it left:
// the second case is silent only because twelve toggles already exist.
TEST_F(MainWindowViewTest, CameraNamesRebuildTheTogglesOnlyWhenTheirNumberChanges) {
    show();
    struct Case {
        const char* label;
        int count;
        short columns;
        const char* calls;
    };
    const Case cases[] = {
        {"twelve cameras in one row", 12, 1, "setCameraCount 12"},
        {"the same number again", 12, 1, ""},
        {"25 cameras in two rows", 25, 2, "setCameraCount 25"},
        {"none", 0, 1, "setCameraCount 0"},
        {"one", 1, 1, "setCameraCount 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        // Fetched before the names are set, since a rebuild replaces the container and the old
        // widget could not be asked for afterwards.
        Widget before = view.bottomPanel().cameraToggles().container;
        view.setCameraNames(cameraNames(c.count));
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(view.cameraToggleCount(), c.count);
        EXPECT_EQ(view.cameraCount(), c.count);
        // Ties the two effects together: the container stays the same widget exactly when no call
        // is expected. For 12 after 12 both sides are true, for 25 after 12 both are false.
        EXPECT_EQ(view.bottomPanel().cameraToggles().container == before, std::string(c.calls).empty());
        Widget radioBox = widget("*cameraTogglesScroll*cameraRadioBox");
        // The name must lead to the current container, not to one left over from an earlier count.
        // The test stops here otherwise, as the checks below use this widget as the toggles'
        // parent.
        ASSERT_EQ(radioBox, view.bottomPanel().cameraToggles().container);
        EXPECT_EQ(numColumns(radioBox), c.columns);
        for (int i = 0; i < c.count; ++i) {
            Widget toggle = view.bottomPanel().cameraToggles().toggle(i);
            // Indexes count from 0, widget names and labels from 1: toggle(0) is cam1Btn and shows
            // "1". The camera's own name, here "cam-1", does not appear on the toggle.
            const std::string name = "cam" + std::to_string(i + 1) + "Btn";
            EXPECT_EQ(XtName(toggle), name);
            EXPECT_EQ(XtParent(toggle), radioBox);
            EXPECT_EQ(LabelText(toggle), std::to_string(i + 1));
            EXPECT_FALSE(view.bottomPanel().cameraToggles().isSet(i));
        }
    }
    // Two rows of 13 and 12 for 25 cameras: the second row starts below the first.
    view.setCameraNames(cameraNames(25));
    // The count has just gone from 1 to 25, so the toggles are new; their pending events are
    // handled before the positions are read.
    PumpPending();
    Position first = 0;
    Position last = 0;
    XtVaGetValues(view.bottomPanel().cameraToggles().toggle(0), XmNy, &first, nullptr);
    XtVaGetValues(view.bottomPanel().cameraToggles().toggle(24), XmNy, &last, nullptr);
    EXPECT_GT(last, first);
}

// In the log the first number is the new state and the second the camera, counted from 1:
// toggle(2) switched on reads "cameraToggled 1 3".
TEST_F(MainWindowViewTest, ClickedTogglesReachTheControllerAndSelectingASetToggleSendsNothing) {
    show();
    view.setCameraNames(cameraNames(4));
    log.clear();
    Click(view.bottomPanel().cameraToggles().toggle(2));
    ASSERT_TRUE(waitFor("cameraToggled 1 3")) << calls();
    EXPECT_TRUE(view.bottomPanel().cameraToggles().isSet(2));

    // One of many: selecting another unsets the first.
    log.clear();
    // Selecting from code does notify, unlike the state setters tested further down. The toggle
    // that goes off reports first, then the one that comes on, so the log order is part of what is
    // checked.
    view.selectCameraToggle(0);
    PumpPending();
    EXPECT_EQ(calls(), "cameraToggled 0 3; cameraToggled 1 1");
    EXPECT_TRUE(view.bottomPanel().cameraToggles().isSet(0));
    EXPECT_FALSE(view.bottomPanel().cameraToggles().isSet(2));

    log.clear();
    view.selectCameraToggle(0);
    PumpPending();
    EXPECT_EQ(calls(), "");
}

// Both toggles have a help object; a null shell inside it is what marks the camera without a name.
TEST_F(MainWindowViewTest, ACameraWithoutNameGetsNoPopUpHelp) {
    BtDArray<BtStr> names;
    names.append("left");
    names.append(BtStr());
    view.setCameraNames(names);
    EXPECT_NE(view.bottomPanel().cameraToggles().toggles[0].help->shell, nullptr);
    EXPECT_STREQ(view.bottomPanel().cameraToggles().toggles[0].help->text.cStr(), "left");
    EXPECT_EQ(view.bottomPanel().cameraToggles().toggles[1].help->shell, nullptr);
}

// The bytes c3 a9 form one valid UTF-8 character and pass unchanged. A lone e9 is not valid UTF-8
// and the newline is not printable, so each becomes four visible characters, a backslash, x and
// two hex digits.
TEST_F(MainWindowViewTest, APopUpHelpShowsItsNameEscapedWhereItIsNotPrintableUtf8) {
    BtDArray<BtStr> names;
    names.append("l\xc3\xa9o");
    names.append("caf\xe9\n");
    view.setCameraNames(names);
    EXPECT_STREQ(view.bottomPanel().cameraToggles().toggles[0].help->text.cStr(), "l\xc3\xa9o");
    EXPECT_STREQ(view.bottomPanel().cameraToggles().toggles[1].help->text.cStr(), "caf\\xe9\\x0a");
}

TEST_F(MainWindowViewTest, ToggleColoursFollowTheKindOnceResolved) {
    show();
    // Without toggles there is nothing to learn the colours from.
    view.initToggleColors();
    view.setCameraNames(cameraNames(3));
    // Has to be read before any colour is set, because it is the reference for the last case and
    // for the untouched toggle.
    const Pixel normal = background(view.bottomPanel().cameraToggles().toggle(0));
    view.initToggleColors();
    const struct {
        CameraToggleColor color;
        Pixel pixel;
    } cases[] = {
        {CameraToggleGlobs, BwStringToPixel(view.mainForm(), "light blue")},
        {CameraToggleOffline, BwStringToPixel(view.mainForm(), "red")},
        {CameraToggleNoGlobs, normal},
    };
    // The normal colour comes last on purpose of the check: toggle 1 is red by then, so matching
    // it shows that the colour is really put back. Toggle 0 is the control that must keep its
    // background throughout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        view.setToggleColor(1, c.color);
        Pixel unselect = 0;
        // Motif fills the indicator of an unset toggle with this colour, so it has to change
        // together with the background.
        XtVaGetValues(view.bottomPanel().cameraToggles().toggle(1), XmNunselectColor, &unselect, nullptr);
        EXPECT_EQ(background(view.bottomPanel().cameraToggles().toggle(1)), c.pixel);
        EXPECT_EQ(unselect, c.pixel);
        EXPECT_EQ(background(view.bottomPanel().cameraToggles().toggle(0)), normal);
    }
}

TEST_F(MainWindowViewTest, StateSettersChangeTheirTogglesWithoutCallingBack) {
    log.clear();
    // Going on, off and on again passes through a change in both directions whatever state a
    // toggle starts in.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        view.setOverviewState(on);
        view.setScanModeState(on);
        view.setDisplayImagesState(on);
        EXPECT_EQ(XmToggleButtonGetState(XtNameToWidget(view.mainForm(), "*overviewBtn")) != 0, on);
        EXPECT_EQ(XmToggleButtonGetState(XtNameToWidget(view.mainForm(), "*scanModeToggle")) != 0, on);
        EXPECT_EQ(view.displayImagesState(), on);
    }
    view.setThresholdValue(77);
    int value = 0;
    XtVaGetValues(XtNameToWidget(view.mainForm(), "*threshScaleText.scale"), XmNvalue, &value, nullptr);
    EXPECT_EQ(value, 77);
    // A callback still waiting in the queue would run here and show up in the log.
    PumpPending();
    EXPECT_EQ(calls(), "");
}

TEST_F(MainWindowViewTest, SensitivityAndMappingReachTheirWidgets) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        view.setThresholdSensitive(on);
        view.setOverviewSensitive(on);
        view.setPresetsSensitive(on);
        // XtIsSensitive is true only if the widget and all its ancestors are sensitive.
        EXPECT_EQ(XtIsSensitive(XtNameToWidget(view.mainForm(), "*threshForm")) != 0, on);
        EXPECT_EQ(XtIsSensitive(XtNameToWidget(view.mainForm(), "*overviewBtn")) != 0, on);
        EXPECT_EQ(XtIsSensitive(XtNameToWidget(view.mainForm(), "*presetsFrame")) != 0, on);
        const char* const names[] = {"autoMaskButton",   "autoMaskCameraButton", "pruneAllMasksButton",
                                     "pruneCameraMasksButton", "clearMasksButton",  "clearCameraMasksButton"};
        for (int which = 0; which < 6; ++which) {
            SCOPED_TRACE(names[which]);
            EXPECT_STREQ(XtName(view.bottomPanel().maskButton(which)), names[which]);
            // Mapping and sensitivity get opposite values, so a setter that touched the other's
            // resource would be noticed. A button that is managed but not mapped keeps its place
            // in the layout.
            view.setMaskButtonMapped(which, on);
            view.setMaskButtonSensitive(which, !on);
            Boolean mapped = False;
            XtVaGetValues(view.bottomPanel().maskButton(which), XmNmappedWhenManaged, &mapped, nullptr);
            EXPECT_EQ(mapped != 0, on);
            EXPECT_EQ(XtIsSensitive(view.bottomPanel().maskButton(which)) != 0, !on);
        }
    }
}

/// The widget's window as the server holds it now, one pixel value per point; events are not
/// dispatched.
std::vector<unsigned long> windowPixels(Widget widget) {
    Display* display = XtDisplay(widget);
    // Waits until the server has carried out the drawing requests sent so far; False keeps the
    // events in the queue.
    XSync(display, False);
    Dimension width = 0;
    Dimension height = 0;
    XtVaGetValues(widget, XmNwidth, &width, XmNheight, &height, nullptr);
    std::vector<unsigned long> pixels;
    // The window must be viewable and lie fully on the screen, or the server answers with a
    // BadMatch error; callers therefore show the window first.
    XImage* image = XGetImage(display, XtWindow(widget), 0, 0, width, height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows follow each other from the top, so the point x, y is at index y * width + x.
            pixels.push_back(XGetPixel(image, x, y));
        }
    }
    XDestroyImage(image);
    return pixels;
}

// Counts exact matches with the widget's foreground; an image that could not be read counts as 0.
int foregroundPixels(Widget widget) {
    Pixel foreground = 0;
    XtVaGetValues(widget, XmNforeground, &foreground, nullptr);
    int count = 0;
    for (unsigned long pixel : windowPixels(widget)) {
        count += pixel == foreground ? 1 : 0;
    }
    return count;
}

TEST_F(MainWindowViewTest, LabelsShowTheirTextsBeforeTheLoopRunsAgain) {
    show();
    // Waiting for the first text to be drawn makes sure the window is on screen before its pixels
    // are compared.
    ASSERT_TRUE(PumpUntil([&] { return foregroundPixels(XtNameToWidget(view.mainForm(), "*timecodeValue")) > 0; })) << "the initial timecode";
    view.setHostLabel("alpha,beta");
    EXPECT_EQ(LabelText(XtNameToWidget(view.mainForm(), "*hostValue")), "alpha,beta");

    // The tick's labels are drawn at once: the loop does not run while a tick lasts.
    struct Case {
        const char* label;
        Widget widget;
        void (MotifMainWindowView::*set)(const BtStr&);
        const char* text;
    };
    const Case cases[] = {
        {"timecode", XtNameToWidget(view.mainForm(), "*timecodeValue"), &MotifMainWindowView::setTimecodeText, "01:02:03:04"},
        {"glob count", XtNameToWidget(view.mainForm(), "*numGlobsValueLabel"), &MotifMainWindowView::setGlobCountText, "17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Handles outstanding exposures first, so that a late redraw cannot account for the
        // difference found below. From the snapshot on, no events are pumped.
        PumpPending();
        const std::vector<unsigned long> before = windowPixels(c.widget);
        (view.*c.set)(c.text);
        EXPECT_EQ(LabelText(c.widget), c.text);
        // Changed pixels alone could mean that the label was merely cleared; foreground pixels
        // show that text was drawn.
        EXPECT_GT(foregroundPixels(c.widget), 0);
        EXPECT_TRUE(windowPixels(c.widget) != before) << "the screen still shows the old text";
    }
}

TEST_F(MainWindowViewTest, TheSettingsWindowIsMadeOverTheSettingsButtonWithoutShowingIt) {
    struct NoClient final : CameraSettingsWindow::Client {
        void applySetting(const BtNullable<int>&, const BtStr&, float) override {}
    } client;
    show();
    EXPECT_FALSE(view.isSettingsWindowCreated());
    // The settings window object exists from the start; only its widgets wait for
    // openSettingsWindow.
    ASSERT_NE(view.settingsWindow(), nullptr);
    EXPECT_FALSE(view.settingsWindow()->isShown());
    view.openSettingsWindow(&client);
    EXPECT_TRUE(view.isSettingsWindowCreated());
    EXPECT_EQ(view.settingsWindow()->client, &client);
    Widget dialog = FindDialog(view.bottomPanel().settingsButton(), "settingsWindow");
    EXPECT_EQ(dialog, nullptr) << "not shown yet";
    EXPECT_FALSE(view.settingsWindow()->isShown());
    view.settingsWindow()->show();
    ASSERT_TRUE(PumpUntil([&] { return view.settingsWindow()->isShown(); }));
    EXPECT_NE(FindDialog(view.bottomPanel().settingsButton(), "settingsWindow"), nullptr);
}

TEST_F(MainWindowViewTest, TheTimerTicksOnceAndStoppingItTwiceIsHarmless) {
    show();
    log.clear();
    view.startTimer();
    // The id is nonzero while a timeout is pending and 0 once it has fired or been stopped, which
    // is how stopTimer can tell that there is nothing to remove.
    EXPECT_NE(view.timerId(), 0u);
    ASSERT_TRUE(waitFor("timerTick"));
    EXPECT_EQ(view.timerId(), 0u);
    // A spent timeout is not removed again.
    view.stopTimer();
    log.clear();
    view.startTimer();
    view.stopTimer();
    EXPECT_EQ(view.timerId(), 0u);
    view.stopTimer();
    // Xt runs timeouts in the order they expire: once a later one has fired, a tick still
    // pending would have come first.
    bool later = false;
    // The order argument needs the tick to be due no later than these 50 milliseconds. The lambda
    // captures nothing, as Xt takes a plain function pointer, and gets the flag through its client
    // data.
    XtAppAddTimeOut(XtWidgetToApplicationContext(view.mainForm()), 50,
                    [](XtPointer fired, XtIntervalId*) { *static_cast<bool*>(fired) = true; }, &later);
    ASSERT_TRUE(PumpUntil([&] { return later; }));
    EXPECT_FALSE(logged("timerTick"));
}

}  // namespace
}  // namespace mainviewtest
