// Tests of the table on real widgets: rows written before and after creation, column widths,
// colours, deleting, swapping and reordering rows, selection by real clicks under each policy,
// heading clicks and the sort indicator, toggle cells, freezing, the title bar, the button
// column and the cell tool tip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/Arrays.h"
#include "tests/support/GridCells.h"
#include "tests/support/ListEntries.h"
#include "tests/support/XtTestApp.h"
#include "widgets/BwTable.h"
#include "widgets/BwToggles.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXbae.h"

namespace {

// Drives a real table by program calls, clicks and keys, and checks that its two copies of the
// data agree: the rows the table keeps and the cells its grid shows. The callbacks append short
// strings to the log in Calls, so a test can compare what was reported, how often and in which
// order. show() fills a two-column table and hands it to create(); tests with other columns call
// create() themselves. create() waits until the grid can be seen, as clicks need that. Input takes
// effect only when events are pumped, so the tests wait for its result before they compare.
struct Calls {
    std::vector<std::string> log;
    /// The table the sort callback puts in order, as an owner would; none when null.
    BwTable* sortTable = nullptr;
};

void onSelection(BwTable*, void* data) { static_cast<Calls*>(data)->log.push_back("selection"); }
// Logs the row and column as they come, for example "cell 1,1" for the second cell of the second
// row.
void onCell(BwTable*, int row, int column, void* data) {
    static_cast<Calls*>(data)->log.push_back("cell " + std::to_string(row) + "," + std::to_string(column));
}
// Logs the request first, so it is recorded even when no table is to be sorted. Otherwise it
// builds a list in which entry i names the row that belongs at place i: three ascending rows
// sorted in descending order give 2, 1, 0.
void onSort(void* data, int column, int descending) {
    Calls* calls = static_cast<Calls*>(data);
    calls->log.push_back("sort " + std::to_string(column) + "," + std::to_string(descending));
    BwTable* table = calls->sortTable;
    if (table == nullptr)
        return;
    std::vector<int> order(table->rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Only the row numbers are moved here, so the table's rows stay readable throughout the sort.
    // Rows with equal texts keep their order. The descending case swaps the operands instead of
    // negating the result, because equal texts must compare as not less in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const BtStr& textA = table->rows[static_cast<size_t>(a)].cells[static_cast<size_t>(column)].text;
        const BtStr& textB = table->rows[static_cast<size_t>(b)].cells[static_cast<size_t>(column)].text;
        return descending != 0 ? textB < textA : textA < textB;
    });
    BtArray<int> permutation;
    // The array must have its full size before the copy, which writes straight into its items.
    permutation.setSize(static_cast<int>(order.size()));
    std::copy(order.begin(), order.end(), permutation.items);
    table->reorderRows(permutation);
}
void onButton(BwTable*, void* data) { static_cast<Calls*>(data)->log.push_back("button"); }

// The tests compare a row's data pointer but never follow it, so a number turned into a pointer is
// enough to recognise a row after it has moved.
void* tag(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(n)); }

BtDArray<BtStr> textsOf(const std::vector<const char*>& texts) {
    BtDArray<BtStr> result;
    for (const char* text : texts)
        result.append(text);
    return result;
}

// The first cell text of every grid row, in order.
std::vector<std::string> gridColumn(const BwGrid& grid, int column) {
    std::vector<std::string> texts;
    for (int i = 0; i < grid.rowCount(); ++i) {
        const BtStr text = grid.cellText(i, column);
        // A cell without text is written as "(null)", which keeps it distinct from a cell holding
        // an empty text.
        texts.push_back(text.isNull() ? "(null)" : text.cStr());
    }
    return texts;
}

// Reads the table's own rows and marks missing texts as gridColumn() does, so the two lists can be
// compared directly. Each row must have the asked column, since the index is not checked.
std::vector<std::string> modelColumn(const BwTable& table, int column) {
    std::vector<std::string> texts;
    for (const BwTable::Row& row : table.rows) {
        const BtStr& text = row.cells[static_cast<size_t>(column)].text;
        texts.push_back(text.isNull() ? "(null)" : text.cStr());
    }
    return texts;
}

// The middle of a content cell in the coordinates of the grid's pointer widget.
void cellCentre(const BwTable& table, int row, int column, int* x, int* y) {
    Widget matrix = table.grid.widget();
    int left = 0;
    int top = 0;
    // Yields the upper left corner of the cell, to which half its width and half its height are
    // added.
    XbaeMatrixRowColToXY(matrix, row, column, &left, &top);
    *x = left + table.grid.columnWidth(column) / 2;
    *y = top + table.grid.rowHeight(row) / 2;
}

// Holds the form the tables are built in and the log their callbacks write to. The tables are
// locals of the test bodies and helpers, so they are gone before the log they point to.
class BwTableTest : public XtTest {
protected:
    void SetUp() override {
        XtTest::SetUp();
        // Tall enough for ten rows, the heading and the button column: what lies outside the
        // window cannot be clicked.
        XtVaSetValues(shell(), XmNx, 0, XmNy, 0, XmNwidth, 400, XmNheight, 400, nullptr);
        parent = XmCreateForm(shell(), const_cast<char*>("parentForm"), nullptr, 0);
        XtManageChild(parent);
    }

