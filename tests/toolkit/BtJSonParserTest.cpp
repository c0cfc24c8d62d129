// Tests of BtJSonParser: the dialect, the callback protocol, the error texts and positions.
#include "toolkit/BtJSonParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Keeps every report as "E@position:text" or "W@position:text".
class RecordingErrorHandler : public BtJSonParser::ErrorHandler {
public:
    void error(BtJSonParser& parser, const std::string& message) override {
        // The position is the cursor's offset at the moment of the report, so the expected texts
        // also pin where the parser stands when it complains.
        reports.push_back("E@" + std::to_string(parser.cursor - parser.start) + ":" + message);
    }
    void warning(BtJSonParser& parser, const std::string& message) override {
        reports.push_back("W@" + std::to_string(parser.cursor - parser.start) + ":" + message);
    }

    std::vector<std::string> reports;
};

// Reads every value it is offered and writes what it received as a compact trace:
// numbers with %g, strings as s(text), null, [a,b] and {name:value,...} in text order.
class Tracer : public BtJSonParser::ValueHandler,
               public BtJSonParser::ObjectReader,
               public BtJSonParser::ArrayReader {
public:
    bool number(BtJSonParser&, double value) override {
        char text[64];
        snprintf(text, sizeof text, "%g", value);
        trace += text;
        return true;
    }
    bool string(BtJSonParser&, const std::string& text) override {
        trace += "s(" + text + ")";
        return true;
    }
    bool array(BtJSonParser& parser) override {
        trace += "[";
        // A nested container needs its own separator state. Without saving and restoring the flag,
        // the element after an inner array would lose its comma or an inner first element would
        // gain one.
        bool outerFirst = first;
        first = true;
        // The tracer passes itself as the reader, so the elements come back through element() and
        // nested containers recurse through readValue.
        bool result = parser.readArray(*this);
        first = outerFirst;
        trace += "]";
        return result;
    }
    bool object(BtJSonParser& parser) override {
        trace += "{";
        bool outerFirst = first;
        first = true;
        bool result = parser.readObject(*this);
        first = outerFirst;
        trace += "}";
        return result;
    }
    bool null(BtJSonParser&) override {
        trace += "null";
        return true;
    }
    bool member(const std::string& name, BtJSonParser& parser) override {
        // The comma is written before the value is read, so an element that fails still leaves its
        // comma: the text "[1," traces as "[1,]".
        separate();
        trace += name + ":";
        return parser.readValue(*this);
    }
    bool element(BtJSonParser& parser) override {
        separate();
        return parser.readValue(*this);
    }

    std::string trace;

private:
    void separate() {
        if (!first) {
            trace += ",";
        }
        first = false;
    }
    bool first = true;
};

// Declines every element (reads nothing), noting where each call found the cursor.
class DecliningArrayReader : public BtJSonParser::ArrayReader {
public:
    bool element(BtJSonParser& parser) override {
        // Returning true without moving the cursor declines the element, and the parser then has
        // to warn and skip it.
        positions.push_back(int(parser.cursor - parser.start));
        return true;
    }
    std::vector<int> positions;
};

struct ParseResult {
    bool ok;
    std::string trace;
    std::vector<std::string> reports;
    long cursor;
};

// Runs one text through a new parser, handler and tracer, and returns everything a test can
// compare, including how far the cursor came.
ParseResult readValueOf(const char* text) {
    RecordingErrorHandler errors;
    BtJSonParser parser(text, errors);
    Tracer tracer;
    bool ok = parser.readValue(tracer);
    return {ok, tracer.trace, errors.reports, long(parser.cursor - parser.start)};
}

