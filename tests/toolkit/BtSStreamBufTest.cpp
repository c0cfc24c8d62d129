// Tests of BtSStreamBuf: block growth, overflow, text replacement, dumping and fatal allocation.
#include "toolkit/BtSStreamBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

#include "tests/support/AddressSpaceLimit.h"

namespace {

// Exposes the protected stream-buffer operations the standard stream would call.
class ProbedBuf : public BtSStreamBuf {
public:
    using BtSStreamBuf::BtSStreamBuf;
    using BtSStreamBuf::overflow;
    using BtSStreamBuf::sync;
    using BtSStreamBuf::underflow;
    // Built from the two pointers, since the put area is not ended by a zero character.
    std::string putText() const { return std::string(pbase(), pptr()); }
    long room() const { return epptr() - pptr(); }
    long written() const { return pptr() - pbase(); }
    // True when everything written so far is c (checked in place: memory may be short).
    bool onlyHolds(char c) const {
        return std::find_if(pbase(), pptr(), [c](char x) { return x != c; }) == pptr();
    }
};

// Returns void because ASSERT_EQ needs that. A failed check leaves this helper but not the test
// that called it.
void writeChars(BtSStreamBuf& buf, int count, char c) {
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(buf.sputc(c), c);
}

}  // namespace

TEST(BtSStreamBufTest, OutputBufferStartsWithOneKilobyteBlock) {
    ProbedBuf buf;
    EXPECT_TRUE(buf.hasBlock());
    EXPECT_EQ(buf.blockCapacity(), 1024);
    EXPECT_EQ(buf.room(), 1024);
}

TEST(BtSStreamBufTest, FullPutAreaGrowsByOneKilobyteAndKeepsTheText) {
    ProbedBuf buf;
    std::string expected;
    // 3000 characters make the buffer grow twice: at the 1025th to 2048 and at the 2049th to 3072.
    for (int i = 0; i < 3000; ++i) {
        // Cycling through the alphabet makes a lost, repeated or misplaced stretch visible, which
        // a run of one letter would hide apart from its length.
        const char c = static_cast<char>('a' + i % 26);
        expected += c;
        ASSERT_EQ(buf.sputc(c), c);
    }
    EXPECT_EQ(buf.blockCapacity(), 3072);
    EXPECT_EQ(buf.putText(), expected);
}

TEST(BtSStreamBufTest, OverflowWithRoomLeftReturnsZeroWithoutGrowing) {
    ProbedBuf buf;
    writeChars(buf, 10, 'x');
    // Called directly with 1014 places still free. The 0 is not end of file, yet 'y' has not been
    // stored either, so a caller must not read this result as a character written.
    EXPECT_EQ(buf.overflow('y'), 0);
    EXPECT_EQ(buf.blockCapacity(), 1024);
    EXPECT_EQ(buf.putText(), std::string(10, 'x'));
}

TEST(BtSStreamBufTest, GrowStoresTheCharacterAfterTheText) {
    ProbedBuf buf;
    writeChars(buf, 5, 'x');
    // grow() adds its kilobyte without asking whether the block is full: 5 of 1024 places are used
    // here and the capacity still becomes 2048.
    ASSERT_TRUE(buf.grow('y'));
    EXPECT_EQ(buf.blockCapacity(), 2048);
    EXPECT_EQ(buf.putText(), "xxxxxy");
    // End of file stands for no character: the block grows from 2048 to 3072, but the text stays
    // at six characters.
    ASSERT_TRUE(buf.grow(std::char_traits<char>::eof()));
    EXPECT_EQ(buf.putText(), "xxxxxy");
    EXPECT_EQ(buf.room(), 3072 - 6);
}

TEST(BtSStreamBufTest, SyncDoesNothingAndUnderflowIsEndOfFile) {
    ProbedBuf buf;
    EXPECT_EQ(buf.sync(), 0);
    EXPECT_EQ(buf.underflow(), std::char_traits<char>::eof());
}

