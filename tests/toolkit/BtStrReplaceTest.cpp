// Tests of replacing the first or every match in a BtStr against a plain reference on std::string.
#include "toolkit/BtStr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the length from the string, so NULs inside the text take part in the comparison.
std::string textOf(const BtStr& s) { return std::string(s.cStr(), static_cast<size_t>(s.length())); }

// What replacing means, one match at a time: matches are found left to right without overlap in
// the text before its first NUL, and the search goes on behind each match.
std::string reference(const std::string& text, const std::string& pattern, const std::string& replacement, bool all)
{
    // A match has to end at or before this position. In "a.b\0.c" it is 3, so the point at 1
    // counts and a point behind the NUL would not.
    const size_t searched = text.find('\0') == std::string::npos ? text.size() : text.find('\0');
    std::string result;
    size_t from = 0;
    // The search always runs on the original text and never on the result, so a replacement that
    // holds the pattern is not matched again.
    for (size_t hit = text.find(pattern); hit != std::string::npos && hit + pattern.size() <= searched;
         hit = text.find(pattern, from)) {
        // For "aaaaa" with "aa" to "b", matches lie at 0 and 2. The search from 4 finds none, and
        // the last a is appended below, which gives "bba".
        result += text.substr(from, hit - from) + replacement;
        from = hit + pattern.size();
        // An empty pattern does not move the position forward, so without this test the loop would
        // never end. The table uses empty patterns just for replacing the first match.
        if (!all || pattern.empty())
            break;
    }
    // Copies the rest unchanged, including whatever stands at and behind a NUL.
    return result + text.substr(from);
}

// The text is a std::string because one case holds a NUL. The flag selects replaceAll or
// replaceFirst, and the reference receives the same flag.
struct ReplaceCase {
    const char* label;
    std::string text;
    const char* pattern;
    const char* replacement;
    bool all;
};

// Makes inputs with hundreds of matches, so that the length changes a lot in one call: 1400 single
// characters grow to 2800.
std::string repeated(const char* piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

}  // namespace

TEST(BtStrReplaceTest, ReplacingGivesWhatReplacingOneMatchAtATimeGives)
{
    const ReplaceCase cases[] = {
        {"many single characters grow", repeated("a", 1400), "a", "bb", true},
        {"many matches shrink", repeated("ab", 700), "ab", "c", true},
        {"many matches between other text", repeated("x--", 500), "--", "+++", true},
        {"matches removed", "x.y.z.", ".", "", true},
        {"same length", "a.b.c", ".", "/", true},
        {"the replacement holds the pattern", "aXa", "a", "aa", true},
        {"overlapping candidates", "aaaaa", "aa", "b", true},
        {"adjacent matches", "abab", "ab", "xyz", true},
        {"matches at both ends", "-a-", "-", "--", true},
        {"the whole text", "abc", "abc", "x", true},
        {"no match", "abc", "x", "yy", true},
        {"a pattern longer than the text", "ab", "abc", "x", true},
        {"an empty text", "", "a", "b", true},
        {"a NUL ends the search", std::string("a.b\0.c", 6), ".", "--", true},
        {"only the first", "a.b.c", ".", "::", false},
        {"only the first, same length", "a.b.c", ".", "-", false},
        {"only the first, at the end", "abc.", ".", "", false},
        {"an empty pattern is found at the front", "abc", "", "x", false},
        {"an empty pattern and replacement", "abc", "", "", false},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case runs four times. A shared string must separate from its copy before it
        // changes, and a string behind a removed front may start at an offset in its buffer.
        for (const bool shared : {false, true}) {
            for (const bool behindRemovedFront : {false, true}) {
                SCOPED_TRACE(std::string(shared ? "shared" : "private") +
                             (behindRemovedFront ? ", behind a removed front" : ""));
                const std::string front = behindRemovedFront ? "~~" : "";
                // The length is passed because the C string alone would end at the NUL of one
                // case.
                BtStr s((front + c.text).c_str(), static_cast<int>(front.size() + c.text.size()));
                s.remove(0, static_cast<int>(front.size()));
                // The reference starts from what the BtStr holds and not from the table's text.
                // The two differ in the NUL case, where the bytes behind the first NUL have become
                // NULs.
                const std::string before = textOf(s);
                // The second owner must live until after the edit. In the private runs this is
                // just a null string that shares nothing.
                const BtStr copy = shared ? s : BtStr();
                if (c.all)
                    s.replaceAll(c.pattern, c.replacement);
                else
                    s.replaceFirst(c.pattern, c.replacement);
                EXPECT_EQ(textOf(s), reference(before, c.pattern, c.replacement, c.all));
                // textOf goes by the length and would not notice a missing terminator, so it is
                // checked separately.
                EXPECT_EQ(s.cStr()[s.length()], '\0');
                if (shared) {
                    EXPECT_EQ(textOf(copy), before) << "the copy shares nothing that changed";
                }
            }
        }
    }
}
