// Tests of the Motif camera settings window on real widgets, with the controller's settings
// client as its client over a camera system connected to the simulated host: the rows and the
// title with names as the host wrote them, the scale and its value field that follow the selected
// row, and changes for one and for all cameras that reach the host, held inside the range, while
// the rows wait for its report.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostclient/BhDovraCameraSettingsReader.h"
#include "hostclient/BhDovraStreamMessages.h"

#include "app/MotifCameraSettingsWindow.h"
#include "tests/app/SimHostControllerRig.h"
#include "tests/support/GridCells.h"
#include "tests/support/ScaleInput.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include <X11/extensions/XTest.h>

#include "widgets/BwMotif.h"
#include "widgets/BwXbae.h"

#include <Xm/Label.h>

using namespace controllertest;
using camerasystemtest::hostText;
using camerasystemtest::simhostProgram;
using simhosttest::SimHostProcess;

namespace {

// Joins column 0 (name) and column 1 (value) of each row as "name=value", in row order, so a test
// compares the whole table with one vector. It reads the grid's text, not the settings behind it:
// a row the host has not yet confirmed still gives its old value.
std::vector<std::string> rowsOf(MotifCameraSettingsWindow& window) {
    std::vector<std::string> rows;
    for (int i = 0; i < window.table.rowCount(); ++i)
        rows.push_back(std::string(window.table.grid.cellText(i, 0).cStr()) + "=" +
                       window.table.grid.cellText(i, 1).cStr());
    return rows;
}

// Reads the gain from the adapter's settings rather than from the window, so tests can tell the
// host's state from what the rows show. The camera index is zero-based, while setCamera counts
// from 1. Gain must be the first setting the host declares, since index 0 is taken without looking
// at its name. Without number settings the result is -1, which lies below the gain ranges in these
// tests and so matches no expected value.
double hostGain(SimHostControllerRig& rig, size_t camera) {
    const BhCameraSettings settings = rig.adapter.cameraSettings(static_cast<int>(camera));
    return settings.numberSettings.empty() ? -1 : settings.numberSettings[0].value;
}

// The number the host reads for a value the window sends.
double asSent(float value) { return std::strtod(BhDovraProtocol::settingValueText(value).cStr(), nullptr); }

// The value of the host log's last "<port> setting <camera> <name> <value>" line for the setting;
// NaN when there is none.
double lastLoggedSetting(const std::string& log, const std::string& name) {
    // The whole log is read again on each call, so a wait can poll this function while the host
    // keeps writing.
    std::istringstream lines(ReadFileText(log));
    std::string line;
    // NaN compares unequal to everything, itself included, so a wait for a certain value cannot
    // pass before the setting has been logged.
    double value = NAN;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string port, kind, camera, setting;
        double logged = 0;
        // A line with fewer than five words, or whose fifth is not a number, fails the extraction
        // and is passed over. The camera word is read but not compared, so with several cameras
        // the result is the last value logged for any of them.
        if (words >> port >> kind >> camera >> setting >> logged && kind == "setting" && setting == name)
            value = logged;
    }
    return value;
}

// The font set of the first entry of the widget's font list; null when it is not a font set.
XFontSet firstFontSet(Widget widget) {
    XmFontList fonts = nullptr;
    XtVaGetValues(widget, XmNfontList, &fonts, nullptr);
    XmFontContext context = nullptr;
    // Without a list there is nothing to walk, and without a context there is nothing to free, so
    // both cases leave before the cleanup below.
    if (fonts == nullptr || !XmFontListInitFontContext(&context, fonts))
        return nullptr;
    XFontSet fontSet = nullptr;
    if (XmFontListEntry entry = XmFontListNextEntry(context)) {
        // The call overwrites this starting value. The pointer it returns is an XFontStruct or an
        // XFontSet depending on the type, so the cast may come only after the check for
        // XmFONT_IS_FONTSET.
        XmFontType type = XmFONT_IS_FONT;
        XtPointer font = XmFontListEntryGetFont(entry, &type);
        if (type == XmFONT_IS_FONTSET)
            fontSet = static_cast<XFontSet>(font);
    }
    // Frees only the context for walking the list. The font set still belongs to the widget's font
    // list, so callers must not free it or keep it longer than the widget.
    XmFontListFreeFontContext(context);
    return fontSet;
}