    // Two text columns with a heading, the rows "name i" and "value i", created and shown.
    void show(BwTable& table, int rows, BwTableSelectionPolicy policy = BwTableSelectionPolicy::kBrowseRow) {
        table.selectionPolicy = policy;
        table.setColumnCount(2);
        table.setColumnTitles(textsOf({"Name", "Value"}));
        table.selectionCallback = onSelection;
        table.selectionData = &calls;
        table.cellCallback = onCell;
        table.cellData = &calls;
        for (int i = 0; i < rows; ++i) {
            const std::string name = "name " + std::to_string(i);
            const std::string value = "value " + std::to_string(i);
            // The tag carries the row's first number, so it still tells which row this was after
            // sorting, swapping or deleting.
            table.addRow(textsOf({name.c_str(), value.c_str()}), tag(i));
        }
        create(table);
    }
    // Ten rows in view unless the test asks for others.
    void create(BwTable& table) {
        if (table.visibleRows == 0)
            table.visibleRows = 10;
        BwArgList args;
        args.attachForm("LRT");
        table.create(parent, "table", args);
        table.manage();
        // A test may create several tables in turn; the shell is realized with the first, and
        // later tables are added to the realized window.
        if (!XtIsRealized(shell()))
            realize();
        ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(table.grid.widget()); }));
    }
    void clickCell(const BwTable& table, int row, int column, unsigned int modifiers = 0) {
        int x = 0;
        int y = 0;
        cellCentre(table, row, column, &x, &y);
        // The point from cellCentre() counts from the corner of the pointer widget, so the pointer
        // is moved relative to that widget and not to the whole grid.
        MovePointer(table.grid.pointerWidget(), x, y);
        (void)modifiers;
        ClickHere(display());
    }

    // The clicks are row numbers, all clicked in column 0. The expected selection is in ascending
    // order, and the reports are the total number of log entries after the last click.
    void checkClicks(BwTableSelectionPolicy policy, const std::vector<int>& clicks, const std::vector<int>& selected,
                     size_t reports);
    void checkButtonsFollowClicks(BwTableSelectionPolicy policy);

    Widget parent = nullptr;
    Calls calls;
};

