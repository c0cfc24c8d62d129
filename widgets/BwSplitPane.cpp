// BwSplitPane: a drawing area split into two forms by a draggable sash.
#include "widgets/BwSplitPane.h"

#include <algorithm>

#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwWidgetUtils.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <X11/IntrinsicP.h>
#include <X11/cursorfont.h>

namespace {

// Lays out two forms and a sash by hand inside a drawing area and lets the user move the border.
// Resizes reach layout through the resize callback, which picks the realized or unrealized
// calculation; both end in place, which configures each part. A drag runs from onPress through
// startDrag and moveGuide to endDrag, which passes the new left width to layoutRealized. The
// parts' current widths are the only record of the border position, so each layout starts from the
// result of the previous one. Destroying the pane clears the widget pointers, and later calls to
// manage, unmanage or layout then do nothing.
constexpr unsigned int kDragModifiers = ShiftMask | ControlMask | Mod1Mask;
// Presses are included so that a second press during the grab also reaches the sash and can end
// the drag.
constexpr unsigned int kGrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

}  // namespace

BwSplitPane::BwSplitPane() : callbacks(this) {}

BwSplitPane::~BwSplitPane() {
    // Null here means the widgets are already gone and took their handlers with them. Otherwise
    // the handlers come off before the destruction, so that none is called with an object that is
    // being torn down.
    if (pane != nullptr) {
        XtRemoveCallback(pane, XmNdestroyCallback, onPaneDestroyed, this);
        XtRemoveEventHandler(pane, VisibilityChangeMask, False, onVisibility, this);
        XtRemoveEventHandler(sash, ButtonPressMask, False, onPress, this);
        XtRemoveEventHandler(sash, ButtonReleaseMask, False, onRelease, this);
        XtRemoveEventHandler(sash, PointerMotionMask, False, onMotion, this);
        if (dragging)
            XtUngrabPointer(sash, XtLastTimestampProcessed(display));
        BwDestroyWidget(pane);
    }
    // The GC and the cursor are server resources that don't go away with the widgets, so they are
    // freed even when the pane was destroyed earlier.
    if (guideGC != nullptr)
        XFreeGC(display, guideGC);
    if (dragCursor != 0)
        XFreeCursor(display, dragCursor);
}

void BwSplitPane::create(Widget parent, const char* name, const BwArgList& args) {
    // Kept separately because the destructor needs it after the pane may have gone.
    display = XtDisplay(parent);
    BwArgList paneArgs(args);
    paneArgs.add(XmNmarginWidth, 0);
    paneArgs.add(XmNmarginHeight, 0);
    paneArgs.add(XmNallowOverlap, True);
    pane = BwCreateWidget(XmCreateDrawingArea, parent, name, paneArgs);
    XtAddCallback(pane, XmNdestroyCallback, onPaneDestroyed, this);
    callbacks.addCallback(pane, XmNresizeCallback, &BwSplitPane::onResize, nullptr);

    leftForm = BwVaCreateManagedWidget(XmCreateForm, pane, "leftForm", XmNresizable, static_cast<XtArgVal>(True),
                                       XmNresizePolicy, static_cast<XtArgVal>(XmRESIZE_GROW), nullptr);
    sash = BwVaCreateManagedWidget(XmCreateForm, pane, "sash", XmNwidth, static_cast<XtArgVal>(kSashWidth),
                                   XmNshadowThickness, static_cast<XtArgVal>(BwGetShadowThickness()),
                                   XmNshadowType, static_cast<XtArgVal>(XmSHADOW_OUT), nullptr);
    BwArgList separatorArgs;
    separatorArgs.add(XmNorientation, XmVERTICAL);
    separatorArgs.add(XmNseparatorType, XmSINGLE_LINE);
    separatorArgs.attachForm("LRTB");
    BwCreateManagedWidget(XmCreateSeparatorGadget, sash, "sashSep", separatorArgs);
    rightForm = BwVaCreateManagedWidget(XmCreateForm, pane, "rightForm", XmNresizable, static_cast<XtArgVal>(False),
                                        nullptr);

    XtAddEventHandler(sash, ButtonPressMask, False, onPress, this);
    XtAddEventHandler(sash, ButtonReleaseMask, False, onRelease, this);
    XtAddEventHandler(pane, VisibilityChangeMask, False, onVisibility, this);
}

void BwSplitPane::manage() {
    if (pane != nullptr)
        XtManageChild(pane);
}

void BwSplitPane::unmanage() {
    if (pane != nullptr)
        XtUnmanageChild(pane);
}

bool BwSplitPane::isManaged() const { return pane != nullptr && XtIsManaged(pane); }

void BwSplitPane::layout() {
    if (pane == nullptr)
        return;
    // Before realization there are no windows to move out of sight, so the two cases share only
    // the one-part handling.
    if (XtIsRealized(pane))
        layoutRealized(nullptr);
    else
        layoutUnrealized();
}

void BwSplitPane::onResize(XtPointer, XtPointer) { layout(); }

