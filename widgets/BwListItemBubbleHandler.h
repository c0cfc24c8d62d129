// BwListItemBubbleHandler: pop-up help that shows the full text of the list entry or table cell
// under the pointer, so that texts cut off by a narrow column can still be read.
#pragma once

#include "toolkit/BtStr.h"
#include "widgets/BwBubbleHelp.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Rows and columns count from 1; a list has one column. The handler knows nothing of the
/// control: it asks its client.
class BwListItemBubbleHandler {
public:
    /// What the control answers.
    class ListClient {
    public:
        virtual ~ListClient() = default;
        /// The entry or cell under the point (the widget's coordinates); false when there is none.
        virtual bool itemAt(int& row, int& column, int x, int y) = 0;
        virtual int rowCount() = 0;
        virtual int columnCount() = 0;
        /// The full text of the cell.
        virtual BtStr text(int row, int column) = 0;
        /// The widget the pointer moves over.
        virtual Widget widget() = 0;
    };

    /// Fills text for the row instead of the client; the column is not passed.
    using TextCallback = void (*)(BwListItemBubbleHandler* handler, BtStr& text, int row, void* data);

    explicit BwListItemBubbleHandler(ListClient* client) : client(client) {}
    BwListItemBubbleHandler(const BwListItemBubbleHandler&) = delete;
    BwListItemBubbleHandler& operator=(const BwListItemBubbleHandler&) = delete;
    /// The help goes; the owner destroys its widgets first.
    ~BwListItemBubbleHandler();

    /// Builds the help "itemBubble" on the client's widget and follows the pointer over it.
    void create();
    /// The text the help shows for the cell: "" outside 1..rowCount and 1..columnCount.
    BtStr cellText(int row, int column);

    BwBubbleHelp help;
    /// Not owned.
    ListClient* client;
    TextCallback textCallback = nullptr;
    void* textData = nullptr;

private:
    static void onMotion(Widget, XtPointer clientData, XEvent* event, Boolean*);

    Widget watched = nullptr;
};
