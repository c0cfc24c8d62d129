// Tests of the threshold presets: where values go per mode, the exact file, reading it with every
// message, and saves that keep old files.
#include "camerasystem/ThresholdPresets.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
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

// The id and version lines that open a presets file. It is an array and not a pointer because a
// test below takes its length with sizeof, which also counts the terminating zero.
const char kHeader[] = "Zel Threshold Presets File\nv1.00\n";


// A null name is made visible as <null>, so the tests can tell a name that was never set from an
// empty one.
std::string text(const BtStr& s) { return s.isNull() ? "<null>" : s.cStr(); }

// A failed write is reported as a test failure, but the text produced so far is still returned, so
// the comparison that follows shows how far it got.
std::string written(const ThresholdPresets& presets) {
    std::ostringstream out;
    EXPECT_TRUE(presets.write(out));
    return out.str();
}

// What the presets read for this machine: "name1=v v|name2=v v".
std::string shown(const ThresholdPresets& presets) {
    std::ostringstream out;
    out << text(presets.preset1Name()) << '=';
    // Each value is followed by a space, so a list that is not empty ends with one: 1 and 2 give
    // "a=1 2 |", while no values give "a=|".
    for (int v : IntValues(presets.preset1Thresholds())) {
        out << v << ' ';
    }
    out << '|' << text(presets.preset2Name()) << '=';
    for (int v : IntValues(presets.preset2Thresholds())) {
        out << v << ' ';
    }
    return out.str();
}

void setPreset1(ThresholdPresets& presets, const char* name, const Values& thresholds) {
    presets.setPreset1Name(name);
    presets.setPreset1Thresholds(IntList(thresholds));
}

void setPreset2(ThresholdPresets& presets, const char* name, const Values& thresholds) {
    presets.setPreset2Name(name);
    presets.setPreset2Thresholds(IntList(thresholds));
}

// Reads text as load does after opening the file, handing it over chunk bytes at a time.
void readText(ThresholdPresets& presets, const std::string& text, size_t chunk) {
    ChunkedInput in(text, chunk);
    BtExceptionHandler header;
    // The header has a handler of its own, which is dropped here, so messages given to it do not
    // reach BtGlobalExceptionHandler. If the header is refused, the presets stay as they were.
    if (ThresholdPresets::readHeader(in, header)) {
        presets.read(in);
    }
}

// The presets report to the handler shared by the whole process. Clearing it on both sides of a
// test keeps messages of one test out of the exact message lists compared in another.
class ThresholdPresetsTest : public ::testing::Test {
protected:
    void SetUp() override { BtGlobalExceptionHandler.clear(); }
    void TearDown() override { BtGlobalExceptionHandler.clear(); }
};

TEST_F(ThresholdPresetsTest, GlobalModeWritesTwoPresetSections) {
    ThresholdPresets presets(false, "ws1");
    EXPECT_TRUE(presets.isEmpty());
    // Without any preset only the header is written, not two empty sections.
    EXPECT_EQ(kHeader, written(presets));
    setPreset1(presets, "Low", {100, 110, 120});
    // Setting one preset is enough to get both sections. The second name, still unset, is written
    // as an empty quoted string, and its list as a bare tag followed by a space.
    EXPECT_EQ(std::string(kHeader) +
                  "PRESET {\n  NAME: \"Low\"\n  THRESHOLDS: 100 110 120\n}\n"
                  "PRESET {\n  NAME: \"\"\n  THRESHOLDS: \n}\n",
              written(presets));
    setPreset2(presets, "High", {150, 160, 170});
    const std::string file = written(presets);
    EXPECT_EQ(std::string(kHeader) +
                  "PRESET {\n  NAME: \"Low\"\n  THRESHOLDS: 100 110 120\n}\n"
                  "PRESET {\n  NAME: \"High\"\n  THRESHOLDS: 150 160 170\n}\n",
              file);
    EXPECT_TRUE(presets.hostPresetsMap().empty());

    ThresholdPresets again(false, "ws1");
    readText(again, file, 4096);
    EXPECT_EQ("Low=100 110 120 |High=150 160 170 ", shown(again));
    // Reading and writing again must give the same bytes, so repeated saves do not change the
    // file.
    EXPECT_EQ(file, written(again));
}

