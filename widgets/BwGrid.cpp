// BwGrid: the grid a table shows its rows in, over the Xbae matrix widget.
#include "widgets/BwGrid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "widgets/BwFocusFrame.h"
#include "widgets/BwToggles.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXbae.h"

namespace {

// The matrix asks us for every cell it draws; clicks select.
// A press selects (on a column label it reports row -1) instead of starting an edit.
const char kTranslations[] = "#override\n<Btn1Down>: DefaultAction() SelectCell()\n";
// The keyboard focus of the matrix lies in its text field, which never shows, since nothing is
// edited in place: Tab and Shift+Tab leave the grid as they leave any control, Up and Down choose
// the row above and below.
const char kFocusTranslations[] = "#override\n~s ~m ~a <Key>Tab: next-tab-group()\n"
                                  "s ~m ~a <Key>Tab: prev-tab-group()\n"
                                  "<Key>osfUp: BwGridStep(-1)\n<Key>osfDown: BwGridStep(1)\n";
// Must equal the action name written in kFocusTranslations, or the arrow keys find no action.
constexpr const char* kStepAction = "BwGridStep";

// The grid of each matrix, for the keys of its text field.
std::map<Widget, BwGrid*> gridsOfMatrices;

// Also the size onDrawCell reports to the matrix, so it has to agree with the bit tables below.
constexpr int kToggleSize = 13;
// A 13 x 13 box, empty and with a filled square inside, one bit per pixel, rows of two bytes.
const unsigned char kToggleOffBits[] = {0xff, 0x1f, 0x01, 0x10, 0x01, 0x10, 0x01, 0x10, 0x01, 0x10, 0x01, 0x10, 0x01,
                                        0x10, 0x01, 0x10, 0x01, 0x10, 0x01, 0x10, 0x01, 0x10, 0x01, 0x10, 0xff, 0x1f};
const unsigned char kToggleOnBits[] = {0xff, 0x1f, 0x01, 0x10, 0x01, 0x10, 0xf9, 0x13, 0xf9, 0x13, 0xf9, 0x13, 0xf9,
                                       0x13, 0xf9, 0x13, 0xf9, 0x13, 0xf9, 0x13, 0x01, 0x10, 0x01, 0x10, 0xff, 0x1f};

constexpr int kDefaultColumnChars = 10;
constexpr const char* kAscendingMark = " ^";
constexpr const char* kDescendingMark = " v";

// A writable array because the matrix takes a char pointer; onDrawCell hands it out for cells
// without text.
char kEmpty[] = "";

// The first font of the widget's font list when it is a core font; null otherwise.
XFontStruct* coreFontOf(Widget widget) {
    XmFontList fontList = nullptr;
    XtVaGetValues(widget, XmNfontList, &fontList, nullptr);
    XmFontContext context = nullptr;
    if (fontList == nullptr || !XmFontListInitFontContext(&context, fontList))
        return nullptr;
    XFontStruct* font = nullptr;
    if (XmFontListEntry entry = XmFontListNextEntry(context)) {
        XmFontType type = XmFONT_IS_FONT;
        // An entry can hold a font set instead of a single font; only a single font is an
        // XFontStruct that XTextWidth can measure with.
        XtPointer pointer = XmFontListEntryGetFont(entry, &type);
        if (type == XmFONT_IS_FONT)
            font = static_cast<XFontStruct*>(pointer);
    }
    // Frees the walk over the list only; the font returned still belongs to the font list.
    XmFontListFreeFontContext(context);
    return font;
}

}  // namespace

BwGrid::BwGrid() = default;

// The widget can outlive the grid, so everything that would reach this object from the widget is
// undone: the map entry and each callback added in create(). If the widget went first, onDestroyed
// has already cleared matrix.
BwGrid::~BwGrid() {
    if (matrix != nullptr) {
        gridsOfMatrices.erase(matrix);
        // Xt removes a callback only when both the function and the client data match those it was
        // added with.
        XtRemoveCallback(matrix, XmNdestroyCallback, onDestroyed, this);
        XtRemoveCallback(matrix, XmNdrawCellCallback, onDrawCell, this);
        XtRemoveCallback(matrix, XmNselectCellCallback, onSelectCell, this);
        XtRemoveCallback(matrix, XmNdefaultActionCallback, onDefaultAction, this);
        XtRemoveCallback(matrix, XmNenterCellCallback, onEnterCell, this);
        XtRemoveCallback(matrix, XmNresizeColumnCallback, onResizeColumn, this);
    }
    // The pixmaps are freed through the stored display, since the widget may be gone by now; a
    // null display means that create() never ran.
    if (display == nullptr)
        return;
    if (toggleOn != 0)
        XFreePixmap(display, toggleOn);
    if (toggleOff != 0)
        XFreePixmap(display, toggleOff);
}