// The title of a shell as a window manager reads it, in the locale's encoding; "" when it has none.
std::string windowManagerTitle(Widget shell) {
    Display* display = XtDisplay(shell);
    XTextProperty property = {};
    if (!XGetWMName(display, XtWindow(shell), &property))
        return "";
    char** titles = nullptr;
    int count = 0;
    std::string title;
    // The conversion returns a positive count when some characters do not exist in the locale.
    // Comparing with Success therefore turns a partly converted title into "" instead of passing
    // on one with substitutes.
    if (XmbTextPropertyToTextList(display, &property, &titles, &count) == Success && count == 1)
        title = titles[0];
    // The list may have been allocated even when the title was rejected above, for example after a
    // partial conversion, so it is freed by its pointer and not by the result.
    if (titles != nullptr)
        XFreeStringList(titles);
    XFree(property.value);
    return title;
}

class MotifCameraSettingsWindowTest : public XtTest {
protected:
    // Connects the controller to the simulated host and checks the number of cameras over all
    // hosts. The connection must stand as soon as start() returns, since nothing is pumped or
    // ticked in between. A failed ASSERT leaves only this helper; a test that must not go on
    // without a connection wraps the call in ASSERT_NO_FATAL_FAILURE.
    void start(SimHostControllerRig& rig, const SimHostProcess& process, int hosts = 1, size_t cameras = 2) {
        rig.view.toggleScanMode(false);
        rig.controller.setCommandLineHost(hostText(process, hosts).c_str());
        rig.controller.start();
        // On failure the last message shown by the view is printed, if there is one.
        ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
        ASSERT_EQ(static_cast<size_t>(rig.system.cameraCount()), cameras);
    }
    // Brings the window up showing camera 1 with no row selected. The order matters: the parent
    // shell is realized first, the client is set before the widgets are created, and the settings
    // are filled in before the window is shown. The window's camera 1 is index 0 in the adapter.
    void open(MotifCameraSettingsWindow& window, SimHostControllerRig& rig) {
        realize();
        // The client the controller hands to the view as it opens its settings window.
        rig.controller.showCameraSettings();
        ASSERT_NE(rig.view.settingsClient, nullptr);
        window.setClient(rig.view.settingsClient);
        window.create(shell(), "settingsWindow");
        window.setCamera(1, rig.adapter.cameraSettings(0));
        window.show();
        // Mapping is done by the X server and the window manager in their own time, so the test
        // pumps events until the grid can be seen. Clicks and pixel reads before that would miss
        // it.
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(window.table.grid.widget()); }));
    }
};

}  // namespace

// Follows a change in both directions: the scale sends it to the host, and the row waits until the
// report is handed to the window. The same is then done for all cameras, and at last the window is
// cleared and closed.
TEST_F(MotifCameraSettingsWindowTest, ChangesForTheShownCameraAndForAllCamerasReachTheHost) {
    // A setting is written as value, minimum, maximum and, if given, decimals. So "gain=2,0,10,1"
    // appears as "2.0", while black_level has no fourth number and appears as "0".
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--names", "left,right", "--setting",
                                              "gain=2,0,10,1", "--setting", "black_level=0,-5,5"});
    SimHostControllerRig rig;
    start(rig, process);
    MotifCameraSettingsWindow window;
    open(window, rig);
    Widget form = window.formWidget();
    EXPECT_STREQ(window.title(), "Camera 1 (left) Settings");
    EXPECT_EQ(rowsOf(window), (std::vector<std::string>{"gain=2.0", "black_level=0"}));
    EXPECT_NE(XtNameToWidget(form, "*list.gridWidget"), nullptr);
    EXPECT_NE(XtNameToWidget(form, "*applyToOptionMenu"), nullptr);
    EXPECT_NE(XtNameToWidget(form, "*allCamerasButton"), nullptr);
    EXPECT_NE(XtNameToWidget(form, "*scaleText"), nullptr);
    EXPECT_FALSE(XtIsSensitive(window.scale.scaleWidget)) << "no row is selected";

    window.table.selectRow(0, true);
    EXPECT_TRUE(XtIsSensitive(window.scale.scaleWidget));
    EXPECT_EQ(window.scale.decimals, 1);
    EXPECT_FLOAT_EQ(window.scaleValue(), 2.0f);
    // The scale works in whole numbers: with one decimal, 5.0 becomes 50. Passing true makes the
    // move count as a change to be sent, unlike false, which only places the slider.
    window.scale.setValue(window.scale.toScaled(5.0f), true);
    EXPECT_EQ(rowsOf(window)[0], "gain=2.0") << "the row changed before the host reported";
    ASSERT_TRUE(rig.tickUntil([&] { return hostGain(rig, 0) == 5.0; })) << process.errors();
    EXPECT_EQ(hostGain(rig, 1), 2.0) << "only the shown camera";
    // The test hands the report to the window itself, with the value read back from the host. The
    // camera in a report is zero-based, so 0 is the camera shown as number 1.
    CameraSettingChange report;
    report.camera = 0;
    report.name = "gain";
    report.value = hostGain(rig, 0);
    window.settingChanged(report);
    EXPECT_EQ(rowsOf(window)[0], "gain=5.0");

    // Choosing "All Cameras" applies the scale's value to every camera at once.
    window.applyToMenu.setValue(CameraSettingsWindow::kApplyToAllCameras);
    // Setting the menu's value only changes where later scale changes go. The notification is what
    // makes the choice act at once, so camera 2 gets 5.0 without the scale being moved.
    window.applyToMenu.notify();
    ASSERT_TRUE(rig.tickUntil([&] { return hostGain(rig, 1) == 5.0; })) << process.errors();
    window.scale.setValue(window.scale.toScaled(7.5f), true);
    ASSERT_TRUE(rig.tickUntil([&] { return hostGain(rig, 0) == 7.5 && hostGain(rig, 1) == 7.5; }))
        << process.errors();

    // Clearing removes the rows and with them the selection, so the scale has no setting to act on
    // and must become insensitive again.
    window.clear();
    EXPECT_STREQ(window.title(), "Camera Settings");
    EXPECT_TRUE(rowsOf(window).empty());
    EXPECT_FALSE(XtIsSensitive(window.scale.scaleWidget));
    window.press(BwDialogCancel);
    EXPECT_FALSE(window.isShown()) << "Close hides the window";
}

