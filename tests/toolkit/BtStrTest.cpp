// Tests of BtStr: sharing, capacity, front removal, self-sourced edits and the exact results.
#include "toolkit/BtStr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>

// Reads the representation behind a string; a friend of BtStr.
class BtStrTestAccess {
public:
    // Two strings share their text exactly when these pointers are equal, which comparing contents
    // cannot show.
    static const BtStr::Rep* rep(const BtStr& s) { return s.rep; }
    // Number of bytes in the shared buffer before this string's text. It belongs to the string and
    // not to the representation, so copies can start at different places.
    static int64_t offset(const BtStr& s) { return s.offset; }
};

namespace {

const BtStr::Rep* repOf(const BtStr& s) { return BtStrTestAccess::rep(s); }
int64_t offsetOf(const BtStr& s) { return BtStrTestAccess::offset(s); }

// Goes by the length instead of the first NUL, so a NUL inside a text would show up as a
// difference.
std::string textOf(const BtStr& s) { return std::string(s.cStr(), static_cast<size_t>(s.length())); }

// The expected text is a C string whose strlen is also compared with the length, so these cases
// cannot describe results that hold NULs.
struct EditCase {
    const char* label;
    const char* initial;
    std::function<void(BtStr&)> edit;
    const char* expected;
};

// Runs every case on a fresh string and again on a private string whose text starts behind
// bytes left from a front removal, so that edits must honour the offset.
void runEditCases(const EditCase* cases, size_t count)
{
    const std::string skipped = "~~~";
    for (size_t i = 0; i < count; ++i) {
        const EditCase& c = cases[i];
        SCOPED_TRACE(c.label);
        for (const bool withOffset : {false, true}) {
            SCOPED_TRACE(withOffset ? "with offset" : "fresh");
            BtStr s((withOffset ? skipped + c.initial : std::string(c.initial)).c_str());
            if (withOffset) {
                // A pointer into the string's own buffer just moves the offset. Calling remove
                // would not do here: for "abc" behind three bytes the size is 7, the offset 3 is
                // not below (7 - 1) / 2, and the text would be moved back to the start.
                s = s.cStr() + skipped.size();
                // Without this check a changed assignment could quietly turn the second pass into
                // a repeat of the first.
                ASSERT_EQ(offsetOf(s), static_cast<int64_t>(skipped.size()));
            }
            c.edit(s);
            ASSERT_FALSE(s.isNull());
            EXPECT_EQ(textOf(s), c.expected);
            EXPECT_EQ(s.length(), static_cast<int>(std::strlen(c.expected)));
            // Fetched after the edit, because an edit may give the string another representation.
            const BtStr::Rep* rep = repOf(s);
            // The size counts the terminator, so the last counted byte must be NUL.
            EXPECT_EQ(rep->buffer[rep->size - 1], '\0');
            // The representation's length includes the bytes in front of the text: nine less an
            // offset of three leaves six.
            EXPECT_EQ(rep->length() - offsetOf(s), s.length());
            s.checkTerminator();
        }
    }
}

TEST(BtStrTest, NullStringIsDistinctFromEmpty)
{
    const BtStr byDefault;
    const BtStr fromNull(static_cast<const char*>(nullptr));
    // A null pointer wins over the length and does not give three padding bytes.
    const BtStr fromNullWithLength(nullptr, 3);
    const BtStr empty("");

    EXPECT_TRUE(byDefault.isNull());
    EXPECT_TRUE(fromNull.isNull());
    EXPECT_TRUE(fromNullWithLength.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.length(), 0);

    EXPECT_TRUE(byDefault == fromNull);
    // The casts pick the const char* overloads. Both operand orders are tested because each is a
    // call of its own.
    EXPECT_TRUE(byDefault == static_cast<const char*>(nullptr));
    EXPECT_TRUE(static_cast<const char*>(nullptr) == byDefault);
    // Null and empty compare as different, although cStr gives "" for both.
    EXPECT_FALSE(byDefault == empty);
    EXPECT_FALSE(empty == byDefault);
    EXPECT_FALSE(byDefault == "");
    EXPECT_FALSE("" == byDefault);
    EXPECT_TRUE(byDefault != "");
    EXPECT_FALSE(empty == static_cast<const char*>(nullptr));
    EXPECT_TRUE(empty == "");
}

TEST(BtStrTest, AssigningNullOrMakeNullReleasesTheText)
{
    BtStr s("abc");
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.isNull());
    s = "abc";
    s.makeNull();
    EXPECT_TRUE(s.isNull());
    BtStr t("x");
    // Assigning a null string drops the old text and hands on the null state.
    t = s;
    EXPECT_TRUE(t.isNull());
}