// Cuts the grid off from its widget. The row data stays, and methods that test matrix, such as
// syncRows() and the redraw methods, do nothing from here on.
void BwGrid::onDestroyed(Widget, XtPointer clientData, XtPointer) {
    BwGrid* grid = static_cast<BwGrid*>(clientData);
    gridsOfMatrices.erase(grid->matrix);
    grid->matrix = nullptr;
    grid->matrixRows = 0;
}

void BwGrid::create(Widget parent, const char* name, const BwArgList& args) {
    // A copy, so the caller's argument list is not extended.
    BwArgList matrixArgs(args);
    // Sizing for visible rows divides by the row count: the matrix starts with one row, taken
    // away once it has its size.
    matrixArgs.add(XmNrows, 1);
    matrixArgs.add(XmNcolumns, 1);
    matrixArgs.add(XmNcolumnWidthInPixels, True);
    matrixArgs.add(XmNbuttonLabels, True);
    matrixArgs.add(XmNgridType, XmGRID_NONE);
    matrixArgs.add(XmNcellShadowThickness, 0);
    matrixArgs.add(XmNtraverseFixedCells, False);
    // Selecting from code must not scroll: every scroll moves the matrix's cell widgets, which
    // made selecting many rows quadratic. The table scrolls the selection into view itself.
    matrixArgs.add(XmNselectScrollVisible, False);
    // The cells take the whole widget: the last column reaches its right edge and the rows asked
    // for show below the last row even while there are fewer.
    matrixArgs.add(XmNfill, True);
    matrixArgs.add(XmNhorzFill, True);
    if (wishedVisibleRows > 0)
        matrixArgs.add(XmNvisibleRows, wishedVisibleRows);
    // Settings made before the widget existed are applied here; a negative margin means that none
    // was asked for.
    if (wishedMargin >= 0)
        matrixArgs.add(XmNcellMarginHeight, wishedMargin);
    matrix = XtCreateWidget(name, xbaeMatrixWidgetClass, parent, matrixArgs.args(),
                            static_cast<Cardinal>(matrixArgs.count()));
    XtOverrideTranslations(matrix, XtParseTranslationTable(kTranslations));
    if (Widget textField = XtNameToWidget(matrix, "textField")) {
        XtActionsRec step = {const_cast<char*>(kStepAction), stepAction};
        // Actions belong to the application context, so every grid registers the same function
        // under the same name; stepAction finds the right grid through gridsOfMatrices.
        XtAppAddActions(XtWidgetToApplicationContext(matrix), &step, 1);
        XtOverrideTranslations(textField, XtParseTranslationTable(kFocusTranslations));
        // The text field's parent is the matrix, so the focus shows in the matrix's shadow.
        BwShowFocusOnParent(textField);
        gridsOfMatrices[matrix] = this;
    }
    // Kept apart from the widget for the destructor and needed by makeTogglePixmaps().
    display = XtDisplay(matrix);
    XtAddCallback(matrix, XmNdestroyCallback, onDestroyed, this);
    XtAddCallback(matrix, XmNdrawCellCallback, onDrawCell, this);
    XtAddCallback(matrix, XmNselectCellCallback, onSelectCell, this);
    XtAddCallback(matrix, XmNdefaultActionCallback, onDefaultAction, this);
    XtAddCallback(matrix, XmNenterCellCallback, onEnterCell, this);
    XtAddCallback(matrix, XmNresizeColumnCallback, onResizeColumn, this);
    makeTogglePixmaps();
    XbaeMatrixDeleteRows(matrix, 0, 1);
    // The matrix draws with its render table and leaves its font list empty; the font list is
    // what the toolkit measures characters by, so it gets the same fonts.
    XmFontList fontList = nullptr;
    XmRenderTable renderTable = nullptr;
    XtVaGetValues(matrix, XmNfontList, &fontList, XmNrenderTable, &renderTable, nullptr);
    if (fontList == nullptr && renderTable != nullptr)
        XtVaSetValues(matrix, XmNfontList, renderTable, nullptr);
    // Read after the font list was filled in above, or it would find none and textWidth() would
    // take its slower path.
    coreFont = coreFontOf(matrix);
    XtManageChild(matrix);
}

Widget BwGrid::verticalScrollBar() const {
    Widget bar = nullptr;
    if (matrix != nullptr)
        XtVaGetValues(matrix, XmNverticalScrollBar, &bar, nullptr);
    return bar;
}

Widget BwGrid::horizontalScrollBar() const {
    Widget bar = nullptr;
    if (matrix != nullptr)
        XtVaGetValues(matrix, XmNhorizontalScrollBar, &bar, nullptr);
    return bar;
}

Widget BwGrid::pointerWidget() const {
    Widget clip = nullptr;
    if (matrix != nullptr)
        XtVaGetValues(matrix, XmNclipWindow, &clip, nullptr);
    // Without a clip window the matrix itself stands in; contentCellAt() relies on this choice to
    // convert coordinates.
    return clip != nullptr ? clip : matrix;
}

