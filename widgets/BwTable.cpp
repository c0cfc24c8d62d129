// BwTable: the Motif table control.
#include "widgets/BwTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "widgets/BwCreateWidget.h"
#include "widgets/BwIntRanges.h"
#include "widgets/BwListFrame.h"
#include "widgets/BwResources.h"
#include "widgets/BwStyle.h"
#include "widgets/BwToggles.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Keeps a model of the table in rows, each with its cells and a data pointer, beside the grid that
// draws it. Before create, added rows go into the model alone; create then builds the grid and
// fills it from there. Afterwards the editing methods change both sides, because a row index must
// mean the same row in the grid and in the model. Grid events come in through static callbacks
// that get the table as their data. The title bar, the button column and the item help reach the
// table through client objects, which translate its rows, counted from 0, into positions counted
// from 1.
constexpr short kGap = 10;
constexpr short kCompactGap = 5;
constexpr int kMinColumnWidth = 1;

BtArray<int> oneRow(int row) {
    BtArray<int> array;
    array.setSize(1);
    array[0] = row;
    return array;
}

// Adds the argument only when the database has the resource; otherwise the grid keeps the colour
// it would have had anyway.
void setIfInDatabase(BwArgList& args, Widget widget, const char* resource, const char* name) {
    if (BwHasResource(widget, name))
        args.add(resource, static_cast<XtArgVal>(BwGetPixelResource(widget, name)));
}

}  // namespace

int BwTableGridPolicy(BwTableSelectionPolicy policy) {
    switch (policy) {
    case BwTableSelectionPolicy::kNone:
        return BwGridSelectNone;
    case BwTableSelectionPolicy::kSingleRow:
        return BwGridSelectSingleRow;
    case BwTableSelectionPolicy::kBrowseRow:
        return BwGridSelectBrowseRow;
    case BwTableSelectionPolicy::kMultipleRows:
        return BwGridSelectMultipleRow;
    case BwTableSelectionPolicy::kCells:
        return BwGridSelectCell;
    }
    // Reached only by a value outside the enumeration, which is treated as the browse policy.
    return BwGridSelectBrowseRow;
}

// Members are initialised in the order of their declaration, so the three clients must be declared
// before the members that take them. The gaps are fixed here: a later change of the compact
// spacing does not reach this table.
BwTable::BwTable()
    : titleClient(new TitleClient(this)),
      buttonsClient(new BtnsClient(this)),
      itemHelpClient(new ItemBubbleClient(this)),
      titleBar(titleClient),
      buttonColumn(buttonsClient),
      itemHelp(itemHelpClient),
      buttonGap(BwGetCompactSpacing() ? kCompactGap : kGap),
      childAreaGap(BwGetCompactSpacing() ? kCompactGap : kGap) {}

// This body runs before the members are destroyed, so the destructors of titleBar, buttonColumn
// and itemHelp must not use the clients any more.
BwTable::~BwTable() {
    delete titleClient;
    delete buttonsClient;
    delete itemHelpClient;
    titleClient = nullptr;
    buttonsClient = nullptr;
    itemHelpClient = nullptr;
}

// Ends the process instead of returning null. Several methods call it just for this check and
// ignore the result.
Widget BwTable::requireGrid() const {
    Widget widget = grid.widget();
    if (widget == nullptr) {
        std::fputs("BwTable: the table has not been created.\n", stderr);
        std::abort();
    }
    return widget;
}

// Does nothing until the button column exists, which lets the model be filled before create.
void BwTable::refreshButtons() {
    if (!buttonColumn.notCreated())
        buttonColumn.updateSensitivity();
}

