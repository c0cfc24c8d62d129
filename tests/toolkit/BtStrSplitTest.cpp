// Tests of splitting texts into fields and lines and of removing a common indentation.
#include "toolkit/BtStr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/BtDArray.h"

namespace {

std::vector<std::string> fieldsOf(const BtDArray<BtStr>& fields) {
    std::vector<std::string> texts;
    for (int i = 0; i < fields.size; ++i) {
        // Marks a null field so that it cannot pass for an empty one in the comparisons.
        texts.push_back(fields[i].isNull() ? "<null>" : fields[i].cStr());
    }
    return texts;
}

}  // namespace

TEST(BtStrSplitTest, SplitKeepsEmptyFields) {
    using Fields = std::vector<std::string>;
    // Two separators give three fields: the number of fields is that of the separators plus one,
    // wherever they stand.
    EXPECT_EQ(fieldsOf(BtStr("a,,b").split(',')), (Fields{"a", "", "b"}));
    EXPECT_EQ(fieldsOf(BtStr("a,").split(',')), (Fields{"a", ""}));
    EXPECT_EQ(fieldsOf(BtStr(",a").split(',')), (Fields{"", "a"}));
    EXPECT_EQ(fieldsOf(BtStr("").split(',')), (Fields{""}));
    // A null string gives the same result as an empty one, a single field that is empty but not
    // null.
    EXPECT_EQ(fieldsOf(BtStr().split(',')), (Fields{""}));
    EXPECT_EQ(fieldsOf(BtStr("abc").split(',')), (Fields{"abc"}));
    // A line feed at the end opens one more, empty line, just as a trailing comma does for split.
    EXPECT_EQ(fieldsOf(BtStr("a\n").splitLines()), (Fields{"a", ""}));
    EXPECT_EQ(fieldsOf(BtStr("one\ntwo\n\nthree").splitLines()), (Fields{"one", "two", "", "three"}));
}

TEST(BtStrSplitTest, DedentRemovesTheCommonIndentation) {
    const struct {
        const char* label;
        const char* text;
        const char* expected;
    } cases[] = {
        {"blanks", "    a\n      b\n    c", "a\n  b\nc"},
        {"tabs then blanks", "\t\t  a\n\t\t    b", "a\n  b"},
        {"empty lines are skipped", "  a\n\n  b\n", "a\n\nb\n"},
        {"leading empty lines vanish", "\n\n  a\n  b", "a\nb"},
        {"no common indentation", "  a\nb", "  a\nb"},
        {"mixed first characters", " a\n\tb", " a\n\tb"},
        {"blank-only first line", "   \n   a", "a"},
        {"blank-only middle line", "  a\n  \n  b", "a\n\nb"},
        {"empty", "", ""},
        {"only line feeds", "\n\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtStr text(c.text);
        text.dedent();
        EXPECT_STREQ(text.cStr(), c.expected);
    }
    // Checked apart from the table because the null string and the empty one both read as ""
    // through cStr.
    BtStr null;
    null.dedent();
    EXPECT_TRUE(null.isNull());
}
