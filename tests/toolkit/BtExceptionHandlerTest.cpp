// Tests of BtExceptionHandler: pushing, kinds, deep copies, editing the top and printing.
#include "toolkit/BtExceptionHandler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    bool warning;
    std::string text;
    // This equality lets the tests compare whole chains as vectors, checking count, order, kind
    // and text in one step.
    bool operator==(const Entry& o) const { return warning == o.warning && text == o.text; }
};

// Follows next() from the given message towards the oldest, so the entries come out newest first;
// a null start gives an empty list.
std::vector<Entry> chainOf(const BtExceptionHandler::Message* m) {
    std::vector<Entry> entries;
    for (; m != nullptr; m = m->next())
        entries.push_back({m->isWarning(), m->text().cStr()});
    return entries;
}

std::vector<Entry> chainOf(const BtExceptionHandler& h) { return chainOf(h.top()); }

}  // namespace

TEST(BtExceptionHandlerTest, NewHandlerIsEmpty) {
    BtExceptionHandler h;
    EXPECT_FALSE(h.hasMessages());
    EXPECT_EQ(h.top(), nullptr);
    EXPECT_FALSE(h.newestIsWarning());
    EXPECT_FALSE(h.newestIsError());
    // A null mark is what top() returns for an empty handler, so it stands for "nothing was there
    // before".
    EXPECT_FALSE(h.errorAddedSince(nullptr));
}

TEST(BtExceptionHandlerTest, OnlyAnErrorAddedSinceCounts) {
    BtExceptionHandler h;
    h.addError("left by an earlier call");
    // The mark is simply the newest message at this moment. An error at the mark is old and does
    // not count, a later warning does not count either, and only the error pushed last turns the
    // answer to true.
    const BtExceptionHandler::Message* before = h.top();
    EXPECT_TRUE(h.newestIsError());
    EXPECT_FALSE(h.errorAddedSince(before));
    h.addWarning("tolerated");
    EXPECT_FALSE(h.newestIsError());
    EXPECT_FALSE(h.errorAddedSince(before));
    h.addError("this call failed");
    EXPECT_TRUE(h.errorAddedSince(before));
}

TEST(BtExceptionHandlerTest, PushesNewestFirstWithTheirKinds) {
    BtExceptionHandler h;
    h.addError("cause");
    h.addWarning("tolerated");
    h.reportError("context %d", 3);
    // The expected list is the reverse of the order in which the messages were pushed.
    EXPECT_EQ(chainOf(h), (std::vector<Entry>{{false, "context 3"}, {true, "tolerated"},
                                              {false, "cause"}}));
    EXPECT_FALSE(h.newestIsWarning());
    h.reportWarning("%s!", "careful");
    EXPECT_TRUE(h.newestIsWarning());
    EXPECT_TRUE(h.top()->hasNext());
}

TEST(BtExceptionHandlerTest, RemovingTheNewestLeavesTheOlderOnesInOrder) {
    BtExceptionHandler h;
    // Removing from an empty handler must be harmless, since the count of removals is not checked
    // against the count of messages.
    h.removeNewest();
    EXPECT_FALSE(h.hasMessages()) << "an empty handler stays empty";
    h.addError("cause");
    h.addWarning("tolerated");
    h.addError("context");
    h.removeNewest();
    EXPECT_EQ(chainOf(h), (std::vector<Entry>{{true, "tolerated"}, {false, "cause"}}));
    h.removeNewest();
    h.removeNewest();
    EXPECT_FALSE(h.hasMessages());
}

TEST(BtExceptionHandlerTest, PushedTextSharesTheCallersString) {
    BtExceptionHandler h;
    const BtStr text("shared");
    h.addError(text);
    // Both sides are character pointers, so EXPECT_EQ compares addresses: equal ones mean that the
    // text was shared, not copied.
    EXPECT_EQ(h.top()->text().cStr(), text.cStr());
}

TEST(BtExceptionHandlerTest, FormattedTextsAreCutAt1023Characters) {
    BtExceptionHandler h;
    const std::string longText(1500, 'x');
    h.reportError("%s", longText.c_str());
    EXPECT_EQ(h.top()->text().length(), 1023);
    h.reportWarning("%s", longText.c_str());
    EXPECT_EQ(h.top()->text().length(), 1023);
    h.appendToTop("%s", longText.c_str());
    // The cut applies to the formatted piece and not to the joined text: 1023 old characters, one
    // newline and 1023 new ones make 2047.
    EXPECT_EQ(h.top()->text().length(), 1023 + 1 + 1023);
}

TEST(BtExceptionHandlerTest, MessageKindCanBeChangedInPlace) {
    BtExceptionHandler h;
    h.addError("failure");
    // The kind changes on the message itself, so the handler's own answer about its newest message
    // follows without a new push.
    h.top()->makeWarning();
    EXPECT_TRUE(h.newestIsWarning());
    EXPECT_FALSE(h.top()->isError());
    h.top()->makeError();
    EXPECT_TRUE(h.top()->isError());
}

TEST(BtExceptionHandlerTest, AppendAndPrependEditOnlyTheNewestMessage) {
    BtExceptionHandler h;
    h.addError("older");
    h.addError("middle");
    h.appendToTop("after %d", 1);
    h.prependToTop("before %s", "it");
    // Appending puts the newline before the added text and prepending puts it after, so each edit
    // becomes a line of its own; "older" stays as it was.
    EXPECT_EQ(chainOf(h), (std::vector<Entry>{{false, "before it\nmiddle\nafter 1"},
                                              {false, "older"}}));
}