TEST(BtSStreamBufTest, SetTextReplacesContentAndAppendsAfterIt) {
    struct Case {
        const char* label;
        std::string text;
        int capacity;
    };
    // A text that fits leaves the block at 1024, and one of exactly 1024 characters still fits
    // because no place is kept for a terminator. A longer one gets a block of its own length,
    // 1500, not rounded up to whole kilobytes.
    const Case cases[] = {
        {"short text", "hello", 1024},
        {"empty text", "", 1024},
        {"exactly one block", std::string(1024, 'q'), 1024},
        {"longer than the block", std::string(1500, 'r'), 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProbedBuf buf;
        // Old content longer than "hello" shows that setText() moves the end of the text back as
        // well as copying over the start.
        writeChars(buf, 20, 'z');
        ASSERT_TRUE(buf.setText(c.text.c_str()));
        EXPECT_EQ(buf.blockCapacity(), c.capacity);
        EXPECT_EQ(buf.putText(), c.text);
        // After the 1024 and 1500 character texts the put area is full, so this write has to grow
        // the block first. In the other rows it goes into free room.
        ASSERT_EQ(buf.sputc('!'), '!');
        EXPECT_EQ(buf.putText(), c.text + "!");
    }
}

TEST(BtSStreamBufTest, SetTextOnInputBufferDoesNothing) {
    const char* text = "abc";
    // A buffer built on a caller's text is for reading and owns no block. setText() therefore
    // refuses, and sgetc(), which looks without advancing, still finds the first character.
    ProbedBuf buf(text);
    EXPECT_FALSE(buf.hasBlock());
    EXPECT_FALSE(buf.setText("xyz"));
    EXPECT_EQ(buf.blockCapacity(), 0);
    EXPECT_EQ(buf.sgetc(), 'a');
}

TEST(BtSStreamBufTest, InputBufferReadsTheCallersTextInPlace) {
    // An array and not a pointer to a literal, because the test writes to it below.
    char text[] = "ab";
    ProbedBuf buf(text);
    EXPECT_EQ(buf.sbumpc(), 'a');
    // Not copied: a change to the caller's text shows through.
    text[1] = 'Z';
    EXPECT_EQ(buf.sbumpc(), 'Z');
    // The end is reached after two characters; the terminating zero is not handed out as data.
    EXPECT_EQ(buf.sbumpc(), std::char_traits<char>::eof());
}

TEST(BtSStreamBufTest, DumpWritesTheWholeTextAlsoAfterGrowth) {
    ProbedBuf buf;
    // Six characters more than the first block holds, so the dump must cover text that was moved
    // by a growth.
    writeChars(buf, 1030, 'd');
    testing::internal::CaptureStderr();
    buf.dump();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Buffer is '" + std::string(1030, 'd') + "'\n");
}

TEST(BtSStreamBufDeathTest, WritingWithoutABlockAborts) {
    // The statement runs in a child process, so the abort does not end the test program. The
    // message is matched against what the child wrote to the error stream.
    EXPECT_DEATH(
        {
            ProbedBuf buf("");
            buf.sputc('x');
        },
        "\nUnable to allocate stream buffer, aborting.\n");
}

TEST(BtSStreamBufTest, WritingWithoutABlockIsEndOfFileWhenNotAborting) {
    // The false argument selects the other way to fail: the write reports end of file and the
    // process goes on.
    ProbedBuf buf("", false);
    EXPECT_EQ(buf.sputc('x'), std::char_traits<char>::eof());
}

TEST(BtSStreamBufDeathTest, FailedGrowthAbortsWithMessage) {
    if (!kCanLimitAddressSpace)
        GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space limit";
    // The limit is set inside the statement so that it binds the child process alone. The loop has
    // no exit of its own: it can end only when a growth fails and the buffer aborts.
    EXPECT_DEATH(
        {
            LimitAddressSpace();
            BtSStreamBuf buf;
            const std::string chunk(1 << 20, 'm');
            for (;;)
                buf.sputn(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        },
        "\nUnable to increase stream buffer size, aborting.\n");
}

TEST(BtSStreamBufDeathTest, FailedGrowthWithoutAbortKeepsTheText) {
    if (!kCanLimitAddressSpace)
        GTEST_SKIP() << "the address sanitizer's shadow memory does not fit an address-space limit";
    // The child reports through its exit code. total counts complete chunks, while the chunk that
    // failed may have been stored in part, hence written() >= total and not equality. The text is
    // checked in place and must still be all 'm' and within the capacity, and one more character
    // must be refused. EXPECT_EXIT is needed because the child ends by itself with code 0 and not
    // by an abort.
    EXPECT_EXIT(
        {
            LimitAddressSpace();
            ProbedBuf buf(false);
            const std::string chunk(1 << 20, 'm');
            std::streamsize total = 0;
            while (buf.sputn(chunk.data(), static_cast<std::streamsize>(chunk.size())) ==
                   static_cast<std::streamsize>(chunk.size()))
                total += static_cast<std::streamsize>(chunk.size());
            const bool intact = buf.written() >= total && buf.onlyHolds('m') &&
                                buf.blockCapacity() >= buf.written() &&
                                buf.sputc('x') == std::char_traits<char>::eof();
            std::exit(intact ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
