// BwButtonRow: push buttons in one form given a common width and height and spread across the
// form's width, one row at a time, again whenever the form changes size.
#pragma once

#include <cstdint>
#include <vector>

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// Lays out buttons that share one parent form. Every button gets the largest preferred width of
/// them all (computed again after each add) and the largest preferred height of the push buttons
/// among them (computed once, at the first layout). In a row of n buttons of width B in a form W
/// wide, the room left over is split into n - 1 gaps of d and two outer margins of n × d, where
/// n × d = n × (W - n × B) / (3n - 1); a form narrower than n × B packs the row from the left.
/// Vertical placement is the owner's. The layout runs on every structure event of the parent.
class BwButtonRow {
public:
    BwButtonRow();
    /// Stops watching the parent when it still exists.
    ~BwButtonRow();
    BwButtonRow(const BwButtonRow&) = delete;
    BwButtonRow& operator=(const BwButtonRow&) = delete;

    /// Appends a managed button of the parent form; the first one makes the row watch the form.
    void add(Widget button);
    /// The next button added begins a new row (nothing when no button was added since the last
    /// row began).
    void startRow();
    /// Lays the buttons out now.
    void relayout();
    /// Takes the button out; the last one out stops the watching.
    void remove(Widget button);
    /// True when every button's parent is the widget.
    bool allChildrenOf(Widget widget) const;

    int count() const { return static_cast<int>(buttons.size()); }
    /// The common width and height; 0 until computed.
    Dimension commonWidth() const { return width; }
    Dimension commonHeight() const { return height; }

private:
    static void onStructure(Widget, XtPointer clientData, XEvent*, Boolean*);
    static void onParentDestroyed(Widget, XtPointer clientData, XtPointer);
    void stopWatching();
    void layoutRow(int first, int end, Dimension formWidth);

    std::vector<Widget> buttons;
    /// Indexes into buttons at which a row begins, strictly ascending; 0 from construction.
    std::vector<int> rowStarts;
    Widget parent;
    bool widthKnown;
    bool heightKnown;
    Dimension width;
    Dimension height;
};
