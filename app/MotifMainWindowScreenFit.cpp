// MotifMainWindowScreenFit: the main window fitted to the room its window manager leaves on the
// screen, and the smallest size at which its controls show whole.
#include "app/MotifMainWindowScreenFit.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <vector>

#include <poll.h>

#include "app/MainWindowPanelBands.h"
#include "widgets/BwArgList.h"

// X headers last (see widgets/BwX11.h).
#include "widgets/BwMotif.h"

#include <X11/IntrinsicP.h>
#include <X11/ShellP.h>
#include <X11/Xatom.h>

namespace {

constexpr int kWindowMargin = MotifMainWindowLayout::kWindowMargin;
constexpr int kGLGap = MotifMainWindowLayout::kGLGap;
constexpr int kGLInset = MotifMainWindowLayout::kGLInset;
constexpr int kMinimumGLWidth = MotifMainWindowLayout::kMinimumGLWidth;
constexpr int kMinimumGLHeight = MotifMainWindowLayout::kMinimumGLHeight;
constexpr int kMinimumGLPercent = MotifMainWindowLayout::kMinimumGLPercent;
/// The gap between two bands of the bottom panel's columns.
constexpr int kPanelBandGap = 10;

/// The size a widget asks for, whatever it was given.
XtWidgetGeometry wantedSize(Widget widget) {
    XtWidgetGeometry wanted{};
    XtQueryGeometry(widget, nullptr, &wanted);
    return wanted;
}

/// The most desktops whose work areas are read; a window manager keeps a handful.
constexpr long kMaxDesktops = 64;
/// Longs per rectangle of _NET_WORKAREA and per frame of _NET_FRAME_EXTENTS.
constexpr long kRectangleLongs = 4;

/// The values of a 32-bit property of window of the given type, at most most of them; empty when
/// the property is absent or of another type or format.
std::vector<long> propertyValues(Display* display, Window window, const char* name, Atom wantedType, long most) {
    std::vector<long> values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, most, False, wantedType, &type,
                           &format, &count, &after, &data) == Success &&
        type == wantedType && format == 32) {
        // Format 32 comes as an array of long, whatever the size of long.
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + std::min<unsigned long>(count, static_cast<unsigned long>(most)));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return values;
}

std::vector<long> cardinals(Display* display, Window window, const char* name, long most) {
    return propertyValues(display, window, name, XA_CARDINAL, most);
}

/// Whether the window manager of the screen of root lists atom among what it supports
/// (_NET_SUPPORTED).
bool supported(Display* display, Window root, const char* atom) {
    // Window managers list well under a thousand atoms.
    constexpr long kMostSupported = 1024;
    const std::vector<long> atoms =
        propertyValues(display, root, "_NET_SUPPORTED", XA_ATOM, kMostSupported);
    const long wanted = static_cast<long>(XInternAtom(display, atom, False));
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

struct FrameExtentsEvent {
    Window window;
    Atom atom;
};

Bool isFrameExtentsEvent(Display*, XEvent* event, XPointer arg) {
    const FrameExtentsEvent* wanted = reinterpret_cast<const FrameExtentsEvent*>(arg);
    return event->type == PropertyNotify && event->xproperty.window == wanted->window &&
           event->xproperty.atom == wanted->atom;
}

/// Attached to the form's top left corner only, a widget depends on no other.
void detach(Widget widget) {
    XtVaSetValues(widget, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 0, XmNtopAttachment, XmATTACH_FORM,
                  XmNtopOffset, 0, XmNrightAttachment, XmATTACH_NONE, XmNbottomAttachment, XmATTACH_NONE, nullptr);
}

}  // namespace

MotifMainWindowScreenFit::MotifMainWindowScreenFit(Widget mainForm, Widget bottomPanel, Widget presetsFrame,
                                                   MotifCameraToggles& toggles, Widget gl, int firstGLWidth,
                                                   int firstGLHeight)
    : mainForm(mainForm),
      bottomPanel(bottomPanel),
      presetsFrame(presetsFrame),
      toggles(toggles),
      gl(gl),
      firstGLWidth(firstGLWidth),
      firstGLHeight(firstGLHeight) {}

