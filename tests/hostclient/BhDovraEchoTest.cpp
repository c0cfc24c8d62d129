// Tests of BhDovraProtocol::echoedText: how much of a host's text a diagnostic repeats.
#include "hostclient/BhDovraEcho.h"

#include <string>

#include <gtest/gtest.h>

#include "hostclient/BhDovraLiveFeatMessageParser.h"

namespace {

using BhDovraProtocol::echoedText;

TEST(BhDovraEchoTest, LongTextsAreCutToAPrefixAndTheirLengthAndRawBytesEscaped) {
    const std::string limit(200, 'a');
    // The limit of 200 counts bytes of input, not characters of output: 200 control bytes become
    // 800 characters, and the mark behind them still gives the length of the input.
    std::string escapedControls;
    for (int i = 0; i < 200; ++i)
        escapedControls += "\\x01";
    struct Case {
        const char* label;
        std::string text;
        std::string echoed;
    } cases[] = {
        {"empty", "", ""},
        {"short", "[\"x\",1]", "[\"x\",1]"},
        {"at the limit", limit, limit},
        {"one byte more", limit + "b", limit + "... (201 bytes)"},
        {"16 MiB", std::string(16 * 1024 * 1024, 'c'), std::string(200, 'c') + "... (16777216 bytes)"},
        {"a line feed and a stray byte", "a\nb\x8a", "a\\x0ab\\x8a"},
        {"UTF-8 stays", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"escapes do not shorten what is kept", std::string(200, '\x01') + "x", escapedControls + "... (201 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.echoed, echoedText(c.text));
        // The length goes along explicitly, since the BtStr overload must give the same result as
        // the std::string one for the same bytes, the 16 MiB case included.
        EXPECT_EQ(c.echoed, echoedText(BtStr(c.text.data(), static_cast<int>(c.text.size()))));
    }
    EXPECT_EQ("", echoedText(BtStr()));
    EXPECT_EQ("\\x0a", BhDovraProtocol::echoedByte('\n'));
    EXPECT_EQ("t", BhDovraProtocol::echoedByte('t'));
}

class IgnoringEvents final : public BhDovraProtocol::LiveFeatClientEventHandler {
public:
    void rectangularMasks(const BhDovraProtocol::RectangularMaskLists&) override {}
    void onlineStates(const BhDovraProtocol::OnlineStates&) override {}
    void globCounts(const BhDovraProtocol::GlobCounts&) override {}
    void settingChanged(int, const BtStr&, double) override {}
    void thresholdChanged(int, int) override {}
    void unrecognisedMessage(const BtStr& text) override { unrecognised = text.length(); }

    // Starts at a value no text length has, so a handler that was never called cannot pass for one
    // called with an empty text.
    int unrecognised = -1;
};

TEST(BhDovraEchoTest, AnUnknownLiveFeatureKindIsEchoedInPart) {
    const std::string kind(1 << 20, 'k');
    // The message is six bytes longer than the kind, 1048582 in all. Only the kind is cut for
    // stderr, with its length 1048576 behind it; the event handler must still get the uncut
    // message.
    const std::string text = "[\"" + kind + "\",1]";
    IgnoringEvents events;
    testing::internal::CaptureStderr();
    BhDovraProtocol::parseLiveFeatMessageFromServer(BtStr(text.c_str()), events);
    EXPECT_EQ("Received unknown data tag: " + std::string(200, 'k') + "... (1048576 bytes)\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(static_cast<int>(text.size()), events.unrecognised);
}

}  // namespace
