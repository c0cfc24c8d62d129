// Tests of the main window reading the threshold presets file at start.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/StatusText.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

using namespace mainwintest;

// A presets file with one bad threshold is read by the window, and the effect is followed from the
// warning through the name fields to what Restore sends. The bad value, 300, empties only its own
// preset's thresholds: that preset keeps its name, and the other keeps both name and values.
// Connecting must come before the restores, which need cameras to send to.
TEST_F(MainWindowObjectTest, APresetThresholdOutOfRangeLeavesTheOtherPresetsAsTheFileHasThem) {
    const std::string contents = "Zel Threshold Presets File\nv1.00\n"
                                 "PRESET {\n  THRESHOLDS: 10 300\n  NAME: \"Low\"\n}\n"
                                 "PRESET {\n  NAME: \"High\"\n  THRESHOLDS: 150 160 170 180\n}\n";
    const std::string path = configDir.writeFile("cam_thresholds.dat", contents);
    window->readPresets();
    EXPECT_EQ("W:The preset \"Low\" has a threshold outside 0 to 255: its thresholds are left empty.\n",
              StatusText(BtGlobalExceptionHandler));
    // XmTextFieldGetString returns an allocated copy, which the caller has to release with XtFree.
    char* first = XmTextFieldGetString(XtNameToWidget(window->mainForm(), "*preset1TextField"));
    char* second = XmTextFieldGetString(XtNameToWidget(window->mainForm(), "*preset2TextField"));
    EXPECT_STREQ("Low", first);
    EXPECT_STREQ("High", second);
    XtFree(first);
    XtFree(second);
    // Reading must not write the file back, or the operator's 300 would be lost.
    EXPECT_EQ(contents, ReadFileText(path));
    // Restoring shows what each preset kept; starting reads the file again and warns again.
    BtGlobalExceptionHandler.clear();
    bool connected = false;
    // The helper returns the text shown, so the lambda passes the result of connect() out through
    // a captured variable.
    const std::string warning = statusShownBy(window->mainForm(), [&] { connected = connect(); });
    EXPECT_NE(std::string::npos, warning.find("The preset \"Low\" has a threshold outside 0 to 255")) << warning;
    ASSERT_TRUE(connected);
    Widget firstRow = XtParent(XtNameToWidget(window->mainForm(), "*preset1RestoreBtn"));
    EXPECT_EQ("No values for this present.", statusShownBy(firstRow, [&] { window->restorePreset1(); }));
    window->restorePreset2();
    // The thresholds go out by position, the first to cam1 and the fourth to cam4.
    for (const char* sent : {"threshold cam1 150", "threshold cam2 160", "threshold cam3 170", "threshold cam4 180"})
        EXPECT_TRUE(hostLogged(sent)) << sent;
}