TEST(BtJSonParserTest, ReadsTheDialectAndReportsErrorsWhereTheyAre) {
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        const char* trace;
        const char* report;  // the one report expected, or null for none
        long cursor;
    };
    // Only brackets with nothing between them count as empty. After a blank the parser looks for a
    // member or an element, so "{ }" fails at 2, on the closing brace. Since a backslash does not
    // escape, the string in the text "a\"b" ends at its second quote, and the cursor stops at 4
    // with b unread.
    const Case cases[] = {
        {"empty object", "{}", true, "{}", nullptr, 2},
        {"empty array", "[]", true, "[]", nullptr, 2},
        {"blank in empty object", "{ }", false, "{}", "E@2:Expecting string, but found '}'.", 2},
        {"blank in empty array is an element", "[ ]", false, "[]",
         "E@2:Unexpected character ']'.", 2},
        {"blank before colon", "{\"a\" :1}", false, "{}", "E@4:Expecting ':', but found ' '.", 4},
        {"blanks elsewhere", " { \"a\": 1 ,\t\"b\":[ 2 ,\r\n3 ] } ", true, "{a:1,b:[2,3]}",
         nullptr, 28},
        {"trailing comma in array", "[1,]", false, "[1,]", "E@3:Unexpected character ']'.", 3},
        {"trailing comma in object", "{\"a\":1,}", false, "{a:1}",
         "E@7:Expecting string, but found '}'.", 7},
        {"true is not a word", "true", false, "", "E@0:Unexpected character 't'.", 0},
        {"false is not a word", "false", false, "", "E@0:Unexpected character 'f'.", 0},
        {"backslash does not escape", "\"a\\\"b\"", true, "s(a\\)", nullptr, 4},
        {"bytes are taken unchanged", "\"a\nb\t\x01\"", true, "s(a\nb\t\x01)", nullptr, 7},
        {"unterminated string", "\"abc", false, "",
         "E@4:Expecting \", but found end of string.", 4},
        {"lone minus", "-", false, "", "E@0:Expecting number, but found '-'.", 0},
        {"plus does not start a value", "+1", false, "", "E@0:Unexpected character '+'.", 0},
        {"point does not start a value", ".5", false, "", "E@0:Unexpected character '.'.", 0},
        {"hexadecimal", "0x10", true, "16", nullptr, 4},
        {"exponent", "1e3", true, "1000", nullptr, 3},
        {"minus infinity", "-inf", true, "-inf", nullptr, 4},
        {"leading zeros", "007", true, "7", nullptr, 3},
        {"text after null is not examined", "nullx", true, "null", nullptr, 4},
        {"text after a value is not examined", "[1]]]", true, "[1]", nullptr, 3},
        {"missing array separator", "[1 2]", false, "[1]",
         "E@3:Expecting ',' or ']', but found '2'.", 3},
        {"missing object separator", "{\"a\":1 x}", false, "{a:1}",
         "E@7:Expecting '}' or ',', but found 'x'.", 7},
        {"object ends early", "{\"a\":1", false, "{a:1}", "E@6:Expecting '}' or ',', but found '.",
         6},
        {"array ends early", "[1,", false, "[1,]", nullptr, 3},
        {"form feed is no white space, and is told escaped", "\f1", false, "", "E@0:Unexpected character '\\x0c'.", 0},
        {"nesting", "[1,[2,{\"k\":null}],\"s\",-2.5e-3]", true, "[1,[2,{k:null}],s(s),-0.0025]",
         nullptr, 30},
        {"empty containers inside", "[[],{},[[]],1]", true, "[[],{},[[]],1]", nullptr, 14},
        {"duplicates are delivered in text order", "{\"b\":1,\"a\":2,\"b\":3}", true,
         "{b:1,a:2,b:3}", nullptr, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParseResult r = readValueOf(c.text);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.trace, c.trace);
        // A failing case without an expected report is not compared here. That is the array ending
        // early, whose message contains the escaped NUL and is checked in the next test.
        if (c.report != nullptr) {
            EXPECT_EQ(r.reports, std::vector<std::string>{c.report});
        } else if (c.ok) {
            EXPECT_TRUE(r.reports.empty());
        }
        // Checked for failures too: the cursor must stay on the character that caused the error.
        EXPECT_EQ(r.cursor, c.cursor);
    }
}

TEST(BtJSonParserTest, EndOfTextIsReportedWithItsNulCharacterEscaped) {
    // readValue puts the character into the message escaped; found texts are cut by the NUL.
    const std::string nulMessage = "E@0:Unexpected character '\\x00'.";
    EXPECT_EQ(readValueOf("").reports, std::vector<std::string>{nulMessage});
    // substr(4) cuts off "E@0:", so the same message can be expected at position 3.
    EXPECT_EQ(readValueOf("[1,").reports,
              std::vector<std::string>{"E@3:" + nulMessage.substr(4)});

    RecordingErrorHandler errors;
    BtJSonParser parser("", errors);
    DecliningArrayReader reader;
    EXPECT_FALSE(parser.readArray(reader));
    EXPECT_EQ(errors.reports, std::vector<std::string>{"E@0:Expecting '[', but found '."});
}

