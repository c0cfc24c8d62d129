// MotifCameraToggles: the main window's row of camera buttons, one toggle per camera, of which
// at most one is set.
#include "app/MotifCameraToggles.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "hostclient/BhCameraSettings.h"
#include "widgets/BwCreateWidget.h"
#include "widgets/BwStyle.h"
#include "widgets/BwToggles.h"
#include "widgets/BwWidgetUtils.h"

MotifCameraToggles::~MotifCameraToggles() { toggles.setSize(0); }

void MotifCameraToggles::createInForm(Widget parent, const BwArgList& args) { createForm(parent, args, kRadioBoxMode); }

void MotifCameraToggles::createWorkAreaInForm(Widget parent, const BwArgList& args) {
    createForm(parent, args, kWorkAreaMode);
}

// Nests the container in a scrolled window and that in the form. The order matters:
// createContainer reads mode and uses scroll as the parent, so both are set before it is called.
// The form is managed last, when its contents are complete.
void MotifCameraToggles::createForm(Widget parent, const BwArgList& args, int containerMode) {
    form = BwCreateWidget(XmCreateForm, parent, "cameraTogglesForm", args);
    mode = containerMode;
    // With the automatic policy the scrolled window makes its own clip window and scroll bars,
    // which arrange and scrollBarWidth later ask it for.
    BwArgList scrollArgs("scrollingPolicy", static_cast<XtArgVal>(XmAUTOMATIC), "scrollBarDisplayPolicy",
                         static_cast<XtArgVal>(XmAS_NEEDED), nullptr);
    scrollArgs.attachForm("LRTB");
    scroll = BwCreateWidget(XmCreateScrolledWindow, form, "cameraTogglesScroll", scrollArgs);
    BwStyleScrolledWindow(scroll);
    // Nothing marks the toggles off while they all show.
    XtVaSetValues(scroll, XmNshadowThickness, 0, nullptr);
    Widget clip = nullptr;
    XtVaGetValues(scroll, XmNclipWindow, &clip, nullptr);
    if (clip != nullptr) {
        XtVaSetValues(clip, XmNshadowThickness, 0, nullptr);
    }
    XtManageChild(scroll);
    container = createContainer();
    XtManageChild(form);
}

// Makes the container and names it as the scrolled window's work window, but leaves storing it to
// the caller, so that setCameras can still reach the old one. The 10 for "numColumns" is only a
// start; fill sets the real number of rows.
Widget MotifCameraToggles::createContainer() {
    BwArgList args("orientation", static_cast<XtArgVal>(XmHORIZONTAL), "packing", static_cast<XtArgVal>(XmPACK_COLUMN),
                   "numColumns", static_cast<XtArgVal>(10), "spacing", static_cast<XtArgVal>(0), "resizeHeight",
                   static_cast<XtArgVal>(True), "resizeWidth", static_cast<XtArgVal>(True), nullptr);
    args.attachForm("LRTB");
    Widget made = mode == kRadioBoxMode ? BwCreateManagedWidget(XmCreateRadioBox, scroll, "cameraRadioBox", args)
                                        : BwCreateManagedWidget(XmCreateWorkArea, scroll, "cameraWorkArea", args);
    XtVaSetValues(scroll, XmNworkWindow, made, nullptr);
    return made;
}

void MotifCameraToggles::setCameras(const BtArray<BtStr>& names, XtCallbackProc callback, XtPointer clientData) {
    // The pop-ups stop watching their buttons while the buttons still exist.
    toggles.setSize(0);
    // The new container becomes the work window before the old one is destroyed, so the scrolled
    // window does not refer to a widget that is gone. The old buttons go with their container.
    Widget old = container;
    container = createContainer();
    if (old != nullptr) {
        XtUnmanageChild(old);
        BwDestroyWidget(old);
    }
    fill(names, callback, clientData, 0);
}