// Proves that nothing was sent, which cannot be waited for directly: a change that must arrive is
// sent afterwards, and once it has arrived the other camera is checked.
TEST_F(MotifCameraSettingsWindowTest, AllCamerasWithoutASelectedRowSendsNothing) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--setting", "gain=2,0,10,1"});
    SimHostControllerRig rig;
    start(rig, process);
    MotifCameraSettingsWindow window;
    open(window, rig);
    // No row is selected that could give the scale a range, so the test sets one by hand.
    // Otherwise the move to 8 might not be a change at all, and the test would prove nothing.
    window.scale.setFloatRange(0, 10, 9);
    window.applyToMenu.setValue(CameraSettingsWindow::kApplyToAllCameras);
    window.applyToMenu.notify();
    window.scale.setValue(window.scale.toScaled(8.0f), true);
    // A later change for the shown camera arrives after anything sent before it: camera 2 kept 2.
    window.table.selectRow(0, true);
    window.applyToMenu.setValue(CameraSettingsWindow::kApplyToCurrentCamera);
    window.scale.setValue(window.scale.toScaled(3.0f), true);
    ASSERT_TRUE(rig.tickUntil([&] { return hostGain(rig, 0) == 3.0; })) << process.errors();
    EXPECT_EQ(hostGain(rig, 1), 2.0);
}

