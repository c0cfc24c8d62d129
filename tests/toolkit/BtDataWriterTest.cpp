// Tests of the data writer: the layout of every operation and what reads back through the reader.
#include "toolkit/BtDataWriter.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iomanip>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtDataFileHeader.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtISStream.h"
#include "toolkit/BtOSStream.h"
#include "toolkit/BtScan.h"
#include "toolkit/BtStr.h"
#include "toolkit/BtTaggedEntry.h"

namespace {

// The one entry of a text, read as a data-file reader does; fails the test on anything else.
struct ReadBack {
    std::string tag;
    std::string value;
    // True for a "TAG: value" entry, false for a block in braces.
    bool isValue = false;
};

// Reads twice: the first call must deliver an entry, the second must succeed with a null tag,
// which is how the reader reports the end of the input.
ReadBack readSingle(const BtStr& text) {
    BtISStream in(text.cStr());
    ReadBack entry;
    BtStr tag;
    BtStr value;
    BtExceptionHandler handler;
    EXPECT_TRUE(BtReadTaggedEntry(in, tag, value, &entry.isValue, handler));
    // The streamed text is evaluated only when the check fails, that is when a message exists, so
    // top() is not null there.
    EXPECT_FALSE(handler.hasMessages()) << handler.top()->text();
    // A true result alone does not prove that an entry was found, because the end of the input
    // also returns true.
    EXPECT_FALSE(tag.isNull());
    entry.tag = tag.cStr();
    entry.value = value.cStr();
    // A fresh string, so that the tag of the first entry cannot be mistaken for a second one.
    BtStr after;
    EXPECT_TRUE(BtReadTaggedEntry(in, after, value, nullptr, handler));
    EXPECT_TRUE(after.isNull()) << "more than one entry in: " << text;
    return entry;
}

template <class Write>
std::string written(Write write) {
    // Each call gets its own stream and writer, so the text holds just what the callback wrote. A
    // callback whose write is refused fails the check on good() below.
    BtOSStream out;
    BtDataWriter writer(out);
    write(writer);
    EXPECT_TRUE(out.good());
    return out.text().cStr();
}

TEST(BtDataWriterTest, WritesValuesOneLinePerLineOfTheValue) {
    struct Case {
        const char* label;
        const char* value;
        const char* text;
    };
    const Case cases[] = {
        {"single line", "cam1", "NAME: cam1\n"},
        {"empty value", "", "NAME: \n"},
        {"null value", nullptr, "NAME: \n"},
        {"empty lines dropped", "a\n\nb", "NAME: a\\\nb\n"},
        {"leading and trailing line feeds", "\n\na\nb\n\n", "NAME: a\\\nb\n"},
        {"only line feeds", "\n\n", "NAME: \n"},
        {"backslash inside", "C:\\dir\\x", "NAME: C:\\dir\\x\n"},
        {"a middle line ending in a backslash", "a\\\nb", "NAME: a\\\\\nb\n"},
        // Escaped: the reader continues onto the empty line and trims its line feed away.
        {"last line ending in a backslash", "C:\\dir\\", "NAME: C:\\dir\\\\\n\n"},
        {"value ending in a brace", "x {", "NAME: x {\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(written([&](BtDataWriter& w) { w.writeValue("NAME", c.value); }), c.text);
    }
}

TEST(BtDataWriterTest, ValuesReadBackUnchanged) {
    // Values that could be mistaken for syntax: braces, comment signs, colons, and backslashes at
    // the end of a line, which also mark a continuation.
    const char* const values[] = {
        "cam1", "10 20", "", "a\nb", "one\n  two\n    three", "C:\\dir\\", "\\", "a\\\nb\\",
        "x {", "{", "}", "# not a comment", "a: b", "a\\\n}\nb",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        const std::string top = written([&](BtDataWriter& w) { w.writeValue("V", value); });
        const ReadBack entry = readSingle(top.c_str());
        EXPECT_EQ(entry.tag, "V");
        EXPECT_TRUE(entry.isValue);
        EXPECT_EQ(entry.value, value);
    }
}

TEST(BtDataWriterTest, ValuesNestedInBlocksReadBackUnchanged) {
    // Values a block may hold: a reader of its body finds them again.
    const char* const values[] = {
        "cam1", "a\nb", "one\n  two", "C:\\dir\\", "a\\\nb\\", "{x}", "a\\\n}\nb", "# x",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        const std::string inner = written([&](BtDataWriter& w) {
            w.writeValue("V", value);
            // The second entry shows that the first ended in the right place. For "C:\dir\" the
            // writer adds an empty line after the doubled backslash; if that line were lost, the
            // value would run on into AFTER.
            w.writeValue("AFTER", "1");
        });
        // The body passes through two levels of indentation, which the reader must take off again
        // level by level. Continuation lines are written without added indentation, so the blanks
        // in "one\n  two" belong to the value and must survive.
        const std::string middle = written([&](BtDataWriter& w) { EXPECT_TRUE(w.writeBlock("INNER", inner.c_str())); });
        const std::string outer = written([&](BtDataWriter& w) { EXPECT_TRUE(w.writeBlock("OUTER", middle.c_str())); });

        const ReadBack outerEntry = readSingle(outer.c_str());
        EXPECT_EQ(outerEntry.tag, "OUTER");
        EXPECT_FALSE(outerEntry.isValue);
        const ReadBack innerEntry = readSingle(outerEntry.value.c_str());
        EXPECT_EQ(innerEntry.tag, "INNER");

        BtISStream in(innerEntry.value.c_str());
        BtStr tag;
        BtStr read;
        BtExceptionHandler handler;
        ASSERT_TRUE(BtReadTaggedEntry(in, tag, read, nullptr, handler));
        EXPECT_EQ(tag, "V");
        // Compared as std::string, so a difference is judged on the characters alone.
        EXPECT_EQ(std::string(read.cStr()), value);
        ASSERT_TRUE(BtReadTaggedEntry(in, tag, read, nullptr, handler));
        EXPECT_EQ(tag, "AFTER");
        EXPECT_EQ(read, "1");
    }
}

TEST(BtDataWriterTest, WritesNestedBlocksIndentedTwoBlanksPerLevel) {
    // Blocks are built from the inside out, because writeBlock takes a finished body. Each call
    // indents the body by two blanks: START gets two inside CAMERA's body and two more in the
    // file, four in all.
    const std::string mask = written([](BtDataWriter& w) {
        w.writeValue("START", "10 20");
        w.writeValue("END", "30 40");
    });
    const std::string camera = written([&](BtDataWriter& w) {
        w.writeValue("NAME", "cam1");
        w.writeBlock("RECTANGULAR_MASK", mask.c_str());
    });
    const std::string file = written([&](BtDataWriter& w) {
        w.writeBlock("CAMERA", camera.c_str());
        w.writeBlock("EMPTY", "");
        w.writeValue("AFTER", "a\nb");
    });
    EXPECT_EQ(file,
              "CAMERA {\n"
              "  NAME: cam1\n"
              "  RECTANGULAR_MASK {\n"
              "    START: 10 20\n"
              "    END: 30 40\n"
              "  }\n"
              "}\n"
              "EMPTY {\n"
              "}\n"
              "AFTER: a\\\n"
              "b\n");
}

TEST(BtDataWriterTest, WritesLinesIndentedExceptContinuations) {
    BtOSStream out;
    BtDataWriter writer(out);
    // The empty line is dropped here because nothing continues onto it.
    writer.writeLines("h1\n\n  h2\n");
    // A line that follows a trailing backslash is part of a value and is written as it stands: "
    // b\" keeps its own blanks, and the empty line after it is kept because it ends the value. The
    // comment line differs: its backslash continues nothing, so x is indented like a new line.
    writer.writeBlock("B", "v: a\\\n  b\\\n\nw: 1\n# c\\\nx\n");
    EXPECT_STREQ(out.text().cStr(),
                 "h1\n"
                 "  h2\n"
                 "B {\n"
                 "  v: a\\\n"
                 "  b\\\n"
                 "\n"
                 "  w: 1\n"
                 "  # c\\\n"
                 "  x\n"
                 "}\n");
}

// A refused body must leave the output untouched, so the whole body has to be checked before the
// opening line is written. An unclosed opener would swallow the closing line of B, a surplus
// closing line would end B early, and a final backslash would join the closing line to the value.
TEST(BtDataWriterTest, RefusesBodiesThatWouldNotReadBack) {
    struct Case {
        const char* label;
        const char* body;
    };
    const Case cases[] = {
        {"line ending in a brace", "NAME: weird {\n"},
        {"opener with a comment", "X { # never closed\nv: 1\n"},
        {"closing line", "a\n}\nb\n"},
        {"closing line with text", "X {\n} x\n}\n"},
        {"one closing line too many", "X {\n}\n}\n"},
        {"last line continued", "v: a\\"},
        {"last line continued before its line feed", "v: a\\\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new stream for each case, because the fail state of one refusal would stay set for the
        // next.
        BtOSStream out;
        BtDataWriter writer(out);
        EXPECT_FALSE(writer.writeBlock("B", c.body));
        EXPECT_TRUE(out.fail());
        EXPECT_STREQ(out.text().cStr(), "");
    }
}

TEST(BtDataWriterTest, AcceptsBodiesThatReadBack) {
    struct Case {
        const char* body;
        const char* readBack;
    };
    // Accepted bodies and what they read back as. A missing last line feed is added, so "h1\nh2"
    // gains one. A comment after an opener does not hide the opener. A backslash before the brace
    // does not either: "x \{" still needs its closing line. In "v: a {\" the backslash ends the
    // line, so no block opens. A comment line ending in a brace opens nothing and reads back as an
    // empty line.
    const Case cases[] = {
        {"", ""},
        {"h1\nh2", "h1\nh2\n"},
        {"A {\nB { # b\n}\n}\n", "A {\nB { # b\n}\n}\n"},
        {"NAME: {x}\n", "NAME: {x}\n"},
        {"x \\{\n}\n", "x \\{\n}\n"},
        {"v: a {\\\n\n", "v: a {\\\n\n"},
        {"# c {\n", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        BtOSStream out;
        BtDataWriter writer(out);
        ASSERT_TRUE(writer.writeBlock("B", c.body));
        const ReadBack entry = readSingle(out.text());
        EXPECT_EQ(entry.tag, "B");
        EXPECT_EQ(entry.value, c.readBack);
    }
}

TEST(BtDataWriterTest, WritesQuotedTextsThatScanBack) {
    // Quotes and backslashes each get a backslash in front: a"b\c becomes a\"b\\c between its
    // quotes. writeQuotedString writes just the quoted text, with neither name nor line feed, and
    // treats null as empty.
    EXPECT_EQ(written([](BtDataWriter& w) { w.writeQuoted("Q", "a\"b\\c"); }), "Q: \"a\\\"b\\\\c\"\n");
    EXPECT_EQ(written([](BtDataWriter& w) { w.writeQuotedString("x"); }), "\"x\"");
    EXPECT_EQ(written([](BtDataWriter& w) { w.writeQuotedString(nullptr); }), "\"\"");

    // These texts pass through two layers on the way back: the entry reader joins continued lines,
    // then the scanner undoes the quoting. A backslash before a line feed concerns both.
    const char* const texts[] = {"plain", "a\"b\\c", "ends in \\", "\\\"", "two\nlines", "a\\\nb\n", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string file = written([&](BtDataWriter& w) { w.writeQuoted("DIR", text); });
        const ReadBack entry = readSingle(file.c_str());
        BtStr value(entry.value.c_str());
        BtStr scanned;
        BtExceptionHandler handler;
        ASSERT_TRUE(BtScanDoubleQuoted(value, scanned, handler));
        EXPECT_EQ(std::string(scanned.cStr()), text);
        // The scanner takes what it reads out of value, so an empty rest means that nothing
        // followed the closing quote.
        EXPECT_EQ(value, "");
    }
}

TEST(BtDataWriterTest, WritesNumbersInTheirOwnFormatAndPutsTheStreamBack) {
    BtOSStream out;
    // Settings that would spoil the writer's numbers if it used them. P must appear with six
    // significant digits (123.4567 gives 123.457, 1e6 gives 1e+06) and 0xff in lower case.
    out << std::fixed << std::setprecision(2) << std::uppercase;
    BtDataWriter writer(out);
    writer.writeXYZ("P", BtXYZ{1.5f, 123.4567f, 1e6f});
    writer.writeInteger("H", 255, true);
    writer.writeInteger("D", 255, false);
    // Zero needs its own check: the stream's showbase flag prints no prefix for it, yet 0x0 is
    // expected.
    writer.writeInteger("Z", 0, true);
    // Still prints 2.50, so fixed notation and two decimals are in force again after the writer's
    // calls.
    out << 2.5 << ' ' << 10;
    EXPECT_STREQ(out.text().cStr(), "P: 1.5 123.457 1e+06\nH: 0xff\nD: 255\nZ: 0x0\n2.50 10");

    BtOSStream hexOut;
    hexOut << std::hex;
    BtDataWriter hexWriter(hexOut);
    hexWriter.writeInteger("N", 16, false);
    hexOut << 16;
    EXPECT_STREQ(hexOut.text().cStr(), "N: 16\n16");
}

TEST(BtDataWriterTest, WritesTimecodesWithAndWithoutRate) {
    const BtTimecode timecode{1, 2, 3, 4, 25};
    // The fifth field is the rate. At 0 the suffix is left out even when the call asks for it; the
    // flag alone suppresses the 25 of the other timecode.
    const BtTimecode noRate{23, 59, 59, 0, 0};
    EXPECT_EQ(written([&](BtDataWriter& w) {
                  w.writeTimecode("TC", timecode, true);
                  w.writeTimecode("TC", timecode, false);
                  w.writeTimecode("TC", noRate, true);
              }),
              "TC: 01:02:03:04/25\nTC: 01:02:03:04\nTC: 23:59:59:00\n");
}

TEST(BtDataWriterTest, NullNameSetsBadbit) {
    BtOSStream out;
    BtDataWriter writer(out);
    writer.writeValue(BtStr(), "x");
    EXPECT_TRUE(out.bad());
}

TEST(BtDataWriterTest, PathsInTheDataDirectoryAreWrittenWithItsVariable) {
    // Runs in a child process, so the changed environment does not reach the other tests; the text
    // comes back as the child's output.
    const ChildOutcome outcome = ForkChild([] {
        // The trailing slash is deliberate input: "/studio/ws" without it must still match and
        // become the bare variable, and the masks path must get one slash, not two.
        setenv("ORVIK_DATA_DIR", "/studio/ws/", 1);
        unsetenv("VQ_DATA_DIR");
        BtOSStream out;
        BtDataWriter writer(out);
        writer.writePath("MASKS", "/studio/ws/masks/a.msk");
        writer.writePath("DIR", "/studio/ws");
        writer.writePath("OTHER", "/elsewhere/a.msk");
        return std::string(out.text().cStr());
    });
    ASSERT_TRUE(outcome.exited) << outcome.errors;
    EXPECT_EQ(outcome.output,
              "MASKS: $ORVIK_DATA_DIR/masks/a.msk\nDIR: $ORVIK_DATA_DIR\n"
              "OTHER: /elsewhere/a.msk\n");
}

TEST(BtDataWriterTest, WrittenFileReadsBackWithItsHeader) {
    ScratchDir dir;
    const std::string path = dir / "default.msk";
    {
        std::ofstream file(path);
        BtWriteDataFileHeader(file, "Orvik Lumarin Camera Masks File", 1.0f);
        BtDataWriter writer(file);
        // The body of the block is collected in a stream of its own, because writeBlock needs the
        // complete text.
        BtOSStream camera;
        BtDataWriter cameraWriter(camera);
        cameraWriter.writeValue("NAME", "cam1");
        writer.writeBlock("CAMERA", camera.text());
        writer.writeValue("NOTE", "line one\nline two\\");
        ASSERT_TRUE(file.good());
    }
    std::ifstream in(path);
    BtExceptionHandler handler;
    BtReadDataFileHeader(in, "Orvik Lumarin Camera Masks File", handler, 1.0f);
    EXPECT_FALSE(handler.hasMessages());
    BtStr tag;
    BtStr value;
    ASSERT_TRUE(BtReadTaggedEntry(in, tag, value, nullptr, handler));
    EXPECT_EQ(tag, "CAMERA");
    // A block's value keeps its last line feed and loses the two blanks of indentation, while the
    // plain value of NOTE comes back without a line feed.
    EXPECT_EQ(value, "NAME: cam1\n");
    ASSERT_TRUE(BtReadTaggedEntry(in, tag, value, nullptr, handler));
    EXPECT_EQ(tag, "NOTE");
    EXPECT_EQ(value, "line one\nline two\\");
    // The tag still holds NOTE. Clearing it first makes a null tag after the next read mean that
    // no further entry was found.
    tag.makeNull();
    ASSERT_TRUE(BtReadTaggedEntry(in, tag, value, nullptr, handler));
    EXPECT_TRUE(tag.isNull());
}

}  // namespace