void BwGrid::makeTogglePixmaps() {
    // The root window only determines the screen. The bitmaps have depth 1, which is what
    // onDrawCell reports for them.
    Window root = RootWindowOfScreen(XtScreen(matrix));
    toggleOff = XCreateBitmapFromData(display, root, reinterpret_cast<const char*>(kToggleOffBits), kToggleSize,
                                      kToggleSize);
    toggleOn = XCreateBitmapFromData(display, root, reinterpret_cast<const char*>(kToggleOnBits), kToggleSize,
                                     kToggleSize);
}

void BwGrid::setSelectionPolicy(int newPolicy) {
    if (newPolicy == policy)
        return;
    // A selection made under the old policy may not fit the new one, such as three selected rows
    // under a single-row policy, so it is dropped.
    policy = newPolicy;
    if (matrix != nullptr)
        deselectAll();
}

void BwGrid::setAllowColumnResize(bool allow) {
    allowResize = allow;
    if (matrix != nullptr)
        XtVaSetValues(matrix, XmNallowColumnResize, allow ? True : False, nullptr);
}

void BwGrid::setVisibleRows(int count) {
    // Remembered for create() and for visibleRowCount(); a count of zero or less is not passed to
    // the matrix.
    wishedVisibleRows = count;
    if (matrix != nullptr && count > 0)
        XtVaSetValues(matrix, XmNvisibleRows, count, nullptr);
}

// Takes effect for widths set from now on, by addColumns(), setColumnWidth() or the user's
// dragging; stored widths stay as they are.
void BwGrid::setMinColumnWidth(int pixels) { minWidth = std::max(0, pixels); }

// Hands the column count, widths and labels to the matrix in one call, so that it does not see a
// new count with arrays of the old length.
void BwGrid::applyColumns() {
    if (matrix == nullptr || columns == 0)
        return;
    std::vector<short> shorts;
    for (int j = 0; j < columns; ++j)
        shorts.push_back(static_cast<short>(shownWidth(j)));
    // The labels own the characters that labelPointers refers to. All of them are added before the
    // first pointer is taken, since a growing vector moves its strings.
    std::vector<BtStr> labels;
    std::vector<char*> labelPointers;
    if (hasHeading()) {
        for (int j = 0; j < columns; ++j)
            labels.push_back(headingLabel(j));
        for (BtStr& label : labels)
            labelPointers.push_back(const_cast<char*>(label.cStr()));
    }
    XtVaSetValues(matrix, XmNcolumns, columns, XmNcolumnWidths, shorts.data(), XmNcolumnLabels,
                  labelPointers.empty() ? nullptr : labelPointers.data(), XmNcolumnMaxLengths, nullptr,
                  XmNcolumnAlignments, nullptr, XmNcolumnLabelAlignments, nullptr, XmNallowColumnResize,
                  allowResize ? True : False, nullptr);
}

// The new columns go in at the left, and the existing ones move right by n. The per-column vectors
// and the cells of each row all take their new entries at the front, so that one index means the
// same column everywhere.
void BwGrid::addColumns(int n) {
    if (n <= 0)
        return;
    syncRows();
    // Ten average characters, 70 pixels for a width of 7, but not below the minimum width. A
    // measured width of 0 counts as 1.
    const int defaultWidth = std::max(minWidth, kDefaultColumnChars * std::max(1, BwFontAverageCharWidth(matrix)));
    columns += n;
    resizable.insert(resizable.begin(), static_cast<size_t>(n), true);
    widths.insert(widths.begin(), static_cast<size_t>(n), defaultWidth);
    contentWidths.insert(contentWidths.begin(), static_cast<size_t>(n), 0);
    widthPending.insert(widthPending.begin(), static_cast<size_t>(n), false);
    if (hasHeading())
        headings.insert(headings.begin(), static_cast<size_t>(n), BtStr(""));
    // The mark stays with its column: sort column 1 becomes 3 when two columns are added.
    if (sortColumn >= 0)
        sortColumn += n;
    for (Row& row : rows)
        row.cells.insert(row.cells.begin(), static_cast<size_t>(n), Cell());
    applyColumns();
}

// While frozen only the grid's own data grows; the matrix gets the rows later in one call, which
// is much cheaper than one call per row.
void BwGrid::appendRow() {
    Row row;
    row.cells.resize(static_cast<size_t>(columns));
    rows.push_back(std::move(row));
    if (!frozen)
        syncRows();
}

// Lets the matrix catch up with the rows the grid holds: with 100 rows here and 40 there it adds
// 60 after the last one. It only adds, so code that removes rows must lower matrixRows itself.
// Methods that pass a row number to the matrix call this first.
void BwGrid::syncRows() const {
    const int count = rowCount();
    if (matrix == nullptr || matrixRows >= count)
        return;
    XbaeMatrixAddRows(matrix, matrixRows, nullptr, nullptr, nullptr, count - matrixRows);
    matrixRows = count;
}

