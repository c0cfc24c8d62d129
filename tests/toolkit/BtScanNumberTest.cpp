// Tests of the value scanners: integers, floats, truth values, colours, XYZ triples, frame rates.
#include "toolkit/BtScanNumber.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "tests/support/StatusText.h"
#include "toolkit/BtDLListCursor.h"

namespace {

// The list stores untyped pointers, so each item must be cast back to BtXYZ before delete.
// Removing from the end until count is 0 leaves the list ready to be filled again.
void deleteAll(BtDoubleLinkedList& list) {
    while (list.count > 0) {
        delete static_cast<BtXYZ*>(list.remove(list.lastNode()));
    }
}

}  // namespace

TEST(BtScanNumberTest, FloatsAreTakenOneAfterAnother) {
    BtExceptionHandler handler;
    // Each scan skips the blanks in front of its number and cuts both off the text. The blank
    // after 3.5 stays until the second call skips it.
    BtStr text("  3.5 4");
    float value = 0;
    ASSERT_TRUE(BtScanFloat(text, value, handler));
    EXPECT_FLOAT_EQ(3.5f, value);
    EXPECT_STREQ(" 4", text.cStr());
    ASSERT_TRUE(BtScanFloat(text, value, handler));
    EXPECT_FLOAT_EQ(4.0f, value);
    EXPECT_STREQ("", text.cStr());
    EXPECT_FALSE(handler.hasMessages());
}

TEST(BtScanNumberTest, FloatFaults) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Blank text gets a message of its own. Words that strtod would accept, such as "inf" and
    // "nan", are refused like any other word, and so is a number too large for a double.
    const Case cases[] = {
        {"", "No value given."},
        {"   ", "No value given."},
        {"abc", "Invalid floating point value."},
        {"inf", "Invalid floating point value."},
        {"nan", "Invalid floating point value."},
        {"1e309", "Invalid floating point value."},
        // Beyond the float range: refused rather than turned into an infinity.
        {"1e39", "Invalid floating point value."},
        {"-3.5e38", "Invalid floating point value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BtExceptionHandler handler;
        BtStr text(c.text);
        // A marker value: it must still be there after the failure, which shows that the result is
        // written on success alone.
        float value = 7;
        EXPECT_FALSE(BtScanFloat(text, value, handler));
        EXPECT_EQ(c.message, topText(handler));
        EXPECT_FLOAT_EQ(7.0f, value);
        // A failed scan has still dropped the leading blanks, so the text is compared with a
        // trimmed copy: "   " ends up empty, while "abc" is unchanged.
        BtStr trimmed(c.text);
        trimmed.trimLeft();
        EXPECT_STREQ(trimmed.cStr(), text.cStr());
    }
    float value = 0;
    // Too small is treated differently from too large: 1e-50 is below the smallest float and is
    // accepted as 0.
    BtStr text("1e-50");
    EXPECT_TRUE(BtScanFloat(text, value));
    EXPECT_FLOAT_EQ(0.0f, value);
}