TEST(BtStrTest, NullStringStaysNullAndSafe)
{
    BtStr s;
    EXPECT_EQ(s.length(), 0);
    EXPECT_STREQ(s.cStr(), "");
    // The edits up to detach must all leave a null string null. Text enters by assignment, by
    // format or by reading from a stream, and not by appending.
    s.append("abc");
    s.appendRepeated(3, 'x');
    s.prependRepeated(3, 'x');
    s.appendPadded("abc", 5);
    s.appendFormat("%d", 5);
    s.insert(0, "abc");
    s.remove(0, 1);
    s.replace(0, 0, "abc");
    s.replaceFirst("a", "b");
    s.replaceAll("a", "b");
    s.removeFirst("a");
    s.setChar(0, 'a');
    s.toUpper();
    s.toLower();
    s.trimLeft();
    s.trimRight();
    s.removeWhiteSpace();
    s.resize(4);
    s.truncate(0);
    s.detach();
    EXPECT_TRUE(s.isNull());
    EXPECT_FALSE(s.find("a"));
    EXPECT_EQ(s.count('a'), 0);
    // Taking pieces of a null string gives null again, also where a longer count would otherwise
    // pad with blanks.
    EXPECT_TRUE(s.left(3).isNull());
    EXPECT_TRUE(s.right(3).isNull());
    EXPECT_TRUE(s.mid(0, 3).isNull());
    EXPECT_TRUE(s.substr(0, 3).isNull());
    EXPECT_TRUE(s.token(" ").isNull());
    EXPECT_TRUE(s.takeToken(" ").isNull());
    EXPECT_TRUE(s.takeLine().isNull());
    EXPECT_TRUE(s.isNull());
    // Even for a null string the caller gets an allocated empty text and has to release it with
    // delete[].
    char* copy = s.newCStr();
    EXPECT_STREQ(copy, "");
    delete[] copy;
    s.checkTerminator();
}

TEST(BtStrTest, CapacityIsTheSizeRoundedUpToFour)
{
    BtStr s("abc");
    // The pointer may be kept across the edits below because the string has no other owner and is
    // changed in place.
    const BtStr::Rep* rep = repOf(s);
    EXPECT_EQ(rep->size, 4);
    EXPECT_EQ(rep->capacity(), 4);
    EXPECT_EQ(rep->count(), 1);

    // Four characters and the terminator need 5 bytes, and rounding up to a multiple of four gives
    // 8.
    s.append("d");
    EXPECT_EQ(rep->size, 5);
    EXPECT_EQ(rep->capacity(), 8);
    EXPECT_EQ(textOf(s), "abcd");

    // Within the capacity the block stays where it is.
    const char* before = rep->buffer;
    // Six characters and the terminator are 7 bytes, which still fit into 8.
    s.append("ef");
    EXPECT_EQ(rep->buffer, before);

    // Shortening gives capacity back too: three characters and the terminator round to 4.
    s.truncate(3);
    EXPECT_EQ(rep->size, 4);
    EXPECT_EQ(rep->capacity(), 4);
    EXPECT_EQ(textOf(s), "abc");

    EXPECT_EQ(BtStr("").lengthWithTerminator(), 1);
    EXPECT_EQ(repOf(BtStr(""))->size, 1);
}

TEST(BtStrTest, CopiesShareOneRepresentation)
{
    BtStr s("abcdef");
    BtStr t(s);
    EXPECT_EQ(repOf(s), repOf(t));
    EXPECT_EQ(repOf(s)->count(), 2);
    BtStr u;
    u = t;
    EXPECT_EQ(repOf(s)->count(), 3);
    // Self-assignment must neither release the text nor count a further owner.
    u = u;
    EXPECT_EQ(repOf(s)->count(), 3);
    u.makeNull();
    EXPECT_EQ(repOf(s)->count(), 2);
}

TEST(BtStrTest, CopyStaysUnchangedWhenOriginalIsModified)
{
    BtStr s("abcdef");
    const BtStr t(s);
    s.setChar(0, 'X');
    EXPECT_EQ(textOf(s), "Xbcdef");
    EXPECT_EQ(textOf(t), "abcdef");
    EXPECT_NE(repOf(s), repOf(t));
    // Separating gives up the old share, so the remaining copy is the sole owner again.
    EXPECT_EQ(repOf(t)->count(), 1);

    BtStr w(t);
    // Has to separate the string before handing out the pointer. Writing through it would
    // otherwise change t as well.
    char* writable = w.writableText();
    writable[1] = 'Y';
    EXPECT_EQ(textOf(w), "aYcdef");
    EXPECT_EQ(textOf(t), "abcdef");
}

TEST(BtStrTest, RemovingFromTheFrontKeepsCopiesIntact)
{
    const BtStr s("abcdef");
    BtStr t(s);
    // Removing from the front of a shared string moves this string's offset and copies nothing,
    // which is why both still use one representation.
    t.remove(0, 2);
    EXPECT_EQ(textOf(s), "abcdef");
    EXPECT_EQ(textOf(t), "cdef");
    EXPECT_EQ(repOf(s), repOf(t));
    EXPECT_EQ(repOf(s)->count(), 2);
    EXPECT_EQ(offsetOf(t), 2);

    // The first real change makes the copy, and just the visible text goes along: "cdef" and its
    // terminator are 5 bytes at offset 0.
    t.setChar(0, 'X');
    EXPECT_EQ(textOf(t), "Xdef");
    EXPECT_EQ(textOf(s), "abcdef");
    EXPECT_NE(repOf(s), repOf(t));
    EXPECT_EQ(offsetOf(t), 0);
    EXPECT_EQ(repOf(t)->size, 5);
}

TEST(BtStrTest, FrontRemovalMovesTextOnlyOncePastHalf)
{
    BtStr s("abcdefghij");
    const BtStr::Rep* rep = repOf(s);
    const char* buffer = rep->buffer;
    // The offset 2 is below (11 - 1) / 2 = 5, so the text stays in place.
    s.remove(0, 2);
    EXPECT_EQ(offsetOf(s), 2);
    // The size still counts the two removed bytes.
    EXPECT_EQ(rep->size, 11);
    EXPECT_EQ(rep->buffer, buffer);
    EXPECT_EQ(textOf(s), "cdefghij");

    // New offset 6 is not below (11 - 1) / 2: the rest is moved to the buffer's start.
    s.remove(0, 4);
    EXPECT_EQ(textOf(s), "ghij");
    EXPECT_EQ(offsetOf(s), 0);
    // The four remaining characters and the terminator are left, and the block shrinks to the next
    // multiple of four.
    EXPECT_EQ(rep->size, 5);
    EXPECT_EQ(rep->capacity(), 8);
}

