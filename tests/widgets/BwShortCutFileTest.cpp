// Tests of the short-cut file reader and writer over streams: the exact text written, round trips,
// input in small chunks, what is accepted and every message of the reader.
#include "widgets/BwShortCutFile.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/ChunkedInput.h"
#include "toolkit/BtExceptionHandler.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwX11.h"

namespace {

// Builds one entry for the tables below. noKey is derived from the keysym, so passing NoSymbol is
// how a test asks for an entry without a key, and the two fields can't contradict each other.
BwShortCutSection section(const char* function, unsigned long keysym, int modifiers) {
    BwShortCutSection s;
    s.function = function;
    s.noKey = keysym == NoSymbol;
    s.keysym = keysym;
    s.modifiers = modifiers;
    return s;
}

// Appends the entries in the order given. That order matters, because the expected texts and the
// comparisons go by position.
BtDArray<BwShortCutSection> sections(std::initializer_list<BwShortCutSection> list) {
    BtDArray<BwShortCutSection> array;
    for (const BwShortCutSection& s : list) {
        array.append(s);
    }
    return array;
}

// Returns the exact text the writer puts on a stream. The check is EXPECT_TRUE because the ASSERT
// macros of gtest can't be used in a function that returns a value; after a failed write the
// caller still gets whatever text reached the stream.
std::string written(const BtDArray<BwShortCutSection>& list, const char* id = kBwShortCutFileId) {
    std::ostringstream out;
    EXPECT_TRUE(BwWriteShortCutFile(out, id, list));
    return out.str();
}

// The messages of a handler, oldest first, each followed by "|".
std::string messagesOf(const BtExceptionHandler& handler) {
    std::string text;
    // The chain starts at the newest message, so each one is put in front of the text built so
    // far. With A added first and C last, the text grows from "C|" to "B|C|" to "A|B|C|".
    for (const BtExceptionHandler::Message* m = handler.top(); m != nullptr; m = m->next()) {
        text = std::string(m->text().cStr()) + "|" + text;
    }
    return text;
}

// Turns a list into one string, so that a single comparison covers the number of entries, their
// order and all four fields, and a failure prints both lists in readable form.
std::string described(const BtDArray<BwShortCutSection>& list) {
    std::ostringstream out;
    for (int i = 0; i < list.size; ++i) {
        // std::hex stays in force on the stream, so std::dec has to come back before the modifiers
        // are written. The "Exit" entry of the sample gives "[Exit no key 0x0 0]".
        out << "[" << list[i].function.cStr() << " " << (list[i].noKey ? "no key" : "key") << " 0x" << std::hex
            << list[i].keysym << " " << std::dec << list[i].modifiers << "]";
    }
    return out.str();
}

// Holds an entry without a key, entries with one, two and three modifiers, and names and keys that
// need escaping. Its order and content must match kSampleText block by block, so change the two
// together.
const BtDArray<BwShortCutSection> kSample = sections({
    section("Exit", NoSymbol, 0),
    section("Save", XK_S, kBwControlModifier),
    section("Zoom In", XK_KP_Add, kBwShiftModifier | kBwControlModifier | kBwAltModifier),
    section("Quote", XK_quotedbl, kBwShiftModifier),
    section("Odd \"name\" with \\ in it", XK_backslash, kBwAltModifier | kBwControlModifier),
});

// The exact file for kSample. An entry without a key has no KEY line, one modifier goes on a
// MODIFIER line, and several go in a MODIFIERS block. The block has a fixed order, Shift, Control,
// Alt: the last entry is built from Alt and Control but lists Control first. In the file a quote
// or backslash inside a value has a backslash before it, and this literal escapes both once more.
const char kSampleText[] =
    "Zel Short Cut File\n"
    "v1.00\n"
    "SHORT_CUT {\n"
    "  FUNCTION: \"Exit\"\n"
    "}\n"
    "SHORT_CUT {\n"
    "  FUNCTION: \"Save\"\n"
    "  KEY: \"S\"\n"
    "  MODIFIER: \"Control\"\n"
    "}\n"
    "SHORT_CUT {\n"
    "  FUNCTION: \"Zoom In\"\n"
    "  KEY: \"Keypad +\"\n"
    "  MODIFIERS {\n"
    "    KEY: \"Shift\"\n"
    "    KEY: \"Control\"\n"
    "    KEY: \"Alt\"\n"
    "  }\n"
    "}\n"
    "SHORT_CUT {\n"
    "  FUNCTION: \"Quote\"\n"
    "  KEY: \"\\\"\"\n"
    "  MODIFIER: \"Shift\"\n"
    "}\n"
    "SHORT_CUT {\n"
    "  FUNCTION: \"Odd \\\"name\\\" with \\\\ in it\"\n"
    "  KEY: \"\\\\\"\n"
    "  MODIFIERS {\n"
    "    KEY: \"Control\"\n"
    "    KEY: \"Alt\"\n"
    "  }\n"
    "}\n";

TEST(BwShortCutFileTest, WritesTheHeaderAndOneBlockPerFunction) {
    EXPECT_EQ(written(kSample), kSampleText);
    // An empty list still gives a complete header, and the id passed in replaces the default one.
    EXPECT_EQ(written(BtDArray<BwShortCutSection>(), "Other Id"), "Other Id\nv1.00\n");
}

TEST(BwShortCutFileTest, WhatIsWrittenReadsBackAndIsWrittenAgainByteForByte) {
    // Names with quotes, backslashes and line breaks, and the keys whose names are those
    // characters, come back as they were.
    const BtDArray<BwShortCutSection> odd = sections({
        section("line\nbreak", XK_a, 0),
        section("ends in \\", XK_backslash, 0),
        section("\\\n\"\n}\n#", XK_quotedbl, kBwShiftModifier),
        section("  blanks around  ", XK_F12, kBwAltModifier),
        section("", NoSymbol, 0),
    });
    // Both lists go through every chunk size. The second one has names containing lines that would
    // read as the end of a section or as a comment if they reached the file unescaped.
    for (const BtDArray<BwShortCutSection>* list : {&kSample, &odd}) {
        const std::string text = written(*list);
        // 0 stands for the whole text in one piece. The small sizes make pieces end in the middle
        // of tags, escapes and line ends; with size 1 that happens after every character.
        for (size_t chunk : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(5)}) {
            SCOPED_TRACE(chunk);
            ChunkedInput in(text, chunk == 0 ? text.size() : chunk);
            BtDArray<BwShortCutSection> back;
            BtExceptionHandler handler;
            // A failed read ends the test here, since comparing a partly read list would only add
            // noise. The reader's messages are printed with the failure.
            ASSERT_TRUE(BwReadShortCutFile(in, kBwShortCutFileId, back, handler)) << messagesOf(handler);
            EXPECT_FALSE(handler.hasMessages());
            // Letter keys read back upper-cased, as the file names them.
            BtDArray<BwShortCutSection> expected = *list;
            for (int i = 0; i < expected.size; ++i) {
                // XK_a is the only lower-case letter key in the two lists, so it is the only
                // keysym that has to be adjusted.
                if (expected[i].keysym == XK_a) {
                    expected[i].keysym = XK_A;
                }
            }
            EXPECT_EQ(described(back), described(expected));
            // Holds for the letter key too: XK_a and the XK_A it came back as are both written as
            // "A".
            EXPECT_EQ(written(back), text);
        }
    }
}