TEST(BtScanNumberTest, DoublesStopWhereStrtodStops) {
    BtExceptionHandler handler;
    double value = 0;
    // The number need not end at a blank. Scanning stops at the first character that cannot belong
    // to it and leaves "abc" for the next scanner.
    BtStr text("12abc");
    ASSERT_TRUE(BtScanDouble(text, value, true, handler));
    EXPECT_DOUBLE_EQ(12.0, value);
    EXPECT_STREQ("abc", text.cStr());

    text = "1e3 x";
    ASSERT_TRUE(BtScanDouble(text, value, true, handler));
    EXPECT_DOUBLE_EQ(1000.0, value);
    // The same text is refused by BtScanFloat, since it is beyond the float range but well within
    // that of a double.
    text = "1e39";
    ASSERT_TRUE(BtScanDouble(text, value, true, handler));
    EXPECT_DOUBLE_EQ(1e39, value);

    // A refused value is still handed out; an empty text hands out nothing.
    text = "inf";
    EXPECT_FALSE(BtScanDouble(text, value, true, handler));
    // Callers must go by the return value and not by the number: here value holds an infinity
    // after a failure, and below, "x" overwrites it with 0.
    EXPECT_TRUE(std::isinf(value));
    EXPECT_STREQ("inf", text.cStr());
    text = "x";
    EXPECT_FALSE(BtScanDouble(text, value, true, handler));
    EXPECT_DOUBLE_EQ(0.0, value);
    value = 5;
    text = "";
    EXPECT_FALSE(BtScanDouble(text, value, true, handler));
    EXPECT_DOUBLE_EQ(5.0, value);
    // The handler was not cleared after the earlier failures, so this looks at the newest message,
    // the one for the empty text.
    EXPECT_EQ("No value given.", topText(handler));

    // Cleared so that the next check can prove that a false third argument keeps the failure
    // silent. The overload without a handler must likewise leave the process-wide one empty.
    handler.clear();
    text = "x";
    EXPECT_FALSE(BtScanDouble(text, value, false, handler));
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_FALSE(BtScanDouble(text, value, false));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST(BtScanNumberTest, IntegersAndTheirRanges) {
    struct Case {
        const char* text;
        bool ok;
        long value;
        const char* rest;
    };
    // Numbers are read in base ten, so "1e3" gives 1 and leaves "e3". 9223372036854775807 is the
    // largest 64-bit long; one more is refused and not clamped. A refused text stays whole, but
    // value becomes 0 and does not keep the 99 set below.
    const Case longs[] = {
        {" 42 x", true, 42, " x"},
        {"-17", true, -17, ""},
        {"+8", true, 8, ""},
        {"1e3", true, 1, "e3"},
        {"12abc", true, 12, "abc"},
        {"9223372036854775807", true, LONG_MAX, ""},
        {"9223372036854775808", false, 0, "9223372036854775808"},
        {"-99999999999999999999", false, 0, "-99999999999999999999"},
        {"abc", false, 0, "abc"},
        {"", false, 0, ""},
    };
    for (const Case& c : longs) {
        SCOPED_TRACE(c.text);
        BtExceptionHandler handler;
        BtStr text(c.text);
        long value = 99;
        EXPECT_EQ(c.ok, BtScanLong(text, value, handler));
        EXPECT_EQ(c.value, value);
        EXPECT_STREQ(c.rest, text.cStr());
        EXPECT_EQ(c.ok ? "" : "Invalid integer value.", topText(handler));
    }

    // Both ends of the int range pass and one step beyond fails. 4294967296 is 2 to the 32nd,
    // which would become 0 if it were cut to 32 bits before the range check. Unlike BtScanLong, a
    // failed BtScanInt leaves the caller's 99.
    const Case ints[] = {
        {"2147483647", true, INT_MAX, ""},       {"-2147483648", true, INT_MIN, ""},
        {"2147483648", false, 99, "2147483648"}, {"-2147483649", false, 99, "-2147483649"},
        {"4294967296", false, 99, "4294967296"}, {" x", false, 99, "x"},
    };
    for (const Case& c : ints) {
        SCOPED_TRACE(c.text);
        BtStr text(c.text);
        int value = 99;
        EXPECT_EQ(c.ok, BtScanInt(text, value));
        EXPECT_EQ(c.value, value);
        EXPECT_STREQ(c.rest, text.cStr());
        // The overload without a handler reports to the process-wide one, so the message is looked
        // up there.
        EXPECT_EQ(c.ok ? "" : "Invalid integer value.", takeGlobalMessage());
    }
}

TEST(BtScanNumberTest, ALongPrivateLineIsScannedToItsEnd) {
    // Removing from the front of a private text moves the rest down now and then; every value
    // must still come out in order.
    std::string line;
    // The values run from -1000 to 33993 in steps of 7. No two are equal, so a number that is
    // skipped, repeated or split shows up at once.
    for (int i = 0; i < 5000; ++i) {
        line += ' ' + std::to_string(i * 7 - 1000);
    }
    BtStr text(line.c_str());
    BtExceptionHandler handler;
    int value = 0;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(BtScanInt(text, value, handler)) << i;
        ASSERT_EQ(i * 7 - 1000, value);
    }
    EXPECT_STREQ("", text.cStr());
    EXPECT_FALSE(handler.hasMessages());
}

