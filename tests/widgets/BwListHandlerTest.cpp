// Tests of the list handler on a real XmList: replacing texts by position with the selection
// kept, selecting by items, setting all entries at once and reading the selection back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Arrays.h"
#include "tests/support/ListEntries.h"
#include "tests/support/ListInspect.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwListHandler.h"
#include "widgets/BwXmStr.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// The text follows from the number alone, so 4 gives "e4" and a test can work out expected texts
// from the numbers it used as items.
std::string textOf(int n) { return "e" + std::to_string(n); }

// Items are opaque pointers to the handler. Numbers go in through tag() and come back through
// untag(), which lets expectations be written as plain integers.
BtArray<void*> tags(const std::vector<int>& numbers) {
    std::vector<void*> pointers;
    for (int n : numbers)
        pointers.push_back(tag(n));
    return arrayOf(pointers);
}

// Called with the same numbers as tags(), this gives entry n both the text and the item of n, so a
// text that drifts away from its item shows up.
BtArray<BtStr> texts(const std::vector<int>& numbers) {
    std::vector<BtStr> result;
    for (int n : numbers)
        result.push_back(textOf(n).c_str());
    return arrayOf(result);
}

// A null item reads back as 0, so no test uses 0 as the number of a real entry.
std::vector<int> untagged(const BtArray<void*>& items) {
    std::vector<int> numbers;
    for (int i = 0; i < items.size; ++i)
        numbers.push_back(untag(items[i]));
    return numbers;
}

// The list is created with plain Motif calls and then handed to the handler, so a test can compare
// what the handler reports with what the widget itself holds.
class BwListHandlerTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        Widget form = XmCreateForm(shell(), const_cast<char*>("form"), nullptr, 0);
        list = XmCreateScrolledList(form, const_cast<char*>("list"), nullptr, 0);
        XtManageChild(list);
        XtManageChild(form);
        realize();
        handler.createBox(list);
        // Several tests select two entries at once, which the browse policy a handler starts with
        // would not allow.
        handler.setSelectionPolicy(XmMULTIPLE_SELECT);
    }

    // Positions count from 1, so the entries go in at the front. On an empty list entry n of {1,
    // 2, 3} ends up at position n.
    void fill(const std::vector<int>& numbers) { handler.addItems(texts(numbers), tags(numbers), 1); }
    std::vector<std::string> widgetTexts() const { return ListTexts(list); }
    std::vector<int> selected() const { return vectorOf<int>(handler.selectedPositions()); }

    Widget list = nullptr;
    BwListHandler handler;
};

