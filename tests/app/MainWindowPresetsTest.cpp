// Tests of the presets' rules without a display: reading the file, Set keeping the cameras' thresholds and Restore giving them back, with the reasons for refusing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/MainWindowPresets.h"
#include "tests/app/ControllerTestSupport.h"

using namespace controllertest;
using camerasystemtest::hostText;
using camerasystemtest::simhostProgram;
using simhosttest::SimHostProcess;

namespace {

/// The presets over the controller rig's camera system, their file in its configuration directory.
struct PresetsRig {
    PresetsRig() : presets(false, "here"), rules(presets, rig.adapter, [this] { return BtStr(path().c_str()); }) {}

    std::string path() const { return rig.configDir / "cam_thresholds.dat"; }
    void connect(const SimHostProcess& process) {
        rig.controller.setCommandLineHost(hostText(process, 1).c_str());
        rig.controller.start();
        ASSERT_TRUE(rig.system.isConnected()) << (rig.view.shown.empty() ? "" : rig.view.shown.back());
    }
    std::string thresholds() {
        std::string text;
        for (int camera = 1; camera <= rig.system.cameraCount(); ++camera)
            text += (camera > 1 ? "," : "") + std::to_string(rig.system.cameraThreshold(camera));
        return text;
    }

    ControllerRig rig;
    ThresholdPresets presets;
    MainWindowPresets rules;
};

BtDArray<int> ints(const std::vector<int>& values) {
    BtDArray<int> array;
    for (int value : values)
        array.append(value);
    return array;
}

}  // namespace

TEST(MainWindowPresetsTest, WithoutAFileThePresetsHaveTheirDefaultNamesAndAnUnreadableFileSaysSo) {
    PresetsRig presets;
    presets.rules.read();
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_STREQ("Preset 1", presets.presets.preset1Name().cStr());
    EXPECT_STREQ("Preset 2", presets.presets.preset2Name().cStr());

    // A directory in the file's place cannot be read.
    ASSERT_EQ(0, ::mkdir(presets.path().c_str(), 0755));
    presets.rules.read();
    ASSERT_TRUE(BtGlobalExceptionHandler.hasMessages());
    EXPECT_EQ("Error reading presets.  Setting to default values.",
              std::string(BtGlobalExceptionHandler.top()->text().cStr()));
    EXPECT_STREQ("Preset 1", presets.presets.preset1Name().cStr());
}

TEST(MainWindowPresetsTest, SetKeepsTheCamerasThresholdsUnderTheNameAndRestoreGivesThemBack) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3", "--thresholds", "10,20,30"});
    PresetsRig presets;
    presets.rules.set(MainWindowPresets::Row::First, "noon");
    EXPECT_STREQ("No connection", BtGlobalExceptionHandler.top()->text().cStr());
    BtGlobalExceptionHandler.clear();
    EXPECT_EQ(0, presets.presets.preset1Thresholds().size) << "a preset was emptied without a connection";

    presets.connect(process);
    presets.rules.set(MainWindowPresets::Row::Second, "noon");
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_STREQ("noon", presets.presets.preset2Name().cStr());
    presets.rules.apply(ints({1, 2, 3}));
    EXPECT_EQ("1,2,3", presets.thresholds());

    presets.rules.restore(MainWindowPresets::Row::Second);
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_EQ("10,20,30", presets.thresholds());
    ThresholdPresets saved(false, "here");
    saved.load(presets.path().c_str());
    EXPECT_STREQ("noon", saved.preset2Name().cStr());
    EXPECT_EQ(3, saved.preset2Thresholds().size);
}

TEST(MainWindowPresetsTest, APresetIsGivenToTheCamerasWholeOrNotAtAll) {
    SimHostProcess process(simhostProgram(), {"--port", "0", "--cameras", "3", "--thresholds", "10,20,30"});
    struct Case {
        const char* label;
        bool connected;
        std::vector<int> thresholds;
        const char* error;  // null: applied
    } cases[] = {
        {"one per camera", true, {4, 5, 6}, nullptr},
        {"not connected", false, {4, 5, 6}, "No connection"},
        {"no thresholds", true, {}, "No values for this present."},
        {"too few", true, {4, 5}, "Preset specifies thresholds for 2 cameras."},
        {"too many", true, {4, 5, 6, 7}, "Preset specifies thresholds for 4 cameras."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PresetsRig presets;
        if (c.connected) {
            presets.connect(process);
            presets.rules.apply(ints({10, 20, 30}));
        }
        const std::string before = presets.thresholds();
        presets.rules.apply(ints(c.thresholds));
        if (c.error == nullptr) {
            EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
            EXPECT_EQ("4,5,6", presets.thresholds());
        } else {
            ASSERT_TRUE(BtGlobalExceptionHandler.hasMessages());
            EXPECT_STREQ(c.error, BtGlobalExceptionHandler.top()->text().cStr());
            EXPECT_EQ(before, presets.thresholds());
        }
        BtGlobalExceptionHandler.clear();
    }
}
