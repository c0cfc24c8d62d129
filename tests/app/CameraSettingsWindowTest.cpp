// Tests of the camera settings window's rows, scale, title and changes, over a window whose widgets are recorded.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RecordingMainWindowView.h"

using controllertest::RecordingSettingsWindow;
using controllertest::cameraRecord;
using controllertest::numberSetting;

namespace {

// Checks how the settings window turns a camera's record into a title and rows, and how it passes
// scale movements on to its client. Apart from the valueText cases, the tests fill a recording
// window with setCamera, act on it, and compare the recorded rows, title and scale. The two
// directions are separate: a moved scale goes to the client and leaves the row alone until
// settingChanged reports a value. A row must be selected before the scale is moved, as otherwise
// nothing is sent.
class RecordingClient final : public CameraSettingsWindow::Client {
public:
    // A null camera is recorded as "all". std::to_string writes six decimals, so 4.5 for gain on
    // camera 2 reads "2 gain 4.500000".
    void applySetting(const BtNullable<int>& camera, const BtStr& settingName, float value) override {
        applied.push_back((camera.isNull ? std::string("all") : std::to_string(camera.value)) + " " +
                          settingName.cStr() + " " + std::to_string(value));
    }
    std::vector<std::string> applied;
};

// The index counts from 0, while setCamera and applySetting count from 1: a change for index 2
// belongs to camera 3.
CameraSettingChange change(int index, const char* name, double value) {
    CameraSettingChange result;
    result.camera = index;
    result.name = name;
    result.value = value;
    return result;
}

}  // namespace