TEST_F(MotifCameraSettingsWindowTest, TheTableShowsTenRowsAcrossItsWholeWidthAndEveryTextWhole) {
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "2", "--setting", "gain=2,0,10,1", "--setting",
                            "black_level=0,-5,5", "--setting", "exposure_time_microseconds=20000,10,100000"});
    SimHostControllerRig rig;
    start(rig, process);
    MotifCameraSettingsWindow window;
    open(window, rig);
    BwGrid& grid = window.table.grid;
    Widget matrix = grid.widget();
    Widget cells = grid.pointerWidget();
    // Both cameras have the same three settings. The second pass must again find exactly three
    // rows, which shows that setCamera replaces the rows instead of adding to them.
    for (int camera : {1, 2}) {
        SCOPED_TRACE(camera);
        // The rows come after the table was made, and again for every camera shown.
        window.setCamera(camera, rig.adapter.cameraSettings(camera - 1));
        ASSERT_EQ(grid.rowCount(), 3);
        for (int row = 0; row < grid.rowCount(); ++row) {
            for (int column = 0; column < 2; ++column) {
                const BtStr text = grid.cellText(row, column);
                SCOPED_TRACE(text.cStr());
                // Checked for names and values alike; the long exposure_time_microseconds is the
                // name most likely to be cut when a column keeps a width from before the rows
                // came.
                EXPECT_GE(grid.columnWidth(column), CellWidthToShow(matrix, {text.cStr()}));
            }
        }
        Dimension cellsWidth = 0, cellsHeight = 0, matrixWidth = 0;
        XtVaGetValues(cells, XmNwidth, &cellsWidth, XmNheight, &cellsHeight, nullptr);
        XtVaGetValues(matrix, XmNwidth, &matrixWidth, nullptr);
        EXPECT_GE(cellsHeight, 10 * grid.rowHeight(0)) << "room for ten rows";

        // A selected row is drawn across the whole width of the table.
        window.table.selectRow(1, true);
        int x = 0, y = 0;
        XbaeMatrixRowColToXY(matrix, 1, 0, &x, &y);
        // Half a row below the top of row 1, clear of the borders. One row height less gives the
        // same place in row 0: with y at 20 and rows 18 high, the two points are at 29 and 11.
        const int middle = y + grid.rowHeight(1) / 2;
        const int rightEdge = static_cast<int>(cellsWidth) - 2;
        EXPECT_GE(rightEdge, static_cast<int>(matrixWidth) - 20) << "the cells reach the table's right side";
        // Drawing follows the selection only after events are handled, so the pixels are polled.
        // Demanding that the two rows differ keeps a table that is still blank, with one colour
        // everywhere, from passing.
        EXPECT_TRUE(PumpUntil([&] {
            const Pixel selected = DrawnPixel(cells, 2, middle);
            const Pixel unselected = DrawnPixel(cells, 2, middle - grid.rowHeight(1));
            return selected != unselected && DrawnPixel(cells, rightEdge, middle) == selected &&
                   DrawnPixel(cells, rightEdge, middle - grid.rowHeight(1)) == unselected;
        })) << "the selected row's colour reaches the right edge, the row above keeps its own";
    }
}