void MotifMainWindowScreenFit::placeBottomColumns(int available) const {
    enum { kLeft, kMiddle, kRight, kColumns };
    const Widget columns[kColumns] = {XtNameToWidget(bottomPanel, "leftForm"),
                                      XtNameToWidget(bottomPanel, "middleForm"),
                                      XtNameToWidget(bottomPanel, "rightForm")};
    // The middle column spreads the presets over whatever width it is given: they tell what it needs.
    const std::vector<int> widths = {wantedSize(columns[kLeft]).width, wantedSize(presetsFrame).width,
                                     wantedSize(columns[kRight]).width};
    const MainWindowPanelBands bands(widths, available);

    std::vector<Widget> tallest(bands.bandCount(), nullptr);
    for (int column = 0; column < kColumns; ++column) {
        Widget& band = tallest[bands.band(column)];
        if (band == nullptr || wantedSize(columns[column]).height > wantedSize(band).height) {
            band = columns[column];
        }
    }
    // Cleared first, so that no step on the way to the new places ties two columns in a circle.
    for (Widget column : columns) {
        detach(column);
    }
    for (int column = 0; column < kColumns; ++column) {
        const int band = bands.band(column);
        // Every side is set, a side left free included, so that nothing of the places before stays.
        BwArgList args("leftAttachment", static_cast<XtArgVal>(XmATTACH_NONE), "rightAttachment",
                       static_cast<XtArgVal>(XmATTACH_NONE), "topAttachment", static_cast<XtArgVal>(XmATTACH_NONE),
                       "bottomAttachment", static_cast<XtArgVal>(XmATTACH_NONE), "leftOffset", static_cast<XtArgVal>(0),
                       "rightOffset", static_cast<XtArgVal>(0), "topOffset", static_cast<XtArgVal>(0),
                       "bottomOffset", static_cast<XtArgVal>(0), nullptr);
        if (band == 0) {
            args.attachForm("T");
        } else {
            args.attachWidgetOffset("T", tallest[band - 1], kPanelBandGap);
        }
        // The tallest column of a band gives the band its height; the others stretch to it.
        if (columns[column] != tallest[band]) {
            args.attachOppositeWidget("B", tallest[band]);
        } else if (band + 1 == bands.bandCount()) {
            args.attachForm("B");
        }
        // Side by side, the left column keeps to the left edge, the right one to the right edge and
        // the middle one spreads between them; a column alone in its band keeps to the left edge.
        const bool alone = bands.startsBand(column) && bands.endsBand(column);
        if (alone || column == kLeft) {
            args.attachForm("L");
        } else if (column == kRight) {
            args.attachForm("R");
        } else {
            if (bands.startsBand(column)) {
                args.attachForm("L");
            } else {
                args.attachWidget("L", columns[column - 1]);
            }
            if (bands.endsBand(column)) {
                args.attachForm("R");
            } else {
                args.attachWidget("R", columns[column + 1]);
            }
        }
        args.setValues(columns[column]);
    }
}

int MotifMainWindowScreenFit::heightBesidesGL() const {
    return wantedSize(XtNameToWidget(mainForm, "menuBar")).height + kWindowMargin + 2 * kGLInset + kGLGap +
           wantedSize(bottomPanel).height + kWindowMargin;
}

