// TableBench: filling a three-column table with rows, sorting it by a column and selecting
// every row, through the table and with the same steps on a bare Xbae matrix.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "widgets/BwTable.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXbae.h"

namespace {

constexpr int kColumns = 3;

// Both stay null until main opens the display, so the helpers below run only from benchmarks
// started after that.
XtAppContext gApp = nullptr;
Display* gDisplay = nullptr;

// The text of a cell: the middle column is what the rows are sorted by.
std::string cellText(int row, int column) {
    // Scatters the middle column so that the sort has work to do: row 1 gets 7919, row 2 gets
    // 15838 and row 13 gets 102947 % 100003 = 2944. 100003 is prime, so no key repeats below that
    // many rows. The order is that of the text, not of the number: "cell 15838" comes before "cell
    // 7919".
    const int key = column == 1 ? (row * 7919) % 100003 : row;
    return "cell " + std::to_string(key);
}

Widget newShell() {
    return XtVaAppCreateShell("bench", "Rigvista", applicationShellWidgetClass, gDisplay, XmNwidth, 400, XmNheight,
                              300, nullptr);
}

// Both sides run on a window that is on screen, so that what they redraw is paid for.
void showAndSettle(Widget shell) {
    XtRealizeWidget(shell);
    // The sync waits until the server has handled the requests so far, so the events they cause
    // are queued before the loop drains them. Left undrained, they would be handled later, amid
    // the steps being timed.
    XSync(gDisplay, False);
    while (XtAppPending(gApp) != 0)
        XtAppProcessEvent(gApp, XtIMAll);
}

void destroyAndSettle(Widget shell) {
    XtDestroyWidget(shell);
    XSync(gDisplay, False);
    while (XtAppPending(gApp) != 0)
        XtAppProcessEvent(gApp, XtIMAll);
}

// Whether the grid shows n rows with the middle column in ascending order, all of them selected.
bool sortedAndSelected(Widget matrix, int n) {
    // A null matrix is what a failed look-up by name hands in; it counts as a failed check.
    if (matrix == nullptr || XbaeMatrixNumRows(matrix) != n)
        return false;
    for (int row = 0; row < n; ++row) {
        // Comparing neighbours is enough to prove the whole order, and equal texts pass.
        if (row > 0 && std::strcmp(XbaeMatrixGetCell(matrix, row - 1, 1), XbaeMatrixGetCell(matrix, row, 1)) > 0)
            return false;
        if (XbaeMatrixIsRowSelected(matrix, row) == False)
            return false;
    }
    return true;
}

void throughTheTable(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<BwTable::Row> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < kColumns; ++j)
            rows[static_cast<size_t>(i)].cells.emplace_back(BtStr(cellText(i, j).c_str()));
    }
    // Stays false once a single iteration fails its check.
    bool held = true;
    for (auto _ : state) {
        // Each iteration gets a new shell and an empty table, built off the clock, so a fill never
        // meets rows left by the one before.
        state.PauseTiming();
        Widget shell = newShell();
        auto table = std::make_unique<BwTable>();
        table->selectionPolicy = BwTableSelectionPolicy::kMultipleRows;
        table->setColumnCount(kColumns);
        table->create(shell, "table", BwArgList());
        table->manage();
        showAndSettle(shell);
        state.ResumeTiming();

        table->setRows(rows);
        // Sorts row numbers rather than rows: order[k] is the present row that belongs at place k.
        // Middle texts c, a, b give 1, 2, 0. The table's own rows are read for this, before
        // reorderRows is called.
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        const std::vector<BwTable::Row>& shown = table->rows;
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return shown[static_cast<size_t>(a)].cells[1].text < shown[static_cast<size_t>(b)].cells[1].text;
        });
        BtArray<int> permutation;
        permutation.setSize(n);
        std::copy(order.begin(), order.end(), permutation.items);
        table->reorderRows(permutation);
        BtArray<int> all;
        all.setSize(n);
        std::iota(all.items, all.items + n, 0);
        table->selectRows(all, false);
        benchmark::DoNotOptimize(table->selectedRowCount());
        // Requests to the server are buffered, so without this wait the clock would stop before
        // the drawing they ask for was done.
        XSync(gDisplay, False);

        state.PauseTiming();
        // The leading * finds the grid at any depth below the shell. The check reads every row, so
        // it stays outside the timing.
        held = held && table->selectedRowCount() == n && sortedAndSelected(XtNameToWidget(shell, "*gridWidget"), n);
        // The table goes first, while the shell it was created under still exists.
        table.reset();
        destroyAndSettle(shell);
        state.ResumeTiming();
    }
    BenchCheck::expect(state, held, "the table is not sorted by its middle column with every row selected");
    state.SetComplexityN(n);
}