// Covers two limits of the scale: a range of a single value, and a precision finer than its whole
// numbers can hold. The log shows that the click on the first setting sent nothing.
TEST_F(MotifCameraSettingsWindowTest, ASettingOfOneValueCannotBeMovedAndFinePrecisionIsHeldAtItsLimit) {
    ScratchDir dir;
    const std::string log = dir / "host.log";
    SimHostProcess process(simhostProgram(), {"--log", log, "--port", "0", "--cameras", "2", "--setting",
                                              "gain=5,5,5,2", "--setting", "offset=0.5,0,1,10"});
    SimHostControllerRig rig;
    start(rig, process);
    MotifCameraSettingsWindow window;
    open(window, rig);
    EXPECT_EQ(rowsOf(window), (std::vector<std::string>{"gain=5.00", "offset=0.500000000"}));

    window.table.selectRow(0, true);
    Widget slider = window.scale.scaleWidget;
    EXPECT_FALSE(XtIsSensitive(slider));
    int minimum = 0, maximum = 0;
    XtVaGetValues(slider, XmNminimum, &minimum, XmNmaximum, &maximum, nullptr);
    // With two decimals 5.00 is 500. A Motif scale needs a maximum above its minimum, so it gets
    // 501, which would mean 5.01 and lies outside the setting's range. The scale being insensitive
    // is what keeps that step out of reach.
    EXPECT_EQ(500, minimum);
    EXPECT_EQ(501, maximum);
    // A click in the trough, right of the slider.
    Dimension width = 0, height = 0;
    XtVaGetValues(slider, XmNwidth, &width, XmNheight, &height, nullptr);
    MovePointer(slider, width - 10, height / 2);
    XTestFakeButtonEvent(display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(display(), 1, False, CurrentTime);
    // Waits until the server has processed the faked press and release, so that their events are
    // already queued when PumpPending handles them. Without it the check below could run before
    // the click had any chance to act.
    XSync(display(), False);
    PumpPending();
    EXPECT_FLOAT_EQ(window.scaleValue(), 5.0f);

    window.table.selectRow(1, true);
    EXPECT_TRUE(XtIsSensitive(slider));
    // The host asked for 10 decimals. The top of the range, 1, would then be 10,000,000,000, more
    // than a 32-bit int holds; with 9 it is 1,000,000,000, which fits.
    EXPECT_EQ(window.scale.decimals, 9);
    window.scale.setValue(window.scale.toScaled(0.25f), true);
    const auto offset = [&] { return rig.adapter.cameraSettings(0).numberSettings[1].value; };
    // 0.25 is exact in binary, so it passes through float, text and double unchanged and can be
    // compared with ==.
    ASSERT_TRUE(rig.tickUntil([&] { return offset() == 0.25; })) << process.errors();
    // The change of the offset came after anything the click could have sent.
    EXPECT_EQ(std::string::npos, ReadFileText(log).find(" gain ")) << ReadFileText(log);
}

// Tries six ranges at ten precisions, 60 settings in all. Each one that can move gets a page click
// and then a click to each end, and every value is followed into the host's log.
TEST_F(MotifCameraSettingsWindowTest, AtEveryPrecisionClicksInTheTroughSendOnlyValuesInsideTheRange) {
    ScratchDir dir;
    const std::string log = dir / "host.log";
    // Ranges hosts send, as simhost takes them: value, minimum, maximum; none for open ends.
    const char* const ranges[] = {"3,0,10", "1234.5,0,5000", "-250000.25,-1000000,1000000", "300000000,0,1000000000",
                                  "3,3,3", "2"};
    std::vector<std::string> options = {"--log", log, "--port", "0", "--cameras", "1"};
    for (int decimals = 0; decimals <= 9; ++decimals) {
        for (size_t r = 0; r < sizeof ranges / sizeof ranges[0]; ++r) {
            const bool open = std::string(ranges[r]).find(',') == std::string::npos;
            options.push_back("--setting");
            // Builds names such as "r1p3=1234.5,0,5000,3" for range 1 at precision 3. Options are
            // told apart by position, so a range without minimum and maximum, such as "r5p3=2",
            // cannot carry a precision.
            options.push_back("r" + std::to_string(r) + "p" + std::to_string(decimals) + "=" + ranges[r] +
                              (open ? "" : "," + std::to_string(decimals)));
        }
    }
    SimHostProcess process(simhostProgram(), options);
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(start(rig, process, 1, 1));
    MotifCameraSettingsWindow window;
    ASSERT_NO_FATAL_FAILURE(open(window, rig));
    const std::vector<BhDovraProtocol::NumberSetting> settings = rig.adapter.cameraSettings(0).numberSettings;
    // The options begin with three pairs that are not settings (log, port, cameras). The 60
    // settings add 120 strings to those 6, and 126 / 2 - 3 = 60, so none was dropped on the way.
    ASSERT_EQ(settings.size(), options.size() / 2 - 3);
    for (size_t row = 0; row < settings.size(); ++row) {
        const BhDovraProtocol::NumberSetting& setting = settings[row];
        SCOPED_TRACE(setting.name);
        window.table.selectRow(static_cast<int>(row), true);
        if (setting.minimum == setting.maximum) {
            EXPECT_FALSE(XtIsSensitive(window.scale.scaleWidget));
            continue;
        }
        // Each click sends the scale's new value, which the host takes as it is: it lies inside.
        double sent = NAN;
        // Runs one click and follows its value to the host. The scale's value is noted before the
        // click, since a change from it is the only sign that the events were handled. A failed
        // ASSERT leaves only the lambda, so each call is wrapped in ASSERT_NO_FATAL_FAILURE.
        const auto sends = [&](const std::function<void()>& click, const char* what) {
            const int before = window.scale.value;
            click();
            ASSERT_TRUE(PumpUntil([&] { return window.scale.value != before; })) << what;
            // Takes the value through the same text as the message, so any rounding in that text
            // is included and the comparison with the logged number can be exact.
            sent = asSent(window.scaleValue());
            EXPECT_GE(sent, setting.minimum) << what;
            EXPECT_LE(sent, setting.maximum) << what;
            ASSERT_TRUE(rig.tickUntil([&] { return lastLoggedSetting(log, setting.name) == sent; }))
                << what << ": sent " << sent << ", the host took " << lastLoggedSetting(log, setting.name) << "\n"
                << process.errors();
        };
        ASSERT_NO_FATAL_FAILURE(sends([&] { ClickScaleTroughAwayFromTheSlider(window.scale); }, "a page"));
        // The first end to visit is the one farther from the slider. After the page click the
        // slider may already stand at the nearer end; a click towards it would change nothing, and
        // the wait for a new value would fail.
        const bool firstUpper = ScaleSliderShare(window.scale) < 0.5;
        for (const bool upper : {firstUpper, !firstUpper}) {
            // An open end is the float range's end.
            const double end = upper ? (setting.maximum > FLT_MAX ? asSent(FLT_MAX) : setting.maximum)
                                     : (setting.minimum < -FLT_MAX ? asSent(-FLT_MAX) : setting.minimum);
            ASSERT_NO_FATAL_FAILURE(
                sends([&] { ClickScaleTrough(window.scale, upper, true); }, upper ? "to the maximum" : "to the minimum"));
            EXPECT_EQ(end, sent);
        }
    }
    EXPECT_EQ(process.errors().find("outside"), std::string::npos) << process.errors();
}

// Two hosts with one camera each have different ranges for gain, 0 to 10 and 1 to 5. The scale
// follows the shown camera, so its ends must be narrowed for the second one: 10 becomes 5, and 0
// becomes 1.
TEST_F(MotifCameraSettingsWindowTest, AChangeForAllCamerasReachesEachHeldInsideItsOwnRange) {
    SimHostProcess process(simhostProgram(), {"--cameras", "1", "--port", "0", "--setting", "gain=2,0,10,1", "--port",
                                              "0", "--setting", "gain=2,1,5,1"},
                           2);
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(start(rig, process, 2, 2));
    MotifCameraSettingsWindow window;
    ASSERT_NO_FATAL_FAILURE(open(window, rig));
    window.table.selectRow(0, true);
    // The menu is set without a notification, so this alone sends nothing; the clicks below are
    // the first changes for all cameras.
    window.applyToMenu.setValue(CameraSettingsWindow::kApplyToAllCameras);
    for (const bool upper : {true, false}) {
        const int before = window.scale.value;
        ClickScaleTrough(window.scale, upper, true);
        ASSERT_TRUE(PumpUntil([&] { return window.scale.value != before; }));
        const double first = upper ? 10 : 0;
        const double second = upper ? 5 : 1;
        ASSERT_TRUE(rig.tickUntil([&] { return hostGain(rig, 0) == first && hostGain(rig, 1) == second; }))
            << hostGain(rig, 0) << " and " << hostGain(rig, 1) << "\n"
            << process.errors();
    }
    EXPECT_EQ(process.errors().find("outside"), std::string::npos) << process.errors();
}

// The host sends 301 settings, gain and 300 extra ones, with names of 300 bytes. The first 256
// stay and 45 are left out. Names stay whole in the camera system and are cut only where they are
// shown.
TEST_F(MotifCameraSettingsWindowTest, OverlongNamesAreShownCutAndTooManySettingsCostOnlyThemselves) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "2", "--name-bytes", "300", "--setting",
                                              "gain=2,0,10,1", "--extra-settings", "300"});
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(start(rig, process));
    // Each name is its word and two-byte characters; the one across the bound goes.
    const auto cut = [](const std::string& word) {
        std::string name = word;
        // Adds two-byte characters while they fit in 255 bytes. "cam1" takes 125 of them and ends
        // at 254 bytes, because one more would make 256; a cut at exactly 255 would split a
        // character.
        while (name.size() + 2 <= static_cast<size_t>(BhDovraProtocol::kMaxNameBytes))
            name += "\xc3\xa9";
        return name;
    };
    std::string warnings;
    for (const std::string& shown : rig.view.shown)
        warnings += shown;
    for (int camera = 1; camera <= 2; ++camera) {
        SCOPED_TRACE(camera);
        const BhCameraSettings settings = rig.adapter.cameraSettings(camera - 1);
        const std::string name = cut("cam" + std::to_string(camera));
        EXPECT_EQ(300, settings.name.length()) << "the camera system keeps the host's whole name";
        ASSERT_EQ(256u, settings.numberSettings.size());
        EXPECT_EQ(300u, settings.numberSettings[0].name.size());
        const std::string warning = "W:Host " + hostText(process, 1) + ", camera " + std::to_string(camera) + " (" +
                                    name +
                                    "): its name is shown cut to 255 bytes, 256 setting names are shown cut to 255 "
                                    "bytes, 45 settings beyond the first 256 left out.\n";
        EXPECT_NE(warnings.find(warning), std::string::npos) << warnings;
    }
    EXPECT_EQ(2, std::count(warnings.begin(), warnings.end(), '\n')) << "one warning per camera, nothing else";

    MotifCameraSettingsWindow window;
    ASSERT_NO_FATAL_FAILURE(open(window, rig));
    EXPECT_EQ(256, window.table.rowCount());
    EXPECT_EQ(cut("gain"), window.table.grid.cellText(0, 0).cStr());
    // Gain is row 0 and the extra settings count from 1, so the last row kept, 255, is extra255.
    EXPECT_EQ(cut("extra255"), window.table.grid.cellText(255, 0).cStr());
    EXPECT_EQ("Camera 1 (" + cut("cam1") + ") Settings", window.title());
}

