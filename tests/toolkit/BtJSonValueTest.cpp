// Tests of BtJSonValue: deep value semantics, reading a tree, and writing it in the dialect.
#include "toolkit/BtJSonValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include "toolkit/BtJSonParser.h"

namespace {

// Drives BtJSonValue mostly by round trips: parse() reads text into a tree, written() turns the
// tree back into text, and the tests compare strings rather than walk the nodes. The remaining
// tests look at the tree's own pointers, to see which containers an assignment keeps and whether
// copies share anything. The handler here collects messages, so a helper can check them once the
// parser has run. A seeded generator at the end feeds random trees through the same two helpers.
class RecordingErrorHandler : public BtJSonParser::ErrorHandler {
public:
    void error(BtJSonParser&, const std::string& message) override { errors += message; }
    void warning(BtJSonParser&, const std::string& message) override { warnings += message; }
    std::string errors;
    std::string warnings;
};

// A warning fails the calling test even when the read succeeds. Errors are passed back only on
// request, so a caller expecting success relies on the returned flag.
bool parse(const char* text, BtJSonValue& target, std::string* errors = nullptr) {
    RecordingErrorHandler handler;
    BtJSonParser parser(text, handler);
    bool ok = BtParseJSonValue(parser, target);
    EXPECT_EQ(handler.warnings, "");
    if (errors != nullptr) {
        *errors = handler.errors;
    }
    return ok;
}

// Uses EXPECT because the ASSERT macros return without a value, which a function returning a
// string cannot do. The fresh stream has the default precision of six significant digits, which
// the expected texts depend on.
std::string written(const BtJSonValue& value) {
    std::ostringstream stream;
    BtExceptionHandler handler;
    EXPECT_TRUE(BtWriteJSonValue(stream, value, handler));
    EXPECT_FALSE(handler.hasMessages());
    return stream.str();
}

BtJSonValue number(double value) {
    BtJSonValue v;
    v = value;
    return v;
}

TEST(BtJSonValueTest, TextsReadBackInNameOrderWithoutWhiteSpace) {
    struct Case {
        const char* label;
        const char* text;
        const char* written;
    };
    // The number row shows the rounding: 1000001 has seven digits and comes out as 1e+06, while
    // 123456 fits and stays. In the byte order row, 0xc3 counts as 195 and so sorts after 'z' at
    // 122; as a signed char it would come first.
    const Case cases[] = {
        {"null", "null", "null"},
        {"empty array", "[]", "[]"},
        {"empty object", "{}", "{}"},
        {"members in name order", "{\"b\":1,\"a\":2}", "{\"a\":2,\"b\":1}"},
        {"unsigned byte order, shorter first", "{\"\xc3\xa9\":1,\"z\":2,\"ab\":3,\"a\":4}",
         "{\"a\":4,\"ab\":3,\"z\":2,\"\xc3\xa9\":1}"},
        {"last duplicate wins at its name's place", "{\"b\":[1],\"c\":0,\"b\":{\"x\":\"y\"}}",
         "{\"b\":{\"x\":\"y\"},\"c\":0}"},
        {"white space dropped", " [ 1 , { \"k\": null } ,\t\"a b\" ] ", "[1,{\"k\":null},\"a b\"]"},
        {"numbers at six digits", "[0.1,1e6,123456,1000001,-0,1e-5,2.50,0x10,-inf]",
         "[0.1,1e+06,123456,1e+06,-0,1e-05,2.5,16,-inf]"},
        {"backslash is a plain byte", "\"a\\\\b\\\"", "\"a\\\\b\\\""},
        {"protocol message", "[\"camera\",2,[\"setting_changed\",\"gain\",12.5]]",
         "[\"camera\",2,[\"setting_changed\",\"gain\",12.5]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtJSonValue value;
        ASSERT_TRUE(parse(c.text, value));
        EXPECT_EQ(written(value), c.written);
    }
}

TEST(BtJSonValueTest, AStringHoldingAQuoteCannotBeReadBackWhole) {
    // What a peer may send: the reader ends the string at the first quote.
    BtJSonValue value;
    RecordingErrorHandler handler;
    // Built directly instead of through parse(), because the test needs the cursor afterwards. The
    // read succeeds with text left over: the cursor stands just past the closing quote, on the 'h'
    // of hi.
    BtJSonParser parser("\"say \"hi\"\"", handler);
    ASSERT_TRUE(BtParseJSonValue(parser, value));
    EXPECT_EQ(*value.string, "say ");
    EXPECT_EQ(*parser.cursor, 'h');
}

TEST(BtJSonValueTest, WritingRefusesWhatWouldNotReadBack) {
    BtJSonValue quoted(std::string("say \"hi\""));
    BtJSonValue::Members members;
    members["na\"me"] = number(1);
    BtJSonValue quotedName;
    quotedName = members;
    BtDArray<BtJSonValue> items;
    items.append(number(1));
    // The bad number comes second on purpose: a writer sending output as it goes would already
    // have put "[1," into the stream when it met the infinity.
    items.append(number(HUGE_VAL));
    BtJSonValue infinite(items);
    BtJSonValue notANumber = number(std::nan(""));

    struct Case {
        const char* label;
        const BtJSonValue* value;
        const char* error;
    };
    const Case cases[] = {
        {"string with a quote", &quoted,
         "Unable to write the JSON string 'say \"hi\"': it holds a double quote."},
        {"member name with a quote", &quotedName,
         "Unable to write the JSON member name 'na\"me': it holds a double quote."},
        {"infinity", &infinite, "Unable to write the number inf as JSON: it would not read back."},
        {"not a number", &notANumber,
         "Unable to write the number nan as JSON: it would not read back."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::ostringstream stream;
        stream << "before";
        BtExceptionHandler handler;
        EXPECT_FALSE(BtWriteJSonValue(stream, *c.value, handler));
        // A refused write must add nothing, so text already in the stream stays as it was.
        EXPECT_EQ(stream.str(), "before");
        ASSERT_TRUE(handler.hasMessages());
        EXPECT_TRUE(handler.top()->isError());
        EXPECT_EQ(handler.top()->text(), c.error);
    }

    // Minus infinity and a negative NaN are numbers of the dialect.
    BtJSonValue back;
    // The temporary string from written() lives until the end of the full expression, so the
    // pointer stays valid for the whole parse.
    ASSERT_TRUE(parse(written(number(-HUGE_VAL)).c_str(), back));
    EXPECT_EQ(back.number, -HUGE_VAL);
    ASSERT_TRUE(parse(written(number(-std::nan(""))).c_str(), back));
    EXPECT_TRUE(std::isnan(back.number));
}

TEST(BtJSonValueTest, StringsAndNamesAreWrittenUpToTheirFirstNul) {
    BtJSonValue::Members members;
    // The explicit lengths 8 and 3 carry the NUL into the strings; without them the constructor
    // would stop at it and nothing would be tested.
    members[std::string("k\0hidden", 8)] = BtJSonValue(std::string("v\0w", 3));
    BtJSonValue value;
    value = members;
    EXPECT_EQ(written(value), "{\"k\":\"v\"}");
}

TEST(BtJSonValueTest, NumbersFollowTheStreamsFormatting) {
    BtJSonValue value = number(1.23456789);
    std::ostringstream precise;
    precise.precision(10);
    BtExceptionHandler handler;
    EXPECT_TRUE(BtWriteJSonValue(precise, value, handler));
    EXPECT_EQ(precise.str(), "1.23456789");

    std::ostringstream fixed;
    fixed << std::fixed;
    EXPECT_TRUE(BtWriteJSonValue(fixed, value, handler));
    EXPECT_EQ(fixed.str(), "1.234568");

    std::ostringstream plus;
    // With showpos the number would be formatted as +1.23457. The write is refused and the stream
    // stays empty, so the outcome depends on the stream's flags as well as on the value.
    plus << std::showpos;
    EXPECT_FALSE(BtWriteJSonValue(plus, value, handler));
    EXPECT_EQ(plus.str(), "");
}

TEST(BtJSonValueTest, CopiesAreIndependentTrees) {
    BtJSonValue source;
    ASSERT_TRUE(parse("{\"a\":[1,\"s\",{\"x\":null}],\"b\":\"t\"}", source));
    const std::string original = written(source);
    {
        // The inner scope destroys both copies before the source is checked again, so a node
        // shared between the trees would show up there even if the edits had not revealed it.
        BtJSonValue copy(source);
        EXPECT_EQ(written(copy), original);
        (*copy.object)["b"] = std::string("changed");
        (*copy.object)["a"].array->append(number(2));
        (*(*copy.object)["a"].array)[2].object->operator[]("y") = number(3);
        (*copy.object)["c"] = number(4);
        EXPECT_EQ(written(copy), "{\"a\":[1,\"s\",{\"x\":null,\"y\":3},2],\"b\":\"changed\",\"c\":4}");
        EXPECT_EQ(written(source), original);

        BtJSonValue assigned;
        // The target starts with a member of its own, which shows that assignment replaces the old
        // members instead of merging into them.
        ASSERT_TRUE(parse("{\"old\":[1]}", assigned));
        assigned = source;
        EXPECT_EQ(written(assigned), original);
    }
    EXPECT_EQ(written(source), original);

    // Self-assignment: releasing the old content before copying would lose the only copy.
    source = source;
    EXPECT_EQ(written(source), original);
}

TEST(BtJSonValueTest, AssigningAPartOfTheOwnTreeIsSafe) {
    BtJSonValue value;
    ASSERT_TRUE(parse("[[1,[2]],\"x\"]", value));
    // The right side lives inside the array that the assignment replaces, so it has to be copied
    // before that array is changed or freed. This case stays an array; the next two change the
    // type to string, from an array and from an object.
    value = (*value.array)[0];
    EXPECT_EQ(written(value), "[1,[2]]");
    ASSERT_TRUE(parse("[[1,[2]],\"x\"]", value));
    value = *(*value.array)[1].string;
    EXPECT_EQ(written(value), "\"x\"");

    BtJSonValue holder;
    ASSERT_TRUE(parse("{\"k\":\"text\"}", holder));
    holder = *(*holder.object)["k"].string;
    EXPECT_EQ(written(holder), "\"text\"");
}

TEST(BtJSonValueTest, AssignmentsReuseContainersOfTheirOwnType) {
    BtJSonValue value(std::string("one"));
    // Keeping the raw pointer lets the test tell reuse from a new allocation, since the written
    // text would be the same either way.
    std::string* text = value.string;
    value = std::string("two");
    EXPECT_EQ(value.string, text);
    EXPECT_EQ(*value.string, "two");

    BtDArray<BtJSonValue> items;
    items.append(number(1));
    value = items;
    BtDArray<BtJSonValue>* array = value.array;
    items.append(number(2));
    value = items;
    EXPECT_EQ(value.array, array);
    EXPECT_EQ(written(value), "[1,2]");

    // Reading into a tree reuses the containers at the top level.
    ASSERT_TRUE(parse("[3]", value));
    EXPECT_EQ(value.array, array);
    EXPECT_EQ(written(value), "[3]");

    BtJSonValue::Members members;
    value = members;
    BtJSonValue::Members* map = value.object;
    ASSERT_TRUE(parse("{\"z\":1}", value));
    EXPECT_EQ(value.object, map);
    members["m"] = number(5);
    value = members;
    EXPECT_EQ(value.object, map);
    // The map is the same object but "z" is gone, so reuse still clears the earlier members.
    EXPECT_EQ(written(value), "{\"m\":5}");

    value = 7.0;
    EXPECT_EQ(value.type, BtJSonValue::Number);
    value.setNull();
    EXPECT_EQ(value.type, BtJSonValue::Null);
    EXPECT_EQ(written(value), "null");
}

TEST(BtJSonValueTest, AFailedReadLeavesThePartReadSoFar) {
    BtJSonValue value(std::string("old"));
    std::string errors;
    EXPECT_FALSE(parse("[1,{\"a\":2,\"b\":x},3]", value, &errors));
    EXPECT_EQ(errors, "Unexpected character 'x'.");
    // The old string is already replaced and "a" is complete. "b" was entered before its value was
    // read, so it remains as null, and the 3 after the failure is never reached.
    EXPECT_EQ(written(value), "[1,{\"a\":2,\"b\":null}]");
}

TEST(BtJSonValueTest, LongArraysKeepEveryElement) {
    std::string text = "[";
    // Builds ["0","1",...,"499"] without spaces, exactly as the writer prints it, so the input
    // doubles as the expected output.
    for (int i = 0; i < 500; ++i) {
        text += (i > 0 ? ",\"" : "\"") + std::to_string(i) + "\"";
    }
    text += "]";
    BtJSonValue value;
    ASSERT_TRUE(parse(text.c_str(), value));
    ASSERT_EQ(value.array->size, 500);
    EXPECT_EQ(*(*value.array)[499].string, "499");
    EXPECT_EQ(written(value), text);
}

TEST(BtJSonValueTest, TheStreamOperatorWritesTheReferredValue) {
    BtJSonValue value;
    ASSERT_TRUE(parse("{\"k\":[1.5]}", value));
    std::ostringstream stream;
    stream << BtJSonValueText{value} << ";";
    EXPECT_EQ(stream.str(), "{\"k\":[1.5]};");
}

// A random tree of the values that survive a round trip: strings without quotes or NULs, and
// numbers of at most six significant digits.
BtJSonValue randomTree(std::mt19937& random, int depth) {
    BtJSonValue value;
    // The first three cases are leaves and the last two are containers. From depth 5 on only
    // leaves are drawn, which ends the recursion.
    switch (random() % (depth > 4 ? 3 : 5)) {
    case 0:
        break;
    case 1: {
        char text[32];
        // One digit before the point and five after make six significant digits, matching the
        // stream's default precision. The cast to int comes before the subtraction because the
        // generator's values are unsigned and would wrap below zero.
        snprintf(text, sizeof text, "%.5e", double(int(random() % 2000001) - 1000000) *
                                                 std::pow(10.0, int(random() % 20) - 10));
        value = strtod(text, nullptr);
        break;
    }
    case 2: {
        std::string text;
        for (int n = int(random() % 8); n > 0; --n) {
            // Yields bytes 1 to 255, so NUL cannot occur but bytes outside ASCII can.
            text += char(1 + random() % 255);
        }
        for (char& c : text) {
            if (c == '"') {
                c = '\'';
            }
        }
        value = text;
        break;
    }
    case 3: {
        // Assigning an empty array first makes the value an array, so that value.array can be
        // appended to.
        value = BtDArray<BtJSonValue>();
        for (int n = int(random() % 5); n > 0; --n) {
            value.array->append(randomTree(random, depth + 1));
        }
        break;
    }
    default: {
        value = BtJSonValue::Members();
        // Names are single letters, so a repeated draw overwrites the earlier member and the
        // object may end up with fewer than n.
        for (int n = int(random() % 5); n > 0; --n) {
            (*value.object)[std::string(1, char('a' + random() % 26))] = randomTree(random, depth + 1);
        }
        break;
    }
    }
    return value;
}

TEST(BtJSonValueTest, WrittenTreesReadBackEqual) {
    // A fixed seed repeats the same trees on every run with the same build, so a failure can be
    // reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        BtJSonValue tree = randomTree(random, 0);
        const std::string text = written(tree);
        BtJSonValue back;
        ASSERT_TRUE(parse(text.c_str(), back)) << text;
        EXPECT_EQ(written(back), text);
    }
}

}  // namespace
