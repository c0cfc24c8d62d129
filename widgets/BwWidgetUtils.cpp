// BwWidgetUtils: finding widgets, setting and getting resources, labels, geometry, cursors and
// window-manager protocols.
#include "widgets/BwWidgetUtils.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "widgets/BwVarArgs.h"

// X headers last (see widgets/BwX11.h).
#include <X11/IntrinsicP.h>

namespace {

// Wraps common Xt, Motif and Xlib calls so that callers pass plain strings and numbers. Label and
// title setters meet in one helper that owns the temporary compound string, and both name lookups
// share one pattern search. The font cursors are the only state kept between calls, in a list that
// grows and is not freed here. Functions that use a widget's window directly, such as the cursor
// ones, need it realized first.
constexpr size_t kMaxNamePattern = 80;

Widget findByName(Widget root, const char* name) {
    // Room for 80 characters and the final null. The asterisk takes one, so at most 79 characters
    // of the name count, and longer names that agree that far find the same widget. The asterisk
    // lets the match lie at any depth below root.
    char pattern[kMaxNamePattern + 1];
    snprintf(pattern, sizeof pattern, "*%s", name);
    return XtNameToWidget(root, pattern);
}

struct CachedCursor {
    Display* display;
    unsigned int shape;
    Cursor cursor;
    CachedCursor* next;
};

CachedCursor* cursorCache = nullptr;

Cursor fontCursor(Display* display, unsigned int shape) {
    // Both display and shape must match, because a cursor id is valid only on the display that
    // created it.
    for (CachedCursor* entry = cursorCache; entry != nullptr; entry = entry->next) {
        if (entry->display == display && entry->shape == shape)
            return entry->cursor;
    }
    // The new entry points at the old head and then becomes the head, so earlier entries stay
    // reachable.
    CachedCursor* entry = new CachedCursor{display, shape, XCreateFontCursor(display, shape), cursorCache};
    cursorCache = entry;
    return entry->cursor;
}

// makeString is XmStringCreate, or XmStringCreateLtoR to take "\n" as a line break.
void setLabelText(Widget widget, const char* name, const char* text,
                  XmString (*makeString)(char*, XmStringCharSet) = XmStringCreate) {
    XmString string = makeString(const_cast<char*>(text), const_cast<char*>(XmFONTLIST_DEFAULT_TAG));
    XtVaSetValues(widget, name, string, nullptr);
    // The widget keeps its own copy of the string, so this one is freed here or it would leak on
    // each call.
    XmStringFree(string);
}

} // namespace

Widget BwWidgetByName(Widget root, const char* name) {
    Widget widget = findByName(root, name);
    if (widget == nullptr) {
        printf("BwWidgetByName(): unable to locate widget with name = '%s'\n", name);
        fflush(stdout);
        abort();
    }
    return widget;
}

int BwWidgetExists(Widget root, const char* name) { return findByName(root, name) != nullptr ? 1 : 0; }

void BwSetValue(Widget widget, const char* name, XtArgVal value) {
    Arg arg;
    XtSetArg(arg, const_cast<char*>(name), value);
    XtSetValues(widget, &arg, 1);
}

void BwSetValues(Widget widget, const char* name, ...) {
    BwVarArgs args;
    args.initEmpty();
    if (name != nullptr) {
        va_list ap;
        va_start(ap, name);
        // The first name is a declared parameter, outside the variable list, so its value is
        // fetched by hand before appendPairs reads the remaining pairs. A null first name sets
        // nothing.
        args.push(name, va_arg(ap, XtArgVal));
        args.appendPairs(ap);
        va_end(ap);
    }
    XtSetValues(widget, args.items(), static_cast<Cardinal>(args.count()));
    // XtSetValues has finished with the array by now, and the object has no destructor in its
    // class, so its memory must be released explicitly.
    args.release();
}

void BwGetValue(Widget widget, const char* name, XtPointer address) {
    Arg arg;
    XtSetArg(arg, const_cast<char*>(name), address);
    XtGetValues(widget, &arg, 1);
}

void BwGetSize(Widget widget, Dimension* width, Dimension* height) {
    if (width != nullptr)
        BwGetValue(widget, XmNwidth, width);
    if (height != nullptr)
        BwGetValue(widget, XmNheight, height);
}

void BwSetLabelString(Widget widget, const char* text) { setLabelText(widget, XmNlabelString, text); }

void BwSetLabelLines(Widget widget, const char* text) {
    setLabelText(widget, XmNlabelString, text, XmStringCreateLtoR);
}

void BwSetLabelInt(Widget widget, int value) {
    // Ample for a 32-bit int: -2147483648 takes 11 characters and the final null.
    char text[21];
    snprintf(text, sizeof text, "%d", value);
    BwSetLabelString(widget, text);
}

void BwSetLabelFormat(Widget widget, const char* format, float value) {
    char text[21];
    // The float is promoted to double in the call, so the format must hold one floating-point
    // conversion: "%.1f" with 2.5 gives "2.5".
    snprintf(text, sizeof text, format, value);
    BwSetLabelString(widget, text);
}

void BwSetDialogTitle(Widget widget, const char* text) { setLabelText(widget, XmNdialogTitle, text); }

void BwDestroyWidget(Widget widget) { XtDestroyWidget(widget); }