TEST(BtExceptionHandlerTest, EditingTheTopOfAnEmptyHandlerDoesNothing) {
    BtExceptionHandler h;
    h.appendToTop("x");
    h.prependToTop("y");
    EXPECT_FALSE(h.hasMessages());
}

TEST(BtExceptionHandlerTest, CopyIsDeepAndKeepsTheOrder) {
    BtExceptionHandler h;
    h.addError("one");
    h.addWarning("two");
    h.addError("three");
    // The snapshot owns plain strings, so it remains valid for comparison after the handler is
    // cleared.
    const std::vector<Entry> expected = chainOf(h);

    BtExceptionHandler copy(h);
    BtExceptionHandler assigned;
    // A message already in the target shows that assignment replaces the chain instead of adding
    // to it.
    assigned.addWarning("replaced");
    assigned = h;
    // Clearing the source before the comparison would leave a shallow copy pointing at freed
    // messages.
    h.clear();
    EXPECT_FALSE(h.hasMessages());
    EXPECT_EQ(chainOf(copy), expected);
    EXPECT_EQ(chainOf(assigned), expected);

    // Self-assignment must keep the chain; freeing the old messages before copying would lose
    // them.
    assigned = assigned;
    EXPECT_EQ(chainOf(assigned), expected);
    assigned = BtExceptionHandler();
    EXPECT_FALSE(assigned.hasMessages());
}

TEST(BtExceptionHandlerTest, AddedMessagesOfAnotherKeepTheirOrderAndKindsOnTop) {
    BtExceptionHandler to;
    to.addWarning("held");
    BtExceptionHandler from;
    from.addError("first");
    from.addWarning("second");
    // Pushing the source's messages while walking from its newest would reverse them, so they have
    // to arrive oldest first. The source itself stays unchanged.
    to.addMessagesOf(from);
    EXPECT_EQ(chainOf(to), (std::vector<Entry>{{true, "second"}, {false, "first"}, {true, "held"}}));
    EXPECT_EQ(chainOf(from), (std::vector<Entry>{{true, "second"}, {false, "first"}}));

    to.addMessagesOf(BtExceptionHandler());
    EXPECT_EQ(3u, chainOf(to).size());
}

TEST(BtExceptionHandlerTest, MessageCopiesCarryTheirOlderMessages) {
    BtExceptionHandler::Message plain;
    EXPECT_TRUE(plain.isError());
    EXPECT_TRUE(plain.text().isNull());
    EXPECT_FALSE(plain.hasNext());

    // The arguments are the warning flag, the text and the next older message. The older ones are
    // created with new and handed over: the message that links to them frees them.
    BtExceptionHandler::Message chain(
        true, "newest",
        new BtExceptionHandler::Message(false, "middle",
                                        new BtExceptionHandler::Message(false, "oldest", nullptr)));
    BtExceptionHandler::Message copy(chain);
    // The older message of the original is edited after the copy was made. The copy must still say
    // "middle", which shows that the whole chain was duplicated and not just its first message.
    chain.next()->appendLine("changed");
    EXPECT_EQ(chainOf(&copy), (std::vector<Entry>{{true, "newest"}, {false, "middle"},
                                                  {false, "oldest"}}));

    // Assigning a message from its own chain copies before the old chain is freed.
    chain = *chain.next();
    // The former newest message is gone and the chain now starts at the edited one.
    EXPECT_EQ(chainOf(&chain), (std::vector<Entry>{{false, "middle\nchanged"}, {false, "oldest"}}));
    chain = chain;
    EXPECT_EQ(chainOf(&chain).size(), 2u);
}

TEST(BtExceptionHandlerTest, LinesJoinOntoANullText) {
    BtExceptionHandler::Message m;
    m.appendLine("added");
    // The separating newline is added even when there was no text to separate from.
    EXPECT_EQ(m.text(), "\nadded");
    BtExceptionHandler::Message n;
    n.prependLine("front");
    EXPECT_EQ(n.text(), "front\n");
}

TEST(BtExceptionHandlerTest, LongChainsAreCopiedAndFreedWithoutDeepRecursion) {
    BtExceptionHandler h;
    // Copying or destroying one link inside the call for another would need up to 200000 nested
    // calls and could exhaust the stack, so both have to work in a loop. The second handler is
    // also destroyed, at the end of the test.
    for (int i = 0; i < 200000; ++i)
        h.reportError("cause %d", i);
    BtExceptionHandler copy(h);
    EXPECT_EQ(copy.top()->text(), "cause 199999");
    h.clear();
    EXPECT_FALSE(h.hasMessages());
}

TEST(BtExceptionHandlerTest, PrintAndClearReportsWhetherTheNewestWasAnError) {
    struct Case {
        const char* label;
        bool pushError;
        bool pushWarningOnTop;
        bool result;
        std::string printed;
    };
    // Printing goes newest first. Older texts get no label of their own but are indented by nine
    // spaces, the width of "WARNING: ", so that they line up under the first text.
    const Case cases[] = {
        {"empty", false, false, false, ""},
        {"one error", true, false, true, "\n\nERROR: failed\n\n"},
        {"warning on an error", true, true, false,
         "\n\nWARNING: careful\n         failed\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BtExceptionHandler h;
        if (c.pushError)
            h.addError("failed");
        if (c.pushWarningOnTop)
            h.addWarning("careful");
        std::ostringstream out;
        // The result describes the newest message only, taken before the chain is cleared: a
        // warning on top of an error gives false.
        EXPECT_EQ(h.printAndClear(out), c.result);
        EXPECT_EQ(out.str(), c.printed);
        EXPECT_FALSE(h.hasMessages());
    }
}
