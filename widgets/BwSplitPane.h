// BwSplitPane: a drawing area split into a left and a right form by a sash that the user drags
// with mouse button 1 to move the border between them.
#pragma once

#include "widgets/BwArgList.h"
#include "widgets/BwCallbackHandler.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

/// The owner creates the pane, puts its widgets into leftForm and rightForm, then manages it.
/// While the sash is dragged an XOR guide line follows the pointer; the border moves when the
/// button is released. A part of width 0 counts as 0 but its form is unmapped (X windows cannot
/// be 0 pixels wide) until it is given room again; a right part that the pinned sash leaves no
/// room keeps its width just outside the pane's right edge.
class BwSplitPane {
public:
    /// Width of the sash between the parts, in pixels.
    static constexpr int kSashWidth = 9;

    BwSplitPane();
    /// Destroys the pane's widgets when they still exist, and the guide line's GC.
    ~BwSplitPane();
    BwSplitPane(const BwSplitPane&) = delete;
    BwSplitPane& operator=(const BwSplitPane&) = delete;

    /// Builds the drawing area (named name, with the arguments) and its three forms "leftForm",
    /// "sash" and "rightForm"; the drawing area stays unmanaged.
    void create(Widget parent, const char* name, const BwArgList& args = BwArgList());
    void manage();
    void unmanage();
    bool isManaged() const;

    BwCallbackHandler<BwSplitPane> callbacks;
    /// The XmDrawingArea; null before create and once destroyed.
    Widget pane = nullptr;
    Widget leftForm = nullptr;
    Widget sash = nullptr;
    Widget rightForm = nullptr;
    /// Hide one part; the sash is shown only when both parts are.
    bool leftHidden = false;
    bool rightHidden = false;
    bool dragging = false;
    /// Root x where the drag began.
    int dragStartX = 0;
    /// x of the guide line drawn in the pane; -1 when none.
    int guideX = -1;
    /// On a resize the right part absorbs the change of width (false: the left part does).
    bool rightTakesChange = true;
    /// XOR graphics context, made with the first guide line.
    GC guideGC = nullptr;

private:
    void onResize(XtPointer, XtPointer);
    /// Shows and hides the parts as leftHidden and rightHidden say and lays them out again.
    void layout();
    void updateVisibility();
    /// Shows and hides the parts and, with at most one shown, lays it over the whole pane; false
    /// when both parts are shown and still to be laid out. Gives the pane's size.
    bool layoutOnePart(int* width, int* height);
    void layoutUnrealized();
    void layoutRealized(const int* givenLeftWidth);
    void place(Widget widget, int x, int width, int height);
    /// The width a part had when last placed (0 for a collapsed part).
    int partWidth(Widget form) const;
    void paneSize(int* width, int* height) const;
    void startDrag(const XButtonEvent& event);
    void endDrag(int rootX);
    void moveGuide(int rootX);
    void drawGuide(int x);

    static void onPress(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onRelease(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onMotion(Widget, XtPointer clientData, XEvent* event, Boolean*);
    static void onVisibility(Widget, XtPointer clientData, XEvent*, Boolean*);
    static void onPaneDestroyed(Widget, XtPointer clientData, XtPointer);

    Display* display = nullptr;
    /// The pointer's shape during a drag, made with the first drag.
    Cursor dragCursor = 0;
    bool leftCollapsed = false;
    bool rightCollapsed = false;
};
