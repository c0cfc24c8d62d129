// Tests of the list box on a real XmList: item pointers kept in step with the entries through
// insertion, deletion, replacement, swaps and moves, and selection by positions under each policy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/ListEntries.h"
#include "tests/support/ListInspect.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwListBox.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// The text repeats the number of the entry's tag, for example "e9" for tag(9). That lets
// itemsInStep() notice an item pointer that has slipped against the widget's entries.
std::string textOf(int n) { return "e" + std::to_string(n); }

// Globals, because an Xt callback is a plain function. A test sets the count to 0 before the call
// it measures, and the flag describes the latest call.
int callbackCalls = 0;
bool callbackHadCallData = false;
void countCallback(Widget, XtPointer, XtPointer callData) {
    ++callbackCalls;
    callbackHadCallData = callData != nullptr;
}

// Each test works on a real scrolled list with a box attached to it. Changes go in mostly through
// the box. They are checked from both sides: the texts come from the widget and the item pointers
// from the box.
class BwListBoxTest : public XtTest {
protected:
    // The base class comes first because shell() is needed right away. The box is attached last,
    // to a list that is already managed and realized.
    void SetUp() override {
        XtTest::SetUp();
        XtVaSetValues(shell(), XmNwidth, 200, XmNheight, 300, nullptr);
        Widget form = XmCreateForm(shell(), const_cast<char*>("form"), nullptr, 0);
        // Ten visible rows are the basis of the numbers in the scrolling test, where top position
        // 5 means bottom position 14.
        Arg args[] = {{const_cast<char*>(XmNvisibleItemCount), 10}};
        list = XmCreateScrolledList(form, const_cast<char*>("list"), args, 1);
        // XmCreateScrolledList returns the list, but the form's child is the scrolled window
        // around it. The attachments are constraints of that child, so they are set on the parent.
        // There is no bottom attachment, so the row count and not the shell decides the height.
        XtVaSetValues(XtParent(list), XmNtopAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                      XmNrightAttachment, XmATTACH_FORM, nullptr);
        XtManageChild(list);
        XtManageChild(form);
        realize();
        BwListBoxInit(&box, list);
    }
    // The box is finished while its list widget still exists, before the base class takes its own
    // things down.
    void TearDown() override {
        BwListBoxFini(&box);
        XtTest::TearDown();
    }

    // Entries "e<n>" with item tag(n) for each n.
    void fill(const std::vector<int>& tags) {
        for (int n : tags)
            BwListBoxAddItem(&box, textOf(n).c_str(), tag(n));
    }
    // The policy is set on the widget and not through the box, so the box has to go by what the
    // widget holds at the time of a call.
    void setPolicy(unsigned char policy) { XtVaSetValues(list, XmNselectionPolicy, policy, nullptr); }

    std::vector<std::string> widgetTexts() const { return ListTexts(list); }
    // The item tags in order, after checking that every entry's text still names its item.
    std::vector<int> itemsInStep() const {
        // Expects entries whose text is still "e<n>" for their tag. A test that changes a text or
        // an item alone must restore it first or compare by hand. The checks are EXPECTs because
        // gtest's ASSERT macros can't be used in a function that returns a value.
        int count = 0;
        void** items = BwListBoxGetItems(&box, &count);
        const std::vector<std::string> texts = widgetTexts();
        EXPECT_EQ(static_cast<int>(texts.size()), count) << "the widget and the box hold different counts";
        std::vector<int> tags;
        for (int i = 0; i < count; ++i) {
            tags.push_back(untag(items[i]));
            // When the counts differ, the box may hold more items than the widget has texts. The
            // count check has then already failed, and this guard keeps the loop from reading past
            // the texts.
            if (i < static_cast<int>(texts.size())) {
                EXPECT_EQ(texts[static_cast<size_t>(i)], textOf(tags.back())) << "entry " << i + 1;
            }
        }
        return tags;
    }
    // The box hands out an array that the caller must release with free(). With nothing selected
    // the pointer is null and n is 0, which gives an empty vector and a free() without effect.
    std::vector<int> selected() const {
        int* positions = nullptr;
        int n = 0;
        BwListBoxGetSelectedPositions(&box, &positions, &n);
        std::vector<int> result(positions, positions + n);
        std::free(positions);
        return result;
    }