TEST_F(BwTableTest, RowsAddedBeforeCreateAreShownByItAndLaterRowsGoToBoth) {
    BwTable table;
    table.setColumnCount(2);
    table.addRow(textsOf({"first", "1"}), tag(1));
    EXPECT_EQ(table.rowCount(), 0) << "no grid yet";
    EXPECT_EQ(table.rows.size(), 1u);
    create(table);
    EXPECT_EQ(table.rowCount(), 1);
    table.addRow(textsOf({"second", "2"}), tag(2));
    EXPECT_EQ(table.rowCount(), 2);
    // Adding a row to a created table must not leave the grid frozen, or the row would not be
    // drawn.
    EXPECT_FALSE(table.grid.isFrozen());
    EXPECT_EQ(gridColumn(table.grid, 0), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(gridColumn(table.grid, 1), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(table.findRow(tag(2)), 1);
    // Data that belongs to no row gives -1.
    EXPECT_EQ(table.findRow(tag(9)), -1);
    EXPECT_EQ(table.gridColumnCount(), 2);
    EXPECT_EQ(XtNameToWidget(table.form, "gridWidget"), table.grid.widget());
}

TEST_F(BwTableTest, WishedWidthsAreFixedAndContentWidthsResizable) {
    BwTable table;
    table.setColumnCount(2);
    table.visibleRows = 10;
    // A width of 0 lets the content decide and leaves the column resizable; 10 fixes the column at
    // ten average character widths.
    table.columnWidths.append(0);
    table.columnWidths.append(10);
    table.addRow(textsOf({"a longer name", "1"}), tag(1));
    table.addRow(textsOf({"short", "2"}), tag(2));
    create(table);
    const int charWidth = BwFontAverageCharWidth(table.grid.widget());
    ASSERT_GT(charWidth, 0);
    // "a longer name" has 13 characters. The check is a lower bound, as the column may be wider
    // than its text.
    EXPECT_GE(table.columnWidth(0), 13 * charWidth) << "its longest text's characters";
    EXPECT_TRUE(table.grid.columnResizable(0));
    EXPECT_EQ(table.columnWidth(1), 10 * charWidth);
    EXPECT_FALSE(table.grid.columnResizable(1));
    EXPECT_EQ(table.visibleRowCount(), 10) << "fewer rows than asked for";
}

TEST_F(BwTableTest, ColumnsKeepRoomForTheirWidestTextAndTitleAsRowsComeAndGo) {
    BwTable table;
    table.setColumnCount(2);
    table.columnWidths.append(0);
    table.columnWidths.append(4);
    create(table);
    Widget matrix = table.grid.widget();
    // The widths of the empty table serve as the floor. From here on a column is expected to be as
    // wide as the larger of this floor and the room for its widest text.
    const int setName = table.columnWidth(0);
    const int setValue = table.columnWidth(1);
    table.addRow(textsOf({"exposure_time_microseconds", "1"}), tag(1));
    table.addRow(textsOf({"black_level", "2"}), tag(2));
    EXPECT_EQ(table.columnWidth(0), std::max(setName, CellWidthToShow(matrix, {"exposure_time_microseconds"})));
    EXPECT_EQ(table.columnWidth(1), setValue) << "the values fit the wished width";

    table.setCellText(1, 1, "123456789012");
    EXPECT_EQ(table.columnWidth(1), std::max(setValue, CellWidthToShow(matrix, {"123456789012"})));
    table.setCellText(1, 1, "2");
    EXPECT_EQ(table.columnWidth(1), setValue) << "a shorter value gives the room back";

    // Row 0 held the longest name, so the column shrinks to what "black_level" needs, though not
    // below the floor.
    table.deleteRows(arrayOf<int>({0}));
    EXPECT_EQ(table.columnWidth(0), std::max(setName, CellWidthToShow(matrix, {"black_level"})));

    // A title set after creation counts like a cell text: the values are short by now, and it is
    // the title that widens the column.
    table.setColumnTitles(textsOf({"Setting", "Value of the setting"}));
    EXPECT_EQ(table.columnWidth(1), std::max(setValue, CellWidthToShow(matrix, {"Value of the setting"})));

    // Without rows the title alone decides, together with the floor.
    table.deleteAllRows();
    EXPECT_EQ(table.columnWidth(0), std::max(setName, CellWidthToShow(matrix, {"Setting"})));
}

TEST_F(BwTableTest, TheGridTakesTheListColoursOfTheResourceDatabase) {
    // The database is the process's: the child changes its own.
    const ChildOutcome outcome = RunInDisplayChild([](DisplayChild& child) {
        // The entries must be in the database before the table is created, because widgets look up
        // their resources at creation.
        XrmDatabase database = XtDatabase(child.display);
        XrmPutStringResource(&database, "Rigvista.XmList.background", "#102030");
        XrmPutStringResource(&database, "Rigvista.XmList.foreground", "#405060");
        Widget parent = XmCreateForm(child.shell, const_cast<char*>("parentForm"), nullptr, 0);
        BwTable table;
        table.create(parent, "table", BwArgList());
        Pixel pixels[2] = {0, 0};
        XtVaGetValues(table.grid.widget(), XmNbackground, &pixels[0], XmNforeground, &pixels[1], nullptr);
        XColor colours[2];
        colours[0].pixel = pixels[0];
        colours[1].pixel = pixels[1];
        // A pixel is only an index or bit pattern of its colormap, so the server is asked for the
        // colour behind it.
        XQueryColors(child.display, DefaultColormapOfScreen(XtScreen(parent)), colours, 2);
        // XColor holds 16 bits per channel; the shift by 8 keeps the upper byte, which is the form
        // used in the database entries.
        std::printf("%02x%02x%02x %02x%02x%02x\n", colours[0].red >> 8, colours[0].green >> 8, colours[0].blue >> 8,
                    colours[1].red >> 8, colours[1].green >> 8, colours[1].blue >> 8);
    });
    EXPECT_TRUE(outcome.exited) << outcome.errors;
    // The child reports by printing, and its line is looked for in the text collected in
    // outcome.errors.
    EXPECT_NE(outcome.errors.find("102030 405060"), std::string::npos) << outcome.errors;
}

TEST_F(BwTableTest, DeletingRowsTakesRunsFromTheEndAndKeepsAFrozenGridFrozen) {
    BwTable table;
    show(table, 8);
    table.freeze();
    // The numbers are unsorted and name row 5 twice. They all mean rows as they stood before the
    // call, so exactly rows 2, 3 and 5 go and five of the eight remain.
    table.deleteRows(arrayOf({5, 2, 3, 5}));
    EXPECT_TRUE(table.grid.isFrozen());
    table.thaw();
    const std::vector<std::string> left{"name 0", "name 1", "name 4", "name 6", "name 7"};
    EXPECT_EQ(gridColumn(table.grid, 0), left);
    EXPECT_EQ(modelColumn(table, 0), left);
    BtArray<void*> gone;
    gone.setSize(2);
    gone[0] = tag(7);
    // No row carries this tag. It is passed over, and only the row tagged 7 goes, which takes the
    // count from 5 to 4.
    gone[1] = tag(42);
    table.deleteRowsByData(gone);
    EXPECT_EQ(table.rowCount(), 4);
    table.deleteAllRows();
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_TRUE(table.rows.empty());
}

TEST_F(BwTableTest, SwappingAndReorderingMoveCellsDataAndSelectionTogether) {
    BwTable table;
    show(table, 5);
    // The selection has to travel with its row: from 4 to 1 by the swap, then to 3 when the five
    // rows are reversed.
    table.selectRow(4, false);
    table.swapRows(4, 1);
    EXPECT_EQ(gridColumn(table.grid, 0), (std::vector<std::string>{"name 0", "name 4", "name 2", "name 3", "name 1"}));
    EXPECT_EQ(modelColumn(table, 0), gridColumn(table.grid, 0));
    EXPECT_EQ(table.rows[1].data, tag(4));
    EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{1});
    // Swapping a row with itself must leave its cells as they are.
    table.swapRows(2, 2);
    EXPECT_EQ(modelColumn(table, 0)[2], "name 2");
    table.freeze();
    table.reorderRows(arrayOf({4, 3, 2, 1, 0}));
    EXPECT_TRUE(table.grid.isFrozen()) << "a frozen grid stays frozen";
    table.thaw();
    EXPECT_EQ(gridColumn(table.grid, 0), (std::vector<std::string>{"name 1", "name 3", "name 2", "name 4", "name 0"}));
    EXPECT_EQ(modelColumn(table, 0), gridColumn(table.grid, 0));
    EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{3});
}