// The order matters: the frame comes first because the grid is attached to the title bar, the
// button column and the child area, and the grid's settings are made before grid.create.
void BwTable::create(Widget parent, const char* name, const BwArgList& formArgs) {
    form = BwCreateWidget(XmCreateForm, parent, name, formArgs);
    childArea = BwCreateListFrame(form, titleBar, buttonColumn, hasChildArea, buttonGap);

    BwArgList gridArgs;
    BwAttachListContent(gridArgs, titleBar.form, nullptr, childArea, childAreaGap, buttonColumn.form, buttonGap);
    setIfInDatabase(gridArgs, parent, XmNbackground, "XmList.background");
    setIfInDatabase(gridArgs, parent, XmNforeground, "XmList.foreground");
    gridArgs.add(XmNshadowThickness, BwGetShadowThickness());
    gridArgs.add(XmNhighlightThickness, BwGetHighlightThickness());
    grid.setVisibleRows(visibleRows);
    grid.setCellMarginHeight(0);
    grid.setAllowColumnResize(true);
    grid.setMinColumnWidth(kMinColumnWidth);
    grid.setSelectionPolicy(BwTableGridPolicy(selectionPolicy));
    grid.create(form, "gridWidget", gridArgs);

    Pixel parentBackground = 0;
    XtVaGetValues(parent, XmNbackground, &parentBackground, nullptr);
    for (Widget bar : {grid.verticalScrollBar(), grid.horizontalScrollBar()}) {
        if (bar == nullptr)
            continue;
        // The grid's own background is the background of its cells: only the bars take the
        // parent's.
        XtVaSetValues(bar, XmNbackground, parentBackground, XmNshadowThickness, BwGetShadowThickness(),
                      XmNhighlightThickness, BwGetHighlightThickness(), nullptr);
    }
    grid.headingCallback = onHeading;
    grid.headingData = this;
    grid.selectionCallback = onGridSelection;
    grid.selectionData = this;
    grid.activateCallback = onActivate;
    grid.activateData = this;
    grid.toggleCallback = onToggle;
    grid.toggleData = this;
    if (itemBubbles)
        itemHelp.create();

    // Columns come before the rest, since titles, widths and cells beyond grid.columnCount() are
    // skipped. The widths can be set before the rows are written because layoutColumns measures
    // the model and not the grid.
    addGridColumns();
    applyColumnTitles();
    layoutColumns();
    fillGrid();
    applySortIndicator();
}

// Writes the whole model into the grid. Its callers provide a grid without rows: create has just
// made it, and setRows has just emptied it.
void BwTable::fillGrid() {
    grid.setCellMarginHeight(0);
    const bool wasFrozen = setLayoutFrozen(true);
    for (const Row& row : rows)
        writeModelRow(row.cells);
    // A grid that was frozen on entry stays frozen, so a caller can put this into a larger frozen
    // section.
    if (!wasFrozen)
        setLayoutFrozen(false);
}

// A positive entry in columnWidths decides the width; otherwise the longest title or cell text
// does. With an average character width of 6, a title of 4 characters over a text of 7 gives 42
// pixels, and a wished width of 12 gives 72.
void BwTable::layoutColumns() {
    if (rows.empty() && columnTitles.size == 0 && columnWidths.size == 0)
        return;
    const int n = grid.columnCount();
    std::vector<int> longest(static_cast<size_t>(n), 0);
    // Rows may have more cells than the grid has columns; the surplus is ignored. Toggle and
    // pixmap cells have a null text and do not count.
    auto measure = [&](int column, const BtStr& text) {
        if (column < n && !text.isNull())
            longest[static_cast<size_t>(column)] = std::max(longest[static_cast<size_t>(column)], text.length());
    };
    for (int j = 0; j < columnTitles.size; ++j)
        measure(j, columnTitles[j]);
    for (const Row& row : rows) {
        for (size_t j = 0; j < row.cells.size(); ++j)
            measure(static_cast<int>(j), row.cells[j].text);
    }
    const int charWidth = BwFontAverageCharWidth(grid.widget());
    for (int j = 0; j < n; ++j) {
        const int wished = j < columnWidths.size ? columnWidths[j] : 0;
        const int chars = wished > 0 ? wished : longest[static_cast<size_t>(j)];
        // A column with neither a wished width nor any text keeps the width it has.
        if (chars <= 0)
            continue;
        grid.setColumnWidth(j, charWidth * chars, wished == 0);
    }
}

void BwTable::manage() {
    refreshButtons();
    XtManageChild(form);
}

void BwTable::unmanage() { XtUnmanageChild(form); }

// Counts the grid's rows, so the result is 0 before create even when the model has some.
int BwTable::rowCount() { return grid.widget() != nullptr ? grid.rowCount() : 0; }

