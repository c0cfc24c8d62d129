// BwGrid: the grid a table shows its rows in: text, pixmap and toggle cells in rows and columns,
// a heading row that answers clicks and shows the sort state, whole-row selection under a policy,
// and frozen redraws; built on the Xbae matrix widget, which draws what the grid holds.
#pragma once

#include <vector>

#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// What a cell shows.
enum BwGridCellKind { BwGridTextCell = 0, BwGridPixmapCell = 1, BwGridToggleCell = 2 };

/// How the operator's clicks select.
enum BwGridSelectionPolicy {
    /// Clicks select nothing.
    BwGridSelectNone = 0,
    /// A click selects its row alone; a click on the selected row deselects it.
    BwGridSelectSingleRow = 1,
    /// A click selects its row alone.
    BwGridSelectBrowseRow = 2,
    /// A click adds its row to the selection or takes it out.
    BwGridSelectMultipleRow = 3,
    /// Clicks select single cells, no rows.
    BwGridSelectCell = 4,
};

/// Rows and columns count from 0 and name content cells; the heading row is apart from them.
/// The grid keeps every cell itself, so its rows are the authority on what is shown, selected
/// and in which order. Operations take valid indices. Everything but the configuration needs
/// create first.
class BwGrid {
public:
    using HeadingCallback = void (*)(BwGrid* grid, int column, void* data);
    using RowCallback = void (*)(BwGrid* grid, int row, void* data);
    using CellCallback = void (*)(BwGrid* grid, int row, int column, void* data);

    BwGrid();
    /// Frees the grid's own pixmaps and leaves the widget, which goes with its parent, unhooked.
    ~BwGrid();
    BwGrid(const BwGrid&) = delete;
    BwGrid& operator=(const BwGrid&) = delete;

    /// Builds the managed grid widget "name" under the parent with the arguments (form
    /// attachments, colours, thicknesses, "visibleRows"); no rows and no columns yet.
    void create(Widget parent, const char* name, const BwArgList& args);
    /// The matrix widget; null before create.
    Widget widget() const { return matrix; }
    /// Its scroll bars; null where there is none.
    Widget verticalScrollBar() const;
    Widget horizontalScrollBar() const;
    /// The widget the cells are drawn in, which the pointer moves over; contentCellAt takes its
    /// coordinates.
    Widget pointerWidget() const;

    /// A BwGridSelectionPolicy; browse by default. Changing it clears the selection.
    void setSelectionPolicy(int policy);
    int selectionPolicy() const { return policy; }
    /// Whether the operator may drag column widths (Shift and the middle button); true by default.
    void setAllowColumnResize(bool allow);
    /// The rows the grid asks room for; 0 (the default) leaves the matrix's own choice.
    void setVisibleRows(int count);
    /// The narrowest a column is laid out, in pixels.
    void setMinColumnWidth(int pixels);

    int rowCount() const { return static_cast<int>(rows.size()); }
    int columnCount() const { return columns; }
    /// Adds n text columns in front of the others.
    void addColumns(int n);
    /// Appends one row of empty text cells.
    void appendRow();
    /// Removes n rows from first on; later rows move up.
    void deleteRows(int first, int n);
    void deleteAllRows();
    /// Rows a and b change places with their selection; the rows between stay.
    void swapRows(int a, int b);

    void setCellText(int row, int column, const BtStr& text);
    void setCellPixmap(int row, int column, Pixmap pixmap);
    /// Makes the cell a toggle in that state.
    void setCellToggle(int row, int column, bool set);
    int cellKind(int row, int column) const;
    /// The text of a text cell; the null string for other kinds.
    BtStr cellText(int row, int column) const;
    /// The state of a toggle cell; false for other kinds.
    bool cellToggle(int row, int column) const;
    /// Splits the text at each separator over the row's cells from column 0 on, making them text
    /// cells; pieces beyond the last column are dropped, cells beyond the last piece kept.
    void setRowStrings(int row, const BtStr& text, char separator);

    /// Whether the heading row exists; it is made by the first setHeading.
    bool hasHeading() const { return !headings.empty(); }
    /// The column's text in the heading row, shown in the given colours.
    void setHeading(int column, const BtStr& title, Pixel background, Pixel foreground);
    BtStr heading(int column) const;
    /// Marks the column's heading as sorted ascending or, with descending not 0, descending;
    /// column -1 marks none.
    void setSortIndicator(int column, int descending);
    int sortIndicatorColumn() const { return sortColumn; }
    bool sortIndicatorDescending() const { return sortDescending; }
    /// The heading text as drawn, with the sort mark after the sorted column's text.
    BtStr headingLabel(int column) const;

    int selectedRowCount() const { return selectedCount; }
    /// The selected rows in ascending order.
    BtDArray<int> selectedRows() const;
    bool isRowSelected(int row) const { return rows[static_cast<size_t>(row)].selected; }
    /// Adds the row to the selection; under the single and browse policies it becomes the only
    /// selected row. No callback.
    void selectRow(int row);
    void deselectRow(int row);
    void selectAllRows();
    void deselectAll();

    /// The column of the cell the keyboard focus is on; -1 when none.
    int focusColumn() const { return focusedColumn; }
    void setFocusCell(int row, int column);