TEST_F(MotifCameraSettingsWindowTest, NamesBeyondAsciiAreShownAsTheHostWroteThem) {
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "2", "--name-bytes", "40", "--setting", "gain=2,0,10,1"});
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(start(rig, process));
    MotifCameraSettingsWindow window;
    ASSERT_NO_FATAL_FAILURE(open(window, rig));
    // Each name is its word and as many "é" as make 40 bytes.
    const auto padded = [](std::string word) {
        // Characters are added in pairs of bytes, so exactly 40 is reached only from a word of
        // even length: the four letters of "cam1" or "gain" and 18 characters of two bytes.
        while (word.size() < 40)
            word += "\xc3\xa9";
        return word;
    };

    // The title is read back in the locale's encoding and compared with UTF-8 bytes, so this check
    // needs a UTF-8 locale.
    EXPECT_EQ("Camera 1 (" + padded("cam1") + ") Settings", windowManagerTitle(window.shellWidget()));

    // The table's cells, and a label that holds the name, are drawn with a font set that reads
    // the name by characters and has a glyph for each.
    const std::string name = padded("gain");
    ASSERT_EQ(name, window.table.grid.cellText(0, 0).cStr());
    const BwXmStr text(name.c_str());
    Widget label = XtVaCreateManagedWidget("nameLabel", xmLabelWidgetClass, shell(), XmNlabelString,
                                           text.xmString(), nullptr);
    // The label hands out a copy of its string, which is freed below, as is the text unparsed from
    // it.
    XmString held = nullptr;
    XtVaGetValues(label, XmNlabelString, &held, nullptr);
    char* unparsed = static_cast<char*>(
        XmStringUnparse(held, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL));
    EXPECT_EQ(name, unparsed);
    XtFree(unparsed);
    XmStringFree(held);
    for (Widget widget : {window.table.grid.widget(), label}) {
        SCOPED_TRACE(XtName(widget));
        XFontSet fontSet = firstFontSet(widget);
        ASSERT_NE(fontSet, nullptr);
        // There are never more characters than bytes, so arrays as long as the name in bytes are
        // large enough; the call fails when they are too small.
        std::vector<XRectangle> ink(name.size()), logical(name.size());
        int characters = 0;
        XRectangle inkAll, logicalAll;
        ASSERT_TRUE(XmbTextPerCharExtents(fontSet, name.c_str(), static_cast<int>(name.size()), ink.data(),
                                          logical.data(), static_cast<int>(name.size()), &characters, &inkAll,
                                          &logicalAll));
        // Read byte by byte, the name would give 40 characters instead of 22, so the count shows
        // that the font set follows the encoding.
        ASSERT_EQ(22, characters) << "gain and 18 letters";
        for (int i = 0; i < characters; ++i)
            EXPECT_GT(ink[static_cast<size_t>(i)].width, 0) << "character " << i;
    }
}