TEST(BtScanNumberTest, UnsignedIntegersTakeAnyBase) {
    struct Case {
        const char* text;
        bool ok;
        unsigned long value;
    };
    // The prefix picks the base: 0x1F is 31 in hexadecimal, and 017 is 1 * 8 + 7 = 15 in octal.
    // The largest 64-bit value passes and the next one fails. A minus sign is accepted in front of
    // zero.
    const Case cases[] = {
        {"0x1F", true, 31},
        {"017", true, 15},
        {"42", true, 42},
        {"-0", true, 0},
        {"18446744073709551615", true, ULONG_MAX},
        {"18446744073709551616", false, 0},
        // strtoul would negate these into huge values.
        {"-1", false, 0},
        {"-0x10", false, 0},
        {"x", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BtStr text(c.text);
        // The two overloads differ on failure: the one that takes a pointer stores 0, while the
        // one that takes a reference leaves the 99. Both start from 99 so that the difference can
        // be seen.
        unsigned long plain = 99;
        EXPECT_EQ(c.ok, BtScanUnsignedLong(text, &plain));
        EXPECT_EQ(c.value, plain);
        EXPECT_EQ(c.ok ? "" : "Invalid integer value.", takeGlobalMessage());

        BtStr again(c.text);
        unsigned long wrapped = 99;
        EXPECT_EQ(c.ok, BtScanUnsignedLong(again, wrapped));
        EXPECT_EQ(c.ok ? c.value : 99, wrapped);
        takeGlobalMessage();
    }

    unsigned value = 99;
    // 4294967295 is the largest 32-bit unsigned value. The next number up must be refused, with
    // the text whole and value still holding the result of this scan.
    BtStr text(" 4294967295 x");
    ASSERT_TRUE(BtScanUnsigned(text, value));
    EXPECT_EQ(4294967295u, value);
    EXPECT_STREQ(" x", text.cStr());
    text = "4294967296";
    EXPECT_FALSE(BtScanUnsigned(text, value));
    EXPECT_EQ(4294967295u, value);
    EXPECT_STREQ("4294967296", text.cStr());
    EXPECT_EQ("Invalid integer value.", takeGlobalMessage());
}

TEST(BtScanNumberTest, ColoursConsumeTheirDigits) {
    int value = 0;
    // Both notations are hexadecimal: six digits after '#', or a 0x prefix with fewer. The first
    // scan leaves the blank that the second one skips.
    BtStr text("  #123456 0x1f");
    ASSERT_TRUE(BtScanColor(text, value));
    EXPECT_EQ(0x123456, value);
    EXPECT_STREQ(" 0x1f", text.cStr());
    ASSERT_TRUE(BtScanColor(text, value));
    EXPECT_EQ(31, value);
    EXPECT_STREQ("", text.cStr());

    // "#12345" is one digit short, and 0x100000000 needs 33 bits and so does not fit an int. Empty
    // text gets the same message as a wrong word here, unlike in the number scanners.
    const char* const faults[] = {"#12345", "0x100000000", "red", ""};
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        BtStr bad(fault);
        value = 5;
        EXPECT_FALSE(BtScanColor(bad, value));
        EXPECT_EQ(5, value);
        // None of these texts begins with a blank, so the whole text must still be there.
        EXPECT_STREQ(fault, bad.cStr());
        EXPECT_EQ("Invalid color value.", takeGlobalMessage());
    }
}

