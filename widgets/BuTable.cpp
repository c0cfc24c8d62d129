// BuTable: the column model and sort state of the table control.
#include "widgets/BuTable.h"

#include <utility>

// Keeps the column and sort settings so that they can be given before the widgets exist: the
// setters store first and touch the grid only once notCreated() is false, and applyColumnTitles
// and applySortIndicator write the kept state later. A heading click changes the sort state and
// reports it through the sort callback; no rows are moved here in response. An order of rows is
// carried out by reorderRows, which works purely through swapRows.
void BuTableBase::setColumnCount(int n) {
    columnCount = n;
    toggleColumns.resize(static_cast<size_t>(n > 0 ? n : 0), false);
    if (!notCreated())
        addGridColumns();
}

void BuTableBase::setToggleColumn(int column) {
    if (column >= 0 && column < static_cast<int>(toggleColumns.size()))
        toggleColumns[static_cast<size_t>(column)] = true;
}

void BuTableBase::setColumnTitles(const BtDArray<BtStr>& titles) {
    columnTitles = titles;
    if (!notCreated() && titles.size > 0)
        setGridColumnTitles(titles);
}

void BuTableBase::applyColumnTitles() {
    if (columnTitles.size > 0)
        setGridColumnTitles(columnTitles);
}

void BuTableBase::applySortIndicator() { setSortIndicator(sortColumn, sortDescending); }

void BuTableBase::setSort(int column, int descending) {
    sortColumn = column;
    sortDescending = descending;
    if (!notCreated())
        setSortIndicator(column, descending);
}

void BuTableBase::setSortAndNotify(int column, int descending) {
    sortColumn = column;
    sortDescending = descending;
    notifySort(column, descending);
}

void BuTableBase::notifySort(int column, int descending) {
    if (sortCallback != nullptr)
        sortCallback(sortData, column, descending);
}

void BuTableBase::setSortCallback(SortCallback callback, void* data) {
    sortCallback = callback;
    sortData = data;
}

void BuTableBase::headingClicked(int column) {
    if (!sortEnabled)
        return;
    const int descending = sortColumn >= 0 && sortColumn == column && sortDescending == 0 ? 1 : 0;
    setSortAndNotify(column, descending);
}

void BuTableBase::cellValueChanged(int row, int column) {
    if (isToggleColumn(column))
        setCellToggleValue(row, column, gridCellToggle(row, column));
    cellChanged(row, column);
}

// Before step k the rows above k are final. Swapping brings the right row to k and sends the
// displaced one to target, so d and p are updated to match. For order {2, 0, 1}, rows A B C become
// C B A after swapRows(0, 2), then C A B after swapRows(1, 2).
void BuTableBase::reorderRows(const BtArray<int>& order) {
    const int n = order.size;
    // d is what still has to move where, p its inverse: p[d[j]] == j.
    std::vector<int> d(order.items, order.items + n);
    std::vector<int> p(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j)
        p[static_cast<size_t>(d[static_cast<size_t>(j)])] = j;
    for (int k = 0; k < n; ++k) {
        const size_t uk = static_cast<size_t>(k);
        const int target = d[uk];
        if (target == k)
            continue;
        swapRows(k, target);
        const size_t from = static_cast<size_t>(p[uk]);
        std::swap(d[uk], d[from]);
        std::swap(p[uk], p[static_cast<size_t>(target)]);
    }
}
