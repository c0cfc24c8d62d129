// Tests of the directory configuration file: hidden names, the file format and its reader, and
// loading and saving beside unrelated messages on the process-wide handler.
#include "toolkit/BtDirConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/LimitedStream.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtISStream.h"

namespace {

// Exercises hiding names in a list, writing and reading the file text through streams, and saving
// and loading it in a scratch directory. Small helpers turn lists and handler messages into
// vectors of strings, so expectations compare whole sequences. The stream tests give each call its
// own handler and check the exact messages. The save and load tests instead capture standard error
// and put an unrelated message on the process-wide handler, which has to be the only one there
// afterwards.
const char kHeader[] = "Orvik Lumarin Directory Configuration File\nv1.00\n";

// Copies the text of each name, so the result stays valid when the list is later cleared, reloaded
// or destroyed.
std::vector<std::string> namesOf(const BtDLList<BtStr>& list) {
    std::vector<std::string> result;
    for (BtList<BtStr*>::ReadCursor cursor(list); !cursor.atEnd; cursor.next()) {
        result.push_back(cursor.data()->cStr());
    }
    return result;
}

// The handler's chain starts at its newest message. Inserting each one at the front turns that
// round, so the result reads oldest first: the inner cause comes before the summaries added on top
// of it.
std::vector<std::string> messagesOf(const BtExceptionHandler& handler) {
    std::vector<std::string> result;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
        result.insert(result.begin(), m->text().cStr());
    }
    return result;
}

// Appends directly instead of going through setHidden, so names reach the list exactly as given,
// with no duplicate check and no directory part removed.
void fill(BtDLList<BtStr>& list, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        list.append(name.c_str());
    }
}

// Leaves an unrelated error on the process-wide handler for the test and clears it afterwards.
class UnrelatedMessage {
public:
    UnrelatedMessage() {
        // Clears first, so that whatever an earlier test left behind cannot upset a comparison
        // with exactly one message.
        BtGlobalExceptionHandler.clear();
        BtGlobalExceptionHandler.addError("unrelated");
    }
    ~UnrelatedMessage() { BtGlobalExceptionHandler.clear(); }
};

TEST(BtDirConfigTest, FileLivesInTheDirectory) {
    EXPECT_EQ(BtDirConfigFilePath("/d"), "/d/.orvik_dir_config");
    // A directory that already ends in "/" gets no second one.
    EXPECT_EQ(BtDirConfigFilePath("/d/"), "/d/.orvik_dir_config");
    EXPECT_EQ(BtDirConfigFilePath(""), "/.orvik_dir_config");
}

TEST(BtDirConfigTest, HidingAndShowingNames) {
    BtDLList<BtStr> list;
    BtDirConfig::setHidden(list, "a", true);
    // Hiding a name that is already in the list changes nothing, so "a" appears once below.
    BtDirConfig::setHidden(list, "a", true);
    // Only the last path component is stored: "sub/b" goes in as "b".
    BtDirConfig::setHidden(list, "sub/b", true);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(BtDirConfig::isHidden(list, "b"));
    // The query does not strip the directory part as setHidden does. It compares the text as
    // given, so callers have to pass the bare name.
    EXPECT_FALSE(BtDirConfig::isHidden(list, "sub/b"));
    // Makes a duplicate that setHidden itself would refuse. Showing "a" again has to remove both
    // copies, or the file would stay hidden.
    list.append("a");
    BtDirConfig::setHidden(list, "a", false);
    EXPECT_EQ(namesOf(list), std::vector<std::string>{"b"});
    BtDirConfig::clear(list);
    EXPECT_EQ(list.count, 0);
}

