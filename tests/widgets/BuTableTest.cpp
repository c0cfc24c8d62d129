// Tests of the table model on its own: the column set, the sort state of heading clicks, the
// toggle rule and the permutation of rows by swaps, over a table that records what it is asked.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/Arrays.h"
#include "widgets/BuTable.h"

namespace {

// The policy supplies plain stand-alone types, so the table template compiles without any toolkit.
// An integer Pixmap can be printed into the log, and a void pointer lets the address of any local
// variable serve as a widget.
struct PlainPolicy {
    using Pixmap = unsigned long;
    using Widget = void*;
};

// The button list reports itself as not created and does nothing, which gives buttons() a valid
// object to return while keeping button effects out of the log.
class NoButtons : public BuListBtnsBase {
public:
    bool notCreated() const override { return true; }
    void updateSensitivity() override {}
    bool hasMoveButton() const override { return false; }
    void updateMoveButtons() override {}
};

// Keeps its rows in the model only and writes down every grid operation.
class RecordingTable : public BuTable<PlainPolicy> {
public:
    // The grid's row count is a counter of its own, apart from rows.size(). A test that needs both
    // sides filled has to add to both.
    int rowCount() override { return gridRows; }
    // A test "creates" the grid by pointing form at something; until then the table counts as not
    // created.
    bool notCreated() override { return form == nullptr; }
    void setCellText(int, int, const BtStr&) override {}
    void setCellToggle(int, int, bool) override {}
    void deleteRows(const BtArray<int>&) override {}
    BtDArray<int> selectedRows() override { return BtDArray<int>(); }
    // The pair is noted in the order it was passed, and then the model rows really change places.
    // Without that exchange the final row order could not be checked, and a later swap would start
    // from the wrong rows.
    void swapRows(int a, int b) override {
        swaps.emplace_back(a, b);
        std::swap(rows[static_cast<size_t>(a)], rows[static_cast<size_t>(b)]);
    }
    bool hasSelection() override { return false; }
    void selectRow(int, bool) override {}
    void deselectAll(bool) override {}
    void showSelection() override {}
    void freeze() override {}
    void thaw() override {}
    void addGridRow() override { ++gridRows; }
    void addGridColumns() override { log.push_back("columns " + std::to_string(columnCount)); }
    BuListBtnsBase& buttons() override { return noButtons; }
    bool gridCellToggle(int, int) override { return gridToggle; }
    // The cell is read from the model at the moment of the call, so the logged state proves
    // whether the model was updated before the owner was told. A toggle that was never set is
    // logged as null, apart from clear.
    void cellChanged(int row, int column) override {
        const Cell& cell = rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
        log.push_back("changed " + std::to_string(row) + "," + std::to_string(column) + " toggle " +
                      (cell.toggle.isNull ? "null" : cell.toggle.value ? "set" : "clear"));
    }
    void deleteAllGridRows() override { gridRows = 0; }
    void setGridColumnTitles(const BtDArray<BtStr>& titles) override {
        log.push_back("titles " + std::to_string(titles.size));
    }
    void setSortIndicator(int column, int descending) override {
        log.push_back("indicator " + std::to_string(column) + "," + std::to_string(descending));
    }
    void setGridCellToggle(BuTableCellPosition p, bool state) override {
        log.push_back(cellName(p) + " toggle " + (state ? "set" : "clear"));
    }
    void setGridCellPixmap(BuTableCellPosition p, const Cell& cell) override {
        log.push_back(cellName(p) + " pixmap " + std::to_string(cell.pixmap.value));
    }
    // A null text is spelled out, because joining a null character pointer to a string is
    // undefined.
    void setGridCellString(BuTableCellPosition p, const Cell& cell) override {
        log.push_back(cellName(p) + " text " + (cell.text.isNull() ? "(null)" : cell.text.cStr()));
    }

    static std::string cellName(BuTableCellPosition p) {
        return std::to_string(p.row) + "," + std::to_string(p.column);
    }
    // The row's data is the name pointer itself and serves as the row's identity, so tests compare
    // addresses. The name must outlive the table. The grid counter is not touched.
    void addRowOf(const char* name) {
        Row row;
        row.cells.emplace_back(BtStr(name));
        row.data = const_cast<char*>(name);
        rows.push_back(row);
    }