void BwRedrawWidget(Widget widget) {
    // Gadgets fail the first test: they have no window of their own, and XtWindow may not be asked
    // about them.
    if (!XtIsWidget(widget) || XtWindow(widget) == 0)
        return;
    XtExposeProc expose = XtClass(widget)->core_class.expose;
    if (expose == nullptr)
        return;
    Dimension width = 0, height = 0;
    BwGetSize(widget, &width, &height);
    XEvent event;
    // Zeroing leaves x, y and count at 0, so the event covers the widget from its top left corner
    // and announces no further exposures.
    memset(&event, 0, sizeof event);
    event.xexpose.type = Expose;
    event.xexpose.display = XtDisplay(widget);
    event.xexpose.window = XtWindow(widget);
    event.xexpose.width = width;
    event.xexpose.height = height;
    // Calls the class procedure directly, without the event queue, so the drawing code has run
    // when this returns.
    expose(widget, &event, nullptr);
}

Window BwFrameWindow(Widget widget) {
    Display* display = XtDisplayOfObject(widget);
    const Window screenRoot = RootWindow(display, DefaultScreen(display));
    Window window = XtWindowOfObject(widget);
    // Climbs one parent at a time. If the shell's window sits in a frame whose parent is the root,
    // the first pass moves to the frame and the second stops there. An unrealized widget starts at
    // 0 and returns 0; a failed query returns the last window reached.
    while (window != 0) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            break;
        // XQueryTree allocates the child list even though only the parent is wanted.
        if (children != nullptr)
            XFree(children);
        if (parent == screenRoot || parent == 0)
            break;
        window = parent;
    }
    return window;
}

BwGeometry BwShellGeometry(Widget widget) {
    BwGeometry geometry = {0, 0, 0, 0};
    const Window frame = BwFrameWindow(widget);
    XWindowAttributes attributes;
    if (frame != 0 && XGetWindowAttributes(XtDisplayOfObject(widget), frame, &attributes)) {
        // Attribute positions are relative to the parent window. The frame's parent is the root,
        // so these are screen coordinates; without a frame window they stay 0.
        geometry.x = attributes.x;
        geometry.y = attributes.y;
    }
    Dimension width = 0, height = 0;
    // The size comes from the parent, so the widget must have one: pass the shell's child, not the
    // shell.
    BwGetSize(XtParent(widget), &width, &height);
    geometry.width = width;
    geometry.height = height;
    return geometry;
}

BtStr BwWidgetPath(Widget widget, Widget stop) {
    BtStr path;
    for (Widget w = widget; w != nullptr && w != stop; w = XtParent(w)) {
        BtStr name(XtName(w));
        // Built from the bottom up, and a dot is added only when something already follows. For ok
        // inside form inside main, with main as stop, path is "ok" and then "form.ok". A widget
        // equal to stop gives an unset path.
        if (!path.isNull())
            name.append(".");
        path = name + path;
    }
    return path;
}

void BwSetBlankCursor(Widget widget) {
    static const char kEmpty[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    Display* display = XtDisplay(widget);
    const Window window = XtWindow(widget);
    Pixmap bitmap = XCreateBitmapFromData(display, window, kEmpty, 8, 8);
    XColor black;
    memset(&black, 0, sizeof black);
    // The one bitmap serves as both shape and mask. The cursor shows nothing where the mask is
    // clear, so the colour doesn't matter.
    Cursor cursor = XCreatePixmapCursor(display, bitmap, bitmap, &black, &black, 0, 0);
    XDefineCursor(display, window, cursor);
    // The X server keeps a freed cursor alive while a window still uses it, so freeing it here is
    // correct.
    XFreeCursor(display, cursor);
    XFreePixmap(display, bitmap);
}

void BwSetFontCursor(Widget widget, unsigned int shape) {
    Display* display = XtDisplay(widget);
    XDefineCursor(display, XtWindow(widget), fontCursor(display, shape));
    XFlush(display);
}

void BwUndefineCursor(Widget widget) {
    XUndefineCursor(XtDisplay(widget), XtWindow(widget));
    XFlush(XtDisplay(widget));
}

void BwAddProtocolCallback(Widget shell, Atom protocol, XtCallbackProc callback, XtPointer data) {
    // False makes the atom if it doesn't exist yet, so the result can be used at once.
    const Atom protocols = XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_PROTOCOLS"), False);
    XmAddProtocolCallback(shell, protocols, protocol, callback, data);
}

void BwAddDeleteWindowCallback(Widget shell, XtCallbackProc callback, XtPointer data) {
    BwAddProtocolCallback(shell, XmInternAtom(XtDisplay(shell), const_cast<char*>("WM_DELETE_WINDOW"), False),
                          callback, data);
}

void BwSetPageKeys(Widget scrolledWindow) {
    Widget clip = nullptr;
    XtVaGetValues(scrolledWindow, XmNclipWindow, &clip, nullptr);
    if (clip == nullptr)
        return;
    // Overriding replaces only these two key bindings and leaves the clip window's other
    // translations in place.
    XtOverrideTranslations(clip, XtParseTranslationTable("<Key>Next: ActionGrab(SWDownPage)\n"
                                                         "<Key>Prior: ActionGrab(SWUpPage)"));
}