// The range must lie within the existing rows; it is not checked.
void BwGrid::deleteRows(int first, int n) {
    if (n <= 0)
        return;
    // The matrix must have the rows before it can delete them, even when they were appended while
    // frozen.
    syncRows();
    for (int i = first; i < first + n; ++i) {
        if (rows[static_cast<size_t>(i)].selected)
            --selectedCount;
    }
    XbaeMatrixDeleteRows(matrix, first, n);
    matrixRows -= n;
    rows.erase(rows.begin() + first, rows.begin() + first + n);
    // Deleting rows 3 and 4 moves a focus on row 7 to row 5, clears one on row 4 and leaves one on
    // row 2 alone. The selected cell follows the same rule.
    if (focusedRow >= first + n)
        focusedRow -= n;
    else if (focusedRow >= first)
        focusedRow = focusedColumn = -1;
    if (selectedCellRow >= first + n)
        selectedCellRow -= n;
    else if (selectedCellRow >= first)
        selectedCellRow = selectedCellColumn = -1;
    // A deleted row may have held the widest text of a column, which only a new scan can tell.
    contentStale = true;
    fitColumns();
}

void BwGrid::deleteAllRows() {
    if (rows.empty())
        return;
    deleteRows(0, rowCount());
}

void BwGrid::swapRows(int a, int b) {
    if (a == b)
        return;
    syncRows();
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    // The matrix keeps its selection by position while the flag moves with the row. When the two
    // flags differ, both positions must therefore be shown anew; selectedCount stays the same.
    const bool loSelected = rows[static_cast<size_t>(lo)].selected;
    const bool hiSelected = rows[static_cast<size_t>(hi)].selected;
    std::swap(rows[static_cast<size_t>(lo)], rows[static_cast<size_t>(hi)]);
    if (loSelected != hiSelected) {
        showSelected(lo);
        showSelected(hi);
    }
    redrawRow(lo);
    redrawRow(hi);
}

// Nothing is lost when the redraw is skipped: the matrix asks onDrawCell for the content whenever
// it draws, so it picks up the current data then.
void BwGrid::redrawCell(int row, int column) const {
    if (matrix != nullptr && !frozen && row < matrixRows && XtIsRealized(matrix))
        XbaeMatrixRefreshCell(matrix, row, column);
}

void BwGrid::redrawRow(int row) const {
    if (matrix != nullptr && !frozen && row < matrixRows && XtIsRealized(matrix))
        XbaeMatrixRefreshRow(matrix, row);
}

void BwGrid::setCellText(int row, int column, const BtStr& text) {
    // The width goes first, so a column that has to grow already has its new size when the cell is
    // redrawn.
    setCellWidth(row, column, textWidth(text));
    Cell& c = cell(row, column);
    c.kind = BwGridTextCell;
    c.text = text;
    c.pixmap = 0;
    c.toggle = false;
    redrawCell(row, column);
}

void BwGrid::setCellPixmap(int row, int column, Pixmap pixmap) {
    // Width 0 keeps pixmaps out of the column fitting, so they do not widen a column.
    setCellWidth(row, column, 0);
    Cell& c = cell(row, column);
    c.kind = BwGridPixmapCell;
    c.text.makeNull();
    c.pixmap = pixmap;
    c.toggle = false;
    // A depth of 0 marks a pixmap that cannot be drawn, and onDrawCell leaves such a cell empty.
    // The size is asked for once here because the query is a round trip to the server. The grid
    // keeps only the pixmap's id and does not free it.
    c.pixmapWidth = c.pixmapHeight = c.pixmapDepth = 0;
    if (pixmap != 0 && pixmap != XmUNSPECIFIED_PIXMAP) {
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        if (XGetGeometry(XtDisplay(matrix), pixmap, &root, &x, &y, &width, &height, &border, &depth)) {
            c.pixmapWidth = static_cast<int>(width);
            c.pixmapHeight = static_cast<int>(height);
            c.pixmapDepth = static_cast<int>(depth);
        }
    }
    redrawCell(row, column);
}

void BwGrid::setCellToggle(int row, int column, bool set) {
    setCellWidth(row, column, 0);
    Cell& c = cell(row, column);
    c.kind = BwGridToggleCell;
    c.text.makeNull();
    c.pixmap = 0;
    c.toggle = set;
    redrawCell(row, column);
}

int BwGrid::cellKind(int row, int column) const { return cell(row, column).kind; }

BtStr BwGrid::cellText(int row, int column) const {
    const Cell& c = cell(row, column);
    // A pixmap or toggle cell gives a null string.
    return c.kind == BwGridTextCell ? c.text : BtStr();
}

bool BwGrid::cellToggle(int row, int column) const {
    const Cell& c = cell(row, column);
    return c.kind == BwGridToggleCell && c.toggle;
}

// Splits the text over the cells from the left: "a,,c" with a comma gives "a", "" and "c". Cells
// beyond the last piece keep their content, and pieces beyond the last column are dropped.
void BwGrid::setRowStrings(int row, const BtStr& text, char separator) {
    const char* p = text.isNull() ? "" : text.cStr();
    for (int column = 0; column < columns; ++column) {
        const char* end = p;
        while (*end != '\0' && *end != separator)
            ++end;
        BtStr piece = "";
        piece.append(BtStr(p).left(static_cast<int>(end - p)).cStr());
        setCellText(row, column, piece);
        if (*end == '\0')
            break;
        p = end + 1;
    }
}