TEST(BtDirConfigTest, NamesOfAnyTextSurviveSavingAndLoading) {
    ScratchDir dir;
    UnrelatedMessage unrelated;
    BtDLList<BtStr> empty;
    ASSERT_TRUE(BtDirConfig::save(empty, dir.path().c_str()));
    // An empty list still produces a complete file with header and empty block, not an absent or
    // zero-length one.
    EXPECT_EQ(ReadFileText(dir / ".orvik_dir_config"), std::string(kHeader) + "HIDDEN_FILES {\n}\n");

    BtDLList<BtStr> list;
    // Each name carries a character that means something in the file format: a blank, a quote, a
    // backslash, a brace or a comment sign. The fifth starts with an escaped quote and ends in a
    // backslash, which would swallow the closing quote if it were written unescaped.
    fill(list, {"plain", "with blank", "quote\"inside", "back\\slash", "\\\"both\\", "{brace", "#hash", "}close"});
    testing::internal::CaptureStderr();
    ASSERT_TRUE(BtDirConfig::save(list, dir.path().c_str()));
    BtDLList<BtStr> loaded;
    // Loading has to replace the list's contents; if it appended, this name would show up in the
    // comparison below.
    loaded.append("left over");
    BtDirConfig::load(loaded, dir.path().c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(namesOf(loaded), namesOf(list));
    // Checks the stored form itself, since a matching pair of mistakes in writer and reader would
    // still round-trip. A quote is written as \" and a backslash as \\.
    EXPECT_NE(ReadFileText(dir / ".orvik_dir_config").find("  \"quote\\\"inside\"\n  \"back\\\\slash\"\n"),
              std::string::npos);
    EXPECT_EQ(messagesOf(BtGlobalExceptionHandler), std::vector<std::string>{"unrelated"});

    // A name that would open a nested block or break its line is left out rather than spoil the file.
    BtDLList<BtStr> odd;
    // Two of the odd names are dropped, "x{#y" and the one with a line break. A brace followed
    // only by blanks does no harm inside the quotes, so "x{ \t" must come back with its trailing
    // blank and tab intact.
    fill(odd, {"before", "x{#y", "x{ \t", "line\nbreak", "after"});
    // Saving still succeeds when names are left out, so the return value does not tell the caller
    // that something was skipped.
    ASSERT_TRUE(BtDirConfig::save(odd, dir.path().c_str()));
    BtDirConfig::load(loaded, dir.path().c_str());
    EXPECT_EQ(namesOf(loaded), (std::vector<std::string>{"before", "x{ \t", "after"}));
}

TEST(BtDirConfigTest, DirectoryWithoutTheFileHidesNothingQuietly) {
    ScratchDir dir;
    UnrelatedMessage unrelated;
    BtDLList<BtStr> list;
    list.append("left over");
    testing::internal::CaptureStderr();
    // A missing file is the normal state of a directory with nothing hidden, so it is no error:
    // the list is emptied, and neither standard error nor the process-wide handler receives
    // anything.
    BtDirConfig::load(list, dir.path().c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(messagesOf(BtGlobalExceptionHandler), std::vector<std::string>{"unrelated"});
}

TEST(BtDirConfigTest, ReaderTakesNamesSeparatedByAnyWhiteSpaceFromTheLastBlock) {
    // The id line may carry extra text, and version 1.50 is accepted although the writer puts
    // 1.00. The unknown OTHER tag is passed over. A later HIDDEN_FILES block replaces the names of
    // an earlier one, so "first" does not survive.
    const std::string text = std::string("Orvik Lumarin Directory Configuration File and more\n") +
                             "v1.50\n"
                             "HIDDEN_FILES {\n  \"first\"\n}\n"
                             "OTHER: skipped\n"
                             "HIDDEN_FILES {\n"
                             "  \"a\" \"b\"\t\"c\"\n"
                             "\n"
                             "  \"d\"\n"
                             "}\n";
    BtDLList<BtStr> list;
    BtISStream in(text.c_str());
    BtExceptionHandler handler;
    EXPECT_TRUE(BtDirConfig::read(list, in, handler));
    EXPECT_FALSE(handler.hasMessages());
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(BtDirConfigTest, BadFilesReportWhy) {
    // The names column is what the list holds after the failed read, and the messages run from the
    // innermost cause to the final summary.
    const struct {
        const char* label;
        std::string text;
        std::vector<std::string> names;
        std::vector<std::string> messages;
    } cases[] = {
        {"wrong id",
         "Orvik Lumarin Directory History File\nv1.00\nHIDDEN_FILES {\n  \"a\"\n}\n",
         {},
         {"Invalid datafile header id.", "Unable to validate datafile header.",
          "Not a valid Orvik Lumarin Directory Configuration File."}},
        {"newer version",
         "Orvik Lumarin Directory Configuration File\nv2.00\n",
         {},
         {"Unsupported datafile version 2.00.  Application uses version 1.00.", "Unable to validate datafile header.",
          "Not a valid Orvik Lumarin Directory Configuration File."}},
        {"unquoted name keeps the names before it",
         std::string(kHeader) + "HIDDEN_FILES {\n  \"a\"\n  b\n  \"c\"\n}\n",
         {"a"},
         {"'\"' expected."}},
        {"open quote", std::string(kHeader) + "HIDDEN_FILES {\n  \"a\n}\n", {}, {"No closing '\"' found."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtDLList<BtStr> list;
        BtISStream in(c.text.c_str());
        BtExceptionHandler handler;
        EXPECT_FALSE(BtDirConfig::read(list, in, handler));
        // A failed read does not roll back. With the unquoted b, the "a" before it stays and "c"
        // after it is never reached, so a caller must not take a non-empty list as a sign of
        // success.
        EXPECT_EQ(namesOf(list), c.names);
        EXPECT_EQ(messagesOf(handler), c.messages);
    }
}

TEST(BtDirConfigTest, LoadingABadFilePrintsOnlyItsOwnMessages) {
    ScratchDir dir;
    dir.writeFile(".orvik_dir_config", "Not the right file\n");
    UnrelatedMessage unrelated;
    BtDLList<BtStr> list;
    testing::internal::CaptureStderr();
    BtDirConfig::load(list, dir.path().c_str());
    const std::string errors = testing::internal::GetCapturedStderr();
    // Loading returns nothing, so standard error is where a failure shows. Both the summary and
    // its cause are printed there.
    EXPECT_NE(errors.find("ERROR: Not a valid Orvik Lumarin Directory Configuration File."), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("Invalid datafile header id."), std::string::npos);
    EXPECT_EQ(errors.find("unrelated"), std::string::npos);
    EXPECT_EQ(list.count, 0);
    // The failure's messages must not stay behind on the shared handler, and the one that was
    // there must not be lost.
    EXPECT_EQ(messagesOf(BtGlobalExceptionHandler), std::vector<std::string>{"unrelated"});
}

TEST(BtDirConfigTest, SavingWhereNothingCanBeWrittenPrintsTheReasons) {
    ScratchDir dir;
    UnrelatedMessage unrelated;
    BtDLList<BtStr> list;
    fill(list, {"a"});
    testing::internal::CaptureStderr();
    // Saving does not create the directory: "missing" is not there, so the call fails and explains
    // why.
    EXPECT_FALSE(BtDirConfig::save(list, (dir / "missing").c_str()));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("does not exist."), std::string::npos) << errors;
    EXPECT_EQ(errors.find("unrelated"), std::string::npos);
    EXPECT_EQ(messagesOf(BtGlobalExceptionHandler), std::vector<std::string>{"unrelated"});

    // A directory standing where the file belongs cannot be replaced.
    ASSERT_EQ(mkdir((dir / ".orvik_dir_config").c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    // The directory itself is writable here, so this failure comes from the target alone.
    EXPECT_FALSE(BtDirConfig::save(list, dir.path().c_str()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("File is a directory."), std::string::npos);
}

TEST(BtDirConfigTest, WriteReportsFailure) {
    BtDLList<BtStr> list;
    fill(list, {"a", "b"});
    std::ostringstream good;
    BtExceptionHandler handler;
    EXPECT_TRUE(BtDirConfig::write(list, good, handler));
    EXPECT_EQ(good.str(), std::string(kHeader) + "HIDDEN_FILES {\n  \"a\"\n  \"b\"\n}\n");

    // The id line is 43 characters with its newline, and the whole header is 49. The capacities
    // below are counted from these lengths so that each stops the output inside a chosen part.
    const size_t idLine = std::string("Orvik Lumarin Directory Configuration File\n").size();
    const struct {
        const char* label;
        size_t capacity;
        const char* message;
    } cases[] = {
        {"id", 3, "Unable to write data file id."},
        {"version", idLine + 1, "Unable to write data file version."},
        {"names", std::string(kHeader).size() + 20, "Unable to write data file."},
    };
    // Capacity 3 ends inside the id line, and 44 ends after the "v" of the version. Capacity 69
    // leaves 20 for the body: 15 for the opening line and 5 of the 6 that the line for "a" needs.
    // Each failure reports one message naming the part that was cut.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LimitedStream out(c.capacity);
        BtExceptionHandler failures;
        EXPECT_FALSE(BtDirConfig::write(list, out, failures));
        EXPECT_EQ(messagesOf(failures), std::vector<std::string>{c.message});
    }
    // The body is not written after the header failed.
    LimitedStream out(idLine + 1);
    BtExceptionHandler failures;
    BtDirConfig::write(list, out, failures);
    EXPECT_EQ(out.text().find("HIDDEN"), std::string::npos);
}

}  // namespace