    Widget list = nullptr;
    BwListBox box{};
};

TEST_F(BwListBoxTest, InsertingMovesTheLaterItemsDownWithTheirEntries) {
    // Positions count from 1. With three entries, 4 is the first place past the end, and 12 has to
    // land there too.
    const struct {
        const char* label;
        int position;
        std::vector<int> expected;
    } cases[] = {
        {"at the front", 1, {9, 1, 2, 3}},
        {"in the middle", 2, {1, 9, 2, 3}},
        {"at count + 1 (the end)", 4, {1, 2, 3, 9}},
        {"past the end", 12, {1, 2, 3, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwListBoxDeleteAllItems(&box);
        fill({1, 2, 3});
        BwListBoxInsertItem(&box, textOf(9).c_str(), tag(9), c.position);
        EXPECT_EQ(itemsInStep(), c.expected);
        EXPECT_EQ(BwListBoxGetItemCount(&box), 4);
    }
    BwListBoxDeleteAllItems(&box);
    fill({1, 2, 3});
    const char* texts[] = {"e7", "e8"};
    void* items[] = {tag(7), tag(8)};
    BwListBoxInsertItems(&box, texts, items, 2, 2);
    EXPECT_EQ(itemsInStep(), (std::vector<int>{1, 7, 8, 2, 3}));
    // With five entries, position 99 appends the two new ones in their given order, as 6 and 7.
    BwListBoxInsertItems(&box, texts, items, 2, 99);
    EXPECT_EQ(itemsInStep(), (std::vector<int>{1, 7, 8, 2, 3, 7, 8}));
    // A count of 0 adds nothing even with valid arrays, so the box stays at 3 + 2 + 2 = 7 entries.
    BwListBoxInsertItems(&box, texts, items, 0, 1);
    EXPECT_EQ(BwListBoxGetItemCount(&box), 7);
    EXPECT_TRUE(selected().empty()) << "insertions are unselected";
}

TEST_F(BwListBoxTest, LookupsFindTheFirstEntryOfAnItemOrText) {
    // Tag 2 is entered twice, at positions 2 and 4, so a lookup that finds the later entry shows
    // up as a 4.
    fill({1, 2, 3, 2});
    EXPECT_EQ(BwListBoxItemPos(&box, tag(2)), 2);
    // Positions start at 1, which leaves 0 free to mean that the item is not in the list.
    EXPECT_EQ(BwListBoxItemPos(&box, tag(8)), 0);
    EXPECT_EQ(BwListBoxContains(&box, tag(3)), 1);
    EXPECT_EQ(BwListBoxContains(&box, tag(8)), 0);
    EXPECT_EQ(untag(BwListBoxGetItem(&box, 3)), 3);
    EXPECT_EQ(untag(BwListBoxGetFirstItem(&box)), 1);
    EXPECT_EQ(untag(BwListBoxGetLastItem(&box)), 2);
    EXPECT_STREQ(BwListBoxGetText(&box, 3), "e3");
    EXPECT_STREQ(BwListBoxGetItemText(&box, tag(1)), "e1");
    EXPECT_EQ(BwListBoxTextExists(&box, "e3"), 1);
    EXPECT_EQ(BwListBoxTextExists(&box, "e9"), 0);
    EXPECT_EQ(BwListBoxTextPos(&box, "e2"), 2);
    EXPECT_EQ(BwListBoxIsInvalid(&box), 0);

    // The many-items lookup goes through a map of the entries: it must keep first-entry order.
    std::vector<void*> many;
    // Ten lookups with repeats and one missing tag. Tag 2 must give 2 each time and not 4, and tag
    // 8 must give 0 without shifting the answers after it.
    for (int n : {2, 8, 1, 3, 2, 1, 3, 2, 3, 1})
        many.push_back(tag(n));
    std::vector<int> positions(many.size());
    BwListBoxItemPositions(&box, many.data(), static_cast<int>(many.size()), positions.data());
    EXPECT_EQ(positions, (std::vector<int>{2, 0, 1, 3, 2, 1, 3, 2, 3, 1}));

    // Entry 4 shares its item with entry 2. Reading back 4 shows that the selected position comes
    // from the selection itself, because a lookup by item would give 2.
    BwListBoxSelectPos(&box, 4, 0);
    EXPECT_EQ(BwListBoxGetSelectedPos(&box), 4);
    EXPECT_EQ(untag(BwListBoxGetSelectedItem(&box)), 2);
    EXPECT_STREQ(BwListBoxGetSelectedText(&box), "e2");

    // The copy shares the item array with box. Once the copy is finished, the fields of box are
    // cleared by hand, or TearDown() would hand the same array to BwListBoxFini a second time.
    BwListBox fini = box;
    BwListBoxFini(&fini);
    EXPECT_EQ(BwListBoxIsInvalid(&fini), 1);
    EXPECT_EQ(fini.items, nullptr);
    box.items = nullptr;
    box.count = 0;
    box.capacity = 0;
}

TEST_F(BwListBoxTest, DeletingPositionsKeepsTheOtherItemsInOrder) {
    // The positions refer to the list as it was before the call. For {2, 2, 5}, deleting one by
    // one would remove 2, then 3 in its place, and leave {1, 4, 5}. Expected is {1, 3, 4}.
    const struct {
        const char* label;
        std::vector<int> positions;
        std::vector<int> expected;
    } cases[] = {
        {"out of order", {3, 1}, {2, 4, 5}},
        {"a position twice", {2, 2, 5}, {1, 3, 4}},
        {"invalid positions are skipped", {0, 4, 9, -1}, {1, 2, 3, 5}},
        {"all of them", {5, 4, 3, 2, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwListBoxDeleteAllItems(&box);
        fill({1, 2, 3, 4, 5});
        BwListBoxDeletePositions(&box, c.positions.data(), static_cast<int>(c.positions.size()));
        EXPECT_EQ(itemsInStep(), c.expected);
    }
    // This relies on the last case of the table having deleted every entry.
    EXPECT_EQ(box.items, nullptr) << "an empty box holds no array";
}

TEST_F(BwListBoxTest, DeletingItemsAndRunsKeepsTheArrayInStep) {
    // A run is n entries starting at position. It is cut at the end of the list: 9 entries from
    // position 3 of 5 delete just 3, 4 and 5. A run of 0, or one that starts at 6, deletes
    // nothing.
    const struct {
        const char* label;
        int n;
        int position;
        std::vector<int> expected;
    } runs[] = {
        {"a run that ends at the last entry", 2, 4, {1, 2, 3}},
        {"a run in the middle", 2, 2, {1, 4, 5}},
        {"a run from the front", 1, 1, {2, 3, 4, 5}},
        {"a run longer than the rest", 9, 3, {1, 2}},
        {"an empty run", 0, 2, {1, 2, 3, 4, 5}},
        {"a position past the end", 1, 6, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : runs) {
        SCOPED_TRACE(c.label);
        BwListBoxDeleteAllItems(&box);
        fill({1, 2, 3, 4, 5});
        // Xt's default warning handler writes to stderr. An empty capture therefore also shows
        // that the widget had no complaint about a run that is too long or starts past the end.
        testing::internal::CaptureStderr();
        BwListBoxDeleteItemsPos(&box, c.n, c.position);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(itemsInStep(), c.expected);
    }

    BwListBoxDeleteAllItems(&box);
    std::vector<int> all;
    for (int n = 1; n <= 30; ++n)
        all.push_back(n);
    fill(all);
    // Seventeen pointers for fifteen entries: the even tags, one tag that is not in the list and
    // tag 4 a second time. Neither extra may cost an odd entry.
    std::vector<void*> doomed;
    for (int n = 2; n <= 30; n += 2)
        doomed.push_back(tag(n));
    doomed.push_back(tag(99));
    doomed.push_back(tag(4));
    BwListBoxDeleteItems(&box, doomed.data(), static_cast<int>(doomed.size()));
    std::vector<int> odd;
    for (int n = 1; n <= 30; n += 2)
        odd.push_back(n);
    EXPECT_EQ(itemsInStep(), odd);

    // The remaining steps build on each other. Tags 3 and 5 go by item, then tag 1 as position 1,
    // which leaves 7, 9, 11 and so on. Position 2 is then tag 9, which goes as the selected entry.
    void* one[] = {tag(3)};
    BwListBoxDeleteItems(&box, one, 1);
    BwListBoxDeleteItem(&box, tag(5));
    BwListBoxDeletePos(&box, 1);
    BwListBoxSelectPos(&box, 2, 0);
    BwListBoxDeleteSelected(&box);
    EXPECT_EQ(itemsInStep(), (std::vector<int>{7, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29}));
}

TEST_F(BwListBoxTest, SelectingPositionsFollowsThePolicy) {
    // The result is 1 when no position that counts was invalid. Under browse and single only the
    // first one counts, so {4, 2} gives 1 though 2 is ignored, and {0, 2} gives 0 and does not
    // fall back to 2. In the multiple case {3, 3, 1}, a select that toggled would leave just 1.
    const struct {
        const char* label;
        unsigned char policy;
        std::vector<int> positions;
        int result;
        std::vector<int> expected;
        const char* callback;
    } cases[] = {
        {"extended: all of them", XmEXTENDED_SELECT, {2, 4}, 1, {2, 4}, XmNextendedSelectionCallback},
        {"extended: an invalid one skipped", XmEXTENDED_SELECT, {2, 9}, 0, {2}, XmNextendedSelectionCallback},
        {"multiple: a position twice stays on", XmMULTIPLE_SELECT, {3, 3, 1}, 1, {1, 3}, XmNmultipleSelectionCallback},
        {"multiple: none clears", XmMULTIPLE_SELECT, {}, 1, {}, XmNmultipleSelectionCallback},
        {"browse: only the first", XmBROWSE_SELECT, {4, 2}, 1, {4}, XmNbrowseSelectionCallback},
        {"browse: an invalid first clears", XmBROWSE_SELECT, {0, 2}, 0, {}, XmNbrowseSelectionCallback},
        {"browse: none clears", XmBROWSE_SELECT, {}, 1, {}, XmNbrowseSelectionCallback},
        {"single: only the first", XmSINGLE_SELECT, {5, 1}, 1, {5}, XmNsingleSelectionCallback},
    };
    fill({1, 2, 3, 4, 5});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        setPolicy(c.policy);
        XmListDeselectAllItems(list);
        // Entry 5 is selected beforehand so that a call which merely adds to the old selection is
        // caught: {2, 4} would come back as {2, 4, 5}.
        XmListSelectPos(list, 5, False);
        EXPECT_EQ(BwListBoxSelectPositions(&box, c.positions.data(), static_cast<int>(c.positions.size()), 0),
                  c.result);
        EXPECT_EQ(selected(), c.expected);
        // The call must leave the widget's policy as it found it, whatever it takes to select
        // several entries.
        unsigned char policy = 0;
        XtVaGetValues(list, XmNselectionPolicy, &policy, nullptr);
        EXPECT_EQ(policy, c.policy);
        EXPECT_EQ(BwListBoxHasSelection(&box), c.expected.empty() ? 0 : 1);

        // With notify exactly the policy's callback list runs, without call data.
        callbackCalls = 0;
        XtAddCallback(list, c.callback, countCallback, nullptr);
        // One call means one notification, not one for each position: {3, 3, 1} must also count 1.
        BwListBoxSelectPositions(&box, c.positions.data(), static_cast<int>(c.positions.size()), 1);
        // Several cases share a callback list. A callback left on it would be registered twice in
        // the next such case and count 2.
        XtRemoveCallback(list, c.callback, countCallback, nullptr);
        EXPECT_EQ(callbackCalls, 1);
        EXPECT_FALSE(callbackHadCallData);
    }
}

TEST_F(BwListBoxTest, TheSelectionReadsBackAsPositionsItemsAndTexts) {
    fill({1, 2, 3, 4, 5});
    // The outputs start with values that can't be results, so the checks show that an empty
    // selection really writes null and 0.
    int* positions = reinterpret_cast<int*>(1);
    int n = -1;
    BwListBoxGetSelectedPositions(&box, &positions, &n);
    EXPECT_EQ(positions, nullptr);
    EXPECT_EQ(n, 0);
    void** items = reinterpret_cast<void**>(1);
    BwListBoxGetSelectedItems(&box, &items, &n);
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(n, 0);

    setPolicy(XmMULTIPLE_SELECT);
    // Under the multiple policy these calls add to the selection. Entry 4 is chosen before 2, yet
    // the positions and items read back in list order.
    BwListBoxSelectItem(&box, tag(4), 0);
    BwListBoxSelectPos(&box, 2, 0);
    EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
    BwListBoxGetSelectedItems(&box, &items, &n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(untag(items[0]), 2);
    EXPECT_EQ(untag(items[1]), 4);
    // The caller owns the array but not the items it points to.
    std::free(static_cast<void*>(items));
    EXPECT_EQ(BwListBoxPosSelected(&box, 4), 1);
    EXPECT_EQ(BwListBoxItemSelected(&box, tag(3)), 0);
    EXPECT_EQ(BwListBoxDeselectItem(&box, tag(4)), 1);
    EXPECT_EQ(BwListBoxDeselectItem(&box, tag(9)), 0);
    EXPECT_EQ(selected(), (std::vector<int>{2}));

    EXPECT_EQ(BwListBoxSelectText(&box, "e5", 0), 1);
    EXPECT_EQ(BwListBoxSelectText(&box, "e9", 0), 0);
    EXPECT_EQ(selected(), (std::vector<int>{2, 5}));
    BwListBoxDeselectAll(&box);
    EXPECT_EQ(BwListBoxHasSelection(&box), 0);
}

TEST_F(BwListBoxTest, SwappingExchangesTextsAndItemsWhileTheSelectionStaysOnThePositions) {
    fill({1, 2, 3});
    BwListBoxSelectPos(&box, 1, 0);
    // The selection belongs to the place: position 1 stays selected although it now shows item 2
    // instead of item 1.
    BwListBoxSwapPositions(&box, 1, 2);
    EXPECT_EQ(itemsInStep(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    BwListBoxSwapItems(&box, tag(3), tag(2));
    EXPECT_EQ(itemsInStep(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(selected(), (std::vector<int>{1}));
}

TEST_F(BwListBoxTest, ReplacingTextsKeepsTheSelectionByItem) {
    fill({1, 2, 3, 4, 5});
    setPolicy(XmEXTENDED_SELECT);
    const int both[] = {2, 4};
    BwListBoxSelectPositions(&box, both, 2, 0);
    // One entry's new text leaves both selected entries of an extended list selected.
    BwListBoxSetItemText(&box, tag(3), "e3");
    EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
    // The new text no longer names its tag, so it is compared directly. The call after it puts
    // "e4" back before itemsInStep() runs again.
    BwListBoxSetTextKeepPositions(&box, 4, "changed");
    EXPECT_EQ(widgetTexts()[3], "changed");
    EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
    BwListBoxSetItemTextKeepPositions(&box, tag(4), "e4");
    EXPECT_EQ(itemsInStep(), (std::vector<int>{1, 2, 3, 4, 5}));

    // A run that would pass the last entry changes nothing; one that fits replaces unselected.
    const char* texts[] = {"e7", "e8"};
    void* items[] = {tag(7), tag(8)};
    // Two entries from position 5 would need a sixth, so not even entry 5 is replaced.
    BwListBoxReplaceItemsPos(&box, texts, items, 2, 5);
    EXPECT_EQ(itemsInStep(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
    BwListBoxReplaceItemsPos(&box, texts, items, 2, 4);
    EXPECT_EQ(itemsInStep(), (std::vector<int>{1, 2, 3, 7, 8}));
    // Entry 2 lies outside the replaced run 4 to 5, yet its selection is expected to be gone as
    // well.
    EXPECT_TRUE(selected().empty());

    // These two calls change item pointers without being given a text. The array is therefore read
    // directly and not through itemsInStep().
    BwListBoxReplaceItem(&box, tag(8), tag(6));
    BwListBoxSetItem(&box, 1, tag(9));
    int count = 0;
    void** all = BwListBoxGetItems(&box, &count);
    EXPECT_EQ(untag(all[0]), 9);
    EXPECT_EQ(untag(all[4]), 6);
}

TEST_F(BwListBoxTest, MovingAnEntryShiftsTheOnesBetweenAndTheSelectionFollowsTheItems) {
    // In "to", -1 and -2 are codes of this table that pick the function to call. Items 2 and 5
    // start out selected, and "selection" lists where they end up: moving 4 to the front gives {4,
    // 1, 2, 3, 5}, so they are at 3 and 5. Moving after a missing entry puts the item at the top.
    const struct {
        const char* label;
        int item;
        int other;
        int to;
        std::vector<int> expected;
        std::vector<int> selection;
    } cases[] = {
        {"down", 2, 0, 4, {1, 3, 4, 2, 5}, {4, 5}},
        {"up", 4, 0, 1, {4, 1, 2, 3, 5}, {3, 5}},
        {"to the top", 5, 0, -1, {5, 1, 2, 3, 4}, {1, 3}},
        {"after an entry", 1, 3, -2, {2, 3, 1, 4, 5}, {1, 5}},
        {"after a missing entry", 3, 9, -2, {3, 1, 2, 4, 5}, {3, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwListBoxDeleteAllItems(&box);
        fill({1, 2, 3, 4, 5});
        // The multiple policy is needed for two entries to be selected at once.
        setPolicy(XmMULTIPLE_SELECT);
        const int chosen[] = {2, 5};
        BwListBoxSelectPositions(&box, chosen, 2, 0);
        if (c.to == -1)
            BwListBoxMoveItemToTop(&box, tag(c.item));
        else if (c.to == -2)
            BwListBoxMoveItemAfter(&box, tag(c.item), tag(c.other));
        else
            BwListBoxMoveItem(&box, tag(c.item), c.to);
        EXPECT_EQ(itemsInStep(), c.expected);
        std::vector<int> selectedTags;
        for (int p : selected())
            selectedTags.push_back(untag(BwListBoxGetItem(&box, p)));
        EXPECT_EQ(selectedTags.size(), 2u);
        EXPECT_EQ(selected(), c.selection);
    }
}

TEST_F(BwListBoxTest, ScrollingPositionsTheEntries) {
    std::vector<int> all;
    for (int n = 1; n <= 30; ++n)
        all.push_back(n);
    // Thirty entries leave room to scroll. With ten rows, bottom is top + 9, so bottom 20 means
    // top 11.
    fill(all);
    EXPECT_EQ(BwListBoxGetVisibleItemCount(&box), 10);
    BwListBoxSetTopPos(&box, 5);
    EXPECT_EQ(BwListBoxGetTopPos(&box), 5);
    EXPECT_EQ(BwListBoxGetBottomPos(&box), 14);
    BwListBoxSetBottomPos(&box, 20);
    EXPECT_EQ(BwListBoxGetTopPos(&box), 11);
    BwListBoxSetTopItem(&box, tag(3));
    EXPECT_EQ(BwListBoxGetTopPos(&box), 3);
    BwListBoxSetBottomItem(&box, tag(25));
    EXPECT_EQ(BwListBoxGetBottomPos(&box), 25);
}

}  // namespace