// Clicks the rows in turn, then checks the selection and the reports; one table per test, as
// each needs a fresh window.
void BwTableTest::checkClicks(BwTableSelectionPolicy policy, const std::vector<int>& clicks,
                              const std::vector<int>& selected, size_t reports) {
    BwTable table;
    show(table, 5, policy);
    for (int row : clicks) {
        // The state is taken before the click, so that the wait below can tell the effect of this
        // click from that of an earlier one.
        const size_t before = calls.log.size();
        const std::vector<int> was = vectorOf(table.selectedRows());
        clickCell(table, row, 0);
        // Each click is waited for by what it changes: a new log entry where clicks are reported,
        // otherwise a different selection. Without a policy there is nothing to wait for, and the
        // pumping after the loop lets the click arrive.
        if (reports > 0) {
            ASSERT_TRUE(PumpUntil([&] { return calls.log.size() > before; }));
        } else if (policy != BwTableSelectionPolicy::kNone) {
            ASSERT_TRUE(PumpUntil([&] { return vectorOf(table.selectedRows()) != was; }));
        }
    }
    // Lets late events come in, so that a surplus report would show in the count.
    PumpPending();
    EXPECT_EQ(vectorOf(table.selectedRows()), selected);
    EXPECT_EQ(calls.log.size(), reports);
}

TEST_F(BwTableTest, BrowseClicksSelectOneRowAndReportEachClick) {
    checkClicks(BwTableSelectionPolicy::kBrowseRow, {1, 3}, {3}, 2);
}

TEST_F(BwTableTest, MultipleClicksAddAndTakeAwayRowsUnreported) {
    // Rows 1, 3 and 4 are added in turn, and the second click on row 1 takes it out again, leaving
    // 3 and 4.
    checkClicks(BwTableSelectionPolicy::kMultipleRows, {1, 3, 4, 1}, {3, 4}, 0);
}

TEST_F(BwTableTest, SingleClicksSelectOneRowOrNoneUnreported) {
    // Row 2 replaces row 1, and the second click on row 2 clears it, so nothing stays selected.
    checkClicks(BwTableSelectionPolicy::kSingleRow, {1, 2, 2}, {}, 0);
}

TEST_F(BwTableTest, ClicksSelectNothingWithoutAPolicy) {
    checkClicks(BwTableSelectionPolicy::kNone, {1}, {}, 0);
}

TEST_F(BwTableTest, SelectingRowsByTheProgramReplacesTheSelection) {
    BwTable table;
    show(table, 6, BwTableSelectionPolicy::kMultipleRows);
    table.selectRow(0, false);
    // Row 0 was selected and must go. The true asks for a report, and the log shows one for the
    // whole call, not one for each row.
    table.selectRows(arrayOf({1, 3}), true);
    EXPECT_EQ(vectorOf(table.selectedRows()), (std::vector<int>{1, 3}));
    EXPECT_EQ(calls.log, std::vector<std::string>{"selection"});
    EXPECT_EQ(table.selectedRowCount(), 2);
    // An empty list clears the selection.
    table.selectRows(BtArray<int>(), false);
    EXPECT_FALSE(table.hasSelection());
    BtArray<void*> data;
    data.setSize(2);
    data[0] = tag(5);
    data[1] = tag(2);
    // The data is given as 5, 2 but the selected rows come back in ascending order, as does their
    // data below.
    table.selectRowsByData(data, false);
    EXPECT_EQ(vectorOf(table.selectedRows()), (std::vector<int>{2, 5}));
    BtArray<void*> selected = table.selectedRowData();
    ASSERT_EQ(selected.size, 2);
    EXPECT_EQ(selected[0], tag(2));
    table.deselectRowByData(tag(2));
    EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{5});
    table.deselectAll(true);
    // The first entry came from selectRows() and the second from deselectAll(), the two calls made
    // with true; the calls made with false added none.
    EXPECT_EQ(calls.log.size(), 2u);
}

