// Tests of the presets' rules without a display: reading the file, Set keeping the cameras' thresholds and Restore giving them back, with the reasons for refusing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "app/MainWindowPresets.h"
#include "tests/app/ControllerTestSupport.h"

using namespace controllertest;

namespace {

/// The presets over the in-memory camera system, their file in a scratch directory; the camera
/// system reaches "h" with three cameras at thresholds 10, 20 and 30.
struct PresetsRig {
    // The members are initialised in the order they are declared: rules comes last because it
    // holds on to presets and system, and its lambda needs dir for the path. The global handler is
    // shared by the whole process, so it is emptied here and again in the destructor to keep
    // messages from crossing between tests.
    PresetsRig() : presets(false, "here"), rules(presets, system, [this] { return BtStr(path().c_str()); }) {
        system.addHosts("h", 3).withThresholds({10, 20, 30});
        BtGlobalExceptionHandler.clear();
    }
    ~PresetsRig() { BtGlobalExceptionHandler.clear(); }

    std::string path() const { return dir / "cam_thresholds.dat"; }
    // A failed ASSERT returns from this helper only, so the calling test goes on without a
    // connection.
    void connect() {
        BtExceptionHandler status;
        ASSERT_TRUE(system.connect("h", status) && system.startConnection(status)) << StatusText(status);
    }

    ScratchDir dir;
    FakeCameraSystem system;
    ThresholdPresets presets;
    MainWindowPresets rules;
};

}  // namespace

TEST(MainWindowPresetsTest, WithoutAFileThePresetsHaveTheirDefaultNamesAndAnUnreadableFileSaysSo) {
    PresetsRig presets;
    // A missing file is an ordinary first start: the default names apply and nothing is reported.
    presets.rules.read();
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_STREQ("Preset 1", presets.presets.preset1Name().cStr());
    EXPECT_STREQ("Preset 2", presets.presets.preset2Name().cStr());

    // A directory in the file's place cannot be read.
    ASSERT_EQ(0, ::mkdir(presets.path().c_str(), 0755));
    presets.rules.read();
    // This has to be an ASSERT, as the next check dereferences the top message.
    ASSERT_TRUE(BtGlobalExceptionHandler.hasMessages());
    EXPECT_EQ("Error reading presets.  Setting to default values.",
              std::string(BtGlobalExceptionHandler.top()->text().cStr()));
    EXPECT_STREQ("Preset 1", presets.presets.preset1Name().cStr());
}

TEST(MainWindowPresetsTest, SetKeepsTheCamerasThresholdsUnderTheNameAndRestoreGivesThemBack) {
    PresetsRig presets;
    // Without a connection there are no thresholds to keep, so Set must refuse before it touches
    // either the preset or the file.
    presets.rules.set(MainWindowPresets::Row::First, "noon");
    EXPECT_EQ("No connection", takeGlobalMessage());
    EXPECT_EQ(0, presets.presets.preset1Thresholds().size) << "a preset was emptied without a connection";
    EXPECT_EQ("", ReadFileText(presets.path())) << "the file was written without a connection";
    EXPECT_EQ(0, presets.rules.currentThresholds().size);

    presets.connect();
    // The cameras still stand at 10, 20 and 30 here, and those are the values the second preset
    // takes.
    presets.rules.set(MainWindowPresets::Row::Second, "noon");
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_STREQ("noon", presets.presets.preset2Name().cStr());
    // The cameras are moved away from the kept values first, otherwise the restore below would
    // pass without doing anything.
    presets.rules.apply(intArray({1, 2, 3}));
    EXPECT_EQ("1,2,3", thresholdsOf(presets.system));

    presets.rules.restore(MainWindowPresets::Row::Second);
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
    EXPECT_EQ("10,20,30", thresholdsOf(presets.system));
    // A separate object loaded from the same path proves that Set wrote the file and did not just
    // change the presets in memory.
    ThresholdPresets saved(false, "here");
    saved.load(presets.path().c_str());
    EXPECT_STREQ("noon", saved.preset2Name().cStr());
    EXPECT_EQ(3, saved.preset2Thresholds().size);
}

// Each refusal has to come before the first camera is written, because a partly applied preset
// would leave the cameras with mixed thresholds. The count must match the three cameras exactly,
// and the message names the preset's own count: two values give "for 2 cameras".
TEST(MainWindowPresetsTest, APresetIsGivenToTheCamerasWholeOrNotAtAll) {
    struct Case {
        const char* label;
        bool connected;
        bool scan;
        bool allAnswerSettings;
        std::vector<int> thresholds;
        const char* error;  // null: applied
    } cases[] = {
        {"one per camera", true, false, true, {4, 5, 6}, nullptr},
        {"in scan mode when every camera answers settings", true, true, true, {4, 5, 6}, nullptr},
        {"not connected", false, false, true, {4, 5, 6}, "No connection"},
        {"in scan mode when a camera does not answer settings", true, true, false, {4, 5, 6},
         "Thresholds cannot be changed during scan mode."},
        {"no thresholds", true, false, true, {}, "No values for this present."},
        {"too few", true, false, true, {4, 5}, "Preset specifies thresholds for 2 cameras."},
        {"too many", true, false, true, {4, 5, 6, 7}, "Preset specifies thresholds for 4 cameras."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PresetsRig presets;
        // Only the third camera changes, so a single one that does not answer settings is enough
        // to refuse a preset in scan mode.
        presets.system.reachable["h"].cameras[2].answersSettings = c.allAnswerSettings;
        presets.system.scanMode = c.scan;
        if (c.connected)
            presets.connect();
        // Connecting may leave calls of its own, so the record is emptied to hold just what
        // apply() does.
        presets.system.calls.clear();
        presets.rules.apply(intArray(c.thresholds));
        if (c.error == nullptr) {
            EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << StatusText(BtGlobalExceptionHandler);
            EXPECT_EQ("4,5,6", thresholdsOf(presets.system));
        } else {
            EXPECT_EQ(c.error, topText(BtGlobalExceptionHandler));
            EXPECT_TRUE(presets.system.calls.empty()) << "a camera was given a threshold";
        }
        BtGlobalExceptionHandler.clear();
    }
}
