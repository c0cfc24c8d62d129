// Tests of the directory history: ordering, the written limit, the file format and its reader,
// and loading and saving beside unrelated messages on the process-wide handler.
#include "toolkit/BtDirHistLib.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/LimitedStream.h"
#include "tests/support/ScratchDir.h"
#include "toolkit/BtDirs.h"
#include "toolkit/BtExceptionHandler.h"
#include "toolkit/BtISStream.h"

namespace {

// Builds histories in memory, writes them to text or files, reads them back and compares the
// entries, newest first, for each named context. Much of it guards one rule: what is written must
// read back as the same text, so entries and names that would not are left out. Environment
// references are compared and read in expanded form, which is why many tests set variables of
// their own and unset them at the end. Histories given a path save on each added entry, and the
// last test runs in a process of its own because it depends on the data directory setting.
const char kHeader[] = "Orvik Lumarin Directory History File\nv1.00\n";

// Returns the entries in the history's own order, copied so that later changes to the history do
// not affect them. A context that does not exist gives an empty vector, so tests that care about
// the difference ask findContext.
std::vector<std::string> entriesOf(const BtDirHistLib& history, const char* context) {
    BtDLList<BtStr> list;
    history.getEntries(context, list);
    std::vector<std::string> result;
    for (BtList<BtStr*>::ReadCursor cursor(list); !cursor.atEnd; cursor.next()) {
        result.push_back(cursor.data()->cStr());
    }
    return result;
}

// Also checks that writing succeeds without messages, so left-out entries are not reported. The
// text serves as input for a second history or for comparing two histories as a whole.
std::string written(const BtDirHistLib& history) {
    std::ostringstream out;
    BtExceptionHandler handler;
    EXPECT_TRUE(history.write(out, handler));
    EXPECT_FALSE(handler.hasMessages());
    return out.str();
}

// Walks from the newest message to the oldest and inserts at the front, so causes come before the
// summaries built on them.
std::vector<std::string> messagesOf(const BtExceptionHandler& handler) {
    std::vector<std::string> result;
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
        result.insert(result.begin(), m->text().cStr());
    }
    return result;
}

// Leaves an unrelated error on the process-wide handler for the test and clears it afterwards.
class UnrelatedMessage {
public:
    UnrelatedMessage() {
        // Starts from an empty handler, so tests can compare its whole contents with this single
        // message.
        BtGlobalExceptionHandler.clear();
        BtGlobalExceptionHandler.addError("unrelated");
    }
    ~UnrelatedMessage() { BtGlobalExceptionHandler.clear(); }
};

TEST(BtDirHistLibTest, NewestDirectoryComesFirstAndVariantsCollapse) {
    BtDirHistLib history;
    history.addEntry("Default", "/data/a");
    history.addEntry("Default", "/data/b");
    // The trailing "/" does not make another directory. The entry moves to the front in its newest
    // spelling, and the older "/data/a" disappears.
    history.addEntry("Default", "/data/a/");
    EXPECT_EQ(entriesOf(history, "Default"), (std::vector<std::string>{"/data/a/", "/data/b"}));
    history.addEntry("Default", "/data/b");
    history.addEntry("Default", "/data/b");
    EXPECT_EQ(entriesOf(history, "Default"), (std::vector<std::string>{"/data/b", "/data/a/"}));

    ASSERT_EQ(setenv("DIRHIST_TEST_ROOT", "/data", 1), 0);
    // Comparison uses the expanded form, /data/a, so this replaces "/data/a/". What is stored is
    // the text with the reference still in it.
    history.addEntry("Default", "$DIRHIST_TEST_ROOT/a");
    EXPECT_EQ(entriesOf(history, "Default"), (std::vector<std::string>{"$DIRHIST_TEST_ROOT/a", "/data/b"}));
    // A value's own trailing "/" does not double the one after the reference.
    history.addEntry("Default", "/data/c");
    ASSERT_EQ(setenv("DIRHIST_TEST_ROOT", "/data/", 1), 0);
    // Plain substitution gives "/data//c", which still has to match "/data/c". The entry added
    // earlier for "a" stays, as it remains a different directory.
    history.addEntry("Default", "$DIRHIST_TEST_ROOT/c");
    EXPECT_EQ(entriesOf(history, "Default"),
              (std::vector<std::string>{"$DIRHIST_TEST_ROOT/c", "$DIRHIST_TEST_ROOT/a", "/data/b"}));
    unsetenv("DIRHIST_TEST_ROOT");

    history.addEntry("Other", "/x");
    EXPECT_EQ(entriesOf(history, "Other"), std::vector<std::string>{"/x"});
    EXPECT_TRUE(history.hasEntry("Default", "/data/b"));
    // Unlike addEntry, the lookup compares the exact text, so the spelling with a trailing "/" is
    // not found.
    EXPECT_FALSE(history.hasEntry("Default", "/data/b/"));
    EXPECT_FALSE(history.hasEntry("Nowhere", "/x"));

    BtDLList<BtStr> list;
    // The list is emptied even when the context is unknown, so callers never keep entries of an
    // earlier query.
    list.append("left over");
    history.getEntries("Never used", list);
    EXPECT_EQ(list.count, 0);
}