    /// The first row shown.
    int topRow() const;
    void setTopRow(int row);
    /// Rows in view; the rows asked for while all rows are in view and they are fewer.
    int visibleRowCount() const;
    /// Scrolls as little as needed for the row to be in view.
    void makeRowVisible(int row);
    /// The content cell under the point of the grid widget; false over the heading, the margins
    /// or outside the cells.
    bool contentCellAt(int x, int y, int& row, int& column) const;

    /// Sets the column's width in pixels and whether the operator may change it. Whatever the
    /// width, the column is laid out at least as wide as its widest text and heading, and grows
    /// and shrinks with them as texts are set and rows deleted.
    void setColumnWidth(int column, int pixels, bool resizable);
    int columnWidth(int column) const;
    bool columnResizable(int column) const { return resizable[static_cast<size_t>(column)]; }
    int rowHeight(int row) const;
    /// The space above and below the content of each cell.
    int cellMarginHeight() const;
    void setCellMarginHeight(int pixels);

    /// While frozen the grid neither lays out nor redraws; thawing shows every change at once.
    void setFrozen(bool frozen);
    bool isFrozen() const { return frozen; }

    /// The operator clicked a heading cell.
    HeadingCallback headingCallback = nullptr;
    void* headingData = nullptr;
    /// The operator changed the selection by clicking a row.
    RowCallback selectionCallback = nullptr;
    void* selectionData = nullptr;
    /// The operator double-clicked a row.
    RowCallback activateCallback = nullptr;
    void* activateData = nullptr;
    /// The operator switched a toggle cell.
    CellCallback toggleCallback = nullptr;
    void* toggleData = nullptr;

private:
    struct Cell {
        int kind = BwGridTextCell;
        BtStr text;
        Pixmap pixmap = 0;
        int pixmapWidth = 0;
        int pixmapHeight = 0;
        /// 0 when the pixmap could not be measured; such a cell shows nothing.
        int pixmapDepth = 0;
        bool toggle = false;
        /// The text's width in pixels in the grid's font; 0 for other kinds.
        int textWidth = 0;
    };
    struct Row {
        std::vector<Cell> cells;
        bool selected = false;
    };

    Cell& cell(int row, int column) { return rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)]; }
    const Cell& cell(int row, int column) const {
        return rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
    }
    /// Gives the matrix the rows appended since it last knew the count.
    void syncRows() const;
    void redrawCell(int row, int column) const;
    void redrawRow(int row) const;
    /// Shows the row's selected state in the matrix.
    void showSelected(int row) const;
    void setSelected(int row, bool selected);
    void relabel() const;
    /// Gives the matrix the column count, widths and labels.
    void applyColumns();
    /// The text's width in pixels in the grid's font.
    int textWidth(const BtStr& text) const;
    /// What a cell needs beyond its text: margins, shadow and highlight on both sides.
    int cellPadding() const;
    /// The width the column is laid out at: its set width, or more when its content needs it.
    int shownWidth(int column) const;
    /// Gives the cell the kind's content width and keeps its column's widest text up to date.
    void setCellWidth(int row, int column, int width);
    /// Unless frozen, gives the matrix the widths of the columns whose content changed.
    void fitColumns();
    void makeTogglePixmaps();
    void clicked(int row, int column);
    /// Up (-1) or Down (+1) from the focused row, or the first row when none has the focus: the
    /// row is chosen as a click chooses it and scrolled into view.
    void step(int direction);

    static void onDestroyed(Widget, XtPointer clientData, XtPointer);
    static void onDrawCell(Widget, XtPointer clientData, XtPointer callData);
    static void onSelectCell(Widget, XtPointer clientData, XtPointer callData);
    static void onDefaultAction(Widget, XtPointer clientData, XtPointer callData);
    static void onEnterCell(Widget, XtPointer clientData, XtPointer callData);
    static void onResizeColumn(Widget, XtPointer clientData, XtPointer callData);
    /// The action of Up and Down in the matrix's text field, which has the keyboard focus.
    static void stepAction(Widget textField, XEvent*, String* params, Cardinal* count);

    /// Null until create and once the widget is destroyed.
    Widget matrix = nullptr;
    /// Where the toggle pictures live; they outlive the widget.
    Display* display = nullptr;
    std::vector<Row> rows;
    int columns = 0;
    std::vector<bool> resizable;
    /// Each column's width in pixels as set; the content may widen it (shownWidth).
    std::vector<int> widths;
    /// Each column's widest text, its heading included, in pixels.
    std::vector<int> contentWidths;
    /// Columns whose content width the matrix does not show yet.
    std::vector<bool> widthPending;
    /// A column's widest text may be gone: the content widths are to be found again.
    bool contentStale = false;
    /// The grid's font when it is a core font, measured directly; null when text is measured
    /// through compound strings.
    XFontStruct* coreFont = nullptr;
    int minWidth = 0;
    int wishedVisibleRows = 0;
    /// -1 leaves the matrix's margin.
    int wishedMargin = -1;
    bool allowResize = true;
    std::vector<BtStr> headings;
    int sortColumn = -1;
    bool sortDescending = false;
    int selectedCount = 0;
    int policy = BwGridSelectBrowseRow;
    int focusedRow = -1;
    int focusedColumn = -1;
    bool frozen = false;
    /// Rows the matrix has; it lags behind rows while frozen.
    mutable int matrixRows = 0;
    /// The cell the cell policy selected; row -1 when none.
    int selectedCellRow = -1;
    int selectedCellColumn = -1;
    Pixmap toggleOn = 0;
    Pixmap toggleOff = 0;
};