TEST_F(ThresholdPresetsTest, PerMachineModeCopiesTheGlobalPairIntoTheMachinesEntry) {
    const std::string globalFile = std::string(kHeader) +
                                   "PRESET {\n  NAME: \"Low\"\n  THRESHOLDS: 1 2\n}\n"
                                   "PRESET {\n  NAME: \"High\"\n  THRESHOLDS: 3 4\n}\n";
    // Per-machine mode starts out reading the global pair, because ws1 has no entry yet. The first
    // setter creates that entry.
    ThresholdPresets presets(true, "ws1");
    readText(presets, globalFile, 4096);
    EXPECT_EQ("Low=1 2 |High=3 4 ", shown(presets));
    // Changing one list copies the whole pair first: the entry for ws1 gets 5 6 for Low and the
    // copied 3 4 for High. The global pair keeps 1 2.
    presets.setPreset1Thresholds(IntList({5, 6}));
    EXPECT_EQ("Low=5 6 |High=3 4 ", shown(presets));
    const std::string file = written(presets);
    // The global sections come first and unchanged, then the machine's block. Threshold lines
    // inside a machine's block end with two spaces after the last value, while the global ones end
    // right after it.
    EXPECT_EQ(globalFile +
                  "HOST_PRESETS {\n  HOSTNAME: ws1\n"
                  "  PRESET {\n    NAME: \"Low\"\n    THRESHOLDS: 5 6  \n  }\n"
                  "  PRESET {\n    NAME: \"High\"\n    THRESHOLDS: 3 4  \n  }\n}\n",
              file);

    // Once a machine has an entry, a reader in global mode writes to its own entry as well, and a
    // machine without one still reads the global pair.
    ThresholdPresets other(false, "ws2");
    readText(other, file, 4096);
    EXPECT_EQ("Low=1 2 |High=3 4 ", shown(other));
    // The file already has an entry for ws1, so this change goes into a new entry for ws2, copied
    // from the global pair, and not into the global pair itself. That is why the global second
    // name is still High and the map grows from one entry to two.
    other.setPreset2Name("Bright");
    EXPECT_EQ("Low=1 2 |Bright=3 4 ", shown(other));
    EXPECT_EQ("High", text(other.globalPair().name2));
    ASSERT_EQ(2u, other.hostPresetsMap().size());
    ThresholdPresets first(false, "ws1");
    // The entry for ws1 must survive being read and written by another machine.
    readText(first, written(other), 4096);
    EXPECT_EQ("Low=5 6 |High=3 4 ", shown(first));
}