TEST(CameraSettingsWindowTest, ValuesAreWrittenInSinglePrecisionWithTheirDecimals) {
    // The precision is held to 0..9, so -1 acts as 0, and 10 and 100000 act as 9. At nine decimals
    // the single precision shows: the float nearest to 0.1 prints as 0.100000001.
    struct Case {
        double value;
        int precision;
        const char* expected;
    } cases[] = {
        {1.5, 2, "1.50"}, {3.25, 0, "3"}, {0.1, 3, "0.100"}, {-2.75, 1, "-2.8"}, {1e10, 0, "10000000000"},
        {0.1, 9, "0.100000001"}, {4, -1, "4"}, {1.5, 10, "1.500000000"}, {1.5, 100000, "1.500000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, std::string(CameraSettingsWindow::valueText(c.value, c.precision).cStr()));
    }
}

TEST(CameraSettingsWindowTest, ACameraFillsTheTableAndOnlyItsOwnReportsChangeARow) {
    RecordingSettingsWindow window;
    RecordingClient client;
    window.setClient(&client);
    window.clear();
    EXPECT_EQ("Camera Settings", window.title);
    EXPECT_FALSE(window.scaleSensitive);
    EXPECT_EQ(0, window.removals) << "an empty table was emptied";

    window.setCamera(3, cameraRecord("side", {numberSetting("gain", 1.5, 2), numberSetting("gain", 9, 0), numberSetting("exposure", 4000, 0)}));
    EXPECT_EQ("Camera 3 (side) Settings", window.title);
    EXPECT_EQ((std::vector<std::string>{"gain=1.50", "gain=9", "exposure=4000"}), window.rows);

    // The cases run on one window, so gain=2.40 from the third is still there in the fourth. Names
    // are compared with their case, and a new value is written with the row's own precision: 2.4
    // at two decimals gives 2.40.
    struct Case {
        const char* label;
        CameraSettingChange change;
        std::vector<std::string> rows;
    } cases[] = {
        {"another camera", change(3, "gain", 2), {"gain=1.50", "gain=9", "exposure=4000"}},
        {"an unknown name", change(2, "Gain", 2), {"gain=1.50", "gain=9", "exposure=4000"}},
        {"two settings of one name: the first", change(2, "gain", 2.4), {"gain=2.40", "gain=9", "exposure=4000"}},
        {"the last row", change(2, "exposure", 100), {"gain=2.40", "gain=9", "exposure=100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        window.settingChanged(c.change);
        EXPECT_EQ(c.rows, window.rows);
    }
    // Reported values must not go back to the client as if the operator had set them.
    EXPECT_TRUE(client.applied.empty());

    window.clear();
    EXPECT_EQ("Camera Settings", window.title);
    EXPECT_TRUE(window.rows.empty());
    // Uses the index and a setting name of the camera shown before, so it would find its row if
    // clear had kept the camera.
    window.settingChanged(change(2, "gain", 5));
    EXPECT_TRUE(window.rows.empty()) << "a report reached a window that shows no camera";
}

TEST(CameraSettingsWindowTest, TheScaleFollowsTheSelectedRowAndSendsItsValueToTheCameraOrToAll) {
    RecordingSettingsWindow window;
    RecordingClient client;
    window.setClient(&client);
    window.setCamera(2, cameraRecord("top", {numberSetting("gain", 2, 1, 0, 10), numberSetting("offset", -1, 0), numberSetting("huge", 0, 2, -1e300, 1e300)}));

    // Without a selected row the scale is off and nothing is sent.
    window.chooseApplyTo(CameraSettingsWindow::kApplyToAllCameras);
    window.moveScale(3);
    EXPECT_TRUE(client.applied.empty());
    EXPECT_FALSE(window.scaleSensitive);
    window.chooseApplyTo(CameraSettingsWindow::kApplyToCurrentCamera);

    // Selecting a row loads the scale with that setting's decimals, bounds and value, and sends
    // nothing.
    window.selectRow(0);
    EXPECT_EQ("on, 1 decimals, 0 to 10, at 2", window.scale());
    window.moveScale(4);
    window.moveScale(4.5f);
    window.chooseApplyTo(CameraSettingsWindow::kApplyToAllCameras);
    window.moveScale(6);
    window.chooseApplyTo(CameraSettingsWindow::kApplyToCurrentCamera);
    // Five actions give four entries: switching to all cameras sends the scale's current 4.5 at
    // once, while switching back to the current camera sends nothing.
    EXPECT_EQ((std::vector<std::string>{"2 gain 4.000000", "2 gain 4.500000", "all gain 4.500000", "all gain 6.000000"}),
              client.applied);
    EXPECT_EQ("gain=2.0", window.rows[0]) << "the row changed before a host reported";

    // Bounds beyond single precision are open ends.
    window.selectRow(2);
    // The bound of 1e300 does not fit a float, whose largest value is about 3.4e38, so the scale
    // gets the float limit instead.
    EXPECT_EQ(-FLT_MAX, window.minimum);
    EXPECT_EQ(FLT_MAX, window.maximum);
    window.selectRow(1);
    EXPECT_EQ(-FLT_MAX, window.minimum) << "a setting without bounds";
    EXPECT_EQ(-1.0f, window.value);

    // Showing a camera again rebuilds the table and clears the selection.
    window.setCamera(1, cameraRecord("front", {numberSetting("gain", 1, 0)}));
    EXPECT_FALSE(window.scaleSensitive);
    // The first setCamera found an empty table and had nothing to remove, so the single removal
    // belongs to the second.
    EXPECT_EQ(1, window.removals);
}

TEST(CameraSettingsWindowTest, APrecisionBeyondItsLimitIsShownAndScaledWithItsLimit) {
    RecordingSettingsWindow window;
    // The limits of 9 and 0 must hold for the row text and for the scale alike, or the two would
    // show different decimals for one setting.
    window.setCamera(1, cameraRecord("side", {numberSetting("gain", 0.5, 100000, 0, 1), numberSetting("level", 3, -4, 0, 5)}));
    EXPECT_EQ((std::vector<std::string>{"gain=0.500000000", "level=3"}), window.rows);
    window.selectRow(0);
    EXPECT_EQ("on, 9 decimals, 0 to 1, at 0.5", window.scale());
    window.selectRow(1);
    EXPECT_EQ("on, 0 decimals, 0 to 5, at 3", window.scale());
}

TEST(CameraSettingsWindowTest, NamesAreShownWithTheirControlsAndStrayBytesEscapedAndSentAsTheyCame) {
    // Escaping works byte by byte: c2 85 is valid UTF-8 for one control character but is shown as
    // \xc2\x85. In the terminal sequence only the escape byte is replaced, as the rest is
    // printable.
    const struct {
        const char* label;
        std::string name;
        std::string shown;
    } cases[] = {
        {"UTF-8 letters", "caf\xc3\xa9 \xce\xb1", "caf\xc3\xa9 \xce\xb1"},
        {"a tab and a line feed", "a\tb\n", "a\\x09b\\x0a"},
        {"a Latin-1 letter", "caf\xe9", "caf\\xe9"},
        {"a terminal escape", "\x1b[31mred", "\\x1b[31mred"},
        {"a C1 control in UTF-8", "x\xc2\x85", "x\\xc2\\x85"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingSettingsWindow window;
        RecordingClient client;
        window.setClient(&client);
        // The camera and its setting share the name, so one expected text covers both the title
        // and the row.
        window.setCamera(1, cameraRecord(c.name.c_str(), {numberSetting(c.name.c_str(), 2, 0, 0, 10)}));
        EXPECT_EQ("Camera 1 (" + c.shown + ") Settings", window.title);
        EXPECT_EQ((std::vector<std::string>{c.shown + "=2"}), window.rows);
        window.selectRow(0);
        window.moveScale(3);
        // The client gets the name with its original bytes, since the escaped form would not match
        // the setting's real name.
        EXPECT_EQ((std::vector<std::string>{"1 " + c.name + " 3.000000"}), client.applied);
    }
}