TEST(BwShortCutFileTest, ReadsTagsAndModifiersInAnyCaseCommentsAndMinorVersions) {
    // The id only has to start the first line, and the version line may have blanks before it and
    // text after it. 1.50 is accepted although the writer puts 1.00. In the second section KEY
    // comes after the modifiers, so the entries of a section need no fixed order.
    const char text[] =
        "Zel Short Cut File with more text\n"
        "  v1.50 trailing\n"
        "# a comment\n"
        "\n"
        "short_cut {\n"
        "  # inside too\n"
        "  function: \"Save\"\n"
        "  Key: \"s\"\n"
        "  modifier: \"cOnTrOl\"\n"
        "}\n"
        "Short_Cut {\n"
        "  FUNCTION: \"Twice\"\n"
        "  FUNCTION: \"Last wins\"\n"
        "  MODIFIER: \"alt\"\n"
        "  modifiers {\n"
        "    key: \"SHIFT\"\n"
        "  }\n"
        "  KEY: \"Tab\"\n"
        "}\n";
    std::istringstream in(text);
    BtDArray<BwShortCutSection> back;
    BtExceptionHandler handler;
    ASSERT_TRUE(BwReadShortCutFile(in, kBwShortCutFileId, back, handler)) << messagesOf(handler);
    // The key "s" gives XK_s, so the reader keeps the case it finds, and the upper-casing seen in
    // a round trip comes from the writer. A repeated FUNCTION replaces the earlier one, while
    // MODIFIER and MODIFIERS add up: alt and then SHIFT give both.
    EXPECT_EQ(described(back),
              described(sections({section("Save", XK_s, kBwControlModifier),
                                  section("Last wins", XK_Tab, kBwAltModifier | kBwShiftModifier)})));
}