TEST(BtStrTest, ConsumingAPrivateStringFromTheFrontKeepsItCompact)
{
    // The repeating alphabet makes a move by a wrong distance visible, which equal characters
    // would hide.
    std::string expected(1000, 'x');
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<char>('a' + i % 26);
    BtStr s(expected.c_str());
    while (s.length() > 0) {
        // A thousand is not a multiple of three, so the last round removes the single character
        // that is left and asks for no more than exists.
        s.remove(0, 3 < s.length() ? 3 : s.length());
        expected.erase(0, 3);
        ASSERT_EQ(textOf(s), expected);
        // The bytes before the text never outgrow the text itself.
        ASSERT_LE(offsetOf(s), repOf(s)->size / 2);
    }
}

TEST(BtStrTest, AssigningOwnAdvancedPointerOnlyMovesTheOffset)
{
    BtStr s("hello");
    const BtStr::Rep* rep = repOf(s);
    const char* buffer = rep->buffer;
    // The pointer lies inside the string's own text, so no character is copied.
    s = s.cStr() + 2;
    EXPECT_EQ(textOf(s), "llo");
    EXPECT_EQ(repOf(s), rep);
    EXPECT_EQ(rep->buffer, buffer);
    EXPECT_EQ(offsetOf(s), 2);

    BtStr t("hello");
    const BtStr copy(t);
    // This works on a shared string as well, since the offset is the string's own and the copy
    // keeps its 0.
    t = t.cStr() + 4;
    EXPECT_EQ(textOf(t), "o");
    EXPECT_EQ(textOf(copy), "hello");
    EXPECT_EQ(repOf(t), repOf(copy));
}

TEST(BtStrTest, AssigningAPointerPastTheTerminatorMakesAFreshCopy)
{
    BtStr s("abcdef");
    // Leaves a size of 6 in a capacity of 8. The byte at index 6 held the terminator of "abcdef"
    // and is still allocated.
    s.truncate(5);
    const BtStr::Rep* rep = repOf(s);
    ASSERT_EQ(rep->size, 6);
    ASSERT_EQ(rep->capacity(), 8);
    // buffer + size still holds the old terminator inside the allocation.
    const char* pastEnd = rep->buffer + rep->size;
    ASSERT_EQ(*pastEnd, '\0');
    // The pointer is in the block but behind the current terminator, so it cannot become an
    // offset. Its text must be read before the old representation is released.
    s = pastEnd;
    EXPECT_FALSE(s.isNull());
    EXPECT_EQ(s.length(), 0);
    // A fresh representation of one byte shows that the empty text was copied and not addressed by
    // an offset of 6.
    EXPECT_EQ(offsetOf(s), 0);
    EXPECT_EQ(repOf(s)->size, 1);
}

TEST(BtStrTest, AssigningAnUnrelatedTextReplacesTheRepresentation)
{
    BtStr s("abc");
    const BtStr copy(s);
    s = "wxyz";
    EXPECT_EQ(textOf(s), "wxyz");
    EXPECT_EQ(textOf(copy), "abc");
    EXPECT_EQ(repOf(copy)->count(), 1);

    BtStr inner("abcdef");
    // The source is the buffer that is being assigned to, so releasing it before looking at the
    // pointer would lose the text.
    inner = inner.cStr();
    EXPECT_EQ(textOf(inner), "abcdef");
}