TEST(BtJSonParserTest, TypedReadsNameWhatTheyExpected) {
    struct Case {
        const char* label;
        const char* text;
        int operation;  // 0 readObject, 1 readString, 2 readNull, 3 readArray
        const char* report;
    };
    // White space before the value is skipped before the check, so the error for "  [" is reported
    // at 2 and not at 0.
    const Case cases[] = {
        {"object", "x", 0, "E@0:Expecting '{', but found 'x'."},
        {"object after blanks", "  [", 0, "E@2:Expecting '{', but found '['."},
        {"string", "1", 1, "E@0:Expecting string, but found '1'."},
        {"null", "nul", 2, "E@0:Expecting null, but found 'n'."},
        {"array", "{", 3, "E@0:Expecting '[', but found '{'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingErrorHandler errors;
        BtJSonParser parser(c.text, errors);
        Tracer tracer;
        std::string text;
        bool ok = c.operation == 0   ? parser.readObject(tracer)
                  : c.operation == 1 ? parser.readString(text)
                  : c.operation == 2 ? parser.readNull()
                                     : parser.readArray(tracer);
        // Each text begins with something other than the requested type, so the typed reads must
        // fail with exactly one message naming what they wanted.
        EXPECT_FALSE(ok);
        EXPECT_EQ(errors.reports, std::vector<std::string>{c.report});
    }
}

TEST(BtJSonParserTest, ReadIntAcceptsOnlyIntegralNumbersInRange) {
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        int value;
        const char* report;
        long cursor;
    };
    // The number is read first and judged afterwards, so a rejected one leaves the cursor behind
    // it: "2.5" ends at 3. Only a text that is no number stops at its start. Messages show the
    // value with six digits, so 2147483648 appears as 2.14748e+09. What counts is the value and
    // not the notation, so 1.5e1 is accepted as 15.
    const Case cases[] = {
        {"fraction", "2.5", false, 99, "E@3:Expecting integer, but found 2.5.", 3},
        {"above the range", "3e9", false, 99, "E@3:Expecting integer, but found 3e+09.", 3},
        {"just above the range", "2147483648", false, 99,
         "E@10:Expecting integer, but found 2.14748e+09.", 10},
        {"just below the range", "-2147483649", false, 99,
         "E@11:Expecting integer, but found -2.14748e+09.", 11},
        {"far out of range", "-1e300", false, 99, "E@6:Expecting integer, but found -1e+300.", 6},
        {"infinity", "-inf", false, 99, "E@4:Expecting integer, but found -inf.", 4},
        {"not a number", "-nan", false, 99, "E@4:Expecting integer, but found -nan.", 4},
        {"not a number at all", " x", false, 99, "E@1:Expecting number, but found 'x'.", 1},
        {"minus zero", "-0", true, 0, nullptr, 2},
        {"largest", "2147483647", true, 2147483647, nullptr, 10},
        {"smallest", "-2147483648", true, -2147483647 - 1, nullptr, 11},
        {"integral with exponent", " 1.5e1,", true, 15, nullptr, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingErrorHandler errors;
        BtJSonParser parser(c.text, errors);
        // The value 99 is a marker: on failure readInt must leave the caller's variable alone.
        int value = 99;
        EXPECT_EQ(parser.readInt(value), c.ok);
        EXPECT_EQ(value, c.value);
        if (c.report != nullptr) {
            EXPECT_EQ(errors.reports, std::vector<std::string>{c.report});
        } else {
            EXPECT_TRUE(errors.reports.empty());
        }
        EXPECT_EQ(parser.cursor - parser.start, c.cursor);
    }
}

// readNumber is wider than readValue, which refuses "+1" and ".5" by their first character.
TEST(BtJSonParserTest, ReadNumberTakesWhatStrtodTakes) {
    RecordingErrorHandler errors;
    double value = 5;
    BtJSonParser plus("+1", errors);
    EXPECT_TRUE(plus.readNumber(value));
    EXPECT_EQ(value, 1);
    BtJSonParser point(".5", errors);
    EXPECT_TRUE(point.readNumber(value));
    EXPECT_EQ(value, 0.5);
    BtJSonParser huge("1e999", errors);
    EXPECT_TRUE(huge.readNumber(value));
    // A number too large for a double is no error; it becomes infinity, as strtod gives it.
    EXPECT_EQ(value, HUGE_VAL);
    EXPECT_TRUE(errors.reports.empty());

    BtJSonParser word("abc", errors);
    EXPECT_FALSE(word.readNumber(value));
    // Unlike readInt, a failed readNumber does write its result: the infinity left from the
    // previous read becomes 0.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(errors.reports, std::vector<std::string>{"E@0:Expecting number, but found 'a'."});
    EXPECT_EQ(word.cursor, word.start);
}

// The value and end position strtod gives, compared bit for bit with readNumber's.
void expectSameAsStrtod(const std::string& text) {
    SCOPED_TRACE(text);
    char* end = nullptr;
    double expected = strtod(text.c_str(), &end);
    BtJSonParser::IgnoreErrorHandler ignore;
    BtJSonParser parser(text.c_str(), ignore);
    double value = 0;
    bool ok = parser.readNumber(value);
    // Reading must succeed exactly when strtod consumed at least one character. A failed ASSERT
    // leaves only this helper, so the calling loop goes on with its next text.
    ASSERT_EQ(ok, end != text.c_str());
    if (!ok) {
        return;
    }
    EXPECT_EQ(parser.cursor - parser.start, end - text.c_str());
    // A NaN may differ in its sign or payload bits, so only its kind is compared.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(value));
    } else {
        // Compares the bits because == would take -0 and 0 as equal.
        EXPECT_EQ(memcmp(&value, &expected, sizeof value), 0) << value << " vs " << expected;
    }
}

