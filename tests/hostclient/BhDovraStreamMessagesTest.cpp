// Tests of the in-stream message texts the client builds.
#include "hostclient/BhDovraStreamMessages.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <string>

using namespace BhDovraProtocol;

namespace {

// Sets the four edges in the order in which they stand in the message text.
BhRectangularMask mask(float x1, float y1, float x2, float y2) {
    BhRectangularMask m;
    m.x1 = x1;
    m.y1 = y1;
    m.x2 = x2;
    m.y2 = y2;
    return m;
}

}  // namespace

// Mask edges are written with six significant digits, so 1234567 goes out as 1.23457e+06, while a
// setting value keeps the digits it needs. A number that belongs to no monitor gives an empty
// text. A camera message wraps a finished message text as its third element, without quoting it
// again.
TEST(BhDovraStreamMessagesTest, MessageTextsAreExact) {
    BtExceptionHandler status;
    struct Case {
        const char* label;
        BtStr text;
        const char* expected;
    } cases[] = {
        {"frame rate monitor", monitorMessage(kFrameRateMonitor), "\"enable_frame_rate_monitor\""},
        {"timecode rate monitor", monitorMessage(kTimecodeRateMonitor), "\"enable_timecode_rate_monitor\""},
        {"masks monitor", monitorMessage(kRectangularMasksMonitor), "\"enable_rectangular_masks_monitor\""},
        {"states monitor", monitorMessage(kOnlineStatesMonitor), "\"enable_camera_online_states_monitor\""},
        {"counts monitor", monitorMessage(kGlobCountsMonitor), "\"enable_camera_glob_counts_monitor\""},
        {"no such monitor", monitorMessage(5), ""},
        {"mask object", rectangularMaskObject(mask(1.5f, 2, 1234567, -0.25f)),
         "{\"x1\":1.5,\"y1\":2,\"x2\":1.23457e+06,\"y2\":-0.25}"},
        {"add mask", addRectangularMaskMessage(mask(0, 0, 10, 20)),
         "[\"add_rectangular_mask\",{\"x1\":0,\"y1\":0,\"x2\":10,\"y2\":20}]"},
        {"delete mask", deleteRectangularMaskMessage(mask(1, 2, 3, 4)),
         "[\"delete_rectangular_mask\",{\"x1\":1,\"y1\":2,\"x2\":3,\"y2\":4}]"},
        {"change setting", changeSettingMessage("gain", 0.1f, status), "[\"change_setting\",\"gain\",0.1]"},
        {"camera message", cameraMessage(2, changeSettingMessage("_threshold", 120, status)),
         "[\"camera\",2,[\"change_setting\",\"_threshold\",120]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BtStr(c.expected), c.text);
    }
    // One status serves the whole table, so this shows that none of the settings built above
    // reported anything.
    EXPECT_FALSE(status.hasMessages());
}

// Six digits are not enough for every float: 1234567 would become 1.23457e+06 and read back as
// 1234570, so a seventh is added, and 16777218 needs eight. More digits than needed would be wrong
// as well: 0.1f must go out as 0.1 and not as 0.100000001.
TEST(BhDovraStreamMessagesTest, ASettingValueIsSentWithTheFewestDigitsThatGiveItsFloatBack) {
    BtExceptionHandler status;
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},
        {1234567, "1234567"},
        {16777218, "16777218"},
        {0.536870911f, "0.5368709"},
        {-2.5e-7f, "-2.5e-07"},
        {3.14159274f, "3.1415927"},
        {FLT_MAX, "3.4028235e+38"},
        {1e9f, "1e+09"},
        {0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BtStr(c.text), settingValueText(c.value));
        // Exact equality is meant here: the text has to give back the very same float, not one
        // close to it.
        EXPECT_EQ(c.value, std::strtof(settingValueText(c.value).cStr(), nullptr));
        EXPECT_EQ("[\"change_setting\",\"gain\"," + std::string(c.text) + "]",
                  changeSettingMessage("gain", c.value, status).cStr());
    }
    EXPECT_FALSE(status.hasMessages());
}

// The name stands between double quotes in the message, and the dialect has no escapes, so a quote
// inside it would end the name early. The builder reports this and returns null instead of a text.
TEST(BhDovraStreamMessagesTest, AQuotedSettingNameIsRefused) {
    BtExceptionHandler status;
    const BtStr message = changeSettingMessage("ga\"in", 1, status);
    EXPECT_TRUE(message.isNull());
    ASSERT_TRUE(status.top() != nullptr);
    EXPECT_EQ(BtStr("The setting name 'ga\"in' holds a double quote, which the camera-server protocol cannot send."),
              status.top()->text());
    // A null message stays null when wrapped for a camera, so a caller may nest the two calls and
    // test only the final result.
    EXPECT_TRUE(cameraMessage(0, message).isNull());
}

// The quotes belong to the text, so the bare word is no request, and a request for one monitor
// does not pass for another.
TEST(BhDovraStreamMessagesTest, MonitorRequestsAreRecognisedByTheirWholeText) {
    EXPECT_TRUE(isMonitorMessage("\"enable_camera_glob_counts_monitor\"", kGlobCountsMonitor));
    EXPECT_FALSE(isMonitorMessage("\"enable_camera_glob_counts_monitor\"", kOnlineStatesMonitor));
    EXPECT_FALSE(isMonitorMessage("enable_frame_rate_monitor", kFrameRateMonitor));
    // An unknown monitor number has an empty message text, so a plain comparison would match here;
    // it must still be false.
    EXPECT_FALSE(isMonitorMessage("", 9));
}
