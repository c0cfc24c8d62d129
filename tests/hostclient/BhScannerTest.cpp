// Tests of the section scanner over tagged text: look-ups, the path, values and lazy parsing.
#include "hostclient/BhScanner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/hostclient/HostFilesTestSupport.h"
#include "tests/support/ChunkedInput.h"

namespace {

using Strings = std::vector<std::string>;

// Drives the section scanner over short tagged texts held in string streams. A test moves down
// with enter or enterIndex, looks up keys or reads a value at that place, and moves back up with
// leave; the dotted path in messages follows these moves. A section's body is parsed at the first
// look-up inside it, so syntax errors surface there and not on entry. Messages go to the handler
// passed in, or to the global one for calls without a handler and for parse errors, and the tests
// compare them as strings, oldest first.
const char kNested[] =
    "CAMERA {\n"
    "  NAME: cam1\n"
    "  RECTANGULAR_MASK {\n"
    "    START: 1 2\n"
    "    END: 3 4\n"
    "  }\n"
    "  RECTANGULAR_MASK {\n"
    "    START: 5 6 # not a comment\n"
    "  }\n"
    "}\n"
    "CAMERA {\n"
    "}\n"
    "TOP: top value\n";

// The global handler outlives a single test, so it is emptied on both sides: messages left by
// earlier code cannot reach a test, and a test's own messages do not leak into the next one.
class BhScannerTest : public testing::Test {
protected:
    void SetUp() override { BtGlobalExceptionHandler.clear(); }
    void TearDown() override { BtGlobalExceptionHandler.clear(); }
};

TEST_F(BhScannerTest, CountsTheValuesOfEachKeyInTheCurrentSection) {
    std::istringstream in(kNested);
    BhScanner scanner(in);
    EXPECT_EQ(2, scanner.count("CAMERA"));
    EXPECT_EQ(1, scanner.count("TOP"));
    EXPECT_EQ(0, scanner.count("NAME")) << "NAME lies one level down";
    EXPECT_TRUE(scanner.has("TOP"));
    EXPECT_FALSE(scanner.has("MISSING"));
    // A look-up of an absent key is an ordinary answer, a null pointer or a count of 0, and leaves
    // no message. Only entering such a key is an error.
    EXPECT_EQ(nullptr, scanner.find("MISSING"));
    ASSERT_NE(nullptr, scanner.find("CAMERA"));
    EXPECT_EQ(2, scanner.find("CAMERA")->size);
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
}

TEST_F(BhScannerTest, EnteringWalksThePathAndNamesIt) {
    std::istringstream in(kNested);
    BhScanner scanner(in);
    BtExceptionHandler handler;
    EXPECT_EQ("", std::string(scanner.pathName().cStr()));
    // Passing a key names a place below the current one without entering it. At the root there is
    // no leading dot, so the result is just the key.
    EXPECT_EQ("KEY", std::string(scanner.pathName("KEY").cStr()));

    ASSERT_TRUE(scanner.enterIndex("CAMERA", 0));
    EXPECT_EQ("CAMERA", std::string(scanner.pathName().cStr()));
    EXPECT_EQ(2, scanner.count("RECTANGULAR_MASK"));

    ASSERT_TRUE(scanner.enter("NAME", handler));
    EXPECT_EQ("CAMERA.NAME", std::string(scanner.pathName().cStr()));
    ASSERT_TRUE(scanner.readValue(handler));
    EXPECT_EQ("cam1", std::string(scanner.value().cStr()));
    // Each successful enter needs its own leave. Without this one the next look-up would search
    // below NAME and not in the CAMERA section.
    scanner.leave();

    ASSERT_TRUE(scanner.enterIndex("RECTANGULAR_MASK", 1));
    EXPECT_EQ("CAMERA.RECTANGULAR_MASK.START", std::string(scanner.pathName("START").cStr()));
    ASSERT_TRUE(scanner.enter("START", handler));
    ASSERT_TRUE(scanner.readValue(handler));
    EXPECT_EQ("5 6 # not a comment", std::string(scanner.value().cStr())) << "a value keeps its '#'";
    // Three levels were entered, CAMERA, RECTANGULAR_MASK and START, so three calls lead back to
    // the root and its empty path.
    scanner.leave();
    scanner.leave();
    scanner.leave();
    EXPECT_EQ("", std::string(scanner.pathName().cStr()));

    ASSERT_TRUE(scanner.enterIndex("CAMERA", 1));
    EXPECT_EQ(0, scanner.count("NAME")) << "the second camera is empty";
    scanner.leave();
    // The first leave returns to the root and this one has nothing left to undo. It must not drop
    // the root, or the count that follows would find no cameras.
    scanner.leave();
    EXPECT_EQ(2, scanner.count("CAMERA")) << "leaving at the root keeps the root";
    EXPECT_FALSE(handler.hasMessages());
}

TEST_F(BhScannerTest, EnteringAMissingOrRepeatedKeyFailsAndKeepsThePath) {
    std::istringstream in(kNested);
    BhScanner scanner(in);
    BtExceptionHandler handler;
    // Entering by key alone demands exactly one value. CAMERA has two, so the caller has to pick
    // one by index.
    EXPECT_FALSE(scanner.enter("CAMERA", handler));
    EXPECT_FALSE(scanner.enter("MISSING", handler));
    // With two cameras the valid indexes are 0 and 1. An index outside that range fails without a
    // message, as the list of expected messages below shows.
    EXPECT_FALSE(scanner.enterIndex("CAMERA", 2));
    EXPECT_FALSE(scanner.enterIndex("CAMERA", -1));
    EXPECT_EQ("", std::string(scanner.pathName().cStr()));

    ASSERT_TRUE(scanner.enterIndex("CAMERA", 0));
    ASSERT_TRUE(scanner.enterIndex("RECTANGULAR_MASK", 1));
    // The second mask has only a START, so END is missing here although the first mask has one;
    // look-ups do not reach into sibling sections. The failed enter must also leave the path as it
    // was.
    EXPECT_FALSE(scanner.enter("END", handler));
    EXPECT_EQ("CAMERA.RECTANGULAR_MASK", std::string(scanner.pathName().cStr()));
    EXPECT_EQ((Strings{"E:Multiple values specified for CAMERA.", "E:No value specified for MISSING.",
                       "E:No value specified for CAMERA.RECTANGULAR_MASK.END."}),
              MessagesOldestFirst(handler));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << "the given handler takes the messages";

    // Without a handler argument the error goes to the global handler. NAME exists in the
    // enclosing CAMERA section, but the search does not climb to parent sections.
    EXPECT_FALSE(scanner.enter("NAME"));
    EXPECT_EQ((Strings{"E:No value specified for CAMERA.RECTANGULAR_MASK.NAME."}),
              MessagesOldestFirst(BtGlobalExceptionHandler));
}

TEST_F(BhScannerTest, ReadingASectionAsAValueFailsAndKeepsTheLastValue) {
    std::istringstream in(kNested);
    BhScanner scanner(in);
    BtExceptionHandler handler;
    // The value is null until the first successful read, which is different from the empty string
    // left by a value that has been used up.
    EXPECT_TRUE(scanner.value().isNull());
    ASSERT_TRUE(scanner.enter("TOP", handler));
    ASSERT_TRUE(scanner.readValue(handler));
    scanner.leave();
    ASSERT_TRUE(scanner.enterIndex("CAMERA", 0));
    ASSERT_TRUE(scanner.enterIndex("RECTANGULAR_MASK", 0));
    EXPECT_FALSE(scanner.readValue(handler));
    // The failed read must not overwrite the value, so it still holds the text read from TOP
    // before the section was entered.
    EXPECT_EQ("top value", std::string(scanner.value().cStr()));
    EXPECT_EQ((Strings{"E:Invalid value specified for CAMERA.RECTANGULAR_MASK."}), MessagesOldestFirst(handler));
}

TEST_F(BhScannerTest, ExtraTextAfterAValueIsAWarning) {
    std::istringstream in("A: 1 2\nB: 1\n# comment\nC: 3\n");
    BhScanner scanner(in);
    BtExceptionHandler handler;
    // With no value read the current value is null, and the check has to accept that quietly.
    scanner.checkNoExtra(handler);
    EXPECT_FALSE(handler.hasMessages()) << "no value read yet";

    struct Case {
        const char* key;
        const char* rest;
        bool warns;
    } cases[] = {
        {"A", " 2", true},
        {"B", "", false},
        {"C", "  \n# a comment line\n  ", false},
        {"C", "  \n# a comment line\n x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " with rest '" + c.rest + "'");
        handler.clear();
        ASSERT_TRUE(scanner.enter(c.key, handler));
        ASSERT_TRUE(scanner.readValue(handler));
        // value() gives access to the scanner's own text, so the test can put there what a parser
        // would leave after taking its part. For A, taking "1" from "1 2" leaves " 2".
        scanner.value() = c.rest;
        scanner.checkNoExtra(handler);
        // Blanks and whole comment lines count as nothing, so the third case ends with an empty
        // value and no warning. The fourth has the same start but an "x" after the comment, and
        // that is enough to warn.
        if (c.warns) {
            EXPECT_EQ((Strings{std::string("W:Extra characters after value for ") + c.key + "."}),
                      MessagesOldestFirst(handler));
        } else {
            EXPECT_FALSE(handler.hasMessages());
            EXPECT_EQ("", std::string(scanner.value().cStr()));
        }
        scanner.leave();
    }
}

TEST_F(BhScannerTest, SectionsAreParsedOnlyWhenLookedInto) {
    std::istringstream in("GOOD: 1\nBAD {\n  garbage line\n}\n");
    BhScanner scanner(in);
    EXPECT_EQ(1, scanner.count("GOOD"));
    // Entering only moves the path. The broken line inside BAD is not noticed yet, since nothing
    // has asked for the section's contents.
    ASSERT_TRUE(scanner.enter("BAD"));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << "the body has not been read yet";
    // This is the first request for the contents, so the body is parsed now. The line has neither
    // ':' nor '{', parsing fails and there is no section to return.
    EXPECT_EQ(nullptr, scanner.currentSection());
    EXPECT_EQ((Strings{"E:No ':' or '{' following tag 'garbage line'."}), MessagesOldestFirst(BtGlobalExceptionHandler));
    // A failed section is remembered as read. Another look-up finds nothing and must not repeat
    // the parse, which would add a second copy of the message.
    EXPECT_EQ(0, scanner.count("anything"));
    EXPECT_EQ(1u, MessagesOldestFirst(BtGlobalExceptionHandler).size()) << "the body is not read again";
}

TEST_F(BhScannerTest, AFailedParseFindsNothingThenShowsWhatWasReadBeforeTheFailure) {
    std::istringstream in("A: 1\nB: 2\nBROKEN {\n  C: 3\n");
    BhScanner scanner(in);
    // BROKEN is never closed, so the root parse fails at the end of the input. The look-up that
    // set it off reports 0 even though A had already been read.
    EXPECT_EQ(0, scanner.count("A")) << "the look-up during which parsing failed";
    EXPECT_EQ((Strings{"E:Hit end of file without reading '}' for tag BROKEN"}),
              MessagesOldestFirst(BtGlobalExceptionHandler));
    BtGlobalExceptionHandler.clear();
    // From the second look-up on, the entries completed before the failure are visible. A and B
    // count once each, while the unfinished BROKEN was not added.
    EXPECT_EQ(1, scanner.count("A"));
    EXPECT_EQ(1, scanner.count("B"));
    EXPECT_EQ(0, scanner.count("BROKEN"));
    EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages()) << "the section is not read again";
}

TEST_F(BhScannerTest, ExpectSectionTellsSectionsFromSingleValues) {
    std::istringstream in(kNested);
    BhScanner scanner(in);
    EXPECT_TRUE(scanner.expectSection()) << "the root";
    ASSERT_TRUE(scanner.enterIndex("CAMERA", 0));
    EXPECT_TRUE(scanner.expectSection());
    ASSERT_TRUE(scanner.enter("NAME"));
    // NAME holds plain text, so asking for a section there fails with a message carrying the full
    // path.
    EXPECT_FALSE(scanner.expectSection());
    EXPECT_EQ((Strings{"E:CAMERA.NAME specifies a single value, but should be a section."}),
              MessagesOldestFirst(BtGlobalExceptionHandler));
}

TEST_F(BhScannerTest, UnenteredKeysAreReportedInKeyOrder) {
    std::istringstream in("ZETA: 1\nALPHA: 2\nMID {\n  INNER: x\n}\nALPHA: 3\n");
    BhScanner scanner(in);
    ASSERT_TRUE(scanner.enter("MID"));
    scanner.leave();
    // Only the second ALPHA is entered. The key is still reported below, because the first value
    // decides whether a key counts as entered.
    ASSERT_TRUE(scanner.enterIndex("ALPHA", 1));
    scanner.leave();
    // True tells that something was reported. Only keys of the current section are examined: MID
    // was entered and passes, and INNER inside it is not mentioned until the scanner stands in
    // MID.
    EXPECT_TRUE(scanner.reportUnenteredValues());
    EXPECT_EQ((Strings{"W:Unknown value: ALPHA.", "W:Unknown value: ZETA."}), MessagesOldestFirst(BtGlobalExceptionHandler))
        << "only the first value of a key counts";
    BtGlobalExceptionHandler.clear();
    ASSERT_TRUE(scanner.enter("MID"));
    EXPECT_TRUE(scanner.reportUnenteredValues());
    EXPECT_EQ((Strings{"W:Unknown value: MID.INNER."}), MessagesOldestFirst(BtGlobalExceptionHandler));
}

TEST_F(BhScannerTest, ReadsTheSameTreeFromInputArrivingInSmallChunks) {
    // Chunks of 1 to 5 bytes make the input run dry in the middle of keys, braces and line ends,
    // so a parser relying on a whole token being available at once would fail for some size.
    for (size_t chunk = 1; chunk <= 5; ++chunk) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        ChunkedInput in(kNested, chunk);
        BhScanner scanner(in);
        ASSERT_EQ(2, scanner.count("CAMERA"));
        ASSERT_TRUE(scanner.enterIndex("CAMERA", 0));
        ASSERT_EQ(2, scanner.count("RECTANGULAR_MASK"));
        ASSERT_TRUE(scanner.enterIndex("RECTANGULAR_MASK", 0));
        ASSERT_TRUE(scanner.enter("END"));
        ASSERT_TRUE(scanner.readValue(BtGlobalExceptionHandler));
        EXPECT_EQ("3 4", std::string(scanner.value().cStr()));
        EXPECT_FALSE(BtGlobalExceptionHandler.hasMessages());
    }
}

}  // namespace