// Brings the toggles to one per name, keeping those that exist: with three toggles and five names,
// only cam4Btn and cam5Btn are created, and the first three keep their callback and help.
// setCameras empties the array beforehand, so there every toggle is new.
void MotifCameraToggles::fill(const BtArray<BtStr>& names, XtCallbackProc callback, XtPointer clientData,
                              int borderWidth) {
    const int n = names.size;
    // Stays 0 when no toggle is set, which keeps the check at the end from selecting anything.
    int selected = 0;
    for (int i = 0; i < toggles.size; ++i) {
        if (BwToggleIsSet(toggles[i].widget)) {
            selected = i;
            break;
        }
    }
    for (int i = n; i < toggles.size; ++i) {
        if (toggles[i].widget != nullptr) {
            BwDestroyWidget(toggles[i].widget);
        }
    }
    // With an unlimited height the preferred row length always fits, so only the count matters
    // here: 20 cameras give one row, 21 give two, 45 give (45 + 19) / 20 = 3, and none still gives
    // one. arrange may choose other rows later, once the room is known.
    setRows(MainWindowToggleRows(n, 1, 1, 0, INT_MAX, 0).rows());
    const int old = toggles.size < n ? toggles.size : n;
    toggles.resize(n);
    for (int i = old; i < n; ++i) {
        const int number = i + 1;
        char name[32];
        std::snprintf(name, sizeof name, "cam%dBtn", number);
        char label[16];
        std::snprintf(label, sizeof label, "%d", number);
        BwArgList args;
        args.add("labelString", reinterpret_cast<XtArgVal>(args.ownXmString(label)));
        args.add("indicatorOn", static_cast<XtArgVal>(False));
        args.add("shadowThickness", static_cast<XtArgVal>(BwGetShadowThickness()));
        args.add("highlightThickness", static_cast<XtArgVal>(BwGetHighlightThickness()));
        args.add("set", static_cast<XtArgVal>(False));
        args.add("marginWidth", static_cast<XtArgVal>(5));
        args.add("recomputeSize", static_cast<XtArgVal>(False));
        // The number from 1, not the index, by which a callback shared by all toggles can tell
        // which one changed.
        args.add("userData", static_cast<XtArgVal>(number));
        args.add("borderWidth", static_cast<XtArgVal>(borderWidth));
        // Never a keyboard focus: its frame would look like the selection, and the F-keys and
        // keypad keys choose cameras.
        args.add("traversalOn", static_cast<XtArgVal>(False));
        Widget button = BwCreateManagedWidget(XmCreateToggleButton, container, name, args);
        toggles[i].widget = button;
        if (callback != nullptr) {
            XtAddCallback(button, XmNvalueChangedCallback, callback, clientData);
        }
        if (!names[i].isNull()) {
            toggles[i].help->create(button, "helpBubble");
            toggles[i].help->setText(BhDovraProtocol::printableName(names[i]), 0);
        }
    }
    // When the set toggle was among those removed, the first one takes over, with notification so
    // that its callback runs. For example, with index 4 set and three names left, 4 >= 3 selects
    // toggle 0.
    if (n >= 1 && selected >= n) {
        XmToggleButtonSetState(toggles[0].widget, True, True);
    }
}

void MotifCameraToggles::setRows(int rows) {
    // A horizontal row-column's "numColumns" counts its rows.
    BwSetValue(container, "numColumns", static_cast<XtArgVal>(rows < 1 ? 1 : rows));
}

// A toggle already set is not pressed again, as a press could turn it off, but it is still
// scrolled into view. The index must be that of an existing toggle, here and in press and isSet.
void MotifCameraToggles::select(int index) {
    if (!isSet(index)) {
        press(index);
    }
    bringIntoView(index);
}

void MotifCameraToggles::press(int index) {
    BwPressButton(toggles[index].widget);
    bringIntoView(index);
}

