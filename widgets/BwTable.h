// BwTable: the Motif table control: an optional title bar, a grid of rows, an optional child area
// and an optional button column, in one form.
#pragma once

#include <vector>

#include "toolkit/BtArray.h"
#include "toolkit/BtDArray.h"
#include "toolkit/BtStr.h"
#include "widgets/BuTable.h"
#include "widgets/BwArgList.h"
#include "widgets/BwGrid.h"
#include "widgets/BwListBtns.h"
#include "widgets/BwListItemBubbleHandler.h"
#include "widgets/BwListTitle.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// The Motif types of the table model.
struct BwTablePolicy {
    using Pixmap = ::Pixmap;
    using Widget = ::Widget;
};

/// How the operator's clicks select in a table.
enum class BwTableSelectionPolicy {
    /// Clicks select nothing.
    kNone = 0,
    /// A click selects its row alone; a click on the selected row deselects it.
    kSingleRow = 1,
    /// A click selects its row alone, and the owner hears of it.
    kBrowseRow = 2,
    /// A click adds its row to the selection or takes it out.
    kMultipleRows = 3,
    /// Clicks select single cells, no rows.
    kCells = 4,
};

/// Owners set the configuration fields, may add rows, call create (rows added before are shown
/// then) and manage. Its widgets: the outer form (named by the owner), the title bar "listTitle",
/// the grid "gridWidget", "childArea" and the button column "btnForm". Operations that reach the
/// grid need create first; rowCount, visibleRowCount and gridColumnCount answer without it.
/// Positions in the clients count from 1, rows and columns of the table from 0.
class BwTable : public BuTable<BwTablePolicy> {
public:
    using SelectionCallback = void (*)(BwTable* table, void* data);
    using CellCallback = void (*)(BwTable* table, int row, int column, void* data);

    /// The table as its title bar sees it.
    class TitleClient : public BwListTitleClient<BwTable> {
    public:
        explicit TitleClient(BwTable* table) : table(table) {}
        bool isMultiSelect() override;
        bool hasSelection() override;
        int firstSelectedPosition() override;
        void selectPosition(int position, bool notify) override;
        bool selectPositions(const BtArray<int>& positions, bool notify) override;
        /// The "All" toggle does nothing for a table.
        void selectAll() override {}
        void deselectAll(bool notify) override;
        void showSelection() override;
        BtDArray<BtStr> itemTexts() override;
        BtArray<void*> items() override;

    private:
        BwTable* table;
    };

    /// The table as its button column sees it.
    class BtnsClient : public BuListBtnsClient<BwTable> {
    public:
        explicit BtnsClient(BwTable* table) : BuListBtnsClient<BwTable>(table) {}
        bool hasSelection() override;
        BtArray<int> selectedPositions() override;
        int topPosition() override;
        int bottomPosition() override;
        void swapPositions(int a, int b) override;
        void selectPosition(int position, bool notify) override;
        void setTopPosition(int position) override;
        void setBottomPosition(int position) override;
        int itemCount() override;
    };

    /// The table as its cell tool tip sees it.
    class ItemBubbleClient : public BwListItemBubbleHandler::ListClient {
    public:
        explicit ItemBubbleClient(BwTable* table) : table(table) {}
        /// The content cell under the point; false (and 0, 0) over the heading or no cell.
        bool itemAt(int& row, int& column, int x, int y) override;
        int rowCount() override;
        int columnCount() override;
        /// The model cell's text; "" for a null text.
        BtStr text(int row, int column) override;
        Widget widget() override;

    private:
        BwTable* table;
    };

    BwTable();
    /// Releases the clients, the title bar, the button column and the rows; the widgets go with
    /// their parent.
    ~BwTable();
    BwTable(const BwTable&) = delete;
    BwTable& operator=(const BwTable&) = delete;

    int rowCount() override;
    bool notCreated() override { return form == nullptr; }
    void setCellText(int row, int column, const BtStr& text) override;
    void setCellToggle(int row, int column, bool state) override;
    /// Deletes the rows (any order, repeats allowed), runs from the end; a frozen grid stays
    /// frozen. Needs create.
    void deleteRows(const BtArray<int>& rowsToDelete) override;
    BtDArray<int> selectedRows() override;
    void swapRows(int a, int b) override;
    bool hasSelection() override;
    /// The row becomes the selection; the focus moves to it, staying in its column.
    void selectRow(int row, bool notify) override;
    void deselectAll(bool notify) override;
    /// Makes the last selected row visible, then the first.
    void showSelection() override;
    void freeze() override;
    void thaw() override;
    void addGridRow() override;
    void addGridColumns() override;
    BuListBtnsBase& buttons() override { return buttonColumn; }
    bool gridCellToggle(int row, int column) override;
    void cellChanged(int row, int column) override;
    void deleteAllGridRows() override;
    /// Writes the titles into the heading row, which is made on first use, in the parent's
    /// colours.
    void setGridColumnTitles(const BtDArray<BtStr>& titles) override;
    void setSortIndicator(int column, int descending) override;
    void setGridCellToggle(BuTableCellPosition position, bool state) override;
    void setGridCellPixmap(BuTableCellPosition position, const Cell& cell) override;
    void setGridCellString(BuTableCellPosition position, const Cell& cell) override;

