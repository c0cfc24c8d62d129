// Tests of BtOSStream: formatting into memory, taking the text, growth at the block boundary.
#include "toolkit/BtOSStream.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <string>

namespace {

// Checks that text written to a BtOSStream comes back from text() complete and terminated, also
// where its length meets the 1024-character block. This helper gets the capacity by casting
// rdbuf(), which holds only while the stream's buffer is a BtSStreamBuf. The boundary test reads
// the capacity after text(), because the terminator needs room too.
int capacityOf(BtOSStream& out) { return static_cast<BtSStreamBuf*>(out.rdbuf())->blockCapacity(); }

}  // namespace

TEST(BtOSStreamTest, FormatsLikeAStandardStream) {
    BtOSStream out;
    out << "n=" << 42 << ' ' << 2.0 << ' ' << 1.5e7 << ' ' << std::setw(4) << 7;
    EXPECT_EQ(out.text(), "n=42 2 1.5e+07    7");
}

TEST(BtOSStreamTest, EmptyStreamGivesEmptyText) {
    BtOSStream out;
    const BtStr text = out.text();
    // Text taken from an unused stream is empty but not null.
    EXPECT_FALSE(text.isNull());
    EXPECT_EQ(text, "");
}

TEST(BtOSStreamTest, TextLengthsAroundTheBlockBoundary) {
    // The capacity is (length / 1024 + 1) * 1024: 1023 gives 1024, while 1024 already gives 2048.
    struct Case {
        const char* label;
        int length;
        int capacity;
    };
    const Case cases[] = {
        {"one short of the block", 1023, 1024},
        {"exactly one block needs room for the terminator", 1024, 2048},
        {"one growth", 1500, 2048},
        {"exactly two blocks", 2048, 3072},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtOSStream out;
        std::string written;
        // As 26 does not divide 1024, text shifted by a whole block would show as different
        // letters.
        for (int i = 0; i < c.length; ++i)
            written += static_cast<char>('a' + i % 26);
        out << written;
        const BtStr text = out.text();
        EXPECT_EQ(capacityOf(out), c.capacity);
        EXPECT_EQ(std::string(text.cStr()), written);
    }
}

TEST(BtOSStreamTest, WritingAfterTakingTheTextOverwritesTheTerminator) {
    BtOSStream out;
    out << "first";
    EXPECT_EQ(out.text(), "first");
    out << ", second";
    EXPECT_EQ(out.text(), "first, second");

    BtOSStream full;
    full << std::string(1024, 'f');
    // With 1024 characters the terminator lies just past the first block; if the next write did
    // not start on it, cStr() would end before "tail".
    full.text();
    full << "tail";
    EXPECT_EQ(std::string(full.text().cStr()), std::string(1024, 'f') + "tail");
}

TEST(BtOSStreamTest, TakenTextIsACopy) {
    BtOSStream out;
    out << "abc";
    const BtStr text = out.text();
    out << "xyz";
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(out.text(), "abcxyz");
}

TEST(BtOSStreamTest, FlushKeepsTheStreamGood) {
    BtOSStream out;
    out << "line" << std::endl;
    EXPECT_TRUE(out.good());
    EXPECT_EQ(out.text(), "line\n");
}