TEST(BtDirHistLibTest, AllEntriesStayInMemoryButTwentyAreWritten) {
    BtDirHistLib history;
    for (int i = 0; i < 25; ++i) {
        history.addEntry("Default", ("/d" + std::to_string(i)).c_str());
    }
    const std::vector<std::string> entries = entriesOf(history, "Default");
    ASSERT_EQ(entries.size(), 25u);
    EXPECT_EQ(entries.front(), "/d24");

    std::string expected = std::string(kHeader) + "CONTEXT {\n  NAME: \"Default\"\n  ENTRIES {\n";
    // The twenty newest of the 25 are written, from /d24 down to /d5. The limit applies to the
    // file alone; memory still holds /d0 to /d4.
    for (int i = 24; i >= 5; --i) {
        expected += "    /d" + std::to_string(i) + "\n";
    }
    expected += "  }\n}\n";
    EXPECT_EQ(written(history), expected);

    BtDirHistLib reread;
    BtISStream in(expected.c_str());
    BtExceptionHandler handler;
    ASSERT_TRUE(reread.read(in, handler));
    // Reading keeps the file's order. Passing the lines through addEntry one by one would have
    // reversed them.
    EXPECT_EQ(entriesOf(reread, "Default"), std::vector<std::string>(entries.begin(), entries.begin() + 20));
}

TEST(BtDirHistLibTest, ContextsRoundTripThroughTheFile) {
    BtDirHistLib history;
    history.addEntry("Default", "/a");
    history.addEntry("Quote \" and \\ inside", "/b");
    // Adds a context that has no name at all, which the writer has to tell apart from a named one.
    history.appendContext(BtDirHistContext());
    // This context name cannot be written so that it reads back, so the context is left out
    // together with its entry "/c".
    history.addEntry("Spoils the file {#", "/c");
    history.addEntry("Empty", "/gone");
    BtDLList<BtStr> none;
    // Replaces the entries with none but keeps the context, which should survive the file as an
    // empty block.
    history.setEntries("Empty", none);
    // Entries a reader would not get back are left out of the file, not counted against the limit.
    for (const char* odd : {"}close", "#comment", " lead", "trail ", "back\\", "two\nlines", "", "open{",
                            "open{ # c"}) {
        history.addEntry("Default", odd);
    }

    const std::string text = written(history);
    BtDirHistLib reread;
    BtISStream in(text.c_str());
    BtExceptionHandler handler;
    ASSERT_TRUE(reread.read(in, handler)) << text;
    EXPECT_EQ(entriesOf(reread, "Default"), std::vector<std::string>{"/a"});
    EXPECT_EQ(entriesOf(reread, "Quote \" and \\ inside"), std::vector<std::string>{"/b"});
    EXPECT_EQ(reread.findContext("Spoils the file {#"), nullptr);
    EXPECT_TRUE(entriesOf(reread, "Empty").empty());
    ASSERT_NE(reread.findContext("Empty"), nullptr);
    // The context without a name is written without a NAME line and read back without one.
    EXPECT_NE(text.find("CONTEXT {\n  ENTRIES {\n  }\n}\n"), std::string::npos) << text;
    // Writing what was read gives the same text again, so repeated loading and saving loses
    // nothing further.
    EXPECT_EQ(written(reread), text);
}