TEST(BtStrTest, EditsSourcedFromTheStringItselfReadTheSourceFirst)
{
    // The sources point into the buffer being changed. Growing may move the block and shifting may
    // overwrite the source, so its characters must be secured first. Inserting "abc" at 1 into
    // itself gives a, abc, bc; a source read after the shift would give something else.
    const EditCase cases[] = {
        {"insert own text", "abc", [](BtStr& s) { s.insert(1, s.cStr(), 3); }, "aabcbc"},
        {"insert own text with terminator", "abc", [](BtStr& s) { s.insert(0, s.cStr() + 2); }, "cabc"},
        {"append own text", "abc", [](BtStr& s) { s.append(s.cStr()); }, "abcabc"},
        {"insert from before the offset", "hello world",
         [](BtStr& s) {
             // Leaves the offset at 2, since 2 is below (12 - 1) / 2 = 5, and the two removed
             // bytes stay in the buffer. Behind the three extra bytes it becomes 5, below (15 - 1)
             // / 2 = 7.
             s.remove(0, 2);
             // Reads back the removed "he" from in front of the text, so the source check has to
             // cover the whole buffer and not just the visible part.
             s.insert(0, s.cStr() - 2, 2);
         },
         "hello world"},
        {"replace by own text", "abcdef", [](BtStr& s) { s.replace(0, 1, s.cStr() + 1); }, "bcdefbcdef"},
        {"replace shrinking by own text", "abcdef", [](BtStr& s) { s.replace(1, 4, s.cStr() + 4); }, "aeff"},
        {"replaceFirst with own pattern and text", "abcdef",
         [](BtStr& s) { s.replaceFirst(s.cStr() + 3, s.cStr()); }, "abcabcdef"},
        {"replaceAll with own pattern and text", "xyx",
         [](BtStr& s) { s.replaceAll(s.cStr() + 2, s.cStr()); }, "xyxyxyx"},
        {"appendPadded own text", "abc", [](BtStr& s) { s.appendPadded(s.cStr(), 5); }, "abcabc  "},
        {"appendPadded own text cut", "abcdef", [](BtStr& s) { s.appendPadded(s.cStr() + 1, 2); }, "abcdefbc"},
        {"appendFormat own text", "ab", [](BtStr& s) { s.appendFormat("<%s>", s.cStr()); }, "ab<ab>"},
        {"format own text", "ab", [](BtStr& s) { s.format("%s-%s", s.cStr(), s.cStr()); }, "ab-ab"},
    };
    runEditCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(BtStrTest, SearchesReportPositionsRelativeToTheText)
{
    BtStr s("xxabcabc");
    // The offset becomes 2, and the two x stay in the buffer in front of the text.
    s.remove(0, 2);
    // A value that no search returns, to show that a failed search leaves the position alone.
    int pos = -7;
    EXPECT_TRUE(s.find("ca", &pos));
    EXPECT_EQ(pos, 2);
    EXPECT_TRUE(s.find("", &pos));
    EXPECT_EQ(pos, 0);
    pos = -7;
    // The x bytes still exist before the offset and must not be found.
    EXPECT_FALSE(s.find("x", &pos));
    EXPECT_EQ(pos, -7);
    EXPECT_TRUE(s.find("abc"));

    EXPECT_TRUE(s.findChar('c', &pos));
    EXPECT_EQ(pos, 2);
    // Searching for NUL finds the terminator, at the position equal to the length, as strchr does.
    EXPECT_TRUE(s.findChar('\0', &pos));
    EXPECT_EQ(pos, 6);
    pos = -7;
    EXPECT_FALSE(s.findChar('z', &pos));
    EXPECT_EQ(pos, -7);

    // Occurrences count from 1, so a count of 0 finds nothing.
    EXPECT_TRUE(s.findNth('b', 2, &pos));
    EXPECT_EQ(pos, 4);
    EXPECT_TRUE(s.findNth('b', 1, &pos));
    EXPECT_EQ(pos, 1);
    pos = -7;
    EXPECT_FALSE(s.findNth('b', 3, &pos));
    EXPECT_FALSE(s.findNth('b', 0, &pos));
    EXPECT_EQ(pos, -7);

    EXPECT_TRUE(s.findLast('a', &pos));
    EXPECT_EQ(pos, 3);
    pos = -7;
    EXPECT_FALSE(s.findLast('z', &pos));
    EXPECT_EQ(pos, -7);
    EXPECT_EQ(s.lastIndexOf('c'), 5);
    // A missing character gives INT_MAX and not -1, so a caller testing for a negative result
    // would take it for a position.
    EXPECT_EQ(s.lastIndexOf('z'), 2147483647);
    EXPECT_EQ(s.lastIndexOf('z'), INT_MAX);

    EXPECT_EQ(s.count('a'), 2);
    EXPECT_EQ(s.count('z'), 0);
}

TEST(BtStrTest, EndsWithComparesTheLastCharacters)
{
    const BtStr s("file.txt");
    EXPECT_TRUE(s.endsWith(".txt"));
    EXPECT_TRUE(s.endsWith("file.txt"));
    EXPECT_TRUE(s.endsWith(""));
    EXPECT_FALSE(s.endsWith(".TXT"));
    // The suffix is longer than the text, so the comparison must not start before the text.
    EXPECT_FALSE(s.endsWith("xfile.txt"));
    // A null argument is no suffix, although the empty text is one of each string.
    EXPECT_FALSE(s.endsWith(BtStr()));
}

TEST(BtStrTest, EqualityIgnoresOffsets)
{
    BtStr a("xxabc");
    a.remove(0, 2);
    const BtStr b("abc");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a != "abd");
    EXPECT_TRUE("abd" != a);
    EXPECT_FALSE(a == "ab");
}

TEST(BtStrTest, OrderingFollowsStrcmp)
{
    const BtStr a("abc");
    const BtStr b("abd");
    // One byte above 0x7F, to tell unsigned from signed comparison.
    const BtStr high("\xE9");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(b > a);
    EXPECT_TRUE(b >= a);
    EXPECT_TRUE(a <= a);
    EXPECT_TRUE(a >= a);
    EXPECT_FALSE(a < a);
    EXPECT_TRUE(a < "abd");
    EXPECT_TRUE("abb" < a);
    EXPECT_TRUE(a > "ab");
    EXPECT_TRUE("abd" > a);
    EXPECT_TRUE(a <= "abc");
    EXPECT_TRUE("abc" >= a);
    EXPECT_TRUE(a >= "abc");
    EXPECT_TRUE("abc" <= a);
    // strcmp compares bytes as unsigned: 0xE9 sorts after every ASCII letter.
    EXPECT_TRUE(a < high);

    EXPECT_LT(a.compare("abd"), 0);
    EXPECT_EQ(a.compare("abc"), 0);
    EXPECT_GT(a.compare("ab"), 0);
    // Looks at the first two characters alone, so the differing third one does not matter until
    // the limit is 3.
    EXPECT_EQ(a.compareN("abx", 2), 0);
    EXPECT_LT(a.compareN("abx", 3), 0);
    // The argument's length sets how much is compared. An empty prefix therefore matches, and one
    // longer than the text does not.
    EXPECT_EQ(a.comparePrefix("ab"), 0);
    EXPECT_EQ(a.comparePrefix(""), 0);
    EXPECT_NE(a.comparePrefix("abcd"), 0);
}

