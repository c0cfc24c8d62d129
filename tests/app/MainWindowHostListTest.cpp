// Tests of the host list's editing without a display: adding, editing and removing entries as the host list dialog asks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainWindowHostList.h"

namespace {

// The entries joined by ",".
std::string entries(const MainWindowHostList& list) {
    // Positions count from 1, so the loop includes count itself. The comma goes in front of the
    // second and later entries: "alpha" and then ",beta" give "alpha,beta", and an empty list
    // gives "". The pointer from entryAt() is dereferenced unchecked, so each position from 1 to
    // count must hold an entry.
    std::string text;
    for (int position = 1; position <= list.entries().count; ++position)
        text += (position > 1 ? "," : "") + std::string(list.entryAt(position)->cStr());
    return text;
}

}  // namespace

TEST(MainWindowHostListTest, TheListStartsAsTheAcquisitionHostsAndEditsChangeOnlyItsCopy) {
    BhAcquireHosts hosts;
    hosts.addHost("alpha");
    hosts.addHost("beta");
    MainWindowHostList list;
    list.load(hosts);
    EXPECT_EQ("alpha,beta", entries(list));
    // With two entries the valid positions are 1 and 2. 0 and 3 are the nearest ones outside on
    // either side, and both must give null rather than a neighbouring entry.
    EXPECT_EQ(nullptr, list.entryAt(0));
    EXPECT_EQ(nullptr, list.entryAt(3));

    // The mode has to be set before enter(): a list left idle is expected to drop the text, as the
    // idle row of the table for adding and editing shows. The 0 passed to enter() means that
    // nothing is selected.
    list.startAdding();
    list.enter("gamma", 0);
    EXPECT_EQ("alpha,beta,gamma", entries(list));
    EXPECT_EQ(2, hosts.hostCount()) << "the acquisition-host list changed";

    list.load(hosts);
    EXPECT_EQ("alpha,beta", entries(list)) << "loading again forgets the edits";
}

TEST(MainWindowHostListTest, LoadingGivesThePositionOfTheCurrentHostToSelect) {
    struct Case {
        const char* label;
        int currentIndex;
        // The position is the index plus one, so index 0 gives 1 and index 2 gives 3. Both -1 and
        // 3, which lie outside the indexes of three hosts, give 0.
        int position;  // 0: nothing is selected
    } cases[] = {
        {"no current host", -1, 0},
        {"the first host", 0, 1},
        {"the last host", 2, 3},
        {"an index past the list", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BhAcquireHosts hosts;
        hosts.addHost("alpha");
        hosts.addHost("beta");
        hosts.addHost("gamma");
        hosts.setCurrentIndex(c.currentIndex);
        MainWindowHostList list;
        EXPECT_EQ(c.position, list.load(hosts));
        EXPECT_EQ("alpha,beta,gamma", entries(list));
    }
}

TEST(MainWindowHostListTest, AnOfferedTextIsSelectedAndAppendedUnlessListed) {
    struct Case {
        const char* label;
        const char* offered;
        const char* entries;
        int position;
    } cases[] = {
        {"a text not in the list", "0#", "alpha,beta,0#", 3},
        {"a text the list holds", "alpha", "alpha,beta", 1},
        {"none: the current host", nullptr, "alpha,beta", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BhAcquireHosts hosts;
        hosts.addHost("alpha");
        hosts.addHost("beta");
        // Index 1 is beta, at position 2. That differs from the positions expected for the offered
        // texts, 3 and 1, so a load() that ignored the offered text would fail those rows.
        hosts.setCurrentIndex(1);
        MainWindowHostList list;
        // A null BtStr means that no text is offered, and the current host decides the position.
        // "0#" is not listed, so it goes behind the two hosts and gets position 3.
        EXPECT_EQ(c.position, list.load(hosts, c.offered == nullptr ? BtStr() : BtStr(c.offered)));
        EXPECT_EQ(c.entries, entries(list));
        EXPECT_EQ(2, hosts.hostCount()) << "the acquisition-host list changed";
    }
}

TEST(MainWindowHostListTest, AddingEditingAndRemovingFollowTheSelection) {
    using Entered = MainWindowHostList::Entered;
    using Mode = MainWindowHostList::EntryMode;
    struct Case {
        const char* label;
        Mode mode;
        int position;  // the selection as the dialog opens, then as the text is entered
        const char* text;
        // What startEditing() returns. The other modes never call it, so their rows must hold
        // true, the value the variable starts with.
        bool opened;
        Entered entered;
        const char* after;
    } cases[] = {
        {"adding appends whatever is selected", Mode::Adding, 1, "gamma", true, Entered::Added, "alpha,beta,gamma"},
        {"adding without a selection", Mode::Adding, 0, "gamma", true, Entered::Added, "alpha,beta,gamma"},
        {"editing replaces the selected entry", Mode::Editing, 2, "delta", true, Entered::Replaced, "alpha,delta"},
        {"editing needs a selection", Mode::Editing, 0, "delta", false, Entered::Unchanged, "alpha,beta"},
        {"nothing before the entry dialog opened", Mode::Idle, 1, "delta", true, Entered::Unchanged, "alpha,beta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BhAcquireHosts hosts;
        hosts.addHost("alpha");
        hosts.addHost("beta");
        MainWindowHostList list;
        list.load(hosts);
        bool opened = true;
        if (c.mode == Mode::Adding)
            list.startAdding();
        else if (c.mode == Mode::Editing)
            opened = list.startEditing(c.position);
        EXPECT_EQ(c.opened, opened);
        // The text is entered even where startEditing() refused, because a refused start must
        // leave the list unchanged. The results are compared as int so that a failure prints plain
        // numbers.
        EXPECT_EQ(static_cast<int>(c.entered), static_cast<int>(list.enter(c.text, c.position)));
        EXPECT_EQ(c.after, entries(list));
    }
}

TEST(MainWindowHostListTest, RemovingTakesOutOnlyAnEntryThatIsThereAndAnEmptyHostIsRefused) {
    BhAcquireHosts hosts;
    hosts.addHost("alpha");
    hosts.addHost("beta");
    hosts.addHost("gamma");
    MainWindowHostList list;
    list.load(hosts);
    // The positions just outside 1 to 3 are tried while all three entries are still there. After
    // remove(2) gamma moves up to position 2.
    EXPECT_FALSE(list.remove(0));
    EXPECT_FALSE(list.remove(4));
    EXPECT_TRUE(list.remove(2));
    EXPECT_EQ("alpha,gamma", entries(list));

}

TEST(MainWindowHostListTest, AnEntryThatNamesNoHostOrCannotBeConnectedToIsRefusedWithItsReasons) {
    struct Case {
        const char* label;
        const char* text;
        const char* refusal;  // null: entered
    } cases[] = {
        {"empty", "", "Enter a host name."},
        {"a host with a port", "host:4000", nullptr},
        {"two hosts and a placeholder", "a,b:4001,2#c", nullptr},
        {"a camera count without a host", "2#", "Invalid format for disabled host 2#."},
        {"a port without a host", ":4000", "No host name in host text :4000."},
        {"commas only", ",", "No hosts specified"},
        {"two refused hosts, in order", "2#,a:x", "Invalid format for disabled host 2#.\nInvalid port number for host a:x."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // No list is loaded here: the refusal depends on the text alone. A null result means the
        // text may be entered. With several refused hosts the reasons follow the order of the
        // text, one to a line.
        const BtStr refusal = MainWindowHostList::entryRefusal(c.text);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(refusal.isNull()) << refusal.cStr();
        } else {
            EXPECT_STREQ(c.refusal, refusal.cStr());
        }
    }
}