TEST(BtDirHistLibTest, EntriesThatWouldExpandOnReadingAreLeftOutOfTheFile) {
    ASSERT_EQ(setenv("DIRHIST_TEST_LIVE", "/live", 1), 0);
    unsetenv("DIRHIST_TEST_UNSET");
    BtDirHistLib history;
    // The reader replaces references to variables that are set, so the two entries with the live
    // variable would come back as different text. The unset variable and "$5" are not expanded and
    // can be written as they are.
    for (const char* entry : {"/kept", "$DIRHIST_TEST_LIVE/a", "/b/$DIRHIST_TEST_LIVE", "$DIRHIST_TEST_UNSET/c",
                              "/costs $5"}) {
        history.addEntry("Default", entry);
    }
    const std::string text = written(history);
    BtDirHistLib reread;
    BtISStream in(text.c_str());
    BtExceptionHandler handler;
    ASSERT_TRUE(reread.read(in, handler)) << text;
    EXPECT_EQ(entriesOf(reread, "Default"), (std::vector<std::string>{"/costs $5", "$DIRHIST_TEST_UNSET/c", "/kept"}));

    // A file whose entry expands into one that holds a reference again reads back the same way it
    // was read, written once or twice.
    const std::string file = "Orvik Lumarin Directory History File\nv1CONTEXT{\nNAME: \"D\"\nENTRIES{\n"
                             "$DIRHIST_TEST_LIVE$DIRHIST_TEST_LIVE\n/plain\n}\n}";
    BtDirHistLib first;
    BtISStream firstIn(file.c_str());
    // The version stands directly against the first tag here, and the braces have no blank before
    // them; the reader accepts both.
    ASSERT_TRUE(first.read(firstIn, handler));
    const std::string once = written(first);
    BtDirHistLib second;
    BtISStream secondIn(once.c_str());
    ASSERT_TRUE(second.read(secondIn, handler));
    // The expanded entry still holds a live reference, so the first write already leaves it out.
    // Both texts then contain only "/plain" under "D".
    EXPECT_EQ(written(second), once);
    EXPECT_EQ(entriesOf(second, "D"), std::vector<std::string>{"/plain"});
    unsetenv("DIRHIST_TEST_LIVE");
}

TEST(BtDirHistLibTest, ReaderAcceptsWhatTheFormatAllows) {
    ASSERT_EQ(setenv("DIRHIST_TEST_HOME", "/home/tester", 1), 0);
    ASSERT_EQ(setenv("DIRHIST_TEST_SLASHED", "/srv/data/", 1), 0);
    // Collects what the reader tolerates: more text after the id, a later minor version, comments,
    // unknown tags and blocks, text behind a closing quote, and blanks around an entry. It also
    // has two contexts with the same name.
    const std::string text = std::string("Orvik Lumarin Directory History File with more text\n") +
                             "v1.99\n"
                             "# a comment\n"
                             "OTHER: skipped\n"
                             "CONTEXT {\n"
                             "  NAME: \"Default\" and the rest of the line\n"
                             "  IGNORED { \n"
                             "    x\n"
                             "  }\n"
                             "  ENTRIES {\n"
                             "     /spaced  \n"
                             "    # dropped comment line\n"
                             "    $DIRHIST_TEST_HOME/docs\n"
                             "    $DIRHIST_TEST_SLASHED/takes\n"
                             "  }\n"
                             "}\n"
                             "CONTEXT {\n"
                             "  NAME: \"Default\"\n"
                             "  ENTRIES {\n"
                             "    /second\n"
                             "  }\n"
                             "}\n";
    BtDirHistLib history;
    BtISStream in(text.c_str());
    BtExceptionHandler handler;
    EXPECT_TRUE(history.read(in, handler));
    EXPECT_FALSE(handler.hasMessages());
    // References are expanded on reading, and the value "/srv/data/" followed by "/takes" gives a
    // single slash. Of the two contexts named "Default", the lookup returns the first, so
    // "/second" is not among these.
    EXPECT_EQ(entriesOf(history, "Default"),
              (std::vector<std::string>{"/spaced", "/home/tester/docs", "/srv/data/takes"}));
    const std::string rewritten = written(history);
    // The second context of that name is not merged or dropped: it stays in memory and goes back
    // into the file.
    EXPECT_NE(rewritten.find("    /second\n"), std::string::npos);
    unsetenv("DIRHIST_TEST_HOME");
    unsetenv("DIRHIST_TEST_SLASHED");
}