TEST(BwShortCutFileTest, ASetIdIsWrittenAndTheOnlyIdAccepted) {
    const std::string text = written(kSample, "Studio Keys");
    BtDArray<BwShortCutSection> back;
    BtExceptionHandler handler;
    std::istringstream own(text);
    EXPECT_TRUE(BwReadShortCutFile(own, "Studio Keys", back, handler));
    EXPECT_EQ(back.size, kSample.size);
    std::istringstream other(text);
    // The same text is refused under the default id, so a set id takes the place of the default
    // and is not an addition to it.
    EXPECT_FALSE(BwReadShortCutFile(other, kBwShortCutFileId, back, handler));
    EXPECT_EQ(messagesOf(handler),
              "Invalid datafile header id.|Unable to validate datafile header.|Not a valid Zel Short Cut File.|");
}

// Messages run from the cause to the wider context. For the modifier "Meta" in a block, the
// unknown name comes first, then the MODIFIER entry, the MODIFIERS section and last the SHORT_CUT
// section.
TEST(BwShortCutFileTest, EveryFailureIsReportedWithItsContextAndStopsTheReading) {
    const std::string header = "Zel Short Cut File\nv1.00\n";
    // Ends the expected text of every case that fails in the header, whether at the id or at the
    // version.
    const std::string notValid = "Unable to validate datafile header.|Not a valid Zel Short Cut File.|";
    // Follows when the fault lies in the content of a section. A section that is never closed
    // gives only the end-of-file message, without this line.
    const std::string inSection = "Unable to read SHORT_CUT section.|";
    // Has a NUL in the middle, so the row that uses it passes the array's size less one for the
    // terminator. A length found by looking for the NUL would drop both closing braces.
    const char kUnwritable[] = "SHORT_CUT {\n  FUNCTION: \"a {#b\" \0\n  }\n}\n";
    const struct {
        const char* label;
        std::string text;
        std::string messages;
        // Sections completed before the failure stay in the list, and the failing one is not
        // added. The LAYOUT case has read "A" by then, so it expects 1.
        int readBefore;
    } cases[] = {
        {"empty file", "", "Error reading file.|" + notValid, 0},
        {"other id", "Camera Masks\nv1.00\n", "Invalid datafile header id.|" + notValid, 0},
        {"id on the second line", "\nZel Short Cut File\nv1.00\n", "Invalid datafile header id.|" + notValid, 0},
        {"no version line", "Zel Short Cut File\n", "Unable to read datafile version number.|" + notValid, 0},
        {"no v", "Zel Short Cut File\n1.00\n", "Unable to read datafile version number.|" + notValid, 0},
        {"no number", "Zel Short Cut File\nvx\n", "Unable to read datafile version number.|" + notValid, 0},
        {"version 2", "Zel Short Cut File\nv2.00\n",
         "Unsupported datafile version 2.00.  Application uses version 1.00.|" + notValid, 0},
        {"version 0.99", "Zel Short Cut File\nv0.99\n",
         "Unsupported datafile version 0.99.  Application uses version 1.00.|" + notValid, 0},
        {"unknown top-level block", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n}\nLAYOUT {\n}\n",
         "Invalid keyword \"LAYOUT\".|", 1},
        {"unknown top-level value", header + "COLOUR: \"red\"\n", "Invalid keyword \"COLOUR\".|", 0},
        {"section given as a value", header + "SHORT_CUT: \"A\"\n", "Invalid keyword \"SHORT_CUT\".|", 0},
        {"top-level syntax error", header + "just words\n", "No ':' or '{' following tag 'just words'.|", 0},
        {"unquoted function", header + "SHORT_CUT {\n  FUNCTION: Save\n}\n",
         "'\"' expected.|Unable to read value for FUNCTION.|" + inSection, 0},
        // The NUL ends the section's text before the "}" that closed the level its "{" opened.
        {"function the writer could not write back",
         header + std::string(kUnwritable, sizeof kUnwritable - 1),
         "Unable to read value for FUNCTION.|" + inSection, 0},
        {"unclosed function", header + "SHORT_CUT {\n  FUNCTION: \"Save\n}\n",
         "No closing '\"' found.|Unable to read value for FUNCTION.|" + inSection, 0},
        {"function as a block", header + "SHORT_CUT {\n  FUNCTION {\n  }\n}\n",
         "Unable to read value for FUNCTION.|" + inSection, 0},
        {"unquoted key", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  KEY: F5\n}\n",
         "'\"' expected.|Unable to read value for KEY.|" + inSection, 0},
        {"unknown key", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  KEY: \"F13\"\n}\n",
         "Invalid value for KEY in SHORT_CUT section.|" + inSection, 0},
        {"hexadecimal key", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  KEY: \"ffca\"\n}\n",
         "Invalid value for KEY in SHORT_CUT section.|" + inSection, 0},
        {"unknown modifier", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  MODIFIER: \"Super\"\n}\n",
         "Unknown modifier \"Super\".|Unable to read MODIFIER.|" + inSection, 0},
        {"unquoted modifier", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  MODIFIER: Alt\n}\n",
         "'\"' expected.|Unable to read value for MODIFIER.|" + inSection, 0},
        {"unknown modifier in a block", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  MODIFIERS {\n    KEY: \"Meta\"\n  }\n}\n",
         "Unknown modifier \"Meta\".|Unable to read MODIFIER.\n|Unable to read MODIFIERS section.|" + inSection, 0},
        {"unquoted modifier in a block", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  MODIFIERS {\n    KEY: Alt\n  }\n}\n",
         "'\"' expected.|Unable to read value for KEY.|Unable to read MODIFIERS section.|" + inSection, 0},
        {"other entry in a block", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  MODIFIERS {\n    MOD: \"Alt\"\n  }\n}\n",
         "Invalid keyword \"MOD\".|Unable to read MODIFIERS section.|" + inSection, 0},
        {"modifiers as a value", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  MODIFIERS: \"Alt\"\n}\n",
         "Unable to read MODIFIERS section.|" + inSection, 0},
        {"unknown entry", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n  HINT: \"x\"\n}\n",
         "Invalid keyword \"HINT\".|" + inSection, 0},
        {"no function", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n}\nSHORT_CUT {\n  KEY: \"F5\"\n}\n",
         "No FUNCTION specified in SHORT_CUT section.|" + inSection, 1},
        {"syntax error in a section", header + "SHORT_CUT {\n  FUNCTION \"A\"\n}\n",
         "No ':' or '{' following tag 'FUNCTION \"A\"'.|" + inSection, 0},
        {"unclosed section", header + "SHORT_CUT {\n  FUNCTION: \"A\"\n",
         "Hit end of file without reading '}' for tag SHORT_CUT|", 0},
    };
    for (const auto& c : cases) {
        // All rows share the same checks, so the label is what tells which row failed.
        SCOPED_TRACE(c.label);
        std::istringstream in(c.text);
        // A new list and handler for each row keep the messages and sections of one case out of
        // the next.
        BtDArray<BwShortCutSection> back;
        BtExceptionHandler handler;
        EXPECT_FALSE(BwReadShortCutFile(in, kBwShortCutFileId, back, handler));
        EXPECT_EQ(messagesOf(handler), c.messages);
        EXPECT_EQ(back.size, c.readBefore);
    }
}