// Needs no host: the settings are built by hand and the window has no client. Each control or
// stray byte must appear as \x and two hex digits, while the printable "[1m" after the escape
// character stays as it is.
TEST_F(MotifCameraSettingsWindowTest, NamesWithControlsOrStrayBytesAreShownEscaped) {
    realize();
    MotifCameraSettingsWindow window;
    window.create(shell(), "settingsWindow");
    BhCameraSettings camera;
    camera.name = "caf\xe9\t";
    BhDovraProtocol::NumberSetting gain;
    gain.name = "\x1b[1mgain\xff";
    gain.value = 1;
    camera.numberSettings.push_back(gain);
    window.setCamera(1, camera);
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(window.table.grid.widget()); }));
    EXPECT_EQ(std::string("\\x1b[1mgain\\xff"), window.table.grid.cellText(0, 0).cStr());
    EXPECT_EQ("Camera 1 (caf\\xe9\\x09) Settings", windowManagerTitle(window.shellWidget()));
}

TEST_F(MotifCameraSettingsWindowTest, TheValueFieldShowsEveryValueOfTheRangeWhole) {
    // The settings are chosen for long texts: many digits before the point, a minus sign, nine
    // decimals, and open ends whose bounds go beyond the float range.
    SimHostProcess process(simhostProgram(),
                           {"--port", "0", "--cameras", "1", "--setting", "billion=1000000000,0,1000000000", "--setting",
                            "negative=-1000000,-1000000,0,9", "--setting", "fine=0.123456789,0,1,9", "--setting",
                            "small=3,0,10,0", "--setting", "open=2", "--setting", "openFine=2,-1e300,1e300,9"});
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(start(rig, process, 1, 1));
    MotifCameraSettingsWindow window;
    ASSERT_NO_FATAL_FAILURE(open(window, rig));
    Widget field = window.scale.textWidget;
    for (int row = 0; row < window.table.rowCount(); ++row) {
        SCOPED_TRACE(window.table.grid.cellText(row, 0).cStr());
        window.table.selectRow(row, true);
        // The list copies the three numbers before the loop starts, so moving the scale in the
        // first pass does not alter the later ones. The false below places the slider without
        // sending anything.
        for (const int at : {window.scale.value, window.scale.minimum, window.scale.maximum}) {
            window.scale.setValue(at, false);
            ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(field); }));
            PumpPending();
            char* shown = XmTextFieldGetString(field);
            const std::string text = shown;
            XtFree(shown);
            SCOPED_TRACE(text);
            Dimension width = 0;
            XtVaGetValues(field, XmNwidth, &width, nullptr);
            Position firstX = 0, endX = 0, y = 0;
            ASSERT_TRUE(XmTextFieldPosToXY(field, 0, &firstX, &y));
            // The position after the last character gives that character's right side. Positions
            // count characters and size() counts bytes; they agree because the numbers are plain
            // ASCII.
            ASSERT_TRUE(XmTextFieldPosToXY(field, static_cast<XmTextPosition>(text.size()), &endX, &y));
            EXPECT_GE(firstX, 0) << "the first character is in view";
            EXPECT_LE(endX, static_cast<Position>(width)) << "the last character is in view";
        }
    }
}

