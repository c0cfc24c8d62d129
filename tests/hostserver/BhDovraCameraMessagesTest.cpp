// Tests of the camera messages of the streams: a client's carried out, the host's addressed.
#include "hostclient/server/BhDovraCameraMessages.h"

#include <gtest/gtest.h>

#include "tests/support/Arrays.h"
#include "tests/support/HostServerFixture.h"

using namespace BhDovraProtocol;
using hostservertest::TestApplication;

namespace {

/// Keeps what it is asked to send; refuses once told to.
class Collected : public MessageSenderInterface {
public:
    // The text is kept before the refusal is returned, so a refused message still shows up in
    // texts.
    bool send(const BtStr& text) override {
        texts.push_back(text.cStr());
        return !refuse;
    }
    std::vector<std::string> texts;
    bool refuse = false;
};

}  // namespace

TEST(BhDovraCameraMessagesTest, MaskAndSettingRequestsReachTheServerCameraOfThePosition) {
    TestApplication application({"a", "b", "c"});
    // A message names a position in this list: position 0 is server camera 2 and position 1 is
    // server camera 0.
    const BtDArray<int> cameras = IntList({2, 0});
    // The messages also show what is tolerated: an unused member such as z, members in another
    // order, blanks around the message, and a position written as 1.0. The device setting is
    // logged without a camera index, since it doesn't belong to one camera.
    struct Case {
        const char* label;
        const char* message;
        const char* change;
    } cases[] = {
        {"add", "[\"camera\",0,[\"add_rectangular_mask\",{\"x1\":1,\"y1\":2,\"x2\":3,\"y2\":4,\"z\":9}]]",
         "add-mask 2 1,2,3,4"},
        {"delete", " [\"camera\",1.0,[\"delete_rectangular_mask\",{\"y2\":4,\"x2\":3,\"y1\":2,\"x1\":1}]] ",
         "delete-mask 0 1,2,3,4"},
        {"setting", "[\"camera\",1,[\"change_setting\",\"gain\",0.5]]", "setting 0 gain 0.5"},
        {"device setting",
         "[\"camera\",0,[\"change_setting\",{\"device_type\":\"sync\",\"setting_name\":\"delay\"},12]]",
         "device sync delay 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Emptying the log makes each case prove that its message led to exactly one change.
        application.log.clear();
        EXPECT_TRUE(handleCameraMessageFromClient(c.message, application, cameras));
        EXPECT_EQ(std::vector<std::string>{c.change}, application.log);
    }
}

TEST(BhDovraCameraMessagesTest, AnythingElseIsNotACameraMessage) {
    TestApplication application({"a", "b"});
    // Two cameras are held, so position 2 is the first one outside the list.
    const BtDArray<int> cameras = IntList({1, 0});
    // Each message misses in one respect: a position that is out of range, not whole or not a
    // number; a change that is missing or incomplete; a value given as text; a mask whose x1 = 3
    // lies right of x2 = 1; or extra text after the end. "setting_changed" is refused too, as it
    // travels from the host to the client.
    const char* messages[] = {
        "[\"camera\",2,[\"change_setting\",\"gain\",1]]",
        "[\"camera\",-1,[\"change_setting\",\"gain\",1]]",
        "[\"camera\",0.5,[\"change_setting\",\"gain\",1]]",
        "[\"camera\",\"0\",[\"change_setting\",\"gain\",1]]",
        "[\"camera\",0]",
        "[\"camera\",0,[]]",
        "[\"camera\",0,[\"change_setting\",\"gain\"]]",
        "[\"camera\",0,[\"change_setting\",\"gain\",\"1\"]]",
        "[\"camera\",0,[\"change_setting\",{\"setting_name\":\"x\"},1]]",
        "[\"camera\",0,[\"add_rectangular_mask\",{\"x1\":3,\"y1\":2,\"x2\":1,\"y2\":4}]]",
        "[\"camera\",0,[\"add_rectangular_mask\",[1,2,3,4]]]",
        "[\"camera\",0,[\"setting_changed\",\"gain\",1]]",
        "[\"cameras\",0,[\"change_setting\",\"gain\",1]]",
        "[\"camera\",0,[\"change_setting\",\"gain\",1]]x",
        "\"enable_frame_rate_monitor\"",
        "",
    };
    for (const char* message : messages) {
        SCOPED_TRACE(message);
        EXPECT_FALSE(handleCameraMessageFromClient(message, application, cameras));
    }
    // A refused message must not be carried out in part, so the application has seen nothing.
    EXPECT_TRUE(application.log.empty());
}

TEST(BhDovraCameraMessagesTest, AHostsCameraMessageGoesToEveryPositionThatHoldsTheCamera) {
    Collected sender;
    const BtDArray<int> cameras = IntList({3, 1, 3});
    // Camera 3 sits at positions 0 and 2, so the client gets the message twice, each time under
    // the position it knows.
    EXPECT_TRUE(sendCameraMessageToClient(3, &cameras, "[\"setting_changed\",\"gain\",2]", sender));
    // The client doesn't hold camera 2, so nothing is sent. That still counts as success.
    EXPECT_TRUE(sendCameraMessageToClient(2, &cameras, "[\"x\"]", sender));
    // Without a camera list the camera's own index serves as the position, so 4 is sent as it is.
    EXPECT_TRUE(sendCameraMessageToClient(4, nullptr, "[\"y\"]", sender));
    // A null message sends nothing and succeeds, even though camera 3 is in the list.
    EXPECT_TRUE(sendCameraMessageToClient(3, &cameras, BtStr(), sender));
    EXPECT_EQ((std::vector<std::string>{"[\"camera\",0,[\"setting_changed\",\"gain\",2]]",
                                        "[\"camera\",2,[\"setting_changed\",\"gain\",2]]", "[\"camera\",4,[\"y\"]]"}),
              sender.texts);
    // Camera 1 is held at position 1, so a send is attempted, and the sender's refusal must come
    // back as the result.
    sender.refuse = true;
    EXPECT_FALSE(sendCameraMessageToClient(1, &cameras, "[\"z\"]", sender));
}
