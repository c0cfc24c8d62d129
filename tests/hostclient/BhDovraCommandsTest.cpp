// Tests of the command texts and of refusing texts the dialect cannot carry.
#include "hostclient/BhDovraCommands.h"

#include <gtest/gtest.h>

#include "tests/support/ProtocolPeer.h"
#include "tests/support/ScriptedSocket.h"

using namespace BhDovraProtocol;
using protocoltest::framed;

namespace {

BtDArray<BtStr> names(std::initializer_list<const char*> texts) {
    BtDArray<BtStr> list;
    for (const char* text : texts)
        list.append(BtStr(text));
    return list;
}

}  // namespace

// Modes 0, 1 and 2 select the realtime, acquire and config queries, and any other number tried
// here, 3 or -1, gives the plain one. The enable and check commands are bare JSON strings, while
// the others are arrays with the command name first.
TEST(BhDovraCommandsTest, CommandTextsAreExact) {
    struct Case {
        const char* label;
        BtStr text;
        const char* expected;
    } cases[] = {
        {"enable realtime", enableRealtimeMessagesCommand(), "\"enable_realtime_messages\""},
        {"enable live feature", enableLiveFeatMessagesCommand(), "\"enable_livefeat_messages\""},
        {"check realtime", checkWantedCamerasCommand(0), "\"check_realtime_want_cameras\""},
        {"check acquire", checkWantedCamerasCommand(1), "\"check_acquire_want_cameras\""},
        {"check config", checkWantedCamerasCommand(2), "\"check_config_want_cameras\""},
        {"check plain", checkWantedCamerasCommand(3), "\"check_want_cameras\""},
        {"check out of range", checkWantedCamerasCommand(-1), "\"check_want_cameras\""},
        {"thresholds", getThresholdsCommand(), "[\"get_thresholds\"]"},
        {"settings", getCameraSettingsCommand(), "[\"get_camera_settings\"]"},
        {"find", findAvailableCamerasCommand(), "[\"find_available_cameras\"]"},
        {"error reply", errorReply("unsupported"), "[\"error\",\"unsupported\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BtStr(c.expected), c.text);
    }
}

// An empty list still gives a complete command with an empty inner array, and an empty name is
// sent as "". Neither is treated as an error.
TEST(BhDovraCommandsTest, WantCamerasListsTheNamesWithoutBlanks) {
    BtExceptionHandler status;
    EXPECT_EQ(BtStr("[\"want_cameras\",[\"left\",\"right\"]]"), wantCamerasCommand(names({"left", "right"}), status));
    EXPECT_EQ(BtStr("[\"want_cameras\",[]]"), wantCamerasCommand(BtDArray<BtStr>(), status));
    EXPECT_EQ(BtStr("[\"want_cameras\",[\"\"]]"), wantCamerasCommand(names({""}), status));
    EXPECT_FALSE(status.hasMessages());
}

// One bad name refuses the whole command, even when the names before it are good. The result is a
// null string, so a caller must check for null before sending, and the reason is left in status as
// an error.
TEST(BhDovraCommandsTest, ANameWithADoubleQuoteIsRefused) {
    BtExceptionHandler status;
    EXPECT_TRUE(wantCamerasCommand(names({"a", "b\"c"}), status).isNull());
    ASSERT_TRUE(status.top() != nullptr);
    EXPECT_TRUE(status.top()->isError());
    EXPECT_EQ(BtStr("The camera name 'b\"c' holds a double quote, which the camera-server protocol cannot send."),
              status.top()->text());
}

TEST(BhDovraCommandsTest, TheUnusedSendersWriteTheirCommands) {
    protocoltest::ScriptedSocket socket;
    EXPECT_TRUE(sendEnableRealtimeMessages(socket));
    EXPECT_TRUE(sendEnableLiveFeatMessages(socket));
    EXPECT_TRUE(sendCheckWantedCameras(socket, 1));
    // The commands follow each other directly. Each has its own 'C' and length, so a reader needs
    // no separator to find where the next one starts.
    EXPECT_EQ("C" + framed("\"enable_realtime_messages\"") + "C" + framed("\"enable_livefeat_messages\"") + "C" +
                  framed("\"check_acquire_want_cameras\""),
              socket.written);
}