// A cell shows one kind of content, so setting the text clears the toggle and the pixmap. Row and
// column must exist in the model: they are not checked here.
void BwTable::setCellText(int row, int column, const BtStr& text) {
    Cell& cell = rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    cell.text = text;
    cell.toggle = BtNullable<bool>();
    cell.pixmap = BtNullable<Pixmap>();
    if (grid.widget() != nullptr)
        grid.setCellText(row, column, text);
}

void BwTable::setCellToggle(int row, int column, bool state) {
    Cell& cell = rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    cell.toggle = state;
    // The null text marks the cell as one without text for layoutColumns, rowTexts and
    // columnTexts.
    cell.text.makeNull();
    cell.pixmap = BtNullable<Pixmap>();
    if (grid.widget() != nullptr)
        grid.setCellToggle(row, column, state);
}

void BwTable::setCellPixmap(int row, int column, Pixmap pixmap) {
    Cell& cell = rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    cell.pixmap = pixmap;
    cell.text.makeNull();
    cell.toggle = BtNullable<bool>();
    if (grid.widget() != nullptr)
        grid.setCellPixmap(row, column, pixmap);
}

// Some row must carry data, since the index from findRow is passed on as it is.
void BwTable::setCellTextByData(void* data, int column, const BtStr& text) { setCellText(findRow(data), column, text); }

void BwTable::setCellPixmapByData(void* data, int column, Pixmap pixmap) {
    setCellPixmap(findRow(data), column, pixmap);
}

// The indices may come in any order and with duplicates. They are sorted, made unique and joined
// into runs, so that neighbouring rows go in one call: 5, 2, 3, 3 becomes the runs 2 to 3 and 5 to
// 5.
void BwTable::deleteRows(const BtArray<int>& rowsToDelete) {
    requireGrid();
    std::vector<int> sorted(rowsToDelete.items, rowsToDelete.items + rowsToDelete.size);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    BtDArray<int> indices;
    indices.setSize(static_cast<int>(sorted.size()));
    std::copy(sorted.begin(), sorted.end(), indices.items);
    const BtDArray<BwIntRange> runs = BwIntRanges(indices);
    const bool wasFrozen = grid.isFrozen();
    grid.setFrozen(true);
    // From the last run to the first, because deleting rows moves the ones below: with 5 gone, 2
    // and 3 still have their old indices.
    for (int i = runs.size - 1; i >= 0; --i) {
        const int first = runs[i].first;
        const int count = runs[i].last - first + 1;
        grid.deleteRows(first, count);
        rows.erase(rows.begin() + first, rows.begin() + first + count);
    }
    grid.setFrozen(wasFrozen);
    refreshButtons();
}

void BwTable::deleteRow(int row) {
    grid.deleteRows(row, 1);
    rows.erase(rows.begin() + row);
}

// Pointers that no row carries are left out, so the result can be shorter than data. It follows
// the order of data and not that of the table.
BtArray<int> BwTable::rowsOfData(const BtArray<void*>& data) const {
    std::vector<int> found;
    for (int i = 0; i < data.size; ++i) {
        const int row = findRow(data[i]);
        if (row >= 0)
            found.push_back(row);
    }
    BtArray<int> indices;
    indices.setSize(static_cast<int>(found.size()));
    std::copy(found.begin(), found.end(), indices.items);
    return indices;
}

void BwTable::deleteRowsByData(const BtArray<void*>& data) { deleteRows(rowsOfData(data)); }

BtDArray<int> BwTable::selectedRows() { return grid.widget() != nullptr ? grid.selectedRows() : BtDArray<int>(); }

// The whole model row moves, including its data pointer, so findRow still leads to the right grid
// row.
void BwTable::swapRows(int a, int b) {
    if (a == b)
        return;
    grid.swapRows(a, b);
    std::swap(rows[static_cast<size_t>(a)], rows[static_cast<size_t>(b)]);
}

bool BwTable::hasSelection() { return grid.widget() != nullptr && grid.selectedRowCount() > 0; }

void BwTable::selectRow(int row, bool notify) {
    // Read before the selection changes, so that the focus moves to the new row but stays in its
    // column. A negative column becomes 0.
    const int column = std::max(0, grid.focusColumn());
    selectRows(oneRow(row), notify);
    grid.setFocusCell(row, column);
}