// An index of -1 matches no toggle, so all are unset, and bringIntoView then ignores it.
void MotifCameraToggles::setOnly(int index) {
    for (int i = 0; i < toggles.size; ++i) {
        BwSetToggleQuietly(toggles[i].widget, i == index ? 1 : 0);
    }
    bringIntoView(index);
}

void MotifCameraToggles::bringIntoView(int index) {
    if (index >= 0 && index < toggles.size && scroll != nullptr) {
        XmScrollVisible(scroll, toggles[index].widget, 0, 0);
    }
}

// Fixes the number of rows, then sizes the scrolled window around what the container asks for.
// When all rows show, that is the container's own wish; otherwise the height is cut to the rows in
// view and room for the scroll bar is added. With 2 rows shown, buttons 25 high and margins of 6
// in all, the height is 2 * 25 + 6 = 56; no gaps count, since the container's spacing is 0.
void MotifCameraToggles::arrange(const MainWindowToggleRows& rows) {
    if (container == nullptr) {
        return;
    }
    setRows(rows.rows());
    XtWidgetGeometry wanted{};
    // Asks for the preferred size, which depends on the number of rows, so it must follow setRows.
    XtQueryGeometry(container, nullptr, &wanted);
    int width = wanted.width;
    int height = wanted.height;
    if (rows.scrolls()) {
        width += scrollBarWidth();
        height = rows.shownRows() * buttonHeight() + marginHeight();
    }
    XtVaSetValues(scroll, XmNwidth, width, XmNheight, height, nullptr);
    // The scrolled window may keep more beside the view than its scroll bar tells.
    Widget clip = nullptr;
    XtVaGetValues(scroll, XmNclipWindow, &clip, nullptr);
    Dimension shown = 0;
    XtVaGetValues(clip, XmNwidth, &shown, nullptr);
    // If the view came out narrower than the buttons, the window is widened by the shortfall: 400
    // wanted and 396 shown adds 4. Otherwise a horizontal scroll bar would appear as well and take
    // height from the rows.
    if (rows.scrolls() && shown < wanted.width) {
        XtVaSetValues(scroll, XmNwidth, width + (wanted.width - shown), nullptr);
    }
}

int MotifCameraToggles::buttonWidth() const { return largest(XmNwidth); }

int MotifCameraToggles::buttonHeight() const { return largest(XmNheight); }

int MotifCameraToggles::largest(const char* dimension) const {
    int most = 0;
    for (int i = 0; i < toggles.size; ++i) {
        // XtVaGetValues writes a value of the resource's own type through the pointer, so it needs
        // a Dimension here and not an int.
        Dimension size = 0;
        XtVaGetValues(toggles[i].widget, dimension, &size, nullptr);
        most = std::max(most, static_cast<int>(size));
    }
    return most;
}

// Adds the bar's border on both sides and the gap between bar and view: a bar 15 wide with border
// 1 and spacing 4 takes 15 + 2 + 4 = 21. Without a bar only the gap is counted.
int MotifCameraToggles::scrollBarWidth() const {
    Widget bar = nullptr;
    Dimension spacing = 0;
    XtVaGetValues(scroll, XmNverticalScrollBar, &bar, XmNspacing, &spacing, nullptr);
    if (bar == nullptr) {
        return spacing;
    }
    Dimension width = 0;
    Dimension border = 0;
    XtVaGetValues(bar, XmNwidth, &width, XmNborderWidth, &border, nullptr);
    return width + 2 * border + spacing;
}

// The row-column's margin lies on both sides, hence twice its value; marginHeight does the same
// for top and bottom.
int MotifCameraToggles::marginWidth() const {
    Dimension margin = 0;
    XtVaGetValues(container, XmNmarginWidth, &margin, nullptr);
    return 2 * margin;
}

int MotifCameraToggles::marginHeight() const {
    Dimension margin = 0;
    XtVaGetValues(container, XmNmarginHeight, &margin, nullptr);
    return 2 * margin;
}

bool MotifCameraToggles::isSet(int index) const { return BwToggleIsSet(toggles[index].widget) != 0; }