// Selecting from the program neither scrolls nor thaws the grid, whichever way the rows are given.
TEST_F(BwTableTest, ProgramSelectionsFollowThePolicyWithoutScrolling) {
    const struct {
        const char* label;
        BwTableSelectionPolicy policy;
        std::vector<int> rows;
        std::vector<int> selected;
    } cases[] = {
        {"browse keeps the last row", BwTableSelectionPolicy::kBrowseRow, {3, 35, 7}, {7}},
        {"single keeps the last row", BwTableSelectionPolicy::kSingleRow, {7, 3}, {3}},
        {"multiple takes them all", BwTableSelectionPolicy::kMultipleRows, {35, 3, 7}, {3, 7, 35}},
        {"every row, shuffled and repeated", BwTableSelectionPolicy::kMultipleRows, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BwTable table;
        show(table, 40, c.policy);
        std::vector<int> rows = c.rows;
        std::vector<int> selected = c.selected;
        // An empty list stands for all 40 rows from last to first with row 12 given again, 41
        // entries in all. The expected selection still holds each row once, from 0 to 39.
        if (rows.empty()) {
            for (int i = 39; i >= 0; --i)
                rows.push_back(i);
            rows.push_back(12);
            for (int i = 0; i < 40; ++i)
                selected.push_back(i);
        }
        // Row 20 is selected beforehand to show that the new selection replaces it. The view then
        // goes back to the top, so that scrolling caused by selectRows() would be noticed.
        table.selectRow(20, false);
        table.scrollToRow(0);
        table.freeze();
        table.selectRows(arrayOf(rows), false);
        EXPECT_TRUE(table.grid.isFrozen());
        table.thaw();
        EXPECT_EQ(vectorOf(table.selectedRows()), selected);
        EXPECT_EQ(table.selectedRowCount(), static_cast<int>(selected.size()));
        EXPECT_EQ(table.scrollRow(), 0);
        // Compares the selection kept by the Xbae widget with the grid's own answer for a few
        // rows, selected and unselected, so that the two cannot drift apart.
        for (int row : {0, 7, 20, 39})
            EXPECT_EQ(XbaeMatrixIsRowSelected(table.grid.widget(), row) != 0, table.grid.isRowSelected(row)) << row;
        table.deselectAll(false);
        EXPECT_EQ(XbaeMatrixGetNumSelected(table.grid.widget()), 0);
        // The tables of all cases share one parent form, so this one's widgets are removed before
        // the next is built.
        XtDestroyWidget(table.form);
    }
}

TEST_F(BwTableTest, HeadingClicksSortWhenEnabledAndAlwaysReapplyTheIndicator) {
    BwTable table;
    table.setSortCallback(onSort, &calls);
    show(table, 3);
    calls.sortTable = &table;
    EXPECT_EQ(table.grid.sortIndicatorColumn(), -1);
    // Setting the sort from the program marks the heading, here with " v" for descending order,
    // and calls no callback. Column -1 takes the mark away again.
    table.setSort(1, 1);
    EXPECT_EQ(table.grid.headingLabel(1), "Value v");
    table.setSort(-1, 0);
    EXPECT_EQ(table.grid.headingLabel(1), "Value");
    Widget matrix = table.grid.widget();
    int x = 0;
    int y = 0;
    XbaeMatrixRowColToXY(matrix, 0, 1, &x, &y);
    Position clipX = 0;
    Position clipY = 0;
    XtVaGetValues(table.grid.pointerWidget(), XmNx, &clipX, XmNy, &clipY, nullptr);
    // The cell's position counts from the clip window that holds the cells, so that window's own
    // offset is added to get a point in the matrix. The heading lies in the strip above the clip
    // window, and half of clipY falls inside it.
    const int headingX = clipX + x + table.columnWidth(1) / 2;
    const int headingY = clipY / 2;
    // Clicks the heading and tells whether the log reached the given length before the time ran
    // out.
    auto clickHeading = [&](size_t expectedLog) {
        MovePointer(matrix, headingX, headingY);
        ClickHere(display());
        return PumpUntil([&] { return calls.log.size() >= expectedLog; }, 2.0);
    };
    // The wait has to run out here, as no callback may come.
    EXPECT_FALSE(clickHeading(1)) << "sorting is off";
    EXPECT_EQ(table.sortColumn, -1);
    table.sortEnabled = true;
    ASSERT_TRUE(clickHeading(1));
    EXPECT_EQ(gridColumn(table.grid, 1), (std::vector<std::string>{"value 0", "value 1", "value 2"}));
    // A second click on the same heading turns the order round, so the log reads "sort 1,0" and
    // then "sort 1,1".
    ASSERT_TRUE(clickHeading(2));
    EXPECT_EQ(calls.log, (std::vector<std::string>{"sort 1,0", "sort 1,1"}));
    EXPECT_EQ(gridColumn(table.grid, 1), (std::vector<std::string>{"value 2", "value 1", "value 0"}));
    EXPECT_EQ(modelColumn(table, 0), (std::vector<std::string>{"name 2", "name 1", "name 0"}));
    // The data pointer has moved with its cells: the row tagged 2 is now on top.
    EXPECT_EQ(table.rows[0].data, tag(2));
    EXPECT_EQ(table.grid.sortIndicatorColumn(), 1);
    EXPECT_TRUE(table.grid.sortIndicatorDescending());
    // The rows were reordered inside the callback, and the mark must still be on the heading
    // afterwards.
    EXPECT_EQ(table.grid.headingLabel(1), "Value v");
    EXPECT_EQ(table.grid.headingLabel(0), "Name");
}

TEST_F(BwTableTest, ASelectReportWithoutCallDataIsLoggedAndChangesNothing) {
    BwTable table;
    table.sortEnabled = true;
    table.setSortCallback(onSort, &calls);
    show(table, 3);
    table.selectRow(1, false);
    // Capturing starts after the table is built, so the text compared comes from this one call.
    testing::internal::CaptureStderr();
    // Runs the widget's select callbacks with null call data, which a real click would not give.
    // Sorting is enabled and a row is selected, so acting on it anyway would show in the log, the
    // selection or the sort column.
    XtCallCallbacks(table.grid.widget(), XmNselectCellCallback, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "No callback data\n");
    EXPECT_TRUE(calls.log.empty());
    EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{1});
    EXPECT_EQ(table.sortColumn, -1);
}

