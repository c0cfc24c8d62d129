// BuTable: the toolkit-neutral half of the table control: its columns, the rows of cells it
// shows, the sort state of its heading, and the operations through which it drives its widgets.
#pragma once

#include <vector>

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtNullable.h"
#include "toolkit/BtStr.h"
#include "widgets/BuListBtns.h"

/// The column model, the sort state and the table's operations. Rows and columns count from 0
/// and must name existing ones. Tables are destroyed through their own class.
class BuTableBase {
public:
    using SortCallback = void (*)(void* data, int column, int descending);

    BuTableBase(const BuTableBase&) = delete;
    BuTableBase& operator=(const BuTableBase&) = delete;

    /// Rows in the grid.
    virtual int rowCount() = 0;
    /// The widgets do not exist yet.
    virtual bool notCreated() = 0;
    /// Makes the cell a text cell, in the model and the grid.
    virtual void setCellText(int row, int column, const BtStr& text) = 0;
    /// Makes the cell a set or cleared toggle, in the model and the grid.
    virtual void setCellToggle(int row, int column, bool state) = 0;
    virtual void deleteAllRows() = 0;
    virtual void deleteRows(const BtArray<int>& rows) = 0;
    /// The selected rows in ascending order.
    virtual BtDArray<int> selectedRows() = 0;
    /// Exchanges two rows in grid and model.
    virtual void swapRows(int a, int b) = 0;
    virtual bool hasSelection() = 0;
    /// Makes the row the selection.
    virtual void selectRow(int row, bool notify) = 0;
    virtual void deselectAll(bool notify) = 0;
    /// Scrolls the selected rows into view.
    virtual void showSelection() = 0;
    /// Stops the grid's relayout until thaw.
    virtual void freeze() = 0;
    virtual void thaw() = 0;
    /// Appends one empty row to the grid only.
    virtual void addGridRow() = 0;
    /// Adds columnCount columns to the grid.
    virtual void addGridColumns() = 0;
    /// The button column of the table.
    virtual BuListBtnsBase& buttons() = 0;
    /// Sets a toggle in the model only.
    virtual void setCellToggleValue(int row, int column, bool value) = 0;
    /// A toggle's state as the grid shows it.
    virtual bool gridCellToggle(int row, int column) = 0;
    /// Tells the owner that the operator changed a cell.
    virtual void cellChanged(int row, int column) = 0;
    /// Removes every row from the grid only.
    virtual void deleteAllGridRows() = 0;
    /// Writes the heading row.
    virtual void setGridColumnTitles(const BtDArray<BtStr>& titles) = 0;
    /// Shows the sort state in the heading; column -1 shows none.
    virtual void setSortIndicator(int column, int descending) = 0;

    /// Keeps n columns (toggle bits cut or grown clear); adds them to the grid once it exists.
    void setColumnCount(int n);
    /// Makes the column a toggle column (the grid is not touched).
    void setToggleColumn(int column);
    bool isToggleColumn(int column) const {
        return column >= 0 && column < static_cast<int>(toggleColumns.size()) && toggleColumns[static_cast<size_t>(column)];
    }
    /// Keeps the titles; writes them into an existing grid unless there are none.
    void setColumnTitles(const BtDArray<BtStr>& titles);
    /// Writes the kept titles into the grid unless there are none.
    void applyColumnTitles();
    void applySortIndicator();
    /// Sets the sort state and shows it once the widgets exist; no callback.
    void setSort(int column, int descending);
    /// Sets the sort state and tells the sort callback; the indicator is not updated.
    void setSortAndNotify(int column, int descending);
    /// Tells the sort callback without changing the state.
    void notifySort(int column, int descending);
    void setSortCallback(SortCallback callback, void* data);
    /// With sorting enabled: a click on the sort column while ascending sorts descending, any
    /// other click sorts ascending by the clicked column; the callback is told.
    void headingClicked(int column);
    /// The operator changed the cell: a toggle column's state is copied from the grid into the
    /// model, then the owner is told.
    void cellValueChanged(int row, int column);
    /// Row k then holds the row that was at order[k]; done with at most n - 1 swapRows calls,
    /// each with the smaller index first. order is a permutation of 0 to n - 1.
    void reorderRows(const BtArray<int>& order);

    int columnCount = 1;
    std::vector<bool> toggleColumns = std::vector<bool>(1, false);
    /// The heading row's texts; no heading while empty.
    BtDArray<BtStr> columnTitles;
    /// Heading clicks change the sort state.
    bool sortEnabled = false;
    /// -1 when the rows are sorted by no column.
    int sortColumn = -1;
    /// 1 descending, 0 ascending.
    int sortDescending = 0;
    SortCallback sortCallback = nullptr;
    void* sortData = nullptr;

protected:
    BuTableBase() = default;
    ~BuTableBase() = default;
};

/// One cell position of the grid.
struct BuTableCellPosition {
    int row;
    int column;
};

/// The rows of cells over the base; Policy gives the toolkit's Pixmap and Widget types. Row i
/// of the model is row i of the grid.
template <class Policy>
class BuTable : public BuTableBase {
public:
    using Pixmap = typename Policy::Pixmap;
    using Handle = typename Policy::Widget;

    /// A text, toggle or pixmap cell: a toggle cell has a non-null toggle, a pixmap cell a
    /// non-null pixmap and a null text.
    struct Cell {
        Cell() = default;
        /// A text cell.
        explicit Cell(const BtStr& text) : text(text) {}
        BtStr text;
        BtNullable<bool> toggle;
        BtNullable<Pixmap> pixmap;
    };
    struct Row {
        std::vector<Cell> cells;
        /// The owner's pointer that the row is found by.
        void* data = nullptr;
    };

    /// Shows a toggle cell in the grid.
    virtual void setGridCellToggle(BuTableCellPosition position, bool state) = 0;
    /// Shows a pixmap cell in the grid.
    virtual void setGridCellPixmap(BuTableCellPosition position, const Cell& cell) = 0;
    /// Shows a text cell in the grid.
    virtual void setGridCellString(BuTableCellPosition position, const Cell& cell) = 0;

    /// The grid's rows go, then the model's; the button column is brought up to date once it
    /// exists.
    void deleteAllRows() override {
        deleteAllGridRows();
        rows.clear();
        if (!buttons().notCreated())
            buttons().updateSensitivity();
    }
    void setCellToggleValue(int row, int column, bool value) override {
        rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)].toggle = value;
    }

    /// Appends a grid row showing the cells: toggles in toggle columns, otherwise pixmaps where
    /// the cell has one and texts elsewhere. The model is not touched.
    void writeModelRow(const std::vector<Cell>& cells) {
        const int row = rowCount();
        addGridRow();
        for (size_t i = 0; i < cells.size(); ++i) {
            const BuTableCellPosition position{row, static_cast<int>(i)};
            const Cell& cell = cells[i];
            if (isToggleColumn(position.column))
                setGridCellToggle(position, !cell.toggle.isNull && cell.toggle.value);
            else if (cell.pixmap.isNull)
                setGridCellString(position, cell);
            else
                setGridCellPixmap(position, cell);
        }
    }

    /// The rows in display order.
    std::vector<Row> rows;
    /// The table's outer widget; null until the toolkit half creates it.
    Handle form = nullptr;

protected:
    BuTable() = default;
    ~BuTable() = default;
};