void BwSplitPane::updateVisibility() {
    const auto show = [](Widget widget, bool shown) {
        if (shown && !XtIsManaged(widget))
            XtManageChild(widget);
        else if (!shown && XtIsManaged(widget))
            XtUnmanageChild(widget);
    };
    show(leftForm, !leftHidden);
    show(rightForm, !rightHidden);
    show(sash, !leftHidden && !rightHidden);
}

void BwSplitPane::paneSize(int* width, int* height) const {
    Dimension w = 0;
    Dimension h = 0;
    BwGetSize(pane, &w, &h);
    *width = w;
    *height = h;
}

int BwSplitPane::partWidth(Widget form) const {
    // A collapsed form is really 1 pixel wide; reporting that pixel would let it creep into the
    // next width calculation.
    if ((form == leftForm && leftCollapsed) || (form == rightForm && rightCollapsed))
        return 0;
    Dimension width = 0;
    BwGetSize(form, &width, nullptr);
    return width;
}

void BwSplitPane::place(Widget widget, int x, int width, int height) {
    // X refuses windows 0 pixels wide or high: a part squeezed to nothing keeps one pixel and is
    // not mapped until it gets room again.
    const bool collapsed = width <= 0;
    if (widget == leftForm)
        leftCollapsed = collapsed;
    else if (widget == rightForm)
        rightCollapsed = collapsed;
    // The sash is exempt because its callers pass the fixed positive kSashWidth.
    if (widget != sash)
        XtSetMappedWhenManaged(widget, collapsed ? False : True);
    XtConfigureWidget(widget, static_cast<Position>(x), 0, static_cast<Dimension>(std::max(width, 1)),
                      static_cast<Dimension>(std::max(height, 1)), 0);
}

bool BwSplitPane::layoutOnePart(int* width, int* height) {
    updateVisibility();
    paneSize(width, height);
    // With a pane width of 0 the parts are left untouched, so their widths survive until there is
    // room to divide.
    if ((leftHidden && rightHidden) || *width == 0)
        return true;
    if (leftHidden)
        place(rightForm, 0, *width, *height);
    else if (rightHidden)
        place(leftForm, 0, *width, *height);
    return leftHidden || rightHidden;
}

void BwSplitPane::layoutUnrealized() {
    int width = 0;
    int height = 0;
    if (layoutOnePart(&width, &height))
        return;
    const int leftNow = partWidth(leftForm);
    // Caps the left part when the sash would not fit beside it. Width 80 and left 100: 80 <= 108,
    // so left becomes 71.
    int left = width <= leftNow + kSashWidth - 1 ? width - kSashWidth : leftNow;
    int right = partWidth(rightForm);
    // What is left over, or missing when negative, goes to one side. Width 300, left 100 and right
    // 50 leave 141, so the right part grows to 191 or the left to 241.
    const int change = width - (left + kSashWidth + right);
    if (rightTakesChange)
        right += change;
    else
        left += change;
    left = std::max(left, 0);
    right = std::max(right, 0);
    place(leftForm, 0, left, height);
    place(sash, left, kSashWidth, height);
    place(rightForm, left + kSashWidth, right, height);
}

// A null givenLeftWidth means a resize, which starts from the left part's present width; endDrag
// passes the width the user chose.
void BwSplitPane::layoutRealized(const int* givenLeftWidth) {
    int width = 0;
    int height = 0;
    if (layoutOnePart(&width, &height))
        return;
    const int leftNow = givenLeftWidth != nullptr ? *givenLeftWidth : partWidth(leftForm);
    // Equality counts as pinned too: a right part of width 0 would be collapsed and lose the width
    // that is kept here. With width 200 and left 195, left becomes 191, the sash sits at 191 and
    // the right part starts at 200.
    if (leftNow + kSashWidth >= width) {
        // The sash is pinned to the right edge. The right part keeps its width for a later
        // widening but moves out past the edge, where it would otherwise cover the left part.
        place(leftForm, 0, std::max(width - kSashWidth, 0), height);
        place(sash, width - kSashWidth, kSashWidth, height);
        place(rightForm, width, partWidth(rightForm), height);
        return;
    }
    int left = leftNow;
    int right = 0;
    // After a drag the right part takes the remainder whatever rightTakesChange says, because the
    // user has fixed the left width. The remainder is positive, since the pinned case has returned
    // already.
    if (givenLeftWidth != nullptr || rightTakesChange) {
        right = width - left - kSashWidth;
    } else {
        right = partWidth(rightForm);
        const int change = width - (left + kSashWidth + right);
        // The left part absorbs the change until it runs out. Left 100, right 60 and width 120
        // give change -49, so left becomes 51. Left 30, right 200 and width 150 give -89, more
        // than left can cover, so left becomes 0 and right shrinks to 141.
        if (change < 0 && left < -change) {
            left = 0;
            right = width - kSashWidth;
        } else {
            left = width - kSashWidth - right;
        }
    }
    place(leftForm, 0, left, height);
    place(sash, left, kSashWidth, height);
    place(rightForm, left + kSashWidth, right, height);
}