void MotifMainWindowScreenFit::arrangeBottomPanel(int roomWidth, int mostHeight) const {
    const int available = roomWidth - 2 * kWindowMargin;
    const int count = toggles.count();
    const int buttonWidth = toggles.buttonWidth();
    const int buttonHeight = toggles.buttonHeight();
    // Laid out in the preferred rows first, all shown, to learn what the rest of the panel takes.
    const MainWindowToggleRows preferred(count, buttonWidth, buttonHeight, 0, INT_MAX, 0);
    toggles.arrange(preferred);
    placeBottomColumns(available);
    if (count == 0 || heightBesidesGL() <= mostHeight) {
        return;
    }
    Dimension shownWidth = 0;
    Dimension shownHeight = 0;
    XtVaGetValues(toggles.scroll, XmNwidth, &shownWidth, XmNheight, &shownHeight, nullptr);
    const int besidesWidth = wantedSize(XtParent(XtParent(toggles.form))).width - shownWidth;
    int rowsHeight = shownHeight - toggles.marginHeight() - (heightBesidesGL() - mostHeight);
    // A few rounds at most: a wider column may wrap into another band and change what the others take.
    for (int round = 0; round < 3; ++round) {
        const MainWindowToggleRows rows(count, buttonWidth, buttonHeight,
                                        available - besidesWidth - toggles.marginWidth(), rowsHeight,
                                        toggles.scrollBarWidth());
        toggles.arrange(rows);
        placeBottomColumns(available);
        const int over = heightBesidesGL() - mostHeight;
        if (over <= 0 || rows.shownRows() == 1) {
            return;
        }
        rowsHeight = rows.shownRows() * buttonHeight - over;
    }
}

MotifMainWindowScreenFit::SizeHold::SizeHold(Widget shell) : shell(shell) {
    XtVaGetValues(shell, XmNallowShellResize, &resizable, nullptr);
    XtVaSetValues(shell, XmNallowShellResize, False, nullptr);
}

MotifMainWindowScreenFit::SizeHold::~SizeHold() { XtVaSetValues(shell, XmNallowShellResize, resizable, nullptr); }

void MotifMainWindowScreenFit::askNoPosition(Widget shell) {
    // Motif's shell takes every position for the program's own, which Xt then asks for, and no
    // public resource clears the mark; the operator's position is marked apart and stays.
    reinterpret_cast<ShellWidget>(shell)->shell.client_specified &= ~_XtShellPPositionOK;
    if (XtIsWMShell(shell)) {
        reinterpret_cast<WMShellWidget>(shell)->wm.size_hints.flags &= ~PPosition;
    }
}

MainWindowScreenFacts MotifMainWindowScreenFit::readScreenFacts(Widget shell) {
    MainWindowScreenFacts facts;
    Screen* screen = XtScreen(shell);
    facts.screenWidth = WidthOfScreen(screen);
    facts.screenHeight = HeightOfScreen(screen);
    Display* display = XtDisplay(shell);
    const Window root = RootWindowOfScreen(screen);
    const std::vector<long> desktop = cardinals(display, root, "_NET_CURRENT_DESKTOP", 1);
    const long current = desktop.empty() ? 0 : desktop[0];
    if (current >= 0 && current < kMaxDesktops) {
        const std::vector<long> areas = cardinals(display, root, "_NET_WORKAREA", kMaxDesktops * kRectangleLongs);
        if (static_cast<long>(areas.size()) >= (current + 1) * kRectangleLongs) {
            const long* area = &areas[static_cast<size_t>(current * kRectangleLongs)];
            facts.workAreaTold = true;
            facts.workArea = {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                              static_cast<int>(area[3])};
        }
    }
    if (XtIsRealized(shell)) {
        const std::vector<long> frame = cardinals(display, XtWindow(shell), "_NET_FRAME_EXTENTS", kRectangleLongs);
        if (frame.size() == kRectangleLongs) {
            facts.frameTold = true;
            facts.frame = {static_cast<int>(frame[0]), static_cast<int>(frame[1]), static_cast<int>(frame[2]),
                           static_cast<int>(frame[3])};
        }
    }
    return facts;
}