TEST(BtStrTest, CaseInsensitiveComparisonGivesTheSignOfTheText)
{
    struct Case {
        const char* label;
        const char* text;
        const char* argument;
        // The value -1 stands for the call without a limit. Other values are passed on, and a
        // limit of zero or less compares nothing and gives 0.
        int n;
        // The result must be exactly -1, 0 or 1, not just have the right sign as with compare.
        int expected;
    };
    // Bytes count as signed here, so 0xE9 sorts below "a", the reverse of the ordering operators.
    // Letters are folded to upper case: "[" is 0x5B and "A" is 0x41, hence 1, while folding down
    // to 0x61 would give -1.
    const Case cases[] = {
        {"equal ignoring case", "abc", "ABC", -1, 0},
        {"argument above", "ABC", "abd", -1, -1},
        {"argument below", "abd", "ABC", -1, 1},
        {"argument shorter", "abc", "ab", -1, 1},
        {"argument longer", "ab", "abc", -1, -1},
        {"both empty", "", "", -1, 0},
        {"text empty", "", "a", -1, -1},
        {"argument empty", "a", "", -1, 1},
        {"n zero", "abc", "xyz", 0, 0},
        {"n negative", "abc", "xyz", -5, 0},
        {"equal within n", "abcx", "ABCY", 3, 0},
        {"different within n", "abcx", "ABCY", 4, -1},
        {"text ends within n", "ab", "ABC", 5, -1},
        {"argument ends within n", "abc", "AB", 5, 1},
        {"both end within n", "ab", "AB", 5, 0},
        {"signed bytes", "\xE9", "a", -1, -1},
        {"upper case is not folded down", "[", "a", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const BtStr s(c.text);
        EXPECT_EQ(c.n == -1 ? s.compareNoCase(c.argument) : s.compareNoCase(c.argument, c.n), c.expected);
    }
    EXPECT_EQ(BtStr("abc").comparePrefixNoCase("AB"), 0);
    EXPECT_EQ(BtStr("abc").comparePrefixNoCase(""), 0);
    EXPECT_EQ(BtStr("abc").comparePrefixNoCase("ABD"), -1);
    // A text that ends before the prefix sorts below it and is no match.
    EXPECT_EQ(BtStr("ab").comparePrefixNoCase("ABC"), -1);
}

TEST(BtStrTest, ExtractionsCutPadAndShare)
{
    const BtStr s("abcdef");
    EXPECT_EQ(textOf(s.left(2)), "ab");
    // A count beyond the text is filled up with blanks to exactly that many characters.
    EXPECT_EQ(textOf(BtStr("ab").left(5)), "ab   ");
    EXPECT_EQ(textOf(s.left(0)), "");
    EXPECT_FALSE(s.left(0).isNull());

    // The end of a text can share the representation, because its terminator is already in place
    // and an offset is enough.
    const BtStr r = s.right(3);
    EXPECT_EQ(textOf(r), "def");
    EXPECT_EQ(repOf(r), repOf(s));
    // Nothing taken from the right gives a new empty string, so it does not keep the whole text
    // alive.
    const BtStr none = s.right(0);
    EXPECT_FALSE(none.isNull());
    EXPECT_EQ(none.length(), 0);
    EXPECT_NE(repOf(none), repOf(s));
    EXPECT_EQ(textOf(s.right(6)), "abcdef");

    const BtStr from = s.fromIndex(4);
    EXPECT_EQ(textOf(from), "ef");
    EXPECT_EQ(repOf(from), repOf(s));
    EXPECT_EQ(textOf(s.fromIndex(6)), "");
    EXPECT_EQ(textOf(s.dropRight(2)), "abcd");

    // A count of zero or less makes mid return the whole text, whatever the position.
    EXPECT_EQ(textOf(s.mid(2, 0)), "abcdef");
    EXPECT_EQ(textOf(s.mid(2, -3)), "abcdef");
    EXPECT_EQ(textOf(s.mid(2, 2)), "cd");
    // mid pads a short rest with blanks, here "ef" and three of them, while substr below stops at
    // the end of the text.
    EXPECT_EQ(textOf(s.mid(4, 5)), "ef   ");

    // Unlike mid, substr takes a count of zero literally.
    const BtStr emptySub = s.substr(2, 0);
    EXPECT_FALSE(emptySub.isNull());
    EXPECT_EQ(emptySub.length(), 0);
    EXPECT_EQ(textOf(s.substr(2, 100)), "cdef");
    EXPECT_EQ(textOf(s.substr(6, 3)), "");
    EXPECT_EQ(textOf(s.substr(1, 2)), "bc");

    EXPECT_EQ(textOf(s.without(1, 2)), "adef");
    EXPECT_EQ(textOf(s.without(0, 2)), "cdef");
    EXPECT_EQ(textOf(s), "abcdef");
    // The owners are s, r and from. The temporaries of the lines above have given their shares
    // back.
    EXPECT_EQ(repOf(s)->count(), 3);

    BtStr shifted("..abc");
    shifted.remove(0, 2);
    EXPECT_EQ(textOf(shifted.left(2)), "ab");
    EXPECT_EQ(textOf(shifted.right(1)), "c");
    EXPECT_EQ(textOf(shifted.mid(1, 1)), "b");
}

TEST(BtStrTest, ConcatenationBuildsNewPrivateStrings)
{
    const BtStr a("ab");
    const BtStr b("cd");
    const BtStr ab = a + "xy";
    EXPECT_EQ(textOf(ab), "abxy");
    EXPECT_EQ(repOf(ab)->count(), 1);
    EXPECT_EQ(textOf(a + b), "abcd");
    EXPECT_EQ(textOf("xy" + b), "xycd");
    EXPECT_EQ(textOf(a + a), "abab");
    // The right side points into the left string's own buffer, which must stay untouched while the
    // result is built.
    EXPECT_EQ(textOf(a + a.cStr()), "abab");
    EXPECT_EQ(textOf(a), "ab");
    EXPECT_EQ(repOf(a)->count(), 1);
    // Concatenation treats null as empty, whereas append on a null string does nothing.
    EXPECT_EQ(textOf(BtStr() + "x"), "x");
}

TEST(BtStrTest, TokensSkipLeadingDelimitersAndConsumeTheFollowingOne)
{
    BtStr s("  ab, cd");
    EXPECT_EQ(textOf(s.token(" ,")), "ab");
    EXPECT_EQ(textOf(s), "  ab, cd");

    // Takes the two leading blanks, the token and the one comma behind it. The blank after the
    // comma stays and is skipped by the next call.
    const BtStr token = s.takeToken(" ,");
    EXPECT_EQ(textOf(token), "ab");
    EXPECT_FALSE(s.isNull());
    EXPECT_EQ(textOf(s), " cd");

    // No delimiter follows the token, so the source becomes null. That is how a loop learns that
    // nothing is left.
    BtStr last("ab");
    EXPECT_EQ(textOf(last.takeToken(" ,")), "ab");
    EXPECT_TRUE(last.isNull());

    // Delimiters alone hold no token: the result is null and the source is used up too.
    BtStr blanks("  ");
    EXPECT_TRUE(blanks.token(" ,").isNull());
    EXPECT_TRUE(blanks.takeToken(" ,").isNull());
    EXPECT_TRUE(blanks.isNull());

    // The delimiter was the last character, so an empty text remains instead of null. One more
    // call then returns null and ends it.
    BtStr trailing("ab,");
    EXPECT_EQ(textOf(trailing.takeToken(",")), "ab");
    EXPECT_FALSE(trailing.isNull());
    EXPECT_EQ(trailing.length(), 0);

    BtStr empty("");
    EXPECT_TRUE(empty.takeToken(",").isNull());
    EXPECT_TRUE(empty.isNull());
}

TEST(BtStrTest, TakeTokenLeavesCopiesOfTheSourceIntact)
{
    BtStr s("a b c");
    const BtStr copy(s);
    EXPECT_EQ(textOf(s.takeToken(" ")), "a");
    EXPECT_EQ(textOf(s.takeToken(" ")), "b");
    // Taking tokens moves the offset alone, so the source can go on sharing with its copy.
    EXPECT_EQ(repOf(s), repOf(copy));
    EXPECT_EQ(textOf(s), "c");
    EXPECT_EQ(textOf(copy), "a b c");
}

TEST(BtStrTest, TakeLineSplitsAtTheFirstLineFeed)
{
    BtStr s("one\ntwo");
    EXPECT_EQ(textOf(s.takeLine()), "one");
    EXPECT_EQ(textOf(s), "two");
    // The last line has no line feed, so taking it leaves null behind.
    EXPECT_EQ(textOf(s.takeLine()), "two");
    EXPECT_TRUE(s.isNull());
    EXPECT_TRUE(s.takeLine().isNull());

    BtStr blank("\nrest\n");
    // An empty line is returned as empty and not as null, which is kept for the end of the text.
    const BtStr first = blank.takeLine();
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.length(), 0);
    EXPECT_EQ(textOf(blank.takeLine()), "rest");
    EXPECT_FALSE(blank.isNull());
    EXPECT_EQ(blank.length(), 0);
    // The line feed at the end is followed by one more, empty line. It has to be delivered before
    // the source turns null.
    EXPECT_EQ(blank.takeLine().length(), 0);
    EXPECT_TRUE(blank.isNull());
}

