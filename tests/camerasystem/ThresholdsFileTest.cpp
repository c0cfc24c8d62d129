// Tests of the thresholds file: exact bytes, reading with every message, and saving over old files.
#include "camerasystem/ThresholdsFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/hostclient/HostFilesTestSupport.h"
#include "tests/support/Arrays.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ChunkedInput.h"
#include "tests/support/ScratchDir.h"

namespace {

using Strings = std::vector<std::string>;
using Values = std::vector<int>;

// The two lines a thresholds file starts with. The reader is less strict than the writer: it takes
// more text after the id, and version 1.99 as well as 1.00.
const char kHeader[] = "Orvik Lumarin Camera Thresholds File\nv1.00\n";


std::string written(const Values& thresholds) {
    std::ostringstream out;
    writeThresholds(IntList(thresholds), out);
    return out.str();
}

// Reading from a stream reports to a handler passed in; only the functions that take a path use
// the shared one. Clearing it keeps the tests independent of their order.
class ThresholdsFileTest : public ::testing::Test {
protected:
    void SetUp() override { BtGlobalExceptionHandler.clear(); }
    void TearDown() override { BtGlobalExceptionHandler.clear(); }
};

TEST_F(ThresholdsFileTest, WritesOneLineOfValuesAndReadsItBack) {
    const struct {
        const char* label;
        Values thresholds;
        const char* line;
    } cases[] = {
        {"no cameras", {}, "THRESHOLDS:\n"},
        {"three cameras", {100, 120, 95}, "THRESHOLDS: 100 120 95\n"},
        {"the range ends", {0, 255}, "THRESHOLDS: 0 255\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string text = written(c.thresholds);
        EXPECT_EQ(std::string(kHeader) + c.line, text);
        // Starts with four values so that leftovers show: three cameras must give exactly three
        // values, and a line without values must empty the list.
        BtDArray<int> read = IntList({7, 7, 7, 7});
        std::istringstream in(text);
        BtExceptionHandler handler;
        EXPECT_TRUE(readThresholds(read, in, handler));
        EXPECT_EQ(c.thresholds, IntValues(read));
        EXPECT_FALSE(handler.hasMessages());
    }
}

// The file holds what a host takes: the wire's threshold range, and nothing a host would refuse.
TEST_F(ThresholdsFileTest, TheFileTakesExactlyTheThresholdsAHostTakes) {
    using namespace BhDovraProtocol;
    const struct {
        const char* label;
        int value;
        ThresholdScan scan;
    } cases[] = {
        {"the lowest", kMinThreshold, ThresholdScan::kComplete},
        {"the highest", kMaxThreshold, ThresholdScan::kComplete},
        {"the first a host refuses", kThresholdLimit, ThresholdScan::kOutOfRange},
        {"below the lowest", kMinThreshold - 1, ThresholdScan::kOutOfRange},
    };
    // The limit is the first value above the range and not part of it, which is why the table
    // expects it to be refused.
    EXPECT_EQ(kMaxThreshold + 1, kThresholdLimit);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtDArray<int> list;
        BtExceptionHandler handler;
        // A value out of range is told through the result alone, without a message. That leaves
        // the wording to the caller: the thresholds file reports it as an error.
        EXPECT_EQ(c.scan, scanThresholdValues(BtStr(std::to_string(c.value).c_str()), list, handler));
        EXPECT_FALSE(handler.hasMessages());
    }
}

// An entry is taken as a whole or not at all, so 10 256 keeps nothing of its line, not even the
// 10. Entries that were complete before a refused one stay: after 1, then 300, then 2, the list is
// {1}, because reading ends at the 300.
TEST_F(ThresholdsFileTest, ReadsEntriesWithTheirMessages) {
    // Every case starts from the thresholds {7}, which a refused entry leaves as they are.
    const struct {
        const char* label;
        const char* body;
        Values expected;
        Strings messages;
    } cases[] = {
        {"continued over lines", "THRESHOLDS: 1 2 \\\n 3\n", {1, 2, 3}, {}},
        {"blank and comment lines", "\n# thresholds of the day\n\nTHRESHOLDS: 4 5\n", {4, 5}, {}},
        {"no values", "THRESHOLDS:\n", {}, {}},
        {"above the range", "THRESHOLDS: 10 256\n", {7}, {"E:Invalid threshold value."}},
        {"below the range", "THRESHOLDS: -1 10\n", {7}, {"E:Invalid threshold value."}},
        {"no integer", "THRESHOLDS: 10 ten\n", {7}, {"E:Invalid integer value."}},
        {"digits run into letters", "THRESHOLDS: 10x\n", {7}, {"E:Invalid integer value."}},
        {"another tag", "COMMENT: good light\nTHRESHOLDS: 8\n", {8}, {"W:Unknown keyword 'COMMENT'."}},
        {"the tag is exact", "thresholds: 8\n", {7}, {"W:Unknown keyword 'thresholds'."}},
        {"the last entry wins", "THRESHOLDS: 1 2\nTHRESHOLDS: 3\n", {3}, {}},
        {"a refused entry ends the reading", "THRESHOLDS: 1\nTHRESHOLDS: 300\nTHRESHOLDS: 2\n", {1},
         {"E:Invalid threshold value."}},
        {"a syntax error ends the reading", "THRESHOLDS: 1\nno colon here\nTHRESHOLDS: 2\n", {1},
         {"E:No ':' or '{' following tag 'no colon here'."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Small chunks put the breaks inside tags, numbers and continued lines; the outcome must
        // be the same as with the text in large pieces.
        for (size_t chunk : {size_t(1), size_t(3), size_t(4096)}) {
            BtDArray<int> read = IntList({7});
            ChunkedInput in(std::string(kHeader) + c.body, chunk);
            BtExceptionHandler handler;
            const bool ok = readThresholds(read, in, handler);
            EXPECT_EQ(c.expected, IntValues(read));
            EXPECT_EQ(c.messages, MessagesOldestFirst(handler));
            // Reading succeeds unless the newest message is an error. An unknown keyword gives
            // only a warning, so that case returns true and the line after it is still read.
            EXPECT_EQ(!NewestIsError(handler), ok);
        }
    }
}

TEST_F(ThresholdsFileTest, AWrongHeaderReadsNothing) {
    const struct {
        const char* label;
        const char* text;
        const char* newest;
    } cases[] = {
        {"another file's id", "Orvik Lumarin Camera Masks File\nv1.00\nTHRESHOLDS: 1\n",
         "E:File is not a Orvik Lumarin Camera Thresholds File"},
        {"a later version", "Orvik Lumarin Camera Thresholds File\nv2.00\nTHRESHOLDS: 1\n",
         "E:Unsupported datafile version 2.00. Application uses version 1.00."},
        {"no version", "Orvik Lumarin Camera Thresholds File\n", "E:Unable to read data file version."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtDArray<int> read = IntList({7});
        std::istringstream in(c.text);
        BtExceptionHandler handler;
        // A refused header ends the reading before any entry, so the values 7 stay although two of
        // the texts contain a THRESHOLDS line.
        EXPECT_FALSE(readThresholds(read, in, handler));
        EXPECT_EQ(Values{7}, IntValues(read));
        // This has to stop the test when it fails, because the next line dereferences the newest
        // message.
        ASSERT_TRUE(handler.hasMessages());
        EXPECT_EQ(c.newest, MarkedText(*handler.top()));
    }
    // A compatible version and more text after the id are accepted.
    BtDArray<int> read;
    // Only a different major version is refused in these cases: 2.00 fails above, while 1.99 is
    // read like 1.00.
    std::istringstream in("Orvik Lumarin Camera Thresholds File, studio B\nv1.99\nTHRESHOLDS: 9\n");
    BtExceptionHandler handler;
    EXPECT_TRUE(readThresholds(read, in, handler));
    EXPECT_EQ(Values{9}, IntValues(read));
}

TEST_F(ThresholdsFileTest, SavesAndReadsFilesThroughTheProcessWideHandler) {
    ScratchDir dir;
    const std::string path = dir.writeFile("default.thr", "old contents\n");
    ASSERT_TRUE(writeThresholdsFile(IntList({100, 110}), path.c_str()));
    EXPECT_EQ(std::string(kHeader) + "THRESHOLDS: 100 110\n", ReadFileText(path));
    BtDArray<int> read;
    EXPECT_TRUE(readThresholdsFile(read, path.c_str()));
    EXPECT_EQ((Values{100, 110}), IntValues(read));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());

    // A stale error already on the handler does not fail the next read.
    BtGlobalExceptionHandler.addError("stale");
    EXPECT_TRUE(readThresholdsFile(read, path.c_str()));
}

TEST_F(ThresholdsFileTest, FilesThatCannotBeUsedGiveTheirReasons) {
    ScratchDir dir;
    const std::string missing = dir / "missing.thr";
    BtDArray<int> read = IntList({7});
    EXPECT_FALSE(readThresholdsFile(read, missing.c_str()));
    // The cause comes first and the message with the path second, so the newest message is the one
    // that names the file.
    EXPECT_EQ((Strings{"E:File does not exist.", "E:Unable to open \"" + missing + "\"."}),
              MessagesOldestFirst(BtGlobalExceptionHandler));
    // The list of the caller is not emptied when the file cannot be opened.
    EXPECT_EQ(Values{7}, IntValues(read));
    BtGlobalExceptionHandler.clear();

    const std::string inMissingDirectory = dir / "no/such.thr";
    EXPECT_FALSE(writeThresholdsFile(IntList({1}), inMissingDirectory.c_str()));
    EXPECT_EQ("E:File \"" + inMissingDirectory + "\" is unwritable.", MarkedText(*BtGlobalExceptionHandler.top()));
    BtGlobalExceptionHandler.clear();

    // The target is now the directory itself, which exists but cannot be written as a file. It
    // gives the same message as a path in a missing directory.
    EXPECT_FALSE(writeThresholdsFile(IntList({1}), dir.path().c_str()));
    EXPECT_EQ("E:File \"" + dir.path() + "\" is unwritable.", MarkedText(*BtGlobalExceptionHandler.top()));
}

TEST_F(ThresholdsFileTest, AFailedSaveLeavesTheOldFile) {
    ScratchDir dir;
    // This text is 57 bytes long, 43 of them the header, and so lies below the limit of 64 set in
    // the child.
    const std::string old = std::string(kHeader) + "THRESHOLDS: 1\n";
    const std::string path = dir.writeFile("default.thr", old);
    // The limit and the ignored signal would otherwise hold for the tests that follow, so the save
    // runs in a child that returns its result as text.
    const ChildOutcome outcome = ForkChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        BtDArray<int> many;
        // Each of the 64 values takes at least a space and a digit, so the line alone exceeds 128
        // bytes whatever the values are, and the write runs into the limit.
        many.resize(64);
        const bool saved = writeThresholdsFile(many, path.c_str());
        const Strings messages = MessagesOldestFirst(BtGlobalExceptionHandler);
        // Only the newest message is passed on. The check for an empty list is needed because back
        // must not be called without elements, as could happen if the save succeeded.
        return std::string(saved ? "saved" : "failed") + "|" + (messages.empty() ? "" : messages.back());
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ("failed|E:Error writing to file.", outcome.output);
    // The parent reads the file after the child has ended, so this is what the failed save really
    // left on disk.
    EXPECT_EQ(old, ReadFileText(path));
}

}  // namespace