TEST_F(BwTableTest, ClickingAToggleCellFlipsItInGridAndModelAndTellsTheOwner) {
    BwTable table;
    table.setColumnCount(2);
    // Made a toggle column before the rows are set and the grid is created.
    table.setToggleColumn(1);
    table.cellCallback = onCell;
    table.cellData = &calls;
    BwTable::Row row;
    row.cells.resize(2);
    row.cells[0].text = "camera";
    row.cells[1].toggle = true;
    std::vector<BwTable::Row> rows(3, row);
    table.setRows(rows);
    create(table);
    EXPECT_EQ(table.grid.cellKind(1, 1), BwGridToggleCell);
    EXPECT_TRUE(table.grid.cellToggle(1, 1));
    clickCell(table, 1, 1);
    ASSERT_TRUE(PumpUntil([&] { return !calls.log.empty(); }));
    EXPECT_EQ(calls.log, std::vector<std::string>{"cell 1,1"});
    EXPECT_FALSE(table.grid.cellToggle(1, 1));
    // The flip changes the toggle's value from true to false but leaves it non-null, so the cell
    // is still a toggle.
    EXPECT_FALSE(table.rows[1].cells[1].toggle.value);
    EXPECT_FALSE(table.rows[1].cells[1].toggle.isNull);
    EXPECT_TRUE(table.rows[0].cells[1].toggle.value);
    // A cell shows either a text or a toggle. Writing a text clears the toggle, and setting a
    // toggle, as done next in column 0, clears the text.
    table.setCellText(2, 1, "text");
    EXPECT_EQ(table.grid.cellKind(2, 1), BwGridTextCell);
    EXPECT_TRUE(table.rows[2].cells[1].toggle.isNull);
    table.setCellToggle(2, 0, true);
    EXPECT_TRUE(table.rows[2].cells[0].text.isNull());
    EXPECT_TRUE(table.grid.cellToggle(2, 0));
}

TEST_F(BwTableTest, RowTextsJoinCellsAndRowStringsChangeOnlyTheGrid) {
    BwTable table;
    table.setColumnCount(3);
    create(table);
    // Two texts for three columns are accepted; the last cell stays without one.
    table.addRow(textsOf({"cam1", "left"}), tag(1));
    table.addRow(textsOf({"", "floor"}), tag(2));
    table.setCellToggle(1, 0, true);
    BtDArray<BtStr> texts = table.rowTexts();
    ASSERT_EQ(texts.size, 2);
    // Texts are joined by one blank. The missing third text adds nothing, and in the next row
    // neither does the toggle, so "floor" has no blank before it.
    EXPECT_EQ(texts[0], "cam1 left");
    EXPECT_EQ(texts[1], "floor");
    BtDArray<BtStr> column = table.columnTexts(0);
    EXPECT_EQ(column[1], "");
    BwTable::Row record;
    record.data = tag(1);
    record.cells.emplace_back(BtStr("a"));
    record.cells.emplace_back(BtStr());
    record.cells.emplace_back(BtStr("c"));
    // The record carries no row number, only its data, so tag(1) is what leads to row 0. The new
    // texts reach the grid, while the model keeps "cam1".
    table.showRowStrings(record);
    EXPECT_EQ(gridColumn(table.grid, 0)[0], "a");
    EXPECT_EQ(gridColumn(table.grid, 1)[0], "");
    EXPECT_EQ(gridColumn(table.grid, 2)[0], "c");
    EXPECT_EQ(modelColumn(table, 0)[0], "cam1");
    // Of the three calls only the second returns true, the one that asks for freezing while the
    // layout is already frozen. A single call with false is enough to thaw it after two with true.
    EXPECT_FALSE(table.setLayoutFrozen(true));
    EXPECT_TRUE(table.setLayoutFrozen(true));
    EXPECT_FALSE(table.setLayoutFrozen(false));
    EXPECT_FALSE(table.grid.isFrozen());
}

TEST_F(BwTableTest, ScrollingKeepsRowsInViewAndShowSelectionWithoutOneDoesNothing) {
    BwTable table;
    table.visibleRows = 10;
    show(table, 40);
    const int visible = table.visibleRowCount();
    ASSERT_GE(visible, 5);
    ASSERT_LE(visible, 10);
    table.showSelection();
    EXPECT_EQ(table.scrollRow(), 0);
    // Row 3 is already in view, so the top row stays 0.
    table.scrollToBottomRow(3);
    EXPECT_EQ(table.scrollRow(), 0);
    table.scrollToBottomRow(20);
    // To have row 20 at the bottom, the top row must be 20 - visible + 1; with 10 visible rows
    // that is 11.
    EXPECT_EQ(table.scrollRow(), 21 - visible);
    table.scrollToRow(4);
    // The client for the buttons counts positions from 1, so top row 4 is position 5.
    EXPECT_EQ(table.buttonsClient->topPosition(), 5);
    table.scrollToRow(5);
    EXPECT_EQ(table.buttonsClient->topPosition(), 6);
    // With top row 5 the last visible row is 5 + visible - 1, and counting from 1 adds one again;
    // with 10 visible rows that is position 15.
    EXPECT_EQ(table.buttonsClient->bottomPosition(), 5 + visible);
    table.selectRow(30, false);
    table.showSelection();
    EXPECT_GE(30, table.scrollRow());
    // viewEnd() is the row after the last one in view, hence the strict comparison.
    EXPECT_LT(30, table.viewEnd());
}