    /// Builds the widgets under the parent; the outer form stays unmanaged.
    void create(Widget parent, const char* name, const BwArgList& formArgs);
    /// Brings the button column up to date, then manages the form.
    void manage();
    void unmanage();
    /// Appends a row of text cells.
    void addRow(const BtDArray<BtStr>& texts, void* data);
    void addRow(const BtStr& text, void* data);
    void appendRows(const std::vector<Row>& newRows);
    void setRows(const std::vector<Row>& newRows);
    /// Deletes one row; the button column is not brought up to date.
    void deleteRow(int row);
    /// deleteRows with the rows of those data; data in no row are skipped.
    void deleteRowsByData(const BtArray<void*>& data);
    /// The first row with that data; -1 when none.
    int findRow(void* data) const;
    BtArray<void*> allRowData() const;
    BtArray<void*> selectedRowData();
    /// Per row its non-null cell texts in column order, joined by single blanks.
    BtDArray<BtStr> rowTexts() const;
    /// Per row that cell's text; "" for a null text.
    BtDArray<BtStr> columnTexts(int column) const;
    void setCellPixmap(int row, int column, Pixmap pixmap);
    /// The same on the row with the data, which must exist.
    void setCellTextByData(void* data, int column, const BtStr& text);
    void setCellPixmapByData(void* data, int column, Pixmap pixmap);
    /// Shows the record's texts in the grid row of the model row with its data (joined with "|"
    /// and split over the cells); the model is not changed.
    void showRowStrings(const Row& row);
    void showRowsStrings(const std::vector<Row>& records);
    /// Freezes or thaws the grid; when freezing it returns whether it was frozen, else false.
    bool setLayoutFrozen(bool on);
    /// Keeps the widths (characters; 0 sizes a column by its content) and lays the columns out
    /// again when the form is managed.
    void setColumnWidths(const BtDArray<int>& widths);
    int gridColumnCount() const;
    /// In pixels.
    int columnWidth(int column) const;
    int rowHeight(int row) const;
    int cellContentHeight(int row, int column) const;
    int selectedRowCount() const;
    /// The rows become the selection (nothing selected for none); with notify the owner is told.
    void selectRows(const BtArray<int>& rowsToSelect, bool notify);
    void selectRowsByData(const BtArray<void*>& data, bool notify);
    /// The permutation of the model's rows, with the grid frozen while its rows change places.
    void reorderRows(const BtArray<int>& order);
    /// Deselects the row with the data, if any, without notification.
    void deselectRowByData(void* data);
    /// Brings the button column up to date, then tells the owner.
    void selectionChanged();
    void notifySelection();
    /// The first row shown.
    int scrollRow() const;
    /// The row becomes the first shown and gets the focus.
    void scrollToRow(int row);
    /// Scrolls so that the row is the last shown.
    void scrollToBottomRow(int row);
    void makeRowVisible(int row);
    int visibleRowCount() const;
    /// One past the last row in view.
    int viewEnd() const;
    /// Appends a grid row showing the cells, without touching the model.
    void writeGridRow(const std::vector<Cell>& cells) { writeModelRow(cells); }

    TitleClient* titleClient;
    BtnsClient* buttonsClient;
    ItemBubbleClient* itemHelpClient;
    BwListTitle<BwTable> titleBar;
    BwListBtns<BwTable> buttonColumn;
    BwListItemBubbleHandler itemHelp;
    BwGrid grid;
    Widget childArea = nullptr;
    bool hasChildArea = false;
    BwTableSelectionPolicy selectionPolicy = BwTableSelectionPolicy::kBrowseRow;
    /// Wished width of each column in characters (0: from the content); empty: all from content.
    BtDArray<int> columnWidths;
    /// Rows the grid shows; 0 leaves the grid's default.
    int visibleRows = 0;
    /// Space above the button column and above the child area.
    short buttonGap;
    short childAreaGap;
    /// Install the per-cell tool tip.
    bool itemBubbles = false;
    SelectionCallback selectionCallback = nullptr;
    void* selectionData = nullptr;
    CellCallback cellCallback = nullptr;
    void* cellData = nullptr;

private:
    /// The grid widget, or the end of the process before create.
    Widget requireGrid() const;
    void refreshButtons();
    /// The rows of those data in the data's order; data in no row are left out.
    BtArray<int> rowsOfData(const BtArray<void*>& data) const;
    /// Sets each column's width from the wished widths and the longest text.
    void layoutColumns();
    /// Writes every model row into the empty grid.
    void fillGrid();
    /// Whether the rows name every row of the grid.
    bool coversEveryRow(const BtArray<int>& someRows) const;

    static void onHeading(BwGrid*, int column, void* data);
    static void onGridSelection(BwGrid*, int row, void* data);
    static void onActivate(BwGrid*, int row, void* data);
    static void onToggle(BwGrid*, int row, int column, void* data);
};

/// The grid's selection policy (a BwGridSelectionPolicy) for a table's.
int BwTableGridPolicy(BwTableSelectionPolicy policy);