TEST(BtScanNumberTest, TruthValuesAreWholeWords) {
    struct Case {
        const char* text;
        bool ok;
        int value;
        const char* rest;
    };
    // Letter case does not matter, and the word must end where the match ends: "yes," leaves the
    // comma, but "yes1" is refused as a whole. Of the digits, 0 and 1 are accepted and 2 is not.
    const Case cases[] = {
        {"On", true, 1, ""},          {"no", true, 0, ""},        {" yes,", true, 1, ","},
        {"TRUE x", true, 1, " x"},    {"0", true, 0, ""},         {"1;", true, 1, ";"},
        {"maybe", false, 7, "maybe"}, {"yes1", false, 7, "yes1"}, {"2", false, 7, "2"},
        {"", false, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BtExceptionHandler handler;
        BtStr text(c.text);
        // 7 is neither truth value, so a write on failure would be noticed.
        int value = 7;
        EXPECT_EQ(c.ok, BtScanBool(text, value, handler));
        EXPECT_EQ(c.value, value);
        EXPECT_STREQ(c.rest, text.cStr());
        EXPECT_EQ(c.ok ? "" : "Invalid boolean value.", topText(handler));
    }
}

TEST(BtScanNumberTest, TriplesNeedAllThreeNumbers) {
    BtExceptionHandler handler;
    BtXYZ value = {0, 0, 0};
    BtStr text(" 1 -2.5 3e2 rest");
    ASSERT_TRUE(BtScanXYZ(text, value, handler));
    EXPECT_FLOAT_EQ(1.0f, value.x);
    EXPECT_FLOAT_EQ(-2.5f, value.y);
    EXPECT_FLOAT_EQ(300.0f, value.z);
    EXPECT_STREQ(" rest", text.cStr());

    // A fault is reported in two places: the reason goes to the given handler, and the name of the
    // component goes to the process-wide one.
    const char* const components[] = {"Invalid X component", "Invalid Y component",
                                      "Invalid Z component"};
    const char* const texts[] = {"x 2 3", "1 y 3", "1 2"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i]);
        BtExceptionHandler numbers;
        BtStr bad(texts[i]);
        // In "1 y 3" the X value has already been read as 1 when Y fails, yet the triple must keep
        // its 7 and the text must get its "1" back. Nothing is handed out until all three numbers
        // are good.
        BtXYZ untouched = {7, 8, 9};
        EXPECT_FALSE(BtScanXYZ(bad, untouched, numbers));
        EXPECT_FLOAT_EQ(7.0f, untouched.x);
        EXPECT_STREQ(texts[i], bad.cStr());
        // The third text simply ends after "1 2", so its reason is a missing value and not an
        // invalid one.
        EXPECT_EQ(i < 2 ? "Invalid floating point value." : "No value given.", topText(numbers));
        EXPECT_EQ(components[i], takeGlobalMessage());
    }
}

TEST(BtScanNumberTest, TripleListsStopAtTheFirstFault) {
    BtDoubleLinkedList list;
    // A line feed separates triples just as a blank does, and the blanks at the end must not be
    // taken for the start of a third one.
    BtStr text("1 2 3\n 4 5 6  ");
    ASSERT_TRUE(BtScanXYZList(text, list));
    ASSERT_EQ(2, list.count);
    // Triples are appended in text order: index 1 holds 4 5 6, and index 0 holds 1 2 3. The caller
    // owns them and has to delete them.
    EXPECT_FLOAT_EQ(6.0f, static_cast<BtXYZ*>(list[1])->z);
    EXPECT_FLOAT_EQ(1.0f, static_cast<BtXYZ*>(list[0])->x);
    deleteAll(list);

    // The first triple is complete and stays in the list although the call fails on the second, so
    // a caller has to free the items after a failure too.
    text = "1 2 3 4 5";
    EXPECT_FALSE(BtScanXYZList(text, list));
    EXPECT_EQ(1, list.count);
    EXPECT_EQ("Invalid Z component", topText(BtGlobalExceptionHandler));
    BtGlobalExceptionHandler.clear();
    deleteAll(list);

    // No triples at all counts as success, with nothing added.
    text = "";
    EXPECT_TRUE(BtScanXYZList(text, list));
    EXPECT_EQ(0, list.count);
}

TEST(BtScanNumberTest, FrameRatesByName) {
    BtExceptionHandler handler;
    int rate = -1;
    // The name is matched as a whole word, suffix included, and the result is a code and not the
    // rate itself: 4 for "29.97df" and 9 for "60". A tab ends the word as well as a blank does.
    BtStr text(" 29.97df rest");
    ASSERT_TRUE(BtScanTimecodeRate(text, rate, handler));
    EXPECT_EQ(4, rate);
    EXPECT_STREQ(" rest", text.cStr());
    text = "60\t";
    ASSERT_TRUE(BtScanTimecodeRate(text, rate));
    EXPECT_EQ(9, rate);
    EXPECT_STREQ("\t", text.cStr());

    // An unknown name leaves the text but still changes rate, from 9 to 11. Code that wants to
    // keep its old rate must test the return value before using the new one.
    text = "31 x";
    EXPECT_FALSE(BtScanTimecodeRate(text, rate, handler));
    EXPECT_EQ(11, rate);
    EXPECT_STREQ("31 x", text.cStr());
    EXPECT_EQ("Unsupported timecode rate.", topText(handler));

    // With no word at all, the message is the same, but rate is not touched and stays -1.
    rate = -1;
    text = "  ";
    EXPECT_FALSE(BtScanTimecodeRate(text, rate));
    EXPECT_EQ(-1, rate);
    EXPECT_EQ("Unsupported timecode rate.", takeGlobalMessage());
}