TEST_F(BwTableTest, TheTitleBarSelectsByPatternOverTheRowTextsAndAllDoesNothing) {
    BwTable table;
    table.setColumnCount(2);
    table.titleBar.titleText = "Cameras";
    table.titleBar.hasControls = true;
    table.titleBar.hasUnselectButton = true;
    table.titleBar.hasPatternButton = true;
    table.titleBar.hasAllToggle = true;
    table.addRow(textsOf({"cam1", "left"}), tag(1));
    table.addRow(textsOf({"Cam2", "right"}), tag(2));
    table.addRow(textsOf({"floor"}), tag(3));
    table.selectionCallback = onSelection;
    table.selectionData = &calls;
    create(table);
    EXPECT_EQ(XtNameToWidget(table.form, "listTitle"), table.titleBar.form);
    BwPatternDialog& dialog = table.titleBar.patternDialog;
    dialog.show();
    ASSERT_TRUE(PumpUntil([&] { return IsWidgetViewable(dialog.patternText); }));
    // Substring matching is turned off, so that the asterisks in the pattern have to do the
    // matching. "*CAM*" finds "cam1" and "Cam2", which shows that case is ignored.
    BwSetToggleQuietly(dialog.matchSubstringsToggle, 0);
    XmTextFieldSetString(dialog.patternText, const_cast<char*>("*CAM*"));
    // Each call moves on to the next matching row. Rows 0 and 1 match and row 2 does not, so the
    // third call wraps round to 0.
    for (int expected : {0, 1, 0}) {
        table.titleBar.selectByPattern(dialog);
        EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{expected});
    }
    // One report for each of the three steps.
    EXPECT_EQ(calls.log.size(), 3u);
    dialog.hide();
    PumpPending();
    // Clicking this toggle must leave the selection at row 0, where the last pattern step put it.
    Click(table.titleBar.allToggle);
    PumpPending();
    EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{0});
    Click(XtNameToWidget(table.titleBar.controlForm, "uBtn"));
    ASSERT_TRUE(PumpUntil([&] { return !table.hasSelection(); }));
}

TEST_F(BwTableTest, TheButtonColumnFollowsTheSelectionAndMovesRowsThroughTheTable) {
    BwTable table;
    BwListBtns<BwTable>::Button* button =
        table.buttonColumn.addButton("Use", onButton, &calls, BuListButtonNeedsSelection, true);
    table.buttonColumn.setMoveButton("Move", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    show(table, 4);
    // The button was added before the table was created, so its widget is fetched only after
    // show().
    Widget use = button->pushButton;
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(XtNameToWidget(table.form, "btnForm"), table.buttonColumn.form);
    EXPECT_FALSE(XtIsSensitive(use));
    // The button needs a selection, so it stays insensitive until this click has selected a row.
    clickCell(table, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return XtIsSensitive(use); }));
    EXPECT_TRUE(XtIsSensitive(table.buttonColumn.moveButton.form));

    // The move button was given no callbacks, so the table itself moves the row. Row 1 goes to
    // place 2 in grid and model, and its data and the selection go along.
    Click(table.buttonColumn.moveButton.downButton);
    ASSERT_TRUE(PumpUntil([&] { return gridColumn(table.grid, 0)[2] == "name 1"; }));
    EXPECT_EQ(modelColumn(table, 0), gridColumn(table.grid, 0));
    EXPECT_EQ(table.rows[2].data, tag(1));
    EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{2});
    Click(table.buttonColumn.moveButton.upButton);
    ASSERT_TRUE(PumpUntil([&] { return gridColumn(table.grid, 0)[1] == "name 1"; }));
    EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{1});

    // A cell other than the one clicked last, so that only these two clicks make the double click.
    calls.log.clear();
    int x = 0;
    int y = 0;
    cellCentre(table, 3, 0, &x, &y);
    MovePointer(table.grid.pointerWidget(), x, y);
    // Two clicks at the same spot with no waiting between them, so that they count as a double
    // click.
    ClickHere(display());
    ClickHere(display());
    // Counts only the "button" entries, because the clicks may log selections as well.
    ASSERT_TRUE(PumpUntil([&] { return std::count(calls.log.begin(), calls.log.end(), "button") == 1; }))
        << "the double click runs the sensitive default button";
    EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{3});
    // Clearing the selection without a report still has to update the buttons.
    table.deselectAll(false);
    EXPECT_FALSE(XtIsSensitive(use));
}

// Clicks row 1 twice under a policy whose clicks reach only the button column, not the owner.
void BwTableTest::checkButtonsFollowClicks(BwTableSelectionPolicy policy) {
    BwTable table;
    BwListBtns<BwTable>::Button* button =
        table.buttonColumn.addButton("Use", onButton, &calls, BuListButtonNeedsSelection, false);
    show(table, 4, policy);
    Widget use = button->pushButton;
    ASSERT_FALSE(XtIsSensitive(use));
    clickCell(table, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return XtIsSensitive(use); })) << "the row the operator selected";
    EXPECT_EQ(vectorOf(table.selectedRows()), std::vector<int>{1});
    // A cell other than the first, so that the two clicks make no double click.
    clickCell(table, 1, 1);
    // The second click on the selected row takes it out again under both policies tested here, and
    // the button follows.
    ASSERT_TRUE(PumpUntil([&] { return !XtIsSensitive(use); })) << "the row taken out again";
    EXPECT_FALSE(table.hasSelection());
    // Neither click reached the owner's callbacks, although both were set by show().
    EXPECT_TRUE(calls.log.empty());
}

