// Tests of writing camera records as camera-settings text, and of reading that text back.
#include "hostclient/BhDovraCameraSettingsWriter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "hostclient/BhDovraCameraSettingsReader.h"

using namespace BhDovraProtocol;

namespace {

// Reading back text made by the writer must raise neither errors nor warnings. Either one is
// recorded as a test failure, and the test runs on, since ADD_FAILURE is not fatal.
class Failing final : public ErrorHandler {
public:
    void error(const std::string& message) override { ADD_FAILURE() << message; }
    void warning(const std::string& message) override { ADD_FAILURE() << message; }
};

// Minimum, maximum and precision keep their defaults, which the writer leaves out. A test that
// wants them written sets them itself.
NumberSetting setting(const char* name, double value) {
    NumberSetting s;
    s.name = name;
    s.value = value;
    return s;
}

}  // namespace

// The image regions, the disabled flag and the bounds were never set, so none of them appears. The
// value is always needed and is written as 2, without a decimal point.
TEST(BhDovraCameraSettingsWriterTest, DefaultsAreLeftOut) {
    BhCameraSettings camera;
    camera.name = "c1";
    camera.numberSettings.push_back(setting("gain", 2.0));
    std::ostringstream out;
    PrintCameraVisitor(out).visit(camera);
    EXPECT_EQ("{\"name\":\"c1\",\"number_settings\":[{\"name\":\"gain\",\"value\":2}]}", out.str());
}

TEST(BhDovraCameraSettingsWriterTest, EveryMemberIsWrittenInItsOrder) {
    BhCameraSettings camera;
    camera.name = "c1";
    camera.imageRegion = BtGlobImageRegion(0.5f, 512, -1, 440);
    // One edge that differs from the default is enough for the region to be written with all four
    // edges, zeros included.
    camera.acquireImageRegion = BtGlobImageRegion(0, 0, 0, 1.5e7f);
    camera.disabled = true;
    NumberSetting bounded = setting("black", 1.234567);
    bounded.minimum = -3.5;
    bounded.maximum = 100;
    bounded.precision = 2;
    camera.numberSettings.push_back(bounded);
    camera.numberSettings.push_back(setting("g", 0.00001));
    std::ostringstream out;
    PrintCameraVisitor(out).visit(camera);
    EXPECT_EQ("{\"name\":\"c1\",\"image_region\":{\"left_edge_x\":0.5,\"right_edge_x\":512,\"top_edge_y\":-1,"
              "\"bottom_edge_y\":440},\"acquire_image_region\":{\"left_edge_x\":0,\"right_edge_x\":0,"
              "\"top_edge_y\":0,\"bottom_edge_y\":1.5e+07},\"disabled\":1,\"number_settings\":[{\"name\":\"black\","
              "\"value\":1.23457,\"minimum\":-3.5,\"maximum\":100,\"precision\":2},{\"name\":\"g\",\"value\":1e-05}]}",
              out.str());
}

TEST(BhDovraCameraSettingsWriterTest, AnArrayReadsBackAsTheSameCameras) {
    BtVec<BhCameraSettings> cameras(3);
    cameras[0].name = "a";
    cameras[0].numberSettings.push_back(setting("gain", 4));
    cameras[1].disabled = true;
    cameras[2].name = "c";
    cameras[2].imageRegion = BtGlobImageRegion(1, 2, 3, 4);
    std::ostringstream out;
    // The caller writes the brackets and the visitor puts the commas between cameras. One visitor
    // has to serve the whole array, because it must know whether a camera came before.
    out << '[';
    PrintCameraToArrayVisitor visitor(out);
    for (const BhCameraSettings& camera : cameras)
        visitor.visit(camera);
    out << ']';

    // The cursor points into this string, so the string is kept in a variable that outlives the
    // read.
    const std::string text = out.str();
    BtVec<BhCameraSettings> read;
    BasicCameraArrayBuilder<BtVec<BhCameraSettings> > builder(read);
    Failing failing;
    const char* cursor = text.c_str();
    ASSERT_TRUE(readCameraArray(cursor, builder, failing));
    ASSERT_EQ(3u, read.size());
    EXPECT_EQ(BtStr("a"), read[0].name);
    ASSERT_EQ(1u, read[0].numberSettings.size());
    EXPECT_EQ(4, read[0].numberSettings[0].value);
    // The minimum was left out of the text, and the reader gives back its default of -DBL_MAX.
    EXPECT_EQ(-DBL_MAX, read[0].numberSettings[0].minimum);
    // The second camera had no name set, and it reads back with an empty one.
    EXPECT_EQ(BtStr(""), read[1].name);
    EXPECT_TRUE(read[1].disabled);
    EXPECT_EQ(BtGlobImageRegion(1, 2, 3, 4), read[2].imageRegion);
}

// Names are compared with case, so "gain" and "Gain" are two settings.
TEST(BhDovraCameraSettingsWriterTest, SettingsCompareByName) {
    const NumberSetting gain = setting("gain", 1);
    EXPECT_TRUE(gain.hasName("gain"));
    EXPECT_FALSE(gain.hasName("Gain"));
}