void BwGrid::setHeading(int column, const BtStr& title, Pixel background, Pixel foreground) {
    // The first heading gives every column a label, empty until it is set.
    if (headings.empty())
        headings.assign(static_cast<size_t>(columns), BtStr(""));
    headings[static_cast<size_t>(column)] = title.isNull() ? BtStr("") : title;
    // These are resources of the whole matrix, so the colors given last hold for the labels of all
    // columns.
    XtVaSetValues(matrix, XmNbuttonLabelBackground, background, XmNcolumnLabelColor, foreground, nullptr);
    relabel();
    // The heading counts towards the column width, and a shorter one may let the column shrink.
    contentStale = true;
    fitColumns();
}

BtStr BwGrid::heading(int column) const {
    return hasHeading() ? headings[static_cast<size_t>(column)] : BtStr();
}

BtStr BwGrid::headingLabel(int column) const {
    BtStr label = heading(column);
    if (label.isNull())
        label = "";
    // A column titled "Size" reads "Size ^" when sorted ascending and "Size v" when descending.
    // fitColumns() measures this text, so the mark has room.
    if (column == sortColumn)
        label.append(sortDescending ? kDescendingMark : kAscendingMark);
    return label;
}

void BwGrid::relabel() const {
    if (!hasHeading() || matrix == nullptr)
        return;
    std::vector<BtStr> labels;
    std::vector<char*> labelPointers;
    for (int j = 0; j < columns; ++j)
        labels.push_back(headingLabel(j));
    for (BtStr& label : labels)
        labelPointers.push_back(const_cast<char*>(label.cStr()));
    XtVaSetValues(matrix, XmNcolumnLabels, labelPointers.data(), nullptr);
}

void BwGrid::setSortIndicator(int column, int descending) {
    // A column out of range removes the mark, and the direction then resets to ascending.
    sortColumn = column < 0 || column >= columns ? -1 : column;
    sortDescending = sortColumn >= 0 && descending != 0;
    relabel();
    contentStale = true;
    fitColumns();
}

BtDArray<int> BwGrid::selectedRows() const {
    BtDArray<int> result;
    // The size relies on selectedCount matching the row flags; the walk stops as soon as that many
    // rows are found.
    result.setSize(selectedCount);
    int n = 0;
    for (int i = 0; i < rowCount() && n < selectedCount; ++i) {
        if (rows[static_cast<size_t>(i)].selected)
            result[n++] = i;
    }
    return result;
}

// Brings the matrix's highlight in line with the row's flag, which is the true state and must be
// set before the call.
void BwGrid::showSelected(int row) const {
    if (matrix == nullptr)
        return;
    syncRows();
    if (rows[static_cast<size_t>(row)].selected)
        XbaeMatrixSelectRow(matrix, row);
    else
        XbaeMatrixDeselectRow(matrix, row);
}

void BwGrid::setSelected(int row, bool selected) {
    Row& r = rows[static_cast<size_t>(row)];
    // The flag and selectedCount change together; without this test, selecting a row twice would
    // count it twice.
    if (r.selected == selected)
        return;
    r.selected = selected;
    selectedCount += selected ? 1 : -1;
    showSelected(row);
}

// Under the single-row and browse policies any other selected row is cleared first, unless this
// row is already the only one. No callback runs here; clicked() is what reports to the owner.
void BwGrid::selectRow(int row) {
    if ((policy == BwGridSelectSingleRow || policy == BwGridSelectBrowseRow) && selectedCount > 0 &&
        !(selectedCount == 1 && isRowSelected(row)))
        deselectAll();
    setSelected(row, true);
}

void BwGrid::deselectRow(int row) { setSelected(row, false); }

void BwGrid::selectAllRows() {
    if (rows.empty())
        return;
    // The matrix can only select rows it has, so those added while frozen have to be there first.
    syncRows();
    for (Row& row : rows)
        row.selected = true;
    selectedCount = rowCount();
    XbaeMatrixSelectAll(matrix);
}

void BwGrid::deselectAll() {
    syncRows();
    // The matrix holds no selection the grid does not know of, so a few selected rows are taken
    // out one by one and the walk ends at the last of them.
    const bool wholeMatrix = selectedCellRow >= 0 || (selectedCount > 0 && selectedCount == rowCount());
    // With 3 of 1000 rows selected, three single calls are made. With all 1000 selected, one call
    // at the end clears them, and the same call clears a selected cell, which no row flag records.
    const bool oneByOne = !wholeMatrix && matrix != nullptr && matrixRows > 0;
    for (int i = 0; i < rowCount() && selectedCount > 0; ++i) {
        Row& row = rows[static_cast<size_t>(i)];
        if (!row.selected)
            continue;
        row.selected = false;
        --selectedCount;
        if (oneByOne)
            XbaeMatrixDeselectRow(matrix, i);
    }
    selectedCellRow = selectedCellColumn = -1;
    if (wholeMatrix && matrix != nullptr && matrixRows > 0)
        XbaeMatrixDeselectAll(matrix);
}