TEST(BtStrTest, ModificationsGiveTheExactTexts)
{
    // Some results show a rule. Changing case leaves bytes such as 0xE9 alone. Replacing "aa" in
    // "aaa" takes the first pair and leaves "ba". An empty pattern changes nothing in replaceAll.
    // Trimming on the left can stop at line ends.
    const EditCase cases[] = {
        {"setChar", "abc", [](BtStr& s) { s.setChar(1, 'X'); }, "aXc"},
        {"toUpper", "aZ1\xE9z", [](BtStr& s) { s.toUpper(); }, "AZ1\xE9Z"},
        {"toLower", "Az1\xC9Z", [](BtStr& s) { s.toLower(); }, "az1\xC9z"},
        {"toUpper empty", "", [](BtStr& s) { s.toUpper(); }, ""},
        {"append", "ab", [](BtStr& s) { s.append("cd"); }, "abcd"},
        {"append to empty", "", [](BtStr& s) { s.append("cd"); }, "cd"},
        {"appendRepeated", "ab", [](BtStr& s) { s.appendRepeated(3, '-'); }, "ab---"},
        {"appendRepeated none", "ab", [](BtStr& s) { s.appendRepeated(-1, '-'); }, "ab"},
        {"prependRepeated", "ab", [](BtStr& s) { s.prependRepeated(2, '0'); }, "00ab"},
        {"prependRepeated none", "ab", [](BtStr& s) { s.prependRepeated(0, '0'); }, "ab"},
        {"appendPadded pads", "a", [](BtStr& s) { s.appendPadded("bc", 4); }, "abc  "},
        {"appendPadded cuts", "a", [](BtStr& s) { s.appendPadded("bcdef", 2); }, "abc"},
        {"appendPadded zero", "a", [](BtStr& s) { s.appendPadded("bcdef", 0); }, "a"},
        {"insert middle", "ad", [](BtStr& s) { s.insert(1, "bc"); }, "abcd"},
        {"insert end", "ab", [](BtStr& s) { s.insert(2, "cd"); }, "abcd"},
        {"insert counted", "ad", [](BtStr& s) { s.insert(1, "bcxyz", 2); }, "abcd"},
        {"insert after front removal", "xxad",
         [](BtStr& s) {
             s.remove(0, 2);
             s.insert(1, "bc");
         },
         "abcd"},
        {"remove middle", "abcdef", [](BtStr& s) { s.remove(2, 2); }, "abef"},
        {"remove tail", "abcdef", [](BtStr& s) { s.remove(4, 2); }, "abcd"},
        {"remove everything from front", "abcdef", [](BtStr& s) { s.remove(0, 6); }, ""},
        {"removeFirst", "abcabc", [](BtStr& s) { s.removeFirst("bc"); }, "aabc"},
        {"removeFirst absent", "abc", [](BtStr& s) { s.removeFirst("x"); }, "abc"},
        {"replace grow", "abcdef", [](BtStr& s) { s.replace(1, 2, "WXYZ"); }, "aWXYZdef"},
        {"replace shrink", "abcdef", [](BtStr& s) { s.replace(1, 4, "X"); }, "aXf"},
        {"replace same", "abcdef", [](BtStr& s) { s.replace(1, 2, "XY"); }, "aXYdef"},
        {"replace insert only", "abc", [](BtStr& s) { s.replace(3, 0, "de"); }, "abcde"},
        {"replaceFirst", "a.b.c", [](BtStr& s) { s.replaceFirst(".", "::"); }, "a::b.c"},
        {"replaceFirst same length", "a.b.c", [](BtStr& s) { s.replaceFirst(".", "-"); }, "a-b.c"},
        {"replaceFirst absent", "abc", [](BtStr& s) { s.replaceFirst("x", "y"); }, "abc"},
        {"replaceFirst at front", "..abc", [](BtStr& s) { s.replaceFirst("..", "/"); }, "/abc"},
        {"replaceAll does not rescan", "aXa", [](BtStr& s) { s.replaceAll("a", "aa"); }, "aaXaa"},
        {"replaceAll shrinking", "a--b--c", [](BtStr& s) { s.replaceAll("--", "-"); }, "a-b-c"},
        {"replaceAll same length", "a.b.c", [](BtStr& s) { s.replaceAll(".", "/"); }, "a/b/c"},
        {"replaceAll to nothing", "xaxbx", [](BtStr& s) { s.replaceAll("x", ""); }, "ab"},
        {"replaceAll overlapping", "aaa", [](BtStr& s) { s.replaceAll("aa", "b"); }, "ba"},
        {"replaceAll empty pattern", "abc", [](BtStr& s) { s.replaceAll("", "x"); }, "abc"},
        {"trimLeft", " \t\n\r x y ", [](BtStr& s) { s.trimLeft(); }, "x y "},
        {"trimLeft keeping newlines", " \t\r\n x", [](BtStr& s) { s.trimLeft(true); }, "\r\n x"},
        {"trimLeft all blanks", "   ", [](BtStr& s) { s.trimLeft(); }, ""},
        {"trimRight", " x y \t\r\n\v\f", [](BtStr& s) { s.trimRight(); }, " x y"},
        {"trimRight all blanks", " \n ", [](BtStr& s) { s.trimRight(); }, ""},
        {"removeWhiteSpace", " a b\tc\nd ", [](BtStr& s) { s.removeWhiteSpace(); }, "abcd"},
        {"removeWhiteSpace none", "abcd", [](BtStr& s) { s.removeWhiteSpace(); }, "abcd"},
        {"resize up", "ab", [](BtStr& s) { s.resize(4); }, "ab  "},
        {"resize down", "abcd", [](BtStr& s) { s.resize(1); }, "a"},
        {"truncate", "abcd", [](BtStr& s) { s.truncate(2); }, "ab"},
        {"truncate to length", "abcd", [](BtStr& s) { s.truncate(4); }, "abcd"},
        {"iterator insert and erase",
         "acd",
         [](BtStr& s) {
             // Inserts in front of index 1, which turns "acd" into "abcd", and returns the place
             // of the new character.
             BtStr::iterator at = s.insert(BtStr::iterator{&s, 1}, 'b');
             EXPECT_EQ(at.index, 1);
             // Erases the d. The returned index 3 equals the new length, so it is the end and not
             // valid.
             at = s.erase(BtStr::iterator{&s, 3});
             EXPECT_EQ(at.index, 3);
             EXPECT_FALSE(at.isValid());
             // The range leaves out its end: from 0 up to 1 erases the a alone, and the result
             // points at the b that moved up.
             at = s.erase(BtStr::iterator{&s, 0}, BtStr::iterator{&s, 1});
             EXPECT_EQ(at.index, 0);
             EXPECT_TRUE(at.isValid());
         },
         "bc"},
    };
    runEditCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(BtStrTest, ModifyingASharedStringLeavesTheOtherCopy)
{
    // Each edit has to change "ab b " and to write or copy. Removing from the front is left out
    // because it keeps sharing, and the owner count below would stay at 2.
    const std::function<void(BtStr&)> edits[] = {
        [](BtStr& s) { s.setChar(0, 'X'); },      [](BtStr& s) { s.toUpper(); },
        [](BtStr& s) { s.append("x"); },          [](BtStr& s) { s.appendRepeated(1, 'x'); },
        [](BtStr& s) { s.prependRepeated(1, 'x'); }, [](BtStr& s) { s.appendPadded("x", 2); },
        [](BtStr& s) { s.insert(1, "x"); },       [](BtStr& s) { s.remove(1, 1); },
        [](BtStr& s) { s.replace(0, 1, "xy"); },  [](BtStr& s) { s.replaceFirst("b", "x"); },
        [](BtStr& s) { s.replaceAll("b", "xy"); }, [](BtStr& s) { s.removeWhiteSpace(); },
        [](BtStr& s) { s.trimRight(); },          [](BtStr& s) { s.truncate(1); },
        [](BtStr& s) { s.appendFormat("%d", 1); }, [](BtStr& s) { s.format("%d", 1); },
    };
    for (size_t i = 0; i < sizeof edits / sizeof edits[0]; ++i) {
        SCOPED_TRACE(i);
        const BtStr original("ab b ");
        BtStr copy(original);
        edits[i](copy);
        EXPECT_EQ(textOf(original), "ab b ");
        EXPECT_NE(textOf(copy), "ab b ");
        // The edited copy must have given up its share of the original's representation.
        EXPECT_EQ(repOf(original)->count(), 1);
    }
}

TEST(BtStrTest, IteratorIsValidInsideTheText)
{
    BtStr s("ab");
    EXPECT_TRUE((BtStr::iterator{&s, 0}).isValid());
    EXPECT_TRUE((BtStr::iterator{&s, 1}).isValid());
    // Index 2 is the terminator, which lies outside the text.
    EXPECT_FALSE((BtStr::iterator{&s, 2}).isValid());
    EXPECT_FALSE((BtStr::iterator{&s, -1}).isValid());
}

TEST(BtStrTest, FormattingCutsAt1023Characters)
{
    const std::string longText(2000, 'q');
    BtStr s;
    // Unlike appendFormat, format replaces the whole text and so works on a null string too.
    s.format("%s", longText.c_str());
    EXPECT_FALSE(s.isNull());
    EXPECT_EQ(s.length(), 1023);
    EXPECT_EQ(textOf(s), longText.substr(0, 1023));

    s.format("%d-%s", 42, "x");
    EXPECT_EQ(textOf(s), "42-x");

    BtStr appended("ab");
    appended.appendFormat("%s", longText.c_str());
    // The limit of 1023 applies to the formatted piece, not to the resulting string.
    EXPECT_EQ(appended.length(), 2 + 1023);
    appended.appendFormat("%03d", 7);
    EXPECT_EQ(textOf(appended.right(3)), "007");

    BtStr empty;
    // Formatting to nothing gives an empty text, not null.
    empty.format("%s", "");
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.length(), 0);
}