// Quotes and backslashes are each written with a backslash in front. The path ends in a backslash
// on purpose: written singly, it would escape the closing quote, and the name would not end there.
TEST_F(ThresholdPresetsTest, NamesWithQuotesAndBackslashesRoundTrip) {
    ThresholdPresets presets(false, "ws1");
    setPreset1(presets, "say \"hi\"", {1});
    setPreset2(presets, "C:\\dir\\", {2});
    const std::string file = written(presets);
    EXPECT_NE(std::string::npos, file.find("  NAME: \"say \\\"hi\\\"\"\n"));
    EXPECT_NE(std::string::npos, file.find("  NAME: \"C:\\\\dir\\\\\"\n"));
    ThresholdPresets again(false, "ws1");
    // Two bytes at a time makes the input break inside names and escapes, which must not change
    // what is read.
    readText(again, file, 2);
    EXPECT_EQ("say \"hi\"=1 |C:\\dir\\=2 ", shown(again));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

// Shows how much survives each kind of damage. A key error ends its own section: after GAIN the
// name a is kept, but the thresholds behind it are not read. A syntax error at top level drops the
// global pair, though the block for ws2 read before it still counts. Damage inside a machine's
// block drops that block alone.
TEST_F(ThresholdPresetsTest, ReadsEntriesWithTheirMessages) {
    const struct {
        const char* label;
        const char* body;
        // The expected result in the form given by shown. A section without a name does not move
        // on to the next slot, so two unnamed sections with 1 and 2 leave 2 in the first slot.
        const char* shown;
        // Messages from oldest to newest, marked E for an error and W for a warning. A value out
        // of range is only a warning, and reading goes on after it.
        Strings messages;
        // The number of machine entries afterwards. Two blocks for the same machine count as one,
        // because the later replaces the earlier.
        size_t hosts;
    } cases[] = {
        {"tags in any case", "preset {\n name: \"a\"\n thresholds: 1\n}\nPreset {\n Name: \"b\"\n}\n", "a=1 |b=", {}, 0},
        {"a third preset is ignored",
         "PRESET {\n NAME: \"a\"\n}\nPRESET {\n NAME: \"b\"\n}\nPRESET {\n NAME: \"c\"\n THRESHOLDS: 9\n}\n", "a=|b=",
         {}, 0},
        {"a preset without name fills the same slot again",
         "PRESET {\n THRESHOLDS: 1\n}\nPRESET {\n THRESHOLDS: 2\n}\n", "<null>=2 |<null>=", {}, 0},
        {"other top-level tags are skipped", "COMMENT: x\nhost_presets {\n HOSTNAME: ws1\n}\n", "<null>=|<null>=", {},
         0},
        {"values continued over lines", "PRESET {\n NAME: \"a\"\n THRESHOLDS: 1 \\\n 2\n}\n", "a=1 2 |<null>=", {}, 0},
        {"a threshold above the range",
         "PRESET {\n NAME: \"a\"\n THRESHOLDS: 10 300\n}\nPRESET {\n NAME: \"b\"\n THRESHOLDS: 5\n}\n", "a=|b=5 ",
         {"W:The preset \"a\" has a threshold outside 0 to 255: its thresholds are left empty."}, 0},
        {"a negative threshold before the name", "PRESET {\n THRESHOLDS: -1\n NAME: \"a\"\n}\n", "a=|<null>=",
         {"W:The preset \"a\" has a threshold outside 0 to 255: its thresholds are left empty."}, 0},
        {"a threshold out of range in a preset without name", "PRESET {\n NAME: \"a\"\n}\nPRESET {\n THRESHOLDS: 256\n}\n",
         "a=|<null>=", {"W:Preset 2 has a threshold outside 0 to 255: its thresholds are left empty."}, 0},
        {"an unquoted name", "PRESET {\n NAME: a\n THRESHOLDS: 1\n}\n", "<null>=|<null>=",
         {"E:'\"' expected.", "E:Unable to read value for NAME in PRESET section\n"}, 0},
        {"an unknown key", "PRESET {\n NAME: \"a\"\n GAIN: 3\n THRESHOLDS: 1\n}\n", "a=|<null>=",
         {"E:Unrecognized key word \"GAIN\" in PRESET section."}, 0},
        {"a syntax error leaves the global pair empty",
         "PRESET {\n NAME: \"a\"\n}\nHOST_PRESETS {\n HOSTNAME: ws2\n}\nbroken line\n", "<null>=|<null>=",
         {"E:No ':' or '{' following tag 'broken line'."}, 1},
        {"a host block without HOSTNAME",
         "HOST_PRESETS {\n PRESET {\n  NAME: \"a\"\n }\n}\nPRESET {\n NAME: \"g\"\n}\n", "g=|<null>=",
         {"E:HOST_PRESETS section without HOSTNAME."}, 0},
        {"a host name that cannot be written back", "HOST_PRESETS {\n HOSTNAME: ws\\\n  ws3\n}\n", "<null>=|<null>=",
         {"E:Invalid HOSTNAME in HOST_PRESETS section."}, 0},
        {"host block tags are exact", "HOST_PRESETS {\n HOSTNAME: ws1\n preset {\n  NAME: \"a\"\n }\n}\n",
         "<null>=|<null>=", {}, 1},
        {"the last host block of a machine wins",
         "HOST_PRESETS {\n HOSTNAME: ws1\n PRESET {\n  NAME: \"a\"\n }\n}\n"
         "HOST_PRESETS {\n HOSTNAME: ws1\n PRESET {\n  NAME: \"b\"\n }\n}\n",
         "b=|<null>=", {}, 1},
        {"a damaged host block changes nothing", "HOST_PRESETS {\n HOSTNAME: ws1\n broken\n}\n", "<null>=|<null>=",
         {"E:No ':' or '{' following tag 'broken'."}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The same text is delivered one byte, five bytes and up to 4096 bytes at a time. Values
        // and messages must not depend on where a chunk ends.
        for (size_t chunk : {size_t(1), size_t(5), size_t(4096)}) {
            // Each round compares the complete list of messages, so those of the previous round
            // have to go first.
            BtGlobalExceptionHandler.clear();
            ThresholdPresets presets(false, "ws1");
            readText(presets, std::string(kHeader) + c.body, chunk);
            EXPECT_EQ(c.shown, shown(presets));
            EXPECT_EQ(c.messages, MessagesOldestFirst(BtGlobalExceptionHandler));
            EXPECT_EQ(c.hosts, presets.hostPresetsMap().size());
        }
    }
}

TEST_F(ThresholdPresetsTest, AThresholdOutOfRangeCostsOnlyItsOwnPresetsThresholds) {
    // The thresholds stand before the name here, yet the warning below names Low, so it has to
    // wait until the section's name is known. One bad value empties the whole list: 10 999 30
    // leaves nothing, not 10 30.
    const std::string pair = "PRESET {\n  THRESHOLDS: 10 999 30\n  NAME: \"Low\"\n}\n"
                             "PRESET {\n  NAME: \"High\"\n  THRESHOLDS: 150 160\n}\n";
    const std::string indented = "  PRESET {\n    THRESHOLDS: -5\n    NAME: \"Low\"\n  }\n"
                                 "  PRESET {\n    NAME: \"High\"\n    THRESHOLDS: 150 160\n  }\n";
    const std::string warning = "W:The preset \"Low\" has a threshold outside 0 to 255: its thresholds are left empty.";
    const struct {
        const char* label;
        std::string body;
        const char* machine;
        Strings messages;
    } cases[] = {
        {"the global pair", pair, "ws1", {warning}},
        {"a machine's pair", "HOST_PRESETS {\n  HOSTNAME: ws1\n" + indented + "}\n", "ws1", {warning}},
        {"the global pair beside a machine's", pair + "HOST_PRESETS {\n  HOSTNAME: ws2\n" + indented + "}\n", "ws3",
         {warning, warning}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (size_t chunk : {size_t(1), size_t(3), size_t(4096)}) {
            BtGlobalExceptionHandler.clear();
            // In the last case the machine is ws3, which has no entry, so the global pair is
            // shown. Both damaged pairs are still read, which gives the warning twice.
            ThresholdPresets presets(false, c.machine);
            readText(presets, std::string(kHeader) + c.body, chunk);
            EXPECT_EQ("Low=|High=150 160 ", shown(presets));
            EXPECT_EQ(c.messages, MessagesOldestFirst(BtGlobalExceptionHandler));
        }
    }

    // Loading such a file is no failure: everything else is there, and the file stays as it is
    // until a save, which first keeps it aside.
    BtGlobalExceptionHandler.clear();
    ScratchDir dir;
    const std::string contents = std::string(kHeader) + pair;
    const std::string path = dir.writeFile("cam_thresholds.dat", contents);
    ThresholdPresets presets(false, "ws1");
    presets.load(path.c_str());
    EXPECT_EQ("Low=|High=150 160 ", shown(presets));
    EXPECT_EQ(Strings{warning}, MessagesOldestFirst(BtGlobalExceptionHandler));
    EXPECT_EQ(contents, ReadFileText(path));
    BtGlobalExceptionHandler.clear();
    presets.setPreset1Thresholds(IntList({20, 30}));
    ASSERT_TRUE(presets.save(path.c_str()));
    // The copy kept aside has the old bytes, including the value 999 that the loaded presets no
    // longer hold and the new file therefore lacks.
    EXPECT_EQ(contents, ReadFileText(path + ".bak"));
    EXPECT_EQ(written(presets), ReadFileText(path));
}

// A value that is no integer is treated differently from one out of range: the values before it
// stay and the rest is dropped, so 10 20 x 30 gives 10 20.
TEST_F(ThresholdPresetsTest, AValueThatIsNoIntegerEndsTheListWithAWarningOfItsOwn) {
    // The earlier error must be the only message afterwards: reading neither clears the shared
    // handler nor adds this warning to it, but prints the warning to the error stream.
    BtGlobalExceptionHandler.addError("an earlier error");
    ThresholdPresets presets(false, "ws1");
    // The capture has to be ended before the expectations, since until then the error stream is
    // held back.
    testing::internal::CaptureStderr();
    readText(presets, std::string(kHeader) + "PRESET {\n NAME: \"a\"\n THRESHOLDS: 10 20 x 30\n}\n", 4096);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ("a=10 20 |<null>=", shown(presets));
    EXPECT_EQ(Strings{"E:an earlier error"}, MessagesOldestFirst(BtGlobalExceptionHandler));
    EXPECT_NE(std::string::npos, printed.find("WARNING:")) << printed;
    EXPECT_NE(std::string::npos, printed.find("Invalid integer value.")) << printed;
}

TEST_F(ThresholdPresetsTest, LoadsFilesAndSaysWhatWentWrong) {
    ScratchDir dir;
    // Dropping the first sizeof kHeader - 1 characters of this text leaves the section alone, so
    // the cases can put another header in front of it.
    const std::string good = std::string(kHeader) + "PRESET {\n  NAME: \"Low\"\n  THRESHOLDS: 1\n}\n";
    const struct {
        const char* label;
        std::string contents;
        const char* shown;
        Strings messages;
    } cases[] = {
        {"a good file", good, "Low=1 |<null>=", {}},
        {"more text after the id", "Zel Threshold Presets File (studio)\nv1.99\n" + good.substr(sizeof kHeader - 1),
         "Low=1 |<null>=", {}},
        {"a later version is ignored", "Zel Threshold Presets File\nv2.00\n" + good.substr(sizeof kHeader - 1),
         "<null>=|<null>=", {}},
        {"another file is ignored", "Orvik Lumarin Camera Thresholds File\nv1.00\nTHRESHOLDS: 1\n", "<null>=|<null>=",
         {}},
        {"damaged entries", good + "PRESET {\n  NAME: \"High\"\n  EXPOSURE: 3\n}\n", "Low=1 |High=",
         {"E:Unrecognized key word \"EXPOSURE\" in PRESET section.", "E:Unable to read \"<path>\"."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtGlobalExceptionHandler.clear();
        // Loading must leave messages that are already there in place, so this warning is expected
        // first in each case.
        BtGlobalExceptionHandler.addWarning("unrelated");
        const std::string path = dir.writeFile("cam_thresholds.dat", c.contents);
        ThresholdPresets presets(false, "ws1");
        // None of the cases may still show this preset: loading discards what was set before, even
        // when the file is then ignored for its header.
        setPreset1(presets, "stale", {9});
        presets.load(path.c_str());
        EXPECT_EQ(c.shown, shown(presets));
        Strings expected{"W:unrelated"};
        // The message is taken by value because replace changes it. The path is known only at run
        // time, so the six characters of the placeholder are exchanged for it here.
        for (std::string m : c.messages) {
            const size_t at = m.find("<path>");
            expected.push_back(at == std::string::npos ? m : m.replace(at, 6, path));
        }
        EXPECT_EQ(expected, MessagesOldestFirst(BtGlobalExceptionHandler));
    }

    BtGlobalExceptionHandler.clear();
    ThresholdPresets presets(false, "ws1");
    setPreset1(presets, "stale", {9});
    // A file that does not exist is no error: the presets end up empty and nothing is reported.
    presets.load((dir / "missing.dat").c_str());
    EXPECT_TRUE(presets.isEmpty());
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST_F(ThresholdPresetsTest, SavingReplacesTheFileAndReportsWhatFails) {
    ScratchDir dir;
    // The old text is longer than the new one, so a save that wrote over it without cutting it off
    // would leave a tail and fail the comparison.
    const std::string path = dir.writeFile("cam_thresholds.dat", "an older and longer text than the new one\n");
    ThresholdPresets presets(false, "ws1");
    setPreset1(presets, "Low", {1});
    ASSERT_TRUE(presets.save(path.c_str()));
    EXPECT_EQ(written(presets), ReadFileText(path));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());

    const std::string inMissingDirectory = dir / "no/cam_thresholds.dat";
    EXPECT_FALSE(presets.save(inMissingDirectory.c_str()));
    EXPECT_EQ("E:File \"" + inMissingDirectory + "\" is unwritable.", MarkedText(*BtGlobalExceptionHandler.top()));
    BtGlobalExceptionHandler.clear();

    const std::string old = ReadFileText(path);
    // The signal setting and the size limit stay with a process for the rest of its life, so they
    // are changed in a child. Only the returned string comes back, which is why it carries the
    // messages as well as the result.
    const ChildOutcome outcome = ForkChild([&] {
        // By default this signal ends the process when a file grows past its limit. Ignored, it
        // lets the write fail with an error that save can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Forty values of three digits need more than 120 bytes, well over the limit of 64, so the
        // save is bound to fail. The change affects only the child's copy of the presets.
        setPreset2(presets, "High", Values(40, 200));
        const bool saved = presets.save(path.c_str());
        std::string result = saved ? "saved" : "failed";
        for (const std::string& m : MessagesOldestFirst(BtGlobalExceptionHandler)) {
            result += "|" + m;
        }
        return result;
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ("failed|E:Write error.|E:Unable to save \"" + path + "\".", outcome.output);
    // The failed save must leave the old file whole, so the new text may not take its place before
    // it has been written completely.
    EXPECT_EQ(old, ReadFileText(path));
}

TEST_F(ThresholdPresetsTest, AFileThatCouldNotBeReadIsKeptAsideByTheFirstSave) {
    ScratchDir dir;
    const std::string backup = dir / "cam_thresholds.dat.bak";
    const struct {
        const char* label;
        std::string contents;
    } cases[] = {
        {"damaged entries", std::string(kHeader) + "HOST_PRESETS {\n  HOSTNAME: ws7\n  PRESET {\n    NAME: \"x\"\n"},
        {"a foreign header", "Presets of another program\n"},
        {"a threshold out of range", std::string(kHeader) + "PRESET {\n  NAME: \"a\"\n  THRESHOLDS: 999\n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The backup of the previous case is removed, so the one found below can only come from
        // this case's save.
        std::remove(backup.c_str());
        const std::string path = dir.writeFile("cam_thresholds.dat", c.contents);
        ThresholdPresets presets(false, "ws1");
        presets.load(path.c_str());
        // Drops what loading reported, leaving only the messages of the save to compare.
        BtGlobalExceptionHandler.clear();
        setPreset1(presets, "Low", {1});
        ASSERT_TRUE(presets.save(path.c_str()));
        EXPECT_EQ(c.contents, ReadFileText(backup));
        EXPECT_EQ(written(presets), ReadFileText(path));
        EXPECT_EQ((Strings{"W:The presets file \"" + path + "\" could not be read completely, so it has been kept as \"" +
                           backup + "\"."}),
                  MessagesOldestFirst(BtGlobalExceptionHandler));

        // Only the first save keeps the old file; later ones replace the file alone.
        BtGlobalExceptionHandler.clear();
        setPreset1(presets, "Lower", {0});
        ASSERT_TRUE(presets.save(path.c_str()));
        // If the second save had kept the file aside again, the backup would now hold the preset
        // Low and the original contents would be lost.
        EXPECT_EQ(c.contents, ReadFileText(backup));
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
    }

    // A file that was read completely is simply replaced.
    std::remove(backup.c_str());
    // A header without any section counts as read completely, so the save has no reason to keep
    // the file aside.
    const std::string path = dir.writeFile("cam_thresholds.dat", std::string(kHeader));
    ThresholdPresets presets(false, "ws1");
    presets.load(path.c_str());
    setPreset1(presets, "Low", {1});
    ASSERT_TRUE(presets.save(path.c_str()));
    // The backup was removed above, so an empty text here means that the save made no new one.
    EXPECT_EQ("", ReadFileText(backup));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST_F(ThresholdPresetsTest, ThePresetsFileLivesInTheConfigurationDirectory) {
    // The variable is set in a child so that it does not change the configuration directory for
    // later tests in this process.
    const ChildOutcome outcome = ForkChild([] {
        setenv("VESK_CONFIG_DIR", "/tmp/studio-config", 1);
        return std::string(presetsFilePath().cStr());
    });
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ("/tmp/studio-config/cam_thresholds.dat", outcome.output);
}

}  // namespace