void BwGrid::setFocusCell(int row, int column) {
    focusedRow = row;
    focusedColumn = column;
}

int BwGrid::topRow() const {
    int top = 0;
    XtVaGetValues(matrix, XmNtopRow, &top, nullptr);
    return top;
}

void BwGrid::setTopRow(int row) {
    // The matrix can scroll only to rows it already has.
    syncRows();
    XtVaSetValues(matrix, XmNtopRow, std::max(0, row), nullptr);
}

int BwGrid::visibleRowCount() const {
    syncRows();
    // With 4 rows in view out of 4 and 10 asked for, the answer is 10; with 8 in view out of 100
    // it is 8.
    const int shown = matrixRows > 0 ? XbaeMatrixVisibleRows(matrix) : 0;
    // While every row is in view the view could show as many as were asked for.
    if (shown >= rowCount() && wishedVisibleRows > shown)
        return wishedVisibleRows;
    return shown;
}

void BwGrid::makeRowVisible(int row) {
    if (columns == 0)
        return;
    syncRows();
    int left = 0;
    // The leftmost column in view is used as the target, so scrolling to a row does not also
    // scroll sideways.
    XtVaGetValues(matrix, XmNleftColumn, &left, nullptr);
    XbaeMatrixMakeCellVisible(matrix, row, std::max(0, std::min(left, columns - 1)));
}

// Takes coordinates relative to pointerWidget(). On false, row and column are both -1, as for a
// point on a column label or outside the cells.
bool BwGrid::contentCellAt(int x, int y, int& row, int& column) const {
    row = column = -1;
    if (matrix == nullptr || !XtIsRealized(matrix))
        return false;
    syncRows();
    // The matrix finds cells by its own coordinates; the pointer's widget lies inside it.
    Widget surface = pointerWidget();
    Position left = 0;
    Position top = 0;
    if (surface != matrix)
        XtVaGetValues(surface, XmNx, &left, XmNy, &top, nullptr);
    // The matrix looks up cells from an event, so a button press is made up at the point. With the
    // clip window at 20, 30, the point 10, 5 becomes 30, 35 in the matrix.
    XEvent event = {};
    event.xbutton.type = ButtonPress;
    event.xbutton.display = XtDisplay(matrix);
    event.xbutton.window = XtWindow(matrix);
    event.xbutton.x = x + left;
    event.xbutton.y = y + top;
    int r = -1;
    int c = -1;
    if (!XbaeMatrixGetEventRowColumn(matrix, &event, &r, &c))
        return false;
    if (r < 0 || r >= rowCount() || c < 0 || c >= columns)
        return false;
    row = r;
    column = c;
    return true;
}

void BwGrid::setColumnWidth(int column, int pixels, bool canResize) {
    // This is the wished width; shownWidth() may make the column wider to fit its content.
    widths[static_cast<size_t>(column)] = std::max(minWidth, pixels);
    resizable[static_cast<size_t>(column)] = canResize;
    if (matrix != nullptr)
        XbaeMatrixSetColumnWidth(matrix, column, shownWidth(column));
}

int BwGrid::textWidth(const BtStr& text) const {
    if (matrix == nullptr || text.isNull() || text.length() == 0)
        return 0;
    // The usual core font is measured directly; only without one is a Motif string built, measured
    // and freed for each call.
    if (coreFont != nullptr)
        return XTextWidth(coreFont, text.cStr(), text.length());
    XmFontList fontList = nullptr;
    XtVaGetValues(matrix, XmNfontList, &fontList, nullptr);
    if (fontList == nullptr)
        return 0;
    XmString string = XmStringCreateLocalized(const_cast<char*>(text.cStr()));
    const int width = XmStringWidth(fontList, string);
    XmStringFree(string);
    return width;
}

int BwGrid::cellPadding() const {
    Dimension margin = 0;
    Dimension shadow = 0;
    Dimension highlight = 0;
    XtVaGetValues(matrix, XmNcellMarginWidth, &margin, XmNcellShadowThickness, &shadow, XmNcellHighlightThickness,
                  &highlight, nullptr);
    // Margin, shadow and highlight lie on both sides of the text: a margin of 5 and a highlight of
    // 2 without a shadow give 14 pixels.
    return 2 * (margin + shadow + highlight);
}

// The wider of the wished width and the content. With 14 pixels of padding and a wished width of
// 70, content of 90 gives 104 and content of 40 gives 70. Empty content gets no padding.
int BwGrid::shownWidth(int column) const {
    const size_t j = static_cast<size_t>(column);
    const int content = contentWidths[j] > 0 ? contentWidths[j] + cellPadding() : 0;
    return std::max(widths[j], content);
}