TEST(BwShortCutFileTest, NoMoreThanEightyCharactersOfTheFirstLineAreReadForTheId) {
    // 1048576 characters without a line break, so a reader that looked for the end of the line
    // first would take in all of them.
    const std::string endless(1 << 20, 'x');
    std::istringstream notOurs(endless);
    BtExceptionHandler handler;
    EXPECT_FALSE(BwCheckShortCutHeader(notOurs, kBwShortCutFileId, handler));
    EXPECT_EQ(messagesOf(handler),
              "Invalid datafile header id.|Unable to validate datafile header.|Not a valid Zel Short Cut File.|");
    // Takes what is left straight from the stream's buffer, which works even if the refused check
    // left the stream in a failed state. The extra parentheses keep the line from being parsed as
    // a function declaration.
    const std::string unread((std::istreambuf_iterator<char>(notOurs)), std::istreambuf_iterator<char>());
    EXPECT_EQ(unread.size(), endless.size() - 80);

    // An id line that goes on is ours all the same: the rest of it is passed over.
    std::istringstream longLine(std::string("Zel Short Cut File") + std::string(300, '-') + "\nv1.00\nSHORT_CUT {\n");
    // A separate handler, because the first one already holds the messages of the refused text.
    BtExceptionHandler accepted;
    EXPECT_TRUE(BwCheckShortCutHeader(longLine, kBwShortCutFileId, accepted));
    EXPECT_FALSE(accepted.hasMessages());
    std::string line;
    std::getline(longLine, line);
    EXPECT_EQ(line, "SHORT_CUT {");
}

TEST(BwShortCutFileTest, TheHeaderCheckLeavesTheStreamAtTheFirstSection) {
    std::istringstream in(kSampleText);
    BtExceptionHandler handler;
    EXPECT_TRUE(BwCheckShortCutHeader(in, kBwShortCutFileId, handler));
    std::string line;
    // The version line must be consumed together with its line break. Otherwise this would return
    // an empty line, and if the check had read ahead, the start of the section would be missing.
    std::getline(in, line);
    EXPECT_EQ(line, "SHORT_CUT {");
    EXPECT_FALSE(handler.hasMessages());
}

}  // namespace