void BwTable::deselectAll(bool notify) {
    requireGrid();
    grid.deselectAll();
    refreshButtons();
    if (notify)
        notifySelection();
}

void BwTable::showSelection() {
    const BtDArray<int> selected = selectedRows();
    if (selected.size == 0)
        return;
    // The last row first and the first row second: when both do not fit into the view, the first
    // one wins.
    grid.makeRowVisible(selected[selected.size - 1]);
    grid.makeRowVisible(selected[0]);
}

// freeze and thaw do not nest: thaw unfreezes the grid even if it was frozen before freeze. Use
// setLayoutFrozen where the earlier state must survive.
void BwTable::freeze() { grid.setFrozen(true); }

void BwTable::thaw() { grid.setFrozen(false); }

void BwTable::addGridRow() { grid.appendRow(); }

void BwTable::addGridColumns() { grid.addColumns(columnCount); }

bool BwTable::gridCellToggle(int row, int column) { return grid.cellToggle(row, column); }

void BwTable::cellChanged(int row, int column) {
    if (cellCallback != nullptr)
        cellCallback(this, row, column, cellData);
}

void BwTable::deleteAllGridRows() {
    if (grid.widget() != nullptr)
        grid.deleteAllRows();
}

// The headings take the colours of the form's parent. Titles beyond the last grid column are
// ignored.
void BwTable::setGridColumnTitles(const BtDArray<BtStr>& titles) {
    Widget parent = XtParent(form);
    Pixel background = 0;
    Pixel foreground = 0;
    XtVaGetValues(parent, XmNbackground, &background, XmNforeground, &foreground, nullptr);
    for (int i = 0; i < titles.size && i < grid.columnCount(); ++i)
        grid.setHeading(i, titles[i], background, foreground);
}

void BwTable::setSortIndicator(int column, int descending) { grid.setSortIndicator(column, descending); }

// Like the two methods below, it writes to the grid alone and skips a column the grid does not
// have.
void BwTable::setGridCellToggle(BuTableCellPosition position, bool state) {
    if (position.column < grid.columnCount())
        grid.setCellToggle(position.row, position.column, state);
}

void BwTable::setGridCellPixmap(BuTableCellPosition position, const Cell& cell) {
    if (position.column < grid.columnCount())
        grid.setCellPixmap(position.row, position.column, cell.pixmap.value);
}

void BwTable::setGridCellString(BuTableCellPosition position, const Cell& cell) {
    if (position.column < grid.columnCount())
        grid.setCellText(position.row, position.column, cell.text);
}

// The model gets the row first and the grid is then written from it. Without a grid the row waits
// in the model until create calls fillGrid.
void BwTable::addRow(const BtDArray<BtStr>& texts, void* data) {
    Row row;
    row.data = data;
    for (int i = 0; i < texts.size; ++i)
        row.cells.emplace_back(texts[i]);
    rows.push_back(std::move(row));
    if (grid.widget() != nullptr) {
        freeze();
        writeModelRow(rows.back().cells);
        thaw();
    }
    refreshButtons();
}

void BwTable::addRow(const BtStr& text, void* data) {
    BtDArray<BtStr> texts;
    texts.append(text);
    addRow(texts, data);
}

// newRows must not be the table's own rows, because a vector cannot insert a range of itself.
void BwTable::appendRows(const std::vector<Row>& newRows) {
    rows.insert(rows.end(), newRows.begin(), newRows.end());
    if (grid.widget() != nullptr) {
        grid.setFrozen(true);
        for (const Row& row : newRows)
            writeModelRow(row.cells);
        grid.setFrozen(false);
    }
    refreshButtons();
}

void BwTable::setRows(const std::vector<Row>& newRows) {
    // Replaced before fillGrid, which reads the rows from the model.
    rows = newRows;
    if (grid.widget() != nullptr) {
        grid.deleteAllRows();
        fillGrid();
    }
    refreshButtons();
}

// Searches from the top and returns the first match, so a pointer shared by several rows finds
// only the uppermost of them. -1 means that no row has it.
int BwTable::findRow(void* data) const {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].data == data)
            return static_cast<int>(i);
    }
    return -1;
}