TEST(BtStrTest, PrintOnWritesOnlyTheTextAndFlagsTheNullString)
{
    std::ostringstream out;
    BtStr s("..abc");
    s.remove(0, 2);
    s.printOn(out);
    out << BtStr("!");
    EXPECT_EQ(out.str(), "abc!");
    EXPECT_TRUE(out.good());

    std::ostringstream nullOut;
    // Nothing is written for a null string, and badbit is set so that the caller can tell it from
    // an empty one.
    BtStr().printOn(nullOut);
    EXPECT_EQ(nullOut.str(), "");
    EXPECT_TRUE(nullOut.bad());
}

TEST(BtStrTest, NewCStrAndDetachCopyOnlyTheText)
{
    BtStr s("xyabc");
    s.remove(0, 2);
    char* copy = s.newCStr();
    EXPECT_STREQ(copy, "abc");
    delete[] copy;

    BtStr t(s);
    // Copies the visible text into a representation of its own: three characters and the
    // terminator, without the two removed bytes.
    t.detach();
    EXPECT_NE(repOf(t), repOf(s));
    EXPECT_EQ(offsetOf(t), 0);
    EXPECT_EQ(repOf(t)->size, 4);
    EXPECT_EQ(textOf(t), "abc");
    const BtStr::Rep* own = repOf(t);
    // The string is its own sole owner by now, so a second call must not copy again.
    t.detach();
    EXPECT_EQ(repOf(t), own);
}

TEST(BtStrTest, CountedConstructionStopsAtANulAndPadsWithNuls)
{
    const BtStr s("abcdef", 3);
    EXPECT_EQ(textOf(s), "abc");
    // The x behind the NUL must not be copied, although the length of 4 reaches it.
    const char raw[] = {'a', 'b', '\0', 'x'};
    const BtStr padded(raw, 4);
    EXPECT_EQ(padded.length(), 4);
    // Compares five bytes, so the terminator behind the two padding NULs is checked too.
    EXPECT_EQ(std::memcmp(padded.cStr(), "ab\0\0", 5), 0);
}

TEST(BtStrDeathTest, CheckTerminatorAbortsOnAnEmbeddedNul)
{
    BtStr s("abc");
    // An intact string must pass first, so that the abort below can be put down to the NUL.
    s.checkTerminator();
    // The text now ends after one character for C functions, while the stored length is still 3.
    s.writableText()[1] = '\0';
    // The check runs in a child process, so its abort does not end the test run.
    EXPECT_DEATH(s.checkTerminator(), "");
}

} // namespace