TEST(BtJSonParserTest, NumbersConvertExactlyAsStrtodDoes) {
    // Chosen around the limits of exact conversion: 1e22 is the last power of ten that a double
    // holds exactly, and 9007199254740993 is 2^53 + 1, halfway between two doubles. Others end in
    // an incomplete exponent such as "1e+", where only the 1 belongs to the number, or have
    // exponents too large for an int.
    const char* texts[] = {
        "0", "-0", "1.5", "0.1", "59.94", "1e-300", "4.9e-324", "1.7976931348623157e308",
        "1e22", "1e23", "-1e-22", "1e-23", "9007199254740992", "9007199254740993",
        "12345678901234567890", "1234567890123456789", "0.30000000000000004", "1.", "1.e5",
        "1e", "1e+", "1e-", "1E5", "1e+05x", "00x1", "0x1p3", "-0x10", "0X1A", "1.5.3", "-.5",
        "-", "3.14159265358979323846", "-infinity", "-nan(1)", "123456789e-22", "5e-324",
        "2.2250738585072011e-308", "0.000000000000000000000000001", "100000000000000000000000",
        "1e2147483648", "1e-99999999999", "89255.0e-22", "8925.5e-21"};
    for (const char* text : texts) {
        expectSameAsStrtod(text);
    }

    // Random texts over the characters numbers are made of.
    std::mt19937 random(12345);
    // The digits appear four times, so 40 of the 46 characters are digits and many texts stay
    // close to real numbers.
    const char alphabet[] = "0123456789012345678901234567890123456789.eE-+x";
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 2 == 0 ? "-" : "");
        int length = 1 + int(random() % 24);
        for (int k = 0; k < length; ++k) {
            // Subtracting 1 leaves out the terminating NUL, which would cut the text short.
            text += alphabet[random() % (sizeof alphabet - 1)];
        }
        expectSameAsStrtod(text);
    }
    // Random well-formed decimals, most of them short enough for an exact conversion.
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 2 == 0 ? "-" : "");
        int digits = 1 + int(random() % 20);
        int point = int(random() % (digits + 1));
        for (int k = 0; k < digits; ++k) {
            // The point is placed only between two digits. When point is 0 or equals digits, the
            // number stays an integer.
            if (k == point && k > 0) {
                text += '.';
            }
            text += char('0' + random() % 10);
        }
        if (random() % 2 == 0) {
            // Exponents run from -30 to 30, on both sides of the range where powers of ten are
            // exact.
            text += "e" + std::to_string(int(random() % 61) - 30);
        }
        expectSameAsStrtod(text);
    }
}