void BwSplitPane::startDrag(const XButtonEvent& event) {
    if (dragCursor == 0)
        dragCursor = XCreateFontCursor(display, XC_sb_h_double_arrow);
    dragging = true;
    // With owner events off, pointer events go to the sash even when the pointer is over another
    // widget, so the drag continues outside the narrow sash.
    XtGrabPointer(sash, False, kGrabEvents, GrabModeAsync, GrabModeAsync, None, dragCursor,
                  XtLastTimestampProcessed(display));
    // Registered for the length of the drag only; endDrag removes it.
    XtAddEventHandler(sash, PointerMotionMask, False, onMotion, this);
    dragStartX = event.x_root;
    moveGuide(event.x_root);
}

void BwSplitPane::endDrag(int rootX) {
    // Drawing the XOR line a second time erases it. This must precede the new layout, while the
    // pixels beneath are still those it was drawn over.
    if (guideX >= 0)
        drawGuide(guideX);
    guideX = -1;
    XtUngrabPointer(sash, XtLastTimestampProcessed(display));
    XtRemoveEventHandler(sash, PointerMotionMask, False, onMotion, this);
    dragging = false;
    int width = 0;
    int height = 0;
    paneSize(&width, &height);
    // The pointer's travel in root coordinates is added to the old width: left 100, start 500 and
    // release at 460 give 60.
    int left = std::max(partWidth(leftForm) + (rootX - dragStartX), 0);
    // Keeps the whole sash inside the pane: at width 200, a left width of 192 or more becomes 191,
    // which layoutRealized then treats as pinned.
    if (left >= width - (kSashWidth - 1))
        left = width - kSashWidth;
    layoutRealized(&left);
}

void BwSplitPane::moveGuide(int rootX) {
    Position paneRootX = 0;
    Position paneRootY = 0;
    XtTranslateCoords(pane, 0, 0, &paneRootX, &paneRootY);
    int width = 0;
    int height = 0;
    paneSize(&width, &height);
    // Converts to pane coordinates and clamps to the pane's columns: with the pane at root x 300
    // and width 200, root 290 gives 0 and root 560 gives 199.
    const int x = std::min(std::max(rootX - paneRootX, 0), std::max(width - 1, 0));
    if (x == guideX)
        return;
    // The old line must be erased at its own x before guideX is overwritten, or it would stay on
    // the screen.
    if (guideX >= 0)
        drawGuide(guideX);
    drawGuide(x);
    guideX = x;
}

void BwSplitPane::drawGuide(int x) {
    if (!XtIsRealized(pane))
        return;
    // Created late because XCreateGC needs the pane's window.
    if (guideGC == nullptr) {
        Pixel background = 0;
        Pixel foreground = 0;
        XtVaGetValues(sash, XmNbackground, &background, XmNforeground, &foreground, nullptr);
        XGCValues values;
        values.function = GXxor;
        // XOR with this value turns background pixels into foreground and back: background 15 and
        // foreground 3 give 12, and 15 ^ 12 is 3.
        values.foreground = background ^ foreground;
        // The child forms cover the pane; without this mode the line would be clipped away beneath
        // them.
        values.subwindow_mode = IncludeInferiors;
        guideGC = XCreateGC(display, XtWindow(pane), GCFunction | GCForeground | GCSubwindowMode, &values);
    }
    int width = 0;
    int height = 0;
    paneSize(&width, &height);
    XDrawLine(display, XtWindow(pane), guideGC, x, 0, x, height);
}

void BwSplitPane::onPress(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    BwSplitPane* self = static_cast<BwSplitPane*>(clientData);
    // A press of any button during a drag finishes it at that point. The release that follows
    // finds dragging false and is ignored.
    if (self->dragging) {
        self->endDrag(event->xbutton.x_root);
        return;
    }
    if (event->xbutton.button == Button1 && (event->xbutton.state & kDragModifiers) == 0)
        self->startDrag(event->xbutton);
}

void BwSplitPane::onRelease(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    BwSplitPane* self = static_cast<BwSplitPane*>(clientData);
    if (self->dragging && event->xbutton.button == Button1)
        self->endDrag(event->xbutton.x_root);
}

void BwSplitPane::onMotion(Widget, XtPointer clientData, XEvent* event, Boolean*) {
    BwSplitPane* self = static_cast<BwSplitPane*>(clientData);
    if (self->dragging)
        self->moveGuide(event->xmotion.x_root);
}

// A cursor can only be set on an existing window, so it is applied when the pane reports
// visibility rather than in create.
void BwSplitPane::onVisibility(Widget, XtPointer clientData, XEvent*, Boolean*) {
    BwSplitPane* self = static_cast<BwSplitPane*>(clientData);
    if (self->sash != nullptr && XtIsRealized(self->sash))
        BwSetFontCursor(self->sash, XC_sb_h_double_arrow);
}

// The GC, the cursor and the display are left alone, because the destructor still has to free the
// first two through the third.
void BwSplitPane::onPaneDestroyed(Widget, XtPointer clientData, XtPointer) {
    BwSplitPane* self = static_cast<BwSplitPane*>(clientData);
    self->pane = nullptr;
    self->leftForm = nullptr;
    self->sash = nullptr;
    self->rightForm = nullptr;
    self->dragging = false;
    self->guideX = -1;
}