namespace {

// A settings window whose scale gives a value of its own, as a scale that strayed from its
// range would.
class StrayScaleSettingsWindow : public MotifCameraSettingsWindow {
public:
    // Overrides the virtual reading that scaleChanged uses, so a test can feed in a value the real
    // scale would not give.
    float scaleValue() override { return stray; }
    float stray = 0;
};

}  // namespace

TEST_F(MotifCameraSettingsWindowTest, AValueBeyondTheRangeIsHeldToItBeforeItLeavesForTheHost) {
    ScratchDir dir;
    const std::string log = dir / "host.log";
    SimHostProcess process(simhostProgram(),
                           {"--log", log, "--port", "0", "--cameras", "2", "--setting", "gain=2,0,10,1"});
    SimHostControllerRig rig;
    ASSERT_NO_FATAL_FAILURE(start(rig, process));
    StrayScaleSettingsWindow window;
    ASSERT_NO_FATAL_FAILURE(open(window, rig));
    window.table.selectRow(0, true);
    // The cases build on each other, since the host keeps its values: gain goes from 2,2 to 10,2,
    // then 0,0, then 10,0. Changing their order changes the expected numbers.
    const struct {
        const char* label;
        float stray;
        int applyTo;
        double first;
        double second;
    } cases[] = {
        {"above, for the shown camera", 1e6f, CameraSettingsWindow::kApplyToCurrentCamera, 10, 2},
        {"below, for all cameras", -50, CameraSettingsWindow::kApplyToAllCameras, 0, 0},
        {"the open end, for the shown camera", FLT_MAX, CameraSettingsWindow::kApplyToCurrentCamera, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        window.stray = c.stray;
        window.applyToMenu.setValue(c.applyTo);
        // Called directly, because the scale itself does not move. The menu is set without a
        // notification, which would otherwise send the value a first time.
        window.scaleChanged();
        ASSERT_TRUE(rig.tickUntil([&] { return hostGain(rig, 0) == c.first && hostGain(rig, 1) == c.second; }))
            << hostGain(rig, 0) << " and " << hostGain(rig, 1) << "\n"
            << process.errors();
        // The settings alone could not show who held the value to its range. The log has what
        // arrived: for 1e6 it must already be 10.
        EXPECT_EQ(c.first, lastLoggedSetting(log, "gain")) << "the value the host received";
    }
    EXPECT_EQ(process.errors().find("outside"), std::string::npos) << process.errors();
}