    std::vector<std::pair<int, int>> swaps;
    std::vector<std::string> log;
    int gridRows = 0;
    bool gridToggle = false;
    NoButtons noButtons;
};

struct SortCalls {
    std::vector<std::pair<int, int>> calls;
};

// The data pointer must be the SortCalls object that was handed to setSortCallback.
void recordSort(void* data, int column, int descending) {
    static_cast<SortCalls*>(data)->calls.emplace_back(column, descending);
}

}  // namespace

TEST(BuTableTest, ANewTableHasOneClearColumnNoRowsAndNoSortColumn) {
    RecordingTable table;
    EXPECT_EQ(table.columnCount, 1);
    EXPECT_EQ(table.toggleColumns, std::vector<bool>{false});
    EXPECT_TRUE(table.rows.empty());
    // With no sort column the indicator is still applied, with -1 for the column. With no titles
    // set, applyColumnTitles reaches no grid call, so the log keeps one line.
    table.applySortIndicator();
    table.applyColumnTitles();
    EXPECT_EQ(table.log, std::vector<std::string>{"indicator -1,0"});
}

TEST(BuTableTest, TheColumnCountResizesTheToggleBitsAndReachesOnlyACreatedGrid) {
    RecordingTable table;
    table.setColumnCount(2);
    EXPECT_EQ(table.toggleColumns, (std::vector<bool>{false, false}));
    table.setToggleColumn(1);
    // Shrinking to one column drops the set bit of column 1. Growing to three afterwards must
    // bring that column back clear, not with its old bit.
    table.setColumnCount(1);
    EXPECT_EQ(table.toggleColumns, std::vector<bool>{false});
    table.setColumnCount(3);
    EXPECT_EQ(table.toggleColumns, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(table.log.empty());
    int widgets = 0;
    // Any non-null address will do, since the recording table only compares form with null.
    table.form = &widgets;
    table.setColumnCount(2);
    EXPECT_EQ(table.log, std::vector<std::string>{"columns 2"});
}

TEST(BuTableTest, HeadingClicksAlternateOnOneColumnAndStartAscendingOnAnother) {
    RecordingTable table;
    SortCalls sorts;
    table.setSortCallback(recordSort, &sorts);
    // While sorting is off a click neither calls back nor moves the sort column away from -1.
    table.headingClicked(2);
    EXPECT_TRUE(sorts.calls.empty()) << "sorting is off";
    EXPECT_EQ(table.sortColumn, -1);
    table.sortEnabled = true;
    // From no sort column, the first click on 2 sorts ascending (0), the second descending (1),
    // the third ascending again. The click on 0 then starts at 0, where a mere flip of the last
    // state would have given 1.
    for (int column : {2, 2, 2, 0})
        table.headingClicked(column);
    EXPECT_EQ(sorts.calls, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}, {2, 0}, {0, 0}}));
    EXPECT_EQ(table.sortColumn, 0);
    EXPECT_EQ(table.sortDescending, 0);
    EXPECT_TRUE(table.log.empty()) << "the model leaves the indicator to the table";
}

TEST(BuTableTest, SetSortShowsTheStateOnlyOnceCreatedAndNeverCallsBack) {
    RecordingTable table;
    SortCalls sorts;
    table.setSortCallback(recordSort, &sorts);
    // The form is still null here, so the new state is stored without an indicator call.
    table.setSort(1, 1);
    EXPECT_TRUE(table.log.empty());
    int widgets = 0;
    table.form = &widgets;
    table.setSort(0, 0);
    EXPECT_EQ(table.log, std::vector<std::string>{"indicator 0,0"});
    EXPECT_TRUE(sorts.calls.empty());
    // This call both stores the state and calls back. The notifySort after it only calls back,
    // which is why the sort column stays 3 and does not become 4.
    table.setSortAndNotify(3, 1);
    table.notifySort(4, 0);
    EXPECT_EQ(sorts.calls, (std::vector<std::pair<int, int>>{{3, 1}, {4, 0}}));
    EXPECT_EQ(table.sortColumn, 3);
}