TEST(BtDirHistLibTest, BadFilesReportWhyAndEmptyTheHistory) {
    const std::string body = "CONTEXT {\n  NAME: \"Default\"\n  ENTRIES {\n    /kept\n  }\n}\n";
    // A valid body follows the wrong id and the newer version, so those cases fail because of the
    // header and not for lack of contents.
    const struct {
        const char* label;
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
        {"empty file", "", {"Error reading file."}},
        {"id line too long", std::string(81, 'O') + "\nv1.00\n", {"Error reading file."}},
        {"wrong id", "Orvik Lumarin Directory Config\nv1.00\n" + body, {"Invalid datafile header id."}},
        {"no version", std::string("Orvik Lumarin Directory History File\nvx\n"),
         {"Unable to read datafile version number."}},
        {"newer version", std::string("Orvik Lumarin Directory History File\nv2.00\n") + body,
         {"Unsupported datafile version 2.00.  Application uses version 1.00."}},
        {"unquoted name", std::string(kHeader) + "CONTEXT {\n  NAME: Default\n}\n",
         {"'\"' expected.", "Unable to read value for NAME.", "Unable to read entry from CONTEXT section."}},
        {"open block", std::string(kHeader) + "CONTEXT {\n  NAME: \"Default\"\n",
         {"Hit end of file without reading '}' for tag CONTEXT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtDirHistLib history;
        history.addEntry("Default", "/before");
        BtISStream in(c.text.c_str());
        BtExceptionHandler handler;
        EXPECT_FALSE(history.read(in, handler));
        EXPECT_EQ(messagesOf(handler), c.messages);
    }
}

TEST(BtDirHistLibTest, LoadingKeepsUnrelatedMessagesAndAddsItsOwn) {
    ScratchDir dir;
    const std::string good =
        dir.writeFile("good", std::string(kHeader) + "CONTEXT {\n  NAME: \"Default\"\n  ENTRIES {\n    /kept\n  }\n}\n");
    const std::string bad = dir.writeFile("bad", "Something else\n");
    UnrelatedMessage unrelated;

    BtDirHistLib history(good.c_str());
    history.load();
    EXPECT_EQ(entriesOf(history, "Default"), std::vector<std::string>{"/kept"});
    // A successful load leaves the shared handler exactly as it was.
    EXPECT_EQ(messagesOf(BtGlobalExceptionHandler), std::vector<std::string>{"unrelated"});

    // setEntries changes the history without saving it.
    BtDLList<BtStr> before;
    before.append("/before");
    BtDirHistLib broken(bad.c_str());
    // Gives the history something to lose, so the checks after load show that old entries do not
    // survive a failed read.
    broken.setEntries("Default", before);
    broken.load();
    EXPECT_TRUE(entriesOf(broken, "Default").empty());
    // Loading adds its messages to the process-wide handler behind those already there, cause
    // first and then the file's path. Reporting them is left to whoever reads that handler.
    EXPECT_EQ(messagesOf(BtGlobalExceptionHandler),
              (std::vector<std::string>{"unrelated", "Invalid datafile header id.",
                                        "Unable to read \"" + bad + "\"."}));

    // The messages of the bad file have to go first, since the last check expects the handler to
    // be empty.
    BtGlobalExceptionHandler.clear();
    BtDirHistLib missing((dir / "missing").c_str());
    missing.setEntries("Default", before);
    EXPECT_EQ(entriesOf(missing, "Default"), std::vector<std::string>{"/before"});
    // A file that does not exist counts as an empty history: the old entries go, and no message is
    // added.
    missing.load();
    EXPECT_TRUE(entriesOf(missing, "Default").empty());
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST(BtDirHistLibTest, ContractedEntriesReadBackAsTheyWere) {
    // The variable's value ends in "/", as directory variables usually do.
    ASSERT_EQ(setenv("DIRHIST_TEST_DATA", "/srv/data/", 1), 0);
    // The second argument names the variable whose value is replaced by a reference when entries
    // are written. With no path, nothing is saved.
    BtDirHistLib history(BtStr(), "DIRHIST_TEST_DATA");
    history.addEntry("Default", "/srv/data/takes/day1");
    // The variable's value has a trailing "/" and this entry has not, yet it still has to be
    // contracted, to the bare reference.
    history.addEntry("Default", "/srv/data");
    const std::string text = written(history);
    // "/srv/data/takes/day1" becomes the reference followed by "/takes/day1", with one slash
    // although the value brings its own. The newer entry comes first.
    EXPECT_NE(text.find("    $DIRHIST_TEST_DATA\n    $DIRHIST_TEST_DATA/takes/day1\n"), std::string::npos) << text;

    BtDirHistLib reread;
    BtISStream in(text.c_str());
    BtExceptionHandler handler;
    ASSERT_TRUE(reread.read(in, handler));
    // The second history was given no variable, so expansion on reading does not depend on that
    // setting. The bare reference reads back without the value's trailing "/", as it was added.
    EXPECT_EQ(entriesOf(reread, "Default"), (std::vector<std::string>{"/srv/data", "/srv/data/takes/day1"}));
    unsetenv("DIRHIST_TEST_DATA");
}

TEST(BtDirHistLibTest, AddingSavesEveryChangeWhenThereIsAFile) {
    ScratchDir dir;
    const std::string path = dir / "history";
    UnrelatedMessage unrelated;
    BtDirHistLib history(path.c_str());
    history.addEntry("Default", "/one");
    history.addEntry("Default", "/two");
    // No separate save is called: each addEntry rewrites the whole file, so the second one
    // replaces the text of the first instead of appending to it.
    EXPECT_EQ(ReadFileText(path),
              std::string(kHeader) + "CONTEXT {\n  NAME: \"Default\"\n  ENTRIES {\n    /two\n    /one\n  }\n}\n");
    EXPECT_EQ(messagesOf(BtGlobalExceptionHandler), std::vector<std::string>{"unrelated"});

    BtDirHistLib reloaded(path.c_str());
    reloaded.load();
    EXPECT_EQ(entriesOf(reloaded, "Default"), (std::vector<std::string>{"/two", "/one"}));
}

TEST(BtDirHistLibTest, FileThatDoesNotOpenIsAWarningPrintedAtOnce) {
    ScratchDir dir;
    const std::string path = dir / "no/such/dir/history";
    UnrelatedMessage unrelated;
    BtDirHistLib history(path.c_str());
    testing::internal::CaptureStderr();
    // The entry is added although its file cannot be opened, because the directories above it do
    // not exist.
    history.addEntry("Default", "/one");
    const std::string errors = testing::internal::GetCapturedStderr();
    // The warning goes straight to standard error and is not left on the handler, so the unrelated
    // message is neither printed with it nor lost.
    EXPECT_NE(errors.find("WARNING: Unable to save file \"" + path + "\"."), std::string::npos) << errors;
    EXPECT_EQ(errors.find("unrelated"), std::string::npos);
    EXPECT_EQ(messagesOf(BtGlobalExceptionHandler), std::vector<std::string>{"unrelated"});
}

TEST(BtDirHistLibTest, WriteFailuresAreReported) {
    BtDirHistLib history;
    history.addEntry("Default", "/one");
    // The id line is 37 characters with its newline, and the whole header is 43.
    const size_t idLine = std::string("Orvik Lumarin Directory History File\n").size();
    const size_t header = std::string(kHeader).size();
    const struct {
        const char* label;
        size_t capacity;
        const char* message;
    } cases[] = {
        {"id", idLine - 1, "Unable to write data file id."},
        {"version", idLine + 2, "Unable to write data file version."},
        {"contexts", header + 5, "Unable to write data file."},
    };
    // Capacity 36 lacks only the newline of the id line, 39 ends after "v1", and 48 leaves five
    // characters for the first context. Each part reports its own single message, without a
    // summary on top.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        LimitedStream out(c.capacity);
        BtExceptionHandler handler;
        EXPECT_FALSE(history.write(out, handler));
        EXPECT_EQ(messagesOf(handler), std::vector<std::string>{c.message});
    }
}

TEST(BtDirHistLibTest, TheProcessHistoryStartsEmptyWithoutAFile) {
    BtDirHistLib& history = BtDirHistLib::instance();
    EXPECT_EQ(&history, &BtDirHistLib::instance());
    // The instance is shared by the whole process, so the context name is one that no other test
    // uses.
    EXPECT_TRUE(entriesOf(history, "BtDirHistLibTest only").empty());
}

TEST(BtDirHistLibTest, SavingInsideTheDataDirectoryNeedsThatDirectory) {
    ScratchDir dir;
    // Only "data" is created. "base" is merely named, and the test in the child process makes the
    // .workspace directory by saving.
    ASSERT_EQ(mkdir((dir / "data").c_str(), 0755), 0);
    const std::string name = "BtDirHistLibFresh.DataDirectory";
    // The variables have to be in place when the process starts, so the test body runs in a new
    // one. The "/" binds tighter than the "+", so each path is joined before its variable name is
    // put in front.
    const ChildOutcome outcome =
        RunTestFresh(name, {"ORVIK_DATA_DIR=" + dir / "data", "ORVIK_DIR=" + dir / "base",
                            "DIRHIST_SCRATCH=" + dir.path()});
    // The child's output is attached to a failure, since its own assertion messages would not
    // otherwise appear here.
    EXPECT_TRUE(FreshTestPassed(outcome, name)) << outcome.output;
}

}  // namespace

FRESH_TEST(BtDirHistLibFresh, DataDirectory) {
    // Set by the parent test, and required: a string cannot be built from the null that getenv
    // returns for an unset variable.
    const std::string scratch = getenv("DIRHIST_SCRATCH");
    const std::string data = scratch + "/data/";
    // The data directory is reported with a trailing "/" although the variable was given without
    // one. The paths below rely on that when they append to it.
    ASSERT_EQ(std::string(BtDataDir().cStr()), data);

    // The file's directory is made inside an existing data directory.
    const std::string path = data + ".workspace/dir_history";
    BtDirHistLib history(path.c_str());
    history.addEntry("Default", "/one");
    // The .workspace directory did not exist before, so finding the entry shows that saving
    // created it.
    EXPECT_NE(ReadFileText(path).find("    /one\n"), std::string::npos);

    // A data directory that has gone takes nothing and reports nothing.
    ASSERT_EQ(rename(data.c_str(), (scratch + "/moved").c_str()), 0);
    // The entry goes into memory, but saving must not create the data directory anew, which would
    // leave a second, nearly empty one beside the moved original.
    history.addEntry("Default", "/two");
    // This differs from a missing directory elsewhere, which gives a warning when saving.
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
    EXPECT_NE(access(data.c_str(), F_OK), 0);
    // The file now under "moved" is untouched, so it still holds only "/one". The last part of the
    // test relies on this.
    EXPECT_EQ(ReadFileText(scratch + "/moved/.workspace/dir_history").find("/two"), std::string::npos);

    // A new workspace re-bases the path and loads the history found there.
    BtDirHistLib moving((scratch + "/old/.workspace/dir_history").c_str());
    // Brings the data directory back under its configured name, so that the re-based path leads to
    // the file saved at the start.
    ASSERT_EQ(rename((scratch + "/moved").c_str(), data.c_str()), 0);
    // The argument is the old workspace directory. The path begins with it, so that part is
    // exchanged for the current data directory and ".workspace/dir_history" is kept. Nothing
    // exists under "old", so the entry can only come from the new place.
    moving.workspaceChanged((scratch + "/old/").c_str());
    EXPECT_EQ(entriesOf(moving, "Default"), std::vector<std::string>{"/one"});
    BtDirHistLib elsewhere((scratch + "/history").c_str());
    elsewhere.addEntry("Default", "/kept");
    // This path does not lie under the old workspace, so the change does not concern it and its
    // entry stays.
    elsewhere.workspaceChanged((scratch + "/old/").c_str());
    EXPECT_EQ(entriesOf(elsewhere, "Default"), std::vector<std::string>{"/kept"});
}