// Reads only the member a. For other names it returns true without taking anything, which tells
// the parser that the value is still unread.
class OneMemberReader : public BtJSonParser::ObjectReader {
public:
    bool member(const std::string& name, BtJSonParser& parser) override {
        if (name != "a") {
            parser.nextIsNumber();  // looking ahead takes nothing
            return true;
        }
        return parser.readNumber(a);
    }
    double a = 0;
};

TEST(BtJSonParserTest, DeclinedMembersAreWarnedAboutAndSkippedWithTheirNesting) {
    RecordingErrorHandler errors;
    const char* text = "{\"b\":{\"x\":[1,{\"y\":2}]},\"a\":5,\"c\":7}";
    BtJSonParser parser(text, errors);
    OneMemberReader reader;
    EXPECT_TRUE(parser.readObject(reader));
    EXPECT_EQ(reader.a, 5);
    // Each warning comes before the skip, so it points at the start of the value: 5 for b and 33
    // for c. The members x and y inside the skipped value are not reported.
    EXPECT_EQ(errors.reports, (std::vector<std::string>{"W@5:Unhandled value for member b.",
                                                        "W@33:Unhandled value for member c."}));
    EXPECT_EQ(*parser.cursor, '\0');
}

TEST(BtJSonParserTest, DeclinedElementsAreWarnedAboutAndSkipped) {
    RecordingErrorHandler errors;
    BtJSonParser parser("[1,[2,[]],\"s\"]", errors);
    DecliningArrayReader reader;
    EXPECT_TRUE(parser.readArray(reader));
    // Only the three outer elements are offered. The 2 and the empty array inside the second one
    // are skipped along with it.
    EXPECT_EQ(reader.positions, (std::vector<int>{1, 3, 10}));
    EXPECT_EQ(errors.reports.size(), 3u);
    EXPECT_EQ(errors.reports[0], "W@1:Unhandled element value.");
}