TEST(BuTableTest, PermutationsAreMadeOfSwapsWithTheSmallerIndexFirst) {
    // order[k] is the old index of the row that must end at k. For {1, 2, 0}, swapping 0 and 1
    // gives r1 r0 r2, and swapping 1 and 2 then gives r1 r2 r0. A row already in place costs no
    // swap, so the identity needs none.
    const struct {
        const char* label;
        std::vector<int> order;
        std::vector<std::pair<int, int>> swaps;
    } cases[] = {
        {"rotate left", {1, 2, 0}, {{0, 1}, {1, 2}}},
        {"rotate right", {2, 0, 1}, {{0, 2}, {1, 2}}},
        {"identity", {0, 1, 2, 3}, {}},
        {"reverse", {3, 2, 1, 0}, {{0, 3}, {1, 2}}},
        {"one pair", {0, 2, 1}, {{1, 2}}},
    };
    const char* names[] = {"r0", "r1", "r2", "r3"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingTable table;
        for (size_t i = 0; i < c.order.size(); ++i)
            table.addRowOf(names[i]);
        table.reorderRows(arrayOf(c.order));
        EXPECT_EQ(table.swaps, c.swaps);
        // The comparison is between pointers: row k must carry the very name that was at index
        // order[k].
        for (size_t k = 0; k < c.order.size(); ++k)
            EXPECT_EQ(table.rows[k].data, names[c.order[k]]) << "row " << k;
    }
}

TEST(BuTableTest, ALargeRandomPermutationEndsInOrderWithFewerSwapsThanRows) {
    RecordingTable table;
    const int n = 200;
    std::vector<int> order(n);
    std::vector<std::string> names(n);
    for (int i = 0; i < n; ++i) {
        // 73 and 200 share no factor, so the formula hits each index from 0 to 199 once: 0 gives
        // 11, 1 gives 84, 2 gives 157 and 3 wraps to 30.
        order[static_cast<size_t>(i)] = (i * 73 + 11) % n;
        names[static_cast<size_t>(i)] = std::to_string(i);
    }
    // The rows keep pointers into these strings. The vector got its full size beforehand and is
    // not resized, so the pointers stay valid.
    for (int i = 0; i < n; ++i)
        table.addRowOf(names[static_cast<size_t>(i)].c_str());
    table.reorderRows(arrayOf(order));
    // Each swap puts at least one row in its final place and the last row then falls into place by
    // itself, so n - 1 swaps are enough.
    EXPECT_LT(table.swaps.size(), static_cast<size_t>(n));
    for (const auto& swap : table.swaps)
        EXPECT_LT(swap.first, swap.second);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(table.rows[static_cast<size_t>(k)].data, names[static_cast<size_t>(order[static_cast<size_t>(k)])].c_str());
}

TEST(BuTableTest, AToggleChangeReachesTheModelBeforeTheOwnerOnlyInToggleColumns) {
    RecordingTable table;
    table.setColumnCount(2);
    table.setToggleColumn(1);
    RecordingTable::Row row;
    row.cells.resize(2);
    table.rows.push_back(row);
    // The grid answers "set" for both columns, so the difference in the log comes from the column
    // kind alone: column 1 copies the state into the model, column 0 leaves its toggle null. The
    // owner is told in both cases.
    table.gridToggle = true;
    table.cellValueChanged(0, 1);
    table.cellValueChanged(0, 0);
    EXPECT_EQ(table.log, (std::vector<std::string>{"changed 0,1 toggle set", "changed 0,0 toggle null"}));
}

TEST(BuTableTest, AModelRowIsWrittenAsTogglesPixmapsAndTextsByColumnAndCell) {
    RecordingTable table;
    table.setColumnCount(3);
    table.setToggleColumn(0);
    std::vector<RecordingTable::Cell> cells(3);
    cells[0].toggle = true;
    // The suffix makes the value an unsigned long, the policy's own Pixmap type.
    cells[1].pixmap = 42ul;
    cells[2].text = "name";
    // One grid row exists beforehand, so writing the model row must add a second and fill that
    // one: the log names row 1, and the counter goes from 1 to 2.
    table.addGridRow();
    table.writeModelRow(cells);
    EXPECT_EQ(table.log, (std::vector<std::string>{"1,0 toggle set", "1,1 pixmap 42", "1,2 text name"}));
    EXPECT_EQ(table.gridRows, 2);
}

TEST(BuTableTest, DeletingAllRowsEmptiesGridAndModel) {
    RecordingTable table;
    table.addRowOf("r0");
    // addRowOf filled the model only, so the grid needs its own row for both sides to have
    // something to lose.
    table.addGridRow();
    table.deleteAllRows();
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(table.gridRows, 0);
}