TEST_F(BwListHandlerTest, ReplacingTextsByPositionKeepsTheSelectedPositions) {
    const struct {
        const char* label;
        std::vector<int> selection;
    } cases[] = {{"two selected", {2, 5}}, {"none selected", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both cases share one widget, so entries and box from the case before have to go before
        // the list is filled again.
        XmListDeleteAllItems(list);
        handler.releaseBox();
        handler.createBox(list);
        fill({1, 2, 3, 4, 5});
        handler.selectPositions(arrayOf(c.selection), false);
        BtDArray<BwListPosItem_t> records;
        records.resize(2);
        // The records run from position 5 down to 3, so the replacement may not rely on ascending
        // order. Positions count from 1 while widgetTexts() counts from 0, hence the indexes 4 and
        // 2 below.
        records[0].position = 5;
        records[0].text = "five";
        // The text of a selected entry: a replaced entry that matches it must not show selected.
        records[1].position = 3;
        // With {2, 5} selected, position 3 becomes a second "e2" and must stay unselected, while
        // position 5 is replaced itself and must stay selected. With nothing selected any text
        // will do.
        records[1].text = c.selection.empty() ? "e1" : "e2";
        handler.replaceItems(records);
        EXPECT_EQ(widgetTexts()[2], records[1].text.cStr());
        EXPECT_EQ(widgetTexts()[4], "five");
        EXPECT_EQ(selected(), c.selection);
        EXPECT_EQ(untagged(handler.items()), (std::vector<int>{1, 2, 3, 4, 5}));
    }

    // The same replacement through a list of record pointers. BwDeletePosItems has to come after
    // replaceItems, since it leaves the list without records.
    BtList<BwListPosItem_t*> byList;
    BwListPosItem_t* record = new BwListPosItem_t;
    record->position = 1;
    record->text = "first";
    byList.append(record);
    handler.replaceItems(byList);
    BwDeletePosItems(byList);
    EXPECT_EQ(byList.count, 0);
    EXPECT_EQ(widgetTexts()[0], "first");

    // Here the entry is found by its item instead of its position: the item of 4 sits at position
    // 4, which is index 3 in the widget's texts.
    BtDArray<BwListItemText> byItem;
    byItem.resize(1);
    byItem[0].item = tag(4);
    byItem[0].text = "four";
    handler.replaceItemTexts(byItem);
    EXPECT_EQ(widgetTexts()[3], "four");
}

TEST_F(BwListHandlerTest, SelectingItemsSelectsThoseFoundAndTellsWhetherAllWere) {
    fill({1, 2, 3, 4, 5});
    // Item 9 is not in the list, so the result is 0, yet 2 and 4 are selected all the same. They
    // read back in list order, not in the order asked for.
    EXPECT_EQ(handler.selectItems(tags({4, 9, 2}), false), 0);
    EXPECT_EQ(selected(), (std::vector<int>{2, 4}));
    EXPECT_EQ(handler.selectedCount(), 2);
    EXPECT_EQ(untagged(handler.selectedItems()), (std::vector<int>{2, 4}));
    const BtDArray<BtStr> chosen = handler.selectedTexts();
    ASSERT_EQ(chosen.size, 2);
    EXPECT_EQ(chosen[0], "e2");
    EXPECT_EQ(chosen[1], "e4");

    // The pointer list overload finds its only item and returns 1. The new selection replaces {2,
    // 4} instead of adding to it.
    BtList<void*> items;
    items.append(tag(5));
    EXPECT_EQ(handler.selectItems(items, false), 1);
    EXPECT_EQ(selected(), (std::vector<int>{5}));
    // An empty array of positions clears the selection, and texts and items then read back empty.
    handler.selectPositions(BtArray<int>(), false);
    EXPECT_EQ(handler.selectedTexts().size, 0);
    EXPECT_EQ(handler.selectedItems().size, 0);
}

TEST_F(BwListHandlerTest, SettingTheEntriesReplacesInPlaceAndTrimsOrAppends) {
    const struct {
        const char* label;
        std::vector<int> numbers;
    } cases[] = {{"fewer", {7, 8, 9}}, {"more", {11, 12, 13, 14, 15, 16, 17}}, {"none", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        XmListDeleteAllItems(list);
        handler.createBox(list);
        fill({1, 2, 3, 4, 5});
        // With three new entries position 1 is replaced in place and position 4 is trimmed away;
        // with seven both are replaced. Neither may leave a selection behind.
        handler.selectPositions(arrayOf(std::vector<int>{1, 4}), false);
        handler.setItems(texts(c.numbers), tags(c.numbers));
        std::vector<std::string> expected;
        for (int n : c.numbers)
            expected.push_back(textOf(n));
        EXPECT_EQ(widgetTexts(), expected);
        EXPECT_EQ(untagged(handler.items()), c.numbers);
        EXPECT_TRUE(selected().empty());
    }
}

TEST_F(BwListHandlerTest, ItemsAreAddedDeletedAndRenamed) {
    fill({1, 2, 3});
    // An item array shorter than the texts leaves the missing items null.
    handler.addItems(texts({4, 5}), tags({4}), 2);
    EXPECT_EQ(untagged(handler.items()), (std::vector<int>{1, 4, 0, 2, 3}));
    // The number of texts decides how many entries are added, so an item without a text adds
    // nothing and the size stays 5.
    handler.addItems(BtArray<BtStr>(), tags({6}), 1);
    EXPECT_EQ(handler.items().size, 5);
    // Position 6 is one past the five entries, which appends. Deleting 4 and 2 from {1, 4, 0, 2,
    // 3, 9} then leaves {1, 0, 3, 9}.
    handler.insertItem("e9", tag(9), 6);
    handler.deleteItems(tags({4, 2}));
    EXPECT_EQ(untagged(handler.items()), (std::vector<int>{1, 0, 3, 9}));
    // The entry with the null item is removed by its position, leaving {1, 3, 9}; the pointer list
    // overload then takes out 3.
    handler.deletePositions(arrayOf(std::vector<int>{2}));
    BtList<void*> doomed;
    doomed.append(tag(3));
    handler.deleteItems(doomed);
    BtList<void*> all;
    handler.allItems(all);
    ASSERT_EQ(all.count, 2);
    EXPECT_EQ(untag(all[0]), 1);
    EXPECT_EQ(untag(all[1]), 9);

    handler.selectItems(tags({9}), false);
    // Both values of the last argument are tried, one on the selected entry and one on the other.
    // Position 2 has to stay selected through both changes.
    handler.setItemText(tag(9), "nine", true);
    handler.setItemText(tag(1), "one", false);
    EXPECT_EQ(widgetTexts(), (std::vector<std::string>{"one", "nine"}));
    EXPECT_EQ(selected(), (std::vector<int>{2}));
}

TEST_F(BwListHandlerTest, ThePolicyIsKeptBeforeTheBoxAndGivenToTheWidgetAfter) {
    BwListHandler fresh;
    EXPECT_EQ(fresh.policy, XmBROWSE_SELECT);
    fresh.setSelectionPolicy(XmEXTENDED_SELECT);
    EXPECT_EQ(fresh.policy, XmEXTENDED_SELECT);
    fresh.createBox(list);
    fresh.setSelectionPolicy(XmSINGLE_SELECT);
    // XmNselectionPolicy is an unsigned char resource, and XtVaGetValues writes a value of that
    // size through the pointer, so the variable must have exactly this type.
    unsigned char policy = 0;
    XtVaGetValues(list, XmNselectionPolicy, &policy, nullptr);
    EXPECT_EQ(policy, XmSINGLE_SELECT);
    fresh.unmanage();
    EXPECT_FALSE(XtIsManaged(list));
    fresh.manage();
    EXPECT_TRUE(XtIsManaged(list));
}

TEST_F(BwListHandlerTest, SelectingWithoutABoxEndsTheProcess) {
    const struct {
        const char* label;
        // A plain function pointer takes only lambdas without captures, so each body builds its
        // own handler. The empty arrays show that the missing box ends the process even when there
        // is nothing to select.
        void (*body)();
    } cases[] = {
        {"positions", [] { BwListHandler().selectPositions(BtArray<int>(), false); }},
        {"items", [] { BwListHandler().selectItems(BtArray<void*>(), false); }},
        {"manage", [] { BwListHandler().manage(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(AbortedWith(RunInPlainChild(c.body), "the list has not been created"));
    }
}

}  // namespace
