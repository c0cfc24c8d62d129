// Tests of reply classification and of the result-reply parsers.
#include "hostclient/BhDovraReplies.h"

#include <gtest/gtest.h>

#include <string>

#include "hostclient/BhDovraCameraCount.h"
#include "hostclient/BhDovraCameraSettingsReader.h"

using namespace BhDovraProtocol;

namespace {

// Gives "(none)" when nothing was reported, so a table of cases can state success and failure in
// one column.
std::string topText(const BtExceptionHandler& status) {
    return status.top() != nullptr ? status.top()->text().cStr() : "(none)";
}

// Joins with commas and no blanks; an empty list gives an empty text, which is what the cases
// without names expect.
std::string joined(const BtDArray<BtStr>& names) {
    std::string text;
    for (int i = 0; i < names.size; ++i)
        text += std::string(i ? "," : "") + names[i].cStr();
    return text;
}

}  // namespace

// The tests compare text and do not parse it, so a blank that JSON would ignore, inside the array
// or after the closing quote, already makes them false. A null reply matches none of those tried
// here.
TEST(BhDovraRepliesTest, ReplyTestsCompareWholeTexts) {
    EXPECT_TRUE(isOkReply("\"ok\""));
    EXPECT_FALSE(isOkReply("ok"));
    EXPECT_FALSE(isOkReply("\"ok\" "));
    EXPECT_FALSE(isOkReply(BtStr()));
    EXPECT_TRUE(isUnsupportedReply("[\"error\",\"unsupported\"]"));
    EXPECT_FALSE(isUnsupportedReply("[\"error\", \"unsupported\"]"));
    EXPECT_TRUE(isBadCommandReply("[\"error\",\"bad_command\"]"));
    EXPECT_TRUE(isUnrecognisedCommandReply("[\"error\",\"unknown_command\"]"));
    EXPECT_FALSE(isUnrecognisedCommandReply(BtStr()));
}