TEST_F(BwTableTest, TheButtonColumnFollowsSingleClicksUnreported) {
    checkButtonsFollowClicks(BwTableSelectionPolicy::kSingleRow);
}

TEST_F(BwTableTest, TheButtonColumnFollowsMultipleClicksUnreported) {
    checkButtonsFollowClicks(BwTableSelectionPolicy::kMultipleRows);
}

TEST_F(BwTableTest, TheToolTipClientNamesContentCellsFromOneAndNothingOverTheHeading) {
    BwTable table;
    table.itemBubbles = true;
    show(table, 4);
    int x = 0;
    int y = 0;
    cellCentre(table, 2, 1, &x, &y);
    int row = -1;
    int column = -1;
    // The client counts rows and columns from 1, so grid cell 2,1 is answered as 3,2.
    ASSERT_TRUE(table.itemHelpClient->itemAt(row, column, x, y));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(table.itemHelpClient->text(3, 2), "value 2");
    EXPECT_EQ(table.itemHelp.cellText(3, 2), "value 2");
    // The table has four rows, so position 5 gives an empty text.
    EXPECT_EQ(table.itemHelp.cellText(5, 1), "");
    Position clipY = 0;
    XtVaGetValues(table.grid.pointerWidget(), XmNy, &clipY, nullptr);
    ASSERT_GT(clipY, 2) << "the heading lies above the cells";
    // A negative y lies above the window with the cells, which is where the heading is. The answer
    // is false, and both numbers are set to 0.
    EXPECT_FALSE(table.itemHelpClient->itemAt(row, column, x, -clipY / 2));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(table.itemHelpClient->columnCount(), 2);
}

}  // namespace

// The table's keyboard focus lies in the grid's hidden text field: Down and Up choose rows as
// clicks do, Tab and Shift+Tab leave the table to the controls beside it, and the table's frame
// shows the focus while it has it.
TEST_F(BwTableTest, UpAndDownChooseRowsTabLeavesAndTheFrameShowsTheFocus) {
    BwTable table;
    show(table, 12);
    // A button below the table gives Tab somewhere to go.
    Widget before = XmCreatePushButton(parent, const_cast<char*>("before"), nullptr, 0);
    XtVaSetValues(before, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, table.form, nullptr);
    XtManageChild(before);
    focus(shell());
    Widget grid = table.grid.widget();
    Widget textField = XtNameToWidget(grid, "textField");
    ASSERT_NE(textField, nullptr);
    // The frame's colour without the focus is kept, to recognise both the change and the return to
    // it. It must differ from the highlight colour, or the check would pass without any change.
    Pixel top = 0;
    XtVaGetValues(grid, XmNtopShadowColor, &top, nullptr);
    Pixel highlight = 0;
    XtVaGetValues(textField, XmNhighlightColor, &highlight, nullptr);
    ASSERT_NE(top, highlight);
    auto shadow = [&] {
        Pixel now = 0;
        XtVaGetValues(grid, XmNtopShadowColor, &now, nullptr);
        return now;
    };
    // The keyboard focus goes to the grid's text field, not to the grid, and the frame then takes
    // that field's highlight colour.
    XmProcessTraversal(textField, XmTRAVERSE_CURRENT);
    ASSERT_TRUE(PumpUntil([&] { return XmGetFocusWidget(shell()) == textField; }));
    EXPECT_TRUE(PumpUntil([&] { return shadow() == highlight; }));

    const struct {
        const char* label;
        KeySym key;
        std::vector<int> selected;
        // The number of new log entries the key should bring: one when the selection moves, none
        // when Up is pressed in the first row.
        size_t reports;
    } steps[] = {
        {"Down from no row", XK_Down, {0}, 1}, {"Down", XK_Down, {1}, 1},   {"Down again", XK_Down, {2}, 1},
        {"Up", XK_Up, {1}, 1},                  {"Up again", XK_Up, {0}, 1}, {"Up at the top", XK_Up, {0}, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.label);
        const size_t reports = calls.log.size();
        TapKey(s.key);
        EXPECT_TRUE(PumpUntil([&] { return IntValues(table.selectedRows()) == s.selected; }))
            << ::testing::PrintToString(IntValues(table.selectedRows()));
        // For Up at the top the selection is right from the start, so the wait above ends at once.
        // Pumping on lets a surplus report arrive before the count.
        PumpPending();
        EXPECT_EQ(reports + s.reports, calls.log.size());
    }
    // The steps ended on row 0, so eleven times Down reaches row 11, the last of the twelve.
    for (int i = 0; i < 11; ++i)
        TapKey(XK_Down);
    EXPECT_TRUE(PumpUntil([&] { return IntValues(table.selectedRows()) == std::vector<int>{11}; }));
    // About ten rows are in view, so the grid must have scrolled to keep the chosen row visible.
    EXPECT_GE(table.grid.topRow() + table.grid.visibleRowCount() - 1, 11);

    TapKey(XK_Tab);
    EXPECT_TRUE(PumpUntil([&] { return XmGetFocusWidget(shell()) == before; }));
    // With the focus gone, the frame is back to its first colour.
    EXPECT_TRUE(PumpUntil([&] { return shadow() == top; }));
    TapKey(XK_Tab, ShiftMask);
    EXPECT_TRUE(PumpUntil([&] { return XmGetFocusWidget(shell()) == textField; }));
}