// An array with just a blank is not empty, so the reader is called once, at 1, and declines. The
// skip then finds a closing bracket where a value should be, and its failure must end readArray
// instead of leading to another element.
TEST(BtJSonParserTest, AFailedSkipEndsTheReading) {
    struct Case {
        const char* label;
        const char* text;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"blank array: nothing to skip, although a separator follows",
         "[ ]",
         {"W@1:Unhandled element value.", "E@2:Unexpected character ']'."}},
        {"a stray brace", "[ }", {"W@1:Unhandled element value.", "E@2:Unexpected character '}'."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingErrorHandler errors;
        BtJSonParser parser(c.text, errors);
        DecliningArrayReader reader;
        EXPECT_FALSE(parser.readArray(reader));
        EXPECT_EQ(reader.positions, std::vector<int>{1});
        EXPECT_EQ(errors.reports, c.reports);
    }
}

TEST(BtJSonParserTest, AMemberValueThatCannotBeSkippedFailsTheObject) {
    RecordingErrorHandler errors;
    BtJSonParser parser("{\"x\":}", errors);
    OneMemberReader reader;
    // The reader itself returns true for x, so the failure can only come from skipping a value
    // that is not there.
    EXPECT_FALSE(parser.readObject(reader));
    ASSERT_EQ(errors.reports.size(), 2u);
    EXPECT_EQ(errors.reports[0], "W@5:Unhandled value for member x.");
}

// Answers each value with the same result and reads nothing, so a container offered to it stays
// untouched.
class DecliningValueHandler : public BtJSonParser::ValueHandler {
public:
    bool number(BtJSonParser&, double) override { return result; }
    bool string(BtJSonParser&, const std::string&) override { return result; }
    bool array(BtJSonParser&) override { return result; }
    bool object(BtJSonParser&) override { return result; }
    bool null(BtJSonParser&) override { return result; }
    bool result = true;
};

TEST(BtJSonParserTest, ADeclinedTopLevelContainerLeavesTheCursorOnItsBracket) {
    RecordingErrorHandler errors;
    BtJSonParser parser("  [1]", errors);
    DecliningValueHandler handler;
    EXPECT_TRUE(parser.readValue(handler));
    // The blanks before the bracket are consumed and the bracket is not. Unlike readArray and
    // readObject, readValue neither warns about nor skips what its handler left, so that is up to
    // the caller.
    EXPECT_EQ(parser.cursor - parser.start, 2);
    EXPECT_TRUE(errors.reports.empty());
}

class StoppingArrayReader : public BtJSonParser::ArrayReader {
public:
    bool element(BtJSonParser& parser) override {
        int value = 0;
        // Fails on the 2 only after reading it, which lets the test see where the cursor stops.
        return parser.readInt(value) && value != 2;
    }
};

TEST(BtJSonParserTest, ACallbackThatFailsEndsTheReadingWithoutAMessage) {
    RecordingErrorHandler errors;
    BtJSonParser parser("[1,2,3]", errors);
    StoppingArrayReader reader;
    EXPECT_FALSE(parser.readArray(reader));
    // A false result from a callback ends the reading silently, so a callback that wants a message
    // has to report it itself.
    EXPECT_TRUE(errors.reports.empty());
    // The cursor stands behind the 2, at 4, and the following comma is not consumed.
    EXPECT_EQ(parser.cursor - parser.start, 4);

    BtJSonParser scalar("\"x\"", errors);
    DecliningValueHandler failing;
    // The same rule for a scalar: the string itself is well formed, and only the handler's answer
    // makes the read fail.
    failing.result = false;
    EXPECT_FALSE(scalar.readValue(failing));
    EXPECT_TRUE(errors.reports.empty());
}

TEST(BtJSonParserTest, LookAheadSkipsWhiteSpaceAndConsumesNothingElse) {
    RecordingErrorHandler errors;
    BtJSonParser parser(" \t\"x\" -1 +1", errors);
    EXPECT_TRUE(parser.nextIsString());
    EXPECT_FALSE(parser.nextIsNumber());
    // Two look-ahead calls moved the cursor over the two blanks and no further.
    EXPECT_EQ(parser.cursor - parser.start, 2);
    std::string text = "old";
    EXPECT_TRUE(parser.readString(text));
    // The result replaces the earlier contents of the string and is not appended to them.
    EXPECT_EQ(text, "x");
    EXPECT_TRUE(parser.nextIsNumber());
    EXPECT_FALSE(parser.nextIsString());
    double value = 0;
    EXPECT_TRUE(parser.readNumber(value));
    // A plus sign is not taken as the start of a number here, although readNumber would accept it.
    EXPECT_FALSE(parser.nextIsNumber());
    EXPECT_EQ(*parser.cursor, '+');
}

TEST(BtJSonParserTest, OneParserReadsValuesOneAfterAnother) {
    Tracer tracer;
    RecordingErrorHandler errors;
    BtJSonParser parser("1 [2] \"3\"", errors);
    EXPECT_TRUE(parser.readValue(tracer));
    EXPECT_TRUE(parser.readValue(tracer));
    EXPECT_TRUE(parser.readValue(tracer));
    // The values need no separator between them, and the trace has no commas because the tracer
    // writes those only inside a container.
    EXPECT_EQ(tracer.trace, "1[2]s(3)");
}

TEST(BtJSonParserTest, ReportOperationsSendTheirTexts) {
    RecordingErrorHandler errors;
    BtJSonParser parser("ab", errors);
    // unknownMember only warns, while unknownMemberError reports the same text as an error.
    parser.unknownMember("m");
    parser.unknownMemberError("n");
    parser.warning("w");
    parser.error("e");
    // A match consumes the character, so the mismatch that follows is reported at 1.
    EXPECT_TRUE(parser.expectChar('a'));
    EXPECT_FALSE(parser.expectChar('x'));
    EXPECT_EQ(errors.reports,
              (std::vector<std::string>{"W@0:Unknown member 'm'.", "E@0:Unknown member 'n'.",
                                        "W@0:w", "E@0:e", "E@1:Expecting 'x', but found 'b'."}));
}

TEST(BtJSonParserTest, NestingIsLimited) {
    const int limit = BtJSonParser::kMaxNesting;
    // Exactly as many levels as allowed must still be read; one more bracket has to fail.
    const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_TRUE(readValueOf(deepest.c_str()).ok);

    const std::string tooDeepError =
        "E@" + std::to_string(limit) + ":Arrays and objects nested deeper than 512 levels.";
    const std::string tooDeep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    ParseResult arrays = readValueOf(tooDeep.c_str());
    EXPECT_FALSE(arrays.ok);
    // One report only: the arrays around the failing one must return without adding messages of
    // their own.
    EXPECT_EQ(arrays.reports, std::vector<std::string>{tooDeepError});

    std::string objects;
    // Alternates arrays and objects up to limit + 1 levels, so separate counts for the two kinds
    // would let this text pass.
    for (int i = 0; i <= limit; ++i) {
        objects += i % 2 == 0 ? "[" : "{\"k\":";
    }
    ParseResult mixed = readValueOf(objects.c_str());
    EXPECT_FALSE(mixed.ok);
    EXPECT_EQ(mixed.reports.size(), 1u);
    EXPECT_NE(mixed.reports[0].find("nested deeper than 512"), std::string::npos);

    // Skipping counts the levels too; a hostile text does not exhaust the stack.
    const std::string hostile = std::string(1000000, '[');
    RecordingErrorHandler errors;
    BtJSonParser parser(hostile.c_str(), errors);
    EXPECT_FALSE(parser.skipValue());
    EXPECT_EQ(errors.reports.size(), 1u);
}

TEST(BtJSonParserTest, ReadyMadeHelpers) {
    BtJSonParser::IgnoreErrorHandler ignore;
    BtJSonParser failing("[1,", ignore);
    // skipValue must fail at the end of the text even if the error handler throws the message
    // away.
    EXPECT_FALSE(failing.skipValue());

    Tracer tracer;
    JSonParser_GenericArrayReader reader(tracer);
    BtJSonParser parser("[1,\"a\",null]", ignore);
    EXPECT_TRUE(parser.readArray(reader));
    // The ready-made reader hands each element straight to the value handler. The tracer's own
    // element() is not involved, so no commas appear.
    EXPECT_EQ(tracer.trace, "1s(a)null");
}

}  // namespace

