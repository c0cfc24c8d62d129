// Tests of the texts a host writes into its streams.
#include "hostclient/server/BhDovraHostMessages.h"

#include <cmath>

#include <gtest/gtest.h>

#include "hostclient/BhDovraLiveFeatMessageParser.h"
#include "tests/support/Arrays.h"

using namespace BhDovraProtocol;

namespace {

// The list converts into a nullable that holds a value even when it is empty. An empty list and a
// missing one are therefore different inputs, and the tests below expect different texts for them.
BtNullable<BtDArray<BhRectangularMask> > maskList(std::initializer_list<BhRectangularMask> masks) {
    BtDArray<BhRectangularMask> list;
    for (const BhRectangularMask& mask : masks)
        list.append(mask);
    return list;
}

}  // namespace

TEST(BhDovraHostMessagesTest, RateMessagesWriteSixSignificantDigits) {
    // The float nearest to 59.94 is about 59.9399986; rounding to six significant digits gives
    // back 59.94, and 30 comes out without a decimal point.
    EXPECT_EQ(BtStr("[\"frame_rate\",59.94]"), frameRateMessage(59.94f));
    EXPECT_EQ(BtStr("[\"timecode_rate\",30]"), timecodeRateMessage(30.0f));
    // JSON has no way to write NaN or infinity, so the whole message is null and there is nothing
    // to send.
    EXPECT_TRUE(frameRateMessage(std::nanf("")).isNull());
    EXPECT_TRUE(timecodeRateMessage(INFINITY).isNull());
}

TEST(BhDovraHostMessagesTest, MasksAndStatesFollowTheClientsCameraOrder) {
    RectangularMaskLists masks;
    masks.append(maskList({{1, 2, 3, 4}}));
    masks.append(BtNullable<BtDArray<BhRectangularMask> >());
    masks.append(maskList({}));
    // Order 2, 0, 1, 7: camera 2 has an empty list and gives [], camera 0 its one mask, camera 1
    // has no list and gives null, and camera 7 lies beyond the list and gives null too.
    EXPECT_EQ(BtStr("[\"rectangular_masks\",[[],[{\"x1\":1,\"y1\":2,\"x2\":3,\"y2\":4}],null,null]]"),
              rectangularMasksMessage(masks, IntList({2, 0, 1, 7})));
    EXPECT_EQ(BtStr("[\"rectangular_masks\",[]]"), rectangularMasksMessage(masks, IntList({})));

    // One coordinate that cannot be written voids the whole message, not just the entry of its
    // camera.
    masks.append(maskList({{0, 0, NAN, 1}}));
    EXPECT_TRUE(rectangularMasksMessage(masks, IntList({3})).isNull());

    OnlineStates states;
    states.append(true);
    states.append(false);
    states.append(BtNullable<bool>());
    // Camera 1 is offline (0) and camera 0 online (1); the unknown state of camera 2 and the
    // absent camera 5 both become null.
    EXPECT_EQ(BtStr("[\"online_states\",[0,1,null,null]]"), onlineStatesMessage(states, IntList({1, 0, 2, 5})));
}

TEST(BhDovraHostMessagesTest, SettingChangesAreTheInnerCameraMessageAndRefuseWhatCannotTravel) {
    EXPECT_EQ(BtStr("[\"setting_changed\",\"gain\",2.5]"), settingChangedMessage("gain", 2.5));
    EXPECT_EQ(BtStr("[\"setting_changed\",\"_threshold\",120]"), thresholdChangedMessage(120));
    // A quote in the name would end the JSON string early, so the name is refused rather than
    // escaped.
    EXPECT_TRUE(settingChangedMessage("ga\"in", 1).isNull());
    EXPECT_TRUE(settingChangedMessage("gain", NAN).isNull());
    EXPECT_TRUE(settingChangedMessage(BtStr(), 1).isNull());
}

namespace {

/// Keeps what the client's live-feature parser delivers.
class Received : public LiveFeatClientEventHandler {
public:
    void rectangularMasks(const RectangularMaskLists& value) override { masks = value; }
    void onlineStates(const OnlineStates& value) override { states = value; }
    void globCounts(const GlobCounts&) override {}
    void settingChanged(int, const BtStr&, double) override {}
    void thresholdChanged(int, int) override {}
    void unrecognisedMessage(const BtStr&) override { ++unrecognised; }

    RectangularMaskLists masks;
    OnlineStates states;
    int unrecognised = 0;
};

}  // namespace

TEST(BhDovraHostMessagesTest, TheClientsParserReadsTheMessagesBack) {
    RectangularMaskLists masks;
    masks.append(maskList({{1.5f, 2, 30, 40.25f}, {0, 0, 1, 1}}));
    masks.append(BtNullable<BtDArray<BhRectangularMask> >());
    OnlineStates states;
    states.append(false);
    states.append(true);

    Received received;
    // The coordinates are exact in binary and fit in six digits, so they survive the trip through
    // text and can be compared for equality.
    parseLiveFeatMessageFromServer(rectangularMasksMessage(masks, IntList({0, 1})), received);
    // Order 1, 0 puts the true of camera 1 first, which shows that the parser keeps the order
    // sent.
    parseLiveFeatMessageFromServer(onlineStatesMessage(states, IntList({1, 0})), received);
    EXPECT_EQ(0, received.unrecognised);
    ASSERT_EQ(2, received.masks.size);
    ASSERT_FALSE(received.masks[0].isNull);
    ASSERT_EQ(2, received.masks[0].value.size);
    EXPECT_EQ(40.25f, received.masks[0].value[0].y2);
    EXPECT_TRUE(received.masks[1].isNull);
    ASSERT_EQ(2, received.states.size);
    EXPECT_TRUE(received.states[0].value);
    EXPECT_FALSE(received.states[1].value);
}
