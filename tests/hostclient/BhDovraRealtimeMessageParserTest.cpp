// Tests of turning realtime-stream messages into handler calls.
#include "hostclient/BhDovraRealtimeMessageParser.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace BhDovraProtocol;

namespace {

// Keeps an absent list and an empty one apart in the text: a null list followed by an empty one
// gives "null|[]". Lists are joined by "|", the masks within a list by a blank.
std::string masksText(const RectangularMaskLists& masks) {
    std::ostringstream out;
    for (int i = 0; i < masks.size; ++i) {
        out << (i ? "|" : "");
        if (masks[i].isNull) {
            out << "null";
            continue;
        }
        out << "[";
        for (int k = 0; k < masks[i].value.size; ++k) {
            const BhRectangularMask& m = masks[i].value[k];
            out << (k ? " " : "") << m.x1 << "," << m.y1 << "," << m.x2 << "," << m.y2;
        }
        out << "]";
    }
    return out.str();
}

// The null test comes before the value, so an unknown state prints as "null" and cannot pass for a
// 0.
std::string statesText(const OnlineStates& states) {
    std::string text;
    for (int i = 0; i < states.size; ++i)
        text += std::string(i ? "," : "") + (states[i].isNull ? "null" : states[i].value ? "1" : "0");
    return text;
}

// Writes every call as one line of text.
class Recorder final : public RealtimeClientEventHandler {
public:
    void frameRate(float rate) override { add("frameRate " + number(rate)); }
    void timecodeRate(float rate) override { add("timecodeRate " + number(rate)); }
    void rectangularMasks(const RectangularMaskLists& masks) override { add("rectangularMasks " + masksText(masks)); }
    void onlineStates(const OnlineStates& states) override { add("onlineStates " + statesText(states)); }
    // This and thresholdChanged start with different words, so the expected text also shows which
    // of the two handlers the parser picked for a setting.
    void settingChanged(int camera, const BtStr& name, double value) override {
        add("settingChanged " + std::to_string(camera) + " " + name.cStr() + " " + number(value));
    }
    void thresholdChanged(int camera, int value) override {
        add("thresholdChanged " + std::to_string(camera) + " " + std::to_string(value));
    }
    void unrecognisedMessage(const BtStr& text) override { add(std::string("unrecognised ") + text.cStr()); }

    std::vector<std::string> calls;

private:
    static std::string number(double value) {
        // The stream's default six significant digits hide float rounding: 59.94 held as a float
        // is about 59.9399986 and still prints as 59.94. A whole value prints without a point.
        std::ostringstream out;
        out << value;
        return out.str();
    }
    void add(const std::string& call) { calls.push_back(call); }
};

}  // namespace

// The cases also fix what the parser tolerates: extra array elements and extra mask members are
// ignored, mask members come in any order, and 3.0 is a valid camera number. Only the exact name
// "_threshold" goes to thresholdChanged, with 120.7 cut to 120; "max_threshold" stays an ordinary
// setting. In a state list a non-number becomes null and -2 counts as on.
TEST(BhDovraRealtimeMessageParserTest, EachMessageMakesExactlyOneCall) {
    struct Case {
        const char* text;
        const char* call;
    } cases[] = {
        {"[\"frame_rate\",59.94]", "frameRate 59.94"},
        {"[\"timecode_rate\",25,\"ignored\"]", "timecodeRate 25"},
        {"[\"rectangular_masks\",[null,[]]]", "rectangularMasks null|[]"},
        {"[\"rectangular_masks\",[[{\"x1\":1,\"y1\":2,\"x2\":3,\"y2\":4,\"z\":0},{\"y2\":1,\"x2\":1,\"y1\":1,\"x1\":1}]]]",
         "rectangularMasks [1,2,3,4 1,1,1,1]"},
        {"[\"online_states\",[1,0,null,\"x\",-2]]", "onlineStates 1,0,null,null,1"},
        {"[\"camera\",2,[\"setting_changed\",\"_threshold\",120.7]]", "thresholdChanged 2 120"},
        {"[\"camera\",2,[\"setting_changed\",\"gain\",120.7]]", "settingChanged 2 gain 120.7"},
        {"[\"camera\",0,[\"setting_changed\",\"max_threshold\",3]]", "settingChanged 0 max_threshold 3"},
        {"[\"camera\",3.0,[\"setting_changed\",\"gain\",1],9]", "settingChanged 3 gain 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Recorder recorder;
        parseRealtimeMessageFromServer(c.text, recorder);
        // Comparing the whole list, not just its last entry, makes a second call or a missing one
        // fail the case.
        EXPECT_EQ(std::vector<std::string>{c.call}, recorder.calls);
    }
}

// One bad part refuses the whole message, so the handler never sees half of it. Numbers must fit
// their target: 1e39 is beyond a float, and 3e9 and 1e10 are beyond an int. A mask with x1 of 5
// and x2 of 4 is refused for its order. A NaN among the online states refuses the message, while a
// string there only gives a null state.
TEST(BhDovraRealtimeMessageParserTest, AnythingElseIsUnrecognised) {
    const char* texts[] = {
        "[\"frame_rate\"]",
        "[\"frame_rate\",\"60\"]",
        "[\"frame_rate\",1e39]",
        "[\"timecode_rate\",-inf]",
        "[\"glob_counts\",[1,2]]",
        "[\"camera\",1.5,[\"setting_changed\",\"gain\",1]]",
        "[\"camera\",-1,[\"setting_changed\",\"gain\",1]]",
        "[\"camera\",3e9,[\"setting_changed\",\"gain\",1]]",
        "[\"camera\",1,[\"add_rectangular_mask\",{}]]",
        "[\"camera\",1,[\"setting_changed\",\"gain\"]]",
        "[\"camera\",1,[\"setting_changed\",\"gain\",-nan]]",
        "[\"camera\",1,[\"setting_changed\",\"_threshold\",1e10]]",
        "[\"camera\",1,\"setting_changed\"]",
        "[\"camera\",1]",
        "[\"rectangular_masks\",[[{\"x1\":5,\"y1\":0,\"x2\":4,\"y2\":1}]]]",
        "[\"rectangular_masks\",[[{\"x1\":0,\"y1\":0,\"x2\":4}]]]",
        "[\"rectangular_masks\",[[{\"x1\":0,\"y1\":0,\"x2\":1e39,\"y2\":1}]]]",
        "[\"rectangular_masks\",[[1]]]",
        "[\"rectangular_masks\",[5]]",
        "[\"rectangular_masks\",null]",
        "[\"online_states\",[1,-nan]]",
        "[\"online_states\",1]",
        "[\"unknown\",1]",
        "[5,\"frame_rate\"]",
        "[]",
        "\"frame_rate\"",
        "not json",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Recorder recorder;
        parseRealtimeMessageFromServer(text, recorder);
        // The handler gets the message text unchanged, even when it is empty or not JSON.
        EXPECT_EQ(std::vector<std::string>{std::string("unrecognised ") + text}, recorder.calls);
    }
}