// The order of the checks decides the message. A null reply is "No response"; the three exact
// error texts become "Not supported."; any other error with a string reason reports that reason;
// the rest is "Unknown response". The case with a blank shows the step between: it misses the
// exact text, is then parsed as JSON, and so reports its bare reason "unsupported".
TEST(BhDovraRepliesTest, CheckOkReplyClassifiesInOrder) {
    struct Case {
        const char* label;
        BtStr reply;
        bool ok;
        const char* message;
    } cases[] = {
        {"ok", "\"ok\"", true, "(none)"},
        {"no reply", BtStr(), false, "No response"},
        {"ok without quotes", "ok", false, "Unknown response"},
        {"unsupported", "[\"error\",\"unsupported\"]", false, "Not supported."},
        {"bad command", "[\"error\",\"bad_command\"]", false, "Not supported."},
        {"unknown command", "[\"error\",\"unknown_command\"]", false, "Not supported."},
        {"unsupported with a blank", "[\"error\", \"unsupported\"]", false, "unsupported"},
        {"other reason", "[\"error\",\"Invalid camera 'x'\"]", false, "Invalid camera 'x'"},
        {"number as reason", "[\"error\",3]", false, "Unknown response"},
        {"error alone", "[\"error\"]", false, "Unknown response"},
        {"not JSON", "}{", false, "Unknown response"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler status;
        EXPECT_EQ(c.ok, checkOkReply(c.reply, status));
        EXPECT_EQ(c.message, topText(status));
        // Only a failure has a top message to look at; after an ok reply top() is null and must
        // not be followed.
        if (!c.ok) {
            EXPECT_TRUE(status.top()->isError());
        }
    }
}

// Elements after the reason are ignored, so the 7 does no harm. A null result means that the text
// is no error reply with a string reason, whether the tag, the reason or the outer array is at
// fault.
TEST(BhDovraRepliesTest, ErrorReplyTextNeedsAStringReason) {
    EXPECT_EQ(BtStr("no_wanted_cameras"), errorReplyText("[\"error\",\"no_wanted_cameras\",7]"));
    EXPECT_TRUE(errorReplyText("[\"result\",\"x\"]").isNull());
    EXPECT_TRUE(errorReplyText("[\"error\",null]").isNull());
    EXPECT_TRUE(errorReplyText("\"error\"").isNull());
    EXPECT_TRUE(errorReplyText(BtStr()).isNull());
}

// A reason of exactly the limit is kept as it is. A longer one is cut so that it fits the limit
// together with its three dots, and the cut moves back to the start of a character it would split,
// which can make the result one or two bytes shorter still.
TEST(BhDovraRepliesTest, AnErrorReasonIsHeldToItsLimitWithoutSplittingACharacter) {
    const size_t limit = size_t(kMaxErrorReasonBytes);
    // The dots take three bytes, so limit - 3 bytes of the reason remain and the shortened text is
    // exactly limit bytes long.
    const std::string kept(limit - 3, 'r');
    // The dialect has no escapes: a reason holds its UTF-8 bytes as they are.
    const std::string eAcute = "\xc3\xa9";
    // Three bytes long, so after limit - 5 letters its first two bytes lie before the cut and the
    // third after it. The whole character must go, leaving limit - 5 letters and the dots. The
    // two-byte character in the same place ends just at the cut and stays.
    const std::string euro = "\xe2\x82\xac";
    struct Case {
        const char* label;
        std::string reason;
        std::string text;
    } cases[] = {
        {"at the limit", std::string(limit, 'r'), std::string(limit, 'r')},
        {"one byte over", std::string(limit + 1, 'r'), kept + "..."},
        {"sixteen million bytes", std::string(16000000, 'r'), kept + "..."},
        {"a two-byte character across the cut", std::string(limit - 4, 'r') + eAcute + std::string(10, 'r'),
         std::string(limit - 4, 'r') + "..."},
        {"a three-byte character across the cut",
         std::string(limit - 5, 'r') + euro + std::string(10, 'r'), std::string(limit - 5, 'r') + "..."},
        {"a character just before the cut", std::string(limit - 5, 'r') + eAcute + std::string(10, 'r'),
         std::string(limit - 5, 'r') + eAcute + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const BtStr reply(("[\"error\",\"" + c.reason + "\"]").c_str());
        EXPECT_EQ(c.text, errorReplyText(reply).cStr());
        BtExceptionHandler status;
        // The same reply also goes through checkOkReply, so the shortened text and not the raw
        // reason is what ends up in the status.
        EXPECT_FALSE(checkOkReply(reply, status));
        EXPECT_EQ(c.text, topText(status));
    }
}

// Truncation is towards zero: 120.9 gives 120 and -3.7 gives -3. Entries that are no numbers are
// dropped without a gap, so five entries give three thresholds, and a threshold's index need not
// be its position in the reply.
TEST(BhDovraRepliesTest, ThresholdsAreTruncatedAndNonNumbersLeftOut) {
    const BtNullable<BtDArray<int> > parsed = parseThresholdsReply("[\"result\",[100,\"x\",120.9,-3.7,null]]");
    ASSERT_FALSE(parsed.isNull);
    ASSERT_EQ(3, parsed.value.size);
    EXPECT_EQ(100, parsed.value[0]);
    EXPECT_EQ(120, parsed.value[1]);
    EXPECT_EQ(-3, parsed.value[2]);

    // An empty list is a valid answer and differs from a null result, which stands for a reply
    // that could not be used.
    const BtNullable<BtDArray<int> > empty = parseThresholdsReply("[\"result\",[]]");
    ASSERT_FALSE(empty.isNull);
    EXPECT_EQ(0, empty.value.size);
}

// A number that does not fit an int, such as 3e9, an infinity or a NaN, refuses the whole reply,
// unlike a string or null entry, which is only left out. A list without the "result" tag is
// refused too.
TEST(BhDovraRepliesTest, ThresholdRepliesOfAnotherShapeOrWithUnfitNumbersAreNull) {
    const char* replies[] = {
        "[\"result\",5]", "[\"result\"]", "[\"error\",\"no_wanted_cameras\"]", "\"ok\"", "[1,[2]]",
        "[\"result\",[1,3e9]]", "[\"result\",[-1e300]]", "[\"result\",[1,-inf]]", "[\"result\",[-nan]]", "",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        EXPECT_TRUE(parseThresholdsReply(reply).isNull);
    }
}

// A "status" reply means that the search goes on, and names inside it are not taken. A "result"
// reply is final even when its list is missing or is no list; it then has no names. Anything else
// is null, which keeps an error apart from a search that found nothing.
TEST(BhDovraRepliesTest, FinderRepliesGiveTheStateAndTheNames) {
    struct Case {
        const char* label;
        const char* reply;
        bool isNull;
        bool final;
        const char* names;
    } cases[] = {
        {"searching", "[\"status\",\"searching\"]", false, false, ""},
        {"status with names", "[\"status\",[\"a\"]]", false, false, ""},
        {"result alone", "[\"result\"]", false, true, ""},
        {"result with a mixed list", "[\"result\",[\"a\",1,\"b\",null]]", false, true, "a,b"},
        {"result with a non-list", "[\"result\",\"a\"]", false, true, ""},
        {"unsupported", "[\"error\",\"unsupported\"]", true, false, ""},
        {"other tag", "[\"found\",[\"a\"]]", true, false, ""},
        {"no leading string", "[1,\"result\"]", true, false, ""},
        {"not an array", "\"result\"", true, false, ""},
        {"not JSON", "result", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const BtNullable<FinderReply> parsed = parseFinderReply(c.reply);
        // Asserted rather than expected, because the fields of the value are read below only when
        // there is one.
        ASSERT_EQ(c.isNull, parsed.isNull);
        if (c.isNull)
            continue;
        EXPECT_EQ(c.final, parsed.value.final);
        EXPECT_EQ(c.names, joined(parsed.value.names));
    }
}

// Two limits work differently here: names beyond the allowed count are dropped and the reply stays
// good, while an overlong name within the count refuses the reply.
TEST(BhDovraRepliesTest, FinderRepliesKeepNamesWholeAndCountsWithinTheirLimit) {
    // Names longer than a window shows, up to the longest a reply may hold, all kept whole.
    const std::string shownCut = std::string(kMaxNameBytes, 'n') + "\xc3\xa9";
    const std::string longest(kMaxFoundNameBytes, 'x');
    std::string many = "[\"result\",[\"" + shownCut + "\",\"" + longest + "\"";
    std::string kept = shownCut + "," + longest;
    // Two names are in the list already, so the names up to i = kMaxCamerasPerHost - 1 fill the
    // limit. The one with i equal to the limit goes into the reply but not into the expected text.
    for (int i = 2; i <= kMaxCamerasPerHost; ++i) {
        const std::string name = "c" + std::to_string(i);
        many += ",\"" + name + "\"";
        if (i < kMaxCamerasPerHost)
            kept += "," + name;
    }
    // The one name too many is also one too long: names past the limit are not looked at.
    many += ",\"" + std::string(kMaxFoundNameBytes + 1, 'y') + "\"]]";
    const BtNullable<FinderReply> parsed = parseFinderReply(many.c_str());
    ASSERT_FALSE(parsed.isNull);
    EXPECT_EQ(kMaxCamerasPerHost, parsed.value.names.size) << "a host has no more cameras than that";
    EXPECT_EQ(kept, joined(parsed.value.names));
    // The length counts bytes, so the two-byte character at the end adds two to kMaxNameBytes.
    EXPECT_EQ(int(shownCut.size()), parsed.value.names[0].length());

    // The long name is second here, well within the count, so it is examined, and the good name
    // before it is lost with the reply.
    const std::string tooLong = "[\"result\",[\"a\",\"" + std::string(kMaxFoundNameBytes + 1, 'z') + "\"]]";
    EXPECT_TRUE(parseFinderReply(tooLong.c_str()).isNull) << "a name longer than a reply may hold refuses the reply";
}

// The written form has no blanks and puts the members of an object in the order of their names,
// whatever order they arrived in: b, a comes back as a, b.
TEST(BhDovraRepliesTest, ValuesAreWrittenBackWithoutBlanks) {
    BtJSonValue value;
    ASSERT_TRUE(parseMessageValue("[ 1.5 , {\"b\":null, \"a\":\"x\"} ]", value));
    EXPECT_EQ(BtStr("[1.5,{\"a\":\"x\",\"b\":null}]"), valueText(value));
    EXPECT_FALSE(parseMessageValue(BtStr(), value));

    // A string holding a double quote can exist as a value but has no written form, since the
    // dialect cannot escape it. The result is null and not a broken text.
    BtJSonValue quoted(std::string("a\"b"));
    EXPECT_TRUE(valueText(quoted).isNull());

    // Null tells a value that is no array from an array without strings.
    EXPECT_TRUE(stringsOfArray(BtJSonValue(std::string("a"))).isNull);
}
