// Tests of the main window reading the threshold presets file at start.
#include <string>

#include <gtest/gtest.h>

#include "tests/support/MainWindowFixture.h"
#include "tests/support/StatusText.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

using namespace mainwintest;

TEST_F(MainWindowObjectTest, APresetThresholdOutOfRangeLeavesTheOtherPresetsAsTheFileHasThem) {
    const std::string contents = "Zel Threshold Presets File\nv1.00\n"
                                 "PRESET {\n  THRESHOLDS: 10 300\n  NAME: \"Low\"\n}\n"
                                 "PRESET {\n  NAME: \"High\"\n  THRESHOLDS: 150 160 170 180\n}\n";
    const std::string path = configDir.writeFile("cam_thresholds.dat", contents);
    window->readPresets();
    EXPECT_EQ("W:The preset \"Low\" has a threshold outside 0 to 255: its thresholds are left empty.\n",
              StatusText(BtGlobalExceptionHandler));
    char* first = XmTextFieldGetString(XtNameToWidget(window->mainForm(), "*preset1TextField"));
    char* second = XmTextFieldGetString(XtNameToWidget(window->mainForm(), "*preset2TextField"));
    EXPECT_STREQ("Low", first);
    EXPECT_STREQ("High", second);
    XtFree(first);
    XtFree(second);
    EXPECT_EQ(0, window->presets().preset1Thresholds().size);
    EXPECT_EQ(4, window->presets().preset2Thresholds().size);
    EXPECT_EQ(contents, ReadFileText(path));
}
