// Tests of turning live-feature-stream messages into handler calls as they are read.
#include "hostclient/BhDovraLiveFeatMessageParser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace BhDovraProtocol;

namespace {

// Writes callbacks out as text with their contents, so that the order, the values and the null
// entries of a message can be compared in one vector.
class Recorder final : public LiveFeatClientEventHandler {
public:
    void rectangularMasks(const RectangularMaskLists& masks) override {
        std::string text = "rectangularMasks";
        for (int i = 0; i < masks.size; ++i)
            text += masks[i].isNull ? " null" : " " + std::to_string(masks[i].value.size);
        calls.push_back(text);
    }
    void onlineStates(const OnlineStates& states) override {
        std::string text = "onlineStates";
        for (int i = 0; i < states.size; ++i)
            text += states[i].isNull ? " null" : states[i].value ? " 1" : " 0";
        calls.push_back(text);
    }
    void globCounts(const GlobCounts& counts) override {
        std::string text = "globCounts";
        for (int i = 0; i < counts.size; ++i)
            text += " " + std::to_string(counts[i]);
        calls.push_back(text);
    }
    void settingChanged(int camera, const BtStr& name, double value) override {
        std::ostringstream out;
        // Stream output drops trailing zeros, so the expected texts read 0.5 and 3.
        out << "settingChanged " << camera << " " << name << " " << value;
        calls.push_back(out.str());
    }
    void thresholdChanged(int camera, int value) override {
        calls.push_back("thresholdChanged " + std::to_string(camera) + " " + std::to_string(value));
    }
    void unrecognisedMessage(const BtStr& text) override { calls.push_back(std::string("unrecognised ") + text.cStr()); }

    std::vector<std::string> calls;
};

// Uses a new recorder for each message, so the result holds the calls of that text alone.
std::vector<std::string> parse(const char* text) {
    Recorder recorder;
    parseLiveFeatMessageFromServer(text, recorder);
    return recorder.calls;
}

std::string unrecognised(const char* text) { return std::string("unrecognised ") + text; }

}  // namespace

// Odd entries are tolerated inside a list: 2.5 and "x" count as 0 in glob_counts, and "x" becomes
// null in online_states. A threshold of 99.9 is cut to 99. Surplus items, such as a second
// setting, are read but not delivered.
TEST(BhDovraLiveFeatMessageParserTest, DataIsHandedOnAsItIsRead) {
    struct Case {
        const char* text;
        std::vector<std::string> calls;
    } cases[] = {
        {"[\"glob_counts\",[3,2.5,\"x\",-4]]", {"globCounts 3 0 0 -4"}},
        {"[\"glob_counts\",[1,2],5]", {"globCounts 1 2"}},
        {"[\"rectangular_masks\",[null,[],[{\"x1\":0,\"y1\":0,\"x2\":1,\"y2\":1}]]]", {"rectangularMasks null 0 1"}},
        {"[\"online_states\",[1,0,null,\"x\"]]", {"onlineStates 1 0 null null"}},
        {"[\"camera\",1,[\"setting_changed\",\"_threshold\",99.9]]", {"thresholdChanged 1 99"}},
        {"[\"camera\",4,[\"setting_changed\",\"gain\",0.5],[\"setting_changed\",\"gain\",7]]",
         {"settingChanged 4 gain 0.5"}},
        {"[ \"glob_counts\" , [ 1 ] ]", {"globCounts 1"}},
        {"[\"glob_counts\"]", {}},
        {"[]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.calls, parse(c.text));
    }
}

// The handler is called as soon as the data has been read, before the end of the message is
// checked. A later syntax error cannot take that call back, so the same message is then also
// reported as unrecognised, with its full text.
TEST(BhDovraLiveFeatMessageParserTest, DataAlreadyDeliveredStaysWhenTheRestFails) {
    const char* separator = "[\"glob_counts\",[1,2] 5]";
    EXPECT_EQ((std::vector<std::string>{"globCounts 1 2", unrecognised(separator)}), parse(separator));
    const char* trailing = "[\"glob_counts\",[7],]";
    EXPECT_EQ((std::vector<std::string>{"globCounts 7", unrecognised(trailing)}), parse(trailing));
    const char* fourth = "[\"camera\",2,[\"setting_changed\",\"gain\",3],]";
    EXPECT_EQ((std::vector<std::string>{"settingChanged 2 gain 3", unrecognised(fourth)}), parse(fourth));
    const char* unclosed = "[\"online_states\",[1]";
    EXPECT_EQ((std::vector<std::string>{"onlineStates 1", unrecognised(unclosed)}), parse(unclosed));
}

// Here the failure comes before the data is complete, so no data call precedes the report. Among
// the reasons are a camera of 1.5 or -1, numbers outside the int range such as 3e9 and 1e10, and a
// mask whose x1 of 2 lies beyond its x2 of 1.
TEST(BhDovraLiveFeatMessageParserTest, MessagesThatDoNotReadCompletelyAreUnrecognised) {
    const char* texts[] = {
        "[\"camera\",1.5,[\"setting_changed\",\"gain\",1]]",
        "[\"camera\",-1,[\"setting_changed\",\"gain\",1]]",
        "[\"camera\",1,\"setting_changed\"]",
        "[\"camera\",1,[\"add_rectangular_mask\",{}]]",
        "[\"camera\",1,[\"setting_changed\",\"_threshold\",3e9]]",
        "[\"glob_counts\",5]",
        "[\"glob_counts\",[1e10]]",
        "[\"glob_counts\",[-inf]]",
        "[\"rectangular_masks\",[[{\"x1\":2,\"y1\":0,\"x2\":1,\"y2\":1}]]]",
        "[\"online_states\",[-nan]]",
        "[5]",
        "{\"glob_counts\":[1]}",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Comparing the whole vector also rules out a partial delivery before the report.
        EXPECT_EQ(std::vector<std::string>{unrecognised(text)}, parse(text));
    }
}

// An unknown kind is reported twice: its tag goes to stderr and the full text to the handler.
TEST(BhDovraLiveFeatMessageParserTest, UnknownKindsAreReportedAsDataTags) {
    testing::internal::CaptureStderr();
    // Parsing has to happen between the start and the end of the capture; the calls are stored and
    // compared afterwards.
    const std::vector<std::string> calls = parse("[\"frame_rate\",60]");
    EXPECT_EQ("Received unknown data tag: frame_rate\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ(std::vector<std::string>{unrecognised("[\"frame_rate\",60]")}, calls);
}