// Keeps the widest content per column without scanning on each change. Wider text raises it at
// once. When a cell that was the widest shrinks, say from 50 to 30, another may still need 50, so
// a scan is requested; a change from 20 to 10 below that widest needs none.
void BwGrid::setCellWidth(int row, int column, int width) {
    Cell& c = cell(row, column);
    const int old = c.textWidth;
    c.textWidth = width;
    int& widest = contentWidths[static_cast<size_t>(column)];
    if (width > widest) {
        widest = width;
        widthPending[static_cast<size_t>(column)] = true;
    } else if (width < old && old >= widest) {
        contentStale = true;
    }
    fitColumns();
}

void BwGrid::fitColumns() {
    // While frozen the stale and pending flags are left standing, and setFrozen() calls again to
    // work them off, so filling a large table costs one scan.
    if (matrix == nullptr || frozen)
        return;
    if (contentStale) {
        contentStale = false;
        for (int j = 0; j < columns; ++j) {
            const size_t k = static_cast<size_t>(j);
            int widest = hasHeading() ? textWidth(headingLabel(j)) : 0;
            for (const Row& row : rows)
                widest = std::max(widest, row.cells[k].textWidth);
            if (widest != contentWidths[k]) {
                contentWidths[k] = widest;
                widthPending[k] = true;
            }
        }
    }
    for (int j = 0; j < columns; ++j) {
        if (!widthPending[static_cast<size_t>(j)])
            continue;
        widthPending[static_cast<size_t>(j)] = false;
        const int shown = shownWidth(j);
        // An unchanged width is not set again, which spares the matrix a new layout.
        if (shown != XbaeMatrixGetColumnWidth(matrix, j))
            XbaeMatrixSetColumnWidth(matrix, j, shown);
    }
}

int BwGrid::columnWidth(int column) const { return XbaeMatrixGetColumnWidth(matrix, column); }

int BwGrid::rowHeight(int row) const {
    syncRows();
    return XbaeMatrixGetRowHeight(matrix, row);
}

int BwGrid::cellMarginHeight() const {
    short margin = 0;
    XtVaGetValues(matrix, XmNcellMarginHeight, &margin, nullptr);
    return margin;
}

void BwGrid::setCellMarginHeight(int pixels) {
    wishedMargin = pixels;
    if (matrix != nullptr && cellMarginHeight() != pixels)
        XtVaSetValues(matrix, XmNcellMarginHeight, static_cast<short>(pixels), nullptr);
}

void BwGrid::setFrozen(bool on) {
    // The early return keeps the disable and enable calls to the matrix in pairs; without a matrix
    // the state is merely remembered.
    if (on == frozen || matrix == nullptr) {
        frozen = on;
        return;
    }
    frozen = on;
    if (on) {
        XbaeMatrixDisableRedisplay(matrix);
        return;
    }
    // The missing rows and then the widths are brought up to date while redisplay is still off, so
    // the matrix draws once, complete. frozen must already be false here, or fitColumns() would
    // return at once.
    syncRows();
    fitColumns();
    XbaeMatrixEnableRedisplay(matrix, True);
}

// The common path for mouse presses, from onSelectCell, and for the arrow keys, from step(): it
// moves the focus, applies the policy, reports the row and then flips a toggle cell.
void BwGrid::clicked(int row, int column) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns)
        return;
    // Set before the callbacks, so that they find the new focus cell.
    setFocusCell(row, column);
    bool reported = true;
    switch (policy) {
    case BwGridSelectSingleRow:
        // A second click takes the selection away again; under the browse policy below it stays.
        if (isRowSelected(row))
            deselectRow(row);
        else
            selectRow(row);
        break;
    case BwGridSelectBrowseRow:
        selectRow(row);
        break;
    case BwGridSelectMultipleRow:
        setSelected(row, !isRowSelected(row));
        break;
    case BwGridSelectCell:
        deselectAll();
        selectedCellRow = row;
        selectedCellColumn = column;
        XbaeMatrixSelectCell(matrix, row, column);
        // A selected cell is not a selected row, so the selection callback is not called.
        reported = false;
        break;
    default:
        reported = false;
        break;
    }
    if (reported && selectionCallback != nullptr)
        selectionCallback(this, row, selectionData);
    Cell& c = cell(row, column);
    if (c.kind == BwGridToggleCell) {
        // Flipped before the callback, which can thus read the new state with cellToggle().
        c.toggle = !c.toggle;
        redrawCell(row, column);
        if (toggleCallback != nullptr)
            toggleCallback(this, row, column, toggleData);
    }
}