bool MotifMainWindowScreenFit::requestFrameExtents(Widget shell) {
    Display* display = XtDisplay(shell);
    const Window root = RootWindowOfScreen(XtScreen(shell));
    if (!XtIsRealized(shell) || !supported(display, root, "_NET_REQUEST_FRAME_EXTENTS")) {
        return false;
    }
    const Window window = XtWindow(shell);
    FrameExtentsEvent wanted{window, XInternAtom(display, "_NET_FRAME_EXTENTS", False)};
    // The answer comes as a change of a property of the window, which it must listen for.
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFrameWaitMilliseconds);
    XEvent event;
    // Only the answer is taken from the queue: every other event stays for the event loop.
    while (!XCheckIfEvent(display, &event, isFrameExtentsEvent, reinterpret_cast<XPointer>(&wanted))) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    return true;
}

bool MotifMainWindowScreenFit::isFrameExtentsChange(Widget shell, const XEvent& event) {
    return event.type == PropertyNotify && XtIsRealized(shell) && event.xproperty.window == XtWindow(shell) &&
           event.xproperty.atom == XInternAtom(XtDisplay(shell), "_NET_FRAME_EXTENTS", False);
}

void MotifMainWindowScreenFit::fit(const MainWindowScreenRoom& room) const {
    // The forms work their sizes out only once realised; asked before, they keep wrong ones.
    if (!XtIsRealized(mainForm) || gl == nullptr) {
        return;
    }
    Widget shell = XtParent(mainForm);
    const int roomWidth = room.width();
    const int roomHeight = room.height();
    Widget menuBar = XtNameToWidget(mainForm, "menuBar");
    const SizeHold hold(shell);

    // What the GL area's share leaves, one pixel kept for rounding.
    const int mostBesidesGL = roomHeight * (100 - kMinimumGLPercent) / 100 - 1;
    arrangeBottomPanel(roomWidth, mostBesidesGL);
    const XtWidgetGeometry bottom = wantedSize(bottomPanel);

    // The main form stacks the menu bar, the GL area's form and the bottom panel.
    const XtWidgetGeometry menu = wantedSize(menuBar);
    auto windowWidth = [&](int glWidth) {
        return std::max({int(menu.width), bottom.width + 2 * kWindowMargin, glWidth + 2 * (kGLInset + kWindowMargin)});
    };
    auto windowHeight = [&](int glHeight) {
        return menu.height + kWindowMargin + glHeight + 2 * kGLInset + kGLGap + bottom.height + kWindowMargin;
    };
    // The camera view stays of use on any screen: at least a quarter of its height, and its share
    // of the window's.
    const int besidesGL = windowHeight(0);
    const int share = (besidesGL * kMinimumGLPercent + (100 - kMinimumGLPercent) - 1) / (100 - kMinimumGLPercent);
    const int minimumGLHeight = std::max({kMinimumGLHeight, room.screenHeight() / 4, share});
    int glWidth = firstGLWidth;
    int glHeight = std::max(firstGLHeight, share);
    if (windowWidth(glWidth) > roomWidth) {
        glWidth = std::max(kMinimumGLWidth, roomWidth - 2 * (kGLInset + kWindowMargin));
    }
    if (windowHeight(glHeight) > roomHeight) {
        glHeight = std::max(minimumGLHeight, glHeight - (windowHeight(glHeight) - roomHeight));
    }
    const XtWidgetGeometry glAsked = wantedSize(XtParent(gl));
    if (glAsked.width != glWidth + 2 * kGLInset || glAsked.height != glHeight + 2 * kGLInset) {
        XtVaSetValues(gl, XmNwidth, glWidth, XmNheight, glHeight, nullptr);
    }
    // The shell is given the whole size at once, unless it takes no resizing: a size the operator
    // gave (-geometry) stays.
    XtVaSetValues(shell, XmNminWidth, windowWidth(kMinimumGLWidth), XmNminHeight, windowHeight(minimumGLHeight),
                  nullptr);
    if (hold.wasResizable()) {
        XtVaSetValues(shell, XmNwidth, windowWidth(glWidth), XmNheight, windowHeight(glHeight), nullptr);
    }
}
