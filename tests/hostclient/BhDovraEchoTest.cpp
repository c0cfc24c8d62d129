// Tests of BhDovraProtocol::echoedText: how much of a host's text a diagnostic repeats.
#include "hostclient/BhDovraEcho.h"

#include <string>

#include <gtest/gtest.h>

#include "hostclient/BhDovraLiveFeatMessageParser.h"

namespace {

using BhDovraProtocol::echoedText;

TEST(BhDovraEchoTest, LongTextsAreCutToAPrefixAndTheirLength) {
    const std::string limit(200, 'a');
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.echoed, echoedText(c.text));
        EXPECT_EQ(c.echoed, echoedText(BtStr(c.text.data(), static_cast<int>(c.text.size()))));
    }
    EXPECT_EQ("", echoedText(BtStr()));
}

class IgnoringEvents final : public BhDovraProtocol::LiveFeatClientEventHandler {
public:
    void rectangularMasks(const BhDovraProtocol::RectangularMaskLists&) override {}
    void onlineStates(const BhDovraProtocol::OnlineStates&) override {}
    void globCounts(const BhDovraProtocol::GlobCounts&) override {}
    void settingChanged(int, const BtStr&, double) override {}
    void thresholdChanged(int, int) override {}
    void unrecognisedMessage(const BtStr& text) override { unrecognised = text.length(); }

    int unrecognised = -1;
};

TEST(BhDovraEchoTest, AnUnknownLiveFeatureKindIsEchoedInPart) {
    const std::string kind(1 << 20, 'k');
    const std::string text = "[\"" + kind + "\",1]";
    IgnoringEvents events;
    testing::internal::CaptureStderr();
    BhDovraProtocol::parseLiveFeatMessageFromServer(BtStr(text.c_str()), events);
    EXPECT_EQ("Received unknown data tag: " + std::string(200, 'k') + "... (1048576 bytes)\n",
              testing::internal::GetCapturedStderr());
    EXPECT_EQ(static_cast<int>(text.size()), events.unrecognised);
}

}  // namespace