// The matrix holds no cell content of its own and asks here for each cell it draws. The strings
// handed over point into the grid's cells and are not copied here.
void BwGrid::onDrawCell(Widget, XtPointer clientData, XtPointer callData) {
    const BwGrid* grid = static_cast<BwGrid*>(clientData);
    auto* draw = static_cast<XbaeMatrixDrawCellCallbackStruct*>(callData);
    // Set before any test, so each early exit leaves a valid empty cell behind.
    draw->type = XbaeString;
    draw->string = kEmpty;
    if (draw->row < 0 || draw->row >= grid->rowCount() || draw->column < 0 || draw->column >= grid->columns)
        return;
    const Cell& c = grid->cell(draw->row, draw->column);
    switch (c.kind) {
    case BwGridToggleCell:
        draw->type = XbaePixmap;
        draw->pixmap = c.toggle ? grid->toggleOn : grid->toggleOff;
        draw->mask = XmUNSPECIFIED_PIXMAP;
        draw->width = kToggleSize;
        draw->height = kToggleSize;
        draw->depth = 1;
        break;
    case BwGridPixmapCell:
        // The pixmap's size is unknown, so the empty string set above stands.
        if (c.pixmapDepth == 0)
            break;
        draw->type = XbaePixmap;
        draw->pixmap = c.pixmap;
        draw->mask = XmUNSPECIFIED_PIXMAP;
        draw->width = c.pixmapWidth;
        draw->height = c.pixmapHeight;
        draw->depth = c.pixmapDepth;
        break;
    default:
        if (!c.text.isNull())
            draw->string = const_cast<char*>(c.text.cStr());
        break;
    }
}

void BwGrid::step(int direction) {
    if (rowCount() == 0)
        return;
    // Without a focused row either key goes to row 0. Otherwise the target is clamped: with 10
    // rows, Down on row 9 stays on row 9.
    const int row = focusedRow < 0 ? 0 : std::max(0, std::min(rowCount() - 1, focusedRow + direction));
    // At either end of the grid an already selected row is not clicked again, since that would
    // deselect it under the single-row and multiple-row policies.
    if (row != focusedRow || !isRowSelected(row))
        clicked(row, std::max(0, focusedColumn));
    makeRowVisible(row);
}

void BwGrid::stepAction(Widget textField, XEvent*, String* params, Cardinal* count) {
    // The keys arrive at the text field, whose parent is the matrix the map is keyed by. The
    // parameter is the -1 or 1 written in kFocusTranslations.
    auto found = gridsOfMatrices.find(XtParent(textField));
    if (found != gridsOfMatrices.end() && *count == 1)
        found->second->step(std::atoi(params[0]));
}

void BwGrid::onSelectCell(Widget, XtPointer clientData, XtPointer callData) {
    BwGrid* grid = static_cast<BwGrid*>(clientData);
    auto* select = static_cast<XbaeMatrixSelectCellCallbackStruct*>(callData);
    if (select == nullptr) {
        std::fputs("No callback data\n", stderr);
        return;
    }
    // A negative row is a press on a column label. It goes to the heading callback and changes
    // neither selection nor focus.
    if (select->row < 0) {
        if (select->column >= 0 && select->column < grid->columns && grid->hasHeading() &&
            grid->headingCallback != nullptr)
            grid->headingCallback(grid, select->column, grid->headingData);
        return;
    }
    grid->clicked(select->row, select->column);
}

void BwGrid::onDefaultAction(Widget, XtPointer clientData, XtPointer callData) {
    BwGrid* grid = static_cast<BwGrid*>(clientData);
    auto* action = static_cast<XbaeMatrixDefaultActionCallbackStruct*>(callData);
    // A default action on a column label has a negative row and is ignored.
    if (action == nullptr || action->row < 0 || action->row >= grid->rowCount())
        return;
    if (grid->activateCallback != nullptr)
        grid->activateCallback(grid, action->row, grid->activateData);
}

void BwGrid::onEnterCell(Widget, XtPointer, XtPointer callData) {
    // The grid shows cells; nothing in it is edited in place.
    auto* enter = static_cast<XbaeMatrixEnterCellCallbackStruct*>(callData);
    // Refusing the entry stops the edit, and not mapping the text field keeps it out of sight
    // while it still receives the keys.
    enter->doit = False;
    enter->map = False;
}

void BwGrid::onResizeColumn(Widget, XtPointer clientData, XtPointer callData) {
    BwGrid* grid = static_cast<BwGrid*>(clientData);
    auto* resize = static_cast<XbaeMatrixResizeColumnCallbackStruct*>(callData);
    // Neither array may be read past its end should the two counts differ.
    const int n = std::min(resize->columns, grid->columns);
    for (int j = 0; j < n; ++j) {
        size_t k = static_cast<size_t>(j);
        // The widths are corrected in place in the callback's own array. A column that may not be
        // resized gets its stored width back; with a minimum of 20, one dragged to 12 becomes 20.
        if (!grid->resizable[k])
            resize->column_widths[j] = static_cast<short>(grid->widths[k]);
        else if (resize->column_widths[j] < grid->minWidth)
            resize->column_widths[j] = static_cast<short>(grid->minWidth);
        // Stored as the new wished width, from which shownWidth() works the next time the column
        // is fitted.
        grid->widths[k] = resize->column_widths[j];
    }
}