TEST(BtJSonParserTest, IgnoringHandlersConsumeWholeValuesAndReportTheirErrors) {
    struct Case {
        const char* label;
        const char* text;
        bool ok;
        long cursor;
        size_t reports;
    };
    // The cursor has to stop right behind the value, as in the first case, where the array ends at
    // 12 and " tail" is left. Broken values still fail with one report, because ignoring a value
    // does not mean accepting bad syntax.
    const Case cases[] = {
        {"scalars", "[1,\"x\",null] tail", true, 12, 0},
        {"nesting", "[{\"a\":[1,{\"b\":[]}]},[[2]]],", true, 26, 0},
        {"object", "{\"a\":{\"b\":[1,2]},\"c\":null}!", true, 26, 0},
        {"broken inside", "[1,{\"a\":x}]", false, 8, 1},
        {"unterminated", "[[1,2]", false, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingErrorHandler errors;
        BtJSonParser parser(c.text, errors);
        JSonParser_IgnoreValueHandler handler;
        EXPECT_EQ(c.ok, parser.readValue(handler));
        EXPECT_EQ(c.cursor, long(parser.cursor - parser.start));
        EXPECT_EQ(c.reports, errors.reports.size());
    }

    BtJSonParser::IgnoreErrorHandler ignore;
    JSonParser_IgnoreObjectReader members;
    BtJSonParser object("{\"a\":[1,[2]],\"b\":{}}", ignore);
    EXPECT_TRUE(object.readObject(members));
    // Standing on the terminating NUL shows that each member was consumed with its nesting, up to
    // the closing brace.
    EXPECT_EQ('\0', *object.cursor);
    JSonParser_IgnoreArrayReader elements;
    BtJSonParser array("[{\"a\":1},[],\"s\"]", ignore);
    EXPECT_TRUE(array.readArray(elements));
    EXPECT_EQ('\0', *array.cursor);
}
