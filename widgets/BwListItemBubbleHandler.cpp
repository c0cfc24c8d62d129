// BwListItemBubbleHandler: pop-up help with the text of the entry or cell under the pointer.
#include "widgets/BwListItemBubbleHandler.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

// Follows the pointer over the client's widget and, at each motion event, gives the help the text
// of the entry or cell under it. create starts this; the destructor takes the event handler off
// only while help.widget is still the watched widget, as the owner may have destroyed it first.
BwListItemBubbleHandler::~BwListItemBubbleHandler() {
    if (watched != nullptr && help.widget == watched)
        XtRemoveEventHandler(watched, PointerMotionMask, False, onMotion, this);
}

void BwListItemBubbleHandler::create() {
    Widget w = client->widget();
    help.create(w, "itemBubble");
    XtAddEventHandler(w, PointerMotionMask, False, onMotion, this);
    watched = w;
}

BtStr BwListItemBubbleHandler::cellText(int row, int column) {
    BtStr result = "";
    if (row <= 0 || row > client->rowCount() || column <= 0 || column > client->columnCount())
        return result;
    // A callback that leaves the text untouched gives "", not the client's text.
    if (textCallback != nullptr)
        textCallback(this, result, row, textData);
    else
        result = client->text(row, column);
    return result;
}

void BwListItemBubbleHandler::onMotion(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    if (event->type != MotionNotify)
        return;
    BwListItemBubbleHandler* handler = static_cast<BwListItemBubbleHandler*>(clientData);
    int row = 0;
    int column = 0;
    const bool found = handler->client->itemAt(row, column, event->xmotion.x, event->xmotion.y);
    // Off the entries the text is replaced by "", so the last cell's text is not kept.
    handler->help.setText(found ? handler->cellText(row, column) : BtStr(""), 0);
}