BtArray<void*> BwTable::allRowData() const {
    BtArray<void*> data;
    data.setSize(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
        data[static_cast<int>(i)] = rows[i].data;
    return data;
}

// Uses the grid's indices directly on the model, which works only while both have the same rows in
// the same order.
BtArray<void*> BwTable::selectedRowData() {
    const BtDArray<int> selected = selectedRows();
    BtArray<void*> data;
    data.setSize(selected.size);
    for (int i = 0; i < selected.size; ++i)
        data[i] = rows[static_cast<size_t>(selected[i])].data;
    return data;
}

// Joins the texts of a row with single spaces and passes over cells without text: "a", a toggle
// and "b" give "a b". A row without any text gives an empty string and not a null one.
BtDArray<BtStr> BwTable::rowTexts() const {
    BtDArray<BtStr> texts;
    texts.resize(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        BtStr& text = texts[static_cast<int>(i)];
        text = "";
        for (const Cell& cell : rows[i].cells) {
            if (cell.text.isNull())
                continue;
            if (text.length() > 0)
                text.append(" ");
            text.append(cell.text.cStr());
        }
    }
    return texts;
}

// Gives one entry per row, empty where the cell is missing or has no text, so that an index in the
// result is also a row index.
BtDArray<BtStr> BwTable::columnTexts(int column) const {
    BtDArray<BtStr> texts;
    texts.resize(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<Cell>& cells = rows[i].cells;
        const bool has = column >= 0 && static_cast<size_t>(column) < cells.size() &&
                         !cells[static_cast<size_t>(column)].text.isNull();
        texts[static_cast<int>(i)] = has ? cells[static_cast<size_t>(column)].text : BtStr("");
    }
    return texts;
}

// Finds the row by the record's data pointer and changes only the grid, not the model. Cells
// without text still get their place between the separators, so later texts stay in their columns:
// "a", no text, "c" becomes "a||c".
void BwTable::showRowStrings(const Row& record) {
    const int row = findRow(record.data);
    if (row < 0)
        return;
    BtStr joined = "";
    for (size_t i = 0; i < record.cells.size(); ++i) {
        if (i > 0)
            joined.append("|");
        if (!record.cells[i].text.isNull())
            joined.append(record.cells[i].text.cStr());
    }
    grid.setRowStrings(row, joined, '|');
}

void BwTable::showRowsStrings(const std::vector<Row>& records) {
    const bool wasFrozen = setLayoutFrozen(true);
    for (const Row& record : records)
        showRowStrings(record);
    setLayoutFrozen(wasFrozen);
}

// When freezing, returns whether the grid was already frozen. Passing that result back at the end
// restores the earlier state, which is what makes nested sections work.
bool BwTable::setLayoutFrozen(bool on) {
    if (!on) {
        grid.setFrozen(false);
        return false;
    }
    const bool was = grid.isFrozen();
    grid.setFrozen(true);
    return was;
}

// Before create the widths are only stored; create applies them through layoutColumns.
void BwTable::setColumnWidths(const BtDArray<int>& widths) {
    columnWidths = widths;
    if (form != nullptr && XtIsManaged(form))
        layoutColumns();
}

int BwTable::gridColumnCount() const { return grid.widget() != nullptr ? grid.columnCount() : columnCount; }

int BwTable::columnWidth(int column) const { return grid.columnWidth(column); }

int BwTable::rowHeight(int row) const { return grid.rowHeight(row); }

// The margin counts twice, above and below the content: a row of 20 with a margin of 2 leaves 16.
int BwTable::cellContentHeight(int row, int) const { return rowHeight(row) - 2 * grid.cellMarginHeight(); }

int BwTable::selectedRowCount() const { return grid.widget() != nullptr ? grid.selectedRowCount() : 0; }

void BwTable::selectRows(const BtArray<int>& rowsToSelect, bool notify) {
    if (rowsToSelect.size == 0) {
        deselectAll(notify);
        return;
    }
    requireGrid();
    // With multiple selection the new rows would add to the old ones, so those are cleared first.
    // This is done without notice, so that the owner is not told of the state in between.
    if (selectionPolicy == BwTableSelectionPolicy::kMultipleRows && grid.selectedRowCount() > 0)
        deselectAll(false);
    const bool wasFrozen = setLayoutFrozen(true);
    const int policy = grid.selectionPolicy();
    if (policy == BwGridSelectSingleRow || policy == BwGridSelectBrowseRow) {
        // Each row would take the place of the one before: only the last one stays.
        grid.selectRow(rowsToSelect[rowsToSelect.size - 1]);
    } else if (coversEveryRow(rowsToSelect)) {
        grid.selectAllRows();
    } else {
        for (int i = 0; i < rowsToSelect.size; ++i)
            grid.selectRow(rowsToSelect[i]);
    }
    setLayoutFrozen(wasFrozen);
    // Told only after the frozen state has been restored. Both branches bring the buttons up to
    // date.
    if (notify)
        selectionChanged();
    else
        refreshButtons();
}

// Repeated indices must not be taken for coverage: with 3 rows, 0, 1, 1 has the right length but
// only 2 distinct rows, while 2, 0, 1, 1 covers all. The indices must be below the row count, as
// they address seen directly.
bool BwTable::coversEveryRow(const BtArray<int>& someRows) const {
    const int n = grid.rowCount();
    if (someRows.size < n)
        return false;
    std::vector<bool> seen(static_cast<size_t>(n), false);
    int distinct = 0;
    for (int i = 0; i < someRows.size; ++i) {
        // A reference into the bit vector, so that setting mark below changes seen itself.
        std::vector<bool>::reference mark = seen[static_cast<size_t>(someRows[i])];
        if (!mark) {
            mark = true;
            ++distinct;
        }
    }
    return distinct == n;
}

void BwTable::reorderRows(const BtArray<int>& order) {
    // One redraw for the whole permutation instead of two per exchange.
    const bool wasFrozen = grid.widget() != nullptr && setLayoutFrozen(true);
    BuTableBase::reorderRows(order);
    if (grid.widget() != nullptr)
        setLayoutFrozen(wasFrozen);
}

void BwTable::selectRowsByData(const BtArray<void*>& data, bool notify) { selectRows(rowsOfData(data), notify); }

// Data that no row carries is ignored. Neither the buttons nor the owner are told from here.
void BwTable::deselectRowByData(void* data) {
    const int row = findRow(data);
    if (row >= 0)
        grid.deselectRow(row);
}

// The buttons are updated first, so the owner's callback finds them matching the new selection.
void BwTable::selectionChanged() {
    refreshButtons();
    notifySelection();
}

void BwTable::notifySelection() {
    if (selectionCallback != nullptr)
        selectionCallback(this, selectionData);
}

int BwTable::scrollRow() const { return grid.topRow(); }

// Moves the focus to the first column of the row as well, unlike makeRowVisible, which leaves the
// focus to the grid.
void BwTable::scrollToRow(int row) {
    grid.setTopRow(row);
    grid.setFocusCell(row, 0);
}

// With 8 visible rows, row 20 at the bottom means row 13 on top. Near the start the result would
// be negative, as with row 3, and becomes 0.
void BwTable::scrollToBottomRow(int row) { scrollToRow(std::max(0, row + 1 - visibleRowCount())); }

void BwTable::makeRowVisible(int row) { grid.makeRowVisible(row); }

int BwTable::visibleRowCount() const { return grid.widget() != nullptr ? grid.visibleRowCount() : visibleRows; }

// The index just after the last visible row: 21 for a top row of 13 and 8 visible rows.
int BwTable::viewEnd() const { return scrollRow() + visibleRowCount(); }

void BwTable::onHeading(BwGrid*, int column, void* data) {
    BwTable* table = static_cast<BwTable*>(data);
    table->headingClicked(column);
    // Set after headingClicked, so that the indicator is drawn from the sort column and direction
    // as the click left them.
    table->setSortIndicator(table->sortColumn, table->sortDescending);
}

void BwTable::onGridSelection(BwGrid*, int, void* data) {
    BwTable* table = static_cast<BwTable*>(data);
    // The button column follows every change of the selection; the owner hears only of the
    // browse policy's.
    if (table->selectionPolicy == BwTableSelectionPolicy::kBrowseRow)
        table->selectionChanged();
    else
        table->refreshButtons();
}

// Activating a row does the same as the default action of the button column.
void BwTable::onActivate(BwGrid*, int, void* data) { static_cast<BwTable*>(data)->buttonColumn.defaultAction(); }

void BwTable::onToggle(BwGrid*, int row, int column, void* data) {
    static_cast<BwTable*>(data)->cellValueChanged(row, column);
}

bool BwTable::TitleClient::isMultiSelect() { return table->selectionPolicy == BwTableSelectionPolicy::kMultipleRows; }

bool BwTable::TitleClient::hasSelection() { return table->hasSelection(); }

// Needs a selection, since it reads the first entry without a check; hasSelection tells whether
// there is one.
int BwTable::TitleClient::firstSelectedPosition() { return table->selectedRows()[0] + 1; }

void BwTable::TitleClient::selectPosition(int position, bool notify) { table->selectRow(position - 1, notify); }

// Turns positions into rows, so 1, 3 selects rows 0 and 2. The result is true whatever the
// positions are.
bool BwTable::TitleClient::selectPositions(const BtArray<int>& positions, bool notify) {
    BtArray<int> rowsToSelect;
    rowsToSelect.setSize(positions.size);
    for (int i = 0; i < positions.size; ++i)
        rowsToSelect[i] = positions[i] - 1;
    table->selectRows(rowsToSelect, notify);
    return true;
}

void BwTable::TitleClient::deselectAll(bool notify) { table->deselectAll(notify); }

// Scrolls to the first selected row and puts the focus there, while the table's own showSelection
// only makes rows visible. It needs a selection too.
void BwTable::TitleClient::showSelection() { table->scrollToRow(table->selectedRows()[0]); }

BtDArray<BtStr> BwTable::TitleClient::itemTexts() { return table->rowTexts(); }

BtArray<void*> BwTable::TitleClient::items() { return table->allRowData(); }

bool BwTable::BtnsClient::hasSelection() { return owner->hasSelection(); }

// Rows 0 and 2 are reported as positions 1 and 3.
BtArray<int> BwTable::BtnsClient::selectedPositions() {
    const BtDArray<int> selected = owner->selectedRows();
    BtArray<int> positions;
    positions.setSize(selected.size);
    for (int i = 0; i < selected.size; ++i)
        positions[i] = selected[i] + 1;
    return positions;
}

int BwTable::BtnsClient::topPosition() { return owner->scrollRow() + 1; }

// No 1 is added here: viewEnd is already one past the last visible row, which equals that row's
// position counted from 1.
int BwTable::BtnsClient::bottomPosition() { return owner->viewEnd(); }

void BwTable::BtnsClient::swapPositions(int a, int b) { owner->swapRows(a - 1, b - 1); }

void BwTable::BtnsClient::selectPosition(int position, bool notify) { owner->selectRow(position - 1, notify); }

void BwTable::BtnsClient::setTopPosition(int position) { owner->scrollToRow(position - 1); }

void BwTable::BtnsClient::setBottomPosition(int position) { owner->scrollToBottomRow(position - 1); }

int BwTable::BtnsClient::itemCount() { return owner->rowCount(); }

// The grid counts from 0 and the item help from 1, so 0 in both results can stand for no cell
// under the pointer.
bool BwTable::ItemBubbleClient::itemAt(int& row, int& column, int x, int y) {
    int r = -1;
    int c = -1;
    if (!table->grid.contentCellAt(x, y, r, c)) {
        row = column = 0;
        return false;
    }
    row = r + 1;
    column = c + 1;
    return true;
}

int BwTable::ItemBubbleClient::rowCount() { return table->rowCount(); }

int BwTable::ItemBubbleClient::columnCount() { return table->gridColumnCount(); }

// The row must be a valid position, but the column is checked because a row may have fewer cells
// than the grid has columns. Toggle and pixmap cells give an empty text.
BtStr BwTable::ItemBubbleClient::text(int row, int column) {
    const std::vector<Cell>& cells = table->rows[static_cast<size_t>(row - 1)].cells;
    const size_t c = static_cast<size_t>(column - 1);
    if (c >= cells.size() || cells[c].text.isNull())
        return BtStr("");
    return cells[c].text;
}

Widget BwTable::ItemBubbleClient::widget() { return table->grid.pointerWidget(); }