// Compares bytes as sortedAndSelected does, so both agree on what ascending means.
int compareMiddle(Widget w, int a, int b, void*) {
    return std::strcmp(XbaeMatrixGetCell(w, a, 1), XbaeMatrixGetCell(w, b, 1));
}

void bareMatrix(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> texts;
    // The cell of row i and column j lands at i * kColumns + j: row 2, column 1 is element 7.
    texts.reserve(static_cast<size_t>(n * kColumns));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < kColumns; ++j)
            texts.push_back(cellText(i, j));
    }
    // These pointers reach into texts, which must neither grow nor change from here on: a short
    // string keeps its characters inside the string object, and these would move with it.
    std::vector<String> cells;
    for (std::string& text : texts)
        cells.push_back(const_cast<char*>(text.c_str()));
    bool held = true;
    for (auto _ : state) {
        state.PauseTiming();
        Widget shell = newShell();
        Widget matrix = XtVaCreateManagedWidget("matrix", xbaeMatrixWidgetClass, shell, XmNrows, 1, XmNcolumns,
                                                kColumns, nullptr);
        // The matrix is created with one row, which has to go: left in, it would make n + 1 rows
        // after the fill and fail the check.
        XbaeMatrixDeleteRows(matrix, 0, 1);
        showAndSettle(shell);
        state.ResumeTiming();

        // Holds back drawing while the rows go in; enabling it again with True draws them once.
        XbaeMatrixDisableRedisplay(matrix);
        XbaeMatrixAddRows(matrix, 0, cells.data(), nullptr, nullptr, n);
        XbaeMatrixEnableRedisplay(matrix, True);
        XbaeMatrixSortRows(matrix, compareMiddle, nullptr);
        XbaeMatrixSelectAll(matrix);
        benchmark::DoNotOptimize(XbaeMatrixGetNumSelected(matrix));
        XSync(gDisplay, False);

        state.PauseTiming();
        held = held && sortedAndSelected(matrix, n);
        destroyAndSettle(shell);
        state.ResumeTiming();
    }
    BenchCheck::expect(state, held, "the matrix is not sorted by its middle column with every row selected");
    state.SetComplexityN(n);
}

}  // namespace

int main(int argc, char** argv) {
    XtToolkitInitialize();
    gApp = XtCreateApplicationContext();
    // Xt is given no arguments, so the command line is left whole for the benchmark library to
    // parse below.
    int xtArgc = 0;
    gDisplay = XtOpenDisplay(gApp, nullptr, "bench", "Rigvista", nullptr, 0, &xtArgc, nullptr);
    if (gDisplay == nullptr) {
        std::fprintf(stderr, "TableBench: no display\n");
        return 1;
    }
    benchmark::RegisterBenchmark("table fill+sort+select", throughTheTable)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oNLogN);
    // Same sizes and unit as the table's run, so the two results can be set side by side.
    benchmark::RegisterBenchmark("bare Xbae fill+sort+select", bareMatrix)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oNLogN);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return BenchCheck::exitStatus();
}
