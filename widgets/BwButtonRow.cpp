// BwButtonRow: push buttons in one form given a common width and height and spread across it.
#include "widgets/BwButtonRow.h"

#include <algorithm>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

namespace {

// Spreads a form's buttons over its width in rows. Adding the first button hooks the row to the
// parent form, whose structure events then run the layout. A layout first settles the common width
// and height if they are not known, then positions each row by left offsets from the form. The
// buttons stay in one list that rowStarts cuts into rows by index. When the form is destroyed the
// list is emptied, so later layouts do nothing.
bool isPushButton(Widget widget) { return XmIsPushButton(widget) || XmIsPushButtonGadget(widget); }

XtWidgetGeometry preferredGeometry(Widget widget) {
    XtWidgetGeometry preferred = {};
    XtQueryGeometry(widget, nullptr, &preferred);
    return preferred;
}

}  // namespace

BwButtonRow::BwButtonRow()
    : rowStarts{0}, parent(nullptr), widthKnown(false), heightKnown(false), width(0), height(0) {}

BwButtonRow::~BwButtonRow() { stopWatching(); }

void BwButtonRow::add(Widget button) {
    if (buttons.empty()) {
        XtVaSetValues(button, XmNleftAttachment, XmATTACH_FORM, nullptr);
        parent = XtParent(button);
        XtAddEventHandler(parent, StructureNotifyMask, True, onStructure, this);
        XtAddCallback(parent, XmNdestroyCallback, onParentDestroyed, this);
    } else {
        // A provisional chain from button to button; layoutRow later replaces it with offsets from
        // the form.
        XtVaSetValues(button, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, buttons.back(), nullptr);
    }
    buttons.push_back(button);
    // The new button may be wider than the rest, so the next layout measures them all again; the
    // common height is kept.
    widthKnown = false;
}

void BwButtonRow::startRow() {
    // With three buttons added, rowStarts goes from {0} to {0, 3}; a second call finds 3 already
    // there and adds nothing.
    if (rowStarts.back() < count())
        rowStarts.push_back(count());
}

void BwButtonRow::remove(Widget button) {
    auto it = std::find(buttons.begin(), buttons.end(), button);
    if (it == buttons.end())
        return;
    // The remaining buttons keep their width and place until a later layout, and the width is
    // measured again only after an add.
    buttons.erase(it);
    if (buttons.empty())
        stopWatching();
}

bool BwButtonRow::allChildrenOf(Widget widget) const {
    // Also true for a row without buttons.
    return std::all_of(buttons.begin(), buttons.end(), [widget](Widget b) { return XtParent(b) == widget; });
}

void BwButtonRow::onStructure(Widget, XtPointer clientData, XEvent*, Boolean*) {
    static_cast<BwButtonRow*>(clientData)->relayout();
}

void BwButtonRow::onParentDestroyed(Widget, XtPointer clientData, XtPointer) {
    BwButtonRow* row = static_cast<BwButtonRow*>(clientData);
    row->buttons.clear();
    row->parent = nullptr;
}

void BwButtonRow::stopWatching() {
    // Null before the first add and once the form is destroyed, when its handlers went with it.
    if (parent == nullptr)
        return;
    XtRemoveCallback(parent, XmNdestroyCallback, onParentDestroyed, this);
    XtRemoveEventHandler(parent, StructureNotifyMask, True, onStructure, this);
    parent = nullptr;
    buttons.clear();
}

void BwButtonRow::relayout() {
    if (buttons.empty())
        return;
    Dimension formWidth = 0;
    XtVaGetValues(XtParent(buttons.front()), XmNwidth, &formWidth, nullptr);
    if (!widthKnown) {
        width = 0;
        for (Widget button : buttons)
            width = std::max(width, preferredGeometry(button).width);
        for (Widget button : buttons)
            XtVaSetValues(button, XmNwidth, width, nullptr);
        widthKnown = true;
    }
    if (!heightKnown) {
        bool anyPushButton = false;
        height = 0;
        for (Widget button : buttons) {
            if (!isPushButton(button))
                continue;
            anyPushButton = true;
            height = std::max(height, preferredGeometry(button).height);
        }
        if (anyPushButton) {
            for (Widget button : buttons)
                XtVaSetValues(button, XmNheight, height, nullptr);
        }
        heightKnown = true;
    }
    for (size_t row = 0; row < rowStarts.size(); ++row) {
        const int first = rowStarts[row];
        const int end = row + 1 < rowStarts.size() ? rowStarts[row + 1] : count();
        // Skips a row that was begun but has no button yet. Removing buttons does not alter
        // rowStarts, so the end is limited to the buttons that exist.
        if (first < count())
            layoutRow(first, std::min(end, count()), formWidth);
    }
}

void BwButtonRow::layoutRow(int first, int end, Dimension formWidth) {
    const int n = end - first;
    uint16_t start = 0;
    uint16_t gap = 0;
    if (formWidth >= n * width) {
        // Three buttons of 80 in a form 400 wide leave 160: start is 3 * 160 / 8 = 60 and gap 20,
        // giving offsets 60, 160 and 260 and a right margin of 60. A single button gets half the
        // spare room and is centred. Integer division leaves any remainder at the right.
        start = static_cast<uint16_t>(n * (formWidth - n * width) / (3 * n - 1));
        gap = static_cast<uint16_t>(start / n);
    }
    for (int i = 0; i < n; ++i) {
        XtVaSetValues(buttons[first + i], XmNleftAttachment, XmATTACH_FORM, XmNleftOffset,
                      start + i * (gap + width), nullptr);
    }
}
